#ifndef NUBO_SYSTEM_UTIL_CLOCK_H
#define NUBO_SYSTEM_UTIL_CLOCK_H

#include <cstdint>

namespace nubo { namespace system { namespace util {

namespace clock_detail {

// Conversions of a clock reading in nanoseconds. Each is a signed 64-bit
// division that truncates toward zero; milliseconds and seconds are derived
// from the truncated microseconds.
constexpr std::int64_t microsecondsOf(std::int64_t nanoseconds) { return nanoseconds / 1000; }
constexpr std::int64_t millisecondsOf(std::int64_t nanoseconds) {
  return microsecondsOf(nanoseconds) / 1000;
}
constexpr std::int64_t secondsOf(std::int64_t nanoseconds) {
  return microsecondsOf(nanoseconds) / 1000000;
}

}  // namespace clock_detail

// The monotonic clock (boost chrono's steady clock) since an arbitrary
// start. Every time stamp and age of the library is taken from it.
class high_resolution_clock {
public:
  static std::int64_t get_time_in_us();
  static std::int64_t get_time_in_ms();
  static std::int64_t get_time_in_s();
};

// The processor time consumed by the calling thread (boost chrono's thread
// clock).
class thread_clock {
public:
  static std::int64_t get_time_in_us();
  static std::int64_t get_time_in_ms();
  static std::int64_t get_time_in_s();
};

}}}  // namespace nubo::system::util

#endif
