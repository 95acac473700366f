// A shell command run to its end, with what it printed on both streams.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace interop_testing {

struct TRun {
  int ExitCode;
  std::string Output;
};

inline TRun RunCommand(const std::string& ACommand) {
  TRun run{-1, {}};
  FILE* pipe = ::popen((ACommand + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.Output.append(buffer, n);
  int status = ::pclose(pipe);
  run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace interop_testing
