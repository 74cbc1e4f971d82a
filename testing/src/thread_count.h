#ifndef NUBO_TESTING_THREAD_COUNT_H
#define NUBO_TESTING_THREAD_COUNT_H

// The number of threads and of open descriptors of the test process, for
// tests that must see a thread of the product end (a worker that is let go
// rather than joined) or its sockets closed.

#include <dirent.h>

#include <cstddef>
#include <string>
#include <thread>

#include <sys/syscall.h>
#include <unistd.h>

#include "process_status.h"
#include "sync_helpers.h"

namespace nubo { namespace testing {

// Threads of this process, as the system counts them.
inline int threadCount() { return static_cast<int>(processStatusNumber("Threads:")); }

// The entries of a directory, without "." and ".."; 0 when it cannot be read.
inline std::size_t directoryEntries(const char* path) {
  DIR* dir = ::opendir(path);
  if (dir == nullptr) return 0;
  std::size_t count = 0;
  while (const dirent* entry = ::readdir(dir)) {
    if (entry->d_name[0] != '.') ++count;
  }
  ::closedir(dir);
  return count;
}

// Descriptors this process holds open (the one that lists them included).
inline std::size_t descriptorCount() { return directoryEntries("/proc/self/fd"); }

// The threads before a test starts any. A first thread may start helpers
// of the runtime (the thread sanitizer's own thread), so one is started
// and joined first; the count is read once that thread has left the
// process's task list (under an emulator a joined thread can still be
// listed for a moment after its join returns).
inline int baselineThreads() {
  long tid = 0;
  std::thread([&tid] { tid = ::syscall(SYS_gettid); }).join();
  const std::string task = "/proc/self/task/" + std::to_string(tid);
  waitUntil([&task] { return ::access(task.c_str(), F_OK) != 0; });
  return threadCount();
}

// Back to at most `baseline` threads (a thread of an earlier test may still
// be ending, so fewer is fine).
inline bool threadsBackTo(int baseline) {
  return waitUntil([baseline] { return threadCount() <= baseline; });
}

}}  // namespace nubo::testing

#endif
