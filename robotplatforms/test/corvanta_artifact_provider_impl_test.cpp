// The artifact feature over the transport interface: each line operation is
// one request with the caller's arguments unchanged.

#include "nubo/robot_platforms/corvanta_artifact_provider_impl.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <json/json.h>

#include "core/core_json.h"
#include "core/line.h"
#include "system_feature_test_support.h"

namespace {

namespace ap = nubo::features::artifact_provider;
namespace json = nubo::system::serialization::json;
using nubo::core::Line;
using nubo::core::Point;
using nubo::robot_platforms::detail::CorvantaArtifactProviderImpl;
using nubo::testing::call;
using nubo::testing::callWith;
using nubo::testing::CompletionThread;
using nubo::testing::ConnectedClientTest;
using nubo::testing::FeatureCase;
using nubo::testing::parseJson;
using nubo::testing::protocolError;
using nubo::testing::RecordedCall;
using nubo::testing::RecordingTransport;
using nubo::testing::Reply;
using nubo::testing::Thrown;
using nubo::testing::throws;

// Cases are written against the base interface, so the concrete provider is named only in the
// factory lambda passed to runFeatureCase.
typedef nubo::features::detail::ArtifactProviderImpl Subject;
typedef FeatureCase<Subject> Case;
typedef std::vector<Line> Lines;

// Every coordinate here has an exact binary fraction, so the lines can go through JSON and back
// and still be compared with EXPECT_EQ rather than a tolerance. Keep that property when changing
// the numbers.
const Line kLineA(Point(0.5f, 1.5f), Point(2.5f, -3.5f), 7);
const Line kLineB(Point(-1.0f, 0.25f), Point(4.0f, 8.0f), 9);

// The recorded arguments: the usage, then the line, list or id.
Json::Value args(int usage, const Json::Value& second = Json::Value()) {
  // A null second argument is left out rather than appended as null: args(1) gives [1], while
  // args(0, form(kLineA)) gives a two-element array. An empty JSON array is not null, so it would
  // still be appended.
  Json::Value out(Json::arrayValue);
  out.append(usage);
  if (!second.isNull()) out.append(second);
  return out;
}

// Expected arguments are built with the library's own serializer, so the table checks which line
// is sent and in what position, not the field layout of a serialized line.
Json::Value form(const Line& line) { return json::Serializer<Line>::serialize(line); }
Json::Value form(const Lines& lines) { return json::Serializer<Lines>::serialize(lines); }

// Compares the id and one coordinate from each end, which is enough to tell kLineA (7, 0.5, -3.5)
// from kLineB (9, -1.0, 8.0) and so to notice a reordered list.
void expectLine(const Line& expected, const Line& line) {
  EXPECT_EQ(expected.id(), line.id());
  EXPECT_EQ(expected.startP().x(), line.startP().x());
  EXPECT_EQ(expected.endP().y(), line.endP().y());
}

// A flag operation answered with `answer`.
Case flagCase(const std::string& name, const std::string& operation, bool answer,
              const std::function<bool(Subject&)>& act, const Json::Value& arguments) {
  // The same answer is both programmed into the transport and expected from the call, so a false
  // must come back as a return value and not as an exception. The lambdas capture by value because
  // they run after this function's parameters are gone.
  return Case{name,
              [operation, answer](RecordingTransport& t) { t.setReply(operation, answer); },
              [act, answer](Subject& s) { EXPECT_EQ(answer, act(s)); },
              {callWith(operation, arguments)},
              {}};
}

// Each case lists its name, the transport setup, the call under test, the requests expected in
// order, and the expected exception, left empty when none should be thrown.
std::vector<Case> cases() {
  const ap::ArtifactUsage walls = ap::ArtifactUsageVirtualWall;
  const ap::ArtifactUsage tracks = ap::ArtifactUsageVirtualTrack;
  std::vector<Case> c;
  // No setup is needed because none of these calls may reach the transport; the empty request list
  // checks that.
  c.push_back(Case{"IdentityAndLifecycleSendNothing",
                   nullptr,
                   [](Subject& s) {
                     EXPECT_EQ("nubo.features.location_provider", s.featureId());
                     EXPECT_EQ("Artifact provider provides robot pose and environment maps",
                               s.description());
                     EXPECT_TRUE(s.dependencies().empty());
                     EXPECT_TRUE(s.initialize());
                     EXPECT_TRUE(s.finalize());
                   },
                   {},
                   {}});
  c.push_back(Case{"GetLinesOfWalls",
                   [](RecordingTransport& t) {
                     // The reply is completed from the worker thread, so the blocking getLines has
                     // to hand the result across threads.
                     t.setReply("asyncGetLines", Lines{kLineA, kLineB}, CompletionThread::Worker);
                   },
                   [walls](Subject& s) {
                     const Lines lines = s.getLines(walls);
                     // The size check must be fatal, since the indexing below would read past the
                     // end of a shorter list.
                     ASSERT_EQ(2u, lines.size());
                     expectLine(kLineA, lines[0]);
                     expectLine(kLineB, lines[1]);
                   },
                   {call("asyncGetLines", "[0]")},
                   {}});
  c.push_back(Case{"GetLinesOfTracksNoneIsAnEmptyList",
                   [](RecordingTransport& t) { t.setReply("asyncGetLines", Lines()); },
                   [tracks](Subject& s) { EXPECT_TRUE(s.getLines(tracks).empty()); },
                   {call("asyncGetLines", "[1]")},
                   {}});
  c.push_back(flagCase(
      "AddLine", "asyncAddLine", true, [walls](Subject& s) { return s.addLine(walls, kLineA); },
      args(0, form(kLineA))));
  c.push_back(flagCase(
      "AddLineRefusedByTheRobotIsFalse", "asyncAddLine", false,
      [tracks](Subject& s) { return s.addLine(tracks, kLineB); }, args(1, form(kLineB))));
  c.push_back(flagCase(
      "AddLines", "asyncAddLines", true,
      [walls](Subject& s) {
        return s.addLines(walls, Lines{kLineA, kLineB});
      },
      args(0, form(Lines{kLineA, kLineB}))));
  // An empty list is still forwarded as a request; the provider does not shortcut it to a local
  // result.
  c.push_back(flagCase(
      "AddLinesSendsAnEmptyList", "asyncAddLines", true,
      [tracks](Subject& s) { return s.addLines(tracks, Lines()); }, args(1, form(Lines()))));
  // Zero is an ordinary id and must not be taken for a missing one.
  c.push_back(flagCase(
      "RemoveLineByIdZero", "asyncRemoveLineById", true,
      [walls](Subject& s) { return s.removeLineById(walls, 0); }, parseJson("[0,0]")));
  // 4294967295 is the largest 32-bit unsigned value; passing through a signed int would turn it
  // into -1 and fail the comparison.
  c.push_back(flagCase(
      "RemoveLineByIdLargestId", "asyncRemoveLineById", true,
      [tracks](Subject& s) { return s.removeLineById(tracks, 4294967295u); },
      parseJson("[1,4294967295]")));
  c.push_back(flagCase(
      "ClearLines", "asyncClearLines", true, [tracks](Subject& s) { return s.clearLines(tracks); },
      parseJson("[1]")));
  c.push_back(flagCase(
      "MoveLine", "asyncMoveLine", true,
      [tracks](Subject& s) { return s.moveLine(tracks, kLineB); }, args(1, form(kLineB))));
  c.push_back(flagCase(
      "MoveLinesSendsAnEmptyList", "asyncMoveLines", false,
      [walls](Subject& s) { return s.moveLines(walls, Lines()); }, args(0, form(Lines()))));
  c.push_back(Case{"RefusedArgumentsThrow",
                   [](RecordingTransport& t) {
                     // The request is still recorded although it fails, and the protocol error
                     // surfaces from the blocking call as a typed exception.
                     t.setError("asyncAddLines", protocolError(10), CompletionThread::Worker);
                   },
                   [walls](Subject& s) { s.addLines(walls, Lines{kLineA}); },
                   {callWith("asyncAddLines", args(0, form(Lines{kLineA})))},
                   throws("InvalidArgumentsException", "invalid arguments")});
  c.push_back(Case{"WhatTheTransportThrowsWhileStartingPassesThrough",
                   [](RecordingTransport& t) {
                     // The script throws while the request is being started, before there is any
                     // reply to translate, so type and message must arrive unaltered. Usage 2 is
                     // neither walls (0) nor tracks (1), yet the provider forwards it and leaves
                     // the judgement to the transport.
                     t.setScript("asyncClearLines", [](const RecordedCall&) -> Reply {
                       throw std::invalid_argument("value");
                     });
                   },
                   [](Subject& s) { s.clearLines(ap::ArtifactUsage(2)); },
                   {call("asyncClearLines", "[2]")},
                   throws("std::invalid_argument", "value")});
  return c;
}

class ArtifactProviderTable : public ::testing::TestWithParam<Case> {};

TEST_P(ArtifactProviderTable, Operation) {
  nubo::testing::runFeatureCase(GetParam(), [](const boost::shared_ptr<RecordingTransport>& t) {
    return boost::shared_ptr<Subject>(boost::make_shared<CorvantaArtifactProviderImpl>(t));
  });
}

// Googletest needs the generated names to be unique and free of spaces and punctuation, which is
// why case names are single words.
INSTANTIATE_TEST_SUITE_P(CorvantaArtifactProviderImpl, ArtifactProviderTable,
                         ::testing::ValuesIn(cases()), nubo::testing::caseName<Subject>);

// Over the controller client: walls and tracks go out as their own
// commands; a usage without a wire form is refused before anything is sent.
class ArtifactProviderOverControllerTest : public ConnectedClientTest {};

TEST_F(ArtifactProviderOverControllerTest, RequestsRefusalAndTimeOut) {
  Json::Value walls(Json::objectValue);
  walls["lines"] = form(Lines{kLineA});
  fake.answer("getwalls", walls);
  fake.answer("addlines", parseJson(R"({"code":1})"));
  // Code 1 above becomes a true result, while code 0 with this codestr becomes an exception. No
  // answer is set for clearlines, which the timeout step below relies on.
  fake.answer("clearwallbyid", parseJson(R"({"code":0,"codestr":"invalid_arguments"})"));
  CorvantaArtifactProviderImpl artifacts(client);

  const Lines lines = artifacts.getLines(ap::ArtifactUsageVirtualWall);
  ASSERT_EQ(1u, lines.size());
  expectLine(kLineA, lines[0]);
  EXPECT_TRUE(artifacts.addLines(ap::ArtifactUsageVirtualTrack, Lines()));

  Thrown thrown =
      nubo::testing::thrownBy([&] { artifacts.removeLineById(ap::ArtifactUsageVirtualWall, 3); });
  EXPECT_EQ("InvalidArgumentsException", thrown.type);

  thrown = nubo::testing::thrownBy([&] { artifacts.getLines(ap::ArtifactUsage(2)); });
  EXPECT_EQ("std::invalid_argument", thrown.type);
  EXPECT_EQ("value", thrown.message);

  // Sharing the client puts this provider's request in the same record as the others; only its
  // time limit differs.
  CorvantaArtifactProviderImpl impatient(client, 200);
  thrown = nubo::testing::thrownBy([&] { impatient.clearLines(ap::ArtifactUsageVirtualTrack); });
  EXPECT_EQ("ConnectionTimeOutException", thrown.type);
  EXPECT_EQ("connection timeout", thrown.message);

  // The timed-out call can return before the fake has noted its request, so wait before reading.
  // Five calls were made, but the one with usage 2 sent nothing, leaving four.
  ASSERT_TRUE(fake.waitForRequests(4));
  const std::vector<Json::Value> requests = fake.requests();
  ASSERT_EQ(4u, requests.size());
  EXPECT_EQ("getwalls", requests[0]["command"].asString());
  EXPECT_EQ("addlines", requests[1]["command"].asString());
  EXPECT_EQ("virtual_track", requests[1]["args"]["usage"].asString());
  EXPECT_EQ("clearwallbyid", requests[2]["command"].asString());
  EXPECT_EQ(3, requests[2]["args"]["id"].asInt());
  EXPECT_EQ("clearlines", requests[3]["command"].asString());
}

}  // namespace
