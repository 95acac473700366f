// Two pieces of work side by side: AThere on a thread of its own, AHere on the calling thread.
// Returns when both are done. Where no thread can be started, both run here, one after the
// other. Neither may throw (a throw on the other thread ends the program).
#pragma once

#include <functional>
#include <system_error>
#include <thread>

namespace base {

template <typename THere, typename TThere>
void RunBeside(THere&& AHere, TThere&& AThere) {
  std::jthread there;
  try {
    there = std::jthread(std::ref(AThere));
  } catch (const std::system_error&) {
    AThere();
  }
  AHere();
}

}  // namespace base
