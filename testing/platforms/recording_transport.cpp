/*
 * Stands in for a transport in tests: it records each operation call and answers it from a script.
 * Macros expand one operation list twice, into a table of names and result types and into the
 * methods, which all go through perform(). That stores the call, looks up the script and passes
 * its reply to deliver(), either on the caller's thread or as a task for a worker thread. Calls
 * and scripts share mutex_, while the queue has a mutex of its own inside Worker. Worker is held
 * by shared pointer, so it can outlive the transport.
 */
#include "recording_transport.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <thread>
#include <type_traits>
#include <utility>

#include <boost/core/demangle.hpp>
#include <gtest/gtest.h>

#include "core/core_json.h"
#include "core/error_code.h"
#include "features/map_json.h"
#include "features/motion_json.h"
#include "features/platform_objects_json.h"
#include "features/system_resource_json.h"
#include "system/serialization/json/json_helpers.h"

namespace nubo { namespace testing {

namespace {

namespace json = nubo::system::serialization::json;
using nubo::robot_platforms::detail::Callback;

using nubo::robot_platforms::corvanta::Error;

// Error 12, "operation fail": what a callback receives when its script failed.
boost::system::error_code operationFail() { return make_error_code(Error::OperationFail); }

// Whether T has a JSON form visible here. Decided once, in this file only.
template <class T, class = void>
struct has_form : std::false_type {};
// Chosen only when Serializer<T>::serialize accepts a const T&; otherwise the substitution fails
// quietly and the false case above applies.
template <class T>
struct has_form<T, std::void_t<decltype(json::Serializer<T>::serialize(std::declval<const T&>()))> >
    : std::true_type {};

template <class T>
struct is_vector : std::false_type {};
template <class E>
struct is_vector<std::vector<E> > : std::true_type {};

// The first matching branch wins, so the order matters: bool is also an integral type and must
// come first, and a vector type with a serializer of its own uses that instead of the element-wise
// form. A vector of the integers 1 and 2 without one becomes [1,2]. Discarded branches are not
// instantiated, which lets types without a serializer compile; they end as null.
template <class T>
Json::Value convert(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return Json::Value(value);
  } else if constexpr (std::is_enum_v<T>) {
    return Json::Value(static_cast<Json::Int64>(value));
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    return Json::Value(static_cast<Json::Int64>(value));
  } else if constexpr (std::is_integral_v<T>) {
    return Json::Value(static_cast<Json::UInt64>(value));
  } else if constexpr (std::is_floating_point_v<T>) {
    return Json::Value(static_cast<double>(value));
  } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, Json::Value>) {
    return Json::Value(value);
  } else if constexpr (std::is_same_v<T, nubo::core::Direction>) {
    return Json::Value(static_cast<Json::Int64>(value.direction()));
  } else if constexpr (has_form<T>::value) {
    return json::Serializer<T>::serialize(value);
  } else if constexpr (is_vector<T>::value) {
    Json::Value array(Json::arrayValue);
    for (const auto& element : value) array.append(convert(element));
    return array;
  } else if constexpr (std::is_same_v<T, std::map<std::string, std::string> >) {
    Json::Value object(Json::objectValue);
    for (const auto& entry : value) object[entry.first] = entry.second;
    return object;
  } else {
    return Json::Value();
  }
}

// Recording never fails: a form that refuses the value records null.
template <class T>
Json::Value toJson(const T& value) {
  try {
    return convert(value);
  } catch (...) {
    return Json::Value();
  }
}

std::string typeName(const std::type_info& type) { return boost::core::demangle(type.name()); }

// Calls the callback with the reply. A reply value of another type than R is
// reported and replaced by error 12 and the default value.
template <class R>
void deliver(const typename Callback<R>::type& callback, const Reply& reply,
             const std::string& operation) {
  // A call made without a callback is still recorded; its reply is just discarded.
  if (!callback) return;
  if constexpr (std::is_same_v<R, nubo::system::util::Void>) {
    callback(reply.error);
  } else {
    // A reply without a value still has to fill the second parameter, so the callback gets a
    // default R along with the error code, whether that signals success or failure.
    if (!reply.value.has_value()) {
      callback(reply.error, R());
      return;
    }
    // The pointer form of any_cast yields null on a mismatch instead of throwing. The type must
    // match exactly: an int is not converted for an operation that delivers a double.
    const R* value = std::any_cast<R>(&reply.value);
    if (value == nullptr) {
      ADD_FAILURE() << "RecordingTransport: the reply to " << operation << " holds a value of type "
                    << typeName(reply.value.type()) << "; the operation delivers "
                    << typeName(typeid(R));
      callback(operationFail(), R());
      return;
    }
    callback(reply.error, *value);
  }
}

// Keeping a plain pointer to the type_info is fine, since such objects live until the program
// ends.
struct OperationInfo {
  std::string name;
  const std::type_info* result;
};

// The operation list with the names of the transport's types in scope.
struct OperationTable : TransportTypes {
  static const std::vector<OperationInfo>& get() {
// Turns a list entry (foo, R) into {"foo", &typeid(R)}. The variants for more parameters forward
// here, because the table needs only the name and the result type.
#define NUBO_RT_INFO0(name, R) {#name, &typeid(R)},
#define NUBO_RT_INFO1(name, R, A1) NUBO_RT_INFO0(name, R)
#define NUBO_RT_INFO2(name, R, A1, A2) NUBO_RT_INFO0(name, R)
#define NUBO_RT_INFO3(name, R, A1, A2, A3) NUBO_RT_INFO0(name, R)
#define NUBO_RT_INFO4(name, R, A1, A2, A3, A4) NUBO_RT_INFO0(name, R)
#define NUBO_RT_INFO5(name, R, A1, A2, A3, A4, A5) NUBO_RT_INFO0(name, R)
    static const std::vector<OperationInfo> table = {NUBO_TRANSPORT_OPERATIONS(
        NUBO_RT_INFO0, NUBO_RT_INFO1, NUBO_RT_INFO2, NUBO_RT_INFO3, NUBO_RT_INFO4, NUBO_RT_INFO5)};
#undef NUBO_RT_INFO0
#undef NUBO_RT_INFO1
#undef NUBO_RT_INFO2
#undef NUBO_RT_INFO3
#undef NUBO_RT_INFO4
#undef NUBO_RT_INFO5
    return table;
  }

  // Throws for an unknown name, so a misspelled operation fails where the test sets it up instead
  // of leaving a script that is never used.
  static const OperationInfo& find(const std::string& operation) {
    for (const OperationInfo& info : get()) {
      if (info.name == operation) return info;
    }
    throw std::invalid_argument("RecordingTransport: no operation named \"" + operation + "\"");
  }
};

}  // namespace

struct RecordingTransport::Worker {
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable idle;
  std::deque<std::function<void()> > queue;
  bool running = false;   // a task taken from the queue is being run
  bool stopping = false;  // the transport is gone: finish the queue, then end
  std::thread thread;

  // Runs the tasks in order until stopped with an empty queue.
  static void run(const std::shared_ptr<Worker>& self) {
    std::unique_lock<std::mutex> lock(self->mutex);
    for (;;) {
      // Stopping alone does not end the loop: tasks still queued are run first, and the break
      // below is reached only with an empty queue.
      self->wake.wait(lock, [&] { return self->stopping || !self->queue.empty(); });
      if (self->queue.empty()) break;
      std::function<void()> task = std::move(self->queue.front());
      self->queue.pop_front();
      // Once popped, the last task leaves the queue empty while its callback still runs; this flag
      // keeps waitUntilIdle from reporting idle too early.
      self->running = true;
      lock.unlock();
      task();
      // Destroys what the task captured while the lock is free and before idle is reported. A
      // captured callback may hold the last reference to the transport, whose destructor takes
      // this same mutex.
      task = nullptr;
      lock.lock();
      self->running = false;
      if (self->queue.empty()) self->idle.notify_all();
    }
  }
};

RecordingTransport::RecordingTransport() : worker_(std::make_shared<Worker>()) {}

RecordingTransport::~RecordingTransport() {
  {
    std::lock_guard<std::mutex> lock(worker_->mutex);
    // Set under the mutex, so the worker cannot check its condition, miss the change and then
    // sleep through the notification.
    worker_->stopping = true;
  }
  worker_->wake.notify_all();
  // Without a queued task there never was a thread. Otherwise the join below waits until the
  // queued callbacks have run, so what they refer to must still exist at that point.
  if (!worker_->thread.joinable()) return;
  if (worker_->thread.get_id() == std::this_thread::get_id()) {
    // Destroyed by a callback on the worker itself: it finishes on its own,
    // holding its state.
    worker_->thread.detach();
  } else {
    worker_->thread.join();
  }
}

const std::vector<std::string>& RecordingTransport::operationNames() {
  // Built once, on first use, in the order of the operation list.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> result;
    for (const OperationInfo& info : OperationTable::get()) result.push_back(info.name);
    return result;
  }();
  return names;
}

boost::system::error_code RecordingTransport::unsupportedCommand() { return make_error_code(Error::UnsupportedCommand); }

void RecordingTransport::checkResultType(const std::string& operation, const std::type_info& type) {
  const OperationInfo& info = OperationTable::find(operation);
  // Compares the type_info objects themselves, not their addresses, since one type may have
  // several such objects across shared libraries.
  if (*info.result != type) {
    throw std::invalid_argument("RecordingTransport: " + operation + " delivers " +
                                typeName(*info.result) + ", not " + typeName(type));
  }
}

void RecordingTransport::setScript(const std::string& operation, const Script& script,
                                   CompletionThread thread) {
  // Called only for its exception on an unknown name.
  OperationTable::find(operation);
  // An empty script has to be refused here, because perform() takes an empty one to mean that none
  // was set. A valid one replaces any earlier script of the operation.
  if (!script) throw std::invalid_argument("RecordingTransport: empty script for " + operation);
  std::lock_guard<std::mutex> lock(mutex_);
  scripts_[operation] = Entry{script, thread};
}

void RecordingTransport::setSuccess(const std::string& operation, CompletionThread thread) {
  setScript(
      operation, [](const RecordedCall&) { return Reply::success(); }, thread);
}

void RecordingTransport::setError(const std::string& operation,
                                  const boost::system::error_code& error, CompletionThread thread) {
  setScript(
      operation, [error](const RecordedCall&) { return Reply::failure(error); }, thread);
}

// Later calls get the unsupported-command error again. Calls already queued for the worker carry
// their own copy of the script and still use it.
void RecordingTransport::clearScript(const std::string& operation) {
  OperationTable::find(operation);
  std::lock_guard<std::mutex> lock(mutex_);
  scripts_.erase(operation);
}

std::vector<RecordedCall> RecordingTransport::calls() const {
  // Returns a copy made under the lock, so a test can walk through it while other threads go on
  // recording.
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

std::vector<RecordedCall> RecordingTransport::calls(const std::string& operation) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<RecordedCall> result;
  for (const RecordedCall& call : calls_) {
    if (call.operation == operation) result.push_back(call);
  }
  return result;
}

std::size_t RecordingTransport::callCount(const std::string& operation) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::size_t count = 0;
  for (const RecordedCall& call : calls_) {
    if (call.operation == operation) ++count;
  }
  return count;
}

RecordedCall RecordingTransport::lastCall(const std::string& operation) const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Searches from the back, so the first match is the most recent call.
  for (auto it = calls_.rbegin(); it != calls_.rend(); ++it) {
    if (it->operation == operation) return *it;
  }
  throw std::logic_error("RecordingTransport: " + operation + " was not called");
}

void RecordingTransport::clearCalls() {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.clear();
}

// True at once when nothing was ever queued. Called from a callback on the worker, it can only
// time out, as that callback's own task counts as running.
bool RecordingTransport::waitUntilIdle(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(worker_->mutex);
  return worker_->idle.wait_for(lock, timeout,
                                [&] { return worker_->queue.empty() && !worker_->running; });
}

void RecordingTransport::enqueue(std::function<void()> task) {
  const std::shared_ptr<Worker> worker = worker_;
  std::lock_guard<std::mutex> lock(worker->mutex);
  worker->queue.push_back(std::move(task));
  // The thread starts with the first task, so a transport that answers only on the caller's thread
  // never has one. The check is made under the mutex, which keeps two callers from starting two
  // threads.
  if (!worker->thread.joinable()) {
    // The thread holds its own reference to the state, which keeps the mutex and queue valid after
    // the transport is gone.
    worker->thread = std::thread([worker] { Worker::run(worker); });
  }
  worker->wake.notify_one();
}

// R has to be named by the caller, as it cannot be deduced from the callback type. The arguments
// come last so that their types can be.
template <class R, class... Args>
void RecordingTransport::perform(const char* operation, const typename Callback<R>::type& callback,
                                 const Args&... args) {
  RecordedCall call;
  // Both lists below are filled from left to right, so index 0 is the first parameter in each:
  // arguments holds the JSON form, values the argument itself.
  call.operation = operation;
  (call.arguments.push_back(toJson(args)), ...);
  (call.values.emplace_back(args), ...);

  // The call is stored and the script copied under one lock, which is released before either
  // script or callback runs. Both may therefore use the transport again without a deadlock, and a
  // script already finds its own call in calls().
  Entry entry{Script(), CompletionThread::Caller};
  {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(call);
    const auto found = scripts_.find(call.operation);
    if (found != scripts_.end()) entry = found->second;
  }

  if (!entry.script) {
    deliver<R>(callback, Reply::failure(unsupportedCommand()), call.operation);
  } else if (entry.thread == CompletionThread::Caller) {
    // Here an exception from the script or the callback reaches whoever called the operation.
    deliver<R>(callback, entry.script(call), call.operation);
  } else {
    // Everything is captured by value, because the operation returns before the task runs.
    enqueue([entry, call, callback] {
      Reply reply;
      // An exception leaving the worker's thread function would terminate the process, so it
      // becomes a test failure. The callback still gets error 12, which keeps code waiting for it
      // from hanging.
      try {
        reply = entry.script(call);
      } catch (const std::exception& e) {
        ADD_FAILURE() << "RecordingTransport: the script of " << call.operation
                      << " threw: " << e.what();
        reply = Reply::failure(operationFail());
      } catch (...) {
        ADD_FAILURE() << "RecordingTransport: the script of " << call.operation << " threw";
        reply = Reply::failure(operationFail());
      }
      // A separate try block: if the callback threw inside the first one, the handler would go on
      // to call it a second time.
      try {
        deliver<R>(callback, reply, call.operation);
      } catch (const std::exception& e) {
        ADD_FAILURE() << "RecordingTransport: the callback of " << call.operation
                      << " threw: " << e.what();
      } catch (...) {
        ADD_FAILURE() << "RecordingTransport: the callback of " << call.operation << " threw";
      }
    });
  }
}

// #name yields the same text as in the operation table, so a script set under a name accepted
// there is found when the method of that name is called.
#define NUBO_RT_DEFINE0(name, R) \
  void RecordingTransport::name(Callback<R>::type callback) { perform<R>(#name, callback); }
#define NUBO_RT_DEFINE1(name, R, A1)                                 \
  void RecordingTransport::name(A1 a1, Callback<R>::type callback) { \
    perform<R>(#name, callback, a1);                                 \
  }
#define NUBO_RT_DEFINE2(name, R, A1, A2)                                    \
  void RecordingTransport::name(A1 a1, A2 a2, Callback<R>::type callback) { \
    perform<R>(#name, callback, a1, a2);                                    \
  }
#define NUBO_RT_DEFINE3(name, R, A1, A2, A3)                                       \
  void RecordingTransport::name(A1 a1, A2 a2, A3 a3, Callback<R>::type callback) { \
    perform<R>(#name, callback, a1, a2, a3);                                       \
  }
#define NUBO_RT_DEFINE4(name, R, A1, A2, A3, A4)                                          \
  void RecordingTransport::name(A1 a1, A2 a2, A3 a3, A4 a4, Callback<R>::type callback) { \
    perform<R>(#name, callback, a1, a2, a3, a4);                                          \
  }
#define NUBO_RT_DEFINE5(name, R, A1, A2, A3, A4, A5)                                             \
  void RecordingTransport::name(A1 a1, A2 a2, A3 a3, A4 a4, A5 a5, Callback<R>::type callback) { \
    perform<R>(#name, callback, a1, a2, a3, a4, a5);                                             \
  }
// Defines one method per list entry, with the macro for its number of parameters; an operation
// added to the list gets its method and its table entry together.
NUBO_TRANSPORT_OPERATIONS(NUBO_RT_DEFINE0, NUBO_RT_DEFINE1, NUBO_RT_DEFINE2, NUBO_RT_DEFINE3,
                          NUBO_RT_DEFINE4, NUBO_RT_DEFINE5)
#undef NUBO_RT_DEFINE0
#undef NUBO_RT_DEFINE1
#undef NUBO_RT_DEFINE2
#undef NUBO_RT_DEFINE3
#undef NUBO_RT_DEFINE4
#undef NUBO_RT_DEFINE5

}}  // namespace nubo::testing
