#ifndef NUBO_SYSTEM_UTIL_ASYNC_SYNCHRONIZER_H
#define NUBO_SYSTEM_UTIL_ASYNC_SYNCHRONIZER_H

#include <atomic>
#include <cstdint>
#include <utility>

#include <boost/chrono/duration.hpp>
#include <boost/chrono/system_clocks.hpp>
#include <boost/cstdint.hpp>
#include <boost/enable_shared_from_this.hpp>
#include <boost/function.hpp>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/system/error_code.hpp>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/lock_types.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/weak_ptr.hpp>

#include "system/util/reply_pace.h"

namespace nubo { namespace system { namespace util {

// The result type of requests that produce no value.
struct Void {};

namespace detail {

// The completion callback, the operation that starts a request with such a
// callback, and what awaitFor returns, for a result type T.
template <class T>
struct await_types_ {
  typedef boost::function<void(const boost::system::error_code&, T)> callback;
  typedef boost::function<void(callback)> operation;
  typedef T return_type;
};

template <>
struct await_types_<Void> {
  typedef boost::function<void(const boost::system::error_code&)> callback;
  typedef boost::function<void(callback)> operation;
  typedef void return_type;
};

// The state and the wait shared by both forms of AsyncSynchronizer.
class AsyncCompletionState {
public:
  // Set once, by the first completion, under `mutex`; never cleared.
  bool completed = false;
  // The code of the first completion; success until then.
  boost::system::error_code error;
  boost::mutex mutex;
  boost::condition_variable cond;
  // Set with `completed`, under `mutex`, for a waiter that watches for the
  // completion without the mutex before it parks (ReplyPace::spinUntil);
  // the state itself is read under the mutex as ever.
  std::atomic<bool> signalled{false};
  // When the first completion was recorded, on ReplyPace::Clock, in
  // nanoseconds; written before `signalled`.
  std::atomic<std::int64_t> completedAtNs{0};

  AsyncCompletionState() = default;
  AsyncCompletionState(const AsyncCompletionState&) = delete;
  AsyncCompletionState& operator=(const AsyncCompletionState&) = delete;

  // Blocks, with `lock` held on `mutex`, until the first completion has been
  // recorded or `timeoutMs` milliseconds have passed. Returns true when a
  // completion has been recorded, also one that arrived just as the time ran
  // out; false only when the deadline passed without one. A spurious wake-up
  // goes back to waiting. 0 or a negative time does not wait at all.
  // An interruption point: an interrupted boost::thread leaves with
  // boost::thread_interrupted.
  bool waitCompletion(boost::unique_lock<boost::mutex>& lock, int timeoutMs) {
    if (completed) {
      return true;
    }
    const boost::chrono::milliseconds timeout(static_cast<boost::int64_t>(timeoutMs));
    return cond.wait_for(lock, timeout, CompletedPredicate{this});
  }

  // The same up to `deadline`.
  bool waitCompletionUntil(boost::unique_lock<boost::mutex>& lock,
                           const ReplyPace::Clock::time_point& deadline) {
    if (completed) {
      return true;
    }
    return cond.wait_until(lock, deadline, CompletedPredicate{this});
  }

protected:
  ~AsyncCompletionState() = default;

  // The part of recording the first completion that a spinning waiter sees;
  // called under `mutex`, after `completed` was set.
  void signal_() {
    completedAtNs.store(static_cast<std::int64_t>(
                            ReplyPace::Clock::now().time_since_epoch().count()),
                        std::memory_order_relaxed);
    signalled.store(true, std::memory_order_release);
  }

private:
  struct CompletedPredicate {
    const AsyncCompletionState* state;
    bool operator()() const { return state->completed; }
  };
};

}  // namespace detail

// One-shot rendezvous between a request started on a transport and the thread
// that waits for it. Always owned by a boost::shared_ptr; the completion
// callback refers to it only weakly, so a completion that comes after the
// waiter has gone finds nothing and is dropped.
//
// Rules for every waiter (awaitFor and code that waits by itself): the first
// completion wins and later ones are dropped; the flag, the code and the
// result are written only under `mutex`, once; waiters are notified after the
// mutex is released. No lock is held while a completion callback runs.
template <class T, class ErrorHandler>
class AsyncSynchronizer
    : public detail::AsyncCompletionState,
      public boost::enable_shared_from_this<AsyncSynchronizer<T, ErrorHandler> > {
public:
  typedef typename detail::await_types_<T>::callback callback_type;

  // The result of the first completion; default-constructed until then.
  T result;

  AsyncSynchronizer() : result() {}

  // The completion callback for this synchronizer, holding it weakly.
  // Throws boost::bad_weak_ptr unless the synchronizer is already owned by
  // a boost::shared_ptr.
  callback_type getCallback() {
    boost::weak_ptr<AsyncSynchronizer> self(this->shared_from_this());
    return [self](const boost::system::error_code& error, T value) {
      AsyncSynchronizer::onCallback(self, error, std::move(value));
    };
  }

  // Records the first completion; does nothing when the synchronizer is
  // gone or has already completed.
  static void onCallback(const boost::weak_ptr<AsyncSynchronizer>& weak,
                         const boost::system::error_code& error, T value) {
    const boost::shared_ptr<AsyncSynchronizer> self = weak.lock();
    if (!self) {
      return;
    }
    {
      boost::lock_guard<boost::mutex> guard(self->mutex);
      if (self->completed) {
        return;
      }
      // The result first: should its assignment throw, nothing has
      // been recorded and the wait goes on.
      self->result = std::move(value);
      self->error = error;
      self->completed = true;
      self->signal_();
    }
    self->cond.notify_all();
  }
};

// The form for requests without a value: no result, a callback of the code.
template <class ErrorHandler>
class AsyncSynchronizer<Void, ErrorHandler>
    : public detail::AsyncCompletionState,
      public boost::enable_shared_from_this<AsyncSynchronizer<Void, ErrorHandler> > {
public:
  typedef typename detail::await_types_<Void>::callback callback_type;

  AsyncSynchronizer() {}

  callback_type getCallback() {
    boost::weak_ptr<AsyncSynchronizer> self(this->shared_from_this());
    return [self](const boost::system::error_code& error) {
      AsyncSynchronizer::onCallback(self, error);
    };
  }

  static void onCallback(const boost::weak_ptr<AsyncSynchronizer>& weak,
                         const boost::system::error_code& error) {
    const boost::shared_ptr<AsyncSynchronizer> self = weak.lock();
    if (!self) {
      return;
    }
    {
      boost::lock_guard<boost::mutex> guard(self->mutex);
      if (self->completed) {
        return;
      }
      self->error = error;
      self->completed = true;
      self->signal_();
    }
    self->cond.notify_all();
  }
};

namespace detail {

template <class T>
struct await_result_ {
  template <class Sync>
  static T take(Sync& sync) {
    // Final once completed: no later completion writes it again.
    return std::move(sync.result);
  }
};

template <>
struct await_result_<Void> {
  template <class Sync>
  static void take(Sync&) {}
};

}  // namespace detail

// Starts one asynchronous request and blocks the calling thread until its
// first completion or until `timeoutMs` milliseconds have passed.
// - A completion that arrives inside `operation`, on this thread, is seen
//   without waiting; no lock is held while `operation` runs.
// - Deadline passed without a completion: ErrorHandler::timeout() throws
//   (ConnectionTimeOutException "connection timeout" for
//   CorvantaErrorHandler). 0 or a negative time-out fails at once unless the
//   request completed synchronously.
// - A completion with a failure code: ErrorHandler::handle throws; a result
//   that came with it is discarded.
// - An empty operation: boost::bad_function_call, before anything starts.
//   Whatever `operation` throws passes through unchanged.
// - The wait is an interruption point of boost threads.
// - When the transport offers its reply pace while the request starts
//   (ReplyPace::offer) and its recent replies were near, the waiter watches
//   for the completion for a short bounded time before it parks
//   (ReplyPace::spinUntil); the time spent so counts against `timeoutMs`.
//   Every wait that ends with a completion records the reply's time there.
// A completion after the call has returned or thrown is dropped.
template <class T, class ErrorHandler>
typename detail::await_types_<T>::return_type awaitFor(
    int timeoutMs, typename detail::await_types_<T>::operation operation) {
  typedef AsyncSynchronizer<T, ErrorHandler> Sync;
  const boost::shared_ptr<Sync> sync = boost::make_shared<Sync>();
  typename Sync::callback_type callback = sync->getCallback();
  if (!operation) {
    throw boost::bad_function_call();
  }
  const ReplyPace::Clock::time_point started = ReplyPace::Clock::now();
  boost::shared_ptr<ReplyPace> pace;
  {
    ReplyPace::Offer offer;
    operation(callback);
    pace = offer.pace();
  }

  boost::system::error_code error;
  {
    const ReplyPace::Clock::time_point deadline =
        ReplyPace::Clock::now() + boost::chrono::milliseconds(static_cast<boost::int64_t>(timeoutMs));
    // A reply that is near is watched for before the waiter parks; the
    // wait that follows sees it at once.
    if (pace && timeoutMs > 0 && !sync->signalled.load(std::memory_order_acquire)) {
      pace->spinUntil(sync->signalled, deadline);
    }
    boost::unique_lock<boost::mutex> lock(sync->mutex);
    if (!sync->waitCompletionUntil(lock, deadline)) {
      lock.unlock();
      ErrorHandler::timeout();
    }
    error = sync->error;
  }
  if (pace && sync->signalled.load(std::memory_order_acquire)) {
    pace->record(sync->completedAtNs.load(std::memory_order_relaxed) -
                 static_cast<std::int64_t>(started.time_since_epoch().count()));
  }
  // The state is final once completed, so the handler runs (and may log)
  // without the synchronizer's mutex.
  ErrorHandler::handle(error);
  return detail::await_result_<T>::take(*sync);
}

}}}  // namespace nubo::system::util

#endif
