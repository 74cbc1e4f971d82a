// The HTTPS transfer engine against the fake agent over real TLS on loopback:
// what its options put on the wire, how it reads response heads, which
// transfers it refuses or fails, and how it stops.

#include "system/util/https_engine.h"

#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>
#include <gtest/gtest.h>

#include "fake_agent.h"
#include "https_engine_test_support.h"
#include "log_capture.h"
#include "loopback_server.h"
#include "silent_name_server.h"
#include "stuck_lookup.h"
#include "sync_helpers.h"

namespace {

using https_test::Completion;
using https_test::noResponse;
using https_test::RecordingEngine;
using nubo::testing::CapturedLog;
using nubo::testing::FakeAgent;
using nubo::testing::FakeHttpReply;
using nubo::testing::FakeHttpRequest;
using nubo::testing::Gate;
using nubo::testing::kGenerousWait;
using nubo::testing::numericEndpoints;
using nubo::testing::RefusingPort;
using nubo::testing::ScopedLogCapture;
using nubo::testing::SilentNameServer;
using nubo::testing::waitUntil;
namespace util = nubo::system::util;
typedef RecordingEngine::Clock Clock;

// The log helpers below compare a record's source with this name, so a matching text from another
// logger never satisfies them.
const char* const kEngineLogger = "nubo.system.util.HttpsClient";

// The copy runs over the string's whole length, so embedded NUL bytes and bytes above 0x7f reach
// the engine unchanged.
std::vector<unsigned char> bytes(const std::string& text) {
  return std::vector<unsigned char>(text.begin(), text.end());
}

// Source, level and text must all match within one record. It waits rather than looking once, so a
// warning written by another thread shortly after the completion is still found. Two calls may be
// satisfied by two different records.
bool loggedWarning(const ScopedLogCapture& capture, const std::string& part) {
  return capture->waitFor([&](const CapturedLog& record) {
    return record.source == kEngineLogger && record.level == util::LogLevelWarn &&
           record.text.find(part) != std::string::npos;
  });
}

// The result is in fractional seconds, so 300 ms gives 0.3 and can be compared directly with the
// bounds in the timing tests.
double secondsSince(Clock::time_point start) {
  return boost::chrono::duration<double>(Clock::now() - start).count();
}

// Unlike loggedWarning, this counts what has been captured so far and does not wait. Call it when
// the engine can write no more, as after a stop() from the test's thread. Levels ranked above
// error count too.
std::size_t loggedErrors(const ScopedLogCapture& capture) {
  return capture->count([](const CapturedLog& record) {
    return record.source == kEngineLogger && record.level >= util::LogLevelError;
  });
}

// Gives each test its own agent and a started engine. A test may stop the engine itself, since the
// stop() in TearDown then does nothing more, but it must leave `engine` non-null because TearDown
// dereferences it.
class HttpsEngineTest : public ::testing::Test {
protected:
  HttpsEngineTest() : engine(boost::make_shared<RecordingEngine>()) {}
  void SetUp() override { engine->start(); }
  void TearDown() override { engine->stop(); }

  // Sends one GET and waits for its completion; an empty one when none came.
  Completion fetch(const std::string& url,
                   std::chrono::milliseconds timeout = nubo::testing::kGenerousWait) {
    // The id and the awaited count both come from the completions so far: with two recorded, the
    // next GET gets id 3 and the wait is for a third. This holds only while no other transfer is
    // in flight, otherwise back() could be someone else's completion.
    const std::size_t before = engine->completions().size();
    engine->get(static_cast<unsigned int>(before + 1), url);
    const bool completed = engine->waitFor(before + 1, timeout);
    // A non-fatal check is needed because gtest's ASSERT macros work only in functions that return
    // void. The caller then gets an empty Completion and goes on to its own checks.
    EXPECT_TRUE(completed) << url;
    return completed ? engine->completions().back() : Completion();
  }

  // Declared before the engine, so it is built first and destroyed last: the fixture lets go of
  // its engine while the agent still exists.
  FakeAgent agent;
  boost::shared_ptr<RecordingEngine> engine;
};

// ---------------------------------------------------------------------------
// What the options put on the wire.

struct WireCase {
  // Becomes part of the gtest test name, so it has to be unique within the suite and made of
  // letters, digits or underscores.
  const char* name;
  std::string method;
  // Whole lines of the form "Name: value", in the order in which they must arrive.
  std::vector<std::string> headerLines;
  // Held by length, so it may contain NUL bytes. An empty string stands for a request without a
  // body.
  std::string body;
};

// Names the case in test output.
void PrintTo(const WireCase& c, std::ostream* os) { *os << c.name; }

std::vector<WireCase> wireCases() {
  // The length is given because the literal contains a NUL: without it the string would end after
  // the 5 bytes before the NUL, and with it all 8 bytes are kept.
  const std::string binary("{\"k\":\0\xff}", 8);
  // Over 1 MiB: without the empty Expect header libcurl would ask for
  // "100-continue" and wait for it before sending the body.
  const std::string large(1024 * 1024 + 16, 'p');
  // The names are deliberately not in alphabetical order, so sorting them anywhere on the way
  // would show. Accept is among them because libcurl sends a default Accept header of its own
  // unless one is given.
  const std::vector<std::string> lines{"X-Second: b", "Accept: application/vnd.test+json",
                                       "X-First: a"};
  // GET and DELETE appear with a body because giving libcurl post data turns a request into a POST
  // unless the method is set as well. The PUT case passes no header lines, which covers a request
  // that carries just what the engine and libcurl add.
  return {
      {"GetWithoutBody", "GET", lines, ""},        {"GetWithBody", "GET", lines, "{\"area\":1}"},
      {"DeleteWithoutBody", "DELETE", lines, ""},  {"DeleteWithBody", "DELETE", lines, binary},
      {"PostWithoutBody", "POST", lines, ""},      {"PostWithBody", "POST", lines, binary},
      {"PostWithLargeBody", "POST", lines, large}, {"PutWithBody", "PUT", {}, large},
  };
}

// Joins the fixture with the parameter, so each case runs against a fresh agent and engine, and
// the request counts start at zero.
class HttpsEngineWire : public HttpsEngineTest, public ::testing::WithParamInterface<WireCase> {};

TEST_P(HttpsEngineWire, SendsMethodHeadersInOrderAndBody) {
  const WireCase& c = GetParam();
  // One reply serves whatever arrives, so a wrong method or target still completes and is then
  // reported by the comparisons below.
  agent.respondToOthers([](const FakeHttpRequest&) { return FakeHttpReply::status(200, "ok"); });
  engine->send(7, c.method, agent.url("/corvanta/wire?x=1"), c.headerLines, bytes(c.body));
  // Fatal on purpose: reading completions()[0] would be out of range if nothing had completed.
  ASSERT_TRUE(engine->waitFor(1));
  EXPECT_EQ("HTTP/1.1 200 OK", engine->completions()[0].statusLine);
  // Exactly one request also rules out a silent second attempt at sending.
  ASSERT_EQ(1u, agent.requests().size());
  const FakeHttpRequest request = agent.requests()[0];
  EXPECT_EQ(c.method, request.method);
  EXPECT_EQ("/corvanta/wire?x=1", request.target);
  EXPECT_EQ("HTTP/1.1", request.version);
  EXPECT_EQ("http/1.1", request.offeredProtocols);  // never HTTP/2
  EXPECT_EQ(c.body, request.body);
  // A request without a body must carry no Content-Length at all, not even "0", and that includes
  // the POST case.
  if (c.body.empty()) {
    EXPECT_FALSE(request.hasHeader("Content-Length"));
  } else {
    // For the binary body this expects "8", so a length cut at the NUL byte, which would be 5,
    // fails here.
    EXPECT_EQ(std::to_string(c.body.size()), request.header("Content-Length"));
  }
  EXPECT_FALSE(request.hasHeader("Expect"));
  // The given header lines arrive, in the order given.
  std::vector<std::string> given;
  // Takes the part before the first colon: "X-Second: b" gives "X-Second".
  for (const std::string& line : c.headerLines) given.push_back(line.substr(0, line.find(':')));
  // Collects the arrived headers whose names were given, in wire order, and skips those that
  // libcurl adds, such as Host. A header sent twice is collected twice, so a default Accept
  // alongside the given one makes the lists differ.
  std::vector<std::string> arrived;
  for (const auto& header : request.headers) {
    for (const std::string& name : given) {
      if (header.first == name) arrived.push_back(header.first);
    }
  }
  // For the cases with header lines both lists must be X-Second, Accept, X-First. For the PUT case
  // both are empty.
  EXPECT_EQ(given, arrived);
  if (!c.headerLines.empty()) {
    EXPECT_EQ("application/vnd.test+json", request.header("Accept"));
  }
}

// The generator puts the case name at the end of the test name, as in
// Requests/HttpsEngineWire.SendsMethodHeadersInOrderAndBody/GetWithBody.
INSTANTIATE_TEST_SUITE_P(Requests, HttpsEngineWire, ::testing::ValuesIn(wireCases()),
                         [](const ::testing::TestParamInfo<WireCase>& info) {
                           return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------
// Response heads.

TEST_F(HttpsEngineTest, RedirectsTwiceGiveTheLastStatusLineAndEveryBlocksHeaderLines) {
  // The first redirect is relative and the second absolute, so both ways of naming the same origin
  // are covered in one chain.
  agent.answer("GET", "/first", FakeHttpReply::redirect("/second", 302));
  agent.answer("GET", "/second", FakeHttpReply::redirect(agent.url("/final"), 307));
  agent.answer("GET", "/final", FakeHttpReply::status(200, "done").header("X-Final", "yes"));
  const Completion completion = fetch(agent.url("/first"));
  EXPECT_EQ("HTTP/1.1 200 OK", completion.statusLine);
  // Lines pile up across the chain: two from /first, two from /second and three from /final. The
  // status line, in contrast, is the last one alone.
  const std::vector<std::string> expected{
      "Location: /second", "Content-Length: 0",        "Location: " + agent.url("/final"),
      "Content-Length: 0", "Content-Type: text/plain", "X-Final: yes",
      "Content-Length: 4"};
  EXPECT_EQ(expected, completion.headerLines);
  EXPECT_EQ("done", completion.body);
  const std::vector<FakeHttpRequest> requests = agent.requests();
  ASSERT_EQ(3u, requests.size());
  EXPECT_EQ("/final", requests[2].path());
  // The chain stays on the one kept-alive connection.
  EXPECT_EQ(1u, agent.connections());
}

// The agent platform's URLs name no scheme (host, port and path): a redirect
// on the same origin, relative or absolute, is followed all the same.
TEST_F(HttpsEngineTest, RedirectsOnTheOriginOfAUrlWithoutSchemeAreFollowed) {
  // 307 and 308 here complement the 302 of the previous test. The absolute second target names
  // https, so the comparison of origins has to treat the scheme-less first URL as https.
  agent.answer("GET", "/first", FakeHttpReply::redirect("/second", 307));
  agent.answer("GET", "/second", FakeHttpReply::redirect(agent.url("/final"), 308));
  agent.answer("GET", "/final", FakeHttpReply::status(200, "done"));
  const Completion completion =
      fetch(agent.host() + ":" + std::to_string(agent.port()) + "/first");
  EXPECT_EQ("HTTP/1.1 200 OK", completion.statusLine);
  EXPECT_EQ("done", completion.body);
  EXPECT_EQ(3u, agent.requests().size());
}

TEST_F(HttpsEngineTest, InterimAnswersComeBeforeTheFinalStatusLine) {
  // The 100 and 103 heads are sent ahead of the 201 on the same exchange, so the reader meets
  // three status lines for one request.
  agent.answer("GET", "/x", FakeHttpReply::status(201, "made").interim(100).interim(103));
  const Completion completion = fetch(agent.url("/x"));
  EXPECT_EQ("HTTP/1.1 201 Created", completion.statusLine);
  // Just the final head's lines are expected. A reader that took an interim head for the end of
  // the response would miss them or the body.
  EXPECT_EQ((std::vector<std::string>{"Content-Type: text/plain", "Content-Length: 4"}),
            completion.headerLines);
  EXPECT_EQ("made", completion.body);
}

TEST_F(HttpsEngineTest, ErrorStatusIsAResponseLikeAnyOther) {
  // The transfer itself succeeds, so the 404 arrives with its status line and body and is not
  // turned into the no-response form.
  agent.answer("GET", "/missing", FakeHttpReply::status(404, "nothing"));
  const Completion completion = fetch(agent.url("/missing"));
  EXPECT_EQ("HTTP/1.1 404 Not Found", completion.statusLine);
  EXPECT_EQ("nothing", completion.body);
}

TEST_F(HttpsEngineTest, UrlWithoutSchemeGoesOverHttps) {
  agent.answer("GET", "/plain", FakeHttpReply::status(200, "tls"));
  // libcurl takes a URL without a scheme for http unless told otherwise. The agent speaks TLS, so
  // a 200 here shows that https was assumed.
  const Completion completion = fetch(agent.host() + ":" + std::to_string(agent.port()) + "/plain");
  EXPECT_EQ("HTTP/1.1 200 OK", completion.statusLine);
  EXPECT_EQ("tls", completion.body);
}

TEST_F(HttpsEngineTest, ProxyNamedByTheEnvironmentIsNotUsed) {
  // Nothing accepts connections on this port, so a transfer that tried the proxy would fail
  // instead of reaching the agent.
  RefusingPort proxy;
  const std::string proxyUrl = "http://" + proxy.host() + ":" + std::to_string(proxy.port());
  // The variables libcurl consults for an https URL, in both spellings, so that no single one goes
  // unnoticed.
  const char* const names[] = {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"};
  for (const char* name : names) ::setenv(name, proxyUrl.c_str(), 1);
  // Created after the variables are set, because the fixture's engine already started without
  // them. Reading the environment at construction, at start or at transfer time would therefore be
  // caught.
  const boost::shared_ptr<RecordingEngine> fresh = boost::make_shared<RecordingEngine>();
  fresh->start();
  agent.answer("GET", "/direct", FakeHttpReply::status(200, "direct"));
  fresh->get(1, agent.url("/direct"));
  const bool completed = fresh->waitFor(1);
  fresh->stop();
  // The variables are removed before the fatal check on `completed`, so a failure cannot leave
  // later tests in this process with a dead proxy.
  for (const char* name : names) ::unsetenv(name);
  ASSERT_TRUE(completed);
  EXPECT_EQ("direct", fresh->completions()[0].body);
}

TEST_F(HttpsEngineTest, SequentialTransfersShareOneKeptAliveConnection) {
  agent.answer("GET", "/again", FakeHttpReply::status(200, "x"));
  // fetch waits for each completion before the next send. Transfers that overlapped could need
  // more than one connection and would spoil the count below.
  for (int i = 0; i < 5; ++i) EXPECT_EQ("HTTP/1.1 200 OK", fetch(agent.url("/again")).statusLine);
  EXPECT_EQ(1u, agent.connections());
}

// ---------------------------------------------------------------------------
// Transfers that end without a response.

struct FailureCase {
  const char* name;
  // Scripts the agent; gives the URL to fetch.
  std::function<std::string(FakeAgent&)> script;
  // A part of the log line that says why.
  std::string why;
};

// Names the case in test output.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

std::vector<FailureCase> failureCases() {
  const std::string body(1000, 'b');
  return {
      {"PlainHttpUrl",
       [](FakeAgent& agent) {
         return "http://" + agent.host() + ":" + std::to_string(agent.port()) + "/x";
       },
       "Protocol \"http\" not supported"},
      {"RedirectToHttp",
       [](FakeAgent& agent) {
         // Host and port are the agent's own, so the scheme is the one thing that differs and has
         // to be enough for a refusal.
         agent.answer("GET", "/r",
                      FakeHttpReply::redirect("http://" + agent.host() + ":" +
                                              std::to_string(agent.port()) + "/x"));
         return agent.url("/r");
       },
       "a redirect to another scheme, host or port is not followed"},
      {"RedirectToOtherScheme",
       [](FakeAgent& agent) {
         // Neither http nor https, so the refusal cannot rest on recognising plain http alone.
         agent.answer("GET", "/r", FakeHttpReply::redirect("ftp://" + agent.host() + "/x"));
         return agent.url("/r");
       },
       "a redirect to another scheme, host or port is not followed"},
      {"ResetMidBody",
       [body](FakeAgent& agent) {
         // The 200 head and 100 of 1000 body bytes have arrived by the time of the reset. The
         // completion must still count as no response, not as a 200 with a short body.
         agent.answer("GET", "/x", FakeHttpReply::status(200, body).resetAfter(100));
         return agent.url("/x");
       },
       "reset"},
      {"BodyCutShort",
       [body](FakeAgent& agent) {
         // Here the connection ends after 100 bytes while the head announced 1000, so 900 are
         // still owed. The announced length is what tells this from a finished body.
         agent.answer("GET", "/x", FakeHttpReply::status(200, body).cutAfter(100));
         return agent.url("/x");
       },
       "remaining"},
      {"ResetBeforeAnswer",
       [](FakeAgent& agent) {
         // The connection is reset with no response head sent at all, so there is no status line
         // to report.
         agent.answer("GET", "/x", FakeHttpReply::reset());
         return agent.url("/x");
       },
       "reset"},
      {"HeadWithBareLineFeeds",
       [](FakeAgent& agent) {
         // The lines end in "\n" without "\r". Although the two announced body bytes follow, the
         // head does not count as complete and "200 OK" must not be reported.
         agent.answer("GET", "/x", FakeHttpReply::raw("HTTP/1.1 200 OK\nContent-Length: 2\n\nok"));
         return agent.url("/x");
       },
       "never completed"},
      {"BodyOverTheCapAnnounced",
       [](FakeAgent& agent) {
         // The head announces 67108865 bytes, one over the cap, but 5 are sent before the
         // connection ends. The expected reason is the size and not the missing bytes, so the
         // refusal must come from the announced length.
         agent.answer("GET", "/x",
                      FakeHttpReply::status(200, "small")
                          .header("Content-Length", std::to_string(64 * 1024 * 1024 + 1))
                          .cutAfter(5));
         return agent.url("/x");
       },
       "Maximum file size exceeded"},
      // libcurl's own bound on a response head (300 KiB) comes before the
      // engine's 1 MiB one.
      {"HugeHeaderBlock",
       [](FakeAgent& agent) {
         FakeHttpReply reply(200);
         // 17 lines of 64 KiB make 1088 KiB of values, more than both bounds named above.
         for (int i = 0; i < 17; ++i) {
           reply.header("X-Filler-" + std::to_string(i), std::string(64 * 1024, 'h'));
         }
         agent.answer("GET", "/x", reply);
         return agent.url("/x");
       },
       "header"},
  };
}

class HttpsEngineFailure : public HttpsEngineTest,
                           public ::testing::WithParamInterface<FailureCase> {};

TEST_P(HttpsEngineFailure, CompletesOnceAsNoResponseAndSaysWhy) {
  // Capturing starts before the transfer is sent, so a warning logged at once is not missed.
  ScopedLogCapture capture;
  const std::string url = GetParam().script(agent);
  engine->get(1, url);
  ASSERT_TRUE(engine->waitFor(1));
  const Completion completion = engine->completions()[0];
  EXPECT_EQ(1u, completion.id);
  // Printing the status line on failure shows which response slipped through.
  EXPECT_TRUE(noResponse(completion)) << completion.statusLine;
  // The reason and the URL are looked for separately: the first tells the maintainer why it
  // failed, the second which transfer it was.
  EXPECT_TRUE(loggedWarning(capture, GetParam().why));
  EXPECT_TRUE(loggedWarning(capture, url));
  // Still exactly one completion once the engine has stopped.
  engine->stop();
  // stop() completes whatever is still outstanding, so a failed transfer that had been left on the
  // engine's books would show up here as a second completion.
  EXPECT_EQ(1u, engine->completions().size());
}

INSTANTIATE_TEST_SUITE_P(Transfers, HttpsEngineFailure, ::testing::ValuesIn(failureCases()),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(HttpsEngineTest, PlainHttpUrlNeverConnects) {
  engine->get(1, "http://" + agent.host() + ":" + std::to_string(agent.port()) + "/x");
  ASSERT_TRUE(engine->waitFor(1));
  EXPECT_TRUE(noResponse(engine->completions()[0]));
  // The failure table checks how this URL is reported. This adds that it is refused before a
  // socket is opened.
  EXPECT_EQ(0u, agent.connections());
}

TEST_F(HttpsEngineTest, TooManyRedirectsStopAfterFive) {
  ScopedLogCapture capture;
  agent.answer("GET", "/loop", FakeHttpReply::redirect("/loop"));
  EXPECT_TRUE(noResponse(fetch(agent.url("/loop"))));
  // One original request plus five followed redirects make six. The sixth redirect answer is the
  // one that ends the transfer.
  EXPECT_EQ(6u, agent.requests().size());
  EXPECT_TRUE(loggedWarning(capture, "redirects"));
}

TEST_F(HttpsEngineTest, BodyOverTheCapStreamedWithoutLengthIsRefused) {
  // The body ends with the connection, so only the writer's count can stop it.
  const std::size_t cap = RecordingEngine::kMaxBodyBytes;
  // Exactly 67108864 bytes must pass and one more must fail, which pins the comparison at the
  // boundary. Without a Content-Length there is nothing to refuse in advance.
  agent.answer("GET", "/exact",
               FakeHttpReply::status(200, std::string(cap, 'e')).withoutContentLength());
  agent.answer("GET", "/over",
               FakeHttpReply::status(200, std::string(cap + 1, 'o')).withoutContentLength());
  // 64 MiB through TLS twice: minutes under the thread sanitizer on a loaded machine.
  const std::chrono::milliseconds wait(120000);
  const Completion exact = fetch(agent.url("/exact"), wait);
  EXPECT_EQ("HTTP/1.1 200 OK", exact.statusLine);
  EXPECT_EQ(cap, exact.body.size());
  // Starts after the transfer of exactly the cap, so the warning found below has to come from
  // /over.
  ScopedLogCapture capture;
  EXPECT_TRUE(noResponse(fetch(agent.url("/over"), wait)));
  EXPECT_TRUE(loggedWarning(capture, "larger than 64 MiB"));
}

TEST_F(HttpsEngineTest, RefusedConnectionCompletesOnceAsNoResponse) {
  RefusingPort refusing;
  engine->get(1, "https://" + refusing.host() + ":" + std::to_string(refusing.port()) + "/x");
  ASSERT_TRUE(engine->waitFor(1));
  EXPECT_TRUE(noResponse(engine->completions()[0]));
  engine->stop();
  EXPECT_EQ(1u, engine->completions().size());
}

// ---------------------------------------------------------------------------
// Certificate verification.

TEST_F(HttpsEngineTest, VerifyWithTheWrongAuthorityGivesNoResponse) {
  ScopedLogCapture capture;
  // Verification is on, but with a different authority from the one that signed the agent's
  // certificate.
  const boost::shared_ptr<RecordingEngine> wrong =
      boost::make_shared<RecordingEngine>(true, FakeAgent::otherCaFile());
  wrong->start();
  // Scripted so that a connection accepted by mistake would give a plain 200, which the checks
  // would catch.
  agent.answer("GET", "/x", FakeHttpReply::status(200, "secret"));
  wrong->get(1, agent.url("/x"));
  ASSERT_TRUE(wrong->waitFor(1));
  EXPECT_TRUE(noResponse(wrong->completions()[0]));
  // Seen from the agent's side as well: the handshake itself failed, and the next check shows that
  // no request was sent before that.
  EXPECT_TRUE(agent.waitForHandshakeFailures(1));
  EXPECT_TRUE(agent.requests().empty());
  // libcurl's own text says what failed.
  EXPECT_TRUE(loggedWarning(capture, "SSL certificate problem"));
  wrong->stop();
}

TEST_F(HttpsEngineTest, VerifyChecksTheHostName) {
  // The certificate names other.example while the URL names 127.0.0.1. The fixture's engine
  // accepts the authority, so the name alone must cause the failure.
  FakeAgent misnamed("127.0.0.1", 0, "other.example");
  misnamed.answer("GET", "/x", FakeHttpReply::status(200, "secret"));
  EXPECT_TRUE(noResponse(fetch(misnamed.url("/x"))));
  EXPECT_TRUE(misnamed.requests().empty());
}

TEST_F(HttpsEngineTest, VerifyOffAcceptsAnyCertificateAndIgnoresTheCaPath) {
  FakeAgent misnamed("127.0.0.1", 0, "other.example");
  misnamed.answer("GET", "/x", FakeHttpReply::status(200, "open"));
  // The path names no existing file, so an engine that still tried to load it with verification
  // off would fail the transfer.
  const boost::shared_ptr<RecordingEngine> trusting =
      boost::make_shared<RecordingEngine>(false, "/nonexistent/ca.pem");
  trusting->start();
  trusting->get(1, misnamed.url("/x"));
  ASSERT_TRUE(trusting->waitFor(1));
  EXPECT_EQ("HTTP/1.1 200 OK", trusting->completions()[0].statusLine);
  EXPECT_EQ("open", trusting->completions()[0].body);
  trusting->stop();
}

// ---------------------------------------------------------------------------
// Stopping.

TEST_F(HttpsEngineTest, StopCompletesEveryTransferInFlightOnceBeforeItReturns) {
  // Holds the answers back until it is opened. It is opened after the last check, so no real
  // response can compete with the completions that stop() gives.
  const std::shared_ptr<Gate> gate = std::make_shared<Gate>();
  agent.answer("GET", "/hold", FakeHttpReply::status(200, "late").waitFor(gate));
  for (unsigned int id = 1; id <= 3; ++id) engine->get(id, agent.url("/hold"));
  // Waits until the agent has all three requests, which makes sure stop() meets transfers on the
  // wire and not merely queued ones.
  ASSERT_TRUE(agent.waitForRequests(3));
  engine->stop();
  const std::vector<Completion> completions = engine->completions();
  ASSERT_EQ(3u, completions.size());
  for (unsigned int id = 1; id <= 3; ++id) {
    // Looked up by id because the order in which stop() completes transfers is not part of what is
    // promised here.
    ASSERT_EQ(1u, engine->byId()[id].size()) << id;
    EXPECT_TRUE(noResponse(engine->byId()[id][0]));
  }
  engine->stop();  // a second stop does nothing
  EXPECT_EQ(3u, engine->completions().size());
  gate->open();
}

TEST_F(HttpsEngineTest, StopCompletesTransfersSentBeforeStart) {
  const boost::shared_ptr<RecordingEngine> idle = boost::make_shared<RecordingEngine>();
  idle->get(1, agent.url("/x"));
  idle->get(2, agent.url("/x"));
  // Before start() transfers are only queued: nothing completes and nothing is sent.
  EXPECT_TRUE(idle->completions().empty());
  idle->stop();
  ASSERT_EQ(2u, idle->completions().size());
  EXPECT_TRUE(noResponse(idle->completions()[0]));
  idle->start();  // after stop: nothing
  idle->get(3, agent.url("/x"));
  // Counted without waiting, since after stop() a send completes during the call itself, and the
  // late start() has not changed that.
  EXPECT_EQ(3u, idle->completions().size());
  EXPECT_TRUE(agent.requests().empty());
}

TEST_F(HttpsEngineTest, SendAfterStopCompletesAtOnceOnTheCallingThread) {
  engine->stop();
  engine->get(9, agent.url("/x"));
  // A waitFor here would hide a completion that comes late from another thread, so the count is
  // read directly.
  ASSERT_EQ(1u, engine->completions().size());  // before send returned
  const Completion completion = engine->completions()[0];
  EXPECT_EQ(9u, completion.id);
  EXPECT_TRUE(noResponse(completion));
  // With no worker left to deliver it, the completion callback runs inside the caller's own send.
  // Callers must expect that re-entry.
  EXPECT_EQ(std::this_thread::get_id(), completion.thread);
  EXPECT_EQ(0u, agent.connections());
}

TEST_F(HttpsEngineTest, SecondStartIsHarmless) {
  // SetUp has already started the engine, so this is the second call. The transfer that follows
  // shows that the engine still works.
  engine->start();
  agent.answer("GET", "/x", FakeHttpReply::status(200, "x"));
  EXPECT_EQ("HTTP/1.1 200 OK", fetch(agent.url("/x")).statusLine);
}

TEST_F(HttpsEngineTest, StopFromTheWorkerThreadDoesNotWaitForItself) {
  ScopedLogCapture capture;
  const std::shared_ptr<Gate> gate = std::make_shared<Gate>();
  agent.answer("GET", "/quick", FakeHttpReply::status(200, "q"));
  agent.answer("GET", "/hold", FakeHttpReply::status(200, "late").waitFor(gate));
  // The hook runs as part of delivering a completion, so this stop() is called on the worker
  // thread. Waiting there for the worker to end would never finish.
  engine->setHook([](RecordingEngine& self, const Completion& completion) {
    if (completion.id == 2) self.stop();
  });
  engine->get(1, agent.url("/hold"));
  // Transfer 1 must already be held at the agent when transfer 2 completes, otherwise stop() would
  // have nothing in flight to finish.
  ASSERT_TRUE(agent.waitForRequests(1));
  engine->get(2, agent.url("/quick"));
  ASSERT_TRUE(engine->waitFor(2));
  const std::vector<Completion> completions = engine->completions();
  // Transfer 2 is recorded first with its real response. Its hook then stops the engine, which
  // completes transfer 1 without a response on the same thread.
  EXPECT_EQ(2u, completions[0].id);
  EXPECT_EQ("HTTP/1.1 200 OK", completions[0].statusLine);
  EXPECT_EQ(1u, completions[1].id);
  EXPECT_TRUE(noResponse(completions[1]));
  EXPECT_EQ(completions[0].thread, completions[1].thread);
  EXPECT_NE(std::this_thread::get_id(), completions[0].thread);
  // A stop() from another thread waits for the worker to end: the worker's
  // reference to the engine is gone when it returns.
  engine->stop();
  // A count of 1 is the fixture's own reference. It shows that the later stop() did wait, even
  // though the engine had already been told to stop from the hook.
  EXPECT_EQ(1, engine.use_count());
  engine->get(3, agent.url("/quick"));
  EXPECT_EQ(3u, engine->completions().size());
  EXPECT_EQ(0u, loggedErrors(capture));
  gate->open();
}

TEST_F(HttpsEngineTest, CompletionThatThrowsFailsTheEngineAndCompletesTheRest) {
  ScopedLogCapture capture;
  const std::shared_ptr<Gate> gate = std::make_shared<Gate>();
  agent.answer("GET", "/quick", FakeHttpReply::status(200, "q"));
  agent.answer("GET", "/hold", FakeHttpReply::status(200, "late").waitFor(gate));
  // The exception leaves the callback on the worker thread, where nothing in the test could catch
  // it. The engine has to contain it.
  engine->setHook([](RecordingEngine&, const Completion& completion) {
    if (completion.id == 2) throw std::runtime_error("callback failed");
  });
  engine->get(1, agent.url("/hold"));
  ASSERT_TRUE(agent.waitForRequests(1));
  engine->get(2, agent.url("/quick"));
  // Two completions are expected: the one whose hook threw, which was recorded all the same, and
  // the held one that the failing engine then finishes.
  ASSERT_TRUE(engine->waitFor(2));
  EXPECT_TRUE(noResponse(engine->completions()[1]));
  // Matches on logger and text without fixing the level, which is why loggedWarning is not used.
  EXPECT_TRUE(capture->waitFor([](const CapturedLog& record) {
    return record.source == kEngineLogger &&
           record.text.find("callback failed") != std::string::npos;
  }));
  engine->stop();
  EXPECT_EQ(1, engine.use_count());
  engine->get(3, agent.url("/quick"));
  // A failed and stopped engine still answers a send at once, so the rule of one completion per
  // request survives the failure.
  EXPECT_EQ(3u, engine->completions().size());
  gate->open();
}

TEST_F(HttpsEngineTest, SendRacingStopCompletesEveryRequestExactlyOnce) {
  agent.answer("GET", "/fast", FakeHttpReply::status(200, "f"));
  const unsigned int kThreads = 4;
  const unsigned int kEach = 25;
  // Counts sends that have returned, across the four threads, so that stop() can be timed to fall
  // among them.
  std::atomic<unsigned int> sent(0);
  std::vector<std::thread> senders;
  for (unsigned int t = 0; t < kThreads; ++t) {
    senders.emplace_back([&, t] {
      for (unsigned int i = 0; i < kEach; ++i) {
        // Gives each request its own id from 0 to 99: thread 2 with i = 3 uses 53. A lost or
        // doubled completion can then be traced to one request.
        engine->get(t * kEach + i, agent.url("/fast"));
        ++sent;
      }
    });
  }
  // stop() comes once 50 of the 100 sends have returned, so the remaining ones may fall before,
  // during or after it.
  ASSERT_TRUE(waitUntil([&] { return sent.load() >= kThreads * kEach / 2; }));
  engine->stop();
  // The senders use locals of this test by reference and may still be sending after stop(), so
  // they are joined before the totals are judged.
  for (std::thread& sender : senders) sender.join();
  ASSERT_TRUE(engine->waitFor(kThreads * kEach));
  const auto byId = engine->byId();
  // 100 distinct ids with one entry each rules out a loss masked by a duplicate. Whether a request
  // got a response or not depends on the race and is not checked.
  ASSERT_EQ(kThreads * kEach, byId.size());
  for (const auto& entry : byId) EXPECT_EQ(1u, entry.second.size()) << entry.first;
  EXPECT_EQ(kThreads * kEach, engine->completions().size());
}

TEST_F(HttpsEngineTest, StoppedEngineIsFreedOnceTheLastOwnerLetsGo) {
  agent.answer("GET", "/x", FakeHttpReply::status(200, "x"));
  fetch(agent.url("/x"));
  // A weak pointer does not count as an owner, so it can watch the engine without keeping it
  // alive.
  const boost::weak_ptr<RecordingEngine> weak = engine;
  engine->stop();
  engine.reset();
  // Polls, which leaves time for a reference held on another thread to be dropped.
  EXPECT_TRUE(waitUntil([&] { return weak.expired(); }));
  engine = boost::make_shared<RecordingEngine>();  // for TearDown
}

// ---------------------------------------------------------------------------
// Host names: looked up on a thread of their own, never by libcurl (in the
// tests' network namespace the system's resolver knows none of these names).

const char* const kAgentName = "agent.test";

std::string namedUrl(const std::string& name, const FakeAgent& agent, const std::string& path) {
  return std::string("https://") + name + ":" + std::to_string(agent.port()) + path;
}

TEST_F(HttpsEngineTest, AHostNameIsLookedUpOnceAndTheCertificateIsCheckedAgainstTheName) {
  FakeAgent named("127.0.0.1", 0, kAgentName);
  named.answer("GET", "/x", FakeHttpReply::status(200, "named"));
  agent.answer("GET", "/x", FakeHttpReply::status(200, "numeric"));
  // Shared and atomic because the look-up runs on a thread other than the one that reads the
  // count. The look-up's copy also keeps the counter alive on its own.
  const std::shared_ptr<std::atomic<int> > lookups = std::make_shared<std::atomic<int> >(0);
  const util::HostEndpoints toNamed = numericEndpoints(named.host(), named.port());
  // "wrong.test" leads to the fake agent whose certificate names its address only.
  const util::HostEndpoints toNumeric = numericEndpoints(agent.host(), agent.port());
  const std::string namedPort = std::to_string(named.port());
  const std::string numericPort = std::to_string(agent.port());
  // Captures by value so that the function owns what it needs and does not depend on this test's
  // locals.
  engine->setHostLookup([=](const std::string& host, const std::string& service,
                            boost::system::error_code&) {
    ++*lookups;
    // The service passed to the look-up is the URL's port as text, so it tells which of the two
    // agents the name was meant for.
    EXPECT_EQ(host == kAgentName ? namedPort : numericPort, service);
    return host == kAgentName ? toNamed : toNumeric;
  });
  for (int i = 0; i < 2; ++i) {
    const Completion completion = fetch(namedUrl(kAgentName, named, "/x"));
    EXPECT_EQ("HTTP/1.1 200 OK", completion.statusLine);
    EXPECT_EQ("named", completion.body);
  }
  EXPECT_EQ(1, lookups->load()) << "the addresses are kept for the next transfer";
  EXPECT_EQ("numeric", fetch(agent.url("/x")).body);
  EXPECT_EQ(1, lookups->load()) << "a numeric host is not looked up";
  // The connection reaches an agent whose certificate is right for its address but not for
  // "wrong.test". Checking against the looked-up address instead of the name would wrongly
  // succeed.
  EXPECT_TRUE(noResponse(fetch(namedUrl("wrong.test", agent, "/x"))));
  EXPECT_EQ(2, lookups->load());
  // The one request is the numeric fetch made above.
  EXPECT_EQ(1u, agent.requests().size()) << "the misnamed agent got nothing";
}

TEST_F(HttpsEngineTest, ANameThatCannotBeLookedUpCompletesAsNoResponse) {
  ScopedLogCapture capture;
  engine->setHostLookup(
      [](const std::string&, const std::string&, boost::system::error_code& error) {
        // A failed look-up is reported through the error code, and the empty endpoint list goes
        // with it.
        error = boost::asio::error::host_not_found;
        return util::HostEndpoints();
      });
  EXPECT_TRUE(noResponse(fetch(namedUrl(kAgentName, agent, "/x"))));
  EXPECT_TRUE(loggedWarning(capture, "the host name agent.test cannot be looked up"));
  EXPECT_EQ(0u, agent.connections());
}

// A name server that never answers holds only the transfers to its name, and
// those only until their connection step's time is up: the look-up itself is
// never waited for, by the worker or by stop().
TEST_F(HttpsEngineTest, AStuckLookUpHoldsOnlyItsTransfersUntilTheirConnectTime) {
  ScopedLogCapture capture;
  SilentNameServer silent;
  agent.answer("GET", "/x", FakeHttpReply::status(200, "x"));
  const std::string named = namedUrl(SilentNameServer::host(), agent, "/x");
  const Clock::time_point sent = Clock::now();
  engine->get(1, named);
  // Waits until the name server has been asked, so the second transfer meets a look-up that is
  // already under way.
  ASSERT_TRUE(silent.waitForLookups(1));
  engine->get(2, named);
  // A numeric host's transfer goes on meanwhile.
  Clock::time_point numeric = Clock::now();
  engine->get(3, agent.url("/x"));
  ASSERT_TRUE(engine->waitFor(1));
  const double during = secondsSince(numeric);
  // Transfer 3 was sent last and must complete first, which proves that the look-up does not block
  // the worker.
  EXPECT_EQ(3u, engine->completions()[0].id);
  EXPECT_EQ("HTTP/1.1 200 OK", engine->completions()[0].statusLine);
  EXPECT_LT(during, 5.0);
  // Both named transfers end at their connect time, with one look-up for both.
  ASSERT_TRUE(engine->waitFor(3));
  const double held = secondsSince(sent);
  for (unsigned int id = 1; id <= 2; ++id) EXPECT_TRUE(noResponse(engine->byId()[id].at(0)));
  // The lower bound shows that the named transfers were held for the full connect time. The upper
  // one allows 10 seconds for a slow machine.
  EXPECT_GE(held, static_cast<double>(RecordingEngine::kConnectTimeoutSeconds));
  EXPECT_LT(held, RecordingEngine::kConnectTimeoutSeconds + 10.0);
  // The second transfer joined the pending look-up instead of starting its own.
  EXPECT_EQ(1u, silent.lookups());
  EXPECT_TRUE(loggedWarning(capture, "the host name " + SilentNameServer::host() +
                                         " was not looked up in time"));
  // The look-up is still stuck: the worker goes on all the same.
  numeric = Clock::now();
  engine->get(4, agent.url("/x"));
  ASSERT_TRUE(engine->waitFor(4));
  const double after = secondsSince(numeric);
  EXPECT_EQ("HTTP/1.1 200 OK", engine->byId()[4].at(0).statusLine);
  EXPECT_LT(after, 5.0);
  const Clock::time_point stopping = Clock::now();
  engine->stop();
  const double stopped = secondsSince(stopping);
  // The look-up has still had no answer, so a stop() that waited for its thread would overrun this
  // bound.
  EXPECT_LT(stopped, 1.0);
  EXPECT_EQ(2u, agent.requests().size()) << "only the numeric transfers reached the agent";
  std::printf(
      "stuck look-up: numeric transfers took %.3f s and %.3f s, the named ones ended after "
      "%.3f s, stop took %.3f s\n",
      during, after, held, stopped);
}

TEST_F(HttpsEngineTest, StopDuringAStuckLookUpReturnsAtOnce) {
  SilentNameServer silent;
  engine->get(1, namedUrl(SilentNameServer::host(), agent, "/x"));
  // Without this wait stop() could come before the look-up began, and the test would pass without
  // trying the case it is for.
  ASSERT_TRUE(silent.waitForLookups(1));
  const Clock::time_point stopping = Clock::now();
  engine->stop();
  const double took = secondsSince(stopping);
  EXPECT_LT(took, 1.0);
  ASSERT_EQ(1u, engine->completions().size());
  EXPECT_TRUE(noResponse(engine->completions()[0]));
  EXPECT_EQ(0u, agent.connections());
  std::printf("stop during a stuck look-up took %.3f s\n", took);
}

// ---------------------------------------------------------------------------
// Deadlines.

TEST_F(HttpsEngineTest, ATransferEndsAtItsDeadlineWhereverItStands) {
  ScopedLogCapture capture;
  SilentNameServer silent;
  // 10 of 1000 bytes are sent and then nothing more. The connection stays open, so the deadline
  // and not a disconnect has to end the transfer.
  agent.answer("GET", "/stall", FakeHttpReply::status(200, std::string(1000, 's')).stallAfter(10));
  const boost::chrono::milliseconds wait(300);
  const Clock::time_point sent = Clock::now();
  // Stalled in the middle of its body, and held by its host name's look-up.
  engine->send(1, "GET", agent.url("/stall"), {}, {}, sent + wait);
  // Both transfers get the same absolute time point, so the time spent sending the first does not
  // extend the second's limit.
  engine->send(2, "GET", namedUrl(SilentNameServer::host(), agent, "/x"), {}, {},
               sent + wait);
  ASSERT_TRUE(engine->waitFor(2));
  const double took = secondsSince(sent);
  for (const Completion& completion : engine->completions()) EXPECT_TRUE(noResponse(completion));
  // Both bounds matter: a completion before 0.3 s would mean that a transfer failed for another
  // reason, and one after 5 s that the deadline was not what ended it.
  EXPECT_GE(took, 0.3);
  EXPECT_LT(took, 5.0);
  EXPECT_TRUE(agent.waitForDisconnects(1)) << "the stalled transfer's socket is closed";
  EXPECT_TRUE(loggedWarning(capture, "timed out"));
}

// ---------------------------------------------------------------------------
// Redirects to elsewhere.

struct ElsewhereCase {
  const char* name;
  const char* address;  // of the agent the redirect leads to
};

// Names the case in test output.
void PrintTo(const ElsewhereCase& c, std::ostream* os) { *os << c.name; }

class HttpsEngineRedirectElsewhere : public HttpsEngineTest,
                                     public ::testing::WithParamInterface<ElsewhereCase> {};

TEST_P(HttpsEngineRedirectElsewhere, IsRefusedAndTheOtherAgentGetsNothing) {
  ScopedLogCapture capture;
  // Since the certificate would be accepted, a failed handshake cannot be what keeps the request
  // away. The redirect rule has to do it.
  FakeAgent other(GetParam().address);  // trusted like the first
  other.answer("POST", "/network", FakeHttpReply::status(200, "taken"));
  // A 307 keeps the method and the body, so following it would send the password in the POST to
  // the other agent.
  agent.answer("POST", "/network", FakeHttpReply::redirect(other.url("/network"), 307));
  engine->send(1, "POST", agent.url("/network"), {"Content-Type: application/json"},
               bytes(R"({"password":"secret"})"));
  ASSERT_TRUE(engine->waitFor(1));
  EXPECT_TRUE(noResponse(engine->completions()[0]));
  EXPECT_EQ(1u, agent.requests().size());
  // The log names the refused target, so a maintainer can see where the redirect pointed.
  EXPECT_TRUE(loggedWarning(capture, "is not followed: " + other.url("/network")));
  engine->stop();
  // Checked after stop(), when no transfer is left that could still open a connection.
  EXPECT_EQ(0u, other.connections());
  EXPECT_TRUE(other.requests().empty());
}

INSTANTIATE_TEST_SUITE_P(Redirects, HttpsEngineRedirectElsewhere,
                         ::testing::Values(ElsewhereCase{"OtherHost", "127.0.0.3"},
                                           ElsewhereCase{"OtherPort", "127.0.0.1"}),
                         [](const ::testing::TestParamInfo<ElsewhereCase>& info) {
                           return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------
// Signals.

void knownSigpipeHandler(int) {}

// libcurl ignores SIGPIPE for the whole process while a handle with signals
// works, and so does the multi handle's own clean-up unless it was set up
// without them: another thread that looks at the disposition meanwhile (a
// JVM's signal check) sees it replaced.
TEST(HttpsEngineSignals, EnginesComingAndGoingNeverTouchTheSigpipeDisposition) {
  struct sigaction known;
  // A handler of the test's own makes any replacement recognisable, whether by SIG_IGN or by
  // SIG_DFL.
  known.sa_handler = &knownSigpipeHandler;
  sigemptyset(&known.sa_mask);
  known.sa_flags = 0;
  struct sigaction before;
  ASSERT_EQ(0, ::sigaction(SIGPIPE, &known, &before));
  std::atomic<bool> watching(true);
  std::atomic<int> replaced(0);
  std::atomic<int> samples(0);
  // Samples without a pause, because a replacement that is soon undone would leave no trace in a
  // single check at the end.
  std::thread watcher([&] {
    while (watching) {
      struct sigaction now;
      ::sigaction(SIGPIPE, nullptr, &now);
      if (now.sa_handler != &knownSigpipeHandler) ++replaced;
      ++samples;
    }
  });
  RefusingPort refusing;
  const std::string url =
      "https://" + refusing.host() + ":" + std::to_string(refusing.port()) + "/x";
  // Many cycles give the watcher a fair chance to meet a brief replacement. Of the 300 engines,
  // 100 run a transfer and 200 just start and stop.
  for (int cycle = 0; cycle < 300; ++cycle) {
    const boost::shared_ptr<RecordingEngine> engine = boost::make_shared<RecordingEngine>();
    engine->start();
    if (cycle % 3 == 0) {  // one that ran a transfer, two that never sent one
      engine->get(1, url);
      EXPECT_TRUE(engine->waitFor(1));
    }
    engine->stop();
  }
  watching = false;
  // The watcher must have ended before the old disposition is put back, or it would count that
  // change as a replacement.
  watcher.join();
  // Filled by the same call that restores the former disposition, so it holds what was in force
  // right up to the end of the test.
  struct sigaction after;
  ::sigaction(SIGPIPE, &before, &after);
  // The number of samples is printed on failure to show how often the disposition was seen
  // replaced in relation to the looks taken.
  EXPECT_EQ(0, replaced.load()) << "of " << samples.load() << " samples";
  EXPECT_EQ(&knownSigpipeHandler, after.sa_handler);
}

}  // namespace
