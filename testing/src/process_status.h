#ifndef NUBO_TESTING_PROCESS_STATUS_H
#define NUBO_TESTING_PROCESS_STATUS_H

// Figures of the test process as the system counts them
// (/proc/self/status): its threads, and its resident memory now and at its
// peak.

#include <cstddef>
#include <fstream>
#include <stdexcept>
#include <string>

namespace nubo { namespace testing {

// The number of the status line that starts with `field` (such as
// "Threads:" or "VmHWM:"); std::runtime_error when there is no such line.
inline long long processStatusNumber(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, field.size(), field) == 0) return std::stoll(line.substr(field.size()));
  }
  throw std::runtime_error("no " + field + " in /proc/self/status");
}

// Resident memory in bytes: now, and the most the process has held so far.
inline std::size_t residentBytes() {
  return static_cast<std::size_t>(processStatusNumber("VmRSS:")) * 1024u;
}
inline std::size_t peakResidentBytes() {
  return static_cast<std::size_t>(processStatusNumber("VmHWM:")) * 1024u;
}

}}  // namespace nubo::testing

#endif
