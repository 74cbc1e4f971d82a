#include "system/util/reply_pace.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/system/error_code.hpp>
#include <boost/thread/thread.hpp>
#include <gtest/gtest.h>

#include "core/error_code.h"
#include "core/error_handler.h"
#include "core/exceptions.h"
#include "sync_helpers.h"
#include "system/util/async_synchronizer.h"

namespace {

using nubo::robot_platforms::ConnectionTimeOutException;
using nubo::robot_platforms::UnsupportedCommandException;
using nubo::robot_platforms::corvanta::Error;
using nubo::robot_platforms::detail::CorvantaErrorHandler;
using nubo::system::util::ReplyPace;
using nubo::system::util::awaitFor;
using nubo::testing::Gate;

typedef nubo::system::util::detail::await_types_<int>::callback IntCallback;
typedef std::chrono::steady_clock SteadyClock;

const std::int64_t kFast = ReplyPace::kSpinBoundNs / 4;
const std::int64_t kAtBound = ReplyPace::kSpinBoundNs;
const std::int64_t kSlow = ReplyPace::kSpinBoundNs + 1;
const std::int64_t kMilliseconds = 2000000;  // a link with 2 ms round trips

boost::system::error_code success() { return boost::system::error_code(); }

// A pace whose recent replies were all near.
boost::shared_ptr<ReplyPace> nearPace() {
  const boost::shared_ptr<ReplyPace> pace = boost::make_shared<ReplyPace>();
  for (int i = 0; i < ReplyPace::kMaxScore; ++i) pace->record(0);
  return pace;
}

// ---------------------------------------------------------------------------
// The rule: which recent replies let a waiter spin.

struct PaceCase {
  const char* name;
  std::vector<std::int64_t> replies;
  int score;
};

class ReplyPaceRuleTest : public ::testing::TestWithParam<PaceCase> {};

TEST_P(ReplyPaceRuleTest, RecentRepliesDecideTheSpin) {
  ReplyPace pace;
  for (std::int64_t reply : GetParam().replies) pace.record(reply);
  EXPECT_EQ(GetParam().score, pace.score());
  EXPECT_EQ(GetParam().score > 0, pace.near());
}

const PaceCase kPaceCases[] = {
    {"NewPaceParks", {}, 0},
    {"OneNearReplySpins", {kFast}, 1},
    {"ReplyAtTheBoundCountsAsNear", {kAtBound}, 1},
    {"NearRepliesSaturate", {kFast, kFast, kFast, kFast, kFast, kFast}, ReplyPace::kMaxScore},
    {"OneSlowReplyAfterManyNearStillSpins", {kFast, kFast, kFast, kFast, kSlow}, 1},
    {"TwoSlowRepliesAfterManyNearPark", {kFast, kFast, kFast, kSlow, kSlow}, 0},
    {"MillisecondLinkNeverSpins", {kMilliseconds, kMilliseconds, kMilliseconds}, 0},
    {"AlternatingNearAndSlowParks", {kFast, kSlow, kFast, kSlow, kFast, kSlow}, 0},
    {"NearAgainAfterSlowSpins", {kSlow, kSlow, kFast}, 1},
};

INSTANTIATE_TEST_SUITE_P(Replies, ReplyPaceRuleTest, ::testing::ValuesIn(kPaceCases),
                         [](const ::testing::TestParamInfo<PaceCase>& info) {
                           return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------
// The spin itself.

TEST(ReplyPaceSpinTest, FarPaceDoesNotSpinEvenForASetFlag) {
  ReplyPace pace;
  const std::atomic<bool> flag(true);
  EXPECT_FALSE(pace.spinUntil(flag, ReplyPace::Clock::now() + boost::chrono::seconds(60)));
}

TEST(ReplyPaceSpinTest, NearPaceSeesAFlagSetBeforeOrDuringTheSpin) {
  const boost::shared_ptr<ReplyPace> pace = nearPace();
  if (ReplyPace::maxSpinners() == 0) GTEST_SKIP() << "one processor: nothing spins";
  const std::atomic<bool> set(true);
  EXPECT_TRUE(pace->spinUntil(set, ReplyPace::Clock::now() + boost::chrono::seconds(60)));

  // Set by another thread while the spin runs. The spin may run out first on
  // a loaded machine, so it is tried until one spin sees the flag set.
  std::atomic<bool> flag(false);
  std::atomic<bool> stop(false);
  std::atomic<int> go(0);
  std::atomic<int> done(0);
  std::thread setter([&] {
    while (!stop.load()) {
      const int round = go.load();
      if (round > done.load()) {
        flag.store(true);
        done.store(round);
      } else {
        std::this_thread::yield();
      }
    }
  });
  bool seen = false;
  for (int round = 1; round <= 1000 && !seen; ++round) {
    flag.store(false);
    go.store(round);
    seen = pace->spinUntil(flag, ReplyPace::Clock::now() + boost::chrono::seconds(60));
    while (done.load() < round) std::this_thread::yield();
  }
  stop.store(true);
  setter.join();
  EXPECT_TRUE(seen);
}

TEST(ReplyPaceSpinTest, SpinEndsAtTheBoundOrTheDeadline) {
  const boost::shared_ptr<ReplyPace> pace = nearPace();
  const std::atomic<bool> never(false);
  // A deadline that has passed: a few rounds at most.
  EXPECT_FALSE(pace->spinUntil(never, ReplyPace::Clock::now()));
  // A far deadline: the bound ends it. The upper limit leaves room for a
  // loaded machine and the emulator; a spin without a bound would not end.
  const SteadyClock::time_point start = SteadyClock::now();
  EXPECT_FALSE(pace->spinUntil(never, ReplyPace::Clock::now() + boost::chrono::seconds(600)));
  EXPECT_LT(SteadyClock::now() - start, std::chrono::seconds(20));
}

TEST(ReplyPaceSpinTest, NoSpinOnceEveryPlaceIsTaken) {
  const boost::shared_ptr<ReplyPace> pace = nearPace();
  const std::atomic<bool> set(true);
  const boost::chrono::seconds far(60);
  {
    std::vector<std::unique_ptr<ReplyPace::SpinPermit> > held;
    for (int i = 0; i < ReplyPace::maxSpinners(); ++i) {
      held.emplace_back(new ReplyPace::SpinPermit());
      EXPECT_TRUE(held.back()->granted());
    }
    const ReplyPace::SpinPermit extra;
    EXPECT_FALSE(extra.granted());
    // The flag is set and the pace near, yet this waiter must not spin.
    EXPECT_FALSE(pace->spinUntil(set, ReplyPace::Clock::now() + far));
    if (!held.empty()) {
      held.pop_back();
      EXPECT_TRUE(pace->spinUntil(set, ReplyPace::Clock::now() + far));
    }
  }
  // Every place is given back.
  std::vector<std::unique_ptr<ReplyPace::SpinPermit> > again;
  for (int i = 0; i < ReplyPace::maxSpinners(); ++i) {
    again.emplace_back(new ReplyPace::SpinPermit());
    EXPECT_TRUE(again.back()->granted());
  }
}

// ---------------------------------------------------------------------------
// Offers: how a transport names its pace to the wait on its thread.

TEST(ReplyPaceOfferTest, OfferReachesOnlyTheWaitBeingSetUpOnThisThread) {
  const boost::shared_ptr<ReplyPace> pace = boost::make_shared<ReplyPace>();
  ReplyPace::offer(pace);  // no wait is being set up: nothing happens
  EXPECT_EQ(1, pace.use_count());
  {
    ReplyPace::Offer outer;
    EXPECT_FALSE(outer.pace());
    std::thread([&] { ReplyPace::offer(pace); }).join();  // another thread's offer
    EXPECT_FALSE(outer.pace());
    {
      ReplyPace::Offer inner;
      ReplyPace::offer(pace);
      EXPECT_EQ(pace, inner.pace());
      EXPECT_FALSE(outer.pace());
    }
    const boost::shared_ptr<ReplyPace> other = boost::make_shared<ReplyPace>();
    ReplyPace::offer(other);
    EXPECT_EQ(other, outer.pace());
  }
  ReplyPace::offer(pace);
  EXPECT_EQ(1, pace.use_count());
}

// ---------------------------------------------------------------------------
// The blocking wait with an offered pace.

// An operation that offers `pace` and then starts the request with `start`.
template <class Start>
std::function<void(IntCallback)> offering(const boost::shared_ptr<ReplyPace>& pace, Start start) {
  return [pace, start](IntCallback done) {
    ReplyPace::offer(pace);
    start(done);
  };
}

TEST(SpinningWaitTest, EveryCompletedWaitRecordsItsReplyTime) {
  const boost::shared_ptr<ReplyPace> pace = boost::make_shared<ReplyPace>();
  const auto synchronous = [&pace](const boost::system::error_code& code) {
    try {
      awaitFor<int, CorvantaErrorHandler>(
          1000, offering(pace, [code](IntCallback done) { done(code, 1); }));
    } catch (const UnsupportedCommandException&) {
    }
  };
  // Completed inside the operation: as near as a reply can be. (A thread
  // preempted on a loaded machine may see one slow, hence the attempts.)
  for (int attempt = 0; attempt < 100 && pace->score() < ReplyPace::kMaxScore; ++attempt) {
    synchronous(success());
  }
  EXPECT_EQ(ReplyPace::kMaxScore, pace->score());
  // Completed from another thread 5 ms later: slow. The waiter parks, and
  // the reply's time is still that of the completion.
  for (int expected : {ReplyPace::kMaxScore - 2, 0}) {
    std::thread completer;
    EXPECT_EQ(9, (awaitFor<int, CorvantaErrorHandler>(
                     30000, offering(pace, [&completer](IntCallback done) {
                       completer = std::thread([done] {
                         std::this_thread::sleep_for(std::chrono::milliseconds(5));
                         done(success(), 9);
                       });
                     }))));
    completer.join();
    EXPECT_EQ(expected, pace->score());
  }
  // A failure code is a reply too.
  for (int attempt = 0; attempt < 100 && pace->score() == 0; ++attempt) {
    synchronous(make_error_code(Error::UnsupportedCommand));
  }
  const int score = pace->score();
  EXPECT_GT(score, 0);
  // A time-out is none.
  IntCallback kept;
  EXPECT_THROW((awaitFor<int, CorvantaErrorHandler>(
                   5, offering(pace, [&kept](IntCallback done) { kept = done; }))),
               ConnectionTimeOutException);
  EXPECT_EQ(score, pace->score());
}

// Whether the wait had a pace, and whether it was near.
struct WaitCase {
  const char* name;
  bool offered;
  bool near;
};

class SpinningWaitRulesTest : public ::testing::TestWithParam<WaitCase> {
protected:
  SpinningWaitRulesTest()
      : pace_(GetParam().near ? nearPace() : boost::make_shared<ReplyPace>()) {}

  template <class Start>
  std::function<void(IntCallback)> operation(Start start) {
    if (!GetParam().offered) return start;
    return offering(pace_, start);
  }

  boost::shared_ptr<ReplyPace> pace_;
};

TEST_P(SpinningWaitRulesTest, NoCompletionTimesOutOnlyAfterTheDeadline) {
  IntCallback kept;
  const SteadyClock::time_point start = SteadyClock::now();
  EXPECT_THROW(
      (awaitFor<int, CorvantaErrorHandler>(60, operation([&](IntCallback done) { kept = done; }))),
      ConnectionTimeOutException);
  EXPECT_GE(SteadyClock::now() - start, std::chrono::milliseconds(60));
  kept(success(), 1);  // dropped
}

TEST_P(SpinningWaitRulesTest, ZeroTimeoutFailsAtOnceWithoutCompletion) {
  IntCallback kept;
  EXPECT_THROW(
      (awaitFor<int, CorvantaErrorHandler>(0, operation([&](IntCallback done) { kept = done; }))),
      ConnectionTimeOutException);
}

TEST_P(SpinningWaitRulesTest, FirstCompletionFromAnotherThreadWins) {
  std::thread completer;
  EXPECT_EQ(1, (awaitFor<int, CorvantaErrorHandler>(
                   30000, operation([&](IntCallback done) {
                     completer = std::thread([done] {
                       done(success(), 1);
                       done(success(), 2);
                     });
                   }))));
  completer.join();
}

TEST_P(SpinningWaitRulesTest, InterruptedWaitLeavesWithThreadInterrupted) {
  IntCallback handedOver;  // set before `started` opens
  Gate started;
  std::atomic<bool> interrupted(false);
  boost::thread waiter([&] {
    try {
      awaitFor<int, CorvantaErrorHandler>(60000, operation([&](IntCallback done) {
                                            handedOver = done;
                                            started.open();
                                          }));
    } catch (const boost::thread_interrupted&) {
      interrupted = true;
    }
  });
  EXPECT_TRUE(started.wait());
  const IntCallback late = handedOver;
  waiter.interrupt();
  ASSERT_TRUE(waiter.try_join_for(boost::chrono::seconds(30)));
  EXPECT_TRUE(interrupted);
  late(success(), 1);
}

TEST_P(SpinningWaitRulesTest, ManyWaitersEachGetTheirOwnCompletion) {
  // More waiters than processors, each completed from a thread of its own
  // right after it started: spinning waiters must leave the processors to
  // the completers.
  const int waiters = static_cast<int>(std::thread::hardware_concurrency()) + 4;
  const int requests = 50;
  std::atomic<int> correct(0);
  std::vector<std::thread> threads;
  for (int w = 0; w < waiters; ++w) {
    threads.emplace_back([&, w] {
      for (int r = 0; r < requests; ++r) {
        const int value = w * requests + r;
        std::thread completer;
        const int result = awaitFor<int, CorvantaErrorHandler>(
            30000, operation([&](IntCallback done) {
              completer = std::thread([done, value] { done(success(), value); });
            }));
        completer.join();
        if (result == value) ++correct;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(waiters * requests, correct.load());
}

const WaitCase kWaitCases[] = {
    {"WithoutPace", false, false},
    {"FarPace", true, false},
    {"NearPace", true, true},
};

INSTANTIATE_TEST_SUITE_P(Paces, SpinningWaitRulesTest, ::testing::ValuesIn(kWaitCases),
                         [](const ::testing::TestParamInfo<WaitCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
