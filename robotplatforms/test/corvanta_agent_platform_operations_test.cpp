// Every operation of the agent platform facade against a fake agent over
// loopback TLS: the request it sends (method, path, body) and what reaches
// the caller. The same rows then run on a disconnected facade (each fails at
// once and sends nothing) and on an empty one ("empty handle").

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <boost/optional.hpp>
#include <gtest/gtest.h>
#include <json/json.h>

#include "fake_agent.h"
#include "features/location_provider/bitmap_map.h"
#include "features/system_resource/laser_point_records.h"
#include "map_stream_support.h"
#include "motion_feature_test_support.h"
#include "nubo/robot_platforms/agent/corvanta_agent_platform.h"
#include "nubo/robot_platforms/agent/corvanta_https_client.h"
#include "platform_samples_test_support.h"
#include "system/serialization/json/json_convert.h"
#include "system/serialization/json/json_helpers.h"
#include "system_feature_test_support.h"

namespace {

using nubo::actions::MoveAction;
using nubo::actions::SweepMoveAction;
using nubo::core::Line;
using nubo::core::Location;
using nubo::core::Point;
using nubo::core::Pose;
using nubo::core::Rotation;
using nubo::robot_platforms::CorvantaAgentPlatform;
using nubo::robot_platforms::detail::CorvantaHttpsClient;
using nubo::testing::FakeAgent;
using nubo::testing::FakeHttpReply;
using nubo::testing::FakeHttpRequest;
using nubo::testing::jsonOf;
using nubo::testing::sameJson;
using nubo::testing::Thrown;
using nubo::testing::thrownBy;
using nubo::testing::throws;
using namespace platform_samples;
namespace json = nubo::system::serialization::json;
namespace ap = nubo::features::artifact_provider;
namespace lp = nubo::features::location_provider;
namespace mp = nubo::features::motion_planner;
namespace sr = nubo::features::system_resource;
namespace is = nubo::features::impact_sensor;
namespace po = nubo::robot_platforms::detail::objects;
typedef CorvantaAgentPlatform::Rectangle Rectangle;
typedef Json::Value J;
// Runs one operation and checks its result. The same function is called on a connected, a
// disconnected and an empty facade, so it must take all it needs from its captures and the facade
// passed in.
typedef std::function<void(CorvantaAgentPlatform&)> Act;

// ---- Sample values ----------------------------------------------------------------

const char* const kTwoLinesText =
    R"([{"id":7,"startp":{"x":0.5,"y":1.5},"endp":{"x":2.5,"y":-3.5}},)"
    R"({"id":9,"startp":{"x":-1.0,"y":0.25},"endp":{"x":4.0,"y":8.0}}])";

// The JSON text of the byte-array form of some bytes (a quoted string).
std::string bytesText(const std::vector<unsigned char>& bytes) {
  // The quotes are added by hand because callers splice the result into JSON text as a string
  // value, for example after "laser_points":.
  return "\"" + json::toString(json::Serializer<std::vector<unsigned char> >::serialize(bytes)) +
         "\"";
}

// Checks lines decoded from kTwoLinesText. The ASSERT leaves only this helper, not the calling
// test, but that is enough to keep the indexing below within bounds.
void expectTwoLines(const std::vector<Line>& lines) {
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ(7, lines[0].id());
  EXPECT_EQ(-3.5f, lines[0].endP().y());
  EXPECT_EQ(9, lines[1].id());
}

// Builds a JSON reply. Rows that test a refusal pass a blank text with a status such as 403, and
// the status alone must then decide which exception the caller sees.
FakeHttpReply answer(const std::string& text, int status = 200) {
  FakeHttpReply reply(status);
  reply.header("Content-Type", "application/json").body(text);
  return reply;
}

// ---- The table --------------------------------------------------------------------

// One facade operation with sample arguments: the request it must send (an
// empty method for none), the agent's answer, the call with its checks of
// the result and what it must throw. `body` is compared as JSON when it is
// not null; kNoBody stands for a request without a body.
struct AgentCase {
  // Becomes the test name suffix in three suites, so it must be unique and hold only letters,
  // digits and underscores. EmptyAgentPlatformTest also picks out "getSDKVersion" by this text, so
  // renaming that row would break it.
  std::string name;
  // Decides more than the verb: both the connected and the disconnected test branch on whether it
  // is empty to know if a request is due.
  std::string method;
  // Compared with the whole request target, so an unexpected query string would fail the row too.
  std::string path;
  J body;
  // Registered with the fake agent before the call; not used by rows that send nothing.
  FakeHttpReply reply;
  Act act;
  // Applies to the connected facade. A default value means that no exception is expected. The
  // disconnected suite replaces it with a connection failure for rows that send, and the empty
  // suite ignores it.
  Thrown thrown;
};

// Lets GoogleTest print the row's name in failure messages in place of a byte dump of the struct.
void PrintTo(const AgentCase& row, std::ostream* os) { *os << row.name; }

// A JSON string used as a marker. expectBody tests for it before comparing JSON, so a row cannot
// use this exact string as a real expected body.
const J kNoBody("<no body>");
// A default Json::Value is null, which expectBody takes as "do not check". A body that must be
// JSON null therefore cannot be expressed by this value.
const J kAnyBody;

// Builds a row that sends one request. The common prefix is added here, so "action/robottrack" is
// expected as "/corvanta/action/robottrack". Leaving out the last argument means the call must not
// throw.
AgentCase one(const std::string& name, const std::string& method, const std::string& path,
              const J& body, const FakeHttpReply& reply, Act act, Thrown thrown = Thrown()) {
  return AgentCase{name, method, "/corvanta/" + path, body, reply, act, thrown};
}

// Builds a row for a call that must be answered or refused locally. The blank method is what tells
// the tests to expect no request; the body and reply are placeholders.
AgentCase none(const std::string& name, Act act, Thrown thrown = Thrown()) {
  return AgentCase{name, "", "", kAnyBody, FakeHttpReply(), act, thrown};
}

// Both replies have status 200. A "false" is an ordinary answer that must reach the caller as a
// return value, in contrast to an error status, which must become an exception.
const FakeHttpReply kTrue = answer("true");
const FakeHttpReply kFalse = answer("false");

// Lines and walls. The usage argument selects the path: a virtual track goes to "track" or
// "tracks", a virtual wall to "movewall". A usage with no path, here 7, must be refused with
// std::invalid_argument before anything is sent.
std::vector<AgentCase> artifactCases() {
  return {
      one("getLines", "GET", "artifactprovider/tracks", kNoBody, answer(kTwoLinesText),
          [](CorvantaAgentPlatform& p) {
            // The sample has negative and fractional coordinates and ids that do not start at 0,
            // so swapped fields or list positions used as ids would show up.
            expectTwoLines(p.getLines(ap::ArtifactUsageVirtualTrack));
          }),
      none(
          "getLines_of_a_usage_without_a_path",
          [](CorvantaAgentPlatform& p) { p.getLines(ap::ArtifactUsage(7)); },
          throws("std::invalid_argument", "usage")),
      one("getWalls", "GET", "artifactprovider/walls", kNoBody, answer(kTwoLinesText),
          [](CorvantaAgentPlatform& p) { expectTwoLines(p.getWalls()); }),
      one("addLine", "PUT", "artifactprovider/track",
          jsonOf(R"({"id":7,"startp":{"x":0.5,"y":1.5},"endp":{"x":2.5,"y":-3.5}})"), kTrue,
          [](CorvantaAgentPlatform& p) {
            // A single line is sent as a bare object, while the list forms below send an array.
            EXPECT_TRUE(p.addLine(ap::ArtifactUsageVirtualTrack, kLineA));
          }),
      one("addWall", "PUT", "artifactprovider/wall", kAnyBody, kFalse,
          [](CorvantaAgentPlatform& p) { EXPECT_FALSE(p.addWall(kLineB)); }),
      one("addLines", "PUT", "artifactprovider/tracks", jsonOf(kTwoLinesText), kTrue,
          [](CorvantaAgentPlatform& p) {
            // The expected body is the same text that getLines receives, which ties the encoding
            // and the decoding of lines to one form.
            EXPECT_TRUE(p.addLines(ap::ArtifactUsageVirtualTrack, {kLineA, kLineB}));
          }),
      one("addLines_of_none_is_sent_without_a_body", "PUT", "artifactprovider/tracks", kNoBody,
          kTrue,
          [](CorvantaAgentPlatform& p) {
            // An empty track list still costs a request, without a body, and the agent's answer is
            // returned. The empty wall list further down differs: it returns true at once and
            // sends nothing.
            EXPECT_TRUE(p.addLines(ap::ArtifactUsageVirtualTrack, {}));
          }),
      one("addWalls", "PUT", "artifactprovider/walls", jsonOf(kTwoLinesText), kTrue,
          [](CorvantaAgentPlatform& p) {
            EXPECT_TRUE(p.addWalls({kLineA, kLineB}));
          }),
      none("addWalls_of_none_sends_nothing",
           [](CorvantaAgentPlatform& p) { EXPECT_TRUE(p.addWalls({})); }),
      one("removeLineById", "DELETE", "artifactprovider/track", J(4000000000u), kTrue,
          [](CorvantaAgentPlatform& p) {
            // 4000000000 is above 2147483647, the largest signed 32-bit value, so the row fails if
            // the id passes through a signed int on its way to the body.
            EXPECT_TRUE(p.removeLineById(ap::ArtifactUsageVirtualTrack, 4000000000u));
          }),
      one("clearWallById", "DELETE", "artifactprovider/wall", J(4), kTrue,
          [](CorvantaAgentPlatform& p) { EXPECT_TRUE(p.clearWallById(4u)); }),
      one("clearLines", "DELETE", "artifactprovider/tracks", kNoBody, kFalse,
          [](CorvantaAgentPlatform& p) {
            // The agent's "false" must come back as false, without an exception.
            EXPECT_FALSE(p.clearLines(ap::ArtifactUsageVirtualTrack));
          }),
      one("clearWalls", "DELETE", "artifactprovider/walls", kNoBody, kTrue,
          [](CorvantaAgentPlatform& p) { EXPECT_TRUE(p.clearWalls()); }),
      one("moveLine", "PUT", "artifactprovider/movewall", kAnyBody, kTrue,
          [](CorvantaAgentPlatform& p) {
            // The wall usage must select "movewall"; the list row below uses the track usage and
            // expects "movetracks".
            EXPECT_TRUE(p.moveLine(ap::ArtifactUsageVirtualWall, kLineA));
          }),
      one(
          "moveLines_refused_with_a_status", "PUT", "artifactprovider/movetracks",
          jsonOf(kTwoLinesText), answer("", 403),
          [](CorvantaAgentPlatform& p) {
            // The return value is not checked because status 403 must raise an exception first.
            p.moveLines(ap::ArtifactUsageVirtualTrack, {kLineA, kLineB});
          },
          throws("HttpForbiddenException", "forbidden")),
  };
}

// Maps, poses and localization. Map kinds travel as numbers: the sweep map is sent as 10 and the
// UWB map as 20. clearMap without an argument must send the explore map's 0 and not leave the body
// out, so the agent is told which map to clear.
std::vector<AgentCase> locationCases() {
  return {
      none("getAvailableMaps",
           [](CorvantaAgentPlatform& p) {
             // The list is fixed in the client, so this row expects the same answer on a
             // disconnected facade.
             EXPECT_EQ(std::vector<lp::MapType>{lp::MapTypeBitmap8Bit}, p.getAvailableMaps());
           }),
      one("getMap", "GET", "locationprovider/map",
          jsonOf(R"({"area":{"height":20.0,"width":10.0,"x":1.5,"y":2.5},"kind":10,)"
                 R"("partially":false,"type":0})"),
          answer(sampleMapBytes()),
          [](CorvantaAgentPlatform& p) {
            // The rectangle is given as x, y, width, height, and four different values (1.5, 2.5,
            // 10, 20) make a swapped pair visible in the expected request body.
            const lp::Map map =
                p.getMap(lp::MapTypeBitmap8Bit, Rectangle(1.5f, 2.5f, 10, 20), lp::MapKindSweepMap);
            // Without an implementation the map has no dimension or data to read, so the test
            // stops here.
            ASSERT_TRUE(map.getImpl());
            EXPECT_EQ(3, map.getMapDimension().x());
            EXPECT_EQ(kCells, map.getMapData());
          }),
      one(
          "getMap_not_found", "GET", "locationprovider/map", kAnyBody, answer("", 404),
          [](CorvantaAgentPlatform& p) {
            // The arguments play no part; the row shows that a 404 is reported as an exception and
            // not as an empty map.
            p.getMap(lp::MapTypeBitmap8Bit, Rectangle(0, 0, 1, 1), lp::MapKindExploreMap);
          },
          throws("HttpNotFoundException", "not found")),
      one("setMap", "POST", "locationprovider/map", kAnyBody, kTrue,
          [](CorvantaAgentPlatform& p) {
            // The body is not compared in this row, which checks the method, the path and the
            // returned answer.
            EXPECT_TRUE(p.setMap(sampleMap(), lp::MapTypeBitmap8Bit, lp::MapKindUwbMap, true));
          }),
      one("setMapAndPose", "POST", "locationprovider/mapandpose", kAnyBody, kFalse,
          [](CorvantaAgentPlatform& p) {
            // The pose goes together with the map in one request; the test's check for exactly one
            // request would catch a separate setPose.
            EXPECT_FALSE(p.setMapAndPose(kPose, sampleMap(), lp::MapTypeBitmap8Bit,
                                         lp::MapKindExploreMap, false));
          }),
      one("getKnownArea", "GET", "locationprovider/knownarea",
          jsonOf(R"({"kind":10,"partially":false,"type":0})"),
          answer(R"({"min_x":-1.5,"min_y":-2.5,"max_x":3.5,"max_y":4.5})"),
          [](CorvantaAgentPlatform& p) {
            // The agent answers with corners and the facade converts them to an origin with a
            // size: width is 3.5 - (-1.5) = 5 and height is 4.5 - (-2.5) = 7.
            const Rectangle area = p.getKnownArea(lp::MapTypeBitmap8Bit, lp::MapKindSweepMap);
            EXPECT_EQ(-1.5f, area.x());
            EXPECT_EQ(-2.5f, area.y());
            EXPECT_EQ(5.0f, area.width());
            EXPECT_EQ(7.0f, area.height());
          }),
      one("clearMap_clears_the_explore_map", "DELETE", "locationprovider/map", J(0), kTrue,
          [](CorvantaAgentPlatform& p) { EXPECT_TRUE(p.clearMap()); }),
      one("clearMap_of_a_kind", "DELETE", "locationprovider/map", J(10), kFalse,
          [](CorvantaAgentPlatform& p) { EXPECT_FALSE(p.clearMap(lp::MapKindSweepMap)); }),
      one("getLocation", "GET", "locationprovider/location", kNoBody,
          answer(R"({"x":1.25,"y":-2.5})"),
          [](CorvantaAgentPlatform& p) { EXPECT_EQ(Location(1.25, -2.5, 0), p.getLocation()); }),
      one("getPose", "GET", "locationprovider/pose", kNoBody, answer(kPoseText),
          [](CorvantaAgentPlatform& p) { EXPECT_EQ(kPose, p.getPose()); }),
      one(
          "getPose_of_a_body_that_is_not_a_pose", "GET", "locationprovider/pose", kNoBody,
          answer("[1,2]"), [](CorvantaAgentPlatform& p) { p.getPose(); },
          throws("ParseInvalidException", "parse invalid")),
      one(
          "getPose_with_an_unusual_error_status", "GET", "locationprovider/pose", kNoBody,
          answer("", 418), [](CorvantaAgentPlatform& p) { p.getPose(); },
          throws("HttpInternalServerErrorException", "internal server error")),
      one("setPose", "POST", "locationprovider/pose", jsonOf(kPoseText), kTrue,
          [](CorvantaAgentPlatform& p) { EXPECT_TRUE(p.setPose(kPose)); }),
      one("getMapLocalization", "GET", "locationprovider/maplocalization", kNoBody, kTrue,
          [](CorvantaAgentPlatform& p) { EXPECT_TRUE(p.getMapLocalization()); }),
      one("setMapLocalization", "PUT", "locationprovider/maplocalization", J(true), kTrue,
          [](CorvantaAgentPlatform& p) { EXPECT_TRUE(p.setMapLocalization(true)); }),
      one("getMapUpdate", "GET", "locationprovider/mapupdate", J(10), kFalse,
          [](CorvantaAgentPlatform& p) { EXPECT_FALSE(p.getMapUpdate(lp::MapKindSweepMap)); }),
      one("setMapUpdate", "PUT", "locationprovider/mapupdate",
          jsonOf(R"({"kind":20,"value":false})"), kTrue,
          [](CorvantaAgentPlatform& p) { EXPECT_TRUE(p.setMapUpdate(false, lp::MapKindUwbMap)); }),
      one("getLocalizationQuality", "GET", "locationprovider/localizationquality", kNoBody,
          answer("87"),
          [](CorvantaAgentPlatform& p) { EXPECT_EQ(87, p.getLocalizationQuality()); }),
      one("getAuxLocation", "GET", "locationprovider/auxlocation", kNoBody,
          answer(R"({"id":3,"location":{"x":1.5,"y":2.5},"circular_error_probability":0.25,)"
                 R"("tags":["a"]})"),
          [](CorvantaAgentPlatform& p) {
            // The id and the second coordinate come from different nesting levels of the reply, so
            // both levels must be decoded.
            const lp::PointPDF point = p.getAuxLocation();
            EXPECT_EQ(3u, point.id);
            EXPECT_EQ(2.5, point.location.y());
          }),
      one("getHomePose", "GET", "locationprovider/homepose", kNoBody,
          answer(R"({"x":2.5,"y":0.5,"yaw":1.5})"),
          [](CorvantaAgentPlatform& p) {
            // Starts from a default pose, so the values below can only have come from the reply.
            Pose pose;
            EXPECT_TRUE(p.getHomePose(pose));
            EXPECT_EQ(2.5, pose.x());
            EXPECT_EQ(1.5, pose.yaw());
          }),
      one("getHomePose_without_one", "GET", "locationprovider/homepose", kNoBody,
          answer(R"({"optional":false})"),
          [](CorvantaAgentPlatform& p) {
            // Starts from a known pose to show that the output argument is left as it was when the
            // agent has no home pose. The reply {"optional":false} is how the agent says so.
            Pose pose = kPose;
            EXPECT_FALSE(p.getHomePose(pose));
            EXPECT_EQ(kPose, pose);
          }),
      one("setHomePose", "PUT", "locationprovider/sethomepose", jsonOf(kPoseText), kTrue,
          [](CorvantaAgentPlatform& p) { EXPECT_TRUE(p.setHomePose(kPose)); }),
  };
}

// Move and rotate operations plus path queries. Most rows leave the body unchecked and concentrate
// on which path an overload uses and on the action built from the reply. Location and direction
// overloads of the same name must reach the same path with and without options.
std::vector<AgentCase> motionCases() {
  // The lambdas below capture this by value, because they run long after this function has
  // returned.
  const std::vector<Location> targets = {Location(1.25, 4.5, 3.0), Location(-0.5, 2.0, 0.0)};
  const FakeHttpReply move = answer(kMoveActionText);
  // Checks the id and name of the action made from the shared reply. It is copied into each lambda
  // for the same reason as the targets.
  const auto isMove = [](MoveAction action) { expectAction(action, 77, "MoveAction"); };
  return {
      one("moveTo_locations_with_flags", "POST", "motionplanner/movetoaction", kAnyBody, move,
          [targets, isMove](CorvantaAgentPlatform& p) { isMove(p.moveTo(targets, false, false)); }),
      one("moveTo_location_appending", "POST", "motionplanner/movetoaction", kAnyBody, move,
          [targets, isMove](CorvantaAgentPlatform& p) {
            // The single-location overload goes to the same path as the list overload.
            isMove(p.moveTo(targets[0], true, false));
          }),
      one("moveTo_locations_with_options", "POST", "motionplanner/movetoaction", kAnyBody, move,
          [targets, isMove](CorvantaAgentPlatform& p) {
            // The third argument is a yaw given beside the options; this overload must still end
            // up as one request to the same path.
            isMove(p.moveTo(targets, options(mp::MoveOptionFlagAppending), 0.25f));
          }),
      one(
          "moveTo_location_with_options_bad_request", "POST", "motionplanner/movetoaction",
          kAnyBody, answer("", 400),
          [targets](CorvantaAgentPlatform& p) {
            // The options overload for a single location, refused with status 400, so no action is
            // returned to check.
            p.moveTo(targets[0], options(mp::MoveOptionFlagMilestone), 0.25f);
          },
          throws("HttpBadRequestException", "bad request")),
      one("moveBy_direction", "PUT", "motionplanner/movebyaction", kAnyBody, move,
          [isMove](CorvantaAgentPlatform& p) {
            // A direction and an angle share the path "movebyaction"; the rows below cover the
            // other overloads of moveBy.
            isMove(p.moveBy(nubo::core::Direction(nubo::core::TURN_RIGHT)));
          }),
      one("moveBy_direction_with_options", "PUT", "motionplanner/movebyaction", kAnyBody, move,
          [isMove](CorvantaAgentPlatform& p) {
            isMove(p.moveBy(nubo::core::Direction(nubo::core::BACKWARD),
                            options(mp::MoveOptionFlagPrecise)));
          }),
      one("moveBy_theta", "PUT", "motionplanner/movebyaction", kAnyBody, move,
          [isMove](CorvantaAgentPlatform& p) {
            // A float picks the angle overload. Passing a Direction here would repeat the row
            // above.
            isMove(p.moveBy(0.75f, options(mp::MoveOptionFlagPrecise)));
          }),
      one("rotateTo", "PUT", "motionplanner/rotatetoaction", kAnyBody, move,
          [isMove](CorvantaAgentPlatform& p) { isMove(p.rotateTo(Rotation(1.5, 0.25, 0.5))); }),
      one("rotateTo_with_options", "PUT", "motionplanner/rotatetoaction", kAnyBody, move,
          [isMove](CorvantaAgentPlatform& p) {
            // rotateTo is a PUT to "rotatetoaction", whereas the relative rotate below is a POST
            // to "rotateaction"; the two are easily mixed up.
            isMove(p.rotateTo(Rotation(1.5, 0, 0), options(mp::MoveOptionFlagWithYaw)));
          }),
      one("rotate", "POST", "motionplanner/rotateaction", kAnyBody, move,
          [isMove](CorvantaAgentPlatform& p) { isMove(p.rotate(Rotation(-0.5, 1, 1))); }),
      one("rotate_with_options", "POST", "motionplanner/rotateaction", kAnyBody, move,
          [isMove](CorvantaAgentPlatform& p) {
            isMove(p.rotate(Rotation(-0.5, 0, 0), options(mp::MoveOptionFlagMilestone)));
          }),
      one("recoverLocalization", "POST", "motionplanner/localizationrecoveryaction", kAnyBody, move,
          [isMove](CorvantaAgentPlatform& p) {
            // Both the search area and the options are passed; the outcome must be an ordinary
            // move action handle.
            isMove(p.recoverLocalization(Rectangle(-1.5f, 0.5f, 4.0f, 2.25f),
                                         mp::RecoverLocalizationOptions(30)));
          }),
      one("getCurrentAction", "GET", "motionplanner/currentaction", kNoBody, move,
          [isMove](CorvantaAgentPlatform& p) { isMove(p.getCurrentAction()); }),
      one("searchPath", "GET", "motionplanner/path", jsonOf(R"({"x":1.5,"y":2.5})"),
          answer(R"({"path_points":[[1.0,2.0]]})"),
          [](CorvantaAgentPlatform& p) {
            // The third coordinate, 3.5, is dropped: the expected body holds just x and y.
            expectPoints({{1.0, 2.0}}, p.searchPath(Location(1.5, 2.5, 3.5)));
          }),
      one("getRobotTrack", "GET", "action/robottrack", jsonOf(R"({"count":50})"),
          answer(R"({"path_points":[[0.5,0.5],[1.0,1.5]]})"),
          [](CorvantaAgentPlatform& p) {
            // The count goes out as asked, but the result has as many points as the agent
            // returned, here two for a count of 50.
            expectPoints({{0.5, 0.5}, {1.0, 1.5}}, p.getRobotTrack(50));
          }),
  };
}

// Sweeping and regions. Several operations that change regions are sent as GET with a JSON body,
// and the rows pin that form. The goHome reply carries the name "x" with type 3, yet the action
// must be called "BackHomeAction", since the type decides the name.
std::vector<AgentCase> sweepCases() {
  const FakeHttpReply sweep = answer(kSweepActionText);
  // Also fixes the static type: the lambda accepts a SweepMoveAction, so an operation that
  // returned a plain MoveAction could fail to compile here.
  const auto isSweep = [](SweepMoveAction action) { expectAction(action, 78, "SweepAction"); };
  // The body {"regions":[region]} is shared by the single and the list forms of insert and update,
  // so the single forms must wrap their region in an array of one.
  J oneRegion(Json::objectValue);
  oneRegion["regions"].append(jsonOf(kRegionText));
  return {
      one("startSweep", "POST", "motionplanner/sweepaction", kNoBody, sweep,
          [isSweep](CorvantaAgentPlatform& p) { isSweep(p.startSweep()); }),
      one("sweepSpot", "POST", "motionplanner/sweepspot", jsonOf(R"({"point":{"x":1.5,"y":2.5}})"),
          sweep,
          [isSweep](CorvantaAgentPlatform& p) { isSweep(p.sweepSpot(Location(1.5, 2.5, 9.0))); }),
      one("goHome", "PUT", "motionplanner/gohomeaction", kNoBody,
          answer(R"({"timestamp":5,"id":79,"action_name":"x","action_type":3})"),
          [](CorvantaAgentPlatform& p) { expectAction(p.goHome(), 79, "BackHomeAction"); }),
      one("getSweepArea", "GET", "motionplanner/getsweeparea", kNoBody, answer("3.5"),
          [](CorvantaAgentPlatform& p) { EXPECT_EQ(3.5f, p.getSweepArea()); }),
      one("startRegionSweep", "GET", "motionplanner/startregionsweep",
          jsonOf(R"({"ids":[1,4000000000],"numbers":[3,4]})"), sweep,
          [isSweep](CorvantaAgentPlatform& p) {
            // The two lists are sent as separate arrays in the given order. The large id checks
            // again that ids stay unsigned.
            isSweep(p.startRegionSweep({1u, 4000000000u}, {3u, 4u}));
          }),
      one("insertRegion", "GET", "motionplanner/insertregions", oneRegion, answer(""),
          [](CorvantaAgentPlatform& p) { p.insertRegion(sampleRegion()); }),
      one("insertRegions", "GET", "motionplanner/insertregions", oneRegion, answer(""),
          [](CorvantaAgentPlatform& p) { p.insertRegions({sampleRegion()}); }),
      one("removeRegion", "GET", "motionplanner/removeregions", jsonOf(R"({"ids":[5]})"),
          answer(""), [](CorvantaAgentPlatform& p) { p.removeRegion(5u); }),
      one(
          "removeRegions_failing", "GET", "motionplanner/removeregions", jsonOf(R"({"ids":[1,2]})"),
          answer("", 500),
          [](CorvantaAgentPlatform& p) {
            // insertRegion, updateRegion and the like return nothing, so an exception is the
            // caller's sole sign that status 500 came back.
            p.removeRegions({1u, 2u});
          },
          throws("HttpInternalServerErrorException", "internal server error")),
      one("updateRegion", "GET", "motionplanner/updateregions", oneRegion, answer(""),
          [](CorvantaAgentPlatform& p) { p.updateRegion(sampleRegion()); }),
      one("updateRegions", "GET", "motionplanner/updateregions", oneRegion, answer(""),
          [](CorvantaAgentPlatform& p) { p.updateRegions({sampleRegion()}); }),
      one("getRegions", "GET", "motionplanner/getregions", kNoBody,
          answer(std::string("[") + kRegionText + "]"),
          [](CorvantaAgentPlatform& p) {
            // The region in the reply is the same text used as the request body of the insert
            // rows, so both directions share one form.
            const std::vector<nubo::features::Region> got = p.getRegions();
            ASSERT_EQ(1u, got.size());
            EXPECT_EQ("kitchen", got[0].label);
          }),
      one("getSweepingRegions", "GET", "motionplanner/getsweepingregions", kNoBody, answer("[]"),
          [](CorvantaAgentPlatform& p) { EXPECT_TRUE(p.getSweepingRegions().empty()); }),
      one("startFollowPathSweep", "POST", "motionplanner/startfollowpathsweep", kAnyBody, sweep,
          [isSweep](CorvantaAgentPlatform& p) {
            // The path is built from locations with different third coordinates, 5 and 0; the body
            // is left unchecked.
            isSweep(p.startFollowPathSweep(
                mp::Path(std::vector<Location>{Location(1, 2, 5), Location(3.5, 4.5, 0)})));
          }),
      one("getPaintedSweepPath", "GET", "getpaintedsweeppath", kNoBody,
          answer(R"({"path_points":[[2.0,3.0]]})"),
          [](CorvantaAgentPlatform& p) {
            // This path sits directly under the common prefix, without a "motionplanner" part like
            // its neighbours.
            expectPoints({{2.0, 3.0}}, p.getPaintedSweepPath());
          }),
  };
}

// Power, device, network and diagnostics. The heartbeat rows expect UnauthorizedRequestException
// without a request: the facade has these methods but refuses them itself.
std::vector<AgentCase> systemCases() {
  // The payload inside the reply is a string holding encoded bytes, so the JSON is assembled from
  // text around bytesText.
  const std::string kbusReply = R"({"result":3,"payload":)" + bytesText({1, 2}) + "}";
  std::vector<unsigned char> records;
  // Packs one valid and one invalid point into the record form that the getLaserScan reply carries
  // as a string. The vector is used up while the row is built, so no lambda needs to capture it.
  sr::appendLaserPointRecords(
      {nubo::core::LaserPoint(2.5f, 0.5f, true), nubo::core::LaserPoint(0.0f, 1.0f, false)},
      records);
  return {
      // The four power readings: one request of their own each, never the
      // aggregate system-resource record.
      one("getBatteryPercentage", "GET", "systemresource/batterypercentage", kNoBody, answer("80"),
          [](CorvantaAgentPlatform& p) { EXPECT_EQ(80, p.getBatteryPercentage()); }),
      one("getBatteryIsCharging", "GET", "systemresource/charging", kNoBody, kTrue,
          [](CorvantaAgentPlatform& p) { EXPECT_TRUE(p.getBatteryIsCharging()); }),
      one("getDCIsConnected", "GET", "systemresource/dc", kNoBody, kFalse,
          [](CorvantaAgentPlatform& p) { EXPECT_FALSE(p.getDCIsConnected()); }),
      one("getBoardTemperature", "GET", "systemresource/boardtemperature", kNoBody, answer("41"),
          [](CorvantaAgentPlatform& p) { EXPECT_EQ(41, p.getBoardTemperature()); }),
      one("getPowerStatus", "GET", "systemresource/powerstatus", kNoBody,
          answer(R"({"batteryPercentage":55,"isCharging":true,"isDCConnected":false,)"
                 R"("dockingStatus":"on_dock","sleepMode":"awake","powerStage":"running"})"),
          [](CorvantaAgentPlatform& p) {
            // Two fields are sampled; the reply as a whole still has to decode, including its
            // three text-valued states.
            const sr::PowerStatus status = p.getPowerStatus();
            EXPECT_EQ(55, status.batteryPercentage);
            EXPECT_TRUE(status.isCharging);
          }),
      one("wakeUp", "POST", "systemresource/wakeup", kNoBody, answer(""),
          [](CorvantaAgentPlatform& p) { p.wakeUp(); }),
      one("getTAVVersion_gives_the_text", "GET", "systemresource/tavversion", kNoBody,
          answer(R"("1.2.3")"),
          [](CorvantaAgentPlatform& p) { EXPECT_EQ("1.2.3", p.getTAVVersion()); }),
      one("getLaserScan", "GET", "systemresource/laserscan", kNoBody,
          answer(R"({"x":1.5,"y":-0.5,"yaw":0.25,"timestamp":7,"laser_points":)" +
                 bytesText(records) + "}"),
          [](CorvantaAgentPlatform& p) {
            const sr::LaserScan got = p.getLaserScan();
            // Invalid points must be kept: the second record is marked false and is still counted.
            ASSERT_EQ(2u, got.getLaserPoints().size());
            EXPECT_EQ(2.5f, got.getLaserPoints()[0].distance());
            // The pose fields lie beside "laser_points" in the reply, not in an object of their
            // own.
            EXPECT_EQ(0.25, got.getLaserPointsPose().yaw());
          }),
      one("restartModule", "POST", "systemresource/restartmodule", jsonOf(R"({"restartMode":1})"),
          kTrue,
          [](CorvantaAgentPlatform& p) { EXPECT_TRUE(p.restartModule(sr::RestartMode(1))); }),
      one("setSystemParameter", "POST", "systemresource/systemparameter",
          jsonOf(R"({"param":"base.max_speed","value":"0.5"})"), kTrue,
          [](CorvantaAgentPlatform& p) {
            // The value is sent as the string "0.5", not as a number, because the interface takes
            // both the name and the value as text.
            EXPECT_TRUE(p.setSystemParameter("base.max_speed", "0.5"));
          }),
      one("getSystemParameter", "GET", "systemresource/systemparameter",
          jsonOf(R"({"param":"base.max_speed"})"), answer(R"("0.5")"),
          [](CorvantaAgentPlatform& p) {
            // The reply is a quoted JSON string; the caller must get the text without the quotes.
            EXPECT_EQ("0.5", p.getSystemParameter("base.max_speed"));
          }),
      one("updateBinaryConfig", "POST", "systemresource/updatebinaryconfig",
          jsonOf(R"({"config_to_update":{"a":1}})"), kTrue,
          [](CorvantaAgentPlatform& p) {
            // The caller passes just the configuration; the facade must wrap it under
            // "config_to_update".
            EXPECT_TRUE(p.updateBinaryConfig(jsonOf(R"({"a":1})")));
          }),
      one("shutdownCorvcore", "POST", "corvcore/shutdowncorvcore", kAnyBody, kTrue,
          [](CorvantaAgentPlatform& p) {
            nubo::core::CorvcoreShutdownParam param;
            // The accessor returns a reference, so the parameter is set by assigning to the call.
            param.restartTimeIntervalMinute() = 15;
            EXPECT_TRUE(p.shutdownCorvcore(param));
          }),
      one("getDeviceInfo", "GET", "systemresource/deviceinfo", kNoBody,
          answer(R"({"deviceID":"D1","modelId":4,"modelName":"M","manufacturerId":2,)"
                 R"("manufacturerName":"Brenwix","hardwareVersion":"h1","softwareVersion":"s2"})"),
          [](CorvantaAgentPlatform& p) { EXPECT_EQ("D1", p.getDeviceInfo().deviceID()); }),
      one("getRobotHealth", "GET", "systemresource/getrobothealth", kNoBody,
          answer(R"({"hasWarning":true,"hasError":false,"hasFatal":false,"baseError":[]})"),
          [](CorvantaAgentPlatform& p) { EXPECT_TRUE(p.getRobotHealth().hasWarning); }),
      one("clearRobotHealth", "POST", "systemresource/clearrobothealth", J(-3), answer(""),
          [](CorvantaAgentPlatform& p) { p.clearRobotHealth(-3); }),
      one(
          "clearRobotHealth_refused", "POST", "systemresource/clearrobothealth", J(4),
          answer("", 401), [](CorvantaAgentPlatform& p) { p.clearRobotHealth(4); },
          throws("HttpUnauthorizedException", "unauthorized")),
      one("configurateNetwork_joining_a_named_network", "POST", "systemresource/confignetwork",
          jsonOf(R"({"networkmode":1,"option":{"channel":"6","ssid":"lab"}})"), kFalse,
          [](CorvantaAgentPlatform& p) {
            // The options are given in another order than in the expected body; this does not
            // matter, as bodies are compared as JSON. With an ssid present the request is sent and
            // the agent's "false" is passed on.
            EXPECT_FALSE(
                p.configurateNetwork(sr::NetworkMode(1), {{"ssid", "lab"}, {"channel", "6"}}));
          }),
      none("configurateNetwork_joining_without_ssid_sends_nothing",
           [](CorvantaAgentPlatform& p) {
             // Without an ssid the facade answers false by itself. The caller cannot tell this
             // from a refusal by the agent; the request count is what separates the two rows.
             EXPECT_FALSE(p.configurateNetwork(sr::NetworkMode(1), {{"channel", "6"}}));
           }),
      none("configurateNetwork_joining_an_empty_ssid_sends_nothing",
           [](CorvantaAgentPlatform& p) {
             EXPECT_FALSE(p.configurateNetwork(sr::NetworkMode(1), {{"ssid", ""}}));
           }),
      one("configurateNetwork_of_another_mode", "POST", "systemresource/confignetwork",
          jsonOf(R"({"networkmode":0,"option":null})"), kTrue,
          [](CorvantaAgentPlatform& p) {
            // The ssid requirement does not hold for mode 0. An empty option map is sent as null,
            // not as an empty object.
            EXPECT_TRUE(p.configurateNetwork(sr::NetworkMode(0), {}));
          }),
      one("getNetworkStatus", "GET", "systemresource/getnetworkstatus", kNoBody,
          answer(R"({"networkstatus":{"ssid":"lab"}})"),
          [](CorvantaAgentPlatform& p) {
            // The fields under "networkstatus" end up in the options map; at() throws if the key
            // is absent, which would fail the row.
            EXPECT_EQ("lab", p.getNetworkStatus().options.at("ssid"));
          }),
      none(
          "startHeartBeat_is_not_offered", [](CorvantaAgentPlatform& p) { p.startHeartBeat(5000); },
          throws("UnauthorizedRequestException", "")),
      none(
          "refreshHeartBeat_is_not_offered",
          [](CorvantaAgentPlatform& p) { p.refreshHeartBeat(3); },
          throws("UnauthorizedRequestException", "")),
      none(
          "stopHeartBeat_is_not_offered", [](CorvantaAgentPlatform& p) { p.stopHeartBeat(3); },
          throws("UnauthorizedRequestException", "")),
      one("voiceRespond", "GET", "systemresource/voicerespond", kNoBody, answer(""),
          [](CorvantaAgentPlatform& p) { p.voiceRespond(); }),
      one("getOperationAuditLogs", "GET", "systemresource/operationauditlogs", kNoBody,
          answer(R"([{"timestamp":5,"peer_ip":"127.0.0.1","level":2,"source":"app",)"
                 R"("content":"moved","timestampstr":"t5"}])"),
          [](CorvantaAgentPlatform& p) {
            const std::vector<sr::OperationAuditLog> logs = p.getOperationAuditLogs();
            // Guards the index on the next line when the list comes back empty.
            ASSERT_EQ(1u, logs.size());
            EXPECT_EQ("moved", logs[0].content);
          }),
      one("sendAndRecvUserDefinedKBUSMessage", "GET",
          "systemresource/sendandrecvuserdefinedkbusmessage", kAnyBody, answer(kbusReply),
          [](CorvantaAgentPlatform& p) {
            const unsigned char data[] = {9, 8, 7};
            // Starts with a byte in it, so the final comparison shows that the reply's payload
            // replaces the old contents and is not appended to them.
            std::vector<unsigned char> received = {5};
            EXPECT_EQ(3, p.sendAndRecvUserDefinedKBUSMessage(data, 3, received));
            EXPECT_EQ((std::vector<unsigned char>{1, 2}), received);
          }),
  };
}

// These operations return a success flag and deliver their data through an output argument. The
// replies have three shapes: an array, an object keyed by sensor id, and a bare number.
std::vector<AgentCase> sensorCases() {
  return {
      one("getSensors", "GET", "impactsensor/sensors", kNoBody,
          answer(R"([{"id":1,"pose":{"x":0.25,"y":0.0,"z":0.0,"yaw":1.5,"pitch":0.0,"roll":0.0},)"
                 R"("type":1,"refreshFreq":10.5}])"),
          [](CorvantaAgentPlatform& p) {
            // Starts with three default entries, so a result of one shows that the vector is
            // replaced, not extended.
            std::vector<is::ImpactSensorInfo> sensors(3);
            EXPECT_TRUE(p.getSensors(sensors));
            ASSERT_EQ(1u, sensors.size());
            EXPECT_EQ(1, sensors[0].id);
          }),
      one("getSensorValues", "GET", "impactsensor/sensorvalues", kNoBody,
          answer(R"({"3":0.5,"x":1.0})"),
          [](CorvantaAgentPlatform& p) {
            // The reply has the keys "3" and "x". The first becomes the integer key 3; the second
            // is no number and must be skipped without failing the call, which leaves one entry.
            std::map<int, is::ImpactSensorValue> values;
            EXPECT_TRUE(p.getSensorValues(values));
            ASSERT_EQ(1u, values.size());
            EXPECT_EQ(0.5f, values.at(3).value);
          }),
      one("getSensorValues_of_chosen_sensors", "GET", "impactsensor/sensorvalues",
          jsonOf(R"({"sensors":[1,-3]})"),
          answer(R"([{"time":1,"value":0.25},{"time":2,"value":0.75}])"),
          [](CorvantaAgentPlatform& p) {
            // This overload asks for chosen ids and receives an array without ids, so a caller
            // matches values to sensors by position. The negative id must be sent unchanged.
            std::vector<is::ImpactSensorValue> values;
            EXPECT_TRUE(p.getSensorValues({1, -3}, values));
            ASSERT_EQ(2u, values.size());
            EXPECT_EQ(0.75f, values[1].value);
          }),
      one("getSensorValue", "GET", "impactsensor/sensorvalue", jsonOf(R"({"sensorId":3})"),
          answer("1.5"),
          [](CorvantaAgentPlatform& p) {
            // The reply is just the number 1.5, with no time beside it, so only the value is
            // checked.
            is::ImpactSensorValue value;
            EXPECT_TRUE(p.getSensorValue(3, value));
            EXPECT_EQ(1.5f, value.value);
          }),
  };
}

// Scheduled tasks and firmware. The device part of these paths is the fixed text "0000", and the
// task id is appended to the path for single-task operations, even when it is negative, as in
// "scheduled-tasks/-4".
std::vector<AgentCase> taskAndFirmwareCases() {
  // One task serves the add and update rows and, through its JSON form below, the replies of the
  // get rows.
  po::ScheduledTask task;
  task.id = 12;
  task.year = 2027;
  task.month = 3;
  task.day = 4;
  task.hour = 5;
  task.minute = 6;
  task.maxWorkMinute = 45;
  task.enabled = true;
  task.repeat = 31;
  task.task = "sweep";
  // The separate date fields are joined into one text: 2027, 3, 4, 5, 6 become
  // "2027-03-04T05:06:00Z", padded to two digits and with seconds of 00.
  const J taskForm = jsonOf(R"({"id":12,"startDate":"2027-03-04T05:06:00Z","enabled":true,)"
                            R"("repeat":31,"task":"sweep","maxWorkMinute":45})");
  // Reads the joined date back into its five fields. Month, day, hour and minute are 3, 4, 5 and
  // 6, so a shift by one field would be noticed.
  const auto expectTask = [](const po::ScheduledTask& got) {
    EXPECT_EQ(12, got.id);
    EXPECT_EQ(2027, got.year);
    EXPECT_EQ(3, got.month);
    EXPECT_EQ(4, got.day);
    EXPECT_EQ(5, got.hour);
    EXPECT_EQ(6, got.minute);
    EXPECT_EQ(45, got.maxWorkMinute);
    EXPECT_TRUE(got.enabled);
    EXPECT_EQ(31, got.repeat);
    EXPECT_EQ("sweep", got.task);
  };
  // FastWriter ends its text with a newline. That is harmless inside the array reply below, where
  // JSON treats it as white space.
  const std::string taskText = Json::FastWriter().write(taskForm);
  return {
      one("addScheduledTask", "POST", "api/device/0000/scheduled-tasks", taskForm, kTrue,
          [task](CorvantaAgentPlatform& p) { EXPECT_TRUE(p.addScheduledTask(task)); }),
      one("addScheduledTask_declined", "POST", "api/device/0000/scheduled-tasks", taskForm, kFalse,
          [task](CorvantaAgentPlatform& p) { EXPECT_FALSE(p.addScheduledTask(task)); }),
      one("deleteScheduledTask", "DELETE", "api/device/0000/scheduled-tasks/12", kNoBody, kTrue,
          [](CorvantaAgentPlatform& p) { EXPECT_TRUE(p.deleteScheduledTask(12)); }),
      one(
          "deleteScheduledTask_not_found", "DELETE", "api/device/0000/scheduled-tasks/-4", kNoBody,
          answer("", 404), [](CorvantaAgentPlatform& p) { p.deleteScheduledTask(-4); },
          throws("HttpNotFoundException", "not found")),
      one("getScheduledTask", "GET", "api/device/0000/scheduled-tasks/12", kNoBody,
          answer(taskText),
          [expectTask](CorvantaAgentPlatform& p) { expectTask(p.getScheduledTask(12)); }),
      one(
          "getScheduledTask_refused", "GET", "api/device/0000/scheduled-tasks/13", kNoBody,
          answer("", 400), [](CorvantaAgentPlatform& p) { p.getScheduledTask(13); },
          throws("HttpBadRequestException", "bad request")),
      one("getScheduledTasks", "GET", "api/device/0000/scheduled-tasks", kNoBody,
          answer("[" + taskText + "]"),
          [expectTask](CorvantaAgentPlatform& p) {
            const std::vector<po::ScheduledTask> tasks = p.getScheduledTasks();
            // Ends this check early on an empty list, before the first element is used.
            ASSERT_EQ(1u, tasks.size());
            expectTask(tasks[0]);
          }),
      one("getScheduledTasks_of_none", "GET", "api/device/0000/scheduled-tasks", kNoBody,
          answer("[]"),
          [](CorvantaAgentPlatform& p) { EXPECT_TRUE(p.getScheduledTasks().empty()); }),
      one("updateScheduledTask_gives_the_stored_task", "PUT", "api/device/0000/scheduled-tasks/12",
          taskForm,
          answer(R"({"id":12,"startDate":"2028-01-02T03:04:59Z","enabled":false,"repeat":0,)"
                 R"("task":"mop","maxWorkMinute":5})"),
          [task](CorvantaAgentPlatform& p) {
            // The reply differs from the task passed in, so these checks prove that the caller
            // gets the agent's stored version and not its own argument back. The time 03:04:59
            // must give minute 4: the seconds are cut off, not rounded.
            const po::ScheduledTask got = p.updateScheduledTask(task);
            EXPECT_EQ(2028, got.year);
            EXPECT_EQ(1, got.month);
            EXPECT_EQ(2, got.day);
            EXPECT_EQ(3, got.hour);
            EXPECT_EQ(4, got.minute);
            EXPECT_FALSE(got.enabled);
            EXPECT_EQ("mop", got.task);
          }),
      one("updateScheduledTask_with_a_date_that_does_not_parse", "PUT",
          "api/device/0000/scheduled-tasks/12", taskForm,
          answer(R"({"id":12,"startDate":"soon","enabled":true,"repeat":2,"task":"t",)"
                 R"("maxWorkMinute":9})"),
          [task](CorvantaAgentPlatform& p) {
            // A start date such as "soon" does not raise an error. The five date fields become 0
            // while the rest of the task is still read, so a caller has to recognise an unusable
            // date by its zeros.
            const po::ScheduledTask got = p.updateScheduledTask(task);
            EXPECT_EQ(0, got.year);
            EXPECT_EQ(0, got.month);
            EXPECT_EQ(0, got.day);
            EXPECT_EQ(0, got.hour);
            EXPECT_EQ(0, got.minute);
            EXPECT_EQ(9, got.maxWorkMinute);
            EXPECT_EQ(2, got.repeat);
          }),
      one("startFirmwareUpdate", "PUT", "api/device/0000/firmware/start-update", kNoBody, kTrue,
          [](CorvantaAgentPlatform& p) { EXPECT_TRUE(p.startFirmwareUpdate()); }),
      one("getUpdateInfo", "GET", "api/device/0000/firmware/info", kNoBody,
          answer(R"({"current_version":"1.0","new_version":"1.1",)"
                 R"("new_version_change_log":"fixes","new_version_release_date":"2027-01-01"})"),
          [](CorvantaAgentPlatform& p) {
            // All four texts are handed over as they are; the release date is not parsed.
            const po::UpdateInfo info = p.getUpdateInfo();
            EXPECT_EQ("1.0", info.current_version);
            EXPECT_EQ("1.1", info.new_version);
            EXPECT_EQ("fixes", info.new_version_change_log);
            EXPECT_EQ("2027-01-01", info.new_version_release_date);
          }),
      one("getFirmwareUpdateProgress", "GET", "api/device/0000/firmware/progress", kNoBody,
          answer(R"({"current_step":2,"current_step_name":"flash","current_step_progess":40,)"
                 R"("total_steps":3,"status":1})"),
          [](CorvantaAgentPlatform& p) {
            // The reply spells one key "current_step_progess", and the 40 checked below must be
            // read from that key. Changing the spelling in the sample would no longer match what
            // the facade reads.
            const po::UpdateProgress progress = p.getFirmwareUpdateProgress();
            EXPECT_EQ(2, progress.current_step);
            EXPECT_EQ("flash", progress.current_step_name);
            EXPECT_EQ(40u, progress.current_step_progress);
            EXPECT_EQ(3u, progress.total_steps);
            EXPECT_EQ(1, progress.status);
          }),
      none("getSDKVersion",
           [](CorvantaAgentPlatform& p) { EXPECT_EQ("2.6.6_rtm", p.getSDKVersion()); }),
  };
}

// Each of the three suites calls this for its own copy of the rows, so a row added to one of the
// parts runs on the connected, the disconnected and the empty facade without further work.
std::vector<AgentCase> allCases() {
  std::vector<AgentCase> all;
  for (const std::vector<AgentCase>& part :
       {artifactCases(), locationCases(), motionCases(), sweepCases(), systemCases(), sensorCases(),
        taskAndFirmwareCases()}) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

// Shared by the three suites, which keeps the same suffix for a row in each of them and makes
// results easy to compare.
std::string caseName(const ::testing::TestParamInfo<AgentCase>& info) { return info.param.name; }

// One fake agent and one platform connected to it for the whole suite (the
// agent records every request, so each row looks only at those it sent).
class AgentPlatformOperationTest : public ::testing::TestWithParam<AgentCase> {
public:
  static void SetUpTestSuite() {
    // Set before connect, so that the client already knows which CA file to use for the fake
    // agent's certificate.
    CorvantaHttpsClient::setDefaultCaPath(FakeAgent::caFile());
    agent_.reset(new FakeAgent());
    // connect needs the agent's host and port, so the agent has to be running first.
    platform_.reset(
        new CorvantaAgentPlatform(CorvantaAgentPlatform::connect(agent_->host(), agent_->port())));
  }
  static void TearDownTestSuite() {
    // Reverse order of creation: the platform lets go of its connection while the agent still
    // exists.
    platform_.reset();
    agent_.reset();
  }

protected:
  // Static because GoogleTest makes a new fixture object for each row, while the agent and the
  // platform must outlast all of them. Being inline, they need no definition outside the class.
  inline static std::unique_ptr<FakeAgent> agent_;
  inline static std::unique_ptr<CorvantaAgentPlatform> platform_;
};

void expectBody(const J& expected, const FakeHttpRequest& sent) {
  // This test has to come first, as it is what turns kAnyBody into "do not check".
  if (expected.isNull()) return;
  if (expected == kNoBody) {
    EXPECT_EQ("", sent.body);
    return;
  }
  // Compares parsed values, so key order and spacing do not matter. The raw text is printed on
  // failure because the parsed form may hide the difference.
  EXPECT_TRUE(sameJson(expected, sent.json())) << "sent " << sent.body;
}

TEST_P(AgentPlatformOperationTest, RequestAndOutcome) {
  const AgentCase& row = GetParam();
  // The reply must be in place before the operation runs, because the call below waits for it.
  if (!row.method.empty()) agent_->answer(row.method, row.path, row.reply);
  // The agent keeps requests from earlier rows, so this count is also the index of the request
  // this row is about to send.
  const std::size_t before = agent_->requests().size();

  // Turns an exception into a type and a message that can be compared. The checks on the returned
  // value have already run inside the row's own function at this point.
  const Thrown thrown = thrownBy([&] { row.act(*platform_); });
  // Compared for every row: when nothing should be thrown, this catches an unexpected exception as
  // well.
  EXPECT_EQ(row.thrown.type, thrown.type);
  EXPECT_EQ(row.thrown.message, thrown.message);

  if (row.method.empty()) {
    EXPECT_EQ(before, agent_->requests().size()) << "no request";
    return;
  }
  // Waits until the request is on record. ASSERT is needed because the checks below index into the
  // list.
  ASSERT_TRUE(agent_->waitForRequests(before + 1));
  const std::vector<FakeHttpRequest> requests = agent_->requests();
  // Waiting only proves that at least one request arrived; the exact count also rejects a second
  // one, such as a retry or an extra query.
  ASSERT_EQ(before + 1, requests.size()) << "one request";
  EXPECT_EQ(row.method, requests[before].method);
  // Method and target are checked apart from the registered reply, so a mismatch is reported with
  // the value that was actually sent.
  EXPECT_EQ(row.path, requests[before].target);
  expectBody(row.body, requests[before]);
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, AgentPlatformOperationTest,
                         ::testing::ValuesIn(allCases()), caseName);

// The same rows after disconnect: each operation that would send a request
// fails at once with the closed client's error, and nothing reaches the agent.
class DisconnectedAgentPlatformTest : public ::testing::TestWithParam<AgentCase> {
public:
  // Uses an agent of its own, separate from the connected suite, which is why the test can compare
  // its counters with zero.
  static void SetUpTestSuite() {
    CorvantaHttpsClient::setDefaultCaPath(FakeAgent::caFile());
    agent_.reset(new FakeAgent());
    platform_.reset(
        new CorvantaAgentPlatform(CorvantaAgentPlatform::connect(agent_->host(), agent_->port())));
    // Called while no operation has run yet. The test expects no connection at all on the agent's
    // side, so connect itself must not open one either.
    platform_->disconnect();
    platform_->disconnect();  // harmless
  }
  static void TearDownTestSuite() {
    // The same order as in the connected suite: the client side goes first, then the agent.
    platform_.reset();
    agent_.reset();
  }

protected:
  inline static std::unique_ptr<FakeAgent> agent_;
  inline static std::unique_ptr<CorvantaAgentPlatform> platform_;
};

TEST_P(DisconnectedAgentPlatformTest, FailsAtOnceWithoutARequest) {
  const AgentCase& row = GetParam();
  // A steady clock is used because changes to the system time must not affect the measured
  // duration.
  const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  const Thrown thrown = thrownBy([&] { row.act(*platform_); });
  const std::chrono::steady_clock::duration took = std::chrono::steady_clock::now() - start;
  if (row.method.empty()) {
    // Nothing is sent either way: the answer given without a request stays.
    EXPECT_EQ(row.thrown.type, thrown.type);
  } else {
    // This replaces whatever the row expects when connected, including rows that wait for an HTTP
    // error such as 404.
    EXPECT_EQ("ConnectionFailException", thrown.type);
    EXPECT_EQ("connection fail", thrown.message);
  }
  // The limit separates an immediate refusal from an attempt that runs into a network timeout, and
  // leaves room for a slow machine.
  EXPECT_LT(took, std::chrono::seconds(2));
  // These are totals since the suite began, so a request sent by one row would also fail the rows
  // after it.
  EXPECT_EQ(0u, agent_->requests().size());
  EXPECT_EQ(0u, agent_->connections());
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, DisconnectedAgentPlatformTest,
                         ::testing::ValuesIn(allCases()), caseName);

// And on an empty facade: everything but getSDKVersion is "empty handle".
class EmptyAgentPlatformTest : public ::testing::TestWithParam<AgentCase> {};

TEST_P(EmptyAgentPlatformTest, RefusesWithEmptyHandle) {
  const AgentCase& row = GetParam();
  // A default-constructed facade has no client behind it, so this suite needs no agent and no
  // shared setup.
  CorvantaAgentPlatform empty;
  const Thrown thrown = thrownBy([&] { row.act(empty); });
  // The version is the one answer available without an implementation. Rows that send nothing are
  // no exception: getAvailableMaps, the heartbeat calls and the empty wall list must all report
  // the empty handle instead of their usual outcome.
  if (row.name == "getSDKVersion") {
    EXPECT_EQ("", thrown.type);
  } else {
    // The handle is checked before the arguments, so getLines with an unsupported usage gives this
    // error here and not std::invalid_argument.
    EXPECT_EQ("OperationFailException", thrown.type);
    EXPECT_EQ("empty handle", thrown.message);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, EmptyAgentPlatformTest, ::testing::ValuesIn(allCases()),
                         caseName);

}  // namespace
