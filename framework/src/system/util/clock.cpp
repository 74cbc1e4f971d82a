/*
 * Reads a boost chrono clock as nanoseconds and hands the count to the clock_detail conversions,
 * which cut it down to the unit asked for.
 */
#include "system/util/clock.h"

#include <boost/chrono/chrono.hpp>
#include <boost/chrono/thread_clock.hpp>

namespace nubo { namespace system { namespace util {

namespace {

// The shared reading step: the clock type is the only difference between the two classes.
template <class Clock>
std::int64_t nanosecondsOf() {
  return static_cast<std::int64_t>(
      boost::chrono::duration_cast<boost::chrono::nanoseconds>(Clock::now().time_since_epoch())
          .count());
}

}  // namespace

std::int64_t high_resolution_clock::get_time_in_us() {
  return clock_detail::microsecondsOf(nanosecondsOf<boost::chrono::steady_clock>());
}

// Truncates, not rounds: 1,999,999 ns become 1999 us and then 1 ms.
std::int64_t high_resolution_clock::get_time_in_ms() {
  return clock_detail::millisecondsOf(nanosecondsOf<boost::chrono::steady_clock>());
}

std::int64_t high_resolution_clock::get_time_in_s() {
  return clock_detail::secondsOf(nanosecondsOf<boost::chrono::steady_clock>());
}

// Readings count one thread's processor time, so a difference means something only between two
// calls on the same thread.
std::int64_t thread_clock::get_time_in_us() {
  return clock_detail::microsecondsOf(nanosecondsOf<boost::chrono::thread_clock>());
}

std::int64_t thread_clock::get_time_in_ms() {
  return clock_detail::millisecondsOf(nanosecondsOf<boost::chrono::thread_clock>());
}

std::int64_t thread_clock::get_time_in_s() {
  return clock_detail::secondsOf(nanosecondsOf<boost::chrono::thread_clock>());
}

}}}  // namespace nubo::system::util
