// The controller connection: framing, request numbering, reply matching,
// result codes and the ways a connection fails, against the fake controller
// over real loopback sockets.

#include "nubo/robot_platforms/tcp/corvanta_tcp_connection.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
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
#include "fake_controller.h"
#include "log_capture.h"
#include "sync_helpers.h"
#include "nubo/robot_platforms/tcp/corvanta_tcp_frame_buffer.h"
#include "system/serialization/json/json_convert.h"

namespace {

using nubo::robot_platforms::detail::CorvantaTcpConnection;
using nubo::robot_platforms::detail::CorvantaTcpFrameBuffer;
using nubo::robot_platforms::detail::CorvantaTcpRequest;
using nubo::robot_platforms::detail::CorvantaTcpResponse;
using nubo::testing::CapturedLog;
using nubo::testing::FakeController;
using nubo::testing::FakeGate;
using nubo::testing::FakeReply;
using nubo::testing::frameText;
using nubo::testing::Gate;
using nubo::testing::Latch;
using nubo::testing::LogCapture;
using nubo::testing::RefusingPort;
using nubo::testing::replyEnvelope;
using nubo::testing::ScopedLogCapture;
using nubo::testing::StalledListener;
namespace json = nubo::system::serialization::json;
namespace util = nubo::system::util;

const std::chrono::milliseconds kLong(30000);
const char* const kLogger = "nubo.robot_platforms.detail.CorvantaTcpConnection";

boost::system::error_code protocol(int value) {
  return boost::system::error_code(value, nubo::robot_platforms::corvanta::error_category());
}

// The completion of one request or connect, waited on by the test.
class Outcome {
public:
  CorvantaTcpConnection::ConnectCallback connected() {
    return [this](const boost::system::error_code& error) { complete(error, Json::Value()); };
  }

  bool wait(std::chrono::milliseconds timeout = kLong) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] { return calls_ > 0; });
  }
  bool done() {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_ > 0;
  }
  int calls() {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }
  boost::system::error_code error() {
    std::lock_guard<std::mutex> lock(mutex_);
    return error_;
  }
  Json::Value body() {
    std::lock_guard<std::mutex> lock(mutex_);
    return body_;
  }
  std::thread::id thread() {
    std::lock_guard<std::mutex> lock(mutex_);
    return thread_;
  }

  // Notifies under the lock: a waiter may destroy the outcome as soon as it
  // sees the completion.
  void complete(const boost::system::error_code& error, const Json::Value& body) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++calls_;
    error_ = error;
    body_ = body;
    thread_ = std::this_thread::get_id();
    changed_.notify_all();
  }

private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int calls_ = 0;
  boost::system::error_code error_;
  Json::Value body_;
  std::thread::id thread_;
};

Json::Value parse(const std::string& text) {
  Json::Value value;
  Json::Reader reader;
  EXPECT_TRUE(reader.parse(text, value, false)) << text;
  return value;
}

std::uint32_t idOf(const Json::Value& request) {
  return json::toUInt(json::member(request, "request_id"));
}

Json::Value envelope(std::uint32_t id, const Json::Value& result) {
  Json::Value value;
  value["request_id"] = Json::Value(static_cast<Json::UInt>(id));
  value["result"] = result;
  return value;
}

FakeReply echo(const Json::Value& request) {
  return FakeReply::result(request, json::member(request, "args"));
}

LogCapture::Predicate warningStartingWith(const std::string& prefix) {
  return [prefix](const CapturedLog& record) {
    return record.source == kLogger && record.level == util::LogLevelWarn &&
           record.text.compare(0, prefix.size(), prefix) == 0;
  };
}

class TcpConnectionTest : public ::testing::Test {
protected:
  TcpConnectionTest() : connection(boost::make_shared<CorvantaTcpConnection>()) {}

  ~TcpConnectionTest() override {
    connection->stop();
    EXPECT_TRUE(connection->tryJoinFor(30000));
  }

  void connect() {
    Outcome connected;
    connection->asyncConnect(fake.host(), fake.port(), connected.connected());
    connection->start();
    ASSERT_TRUE(connected.wait());
    ASSERT_FALSE(connected.error()) << connected.error().message();
    ASSERT_TRUE(fake.waitForConnections(1));
  }

  std::shared_ptr<Outcome> request(const std::string& command,
                                   const Json::Value& args = Json::Value()) {
    // The callback shares the outcome: it may run after the test has let go
    // of it (when the fixture closes the connection).
    std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();
    connection->asyncRequest(
        command, args, [outcome](const boost::system::error_code& error, const Json::Value& body) {
          outcome->complete(error, body);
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
  Json::Value expected;
  expected["command"] = "getpose";
  expected["args"] = Json::Value();
  expected["request_id"] = requests[0]["request_id"];
  EXPECT_EQ(expected, requests[0]);
  EXPECT_EQ(args, requests[1]["args"]);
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
  EXPECT_EQ(pose, first->body());
  EXPECT_FALSE(second->done());  // no script: the fake stays silent
}

TEST_F(TcpConnectionTest, RequestMadeBeforeConnectingIsSentOnceConnected) {
  fake.answer("getstage", Json::Value("idle"));
  std::shared_ptr<Outcome> early = request("getstage");
  EXPECT_FALSE(early->done());
  connect();
  ASSERT_TRUE(early->wait());
  EXPECT_FALSE(early->error());
  EXPECT_EQ(Json::Value("idle"), early->body());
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
  std::shared_ptr<FakeGate> gate = std::make_shared<FakeGate>();
  fake.send(FakeReply::raw(frameText(replyEnvelope(requests[0], "A")) +
                           frameText(replyEnvelope(requests[1], "B")) +
                           third.substr(0, third.size() - 2))
                .waitFor(gate)
                .write(third.substr(third.size() - 2)));

  ASSERT_TRUE(a->wait());
  ASSERT_TRUE(b->wait());
  EXPECT_EQ(Json::Value("A"), a->body());
  EXPECT_EQ(Json::Value("B"), b->body());
  EXPECT_FALSE(c->done());
  gate->open();
  ASSERT_TRUE(c->wait());
  EXPECT_FALSE(c->error());
  EXPECT_EQ(Json::Value("C"), c->body());
}

TEST_F(TcpConnectionTest, BadFramesAreLoggedAndDroppedAndTheNextFrameStillMatches) {
  ScopedLogCapture capture(util::LogLevelDebug, {kLogger});
  connect();
  std::shared_ptr<Outcome> pending = request("getpose");
  ASSERT_TRUE(fake.waitForRequests(1));
  const std::uint32_t id = idOf(fake.requests()[0]);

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
  EXPECT_EQ(good, pending->body());
  EXPECT_EQ(1, pending->calls());

  EXPECT_TRUE(capture->waitFor(
      LogCapture::with(kLogger, util::LogLevelWarn, "Received corrupted response: not json")));
  EXPECT_EQ(1u, capture->count(LogCapture::with(kLogger, util::LogLevelWarn,
                                                "Received corrupted response: ")));
  EXPECT_EQ(2u, capture->count(warningStartingWith("Received illegal response: ")));
  EXPECT_EQ(1u, capture->count(warningStartingWith(
                    "Request context with request id 0000abcd not found, the raw response is: ")));
  EXPECT_EQ(1u, capture->count(
                    LogCapture::with(kLogger, util::LogLevelDebug, "Recevied response: not json")));
  EXPECT_LE(1u, capture->count([](const CapturedLog& record) {
    return record.source == kLogger && record.level == util::LogLevelDebug &&
           record.text.compare(0, 18, "Sending request: {") == 0 && record.text.back() == '\n';
  }));
}

TEST_F(TcpConnectionTest, ResultCodesComeFromCodeAndCodestr) {
  fake.respondToOthers(echo);
  connect();
  struct Case {
    const char* body;
    int code;
  };
  const Case cases[] = {
      {"{\"code\":0,\"codestr\":\"unsupported_command\"}", 7},
      {"{\"code\":1,\"codestr\":\"unsupported_command\"}", 0},
      {"{\"code\":0,\"codestr\":\"Done\"}", -1},
      {"{\"code\":0,\"codestr\":\"done\"}", 0},
      {"{\"code\":0}", 0},
      {"{\"code\":\"0\",\"codestr\":\"operation_fail\"}", 0},
      {"{\"code\":-1,\"codestr\":\"invalid_arguments\"}", 0},
      {"{\"code\":-0.5,\"codestr\":\"invalid_arguments\"}", 0},
      {"{\"code\":0.5,\"codestr\":\"path_find_fail\"}", 6},
      {"{\"code\":false,\"codestr\":\"unauthorized\"}", 4},
      {"{\"code\":true,\"codestr\":\"unauthorized\"}", 0},
      {"{\"code\":null,\"codestr\":\"out_of_resource\"}", 11},
      {"{\"code\":0,\"codestr\":\"operation_fail\"}", 12},
      {"{\"code\":0,\"codestr\":\"invalid_arguments\"}", 10},
      {"{\"code\":0,\"codestr\":7}", -1},
      {"5", 0},
      {"[0]", 0},
  };
  for (const Case& c : cases) {
    const Json::Value body = parse(c.body);
    std::shared_ptr<Outcome> outcome = request("echo", body);
    ASSERT_TRUE(outcome->wait()) << c.body;
    EXPECT_EQ(protocol(c.code), outcome->error()) << c.body;
    EXPECT_EQ(body, outcome->body()) << c.body;
  }
}

TEST_F(TcpConnectionTest, ReplyIdentifiersMayBeRealsOrBooleans) {
  connect();
  std::shared_ptr<Outcome> outcome = request("getpose");
  ASSERT_TRUE(fake.waitForRequests(1));
  Json::Value reply;
  reply["request_id"] = static_cast<double>(idOf(fake.requests()[0])) + 0.75;
  reply["result"] = "real";
  fake.send(FakeReply::frame(reply));
  ASSERT_TRUE(outcome->wait());
  EXPECT_EQ(Json::Value("real"), outcome->body());
}

TEST_F(TcpConnectionTest, ConcurrentRequestsAreMatchedToTheirOwnReplies) {
  fake.respondToOthers(echo);
  connect();
  const int kThreads = 6;
  const int kEach = 40;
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
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kEach; ++i) {
      ASSERT_TRUE(outcomes[t][i]->wait());
      EXPECT_FALSE(outcomes[t][i]->error());
      EXPECT_EQ(Json::Value(t), outcomes[t][i]->body()["t"]);
      EXPECT_EQ(Json::Value(i), outcomes[t][i]->body()["i"]);
      EXPECT_EQ(1, outcomes[t][i]->calls());
    }
  }
}

TEST_F(TcpConnectionTest, ReplyLargerThanTheReceiveBufferArrivesWhole) {
  fake.respondToOthers(echo);
  connect();
  const Json::Value big(std::string(3 * 1024 * 1024, 'q'));
  std::shared_ptr<Outcome> outcome = request("echo", big);
  ASSERT_TRUE(outcome->wait());
  EXPECT_FALSE(outcome->error());
  EXPECT_EQ(big, outcome->body());
}

// ---------------------------------------------------------------------------
// Connecting

TEST_F(TcpConnectionTest, SecondConnectIsRefusedAtOnce) {
  Outcome first;
  connection->asyncConnect(fake.host(), fake.port(), first.connected());
  Outcome second;
  connection->asyncConnect(fake.host(), fake.port(), second.connected());
  EXPECT_TRUE(second.done());
  EXPECT_EQ(std::this_thread::get_id(), second.thread());
  EXPECT_EQ(protocol(2), second.error());
  connection->start();
  ASSERT_TRUE(first.wait());
  EXPECT_FALSE(first.error());
  EXPECT_EQ(1, first.calls());
  EXPECT_EQ(1, second.calls());
}

TEST_F(TcpConnectionTest, ConnectWithoutCallbackStillRefusesASecondConnect) {
  connection->asyncConnect(fake.host(), fake.port(), CorvantaTcpConnection::ConnectCallback());
  Outcome second;
  connection->asyncConnect(fake.host(), fake.port(), second.connected());
  EXPECT_TRUE(second.done());
  EXPECT_EQ(protocol(2), second.error());
  connection->start();
  EXPECT_TRUE(fake.waitForConnections(1));
}

TEST_F(TcpConnectionTest, RefusedConnectFailsTheConnectAndEveryRequest) {
  RefusingPort refusing;
  std::shared_ptr<Outcome> early = request("getpose");
  Outcome connected;
  connection->asyncConnect(refusing.host(), refusing.port(), connected.connected());
  connection->start();
  ASSERT_TRUE(connected.wait());
  EXPECT_EQ(boost::asio::error::connection_refused, connected.error());
  ASSERT_TRUE(early->wait());
  EXPECT_EQ(boost::asio::error::connection_refused, early->error());
  EXPECT_TRUE(early->body().isNull());

  std::shared_ptr<Outcome> late = request("getpose");
  EXPECT_TRUE(late->done());
  EXPECT_EQ(std::this_thread::get_id(), late->thread());
  EXPECT_EQ(boost::asio::error::connection_refused, late->error());

  Outcome again;
  connection->asyncConnect(refusing.host(), refusing.port(), again.connected());
  EXPECT_TRUE(again.done());
  EXPECT_EQ(protocol(2), again.error());
}

TEST_F(TcpConnectionTest, ConnectThatHangsIsEndedByClose) {
  StalledListener stalled;
  ASSERT_TRUE(stalled.stalled());
  std::shared_ptr<Outcome> early = request("getpose");
  Outcome connected;
  connection->asyncConnect(stalled.host(), stalled.port(), connected.connected());
  connection->start();
  // The owner's connect wait runs out: nothing has completed.
  EXPECT_FALSE(connected.wait(std::chrono::milliseconds(300)));
  EXPECT_FALSE(early->done());

  connection->stop();
  ASSERT_TRUE(connected.wait());
  EXPECT_EQ(boost::asio::error::operation_aborted, connected.error());
  ASSERT_TRUE(early->wait());
  EXPECT_EQ(boost::asio::error::operation_aborted, early->error());
  EXPECT_TRUE(connection->tryJoinFor(30000));
  EXPECT_EQ(1, connected.calls());
}

TEST_F(TcpConnectionTest, CloseBeforeTheThreadRunsConnectsNothing) {
  Outcome connected;
  connection->asyncConnect(fake.host(), fake.port(), connected.connected());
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
  std::shared_ptr<Outcome> a = request("a");
  std::shared_ptr<Outcome> b = request("b");
  ASSERT_TRUE(fake.waitForRequests(2));
  fake.closeConnections();
  ASSERT_TRUE(a->wait());
  ASSERT_TRUE(b->wait());
  EXPECT_EQ(boost::asio::error::eof, a->error());
  EXPECT_EQ(boost::asio::error::eof, b->error());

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
  connection->stop();
  ASSERT_TRUE(pending->wait());
  EXPECT_EQ(boost::asio::error::operation_aborted, pending->error());
  EXPECT_TRUE(connection->tryJoinFor(30000));
  std::shared_ptr<Outcome> late = request("b");
  EXPECT_TRUE(late->done());
  EXPECT_TRUE(late->error());
  EXPECT_TRUE(fake.waitForDisconnects(1));
}

TEST_F(TcpConnectionTest, CloseWhileTheHostNameIsLookedUpAbortsTheConnectAtOnce) {
  // A look-up whose name server never answers; it is let go only at the end.
  struct Stuck {
    Gate release;
    Latch entered;
  };
  const std::shared_ptr<Stuck> stuck = std::make_shared<Stuck>();
  connection->setHostLookup(
      [stuck](const std::string&, const std::string&, boost::system::error_code& error) {
        stuck->entered.count();
        stuck->release.wait();
        error = boost::asio::error::host_not_found;
        return CorvantaTcpConnection::endpoint_list();
      });
  Outcome connected;
  std::shared_ptr<Outcome> early = request("getpose");
  connection->asyncConnect("controller.invalid", 1445, connected.connected());
  connection->start();
  ASSERT_TRUE(stuck->entered.waitFor(1));

  const std::chrono::steady_clock::time_point closing = std::chrono::steady_clock::now();
  connection->stop();
  ASSERT_TRUE(connected.wait(std::chrono::milliseconds(1000)));
  EXPECT_EQ(boost::asio::error::operation_aborted, connected.error());
  ASSERT_TRUE(early->wait(std::chrono::milliseconds(1000)));
  EXPECT_EQ(boost::asio::error::operation_aborted, early->error());
  EXPECT_TRUE(connection->tryJoinFor(1000));
  EXPECT_GT(std::chrono::milliseconds(1000), std::chrono::steady_clock::now() - closing);
  EXPECT_EQ(1, connected.calls());
  stuck->release.open();
}

TEST_F(TcpConnectionTest, OversizedFrameFailsTheConnectionWithConnectionLost) {
  EXPECT_EQ(64u * 1024u * 1024u, connection->maxFrameSize());  // the default
  const std::size_t kLimit = 1024;
  connection->setMaxFrameSize(kLimit);
  connect();
  std::shared_ptr<Outcome> fits = request("a");
  std::shared_ptr<Outcome> pending = request("b");
  ASSERT_TRUE(fake.waitForRequests(2));
  const Json::Value first = fake.requests()[0];

  // A frame of exactly the limit (the writer's line feed included) passes.
  Json::Value result;
  result["pad"] = "";
  const std::size_t base = Json::FastWriter().write(replyEnvelope(first, result)).size();
  result["pad"] = std::string(kLimit - base, 'p');
  const std::string exact = frameText(replyEnvelope(first, result));
  ASSERT_EQ(kLimit + 4, exact.size());
  fake.send(FakeReply::raw(exact));
  ASSERT_TRUE(fits->wait());
  EXPECT_FALSE(fits->error());
  EXPECT_EQ(result, fits->body());

  // Beyond the limit, with no terminator in sight.
  fake.send(FakeReply::raw(std::string(kLimit + 8, 'x')));
  ASSERT_TRUE(pending->wait());
  EXPECT_EQ(protocol(3), pending->error());
  EXPECT_TRUE(fake.waitForDisconnects(1));
  EXPECT_TRUE(connection->tryJoinFor(30000));
  std::shared_ptr<Outcome> late = request("c");
  EXPECT_TRUE(late->done());
  EXPECT_EQ(protocol(3), late->error());
}

TEST_F(TcpConnectionTest, CallbackThatThrowsFailsTheConnectionInsteadOfStallingIt) {
  connect();
  std::shared_ptr<Outcome> other = request("other");
  connection->asyncRequest("thrower", Json::Value(),
                           [](const boost::system::error_code&, const Json::Value&) {
                             throw std::runtime_error("callback bug");
                           });
  ASSERT_TRUE(fake.waitForRequests(2));
  fake.send(FakeReply::result(fake.requests()[1], "x"));
  ASSERT_TRUE(other->wait());
  EXPECT_EQ(protocol(3), other->error());
  EXPECT_TRUE(fake.waitForDisconnects(1));
  std::shared_ptr<Outcome> late = request("late");
  EXPECT_EQ(protocol(3), late->error());
}

TEST_F(TcpConnectionTest, UnansweredRequestsExpireSixtySecondsAfterTheyWereSent) {
  ScopedLogCapture capture(util::LogLevelWarn);
  std::shared_ptr<std::atomic<std::uint64_t> > now =
      std::make_shared<std::atomic<std::uint64_t> >(1000);
  connection->setClock([now] { return now->load(); });
  connect();

  std::shared_ptr<Outcome> first = request("first");  // sent at 1000
  *now = 1000 + 59999;
  std::shared_ptr<Outcome> second = request("second");  // sent at 60999
  EXPECT_FALSE(first->done());

  *now = 1000 + 60000;                                // a send sweeps the table
  std::shared_ptr<Outcome> third = request("third");  // sent at 61000
  EXPECT_TRUE(first->done());
  EXPECT_EQ(std::this_thread::get_id(), first->thread());
  EXPECT_EQ(protocol(5), first->error());
  EXPECT_FALSE(second->done());

  ASSERT_TRUE(fake.waitForRequests(3));
  const std::vector<Json::Value> requests = fake.requests();
  *now = 60999 + 60000;  // a receive sweeps the table too
  fake.send(FakeReply::result(requests[0], "too late"));
  ASSERT_TRUE(second->wait());
  EXPECT_EQ(protocol(5), second->error());
  EXPECT_TRUE(capture->waitFor(warningStartingWith("Request context with request id ")));
  EXPECT_EQ(1, first->calls());

  // The third is still due and is answered normally.
  fake.send(FakeReply::result(requests[2], "in time"));
  ASSERT_TRUE(third->wait());
  EXPECT_FALSE(third->error());
  EXPECT_EQ(Json::Value("in time"), third->body());
}

TEST_F(TcpConnectionTest, RequestWithoutARequestObjectIsInvalid) {
  Outcome outcome;
  connection->asyncRequest(
      boost::shared_ptr<CorvantaTcpRequest>(),
      [&outcome](const boost::system::error_code& error, const CorvantaTcpRequest&,
                 const CorvantaTcpResponse&) { outcome.connected()(error); });
  EXPECT_TRUE(outcome.done());
  EXPECT_EQ(protocol(10), outcome.error());
}

// ---------------------------------------------------------------------------
// Framing and the reply envelope, without a socket

std::vector<std::string> cut(const std::string& stream, const std::vector<std::size_t>& sizes,
                             std::size_t limit = 1u << 20) {
  CorvantaTcpFrameBuffer buffer;
  std::vector<std::string> frames;
  std::size_t at = 0;
  for (std::size_t size : sizes) {
    EXPECT_TRUE(buffer.append(reinterpret_cast<const std::uint8_t*>(stream.data()) + at, size,
                              limit, frames));
    at += size;
  }
  EXPECT_EQ(stream.size(), at);
  return frames;
}

TEST(CorvantaTcpFrameBufferTest, EveryWayOfSplittingTheStreamGivesTheSameFrames) {
  const std::string stream = "{\"a\":1}\r\n\r\n\r\n\r\nx\ry\r\nz\r\n\r\n\r\n\r\n{}\r\n\r";
  const std::vector<std::string> expected = {"{\"a\":1}", "", "x\ry\r\nz", ""};
  EXPECT_EQ(expected, cut(stream, {stream.size()}));
  for (std::size_t i = 0; i <= stream.size(); ++i) {
    for (std::size_t j = i; j <= stream.size(); ++j) {
      EXPECT_EQ(expected, cut(stream, {i, j - i, stream.size() - j})) << i << " " << j;
    }
  }
  // Byte by byte, leaving the unterminated "{}\r\n\r" buffered.
  CorvantaTcpFrameBuffer buffer;
  std::vector<std::string> frames;
  for (char c : stream) {
    ASSERT_TRUE(buffer.append(reinterpret_cast<const std::uint8_t*>(&c), 1, 64, frames));
  }
  EXPECT_EQ(expected, frames);
  EXPECT_EQ(5u, buffer.buffered());
}

TEST(CorvantaTcpFrameBufferTest, LargeFrameDoesNotKeepItsBufferAllocated) {
  const std::string big = std::string(8u << 20, 'm') + "\r\n\r\n";
  std::vector<std::string> frames;
  CorvantaTcpFrameBuffer buffer;
  // The whole frame at once, then a frame with the start of the next one.
  ASSERT_TRUE(buffer.append(reinterpret_cast<const std::uint8_t*>(big.data()), big.size(),
                            64u << 20, frames));
  EXPECT_LE(buffer.capacity(), 1u << 20);
  const std::string tail = big + "{\"partial\"";
  ASSERT_TRUE(buffer.append(reinterpret_cast<const std::uint8_t*>(tail.data()), tail.size(),
                            64u << 20, frames));
  ASSERT_EQ(2u, frames.size());
  EXPECT_EQ(big.size() - 4, frames[1].size());
  EXPECT_EQ(10u, buffer.buffered());  // {"partial"
  EXPECT_LE(buffer.capacity(), 1u << 20);
}

TEST(CorvantaTcpFrameBufferTest, ShortInputYieldsNothingUntilATerminatorIsComplete) {
  EXPECT_TRUE(cut("\r\n\r", {1, 1, 1}).empty());
  EXPECT_EQ(std::vector<std::string>{""}, cut("\r\n\r\n", {4}));
  EXPECT_EQ(std::vector<std::string>{"\r\n\r"}, cut("\r\n\r\r\n\r\n", {7}));
}

TEST(CorvantaTcpFrameBufferTest, FramesLongerThanTheLimitAreRefused) {
  const std::size_t kLimit = 16;
  std::vector<std::string> frames;
  {
    CorvantaTcpFrameBuffer buffer;
    const std::string exact = std::string(kLimit, 'a') + "\r\n\r\n";
    EXPECT_TRUE(buffer.append(reinterpret_cast<const std::uint8_t*>(exact.data()), exact.size(),
                              kLimit, frames));
    ASSERT_EQ(1u, frames.size());
    EXPECT_EQ(kLimit, frames[0].size());
  }
  {
    // A frame before the long one is still delivered; the long one is not.
    frames.clear();
    CorvantaTcpFrameBuffer buffer;
    const std::string stream = "ok\r\n\r\n" + std::string(kLimit + 1, 'b') + "\r\n\r\n";
    EXPECT_FALSE(buffer.append(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size(),
                               kLimit, frames));
    EXPECT_EQ(std::vector<std::string>{"ok"}, frames);
    EXPECT_EQ(0u, buffer.buffered());
  }
  {
    // Unterminated: the limit plus a possible partial terminator is still
    // fine; one more byte of text is not.
    frames.clear();
    CorvantaTcpFrameBuffer buffer;
    const std::string text = std::string(kLimit, 'c') + "\r\n\r";
    EXPECT_TRUE(buffer.append(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(),
                              kLimit, frames));
    const std::uint8_t lf = '\n';
    EXPECT_TRUE(buffer.append(&lf, 1, kLimit, frames));
    ASSERT_EQ(1u, frames.size());

    // Text that grows past the limit is refused before its terminator comes
    // (at most a terminator's length late).
    CorvantaTcpFrameBuffer growing;
    const std::uint8_t d = 'd';
    std::size_t accepted = 0;
    while (accepted < kLimit + 4 && growing.append(&d, 1, kLimit, frames)) ++accepted;
    EXPECT_LE(kLimit, accepted);
    EXPECT_GT(kLimit + 4, accepted);
    EXPECT_EQ(0u, growing.buffered());
  }
}

TEST(CorvantaTcpFrameBufferTest, HoldsAtMostTheLimitAndATerminatorWhateverThePeerSends) {
  // A peer that never ends its frame, in blocks as large as a receive: the
  // bytes kept may never exceed the limit plus a partial terminator, and the
  // block that would pass the limit is refused before it is kept.
  const std::size_t kLimit = 1000000;
  const std::string block(300000, 'h');
  std::vector<std::string> frames;
  CorvantaTcpFrameBuffer buffer;
  std::size_t accepted = 0;
  while (buffer.append(reinterpret_cast<const std::uint8_t*>(block.data()), block.size(), kLimit,
                       frames)) {
    ++accepted;
    EXPECT_LE(buffer.capacity(), kLimit + 4) << "after " << accepted << " blocks";
    ASSERT_LT(accepted, 10u);
  }
  EXPECT_EQ(3u, accepted);
  EXPECT_EQ(0u, buffer.buffered());
  EXPECT_GT(64u, buffer.capacity());  // released
  EXPECT_TRUE(frames.empty());

  // A frame of the limit that spans blocks grows the buffer only to its size.
  CorvantaTcpFrameBuffer spanning;
  const std::string last = std::string(kLimit - 3 * block.size(), 'h') + "\r\n\r\n";
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(spanning.append(reinterpret_cast<const std::uint8_t*>(block.data()), block.size(),
                                kLimit, frames));
    EXPECT_LE(spanning.capacity(), kLimit + 4);
  }
  ASSERT_TRUE(spanning.append(reinterpret_cast<const std::uint8_t*>(last.data()), last.size(),
                              kLimit, frames));
  ASSERT_EQ(1u, frames.size());
  EXPECT_EQ(kLimit, frames[0].size());
  EXPECT_LE(frames[0].capacity(), kLimit + 4);
  EXPECT_EQ(0u, spanning.buffered());
}

TEST(CorvantaTcpResponseFormTest, ReadsOnlyWellFormedEnvelopes) {
  typedef nubo::system::serialization::json::Serializer<boost::shared_ptr<CorvantaTcpResponse> >
      Form;
  struct Case {
    const char* text;
    bool legal;
    unsigned int id;
  };
  const Case cases[] = {
      {"{\"request_id\":7,\"result\":{}}", true, 7},
      {"{\"request_id\":0,\"result\":0}", true, 0},
      {"{\"request_id\":4294967295,\"result\":\"r\"}", true, 4294967295u},
      {"{\"request_id\":9.9,\"result\":[]}", true, 9},
      {"{\"request_id\":true,\"result\":1}", true, 1},
      {"{\"request_id\":false,\"result\":1}", true, 0},
      {"{\"request_id\":4294967296,\"result\":1}", false, 0},
      {"{\"request_id\":-1,\"result\":1}", false, 0},
      {"{\"request_id\":-0.5,\"result\":1}", false, 0},
      {"{\"request_id\":\"7\",\"result\":1}", false, 0},
      {"{\"request_id\":[7],\"result\":1}", false, 0},
      {"{\"request_id\":null,\"result\":1}", false, 0},
      {"{\"request_id\":7,\"result\":null}", false, 0},
      {"{\"request_id\":7}", false, 0},
      {"{\"result\":1}", false, 0},
      {"[1]", false, 0},
      {"7", false, 0},
  };
  for (const Case& c : cases) {
    const Json::Value value = parse(c.text);
    const boost::shared_ptr<CorvantaTcpResponse> response = Form::deserialize(value);
    ASSERT_EQ(c.legal, static_cast<bool>(response)) << c.text;
    if (!response) continue;
    EXPECT_EQ(c.id, response->getRequestId()) << c.text;
    EXPECT_EQ(json::member(value, "result"), response->getBody()) << c.text;
    EXPECT_EQ(Json::Value(static_cast<Json::UInt>(c.id)), Form::serialize(response)["request_id"]);
  }
}

TEST(CorvantaTcpRequestFormTest, WritesCommandAndArguments) {
  typedef nubo::system::serialization::json::Serializer<boost::shared_ptr<CorvantaTcpRequest> >
      Form;
  const boost::shared_ptr<CorvantaTcpRequest> request =
      boost::make_shared<CorvantaTcpRequest>("setpose");
  request->getArguments()["x"] = 2;
  const Json::Value value = Form::serialize(request);
  EXPECT_EQ(parse("{\"command\":\"setpose\",\"args\":{\"x\":2}}"), value);
  const boost::shared_ptr<CorvantaTcpRequest> back = Form::deserialize(value);
  EXPECT_EQ("setpose", back->getCommand());
  EXPECT_EQ(request->getArguments(), back->getArguments());
}

}  // namespace
