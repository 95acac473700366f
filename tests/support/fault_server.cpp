/*
 * Imitates the census data service. Serve reads the items after "?get=" and the geography clause
 * from "&for=" up to "&key=", then counts the attempt for that clause. While a plan for the same
 * clause string has attempts left, ServeFault shapes the planned fault in place of the normal
 * answer. An answer holds a header row and one data row, both derived only from the items and the
 * clause, so tests can rebuild it with Answer and Values. Plans, attempt counts, delay and item
 * limit are shared with the test thread under FMutex.
 */
#include "support/fault_server.h"

#include <cstdint>
#include <thread>
#include <utility>

namespace testing_support {

namespace {

// Extra rows for the Huge fault. Each is a full data row of the requested items, so the body grows
// with the number of items.
constexpr std::size_t kHugeRows = 100'000;  // a few megabytes of further rows
constexpr auto kLongestStall = std::chrono::seconds(5);

// The service's own texts.
constexpr const char* kTooManyItems = "error: error: 'get' is limited to 50 variables";
constexpr const char* kUnknownVariable = "error: unknown variable 'B15002_036E'";
constexpr const char* kQueryFailed =
    "There was an error while running your query.  We've logged the error and we'll correct it "
    "ASAP.  Sorry for the inconvenience.";
constexpr const char* kMaintenance =
    "Sorry, the system is currently undergoing maintenance or is busy.  Please try again later.";
constexpr const char* kMissingKeyPage =
    "<html style=\"font-size: 14px;\">\n\n<head>\n    <title>Missing Key</title>\n";

// Keeps empty pieces: "a,,b" gives "a", "" and "b". An empty text gives one empty piece, so an
// empty item list counts as one item.
std::vector<std::string> Split(const std::string& AText, const std::string& ASeparator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t found; (found = AText.find(ASeparator, start)) != std::string::npos;
       start = found + ASeparator.size())
    parts.push_back(AText.substr(start, found - start));
  parts.push_back(AText.substr(start));
  return parts;
}

std::string Join(const std::vector<std::string>& AParts) {
  std::string out;
  for (const auto& part : AParts) out += (out.empty() ? "" : ",") + part;
  return out;
}

std::string Quoted(const std::string& AText) {
  return "\"" + AText + "\"";
}

// The geography's fields as the service lists them after the items: those of "in=", then
// the one of "for=".
std::vector<std::pair<std::string, std::string>> GeographyFields(const std::string& AClause) {
  // Example: "&for=county:059&in=state:06" gives state/06, then county/059. Parameters other than
  // for= and in= are skipped. Pairs inside one parameter are split at "%20", and a pair without a
  // colon is dropped.
  std::vector<std::pair<std::string, std::string>> in, fields;
  for (const std::string& parameter : Split(AClause, "&")) {
    bool isFor = parameter.starts_with("for=");
    if (!isFor && !parameter.starts_with("in=")) continue;
    for (const std::string& pair : Split(parameter.substr(parameter.find('=') + 1), "%20")) {
      std::size_t colon = pair.find(':');
      if (colon == std::string::npos) continue;
      (isFor ? fields : in).emplace_back(pair.substr(0, colon), pair.substr(colon + 1));
    }
  }
  in.insert(in.end(), fields.begin(), fields.end());
  return in;
}

// A byte-wise xor-and-multiply hash of item and clause, so the same pair always gives the same
// number. The modulo keeps the result between 0 and 999999.
std::string Estimate(const std::string& AItem, const std::string& AClause) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (char c : AItem + "|" + AClause) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  return std::to_string(hash % 1'000'000);
}

std::string Header(const std::string& AItems, const std::string& AClause) {
  std::vector<std::string> names;
  for (const std::string& item : Split(AItems, ",")) names.push_back(Quoted(item));
  for (const auto& field : GeographyFields(AClause)) names.push_back(Quoted(field.first));
  return "[" + Join(names) + "]";
}

// What follows the items in the query: "&for=..." up to the key.
std::string ClauseOf(const std::string& ATarget) {
  std::size_t start = ATarget.find("&for=");
  if (start == std::string::npos) return {};
  std::size_t end = ATarget.find("&key=", start);
  return ATarget.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string ItemsOf(const std::string& ATarget) {
  std::size_t start = ATarget.find("?get=");
  if (start == std::string::npos) return {};
  // Skips the five characters of "?get=". When no "&" follows, find gives npos and substr takes
  // the rest of the target.
  start += 5;
  return ATarget.substr(start, ATarget.find('&', start) - start);
}

}  // namespace

std::vector<std::string> TFaultServer::Values(const std::string& AItems,
                                              const std::string& AClause) {
  // For items "NAME,X" and the clause "&for=county:059&in=state:06", the row is "Geography 06
  // 059", X's estimate, then "06" and "059", each quoted. The row therefore names its own
  // geography.
  const auto fields = GeographyFields(AClause);
  std::string place = "Geography";
  for (const auto& field : fields) place += " " + field.second;
  std::vector<std::string> values;
  for (const std::string& item : Split(AItems, ","))
    values.push_back(Quoted(item == "NAME" ? place : Estimate(item, AClause)));
  for (const auto& field : fields) values.push_back(Quoted(field.second));
  return values;
}

std::string TFaultServer::Answer(const std::string& AItems, const std::string& AClause) {
  return "[" + Header(AItems, AClause) + ",\n[" + Join(Values(AItems, AClause)) + "]]";
}

TFaultServer::TFaultServer(const std::filesystem::path& AFolder, THttpsServerOptions AOptions) {
  // Stalled answers hold their threads for a while.
  AOptions.Threads = std::max<std::size_t>(AOptions.Threads, 32);
  FServer = std::make_unique<THttpsTestServer>(
      AFolder,
      [this](const httplib::Request& ARequest, httplib::Response& AResponse) {
        Serve(ARequest, AResponse);
      },
      AOptions);
}

TFaultServer::~TFaultServer() {
  {
    // FStopped is set under FMutex so that a stall's wait predicate cannot miss it. Waking every
    // stall before resetting the server keeps shutdown from waiting out kLongestStall.
    std::lock_guard lock(FMutex);
    FStopped = true;
  }
  FStopping.notify_all();
  FServer.reset();
}

// Replaces any earlier plan for the clause. Attempts are not reset, so Times counts from the
// clause's first request.
void TFaultServer::Plan(const std::string& AClause, TFaultPlan APlan) {
  std::lock_guard lock(FMutex);
  FPlans[AClause] = std::move(APlan);
}

void TFaultServer::SetDelay(std::chrono::milliseconds ADelay) {
  std::lock_guard lock(FMutex);
  FDelay = ADelay;
}

void TFaultServer::SetItemLimit(bool AOn) {
  std::lock_guard lock(FMutex);
  FItemLimit = AOn;
}

int TFaultServer::Attempts(const std::string& AClause) const {
  std::lock_guard lock(FMutex);
  auto found = FAttempts.find(AClause);
  return found == FAttempts.end() ? 0 : found->second;
}

void TFaultServer::Serve(const httplib::Request& ARequest, httplib::Response& AResponse) {
  const std::string clause = ClauseOf(ARequest.target);
  const std::string items = ItemsOf(ARequest.target);
  TFaultPlan plan;
  std::chrono::milliseconds delay;
  bool limit;
  {
    std::lock_guard lock(FMutex);
    // The attempt is counted before the item limit, so a refused request still uses up one of a
    // plan's Times. With Times 2, attempts 1 and 2 meet the fault and attempt 3 is answered.
    int attempt = ++FAttempts[clause];
    auto found = FPlans.find(clause);
    if (found != FPlans.end() && attempt <= found->second.Times) plan = found->second;
    // Copied under the lock so that the sleep below does not hold FMutex against other requests.
    delay = FDelay;
    limit = FItemLimit;
  }
  if (delay.count() > 0) std::this_thread::sleep_for(delay);
  if (limit && Split(items, ",").size() > kMostItems) {
    AResponse.status = 400;
    AResponse.set_content(kTooManyItems, "text/plain");
    return;
  }
  if (plan.Fault == TFault::None)
    AResponse.set_content(Answer(items, clause), "application/json;charset=utf-8");
  else
    ServeFault(plan, items, clause, AResponse);
}

void TFaultServer::ServeFault(const TFaultPlan& APlan, const std::string& AItems,
                              const std::string& AClause, httplib::Response& AResponse) {
  auto text = [&](int AStatus, const char* ABody, const char* AType = "text/plain") {
    AResponse.status = AStatus;
    AResponse.set_content(ABody, AType);
  };
  switch (APlan.Fault) {
    case TFault::None:
      break;
    case TFault::Reset:
    case TFault::Stall: {
      // The whole answer sets the announced length, but only half of it is written. Returning
      // false ends the response, so the client gets a cut body. The shared_ptr keeps the body
      // alive for the provider after ServeFault returns.
      auto body = std::make_shared<std::string>(Answer(AItems, AClause));
      const bool stall = APlan.Fault == TFault::Stall;
      AResponse.set_content_provider(
          body->size(), "application/json;charset=utf-8",
          [this, body, stall](std::size_t, std::size_t, httplib::DataSink& ASink) {
            ASink.write(body->data(), body->size() / 2);
            if (stall) {
              std::unique_lock lock(FMutex);
              // Ends after kLongestStall, or sooner once the destructor sets FStopped.
              FStopping.wait_for(lock, kLongestStall, [this] { return FStopped; });
            }
            return false;
          });
      break;
    }
    case TFault::NoContent:
      AResponse.status = 204;
      break;
    case TFault::BadRequest:
      text(400, kUnknownVariable);
      break;
    case TFault::TooManyRequests:
      if (!APlan.RetryAfter.empty()) AResponse.set_header("Retry-After", APlan.RetryAfter);
      text(429, "Too Many Requests");
      break;
    case TFault::ServerError:
      text(500, kQueryFailed);
      break;
    case TFault::Unavailable:
      text(503, kMaintenance);
      break;
    case TFault::NotAnAnswer:
      text(200, kMissingKeyPage, "text/html");
      break;
    case TFault::Huge: {
      std::string body = Answer(AItems, AClause);
      body.pop_back();  // the closing "]" comes after the other rows
      // Uses a fixed other geography, so no extra row matches the requested one.
      const std::string other = ",\n[" + Join(Values(AItems, "&for=county:999&in=state:99")) + "]";
      body.reserve(body.size() + kHugeRows * other.size() + 1);
      for (std::size_t row = 0; row < kHugeRows; ++row) body += other;
      AResponse.set_content(body + "]", "application/json;charset=utf-8");
      break;
    }
  }
}

}  // namespace testing_support
