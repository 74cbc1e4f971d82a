/*
 * Checks that awaitFor turns a callback-style operation into a blocking call, and how
 * AsyncSynchronizer treats time-outs, duplicates, interruption and races. Most tests pass a lambda
 * that receives the completion callback and calls it at once, from another thread, after the wait
 * or not at all, and then check the returned value or the exception thrown for the error code. The
 * tests for the deadline race and for empty wake-ups lock the synchronizer's mutex themselves,
 * because the order of the lock steps decides what they prove. The last test runs many waits in
 * parallel against a small pool of threads that completes each request twice.
 */
#include "system/util/async_synchronizer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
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

namespace {

using nubo::robot_platforms::ConnectionLostException;
using nubo::robot_platforms::ConnectionTimeOutException;
using nubo::robot_platforms::HttpNotFoundException;
using nubo::robot_platforms::RequestTimeOutException;
using nubo::robot_platforms::UnsupportedCommandException;
using nubo::robot_platforms::corvanta::Error;
using nubo::robot_platforms::detail::CorvantaErrorHandler;
using nubo::system::util::AsyncSynchronizer;
using nubo::system::util::awaitFor;
using nubo::system::util::Void;
using nubo::testing::Gate;
using nubo::testing::waitUntil;

typedef nubo::system::util::detail::await_types_<int>::callback IntCallback;
// The Void form takes the error code alone, while the int form takes the code and a value.
typedef nubo::system::util::detail::await_types_<Void>::callback VoidCallback;

// A default-constructed error_code holds 0, meaning no error, so the wait ends with its result and
// not with an exception.
boost::system::error_code success() { return boost::system::error_code(); }

// The callback runs inside the operation, before a wait could start, so even the timeouts 0 and -1
// must yield 42. The limit of 10 seconds is far below the 30000 ms timeout, so sleeping through
// the deadline would show, while a slow machine does not fail the test.
TEST(AsyncWaitTest, SynchronousCompletionReturnsAtOnceWhateverTheTimeout) {
  for (int timeoutMs : {30000, 0, -1}) {
    SCOPED_TRACE(timeoutMs);
    const auto start = std::chrono::steady_clock::now();
    const int result = awaitFor<int, CorvantaErrorHandler>(
        timeoutMs, [](IntCallback done) { done(success(), 42); });
    EXPECT_EQ(42, result);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  }
}

TEST(AsyncWaitTest, NoCompletionThrowsConnectionTimeoutOnlyAfterTheDeadline) {
  IntCallback kept;  // held, never called
  const auto start = std::chrono::steady_clock::now();
  try {
    // The copy keeps the callback alive during the whole wait, so this time-out happens while a
    // completion is still possible.
    awaitFor<int, CorvantaErrorHandler>(60, [&](IntCallback done) { kept = done; });
    FAIL() << "no time-out";
  } catch (const ConnectionTimeOutException& e) {
    EXPECT_EQ("connection timeout", e.getMessage());
  }
  // The start is read before the call, so an elapsed time under 60 ms would mean that the wait
  // gave up early.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));
}

TEST(AsyncWaitTest, ZeroOrNegativeTimeoutFailsAtOnceWithoutCompletion) {
  for (int timeoutMs : {0, -1, -100000}) {
    SCOPED_TRACE(timeoutMs);
    const auto start = std::chrono::steady_clock::now();
    // The extra parentheses keep the comma in the template argument list from splitting the
    // macro's arguments.
    EXPECT_THROW((awaitFor<int, CorvantaErrorHandler>(timeoutMs, [](IntCallback) {})),
                 ConnectionTimeOutException);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  }
}

TEST(AsyncWaitTest, LateCompletionAfterTimeoutIsDroppedAndKeepsNothing) {
  typedef boost::shared_ptr<int> Result;
  typedef nubo::system::util::detail::await_types_<Result>::callback Callback;
  Callback late;
  EXPECT_THROW((awaitFor<Result, CorvantaErrorHandler>(5, [&](Callback done) { late = done; })),
               ConnectionTimeOutException);

  // The synchronizer is gone: the callback finds nothing to write into, so
  // nobody keeps a share of the value it hands over.
  const Result value = boost::make_shared<int>(7);
  late(success(), value);
  late(make_error_code(Error::ConnectionLost), value);
  // Only the local variable may own the int here. A count of 2 would mean that a late call had
  // stored its value somewhere.
  EXPECT_EQ(1, value.use_count());
}

TEST(AsyncWaitTest, FirstCompletionWinsAndLaterOnesChangeNothing) {
  // All three completions run before the operation returns. The value 1 must stand: 2 must not
  // replace it, and the error must not turn it into an exception.
  EXPECT_EQ(1, (awaitFor<int, CorvantaErrorHandler>(1000, [](IntCallback done) {
              done(success(), 1);
              done(success(), 2);
              done(make_error_code(Error::UnsupportedCommand), 3);
            })));
  EXPECT_THROW(
      (awaitFor<int, CorvantaErrorHandler>(1000,
                                           [](IntCallback done) {
                                             // The same rule in the other order: once the error is
                                             // in, the later success with 5 cannot rescue the
                                             // wait.
                                             done(make_error_code(Error::UnsupportedCommand), 0);
                                             done(success(), 5);
                                           })),
      UnsupportedCommandException);
}

TEST(AsyncWaitTest, FailureCodeThrowsItsExceptionAndDiscardsTheResult) {
  try {
    // The 42 comes along with an error code, so it must never reach the caller.
    awaitFor<int, CorvantaErrorHandler>(
        1000, [](IntCallback done) { done(make_error_code(Error::RequestTimeout), 42); });
    FAIL() << "no exception";
  } catch (const RequestTimeOutException& e) {
    EXPECT_EQ("request timeout", e.getMessage());
  }
  EXPECT_THROW((awaitFor<std::string, CorvantaErrorHandler>(
                   1000,
                   [](nubo::system::util::detail::await_types_<std::string>::callback done) {
                     done(make_error_code(Error::HttpNotFound), "body");
                   })),
               HttpNotFoundException);
}

TEST(AsyncWaitTest, VoidResultReturnsNothingOrThrows) {
  // The operand of decltype is not evaluated, so the empty operation is never called here and only
  // the return type is checked.
  static_assert(std::is_void<decltype(awaitFor<Void, CorvantaErrorHandler>(
                    0, nubo::system::util::detail::await_types_<Void>::operation()))>::value,
                "awaitFor of Void returns nothing");
  int calls = 0;
  awaitFor<Void, CorvantaErrorHandler>(1000, [&](VoidCallback done) {
    ++calls;
    done(success());
  });
  // The operation must be started exactly once for each wait.
  EXPECT_EQ(1, calls);
  EXPECT_THROW((awaitFor<Void, CorvantaErrorHandler>(
                   1000, [](VoidCallback done) { done(make_error_code(Error::ConnectionLost)); })),
               ConnectionLostException);
  EXPECT_THROW((awaitFor<Void, CorvantaErrorHandler>(5, [](VoidCallback) {})),
               ConnectionTimeOutException);
}

TEST(AsyncWaitTest, EmptyOperationThrowsBadFunctionCall) {
  try {
    awaitFor<int, CorvantaErrorHandler>(1000,
                                        nubo::system::util::detail::await_types_<int>::operation());
    FAIL() << "no exception";
  } catch (const boost::bad_function_call& e) {
    EXPECT_STREQ("call to empty boost::function", e.what());
  }
}

TEST(AsyncWaitTest, ExceptionOfTheOperationPassesThroughUnchanged) {
  IntCallback kept;
  try {
    awaitFor<int, CorvantaErrorHandler>(1000, [&](IntCallback done) {
      // The copy is taken before the throw, so the callback outlives a wait whose operation failed
      // to start.
      kept = done;
      throw std::logic_error("cannot start");
    });
    FAIL() << "no exception";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ("cannot start", e.what());
  }
  kept(success(), 1);  // the wait is over; this must be harmless
}

TEST(AsyncWaitTest, CallbackNeedsSharedOwnership) {
  AsyncSynchronizer<int, CorvantaErrorHandler> unowned;
  // No shared_ptr owns this stack object, so asking for a callback must throw. The test of empty
  // wake-ups below calls getCallback too, and therefore creates its synchronizer with make_shared.
  EXPECT_THROW(unowned.getCallback(), boost::bad_weak_ptr);
}

// The deadline passes while a completion is being recorded: the waiter has
// timed out inside the condition variable but cannot take the mutex back
// until the completion has been stored. It must return the completion.
TEST(AsyncWaitTest, CompletionRecordedAsTheDeadlinePassesIsReturned) {
  typedef AsyncSynchronizer<int, CorvantaErrorHandler> Sync;
  const boost::shared_ptr<Sync> sync = boost::make_shared<Sync>();
  const int timeoutMs = 50;
  std::atomic<bool> aboutToWait(false);
  // Plain variables are enough for these two, since the main thread reads them only after join,
  // which orders the waiter's writes before the reads.
  bool completed = false;
  int result = 0;
  std::thread waiter([&] {
    boost::unique_lock<boost::mutex> lock(sync->mutex);
    // Set while the mutex is held. Whoever sees true and then obtains the mutex knows that
    // waitCompletion has given it up in order to sleep; setting the flag before locking would lose
    // that proof.
    aboutToWait = true;
    completed = sync->waitCompletion(lock, timeoutMs);
    result = sync->result;
  });
  EXPECT_TRUE(waitUntil([&] { return aboutToWait.load(); }));
  {
    // Granted only once the waiter sleeps in the condition variable,
    // after it has fixed its deadline.
    boost::lock_guard<boost::mutex> guard(sync->mutex);
    // The main thread keeps the mutex for 50 + 20 = 70 ms. The waiter's 50 ms started earlier, so
    // its deadline passes while it cannot lock again.
    std::this_thread::sleep_until(std::chrono::steady_clock::now() +
                                  std::chrono::milliseconds(timeoutMs + 20));
    // Both fields change under one lock, so the waiter sees the flag and the value together or
    // neither of them.
    sync->result = 7;
    sync->completed = true;
  }
  sync->cond.notify_all();
  waiter.join();
  EXPECT_TRUE(completed);
  EXPECT_EQ(7, result);
}

TEST(AsyncWaitTest, WakeUpWithoutCompletionKeepsWaiting) {
  typedef AsyncSynchronizer<int, CorvantaErrorHandler> Sync;
  const boost::shared_ptr<Sync> sync = boost::make_shared<Sync>();
  std::atomic<bool> aboutToWait(false);
  Gate done;
  bool completed = false;  // set before `done` opens
  int result = 0;
  std::thread waiter([&] {
    boost::unique_lock<boost::mutex> lock(sync->mutex);
    aboutToWait = true;
    const bool c = sync->waitCompletion(lock, 30000);
    const int r = sync->result;
    // The outcome is copied while the lock is held, then published to the main thread by opening
    // the gate.
    lock.unlock();
    completed = c;
    result = r;
    done.open();
  });
  EXPECT_TRUE(waitUntil([&] { return aboutToWait.load(); }));
  { boost::lock_guard<boost::mutex> guard(sync->mutex); }  // the waiter is waiting now
  sync->cond.notify_all();                                 // ... and wakes for nothing

  // A wait that ended on the empty wake-up would open the gate within these 300 ms. The wait's own
  // limit of 30000 ms is 100 times longer, so a time-out cannot be what opens it.
  EXPECT_FALSE(done.wait(std::chrono::milliseconds(300))) << "the wait ended without a completion";
  sync->getCallback()(success(), 9);
  ASSERT_TRUE(done.wait());
  waiter.join();
  EXPECT_TRUE(completed);
  EXPECT_EQ(9, result);
}

// Completions from another thread close to a very short deadline: each wait
// gives the value or the time-out, and nothing breaks when the completion
// comes as the waiter leaves.
TEST(AsyncWaitTest, CompletionRacingTheDeadlineGivesValueOrTimeout) {
  int values = 0;
  int timeouts = 0;
  for (int i = 0; i < 100; ++i) {
    std::thread completer;
    try {
      // The inner lambda copies `done` and `i`, because the parameter `done` ends when the
      // operation returns while the new thread may still need it.
      const int result = awaitFor<int, CorvantaErrorHandler>(
          1, [&](IntCallback done) { completer = std::thread([done, i] { done(success(), i); }); });
      // A value must be that of this very round, so a completion from an earlier round would be
      // noticed.
      EXPECT_EQ(i, result);
      ++values;
    } catch (const ConnectionTimeOutException&) {
      ++timeouts;
    }
    // Reached after a value and after a time-out alike. The thread must be joined in both cases,
    // since destroying a joinable std::thread ends the program.
    completer.join();
  }
  // How the 100 rounds split depends on scheduling, so only the sum is fixed.
  EXPECT_EQ(100, values + timeouts);
}

TEST(AsyncWaitTest, InterruptedWaitLeavesWithThreadInterrupted) {
  IntCallback handedOver;  // set before `started` opens
  Gate started;
  std::atomic<bool> interrupted(false);
  std::atomic<bool> returned(false);
  // A boost::thread is needed here because std::thread offers no interrupt().
  boost::thread waiter([&] {
    try {
      awaitFor<int, CorvantaErrorHandler>(60000, [&](IntCallback done) {
        handedOver = done;
        started.open();
      });
      returned = true;
    } catch (const boost::thread_interrupted&) {
      interrupted = true;
    }
  });
  EXPECT_TRUE(started.wait()) << "the operation never handed over its callback";
  const IntCallback late = handedOver;  // the request has been started
  // The request may arrive before the waiter sleeps. Boost keeps it pending until the next
  // interruption point, so it is not lost.
  waiter.interrupt();
  // The limit of 30 seconds is half of the 60000 ms wait, so a join within it cannot be due to the
  // time-out.
  ASSERT_TRUE(waiter.try_join_for(boost::chrono::seconds(30)));
  EXPECT_TRUE(interrupted);
  EXPECT_FALSE(returned);
  late(success(), 1);  // dropped: the waiter has gone
}

// A transport stand-in: completer threads that complete queued requests, the
// first time with the request's value and then once more with another one.
class Completers {
public:
  // The threads start in the constructor's body, when the members they use are already
  // initialised.
  explicit Completers(int threads) {
    for (int i = 0; i < threads; ++i) {
      threads_.emplace_back([this] { run(); });
    }
  }

  // Closes the queue and waits for the threads. Jobs that are still queued are completed first,
  // because run() leaves only when the queue is empty.
  ~Completers() {
    {
      std::lock_guard<std::mutex> guard(mutex_);
      // Changed under the mutex so that a thread between testing its condition and falling asleep
      // cannot miss the change.
      closed_ = true;
    }
    cond_.notify_all();
    for (std::thread& t : threads_) {
      t.join();
    }
  }

  void submit(const IntCallback& callback, int value) {
    {
      std::lock_guard<std::mutex> guard(mutex_);
      queue_.emplace_back(callback, value);
    }
    cond_.notify_one();
  }

private:
  void run() {
    for (;;) {
      std::pair<IntCallback, int> job;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        cond_.wait(lock, [this] { return closed_ || !queue_.empty(); });
        // After the wait an empty queue implies closed_. While jobs remain they are worked off,
        // even after closing.
        if (queue_.empty()) {
          return;
        }
        job = queue_.front();
        queue_.pop_front();
      }
      // Called without the mutex, so other threads can fetch jobs and submit() is not blocked
      // while a waiter is being completed.
      job.first(success(), job.second);
      // The second value is negative for every job of the test below: 0 gives -1 and 1599 gives
      // -1600. It can never pass for a correct result.
      job.first(success(), -job.second - 1);  // a duplicate, to be dropped
    }
  }

  std::mutex mutex_;
  std::condition_variable cond_;
  std::deque<std::pair<IntCallback, int> > queue_;
  bool closed_ = false;
  std::vector<std::thread> threads_;
};

TEST(AsyncWaitTest, ManyConcurrentWaitsEachGetTheirOwnCompletion) {
  const int waiters = 8;
  const int requestsPerWaiter = 200;
  std::atomic<int> correct(0);
  {
    // The waiting threads are joined inside this block, so no submit() can come after the
    // destructor of `completers` begins.
    Completers completers(3);
    std::vector<std::thread> threads;
    for (int w = 0; w < waiters; ++w) {
      // `w` is captured by value, because the loop goes on changing it while the threads run.
      threads.emplace_back([&, w] {
        for (int r = 0; r < requestsPerWaiter; ++r) {
          // Gives each request its own number from 0 to 1599: waiter 2 with request 5 gets 2 * 200
          // + 5 = 405. A completion delivered to the wrong wait therefore shows as a mismatch.
          const int value = w * requestsPerWaiter + r;
          try {
            const int result = awaitFor<int, CorvantaErrorHandler>(
                30000, [&](IntCallback done) { completers.submit(done, value); });
            if (result == value) {
              ++correct;
            }
          } catch (...) {
            // counted as missing below
          }
        }
      });
    }
    for (std::thread& t : threads) {
      t.join();
    }
  }
  // Expects 8 * 200 = 1600 matches. A wrong value, a time-out or another exception each leaves the
  // count short.
  EXPECT_EQ(waiters * requestsPerWaiter, correct.load());
}

}  // namespace
