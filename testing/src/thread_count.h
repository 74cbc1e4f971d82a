#ifndef NUBO_TESTING_THREAD_COUNT_H
#define NUBO_TESTING_THREAD_COUNT_H

// The number of threads of the test process, for tests that must see a
// thread of the product end (a worker that is let go rather than joined).

#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "sync_helpers.h"

namespace nubo { namespace testing {

// Threads of this process, as the system counts them.
inline int threadCount() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, 8, "Threads:") == 0) return std::stoi(line.substr(8));
  }
  throw std::runtime_error("no thread count in /proc/self/status");
}

// The threads before a test starts any. A first thread may start helpers
// of the runtime (the thread sanitizer's own thread), so one is started
// and joined first.
inline int baselineThreads() {
  std::thread([] {}).join();
  return threadCount();
}

// Back to at most `baseline` threads (a thread of an earlier test may still
// be ending, so fewer is fine).
inline bool threadsBackTo(int baseline) {
  return waitUntil([baseline] { return threadCount() <= baseline; });
}

}}  // namespace nubo::testing

#endif
