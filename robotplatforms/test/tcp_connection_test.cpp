// The controller connection: framing, request numbering, reply matching,
// result codes and the ways a connection fails, against the fake controller
// over real loopback sockets.

#include "nubo/robot_platforms/tcp/corvanta_tcp_connection.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/error.hpp>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <json/json.h>

#include "core/error_code.h"
#include "core/error_handler.h"
#include "fake_controller.h"
#include "json_text.h"
#include "json_value_limit.h"
#include "log_capture.h"
#include "stuck_lookup.h"
#include "sync_helpers.h"
#include "system/serialization/json/json_convert.h"
#include "system/util/async_synchronizer.h"
#include "system/util/reply_pace.h"

namespace {

using nubo::robot_platforms::corvanta::Error;
using nubo::robot_platforms::detail::CorvantaTcpConnection;
using nubo::robot_platforms::detail::CorvantaTcpRequest;
using nubo::robot_platforms::detail::CorvantaTcpResponse;
using nubo::testing::CapturedLog;
using nubo::testing::FakeController;
using nubo::testing::FakeReply;
using nubo::testing::frameText;
using nubo::testing::Gate;
using nubo::testing::Latch;
using nubo::testing::LogCapture;
using nubo::testing::parseJson;
using nubo::testing::RefusingPort;
using nubo::testing::replyEnvelope;
using nubo::testing::ScopedLogCapture;
using nubo::testing::StalledListener;
using nubo::testing::StuckLookup;
namespace json = nubo::system::serialization::json;
namespace util = nubo::system::util;

// The log checks select records by this name. It must equal the name the connection logs under:
// otherwise the checks that wait for a record fail, and the one that expects zero records passes
// without testing anything.
const char* const kLogger = "nubo.robot_platforms.detail.CorvantaTcpConnection";

// The completion of one request or connect, waited on by the test: the
// error and the reply's "result".
typedef nubo::testing::CompletionBox<Json::Value> Outcome;

// The callback keeps a reference, so the outcome must live until the connect has completed; tests
// wait for it before they leave the scope. A connect has no result, so a null value is recorded.
CorvantaTcpConnection::ConnectCallback connectInto(Outcome& outcome) {
  return
      [&outcome](const boost::system::error_code& error) { outcome.record(error, Json::Value()); };
}

std::uint32_t idOf(const Json::Value& request) {
  return json::toUInt(json::member(request, "request_id"));
}

// Builds a reply for any identifier, including one that no request used, where replyEnvelope()
// takes it from a request. The cast selects the unsigned constructor of Json::Value.
Json::Value envelope(std::uint32_t id, const Json::Value& result) {
  Json::Value value;
  value["request_id"] = Json::Value(static_cast<Json::UInt>(id));
  value["result"] = result;
  return value;
}

// Returns the request's own arguments as the result, so a test chooses the reply body through what
// it sends.
FakeReply echo(const Json::Value& request) {
  return FakeReply::result(request, json::member(request, "args"));
}

// For messages whose tail varies, such as an identifier or the raw reply. A text shorter than the
// prefix does not match. The prefix is copied, so the predicate may outlive the caller's string.
LogCapture::Predicate warningStartingWith(const std::string& prefix) {
  return [prefix](const CapturedLog& record) {
    return record.source == kLogger && record.level == util::LogLevelWarn &&
           record.text.compare(0, prefix.size(), prefix) == 0;
  };
}

// Makes the connection but neither connects nor starts it. Tests can therefore issue early
// requests or set the clock, the look-up and the frame limit before the thread runs.
class TcpConnectionTest : public ::testing::Test {
protected:
  TcpConnectionTest() : connection(boost::make_shared<CorvantaTcpConnection>()) {}

  // Runs while the fake is still alive, since members are destroyed after this body. Many tests
  // have stopped the connection already and some never started it, so both calls must also work in
  // those cases.
  ~TcpConnectionTest() override {
    connection->stop();
    EXPECT_TRUE(connection->tryJoinFor(30000));
  }

  // The connect is requested before the thread starts. A fatal failure in here ends only this
  // function, not the test that called it.
  void connect() {
    Outcome connected;
    connection->asyncConnect(fake.host(), fake.port(), connectInto(connected));
    connection->start();
    ASSERT_TRUE(connected.wait());
    ASSERT_FALSE(connected.error()) << connected.error().message();
    // The client may see the connection before the fake has counted it, so both sides are waited
    // for.
    ASSERT_TRUE(fake.waitForConnections(1));
  }

  // Returns without waiting. A done() that is true right after the call therefore usually means
  // that the callback ran inside asyncRequest; tests confirm it by comparing thread identifiers.
  // Omitted arguments are sent as JSON null.
  std::shared_ptr<Outcome> request(const std::string& command,
                                   const Json::Value& args = Json::Value()) {
    // The callback shares the outcome: it may run after the test has let go
    // of it (when the fixture closes the connection).
    std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();
    connection->asyncRequest(
        command, args, [outcome](const boost::system::error_code& error, const Json::Value& body) {
          outcome->record(error, body);
        });
    return outcome;
  }

  FakeController fake;
  boost::shared_ptr<CorvantaTcpConnection> connection;
};

// ---------------------------------------------------------------------------
// Requests on the wire and their replies

TEST_F(TcpConnectionTest, WritesCompactEnvelopesWithConsecutiveIdentifiers) {
  Json::Value pose;
  pose["x"] = 1.5;
  pose["yaw"] = -2;
  fake.answer("getpose", pose);
  connect();

  Json::Value args;
  args["speed"] = 0.5;
  std::shared_ptr<Outcome> first = request("getpose");
  std::shared_ptr<Outcome> second = request("move", args);
  ASSERT_TRUE(fake.waitForRequests(2));

  const std::vector<Json::Value> requests = fake.requests();
  const std::vector<std::string> frames = fake.frames();
  // Compares the whole object, so an extra or missing member fails too. The identifier is copied
  // from the request because its upper half is not fixed.
  Json::Value expected;
  expected["command"] = "getpose";
  expected["args"] = Json::Value();
  expected["request_id"] = requests[0]["request_id"];
  EXPECT_EQ(expected, requests[0]);
  EXPECT_EQ(args, requests[1]["args"]);
  // A connection's first identifier has its low 16 bits clear, and the next adds one. A first
  // identifier of 0x12340000 would be followed by 0x12340001.
  EXPECT_EQ(0u, idOf(requests[0]) & 0xFFFFu);
  EXPECT_EQ(idOf(requests[0]) + 1, idOf(requests[1]));
  for (const std::string& frame : frames) {
    // Compact text: the writer's one final line feed, no other white space.
    ASSERT_FALSE(frame.empty());
    EXPECT_EQ('\n', frame.back());
    EXPECT_EQ(std::string::npos, frame.find_first_of(" \r\t"));
    EXPECT_EQ(frame.size() - 1, frame.find('\n'));
  }

  ASSERT_TRUE(first->wait());
  EXPECT_FALSE(first->error());
  EXPECT_EQ(pose, first->value());
  EXPECT_FALSE(second->done());  // no script: the fake stays silent
}

TEST_F(TcpConnectionTest, RequestMadeBeforeConnectingIsSentOnceConnected) {
  fake.answer("getstage", Json::Value("idle"));
  std::shared_ptr<Outcome> early = request("getstage");
  EXPECT_FALSE(early->done());
  connect();
  ASSERT_TRUE(early->wait());
  EXPECT_FALSE(early->error());
  EXPECT_EQ(Json::Value("idle"), early->value());
  // The early request is held back and then sent once, not sent again after the connect.
  EXPECT_EQ(1u, fake.requests().size());
}

TEST_F(TcpConnectionTest, SplitAndCoalescedRepliesAreCutAtTheirTerminators) {
  connect();
  std::shared_ptr<Outcome> a = request("a");
  std::shared_ptr<Outcome> b = request("b");
  std::shared_ptr<Outcome> c = request("c");
  ASSERT_TRUE(fake.waitForRequests(3));
  const std::vector<Json::Value> requests = fake.requests();

  // Two replies and the third one up to the middle of its terminator in one
  // write; the last two bytes only once the first two replies are matched.
  const std::string third = frameText(replyEnvelope(requests[2], "C"));
  // Shared with the fake's reply script, which waits on it from another thread.
  std::shared_ptr<Gate> gate = std::make_shared<Gate>();
  fake.send(FakeReply::raw(frameText(replyEnvelope(requests[0], "A")) +
                           frameText(replyEnvelope(requests[1], "B")) +
                           third.substr(0, third.size() - 2))
                .waitFor(gate)
                .write(third.substr(third.size() - 2)));

  ASSERT_TRUE(a->wait());
  ASSERT_TRUE(b->wait());
  EXPECT_EQ(Json::Value("A"), a->value());
  EXPECT_EQ(Json::Value("B"), b->value());
  // The first write is known to be consumed, as both replies in it have matched. The third lacks
  // only the last two bytes of its four-byte terminator and must not be delivered yet.
  EXPECT_FALSE(c->done());
  gate->open();
  ASSERT_TRUE(c->wait());
  EXPECT_FALSE(c->error());
  EXPECT_EQ(Json::Value("C"), c->value());
}

TEST_F(TcpConnectionTest, BadFramesAreLoggedAndDroppedAndTheNextFrameStillMatches) {
  // Captures at debug level from before the connect, because the checks below also cover the texts
  // of sent and received frames.
  ScopedLogCapture capture(util::LogLevelDebug, {kLogger});
  connect();
  std::shared_ptr<Outcome> pending = request("getpose");
  ASSERT_TRUE(fake.waitForRequests(1));
  const std::uint32_t id = idOf(fake.requests()[0]);

  // Six frames go out in one script: text that is no JSON, an empty one, a null result, an array,
  // an unknown identifier and the good reply. Only the last may complete the request, even though
  // the third carries the right identifier as well.
  Json::Value array(Json::arrayValue);
  array.append(1);
  Json::Value good;
  good["x"] = 3;
  fake.send(FakeReply::raw("not json\r\n\r\n"
                           "\r\n\r\n")
                .writeFrame(envelope(id, Json::Value()))  // null result: illegal
                .writeFrame(array)                        // not an object: illegal
                .writeFrame(envelope(0x0000abcdu, good))  // answers nothing
                .writeFrame(envelope(id, good)));
  ASSERT_TRUE(pending->wait());
  EXPECT_FALSE(pending->error());
  EXPECT_EQ(good, pending->value());
  EXPECT_EQ(1, pending->calls());

  EXPECT_TRUE(capture->waitFor(
      LogCapture::with(kLogger, util::LogLevelWarn, "Received corrupted response: not json")));
  // One, not two: the empty frame between two terminators is dropped without being called
  // corrupted.
  EXPECT_EQ(1u, capture->count(LogCapture::with(kLogger, util::LogLevelWarn,
                                                "Received corrupted response: ")));
  EXPECT_EQ(2u, capture->count(warningStartingWith("Received illegal response: ")));
  EXPECT_EQ(1u, capture->count(warningStartingWith(
                    "Request context with request id 0000abcd not found, the raw response is: ")));
  EXPECT_EQ(1u, capture->count(
                    LogCapture::with(kLogger, util::LogLevelDebug, "Recevied response: not json")));
  // A lower bound is enough here. 18 is the length of "Sending request: {", and the final line
  // feed shows that the text is logged as the writer made it.
  EXPECT_LE(1u, capture->count([](const CapturedLog& record) {
    return record.source == kLogger && record.level == util::LogLevelDebug &&
           record.text.compare(0, 18, "Sending request: {") == 0 && record.text.back() == '\n';
  }));
}

// "[0,0,...]" of `count` zeros.
std::string zeros(std::size_t count) {
  // zeros(3) gives "[0,0,0]" and zeros(0) gives "[]". The enclosing array is a value of its own,
  // so zeros(100) is well above a limit of 64.
  std::string text = "[";
  for (std::size_t i = 0; i < count; ++i) text += i == 0 ? "0" : ",0";
  return text + "]";
}

TEST_F(TcpConnectionTest, ReplyOfMoreValuesThanTheParseTakesFailsItsRequestWithParseInvalid) {
  ScopedLogCapture capture(util::LogLevelWarn, {kLogger});
  const nubo::testing::ScopedJsonValueLimit limit(64);
  fake.respondToOthers(echo);
  connect();
  // Both requests carry null arguments. Echoed, they make a null result, which is an illegal reply
  // and completes nothing, so the two stay pending for the replies written by hand below.
  std::shared_ptr<Outcome> refused = request("getpose");
  std::shared_ptr<Outcome> unnamed = request("getpose");
  ASSERT_TRUE(fake.waitForRequests(2));
  const std::uint32_t id = idOf(fake.requests()[0]);
  const std::uint32_t other = idOf(fake.requests()[1]);

  // The identifier after the costly part, one without any, one that answers
  // nothing; each is refused unparsed, only the first names a request.
  const std::string named =
      "{\"result\":" + zeros(100) + ",\"request_id\":" + std::to_string(id) + "}";
  const std::string nameless = "{\"result\":" + zeros(100) + "}";
  fake.send(FakeReply::raw(named + "\r\n\r\n")
                .write(nameless + "\r\n\r\n")
                .write("{\"request_id\":43981,\"result\":" + zeros(100) + "}\r\n\r\n"));
  // The request fails although its reply was not parsed: the identifier is found even behind the
  // oversized part.
  ASSERT_TRUE(refused->wait());
  EXPECT_EQ(make_error_code(Error::ParseInvalid), refused->error());
  EXPECT_TRUE(refused->value().isNull());
  // The third reply's identifier, 43981, is 0xabcd; the log writes it as eight hexadecimal digits.
  EXPECT_TRUE(capture->waitFor(LogCapture::with(
      kLogger, util::LogLevelWarn, "Request context with request id 0000abcd not found")));
  // Eight digits and the terminating null.
  char hexId[9];
  std::snprintf(hexId, sizeof hexId, "%08x", id);
  // The logged size is that of the frame without its terminator, hence named.size().
  EXPECT_EQ(1u,
            capture->count(LogCapture::with(
                kLogger, util::LogLevelWarn,
                "Received response of " + std::to_string(named.size()) +
                    " bytes with more than 64 JSON values for request id " + hexId + ", refused")));
  EXPECT_EQ(1u, capture->count(LogCapture::with(
                    kLogger, util::LogLevelWarn,
                    "Received response of " + std::to_string(nameless.size()) +
                        " bytes with more than 64 JSON values and no request id, dropped")));
  // Too many values is a case of its own. None of the three replies may be reported as malformed
  // JSON.
  EXPECT_EQ(0u, capture->count(warningStartingWith("Received corrupted response")));

  // The connection goes on, the unnamed request still waits for its reply,
  // and a reply within the limit still parses.
  EXPECT_FALSE(unnamed->done());
  fake.send(FakeReply::frame(envelope(other, parseJson(zeros(59)))));  // 64 values
  ASSERT_TRUE(unnamed->wait());
  EXPECT_FALSE(unnamed->error());
  EXPECT_EQ(59u, unnamed->value().size());
  std::shared_ptr<Outcome> later = request("echo", parseJson("[1]"));
  ASSERT_TRUE(later->wait());
  EXPECT_FALSE(later->error());
  // Completed once: nothing that came later reached the refused request again.
  EXPECT_EQ(1, refused->calls());
}

TEST_F(TcpConnectionTest, ResultCodesComeFromCodeAndCodestr) {
  fake.respondToOthers(echo);
  connect();
  // Success keeps the protocol's category (value 0); a "codestr" that names
  // no known outcome is -1 of it.
  const boost::system::error_code kDone(0, nubo::robot_platforms::corvanta::error_category());
  const boost::system::error_code kNoKnownOutcome(
      -1, nubo::robot_platforms::corvanta::error_category());
  // `body` is sent as the arguments and echoed back as the result, so each row is a complete reply
  // body together with the error it must give.
  struct Case {
    const char* body;
    boost::system::error_code error;
  };
  // "codestr" counts only when "code" is taken as zero. The rows fix what that means: 0, 0.5,
  // false and null do; 1, -1, -0.5, true and the string "0" do not, so
  // {"code":1,"codestr":"unsupported_command"} is a success. A zero code without "codestr" is a
  // success too, and so is a body that is not an object.
  const Case cases[] = {
      {"{\"code\":0,\"codestr\":\"unsupported_command\"}",
       make_error_code(Error::UnsupportedCommand)},
      {"{\"code\":1,\"codestr\":\"unsupported_command\"}", kDone},
      {"{\"code\":0,\"codestr\":\"Done\"}", kNoKnownOutcome},
      {"{\"code\":0,\"codestr\":\"done\"}", kDone},
      {"{\"code\":0}", kDone},
      {"{\"code\":\"0\",\"codestr\":\"operation_fail\"}", kDone},
      {"{\"code\":-1,\"codestr\":\"invalid_arguments\"}", kDone},
      {"{\"code\":-0.5,\"codestr\":\"invalid_arguments\"}", kDone},
      {"{\"code\":0.5,\"codestr\":\"path_find_fail\"}", make_error_code(Error::PathFindFail)},
      {"{\"code\":false,\"codestr\":\"unauthorized\"}",
       make_error_code(Error::UnauthorizedRequest)},
      {"{\"code\":true,\"codestr\":\"unauthorized\"}", kDone},
      {"{\"code\":null,\"codestr\":\"out_of_resource\"}", make_error_code(Error::OutOfResource)},
      {"{\"code\":0,\"codestr\":\"operation_fail\"}", make_error_code(Error::OperationFail)},
      {"{\"code\":0,\"codestr\":\"invalid_arguments\"}", make_error_code(Error::InvalidArguments)},
      {"{\"code\":0,\"codestr\":7}", kNoKnownOutcome},
      {"5", kDone},
      {"[0]", kDone},
  };
  for (const Case& c : cases) {
    const Json::Value body = parseJson(c.body);
    std::shared_ptr<Outcome> outcome = request("echo", body);
    ASSERT_TRUE(outcome->wait()) << c.body;
    EXPECT_EQ(c.error, outcome->error()) << c.body;
    // The body is delivered along with an error, not replaced by null.
    EXPECT_EQ(body, outcome->value()) << c.body;
  }
}

TEST_F(TcpConnectionTest, ReplyIdentifiersMayBeRealsOrBooleans) {
  connect();
  std::shared_ptr<Outcome> outcome = request("getpose");
  ASSERT_TRUE(fake.waitForRequests(1));
  Json::Value reply;
  // The fraction is dropped when the identifier is read, so id + 0.75 still matches id. A double
  // holds a 32-bit number and this fraction exactly, so no rounding can shift the match.
  reply["request_id"] = static_cast<double>(idOf(fake.requests()[0])) + 0.75;
  reply["result"] = "real";
  fake.send(FakeReply::frame(reply));
  ASSERT_TRUE(outcome->wait());
  EXPECT_EQ(Json::Value("real"), outcome->value());
}

TEST_F(TcpConnectionTest, ConcurrentRequestsAreMatchedToTheirOwnReplies) {
  fake.respondToOthers(echo);
  connect();
  const int kThreads = 6;
  const int kEach = 40;
  // Sized before the threads start. Each thread then appends only to its own inner vector, so no
  // lock is needed.
  std::vector<std::vector<std::shared_ptr<Outcome> > > outcomes(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        Json::Value args;
        args["t"] = t;
        args["i"] = i;
        outcomes[t].push_back(request("echo", args));
      }
    });
  }
  // Joined before the outcomes are read, since the inner vectors are still growing until then.
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kEach; ++i) {
      ASSERT_TRUE(outcomes[t][i]->wait());
      EXPECT_FALSE(outcomes[t][i]->error());
      // Thread and index both have to come back. A reply matched to another of the 240 requests
      // would differ in at least one of them.
      EXPECT_EQ(Json::Value(t), outcomes[t][i]->value()["t"]);
      EXPECT_EQ(Json::Value(i), outcomes[t][i]->value()["i"]);
      EXPECT_EQ(1, outcomes[t][i]->calls());
    }
  }
}

// A request that has the connection to itself names the connection's own
// reply pace to the blocking wait on its thread: the same one for every such
// request, connected or failed, and another one for another connection; a
// request behind a pending one names none. A reply slower than the spin
// bound leaves the pace parking.
TEST_F(TcpConnectionTest, RequestsOfferTheConnectionsReplyPaceToTheirWait) {
  // The delay has two uses: it exceeds the spin bound, and it keeps the first request pending
  // while the second is made.
  fake.respond("getpose", [](const Json::Value& request) {
    return FakeReply()
        .delay(std::chrono::milliseconds(5))
        .then(FakeReply::result(request, Json::Value("idle")));
  });
  connect();
  // Runs `start` while an Offer is in place on this thread and returns the pace it was given, or
  // null when the request named none.
  const auto offered = [](const std::function<void()>& start) {
    util::ReplyPace::Offer offer;
    start();
    return offer.pace();
  };
  std::shared_ptr<Outcome> first;
  const boost::shared_ptr<util::ReplyPace> pace = offered([&] { first = request("getpose"); });
  ASSERT_TRUE(pace);
  // Behind a pending request: no pace, the wait parks at once.
  std::shared_ptr<Outcome> second;
  EXPECT_FALSE(offered([&] { second = request("getpose"); }));
  // Both must finish first, so that the next request has the connection to itself again.
  ASSERT_TRUE(first->wait());
  ASSERT_TRUE(second->wait());
  EXPECT_EQ(pace, offered([this] { request("getpose")->wait(); }));

  typedef util::detail::await_types_<util::Void>::callback Done;
  const boost::shared_ptr<CorvantaTcpConnection> c = connection;
  // A real blocking wait, which the slow reply outlasts. Afterwards near() is false, so the next
  // wait parks instead of spinning.
  util::awaitFor<util::Void, nubo::robot_platforms::detail::CorvantaErrorHandler>(
      30000, [c](Done done) {
        c->asyncRequest("getpose", Json::Value(),
                        [done](const boost::system::error_code& error, const Json::Value&) {
                          done(error);
                        });
      });
  EXPECT_FALSE(pace->near());

  // Never connected, and given an empty callback: the pace is offered when the request is made,
  // not when it is sent or answered.
  const boost::shared_ptr<CorvantaTcpConnection> other = boost::make_shared<CorvantaTcpConnection>();
  const boost::shared_ptr<util::ReplyPace> otherPace = offered([other] {
    other->asyncRequest("getpose", Json::Value(), CorvantaTcpConnection::ResultCallback());
  });
  ASSERT_TRUE(otherPace);
  EXPECT_NE(pace, otherPace);

  // After the abort the request completes inside the call, yet it still offers the same pace.
  connection->abortAll(make_error_code(Error::ConnectionLost));
  EXPECT_EQ(pace, offered([this] { EXPECT_TRUE(request("getpose")->done()); }));
}

TEST_F(TcpConnectionTest, ReplyLargerThanTheReceiveBufferArrivesWhole) {
  fake.respondToOthers(echo);
  connect();
  // Three megabytes travel both ways, so the request needs many writes and the reply has to be put
  // together from many receives.
  const Json::Value big(std::string(3 * 1024 * 1024, 'q'));
  std::shared_ptr<Outcome> outcome = request("echo", big);
  ASSERT_TRUE(outcome->wait());
  EXPECT_FALSE(outcome->error());
  EXPECT_EQ(big, outcome->value());
}

// ---------------------------------------------------------------------------
// Connecting

TEST_F(TcpConnectionTest, SecondConnectIsRefusedAtOnce) {
  Outcome first;
  connection->asyncConnect(fake.host(), fake.port(), connectInto(first));
  Outcome second;
  connection->asyncConnect(fake.host(), fake.port(), connectInto(second));
  EXPECT_TRUE(second.done());
  // The refusal is delivered inside asyncConnect on the caller's thread. It cannot come from the
  // connection's own thread, which has not been started.
  EXPECT_EQ(std::this_thread::get_id(), second.thread());
  EXPECT_EQ(make_error_code(Error::AlreadyConnected), second.error());
  connection->start();
  // The refused attempt must not disturb the first, which still completes, and only once.
  ASSERT_TRUE(first.wait());
  EXPECT_FALSE(first.error());
  EXPECT_EQ(1, first.calls());
  EXPECT_EQ(1, second.calls());
}

TEST_F(TcpConnectionTest, ConnectWithoutCallbackStillRefusesASecondConnect) {
  // An empty callback must be tolerated when the connect completes. The attempt still has to be
  // remembered, or the next one would be accepted.
  connection->asyncConnect(fake.host(), fake.port(), CorvantaTcpConnection::ConnectCallback());
  Outcome second;
  connection->asyncConnect(fake.host(), fake.port(), connectInto(second));
  EXPECT_TRUE(second.done());
  EXPECT_EQ(make_error_code(Error::AlreadyConnected), second.error());
  connection->start();
  EXPECT_TRUE(fake.waitForConnections(1));
}

TEST_F(TcpConnectionTest, RefusedConnectFailsTheConnectAndEveryRequest) {
  RefusingPort refusing;
  // Made before the connect, so it is waiting when the connect fails and must be failed along with
  // it.
  std::shared_ptr<Outcome> early = request("getpose");
  Outcome connected;
  connection->asyncConnect(refusing.host(), refusing.port(), connectInto(connected));
  connection->start();
  ASSERT_TRUE(connected.wait());
  // The socket's own error is passed on unchanged, to the connect and to the requests, not turned
  // into a protocol error.
  EXPECT_EQ(boost::asio::error::connection_refused, connected.error());
  ASSERT_TRUE(early->wait());
  EXPECT_EQ(boost::asio::error::connection_refused, early->error());
  EXPECT_TRUE(early->value().isNull());

  std::shared_ptr<Outcome> late = request("getpose");
  // Once the connection has failed, a request completes before asyncRequest returns, with the
  // stored error and on the calling thread.
  EXPECT_TRUE(late->done());
  EXPECT_EQ(std::this_thread::get_id(), late->thread());
  EXPECT_EQ(boost::asio::error::connection_refused, late->error());

  Outcome again;
  connection->asyncConnect(refusing.host(), refusing.port(), connectInto(again));
  EXPECT_TRUE(again.done());
  // A failed connect uses up the connection: trying again gives AlreadyConnected, not a new
  // attempt.
  EXPECT_EQ(make_error_code(Error::AlreadyConnected), again.error());
}

TEST_F(TcpConnectionTest, ConnectThatHangsIsEndedByClose) {
  StalledListener stalled;
  // Without a listener that really stalls, the connect could succeed before the stop.
  ASSERT_TRUE(stalled.stalled());
  std::shared_ptr<Outcome> early = request("getpose");
  Outcome connected;
  connection->asyncConnect(stalled.host(), stalled.port(), connectInto(connected));
  connection->start();
  // The owner's connect wait runs out: nothing has completed.
  EXPECT_FALSE(connected.wait(std::chrono::milliseconds(300)));
  EXPECT_FALSE(early->done());

  connection->stop();
  // The stop is what completes the hanging connect and the request waiting behind it.
  ASSERT_TRUE(connected.wait());
  EXPECT_EQ(boost::asio::error::operation_aborted, connected.error());
  ASSERT_TRUE(early->wait());
  EXPECT_EQ(boost::asio::error::operation_aborted, early->error());
  EXPECT_TRUE(connection->tryJoinFor(30000));
  EXPECT_EQ(1, connected.calls());
}

TEST_F(TcpConnectionTest, CloseBeforeTheThreadRunsConnectsNothing) {
  Outcome connected;
  connection->asyncConnect(fake.host(), fake.port(), connectInto(connected));
  // Stopped before the thread exists. The connect callback must still be called, and start() is
  // what brings it about.
  connection->stop();
  connection->start();
  ASSERT_TRUE(connected.wait());
  EXPECT_EQ(boost::asio::error::operation_aborted, connected.error());
  ASSERT_TRUE(connection->tryJoinFor(30000));
  EXPECT_EQ(0u, fake.connections());
}

// ---------------------------------------------------------------------------
// Failing

TEST_F(TcpConnectionTest, PeerClosingFailsPendingAndLaterRequestsWithEndOfFile) {
  connect();
  // The fake has no script for these commands and stays silent, so both are still pending when it
  // closes.
  std::shared_ptr<Outcome> a = request("a");
  std::shared_ptr<Outcome> b = request("b");
  ASSERT_TRUE(fake.waitForRequests(2));
  fake.closeConnections();
  ASSERT_TRUE(a->wait());
  ASSERT_TRUE(b->wait());
  EXPECT_EQ(boost::asio::error::eof, a->error());
  EXPECT_EQ(boost::asio::error::eof, b->error());

  // The reason for the failure is kept: a request made later gets the same eof, at once and on its
  // own thread.
  std::shared_ptr<Outcome> late = request("c");
  EXPECT_TRUE(late->done());
  EXPECT_EQ(std::this_thread::get_id(), late->thread());
  EXPECT_EQ(boost::asio::error::eof, late->error());
  EXPECT_TRUE(connection->tryJoinFor(30000));
}

TEST_F(TcpConnectionTest, CloseCompletesPendingRequestsWithOperationAborted) {
  connect();
  std::shared_ptr<Outcome> pending = request("a");
  ASSERT_TRUE(fake.waitForRequests(1));
  connection->stop();
  // The second call must be harmless and must not complete the pending request again.
  connection->stop();
  ASSERT_TRUE(pending->wait());
  EXPECT_EQ(boost::asio::error::operation_aborted, pending->error());
  EXPECT_TRUE(connection->tryJoinFor(30000));
  std::shared_ptr<Outcome> late = request("b");
  EXPECT_TRUE(late->done());
  // Only the presence of an error is required here, not a particular code.
  EXPECT_TRUE(late->error());
  EXPECT_TRUE(fake.waitForDisconnects(1));
}

TEST_F(TcpConnectionTest, CloseWhileTheHostNameIsLookedUpAbortsTheConnectAtOnce) {
  // A look-up whose name server never answers; it is let go only at the end.
  const std::shared_ptr<StuckLookup> stuck = std::make_shared<StuckLookup>();
  // The look-up would finally report host_not_found. The operation_aborted below can therefore
  // come only from the stop, not from its answer.
  connection->setHostLookup(StuckLookup::of(stuck, CorvantaTcpConnection::endpoint_list(),
                                            boost::asio::error::host_not_found));
  Outcome connected;
  std::shared_ptr<Outcome> early = request("getpose");
  connection->asyncConnect("controller.invalid", 1445, connectInto(connected));
  connection->start();
  // Ensures that the stop falls inside the look-up and not before it.
  ASSERT_TRUE(stuck->entered.waitFor(1));

  const std::chrono::steady_clock::time_point closing = std::chrono::steady_clock::now();
  connection->stop();
  ASSERT_TRUE(connected.wait(std::chrono::milliseconds(1000)));
  EXPECT_EQ(boost::asio::error::operation_aborted, connected.error());
  ASSERT_TRUE(early->wait(std::chrono::milliseconds(1000)));
  EXPECT_EQ(boost::asio::error::operation_aborted, early->error());
  EXPECT_TRUE(connection->tryJoinFor(1000));
  // Each wait above has a second of its own; this check holds the whole closing to one second.
  EXPECT_GT(std::chrono::milliseconds(1000), std::chrono::steady_clock::now() - closing);
  EXPECT_EQ(1, connected.calls());
  stuck->release.open();
}

TEST_F(TcpConnectionTest, OversizedFrameFailsTheConnectionWithConnectionLost) {
  EXPECT_EQ(64u * 1024u * 1024u, connection->maxFrameSize());  // the default
  const std::size_t kLimit = 1024;
  // Set before connecting, so the limit applies from the first frame received.
  connection->setMaxFrameSize(kLimit);
  connect();
  std::shared_ptr<Outcome> fits = request("a");
  std::shared_ptr<Outcome> pending = request("b");
  ASSERT_TRUE(fake.waitForRequests(2));
  const Json::Value first = fake.requests()[0];

  // A frame of exactly the limit (the writer's line feed included) passes.
  Json::Value result;
  result["pad"] = "";
  // The size with an empty pad, line feed included. Each 'p' adds one byte, so a base of 60 would
  // need 964 of them to reach 1024.
  const std::size_t base = Json::FastWriter().write(replyEnvelope(first, result)).size();
  result["pad"] = std::string(kLimit - base, 'p');
  const std::string exact = frameText(replyEnvelope(first, result));
  // The four bytes on top are the terminator, which does not count towards the limit.
  ASSERT_EQ(kLimit + 4, exact.size());
  fake.send(FakeReply::raw(exact));
  ASSERT_TRUE(fits->wait());
  EXPECT_FALSE(fits->error());
  EXPECT_EQ(result, fits->value());

  // Beyond the limit, with no terminator in sight.
  fake.send(FakeReply::raw(std::string(kLimit + 8, 'x')));
  // The 1032 bytes exceed the limit even with four allowed for a terminator, so the connection
  // gives up instead of buffering on.
  ASSERT_TRUE(pending->wait());
  EXPECT_EQ(make_error_code(Error::ConnectionLost), pending->error());
  EXPECT_TRUE(fake.waitForDisconnects(1));
  EXPECT_TRUE(connection->tryJoinFor(30000));
  std::shared_ptr<Outcome> late = request("c");
  EXPECT_TRUE(late->done());
  EXPECT_EQ(make_error_code(Error::ConnectionLost), late->error());
}

TEST_F(TcpConnectionTest, CallbackThatThrowsFailsTheConnectionInsteadOfStallingIt) {
  connect();
  // This request is never answered. Its failure can only come from the connection being brought
  // down by the other request's callback.
  std::shared_ptr<Outcome> other = request("other");
  connection->asyncRequest("thrower", Json::Value(),
                           [](const boost::system::error_code&, const Json::Value&) {
                             throw std::runtime_error("callback bug");
                           });
  ASSERT_TRUE(fake.waitForRequests(2));
  // Answers the second request, the one whose callback throws.
  fake.send(FakeReply::result(fake.requests()[1], "x"));
  ASSERT_TRUE(other->wait());
  EXPECT_EQ(make_error_code(Error::ConnectionLost), other->error());
  EXPECT_TRUE(fake.waitForDisconnects(1));
  std::shared_ptr<Outcome> late = request("late");
  // Read without a wait, because a request on a failed connection completes before the call
  // returns.
  EXPECT_EQ(make_error_code(Error::ConnectionLost), late->error());
}

TEST_F(TcpConnectionTest, UnansweredRequestsExpireSixtySecondsAfterTheyWereSent) {
  ScopedLogCapture capture(util::LogLevelWarn);
  // A clock moved by hand, in milliseconds. It is atomic and shared because the connection's
  // thread reads it while the test sets it.
  std::shared_ptr<std::atomic<std::uint64_t> > now =
      std::make_shared<std::atomic<std::uint64_t> >(1000);
  connection->setClock([now] { return now->load(); });
  connect();

  std::shared_ptr<Outcome> first = request("first");  // sent at 1000
  *now = 1000 + 59999;
  // Sending this one checks the table at 60999, when the first request is 59999 old, one short of
  // the limit, and so it survives.
  std::shared_ptr<Outcome> second = request("second");  // sent at 60999
  EXPECT_FALSE(first->done());

  *now = 1000 + 60000;                                // a send sweeps the table
  std::shared_ptr<Outcome> third = request("third");  // sent at 61000
  // At 61000 the first request is exactly 60000 old, which already counts as expired. The send
  // that found it completes it on the sending thread, while the second request is only 1 old.
  EXPECT_TRUE(first->done());
  EXPECT_EQ(std::this_thread::get_id(), first->thread());
  EXPECT_EQ(make_error_code(Error::RequestTimeout), first->error());
  EXPECT_FALSE(second->done());

  ASSERT_TRUE(fake.waitForRequests(3));
  const std::vector<Json::Value> requests = fake.requests();
  *now = 60999 + 60000;  // a receive sweeps the table too
  // At 120999 the second request is 60000 old and expires, while the third is 59999 old and stays.
  // The reply that triggers the check belongs to the first, whose entry is gone, so it is logged
  // as unknown and dropped.
  fake.send(FakeReply::result(requests[0], "too late"));
  ASSERT_TRUE(second->wait());
  EXPECT_EQ(make_error_code(Error::RequestTimeout), second->error());
  EXPECT_TRUE(capture->waitFor(warningStartingWith("Request context with request id ")));
  // The late reply must not complete the first request a second time.
  EXPECT_EQ(1, first->calls());

  // The third is still due and is answered normally.
  fake.send(FakeReply::result(requests[2], "in time"));
  ASSERT_TRUE(third->wait());
  EXPECT_FALSE(third->error());
  EXPECT_EQ(Json::Value("in time"), third->value());
}

TEST_F(TcpConnectionTest, RequestWithoutARequestObjectIsInvalid) {
  Outcome outcome;
  // Uses the overload that takes a request object, with a null pointer. The request is refused
  // inside the call, although the connection was never connected or started.
  connection->asyncRequest(
      boost::shared_ptr<CorvantaTcpRequest>(),
      [&outcome](const boost::system::error_code& error, const CorvantaTcpRequest&,
                 const CorvantaTcpResponse&) { outcome.record(error, Json::Value()); });
  EXPECT_TRUE(outcome.done());
  EXPECT_EQ(make_error_code(Error::InvalidArguments), outcome.error());
}

}  // namespace
