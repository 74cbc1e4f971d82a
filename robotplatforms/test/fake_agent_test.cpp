// The fake agent's own scripting, seen through the transfer engine.

#include "fake_agent.h"

#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "https_engine_test_support.h"

namespace {

using https_test::Completion;
using https_test::RecordingEngine;
using nubo::testing::FakeAgent;
using nubo::testing::FakeHttpReply;
using nubo::testing::FakeHttpRequest;

// Each test gets its own agent and its own started engine, so scripts, recorded requests and
// connection counts start afresh. Requests go through fetch one at a time, which keeps the
// recorded order predictable.
class FakeAgentTest : public ::testing::Test {
protected:
  FakeAgentTest() : engine(boost::make_shared<RecordingEngine>()) { engine->start(); }
  ~FakeAgentTest() override { engine->stop(); }

  Completion fetch(const std::string& path, const std::string& method = "GET",
                   const std::string& body = std::string()) {
    // The number of completions so far serves twice: as the id of the new request and, plus one,
    // as the count to wait for.
    const std::size_t before = engine->completions().size();
    engine->send(static_cast<unsigned int>(before), method, agent.url(path), {},
                 std::vector<unsigned char>(body.begin(), body.end()));
    EXPECT_TRUE(engine->waitFor(before + 1));
    return engine->completions().back();
  }

  // Declared before the engine, so it is destroyed after the engine reference is released; the
  // destructor body has already stopped the engine by then.
  FakeAgent agent;
  boost::shared_ptr<RecordingEngine> engine;
};

TEST_F(FakeAgentTest, ScriptsMatchMethodAndPathWithoutTheQuery) {
  agent.answer("GET", "/a", FakeHttpReply::status(200, "get a"));
  agent.answer("PUT", "/a", FakeHttpReply::status(202, "put a"));
  EXPECT_EQ("get a", fetch("/a?kind=10").body);
  EXPECT_EQ("put a", fetch("/a", "PUT").body);
  const Completion unscripted = fetch("/b?x=1", "DELETE");
  EXPECT_EQ("HTTP/1.1 404 Not Found", unscripted.statusLine);
  // The query is left out of the message as it is for matching, while the recorded request below
  // still has it.
  EXPECT_EQ("no script for DELETE /b", unscripted.body);
  EXPECT_EQ("kind=10", agent.requests()[0].query());
}

TEST_F(FakeAgentTest, RepliesInTurnRepeatTheLast) {
  agent.answerInTurn("GET", "/status",
                     {FakeHttpReply::status(200, "running"), FakeHttpReply::status(200, "done")});
  EXPECT_EQ("running", fetch("/status").body);
  EXPECT_EQ("done", fetch("/status").body);
  EXPECT_EQ("done", fetch("/status").body);
}

TEST_F(FakeAgentTest, ResponderSeesTheRequest) {
  agent.respond("POST", "/echo", [](const FakeHttpRequest& request) {
    return FakeHttpReply::json(request.json()["value"]);
  });
  EXPECT_EQ("[1,2]\n", fetch("/echo", "POST", "{\"value\":[1,2]}").body);
}

TEST_F(FakeAgentTest, ClosingAnswerEndsTheConnection) {
  agent.answer("GET", "/last", FakeHttpReply::status(200, "bye").closeAfter());
  agent.answer("GET", "/next", FakeHttpReply::status(200, "hi"));
  EXPECT_EQ("bye", fetch("/last").body);
  // The disconnect is seen asynchronously. Waiting for it here keeps the next request from racing
  // with the closing connection, so the counts below can be exact.
  EXPECT_TRUE(agent.waitForDisconnects(1));
  EXPECT_EQ("hi", fetch("/next").body);
  EXPECT_EQ(2u, agent.connections());
  EXPECT_EQ(2, agent.requests()[1].connection);
}

}  // namespace
