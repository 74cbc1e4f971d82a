#ifndef NUBO_ROBOTPLATFORMS_TEST_MOTION_FEATURE_TEST_SUPPORT_H
#define NUBO_ROBOTPLATFORMS_TEST_MOTION_FEATURE_TEST_SUPPORT_H

// Tables of request cases for the feature implementations over the recording
// transport: each row calls one operation and names the transport operation
// and arguments it must produce; the runner then drives the same row through
// a success, a failure code, a time-out and a transport that throws, and
// checks what reaches the caller each time.

#include <cstddef>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/system/error_code.hpp>
#include <gtest/gtest.h>
#include <json/json.h>

#include "core/error_code.h"
#include "core/exceptions.h"
#include "fake_controller.h"
#include "nubo/robot_platforms/corvanta_request_timing.h"
#include "recording_transport.h"
#include "sync_helpers.h"

namespace nubo { namespace testing {

inline Json::Value jsonOf(const std::string& text) {
  Json::Value value;
  Json::Reader reader;
  if (!reader.parse(text, value, false)) throw std::invalid_argument("bad test JSON: " + text);
  return value;
}

// Compact text of a value. Used to compare recorded arguments with expected
// ones written as text: numbers compare by their digits, so an unsigned id
// matches the 7 of the text, while 7 and 7.5 (or 7.0) still differ.
inline std::string compactJson(const Json::Value& value) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  return Json::writeString(builder, value);
}

inline std::string compactArguments(const RecordedCall& call) {
  Json::Value array(Json::arrayValue);
  for (const Json::Value& argument : call.arguments) array.append(argument);
  return compactJson(array);
}

// Runs `call`, which must throw a platform exception of the class named
// `className` with the message `message`.
inline void expectPlatformException(const std::function<void()>& call, const std::string& className,
                                    const std::string& message) {
  try {
    call();
    ADD_FAILURE() << "no exception; expected " << className << " \"" << message << "\"";
  } catch (const nubo::system::detail::ExceptionBase& e) {
    EXPECT_EQ(className, e.getClassName());
    EXPECT_EQ(message, e.getMessage());
  }
}

// A failure code delivered by the transport and the exception the caller
// must see for it.
struct FailureCase {
  boost::system::error_code error;
  const char* className;
  const char* message;
};

inline const std::vector<FailureCase>& failureCases() {
  using nubo::robot_platforms::corvanta::error_category;
  static const std::vector<FailureCase> cases = {
      {boost::system::error_code(7, error_category()), "UnsupportedCommandException",
       "unsupported command"},
      {boost::system::error_code(6, error_category()), "PathFindFailException", "path find fail"},
      {boost::system::error_code(10, error_category()), "InvalidArgumentsException",
       "invalid arguments"},
      {boost::system::error_code(12, error_category()), "OperationFailException", "operation fail"},
      {boost::system::error_code(3, error_category()), "ConnectionLostException",
       "connection lost"},
      {boost::system::error_code(9, error_category()), "ParseInvalidException", "parse invalid"},
      {boost::system::error_code(5, error_category()), "RequestTimeOutException",
       "request timeout"},
      {boost::system::error_code(404, error_category()), "HttpNotFoundException", "not found"},
  };
  return cases;
}

// What a transport operation throws when it refuses to start a request.
struct RefusedToStart : std::runtime_error {
  RefusedToStart() : std::runtime_error("refused to start") {}
};

// One operation of a subject (a feature implementation, an action, the
// movement controller) and the request it must make.
template <class Subject>
struct RequestRow {
  typedef std::function<void(Subject&)> Call;
  typedef std::function<void(const RecordedCall&)> CallCheck;

  RequestRow(std::string name, std::string operation, Json::Value arguments, Reply reply, Call call,
             CallCheck checkCall = CallCheck())
      : name(std::move(name)),
        operation(std::move(operation)),
        arguments(std::move(arguments)),
        reply(std::move(reply)),
        call(std::move(call)),
        checkCall(std::move(checkCall)) {}

  // The case's name (letters, digits and underscores: it names the test).
  std::string name;
  // The transport operation and its arguments (a JSON array in the
  // recording transport's JSON of the arguments; see compactJson).
  std::string operation;
  Json::Value arguments;
  // The scripted success.
  Reply reply;
  // Calls the operation and checks its result against `reply`.
  Call call;
  // Optional further checks of the recorded call (values without a JSON
  // form, shared objects).
  CallCheck checkCall;
  // The failure code used for this row (set by numberRows).
  std::size_t failure = 0;
};

// A row prints as its name in test output.
template <class Subject>
void PrintTo(const RequestRow<Subject>& row, std::ostream* os) {
  *os << row.name;
}

// Gives each row its own failure code, in turn.
template <class Subject>
std::vector<RequestRow<Subject> > numberRows(std::vector<RequestRow<Subject> > rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i].failure = i % failureCases().size();
  return rows;
}

// Builds the subject over a transport with the given timing.
template <class Subject>
using SubjectFactory = std::function<boost::shared_ptr<Subject>(
    const boost::shared_ptr<nubo::robot_platforms::detail::CorvantaAsyncClient>&,
    const nubo::robot_platforms::detail::CorvantaRequestTiming&)>;

inline nubo::robot_platforms::detail::CorvantaRequestTiming timingOf(int requestTimeoutMs) {
  return nubo::robot_platforms::detail::CorvantaRequestTiming(requestTimeoutMs,
                                                              boost::chrono::milliseconds(1000));
}

// Runs one row four times, each on a fresh transport and subject:
// 1. scripted success: exactly one call of the operation with the expected
//    arguments, and the row's own result check;
// 2. scripted failure code: the matching platform exception, one call;
// 3. no completion within a zero time-out (the reply waits on the worker
//    thread until the call has given up): ConnectionTimeOutException
//    "connection timeout"; the late reply is then dropped;
// 4. the operation throws while starting: that exception passes unchanged.
template <class Subject>
void runRequestRow(const RequestRow<Subject>& row, const SubjectFactory<Subject>& make) {
  {
    SCOPED_TRACE("success");
    const auto transport = boost::make_shared<RecordingTransport>();
    const Reply reply = row.reply;
    transport->setScript(row.operation, [reply](const RecordedCall&) { return reply; });
    const boost::shared_ptr<Subject> subject = make(transport, timingOf(30000));
    row.call(*subject);
    const std::vector<RecordedCall> calls = transport->calls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(row.operation, calls[0].operation);
    EXPECT_EQ(compactJson(row.arguments), compactArguments(calls[0]));
    if (row.checkCall) row.checkCall(calls[0]);
  }
  {
    const FailureCase& failure = failureCases()[row.failure];
    SCOPED_TRACE(std::string("failure ") + failure.className);
    const auto transport = boost::make_shared<RecordingTransport>();
    transport->setError(row.operation, failure.error);
    const boost::shared_ptr<Subject> subject = make(transport, timingOf(30000));
    expectPlatformException([&] { row.call(*subject); }, failure.className, failure.message);
    EXPECT_EQ(1u, transport->calls().size());
  }
  {
    SCOPED_TRACE("time-out");
    const auto transport = boost::make_shared<RecordingTransport>();
    const auto late = std::make_shared<Gate>();
    const Reply reply = row.reply;
    transport->setScript(
        row.operation,
        [late, reply](const RecordedCall&) {
          late->wait();
          return reply;
        },
        CompletionThread::Worker);
    const boost::shared_ptr<Subject> subject = make(transport, timingOf(0));
    expectPlatformException([&] { row.call(*subject); }, "ConnectionTimeOutException",
                            "connection timeout");
    late->open();
    EXPECT_TRUE(transport->waitUntilIdle());
    EXPECT_EQ(1u, transport->calls().size());
  }
  {
    SCOPED_TRACE("refused to start");
    const auto transport = boost::make_shared<RecordingTransport>();
    transport->setScript(row.operation,
                         [](const RecordedCall&) -> Reply { throw RefusedToStart(); });
    const boost::shared_ptr<Subject> subject = make(transport, timingOf(30000));
    EXPECT_THROW(row.call(*subject), RefusedToStart);
  }
}

// The request frames of `command` that the fake controller received.
inline std::vector<Json::Value> requestsOf(const FakeController& fake, const std::string& command) {
  std::vector<Json::Value> found;
  for (const Json::Value& request : fake.requests()) {
    if (request.isObject() && request["command"] == Json::Value(command)) found.push_back(request);
  }
  return found;
}

// The "args" of the only request frame of `command` (null when there is no
// such frame, with a failure when there is not exactly one).
inline Json::Value onlyArgumentsOf(const FakeController& fake, const std::string& command) {
  const std::vector<Json::Value> found = requestsOf(fake, command);
  EXPECT_EQ(1u, found.size()) << command;
  return found.empty() ? Json::Value() : found[0]["args"];
}

// The time-out that the end-to-end tests give a request the fake controller
// does not answer.
inline nubo::robot_platforms::detail::CorvantaRequestTiming shortTiming() {
  return nubo::robot_platforms::detail::CorvantaRequestTiming(200, boost::chrono::milliseconds(1));
}

// The name generator of the row tables.
struct RowName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    return info.param.name;
  }
};

}}  // namespace nubo::testing

#endif
