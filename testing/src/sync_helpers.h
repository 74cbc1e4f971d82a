#ifndef NUBO_TESTING_SYNC_HELPERS_H
#define NUBO_TESTING_SYNC_HELPERS_H

// The synchronisation helpers of the tests: a gate, a latch and a completion
// box. Every wait has a bound (kGenerousWait by default) so that a broken
// product fails a test instead of hanging it; none of them sleeps for a fixed
// time. Each notifies under its lock, so a waiter may destroy the helper as
// soon as it has seen the event.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <tuple>
#include <utility>

#include <boost/system/error_code.hpp>

namespace nubo { namespace testing {

// The bound of every wait of a test on something that should happen soon.
const std::chrono::milliseconds kGenerousWait(30000);

// Polls `condition` until it holds or `timeout` passes, yielding between
// tries; for state that offers no notification of its own. Returns whether
// the condition held.
template <typename Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds timeout = kGenerousWait) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return condition();
    std::this_thread::yield();
  }
  return true;
}

// Closed until a thread opens it; every waiter then passes, now and later.
class Gate {
public:
  void open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    cond_.notify_all();
  }
  bool isOpen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return open_;
  }
  // Whether the gate opened within `timeout`.
  bool wait(std::chrono::milliseconds timeout = kGenerousWait) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return cond_.wait_for(lock, timeout, [this] { return open_; });
  }

private:
  mutable std::mutex mutex_;
  mutable std::condition_variable cond_;
  bool open_ = false;
};

// Counts events from any thread; a waiter waits for a count.
class Latch {
public:
  void count() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++count_;
    cond_.notify_all();
  }
  std::size_t value() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return count_;
  }
  // Whether at least `n` events were counted within `timeout`.
  bool waitFor(std::size_t n, std::chrono::milliseconds timeout = kGenerousWait) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return cond_.wait_for(lock, timeout, [&] { return count_ >= n; });
  }

private:
  mutable std::mutex mutex_;
  mutable std::condition_variable cond_;
  std::size_t count_ = 0;
};

// Records the completions of an asynchronous operation: how often it was
// called, the error code and values of the last call, and the thread it ran
// on. `callback()` gives a callable of (error_code, Values...) to hand to the
// operation; the box must outlive every call of it.
//
//   CompletionBox<Pose> box;
//   client->asyncGetPose(box.callback());
//   ASSERT_TRUE(box.wait());
//   EXPECT_FALSE(box.error());
//   EXPECT_EQ(1.0, box.value().x());
template <typename... Values>
class CompletionBox {
public:
  typedef std::tuple<Values...> Tuple;

  void record(const boost::system::error_code& error, const Values&... values) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++calls_;
    error_ = error;
    values_ = Tuple(values...);
    thread_ = std::this_thread::get_id();
    cond_.notify_all();
  }

  // A callable that records into this box.
  auto callback() {
    return [this](const boost::system::error_code& error, const Values&... values) {
      record(error, values...);
    };
  }

  // Whether at least `n` completions arrived within `timeout`.
  bool wait(std::chrono::milliseconds timeout = kGenerousWait, int n = 1) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return cond_.wait_for(lock, timeout, [&] { return calls_ >= n; });
  }
  bool done() const { return calls() > 0; }
  int calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }
  boost::system::error_code error() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return error_;
  }
  Tuple values() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_;
  }
  // The first value of the last completion.
  typename std::tuple_element<0, std::tuple<Values..., void*>>::type value() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::get<0>(std::tuple_cat(values_, std::tuple<void*>(nullptr)));
  }
  std::thread::id thread() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return thread_;
  }

private:
  mutable std::mutex mutex_;
  mutable std::condition_variable cond_;
  int calls_ = 0;
  boost::system::error_code error_;
  Tuple values_;
  std::thread::id thread_;
};

}}  // namespace nubo::testing

#endif
