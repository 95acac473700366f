// A stand-in of the census data service on the local HTTPS server that answers any items for
// any geography with values of its own (the place name carries the geography, the numbers
// depend on item and geography, so a row shows whose answer it holds), and that meets
// planned geographies with faults: a connection closed in mid-answer, a stall, 204, 400, 429, 500,
// 503, a page that is not an answer, or an answer of several megabytes.
#pragma once

#include <chrono>
#include <climits>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/https_test_server.h"

namespace testing_support {

enum class TFault {
  None,
  Reset,            // half the body, then the connection is closed
  Stall,            // half the body, then silence until the client gives up
  NoContent,        // 204 without a body
  BadRequest,       // 400 with the service's text for an unknown variable
  TooManyRequests,  // 429, with Retry-After when planned
  ServerError,      // 500 with the service's text for a failed query
  Unavailable,      // 503 with the service's maintenance text
  NotAnAnswer,      // 200 with the service's missing-key page
  Huge,             // the proper answer, followed by several megabytes of other rows
};

struct TFaultPlan {
  static constexpr int kAlways = INT_MAX;

  TFaultPlan(TFault AFault = TFault::None, int ATimes = 1, std::string ARetryAfter = {})
      : Fault(AFault), Times(ATimes), RetryAfter(std::move(ARetryAfter)) {}

  TFault Fault = TFault::None;
  int Times = 1;           // the first attempts that meet the fault; later ones are answered
  std::string RetryAfter;  // the header's value for 429, when not empty
};

class TFaultServer {
 public:
  // More than this many items are refused as the service refuses them.
  static constexpr std::size_t kMostItems = 50;

  explicit TFaultServer(const std::filesystem::path& AFolder, THttpsServerOptions AOptions = {});
  ~TFaultServer();
  TFaultServer(const TFaultServer&) = delete;
  TFaultServer& operator=(const TFaultServer&) = delete;

  // AClause is the geography's part of the query as sent, e.g. "&for=county:059&in=state:06".
  void Plan(const std::string& AClause, TFaultPlan APlan);
  // Every answer waits this long first.
  void SetDelay(std::chrono::milliseconds ADelay);
  // Off: any number of items is answered.
  void SetItemLimit(bool AOn);
  // Requests that reached the server for the geography of AClause.
  int Attempts(const std::string& AClause) const;

  std::string Base() const { return FServer->Base(); }
  std::string CaFile() const { return FServer->CaFile(); }
  const THttpsTestServer& Server() const { return *FServer; }

  // The answer for AItems (comma-separated, as the address carries them) and the geography
  // of AClause, in the service's layout.
  static std::string Answer(const std::string& AItems, const std::string& AClause);
  // The values of that answer's data row as the service writes them (quoted).
  static std::vector<std::string> Values(const std::string& AItems, const std::string& AClause);

 private:
  void Serve(const httplib::Request& ARequest, httplib::Response& AResponse);
  void ServeFault(const TFaultPlan& APlan, const std::string& AItems, const std::string& AClause,
                  httplib::Response& AResponse);

  mutable std::mutex FMutex;
  std::condition_variable FStopping;
  bool FStopped = false;
  std::map<std::string, TFaultPlan> FPlans;
  std::map<std::string, int> FAttempts;
  std::chrono::milliseconds FDelay{0};
  bool FItemLimit = true;
  std::unique_ptr<THttpsTestServer> FServer;  // last: it stops before the rest goes
};

}  // namespace testing_support
