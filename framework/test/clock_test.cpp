/*
 * Checks the nanosecond conversions in clock_detail with a table, then the two clocks against the
 * Boost clocks they should read. Since a clock cannot be compared with a fixed value, each reading
 * is placed between two direct readings converted to the same unit.
 */
#include "system/util/clock.h"

#include <cstdint>
#include <limits>

#include <boost/chrono/chrono.hpp>
#include <boost/chrono/thread_clock.hpp>
#include <gtest/gtest.h>

namespace util = nubo::system::util;
namespace cd = nubo::system::util::clock_detail;

namespace {

// Returns the time since the clock's own epoch as a plain count, the input that the conversions
// take.
template <class Clock>
std::int64_t nanosecondsNow() {
  return boost::chrono::duration_cast<boost::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}

// Each reading of `get` lies between readings of the underlying clock taken
// just before and just after it.
template <class Clock, class Get>
void expectBracketed(Get get, std::int64_t (*convert)(std::int64_t)) {
  // The bounds go through the same truncation as the value. It never reverses an order, so the
  // comparisons hold even when all three readings fall into one unit and are equal.
  const std::int64_t before = convert(nanosecondsNow<Clock>());
  const std::int64_t value = get();
  const std::int64_t after = convert(nanosecondsNow<Clock>());
  EXPECT_LE(before, value);
  EXPECT_LE(value, after);
}

}  // namespace

TEST(ClockConversion, TruncatesMicrosecondsFirst) {
  const std::int64_t max = std::numeric_limits<std::int64_t>::max();
  const std::int64_t min = std::numeric_limits<std::int64_t>::min();
  // Negative times are cut towards zero: -1999999 ns gives -1999 us and -1 ms, not -2000 and -2.
  // The two extreme rows show that the full 64-bit range converts without overflow.
  const struct {
    std::int64_t ns, us, ms, s;
  } cases[] = {
      {0, 0, 0, 0},
      {999, 0, 0, 0},
      {1000, 1, 0, 0},
      {1999999, 1999, 1, 0},
      {999999999, 999999, 999, 0},
      {1000000000, 1000000, 1000, 1},
      {2999999999LL, 2999999, 2999, 2},
      {-1999999, -1999, -1, 0},
      {-1000000000, -1000000, -1000, -1},
      {max, 9223372036854775LL, 9223372036854LL, 9223372036LL},
      {min, -9223372036854775LL, -9223372036854LL, -9223372036LL},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.us, cd::microsecondsOf(c.ns)) << c.ns;
    EXPECT_EQ(c.ms, cd::millisecondsOf(c.ns)) << c.ns;
    EXPECT_EQ(c.s, cd::secondsOf(c.ns)) << c.ns;
  }
}

TEST(HighResolutionClock, ReadsTheSteadyClock) {
  typedef boost::chrono::steady_clock Steady;
  expectBracketed<Steady>(&util::high_resolution_clock::get_time_in_us, &cd::microsecondsOf);
  expectBracketed<Steady>(&util::high_resolution_clock::get_time_in_ms, &cd::millisecondsOf);
  expectBracketed<Steady>(&util::high_resolution_clock::get_time_in_s, &cd::secondsOf);

  std::int64_t previous = util::high_resolution_clock::get_time_in_us();
  for (int i = 0; i < 1000; ++i) {
    const std::int64_t now = util::high_resolution_clock::get_time_in_us();
    // Equal readings are allowed, because two calls can fall within the same microsecond.
    EXPECT_LE(previous, now);
    previous = now;
  }
}

TEST(ThreadClock, ReadsTheThreadClockAndGrowsWithWork) {
  typedef boost::chrono::thread_clock Thread;
  expectBracketed<Thread>(&util::thread_clock::get_time_in_us, &cd::microsecondsOf);
  expectBracketed<Thread>(&util::thread_clock::get_time_in_ms, &cd::millisecondsOf);
  expectBracketed<Thread>(&util::thread_clock::get_time_in_s, &cd::secondsOf);

  // Busy work advances the thread's processor time; bounded by wall time.
  const std::int64_t start = util::thread_clock::get_time_in_ms();
  const std::int64_t deadline = util::high_resolution_clock::get_time_in_ms() + 60000;
  // Being volatile, it forces the additions to be carried out; otherwise the loop could be removed
  // and would use hardly any processor time.
  volatile std::uint64_t sink = 0;
  // The thread must compute here, since sleeping would not advance its processor time. The second
  // condition ends the loop after 60000 ms of wall time if that clock stands still.
  while (util::thread_clock::get_time_in_ms() < start + 3 &&
         util::high_resolution_clock::get_time_in_ms() < deadline) {
    for (int i = 0; i < 10000; ++i) sink = sink + static_cast<std::uint64_t>(i);
  }
  // Fails if the loop was ended by the wall-time limit before 3 ms of processor time had passed.
  EXPECT_GE(util::thread_clock::get_time_in_ms(), start + 3);
}
