// The HTTPS request layer: URL and header lines of a request, the header map
// of a response, request numbering and matching, and its completions against
// the fake agent.

#include "nubo/robot_platforms/agent/corvanta_https_connection.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <json/json.h>

#include "core/error_code.h"
#include "core/error_handler.h"
#include "fake_agent.h"
#include "log_capture.h"
#include "sync_helpers.h"
#include "system/util/async_synchronizer.h"

namespace {

using nubo::robot_platforms::corvanta::Error;
using nubo::robot_platforms::detail::CorvantaHttpsConnection;
using nubo::robot_platforms::detail::CorvantaHttpsRequest;
using nubo::robot_platforms::detail::CorvantaHttpsResponse;
using nubo::robot_platforms::detail::HttpHeaderMap;
using nubo::robot_platforms::detail::HttpHeaderValue;
using nubo::testing::CapturedLog;
using nubo::testing::FakeAgent;
using nubo::testing::FakeHttpReply;
using nubo::testing::FakeHttpRequest;
using nubo::testing::Gate;
using nubo::testing::Latch;
using nubo::testing::ScopedLogCapture;
namespace util = nubo::system::util;

// The log test filters captured records by this source name, so it must equal the logger name the
// connection writes under; with any other text the count there is zero.
const char* const kLogger = "nubo.robot_platforms.detail.CorvantaHttpsConnection";
// Set on each request that request() builds and compared with what the agent received, so both
// sides of that check use one text.
const char* const kAccept = "application/vnd.brenwix.cloud.version+json";

// ---------------------------------------------------------------------------
// Socket-free parts.

struct UrlCase {
  const char* name;
  std::string host;
  // Zero and negative values both stand for "no port": the URL then has neither colon nor number.
  int port;
  std::string resource;
  std::string url;
};

// Names the case in test output.
void PrintTo(const UrlCase& c, std::ostream* os) { *os << c.name; }

class HttpsConnectionUrl : public ::testing::TestWithParam<UrlCase> {};

TEST_P(HttpsConnectionUrl, IsHostColonPortAndResource) {
  const UrlCase& c = GetParam();
  EXPECT_EQ(c.url, CorvantaHttpsConnection::makeUrl(c.host, c.port, c.resource));
}

INSTANTIATE_TEST_SUITE_P(
    Endpoints, HttpsConnectionUrl,
    ::testing::Values(
        UrlCase{"WithPort", "192.168.11.1", 8443, "/corvanta/x", "192.168.11.1:8443/corvanta/x"},
        UrlCase{"PortZero", "robot", 0, "/corvanta/x", "robot/corvanta/x"},
        UrlCase{"NegativePort", "robot", -1, "/corvanta/x", "robot/corvanta/x"},
        UrlCase{"SchemeKept", "https://robot", 443, "/r?a=1", "https://robot:443/r?a=1"}),
    [](const ::testing::TestParamInfo<UrlCase>& info) { return std::string(info.param.name); });

// The headers are set out of order on purpose; the lines must come out sorted by name whatever the
// order of insertion. Integers become decimal text with their sign, so -7 gives "X-Negative: -7".
TEST(HttpsConnectionHeaders, LinesAreInNameOrderWithTextOrDecimalValues) {
  HttpHeaderMap headers;
  headers["X-Count"].setAsInt(42);
  headers["Accept"].setAsString(kAccept);
  headers["X-Negative"].setAsInt(-7);
  EXPECT_EQ((std::vector<std::string>{std::string("Accept: ") + kAccept, "X-Count: 42",
                                      "X-Negative: -7"}),
            CorvantaHttpsConnection::makeHeaderLines(headers));
}

// Six lines give five entries, because "A: 1" and "A:2" share a name and the later one wins. One
// blank after the colon is dropped if present, so "B:  two" keeps its second blank. "Time: 12:30"
// keeps the later colon in its value, and a line without a colon, "X", becomes both name and
// value.
TEST(HttpsConnectionHeaders, ResponseLinesSplitAtTheFirstColon) {
  const HttpHeaderMap headers = CorvantaHttpsConnection::parseHeaderLines(
      {"A: 1", "A:2", "X", "Time: 12:30", "B:  two", "Empty:"});
  ASSERT_EQ(5u, headers.size());
  EXPECT_EQ("2", headers.at("A").getAsString());
  EXPECT_EQ("X", headers.at("X").getAsString());
  EXPECT_EQ("12:30", headers.at("Time").getAsString());
  EXPECT_EQ(" two", headers.at("B").getAsString());
  EXPECT_EQ("", headers.at("Empty").getAsString());
  EXPECT_TRUE(headers.at("A").isString());
}

// ---------------------------------------------------------------------------
// Against the fake agent.

// The completions of requests, waited on by the test.
struct Outcome {
  boost::system::error_code error;
  CorvantaHttpsRequest request;
  CorvantaHttpsResponse response;
  // The thread the callback ran on. Compared with the test's own id, it tells a completion made
  // inside the call from one made by the worker.
  std::thread::id thread;
};

// Gathers completions from whatever thread delivers them and lets the test thread wait for them.
// The callbacks hold a bare pointer to this object, so it must outlive every request they were
// given to; the connection has to be stopped before it goes.
class Outcomes {
public:
  // The returned callback can serve several requests, and callback() can be called repeatedly: all
  // results go to the same list, in order of completion. The arguments are copied because they are
  // references that need not outlive the call.
  CorvantaHttpsConnection::Callback callback() {
    return [this](const boost::system::error_code& error, const CorvantaHttpsRequest& request,
                  const CorvantaHttpsResponse& response) {
      Outcome outcome;
      outcome.error = error;
      outcome.request = request;
      outcome.response = response;
      outcome.thread = std::this_thread::get_id();
      {
        std::lock_guard<std::mutex> lock(mutex_);
        outcomes_.push_back(outcome);
      }
      // Counted only after the outcome is stored. The other way round, a waiter could wake and
      // call last() on a list that is still empty.
      latch_.count();
    };
  }
  // The count is the total since construction, not the number of new completions: after a wait()
  // for one request, the next one needs wait(2).
  bool wait(std::size_t count = 1) { return latch_.waitFor(count); }
  std::vector<Outcome> all() {
    std::lock_guard<std::mutex> lock(mutex_);
    return outcomes_;
  }
  // Needs at least one stored outcome, since back() on an empty vector is undefined; the tests
  // therefore assert a wait or a count first. It returns a copy, which can be read without the
  // lock.
  Outcome last() {
    std::lock_guard<std::mutex> lock(mutex_);
    return outcomes_.back();
  }
  // Reads the latch rather than the list. As the latch is counted last, a result of n means that
  // at least n outcomes can be read.
  std::size_t count() { return latch_.value(); }

private:
  std::mutex mutex_;
  std::vector<Outcome> outcomes_;
  Latch latch_;
};

boost::shared_ptr<CorvantaHttpsRequest> request(const std::string& method,
                                                const std::string& resource) {
  boost::shared_ptr<CorvantaHttpsRequest> made =
      boost::make_shared<CorvantaHttpsRequest>(method, resource);
  // The explicit string selects the text form of the header; setHeader also takes an integer, as
  // with X-Count below.
  made->setHeader("Accept", std::string(kAccept));
  return made;
}

std::string text(const std::vector<unsigned char>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// Each test gets its own agent and connection, so request and connection counts start at zero and
// can be compared with absolute numbers.
class HttpsConnectionTest : public ::testing::Test {
protected:
  HttpsConnectionTest()
      : connection(boost::make_shared<CorvantaHttpsConnection>(FakeAgent::caFile())) {
    connection->asyncConnect(agent.host(), agent.port());
    connection->start();
  }
  // Stopping completes whatever is still in flight while the members are alive. Without it, a late
  // callback could write into outcomes, which is destroyed first because it is declared last.
  ~HttpsConnectionTest() override { connection->stop(); }

  // Declared before the connection so that it is destroyed after it: the client side goes away
  // while the agent still exists.
  FakeAgent agent;
  boost::shared_ptr<CorvantaHttpsConnection> connection;
  Outcomes outcomes;
};

TEST_F(HttpsConnectionTest, RequestAndResponseTravelWhole) {
  Json::Value pose;
  pose["x"] = 1.5;
  agent.answer("POST", "/corvanta/locationprovider/pose",
               FakeHttpReply::json(pose).header("X-Trace", "t1"));
  boost::shared_ptr<CorvantaHttpsRequest> sent = request("POST", "/corvanta/locationprovider/pose");
  sent->setHeader("X-Count", 42);
  sent->setBody(std::vector<unsigned char>{'{', '}'});
  connection->asyncRequest(sent, outcomes.callback());
  ASSERT_TRUE(outcomes.wait());

  const Outcome outcome = outcomes.last();
  EXPECT_EQ(0, outcome.error.value());
  // Success is value 0 in the robot platform's own category. A default-constructed error code has
  // the system category and would not pass here.
  EXPECT_EQ(nubo::robot_platforms::corvanta::error_category(), outcome.error.category());
  EXPECT_EQ("/corvanta/locationprovider/pose", outcome.request.getResource());
  EXPECT_EQ("HTTP/1.1 200 OK", outcome.response.getStatus());
  EXPECT_EQ("application/json", outcome.response.getHeaders().at("Content-Type").getAsString());
  EXPECT_EQ("t1", outcome.response.getHeaders().at("X-Trace").getAsString());
  // The newline that ends the agent's JSON text is part of the body and must arrive unchanged.
  EXPECT_EQ("{\"x\":1.5}\n", text(outcome.response.getBody()));
  EXPECT_NE(std::this_thread::get_id(), outcome.thread);

  ASSERT_EQ(1u, agent.requests().size());
  const FakeHttpRequest arrived = agent.requests()[0];
  EXPECT_EQ("POST", arrived.method);
  EXPECT_EQ(kAccept, arrived.header("Accept"));
  EXPECT_EQ("42", arrived.header("X-Count"));
  EXPECT_EQ("{}", arrived.body);
}

TEST_F(HttpsConnectionTest, HostWithTheHttpsSchemeWorks) {
  // The fixture has already given the bare host; this second call, on a connection that is already
  // started, gives the same endpoint with its scheme.
  connection->asyncConnect("https://" + agent.host(), agent.port());
  agent.answer("GET", "/corvanta/x", FakeHttpReply::status(200, "x"));
  connection->asyncRequest(request("GET", "/corvanta/x"), outcomes.callback());
  ASSERT_TRUE(outcomes.wait());
  EXPECT_EQ("HTTP/1.1 200 OK", outcomes.last().response.getStatus());
}

// A broken transfer is not reported through the error code, which stays 0. Callers have to
// recognise it by the empty status line. The part of the answer that did arrive is dropped: no
// headers and no partial body reach the callback.
TEST_F(HttpsConnectionTest, FailedTransferCompletesWithSuccessAndAnEmptyStatusLine) {
  agent.answer("GET", "/corvanta/x",
               FakeHttpReply::status(200, std::string(500, 'a')).resetAfter(9));
  connection->asyncRequest(request("GET", "/corvanta/x"), outcomes.callback());
  ASSERT_TRUE(outcomes.wait());
  const Outcome outcome = outcomes.last();
  EXPECT_EQ(0, outcome.error.value());
  EXPECT_EQ("", outcome.response.getStatus());
  EXPECT_TRUE(outcome.response.getHeaders().empty());
  EXPECT_TRUE(outcome.response.getBody().empty());
  // Read as soon as the callback has counted the latch, possibly before it has returned, so the
  // request must leave the pending table before its callback runs.
  EXPECT_EQ(0u, connection->pendingCount());
}

TEST_F(HttpsConnectionTest, ARequestWithoutAResponseByItsDeadlineEndsWithRequestTimeout) {
  agent.answer("GET", "/corvanta/stall",
               FakeHttpReply::status(200, std::string(1000, 's')).stallAfter(10));
  agent.answer("GET", "/corvanta/x", FakeHttpReply::status(200, "x"));
  // Taken before the request is made, so the measured time includes the whole deadline and cannot
  // come out shorter than 300 ms. There is no upper limit, which a slow machine could miss.
  const std::chrono::steady_clock::time_point sent = std::chrono::steady_clock::now();
  connection->asyncRequest(request("GET", "/corvanta/stall"), 300, outcomes.callback());
  ASSERT_TRUE(outcomes.wait());
  EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(300));
  const Outcome outcome = outcomes.last();
  // Unlike a broken transfer, a passed deadline does set the error code; the response is empty in
  // both cases.
  EXPECT_EQ(Error::RequestTimeout, outcome.error);
  EXPECT_EQ("", outcome.response.getStatus());
  EXPECT_TRUE(outcome.response.getBody().empty());
  EXPECT_EQ(0u, connection->pendingCount());
  EXPECT_TRUE(agent.waitForDisconnects(1)) << "its socket is closed";
  // A request answered within its time is not touched by it.
  connection->asyncRequest(request("GET", "/corvanta/x"), 30000, outcomes.callback());
  ASSERT_TRUE(outcomes.wait(2));
  EXPECT_EQ(0, outcomes.last().error.value());
  EXPECT_EQ("HTTP/1.1 200 OK", outcomes.last().response.getStatus());
  connection->stop();
  // Stopping completes anything still pending, so a total that stays at 2 shows that neither the
  // stalled transfer nor the unused 30 s deadline completes a request again.
  EXPECT_EQ(2u, outcomes.count());
}

// The first id has its low 16 bits clear and the next is one higher, for example 0x3A510000 and
// then 0x3A510001. The counter can thus run through 65,536 ids before the upper half changes.
TEST_F(HttpsConnectionTest, IdsCountUpFromARandomStartWithLowBitsClear) {
  agent.answer("GET", "/corvanta/x", FakeHttpReply::status(200, "x"));
  const unsigned int first =
      connection->asyncRequest(request("GET", "/corvanta/x"), outcomes.callback());
  const unsigned int second =
      connection->asyncRequest(request("GET", "/corvanta/x"), outcomes.callback());
  EXPECT_EQ(0u, first & 0xFFFFu);
  EXPECT_EQ(first + 1u, second);
  ASSERT_TRUE(outcomes.wait(2));
}

TEST_F(HttpsConnectionTest, SequentialRequestsKeepOneConnection) {
  agent.answer("GET", "/corvanta/x", FakeHttpReply::status(200, "x"));
  for (std::size_t i = 1; i <= 5; ++i) {
    connection->asyncRequest(request("GET", "/corvanta/x"), outcomes.callback());
    // Waiting for each answer before the next request is what makes reuse possible; overlapping
    // requests could open further connections.
    ASSERT_TRUE(outcomes.wait(i));
  }
  EXPECT_EQ(1u, agent.connections());
  for (const FakeHttpRequest& arrived : agent.requests()) EXPECT_EQ(1, arrived.connection);
}

TEST_F(HttpsConnectionTest, SecondCompletionOfAnIdOnlyLogs) {
  ScopedLogCapture capture;
  agent.answer("GET", "/corvanta/x", FakeHttpReply::status(200, "x"));
  const unsigned int id =
      connection->asyncRequest(request("GET", "/corvanta/x"), outcomes.callback());
  ASSERT_TRUE(outcomes.wait());
  // Plays the part of a transfer that reports after its request has completed. The id is no longer
  // pending, so the callback must not run again.
  connection->onResponseReceived(id, "HTTP/1.1 200 OK", {}, {'l', 'a', 't', 'e'});
  EXPECT_EQ(1u, outcomes.count());
  char idText[16];
  // The log shows the id as eight hex digits padded with zeros, so 0x1A0000 reads "001a0000"; the
  // buffer has room for these and the terminator.
  std::snprintf(idText, sizeof idText, "%08x", id);
  EXPECT_EQ(1u, capture->count([&](const CapturedLog& record) {
    return record.source == kLogger && record.level == util::LogLevelWarn &&
           record.text == "Request context with request id " + std::string(idText) +
                              " not found, the response is: \nHTTP/1.1 200 OK\nlate";
  }));
}

TEST_F(HttpsConnectionTest, AbortAllCompletesThePendingRequestsOnceWithTheError) {
  const std::shared_ptr<Gate> gate = std::make_shared<Gate>();
  agent.answer("GET", "/corvanta/hold", FakeHttpReply::status(200, "late").waitFor(gate));
  connection->asyncRequest(request("GET", "/corvanta/hold"), outcomes.callback());
  connection->asyncRequest(request("GET", "/corvanta/hold"), outcomes.callback());
  // Both requests must have reached the agent before the abort, otherwise the test would not cover
  // transfers that are already under way.
  ASSERT_TRUE(agent.waitForRequests(2));
  connection->abortAll(Error::ConnectionLost);
  // Checked without waiting: abortAll has to run every callback before it returns.
  ASSERT_EQ(2u, outcomes.count());
  for (const Outcome& outcome : outcomes.all()) {
    EXPECT_EQ(Error::ConnectionLost, outcome.error);
    EXPECT_EQ("/corvanta/hold", outcome.request.getResource());
    EXPECT_EQ("", outcome.response.getStatus());
  }
  EXPECT_EQ(0u, connection->pendingCount());
  connection->stop();  // the transfers end now and find no request
  gate->open();
  EXPECT_EQ(2u, outcomes.count());
}

TEST_F(HttpsConnectionTest, StopCompletesRequestsInFlightAndLaterOnesAtOnce) {
  const std::shared_ptr<Gate> gate = std::make_shared<Gate>();
  agent.answer("GET", "/corvanta/hold", FakeHttpReply::status(200, "late").waitFor(gate));
  for (int i = 0; i < 3; ++i) {
    connection->asyncRequest(request("GET", "/corvanta/hold"), outcomes.callback());
  }
  ASSERT_TRUE(agent.waitForRequests(3));
  connection->stop();
  EXPECT_EQ(3u, outcomes.count());
  EXPECT_EQ(0u, connection->pendingCount());
  connection->asyncRequest(request("GET", "/corvanta/x"), outcomes.callback());
  ASSERT_EQ(4u, outcomes.count());  // before asyncRequest returned
  const Outcome after = outcomes.last();
  EXPECT_EQ(0, after.error.value());
  EXPECT_EQ("", after.response.getStatus());
  // After stop the callback runs inside asyncRequest, on the caller's thread. A caller that holds
  // a non-recursive lock its callback also takes would block itself.
  EXPECT_EQ(std::this_thread::get_id(), after.thread);
  EXPECT_EQ(0u, connection->pendingCount());
  gate->open();
}

TEST_F(HttpsConnectionTest, CallbackMayStartTheNextRequest) {
  agent.answer("GET", "/corvanta/a", FakeHttpReply::status(200, "a"));
  agent.answer("GET", "/corvanta/b", FakeHttpReply::status(200, "b"));
  CorvantaHttpsConnection::Callback second = outcomes.callback();
  // Weak, so that the callback stored with the pending request does not keep the connection alive
  // or make the worker drop the last reference to it.
  boost::weak_ptr<CorvantaHttpsConnection> weak = connection;
  connection->asyncRequest(
      request("GET", "/corvanta/a"),
      [weak, second](const boost::system::error_code& error, const CorvantaHttpsRequest& sent,
                     const CorvantaHttpsResponse& response) {
        second(error, sent, response);
        if (auto self = weak.lock()) {
          // Called from inside a completion, so completions must run without any lock that
          // asyncRequest itself takes.
          self->asyncRequest(request("GET", "/corvanta/b"), second);
        }
      });
  ASSERT_TRUE(outcomes.wait(2));
  // The second request starts only after the first outcome is recorded, so the last outcome is
  // certain to be the answer from b.
  EXPECT_EQ("b", text(outcomes.last().response.getBody()));
}

// Requests one after another, through the blocking wait, in bursts with
// pauses between them: the worker takes each new transfer whether it is
// still awake from the last one (no wake-up then) or asleep. A transfer
// queued without waking a sleeping worker would wait for the worker's
// one-second poll period.
TEST_F(HttpsConnectionTest, RequestsInBurstsAreTakenAwakeOrAsleepWithoutWaitingForThePoll) {
  agent.answer("GET", "/corvanta/x", FakeHttpReply::status(200, "x"));
  typedef util::detail::await_types_<std::string>::callback Done;
  const boost::shared_ptr<CorvantaHttpsConnection> c = connection;
  // Turns one request into a blocking call that returns the body text. A broken transfer completes
  // without an error but with an empty body, so comparing the result with "x" catches it too.
  const auto get = [c] {
    return util::awaitFor<std::string, nubo::robot_platforms::detail::CorvantaErrorHandler>(
        30000, [c](Done done) {
          c->asyncRequest(request("GET", "/corvanta/x"),
                          [done](const boost::system::error_code& error, const CorvantaHttpsRequest&,
                                 const CorvantaHttpsResponse& response) {
                            done(error, text(response.getBody()));
                          });
        });
  };
  // Made outside the timing, so that the TLS set-up does not count towards the slowest request.
  EXPECT_EQ("x", get());  // the connection is open from here on
  std::chrono::steady_clock::duration slowest(0);
  // Six bursts of 20 requests, followed by pauses of 0, 5, 10, 15, 20 and 25 ms, so that the next
  // burst meets the worker at different points between awake and asleep.
  for (int burst = 0; burst < 6; ++burst) {
    for (int i = 0; i < 20; ++i) {
      const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
      EXPECT_EQ("x", get());
      slowest = std::max(slowest, std::chrono::steady_clock::now() - start);
    }
    // The worker goes to sleep.
    std::this_thread::sleep_for(std::chrono::milliseconds(5 * burst));
  }
  // The pauses are at most 25 ms, so a missed wake-up would leave a request waiting for roughly
  // 975 ms or more of the one-second poll, above this limit.
  EXPECT_LT(slowest, std::chrono::milliseconds(900));
  EXPECT_EQ(1u, agent.connections());
}

TEST(HttpsConnectionCaPath, DefaultConnectionTrustsTheLibraryWideSetting) {
  FakeAgent agent;
  agent.answer("GET", "/corvanta/x", FakeHttpReply::status(200, "x"));
  // The setting is shared by the whole process, so the test clears it first and again at the end;
  // otherwise its last value would carry over to other tests.
  CorvantaHttpsConnection::clearDefaultCaPath();
  EXPECT_EQ("", CorvantaHttpsConnection::defaultCaPath());
  for (const bool trusted : {true, false}) {
    SCOPED_TRACE(trusted ? "the tests' authority" : "the system store");
    CorvantaHttpsConnection::setDefaultCaPath(trusted ? FakeAgent::caFile() : "");
    const boost::shared_ptr<CorvantaHttpsConnection> connection =
        boost::make_shared<CorvantaHttpsConnection>();
    connection->asyncConnect(agent.host(), agent.port());
    connection->start();
    // New for each pass, so that wait() counts from zero again.
    Outcomes outcomes;
    connection->asyncRequest(request("GET", "/corvanta/x"), outcomes.callback());
    ASSERT_TRUE(outcomes.wait());
    // A certificate that cannot be verified looks like any other broken transfer: an empty status
    // line.
    EXPECT_EQ(trusted ? "HTTP/1.1 200 OK" : "", outcomes.last().response.getStatus());
    connection->stop();
  }
  CorvantaHttpsConnection::clearDefaultCaPath();
}

// The connection is neither given an address nor started: a null request is completed inside the
// call, before a worker or an endpoint is needed, and leaves nothing pending.
TEST(HttpsConnectionNull, NullRequestCompletesAtOnceAsNoResponse) {
  const boost::shared_ptr<CorvantaHttpsConnection> connection =
      boost::make_shared<CorvantaHttpsConnection>();
  Outcomes outcomes;
  connection->asyncRequest(boost::shared_ptr<CorvantaHttpsRequest>(), outcomes.callback());
  ASSERT_EQ(1u, outcomes.count());
  EXPECT_EQ("", outcomes.last().response.getStatus());
  EXPECT_EQ(0u, connection->pendingCount());
}

}  // namespace
