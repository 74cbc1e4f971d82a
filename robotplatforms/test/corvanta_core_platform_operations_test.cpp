// Every operation of the controller platform facade against a fake controller
// on loopback: the frames it sends and what reaches the caller.

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>
#include <gtest/gtest.h>
#include <json/json.h>
#include <unistd.h>

#include "core/core_json.h"
#include "features/location_provider/bitmap_map.h"
#include "features/map_json.h"
#include "features/system_resource/laser_point_records.h"
#include "motion_feature_test_support.h"
#include "nubo/robot_platforms/corvanta_action_factory.h"
#include "nubo/robot_platforms/corvanta_core_platform.h"
#include "nubo/robot_platforms/corvanta_core_platform_impl.h"
#include "platform_samples_test_support.h"
#include "system/serialization/json/json_convert.h"
#include "system/serialization/json/json_helpers.h"
#include "system/util/file_utils.h"
#include "system_feature_test_support.h"

namespace {

using nubo::actions::MoveAction;
using nubo::actions::SweepMoveAction;
using nubo::core::Line;
using nubo::core::Location;
using nubo::core::Point;
using nubo::core::Pose;
using nubo::core::Rotation;
using nubo::robot_platforms::CorvantaCorePlatform;
using nubo::robot_platforms::detail::CorvantaCorePlatformImpl;
using nubo::testing::FakeController;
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
typedef CorvantaCorePlatform::Rectangle Rectangle;
typedef Json::Value J;

// ---- Sample values ----------------------------------------------------------------

const char* const kDoneTrue = R"({"code":1,"codestr":"done"})";
// Code 0 with the codestr "done" is a plain refusal: the rows that use it expect false from the
// call. Rows with another codestr, such as "operation_fail", expect an exception instead.
const char* const kDoneFalse = R"({"code":0,"codestr":"done"})";

// The expected JSON comes from the same serializers the library offers, so the rows check where a
// line is placed in the arguments and under which name, not how a single line is written.
J lineText(const Line& line) { return json::Serializer<Line>::serialize(line); }
J linesText(const std::vector<Line>& lines) {
  return json::Serializer<std::vector<Line> >::serialize(lines);
}
J bytesText(const std::vector<unsigned char>& bytes) {
  return json::Serializer<std::vector<unsigned char> >::serialize(bytes);
}

J mapForm() { return json::Serializer<lp::Map>::serialize(sampleMap()); }

// Takes the value by copy and returns the changed copy, so a shared sample can be extended without
// altering it for other rows.
J withMember(J value, const std::string& key, const J& member) {
  value[key] = member;
  return value;
}

// Gives access to operations that the rows call on the implementation rather than on the facade.
// The cast yields null for any other implementation, and the rows dereference the result without a
// check.
boost::shared_ptr<CorvantaCorePlatformImpl> implOf(const CorvantaCorePlatform& platform) {
  return boost::dynamic_pointer_cast<CorvantaCorePlatformImpl>(platform.getImpl());
}

// ---- The table --------------------------------------------------------------------

// A frame the fake controller must receive: its command and "args".
struct Frame {
  std::string command;
  // Null for a request without arguments. Reading a missing "args" member of a const Json::Value
  // also yields null, so an absent member and an explicit null count as the same.
  J args;
};

// One facade operation with sample arguments: the answers the fake
// controller gives (by command), the call with its checks of the result,
// the frames it must send in order, and what it must throw.
struct OperationCase {
  std::string name;
  // Registered with the fake just before the call runs. Empty for operations that should not send
  // a request.
  std::vector<std::pair<std::string, J> > answers;
  // Runs the operation and checks its result. An ASSERT in here leaves only this callback, so the
  // frames are still compared afterwards.
  std::function<void(CorvantaCorePlatform&)> act;
  // In sending order, without the getpose that closes each row.
  std::vector<Frame> frames;
  // A default Thrown stands for a call that returns normally.
  Thrown thrown;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in place
// of the raw bytes of the struct.
void PrintTo(const OperationCase& row, std::ostream* os) { *os << row.name; }

typedef std::function<void(CorvantaCorePlatform&)> Act;

// One request `command` with `args`, answered with `result`.
OperationCase one(const std::string& name, const std::string& command, const J& args,
                  const J& result, Act act, Thrown thrown = Thrown()) {
  // The command is used twice, as the key of the reply and as the expected frame, so the two can't
  // drift apart. Operations that need several replies or frames have to build their OperationCase
  // directly.
  return OperationCase{name, {{command, result}}, act, {Frame{command, args}}, thrown};
}

// No request at all.
OperationCase none(const std::string& name, Act act, Thrown thrown = Thrown()) {
  // With neither replies nor frames, the closing getpose must be the only request the fake has
  // seen. A stray request makes the count 2 instead of 1 and fails the row.
  return OperationCase{name, {}, act, {}, thrown};
}

// A default Json::Value is null, the expected "args" of requests that carry none.
const J kNull;

// Line operations name their usage in the arguments. Reading, adding and clearing walls have
// commands of their own, and the adding ones still carry the usage "virtual_wall".
std::vector<OperationCase> artifactCases() {
  const J two = linesText({kLineA, kLineB});
  const J linesReply = withMember(J(Json::objectValue), "lines", two);
  // Builds the common argument shape of a usage plus one more member, which is "line", "lines" or
  // "id" depending on the command.
  auto usageWith = [](const char* usage, const std::string& key, const J& value) {
    J args(Json::objectValue);
    args["usage"] = usage;
    args[key] = value;
    return args;
  };
  // The rows capture this helper by value, because their callbacks run long after this function
  // has returned.
  const auto expectTwo = [](const std::vector<Line>& lines) {
    // Stops before the indexing below if the reply was read with the wrong number of lines.
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(7, lines[0].id());
    EXPECT_EQ(-3.5f, lines[0].endP().y());
    EXPECT_EQ(9, lines[1].id());
  };
  // Usage 7 has no name on the wire, so its row expects std::invalid_argument with no request
  // sent. Clearing lines with the wall usage is turned into clearwalls, which takes no arguments,
  // so it must produce the same frame as clearWalls.
  return {
      one("getLines", "getlines", jsonOf(R"({"usage":"virtual_track"})"), linesReply,
          [expectTwo](CorvantaCorePlatform& p) {
            expectTwo(p.getLines(ap::ArtifactUsageVirtualTrack));
          }),
      none(
          "getLines_of_a_usage_without_a_wire_form",
          [](CorvantaCorePlatform& p) { p.getLines(ap::ArtifactUsage(7)); },
          throws("std::invalid_argument", "value")),
      one("getWalls", "getwalls", kNull, linesReply,
          [expectTwo](CorvantaCorePlatform& p) { expectTwo(p.getWalls()); }),
      one("addLine", "addline", usageWith("virtual_track", "line", lineText(kLineA)),
          jsonOf(kDoneTrue),
          [](CorvantaCorePlatform& p) {
            // The usage enum travels as the text "virtual_track", and the line as one object
            // rather than a list of one.
            EXPECT_TRUE(p.addLine(ap::ArtifactUsageVirtualTrack, kLineA));
          }),
      one("addWall", "addwall", usageWith("virtual_wall", "line", lineText(kLineB)),
          jsonOf(kDoneFalse), [](CorvantaCorePlatform& p) { EXPECT_FALSE(p.addWall(kLineB)); }),
      one("addLines", "addlines", usageWith("virtual_track", "lines", two), jsonOf(kDoneTrue),
          [](CorvantaCorePlatform& p) {
            EXPECT_TRUE(p.addLines(ap::ArtifactUsageVirtualTrack, {kLineA, kLineB}));
          }),
      one("addLines_of_none_is_sent", "addlines",
          usageWith("virtual_track", "lines", linesText({})), jsonOf(kDoneTrue),
          [](CorvantaCorePlatform& p) {
            // An empty list of lines still goes out, as "lines":[]. addWalls differs: for an empty
            // list it returns true without a request.
            EXPECT_TRUE(p.addLines(ap::ArtifactUsageVirtualTrack, {}));
          }),
      one("addWalls", "addwalls", usageWith("virtual_wall", "lines", two), jsonOf(kDoneTrue),
          [](CorvantaCorePlatform& p) {
            EXPECT_TRUE(p.addWalls({kLineA, kLineB}));
          }),
      none("addWalls_of_none_sends_nothing",
           [](CorvantaCorePlatform& p) { EXPECT_TRUE(p.addWalls({})); }),
      one("removeLineById", "removelinebyid", usageWith("virtual_track", "id", J(4000000000u)),
          jsonOf(kDoneTrue),
          [](CorvantaCorePlatform& p) {
            // The id 4000000000 is above 2147483647, the largest signed 32-bit value, so it comes
            // through only if it stays unsigned all the way.
            EXPECT_TRUE(p.removeLineById(ap::ArtifactUsageVirtualTrack, 4000000000u));
          }),
      one("clearWallById", "clearwallbyid", usageWith("virtual_wall", "id", J(4)),
          jsonOf(kDoneTrue), [](CorvantaCorePlatform& p) { EXPECT_TRUE(p.clearWallById(4u)); }),
      one("clearLines", "clearlines", jsonOf(R"({"usage":"virtual_track"})"), jsonOf(kDoneFalse),
          [](CorvantaCorePlatform& p) {
            EXPECT_FALSE(p.clearLines(ap::ArtifactUsageVirtualTrack));
          }),
      one("clearLines_of_the_walls", "clearwalls", kNull, jsonOf(kDoneTrue),
          [](CorvantaCorePlatform& p) { EXPECT_TRUE(p.clearLines(ap::ArtifactUsageVirtualWall)); }),
      one("clearWalls", "clearwalls", kNull, jsonOf(kDoneTrue),
          [](CorvantaCorePlatform& p) { EXPECT_TRUE(p.clearWalls()); }),
      one("moveLine", "moveline", usageWith("virtual_wall", "line", lineText(kLineA)),
          jsonOf(kDoneTrue),
          [](CorvantaCorePlatform& p) {
            // Moving has no separate wall command: the wall usage goes through moveline as an
            // argument, unlike clearing.
            EXPECT_TRUE(p.moveLine(ap::ArtifactUsageVirtualWall, kLineA));
          }),
      one("moveLines", "movelines", usageWith("virtual_track", "lines", two), jsonOf(kDoneFalse),
          [](CorvantaCorePlatform& p) {
            EXPECT_FALSE(p.moveLines(ap::ArtifactUsageVirtualTrack, {kLineA, kLineB}));
          }),
  };
}

// Kinds travel as numbers: the rows expect 0 for the explore map, 10 for the sweep map and 20 for
// the UWB map.
std::vector<OperationCase> locationCases() {
  // Sets the timestamp to a known value, which the getMap row reads back as 9.
  const J mapResult = withMember(mapForm(), "timestamp", J(9));
  // The expected package for a partial UWB map: the kind, type and flag of the call stand beside
  // the map, not inside it.
  const J setPackage =
      withMember(jsonOf(R"({"type":0,"kind":20,"partially":true})"), "map", mapForm());
  // The arguments of setmapandpose are an array of two, the map package first and the pose second,
  // although the facade call takes the pose first.
  J pair(Json::arrayValue);
  pair.append(withMember(jsonOf(R"({"type":0,"kind":0,"partially":false})"), "map", mapForm()));
  pair.append(jsonOf(kPoseText));
  // clearMap without a kind must send 0, the explore map, and its argument is the bare number
  // rather than an object. The reply {"code":1} shows that success does not need a codestr. The
  // getLocation reply has no z, which is read as 0. A setPose refused with "invalid_arguments"
  // must surface as InvalidArgumentsException.
  return {
      none("getAvailableMaps",
           [](CorvantaCorePlatform& p) {
             // Answered by the library itself, with no question to the controller.
             EXPECT_EQ(std::vector<lp::MapType>{lp::MapTypeBitmap8Bit}, p.getAvailableMaps());
           }),
      one("getMap", "getmapdata",
          jsonOf(R"({"type":0,"kind":10,"partially":false,)"
                 R"("area":{"x":1.5,"y":2.5,"width":10.0,"height":20.0}})"),
          mapResult,
          [](CorvantaCorePlatform& p) {
            // The rectangle becomes the "area" member with x, y, width and height, and the kind
            // becomes 10.
            const lp::Map map =
                p.getMap(lp::MapTypeBitmap8Bit, Rectangle(1.5f, 2.5f, 10, 20), lp::MapKindSweepMap);
            EXPECT_EQ(3, map.getMapDimension().x());
            EXPECT_EQ(9u, map.getMapTimestamp());
            EXPECT_EQ((std::vector<unsigned char>{1, 2, 3, 4, 5, 6}), map.getMapData());
          }),
      one("setMap", "setmapdata", setPackage, jsonOf(kDoneTrue),
          [](CorvantaCorePlatform& p) {
            // Argument order matters here: type, then kind, then the partial flag. They end up as
            // 0, 20 and true in the package.
            EXPECT_TRUE(p.setMap(sampleMap(), lp::MapTypeBitmap8Bit, lp::MapKindUwbMap, true));
          }),
      one("setMapAndPose", "setmapandpose", pair, jsonOf(kDoneFalse),
          [](CorvantaCorePlatform& p) {
            EXPECT_FALSE(p.setMapAndPose(kPose, sampleMap(), lp::MapTypeBitmap8Bit,
                                         lp::MapKindExploreMap, false));
          }),
      one("getKnownArea", "getknownarea", jsonOf(R"({"type":0,"kind":10,"partially":false})"),
          jsonOf(R"({"min_x":-1.5,"min_y":-2.5,"max_x":3.5,"max_y":4.5})"),
          [](CorvantaCorePlatform& p) {
            // The reply gives two corners, while the facade returns an origin and a size. The
            // width is 3.5 - (-1.5) = 5 and the height is 4.5 - (-2.5) = 7.
            const Rectangle area = p.getKnownArea(lp::MapTypeBitmap8Bit, lp::MapKindSweepMap);
            EXPECT_EQ(-1.5f, area.x());
            EXPECT_EQ(-2.5f, area.y());
            EXPECT_EQ(5.0f, area.width());
            EXPECT_EQ(7.0f, area.height());
          }),
      one("clearMap_clears_the_explore_map", "clearmap", J(0), jsonOf(R"({"code":1})"),
          [](CorvantaCorePlatform& p) { EXPECT_TRUE(p.clearMap()); }),
      one("clearMap_of_a_kind", "clearmap", J(10), jsonOf(kDoneFalse),
          [](CorvantaCorePlatform& p) { EXPECT_FALSE(p.clearMap(lp::MapKindSweepMap)); }),
      one("getLocation", "getlocation", kNull, jsonOf(R"({"x":1.25,"y":-2.5})"),
          [](CorvantaCorePlatform& p) { EXPECT_EQ(Location(1.25, -2.5, 0), p.getLocation()); }),
      one("getPose", "getpose", kNull, jsonOf(kPoseText),
          [](CorvantaCorePlatform& p) { EXPECT_EQ(kPose, p.getPose()); }),
      one(
          "setPose_refused_by_its_arguments", "setpose", jsonOf(kPoseText),
          jsonOf(R"({"code":0,"codestr":"invalid_arguments"})"),
          [](CorvantaCorePlatform& p) { p.setPose(kPose); },
          throws("InvalidArgumentsException", "invalid arguments")),
      one("getMapLocalization", "getlocalization", kNull, jsonOf(kDoneTrue),
          [](CorvantaCorePlatform& p) { EXPECT_TRUE(p.getMapLocalization()); }),
      one("setMapLocalization", "setlocalization", jsonOf(R"({"value":true})"), jsonOf(kDoneTrue),
          [](CorvantaCorePlatform& p) { EXPECT_TRUE(p.setMapLocalization(true)); }),
      one("getMapUpdate", "getupdate", jsonOf(R"({"kind":10})"), jsonOf(kDoneFalse),
          [](CorvantaCorePlatform& p) { EXPECT_FALSE(p.getMapUpdate(lp::MapKindSweepMap)); }),
      one("setMapUpdate", "setupdate", jsonOf(R"({"value":false,"kind":20})"), jsonOf(kDoneTrue),
          [](CorvantaCorePlatform& p) { EXPECT_TRUE(p.setMapUpdate(false, lp::MapKindUwbMap)); }),
      one("getLocalizationQuality", "getlocalizationquality", kNull, J(87),
          [](CorvantaCorePlatform& p) { EXPECT_EQ(87, p.getLocalizationQuality()); }),
      one("getAuxLocation", "getauxlocation", kNull,
          jsonOf(R"({"id":3,"location":{"x":1.5,"y":2.5},"circular_error_probability":0.25,)"
                 R"("tags":["a"]})"),
          [](CorvantaCorePlatform& p) {
            // The reply's location has no z, which must not keep the point from being read.
            const lp::PointPDF point = p.getAuxLocation();
            EXPECT_EQ(3u, point.id);
            EXPECT_EQ(2.5, point.location.y());
            EXPECT_EQ(std::vector<std::string>{"a"}, point.tags);
          }),
      one("getAuxLocalizationStatus", "getauxlocalizationstatus", jsonOf(R"({"source":2})"),
          jsonOf(R"({"source":2,"enableMapUpdate":true,"isSupported":true,)"
                 R"("secondsSinceLastReport":12})"),
          [](CorvantaCorePlatform& p) {
            // The source goes out as its number, 2, under "source".
            const lp::AuxLocalizationStatus status =
                p.getAuxLocalizationStatus(lp::AuxLocalizationSource(2));
            EXPECT_TRUE(status.isSupported);
            EXPECT_EQ(12, status.secondsSinceLastReport);
          }),
      one("getHomePose", "gethomepose", kNull,
          jsonOf(R"({"optional":true,"x":2.5,"y":0.5,"yaw":1.5})"),
          [](CorvantaCorePlatform& p) {
            // The pose is returned through the argument, and the result only tells whether there
            // is one. The reply leaves out z, pitch and roll.
            Pose pose;
            EXPECT_TRUE(p.getHomePose(pose));
            EXPECT_EQ(2.5, pose.x());
            EXPECT_EQ(1.5, pose.yaw());
          }),
      one("getHomePose_without_one", "gethomepose", kNull, jsonOf(R"({"optional":false})"),
          [](CorvantaCorePlatform& p) {
            // Starts from a known pose, so that the comparison below can show that a robot without
            // a home pose leaves the caller's value untouched.
            Pose pose = kPose;
            EXPECT_FALSE(p.getHomePose(pose));
            EXPECT_EQ(kPose, pose);
          }),
      one("setHomePose", "sethomepose", jsonOf(kPoseText), jsonOf(kDoneTrue),
          [](CorvantaCorePlatform& p) { EXPECT_TRUE(p.setHomePose(kPose)); }),
  };
}

std::vector<OperationCase> motionCases() {
  // Chosen to show what happens to targets on the wire: coordinates are rounded to two decimals
  // and z is dropped, so (1.234, 4.567, 3.0) becomes [1.23,4.57].
  const std::vector<Location> targets = {Location(1.234, 4.567, 3.0), Location(-0.5, 2.0, 0.0)};
  const J points = jsonOf(R"({"points":[[1.23,4.57],[-0.5,2.0]]})");
  const J move = jsonOf(kMoveActionText);
  // Each move request is answered with the same action, so one check on id 77 and its name serves
  // most rows.
  const auto isMove = [](MoveAction action) { expectAction(action, 77, "MoveAction"); };
  // For the overloads with two flags, the appending flag picks the command: false gives
  // movetotargets, true gives movewithappendtargets. The overloads with options use moveto. Both
  // rotations send only the yaw of the Rotation as "angle", so the pitch and roll values in the
  // rows must not show up in the frame.
  return {
      one("moveTo_locations_with_flags", "movetotargets", points, move,
          [targets, isMove](CorvantaCorePlatform& p) { isMove(p.moveTo(targets, false, false)); }),
      one("moveTo_location_appending", "movewithappendtargets",
          jsonOf(R"({"points":[[1.23,4.57]]})"), move,
          [targets, isMove](CorvantaCorePlatform& p) {
            // A single location is sent in the same "points" list as several, here with one entry.
            isMove(p.moveTo(targets[0], true, false));
          }),
      one(
          "moveTo_locations_with_options_unreachable", "moveto",
          jsonOf(R"({"points":[[1.23,4.57],[-0.5,2.0]],)"
                 R"("options":{"flags":["appending","no_smooth"],"speed_ratio":0.5},"yaw":0.25})"),
          jsonOf(R"({"code":0,"codestr":"path_find_fail"})"),
          [targets](CorvantaCorePlatform& p) {
            // The combined flag bits become a list of names, "appending" and "no_smooth", next to
            // the speed ratio and the yaw. The codestr "path_find_fail" must reach the caller as
            // PathFindFailException.
            p.moveTo(targets,
                     options(mp::MoveOptionFlagAppending | mp::MoveOptionFlagNoSmooth, 0.5), 0.25f);
          },
          throws("PathFindFailException", "path find fail")),
      one("moveTo_location_with_options", "moveto", jsonOf(R"({"points":[[1.23,4.57]]})"), move,
          [targets, isMove](CorvantaCorePlatform& p) {
            // The expected frame holds only the points: neither the options nor the yaw of 0.25
            // appear in it.
            isMove(p.moveTo(targets[0], options(mp::MoveOptionFlagMilestone, 0.5), 0.25f));
          }),
      one("moveBy_direction", "moveby", jsonOf(R"({"direction":2,"options":{"flags":[]}})"), move,
          [isMove](CorvantaCorePlatform& p) {
            // The direction travels as its number, 2 for a right turn. Without options in the
            // call, the frame still carries an options object with an empty flag list.
            isMove(p.moveBy(nubo::core::Direction(nubo::core::TURN_RIGHT)));
          }),
      one("moveBy_direction_with_options", "moveby",
          jsonOf(R"({"direction":1,"options":{"flags":["precise"]}})"), move,
          [isMove](CorvantaCorePlatform& p) {
            // No speed ratio is given, so the options hold the flag list alone.
            isMove(p.moveBy(nubo::core::Direction(nubo::core::BACKWARD),
                            options(mp::MoveOptionFlagPrecise)));
          }),
      one("moveBy_theta", "moveby", jsonOf(R"({"theta":0.75,"options":{"flags":["precise"]}})"),
          move,
          [isMove](CorvantaCorePlatform& p) {
            // The same command as for a direction. The member name, "theta" or "direction", tells
            // the two forms apart.
            isMove(p.moveBy(0.75f, options(mp::MoveOptionFlagPrecise)));
          }),
      one("rotateTo", "rotateto", jsonOf(R"({"angle":1.5,"options":{"flags":[]}})"), move,
          [isMove](CorvantaCorePlatform& p) { isMove(p.rotateTo(Rotation(1.5, 0.25, 0.5))); }),
      one("rotateTo_with_options", "rotateto",
          jsonOf(R"({"angle":1.5,"options":{"flags":["with_yaw"],"speed_ratio":2.5}})"), move,
          [isMove](CorvantaCorePlatform& p) {
            // The speed ratio of 2.5 goes out as given and is not limited to 1.
            isMove(p.rotateTo(Rotation(1.5, 0, 0), options(mp::MoveOptionFlagWithYaw, 2.5)));
          }),
      one("rotate", "rotate", jsonOf(R"({"angle":-0.5,"options":{"flags":[]}})"), move,
          [isMove](CorvantaCorePlatform& p) { isMove(p.rotate(Rotation(-0.5, 1, 1))); }),
      one("rotate_with_options", "rotate",
          jsonOf(R"({"angle":-0.5,"options":{"flags":["milestone"]}})"), move,
          [isMove](CorvantaCorePlatform& p) {
            // The angle keeps its sign, as this is a turn relative to the current heading. The
            // milestone flag appears by name here.
            isMove(p.rotate(Rotation(-0.5, 0, 0), options(mp::MoveOptionFlagMilestone)));
          }),
      one("recoverLocalization", "recoverlocalization",
          jsonOf(R"({"area":{"x":-1.5,"y":0.5,"width":4.0,"height":2.25},)"
                 R"("options":{"max_recover_time":30,"recover_movement_type":"RotateOnly"}})"),
          move,
          [isMove](CorvantaCorePlatform& p) {
            // The constructor argument is sent as "max_recover_time".
            mp::RecoverLocalizationOptions recovery(30);
            // The movement type is sent as the text "RotateOnly", not as a number.
            recovery.recover_movement_type = mp::RotateOnly;
            isMove(p.recoverLocalization(Rectangle(-1.5f, 0.5f, 4.0f, 2.25f), recovery));
          }),
      one("getCurrentAction", "getcurrentaction", kNull, move,
          [isMove](CorvantaCorePlatform& p) { isMove(p.getCurrentAction()); }),
      one("searchPath", "searchpath", jsonOf(R"({"x":1.5,"y":2.5})"),
          jsonOf(R"({"path_points":[[1.0,2.0]]})"),
          [](CorvantaCorePlatform& p) {
            // Only x and y of the target are sent, so its z of 3.5 is dropped. The path comes back
            // as coordinate pairs.
            expectPoints({{1.0, 2.0}}, p.searchPath(Location(1.5, 2.5, 3.5)));
          }),
      one("getRobotTrack", "getrobottrack", jsonOf(R"({"count":50})"),
          jsonOf(R"({"path_points":[[0.5,0.5],[1.0,1.5]]})"),
          [](CorvantaCorePlatform& p) {
            // The count is passed on as asked. The reply may hold fewer points, here 2 for a count
            // of 50.
            expectPoints({{0.5, 0.5}, {1.0, 1.5}}, p.getRobotTrack(50));
          }),
  };
}

std::vector<OperationCase> sweepCases() {
  const J sweep = jsonOf(kSweepActionText);
  // Sweep requests are answered with action 78, so mixing them up with the move action 77 would be
  // noticed.
  const auto isSweep = [](SweepMoveAction action) { expectAction(action, 78, "SweepAction"); };
  // Stays empty and serves as the expected frame of updateRegions with no regions, which is sent
  // all the same.
  const J regions = withMember(J(Json::objectValue), "regions", J(Json::arrayValue));
  // A copy, so that appending the sample region leaves the empty form above as it is.
  J oneRegion = regions;
  oneRegion["regions"].append(jsonOf(kRegionText));
  // getregions replies with a bare array, whereas inserting and updating wrap the list under
  // "regions".
  J regionList(Json::arrayValue);
  regionList.append(jsonOf(kRegionText));
  // The single-region calls use the plural commands with a list of one, so insertRegion and
  // insertRegions expect the same frame. For goHome the reply carries the name "x" and type 3, yet
  // the action must be called BackHomeAction: the name follows from the type, not from the reply's
  // text. sweepSpot sends x and y only.
  return {
      one("startSweep", "startsweep", kNull, sweep,
          [isSweep](CorvantaCorePlatform& p) { isSweep(p.startSweep()); }),
      one("sweepSpot", "sweepspot", jsonOf(R"({"point":{"x":1.5,"y":2.5}})"), sweep,
          [isSweep](CorvantaCorePlatform& p) { isSweep(p.sweepSpot(Location(1.5, 2.5, 9.0))); }),
      one("goHome", "backhome", kNull,
          jsonOf(R"({"timestamp":5,"id":79,"action_name":"x","action_type":3})"),
          [](CorvantaCorePlatform& p) { expectAction(p.goHome(), 79, "BackHomeAction"); }),
      one("getSweepArea", "getsweeparea", kNull, J(3.5),
          [](CorvantaCorePlatform& p) { EXPECT_EQ(3.5f, p.getSweepArea()); }),
      one("startRegionSweep", "startregionsweep",
          jsonOf(R"({"ids":[1,4000000000],"numbers":[3,4]})"), sweep,
          [isSweep](CorvantaCorePlatform& p) {
            // Two separate lists, ids and numbers. The large id checks again that values above the
            // signed 32-bit range survive.
            isSweep(p.startRegionSweep({1u, 4000000000u}, {3u, 4u}));
          }),
      one("insertRegion", "insertregions", oneRegion, jsonOf(kDoneTrue),
          [](CorvantaCorePlatform& p) { p.insertRegion(sampleRegion()); }),
      one("insertRegions", "insertregions", oneRegion, jsonOf(kDoneTrue),
          [](CorvantaCorePlatform& p) { p.insertRegions({sampleRegion()}); }),
      one("removeRegion", "removeregions", jsonOf(R"({"ids":[5]})"), jsonOf(kDoneTrue),
          [](CorvantaCorePlatform& p) { p.removeRegion(5u); }),
      one(
          "removeRegions", "removeregions", jsonOf(R"({"ids":[1,2]})"),
          jsonOf(R"({"code":0,"codestr":"operation_fail"})"),
          [](CorvantaCorePlatform& p) {
            // Code 0 with "operation_fail" reaches the caller as an exception. The frame is still
            // expected, since the refusal comes from the controller.
            p.removeRegions({1u, 2u});
          },
          throws("OperationFailException", "operation fail")),
      one("updateRegion", "updateregions", oneRegion, jsonOf(kDoneTrue),
          [](CorvantaCorePlatform& p) { p.updateRegion(sampleRegion()); }),
      one("updateRegions", "updateregions", regions, jsonOf(kDoneTrue),
          [](CorvantaCorePlatform& p) { p.updateRegions({}); }),
      one("getRegions", "getregions", kNull, regionList,
          [](CorvantaCorePlatform& p) {
            // Keeps the result in a local, so that the size is checked before the first region is
            // read.
            const std::vector<nubo::features::Region> got = p.getRegions();
            ASSERT_EQ(1u, got.size());
            EXPECT_EQ("kitchen", got[0].label);
            EXPECT_EQ(2u, got[0].number);
          }),
      one("getSweepingRegions", "getsweepingregions", kNull, J(Json::arrayValue),
          [](CorvantaCorePlatform& p) { EXPECT_TRUE(p.getSweepingRegions().empty()); }),
      one("startFollowPathSweep", "startfollowpathsweep",
          jsonOf(R"({"path":{"path_points":[[1.0,2.0],[3.5,4.5]]}})"), sweep,
          [isSweep](CorvantaCorePlatform& p) {
            // The path is nested as "path" holding "path_points", and the z of 5 in the first
            // location is dropped.
            isSweep(p.startFollowPathSweep(
                mp::Path(std::vector<Location>{Location(1, 2, 5), Location(3.5, 4.5, 0)})));
          }),
      one("getPaintedSweepPath", "getpaintedsweeppath", kNull,
          jsonOf(R"({"path_points":[[2.0,3.0]]})"),
          [](CorvantaCorePlatform& p) {
            expectPoints({{2.0, 3.0}}, p.getPaintedSweepPath());
          }),
  };
}

// A firmware image in the temporary directory until the process ends.
struct ImageFile {
  // The process id in the name keeps test processes that run at the same time from sharing, and
  // then deleting, one file. The name can't clash within a process, as there is a single instance.
  ImageFile()
      : path(nubo::system::util::temp_dir() + "nbsdk-platform-image-" + std::to_string(getpid()) +
             ".bin") {
    // Binary mode stops any newline translation. The stream is closed when the constructor
    // returns, so the content is complete before anyone reads the file.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  // Runs at normal process exit, as the only instance is a static object.
  ~ImageFile() { std::remove(path.c_str()); }

  // Contains a zero, so code that treated the image as a C string would send four bytes instead of
  // six. It is a member so that the row can compare the payload with what was written.
  const std::vector<unsigned char> bytes = {0x7F, 0x45, 0x4C, 0x46, 0, 1};
  std::string path;
};

const ImageFile& imageFile() {
  // Created on first use and kept until the process ends. It is handed out by reference, because
  // the destructor of a copy would delete the file while rows still need it.
  static const ImageFile file;
  return file;
}

std::vector<OperationCase> systemCases() {
  // One reply serves four getters, each of which sends its own getsystemresource. The temperature
  // comes in tenths of a degree and is cut to whole degrees: 415 gives 41.
  const J resource = jsonOf(R"({"battery_percentage":80,"board_temperature10":415,)"
                            R"("is_charging":true,"dcin_connected":false,"on_dock":true})");
  // The scan's points travel as packed records in a byte payload, not as JSON numbers, so the
  // sample is built with the same record writer.
  std::vector<unsigned char> records;
  sr::appendLaserPointRecords(
      {nubo::core::LaserPoint(2.5f, 0.5f, true), nubo::core::LaserPoint(0.0f, 1.0f, false)},
      records);
  // The pose of the scan stands at the top level of the reply, beside the points.
  const J scan = withMember(jsonOf(R"({"x":1.5,"y":-0.5,"yaw":0.25,"timestamp":7})"),
                            "laser_points", bytesText(records));
  // Also makes sure the file exists before the upgrade row is run.
  const ImageFile& image = imageFile();
  // The same bytes as the data array in the row's call.
  const J kbusArgs = withMember(J(Json::objectValue), "payload", bytesText({9, 8, 7}));
  // The reply has two parts: "result" becomes the return value and "payload" fills the caller's
  // buffer.
  const J kbusReply = withMember(jsonOf(R"({"result":3})"), "payload", bytesText({1, 2}));
  // The three heartbeat calls share one command and differ in "operation". Starting returns a
  // token, here 3000000000, which does not fit a signed 32-bit integer, and the other two send a
  // token back. The lidar commands are not named alike: cancelling uses cancellidartweak, without
  // "auto". The upgrade row builds its OperationCase directly and expects the content of the file
  // under "binary", not its path.
  return {
      one("getBatteryPercentage", "getsystemresource", kNull, resource,
          [](CorvantaCorePlatform& p) { EXPECT_EQ(80, p.getBatteryPercentage()); }),
      one("getBatteryIsCharging", "getsystemresource", kNull, resource,
          [](CorvantaCorePlatform& p) { EXPECT_TRUE(p.getBatteryIsCharging()); }),
      one("getDCIsConnected", "getsystemresource", kNull, resource,
          [](CorvantaCorePlatform& p) { EXPECT_FALSE(p.getDCIsConnected()); }),
      one("getBoardTemperature", "getsystemresource", kNull, resource,
          [](CorvantaCorePlatform& p) { EXPECT_EQ(41, p.getBoardTemperature()); }),
      one("getPowerStatus", "getpowerstatus", kNull,
          jsonOf(R"({"batteryPercentage":55,"isCharging":true,"isDCConnected":false,)"
                 R"("dockingStatus":"on_dock","sleepMode":"awake","powerStage":"running"})"),
          [](CorvantaCorePlatform& p) {
            // The docking status arrives as the text "on_dock" and is turned into the enum value.
            const sr::PowerStatus status = p.getPowerStatus();
            EXPECT_EQ(55, status.batteryPercentage);
            EXPECT_EQ(sr::DockingStatusOnDock, status.dockingStatus);
          }),
      one("wakeUp", "wakeup", kNull, jsonOf(kDoneTrue),
          [](CorvantaCorePlatform& p) { p.wakeUp(); }),
      one("getTAVVersion", "gettavversion", kNull,
          jsonOf(R"({"tav_version":"1.2.3","timestamp":99})"),
          [](CorvantaCorePlatform& p) {
            const po::CorvantaTavVersionInfo version = p.getTAVVersion();
            EXPECT_EQ("1.2.3", version.tav_version);
            EXPECT_EQ(99u, version.timestamp);
          }),
      one("getLaserScan", "getlaserscan", kNull, scan,
          [](CorvantaCorePlatform& p) {
            // Both points must come back, including the one built with false as its last argument.
            const sr::LaserScan got = p.getLaserScan();
            ASSERT_EQ(2u, got.getLaserPoints().size());
            EXPECT_EQ(2.5f, got.getLaserPoints()[0].distance());
            EXPECT_EQ(0.25, got.getLaserPointsPose().yaw());
          }),
      one("restartModule", "restartmodule", jsonOf(R"({"restartMode":1})"), jsonOf(kDoneTrue),
          [](CorvantaCorePlatform& p) { EXPECT_TRUE(p.restartModule(sr::RestartModeHard)); }),
      one("setSystemParameter", "setsystemparameter",
          jsonOf(R"({"param":"base.max_speed","value":"0.5"})"), jsonOf(kDoneTrue),
          [](CorvantaCorePlatform& p) {
            // The value is sent as text, even when it looks like a number.
            EXPECT_TRUE(p.setSystemParameter("base.max_speed", "0.5"));
          }),
      one("getSystemParameter", "getsystemparameter", jsonOf(R"({"param":"base.max_speed"})"),
          J("0.5"),
          [](CorvantaCorePlatform& p) {
            // The reply is the bare value, not an object with a code.
            EXPECT_EQ("0.5", p.getSystemParameter("base.max_speed"));
          }),
      one("shutdownCorvcore", "shutdowncorvcore",
          jsonOf(R"({"corvcore_shutdown_param":{"restartTimeIntervalMinute":15}})"),
          jsonOf(kDoneTrue),
          [](CorvantaCorePlatform& p) {
            // The parameter object is nested under "corvcore_shutdown_param" in the frame.
            nubo::core::CorvcoreShutdownParam param;
            param.restartTimeIntervalMinute() = 15;
            EXPECT_TRUE(p.shutdownCorvcore(param));
          }),
      one("getDeviceInfo", "getdeviceinfo", kNull,
          jsonOf(R"({"deviceID":"D1","modelId":4,"modelName":"M","manufacturerId":2,)"
                 R"("manufacturerName":"Brenwix","hardwareVersion":"h1","softwareVersion":"s2"})"),
          [](CorvantaCorePlatform& p) {
            const sr::DeviceInfo info = p.getDeviceInfo();
            EXPECT_EQ("D1", info.deviceID());
            EXPECT_EQ("s2", info.softwareVersion());
          }),
      one("getRobotHealth", "getrobothealth", kNull,
          jsonOf(R"({"hasWarning":true,"hasError":false,"hasFatal":false,"baseError":[]})"),
          [](CorvantaCorePlatform& p) {
            // An empty error list in the reply must be accepted although a warning is set.
            const sr::BaseHealthInfo health = p.getRobotHealth();
            EXPECT_TRUE(health.hasWarning);
            EXPECT_TRUE(health.baseError.empty());
          }),
      one("clearRobotHealth", "clearrobothealth", J(-3), jsonOf(kDoneTrue),
          [](CorvantaCorePlatform& p) { p.clearRobotHealth(-3); }),
      one("configurateNetwork_joining_a_named_network", "confignetwork",
          jsonOf(R"({"networkmode":1,"option":{"ssid":"lab","channel":"6"}})"), jsonOf(kDoneFalse),
          [](CorvantaCorePlatform& p) {
            // Here false comes from the controller, so a frame is expected. The two rows that
            // follow return false without asking it.
            EXPECT_FALSE(
                p.configurateNetwork(sr::NetworkMode(1), {{"ssid", "lab"}, {"channel", "6"}}));
          }),
      none("configurateNetwork_joining_without_ssid",
           [](CorvantaCorePlatform& p) {
             // Mode 1 needs an ssid. Without one the call is refused locally, even if other
             // options are given.
             EXPECT_FALSE(p.configurateNetwork(sr::NetworkMode(1), {{"channel", "6"}}));
           }),
      none("configurateNetwork_joining_with_empty_ssid",
           [](CorvantaCorePlatform& p) {
             EXPECT_FALSE(p.configurateNetwork(sr::NetworkMode(1), {{"ssid", ""}}));
           }),
      one("configurateNetwork_other_mode_without_options", "confignetwork",
          jsonOf(R"({"networkmode":2,"option":null})"), jsonOf(kDoneTrue),
          [](CorvantaCorePlatform& p) {
            // An empty option map is sent as null, not as an empty object.
            EXPECT_TRUE(p.configurateNetwork(sr::NetworkMode(2), {}));
          }),
      one("configurateNetwork_mode_0_without_ssid", "confignetwork",
          jsonOf(R"({"networkmode":0,"option":null})"), jsonOf(kDoneTrue),
          [](CorvantaCorePlatform& p) {
            // Like mode 2, mode 0 goes out without an ssid. The local check applies to mode 1.
            EXPECT_TRUE(p.configurateNetwork(sr::NetworkMode(0), {}));
          }),
      one("getNetworkStatus", "getnetworkstatus", kNull,
          jsonOf(R"({"networkstatus":{"ssid":"lab","mode":"station"}})"),
          [](CorvantaCorePlatform& p) {
            // The map sorts its keys, so the order of the members in the reply does not matter.
            EXPECT_EQ((std::map<std::string, std::string>{{"mode", "station"}, {"ssid", "lab"}}),
                      p.getNetworkStatus().options);
          }),
      one("startHeartBeat", "heartbeat", jsonOf(R"({"operation":"start","timeout":5000})"),
          J(3000000000u),
          [](CorvantaCorePlatform& p) { EXPECT_EQ(3000000000u, p.startHeartBeat(5000)); }),
      one("refreshHeartBeat", "heartbeat", jsonOf(R"({"operation":"refresh","token":31})"),
          jsonOf(kDoneTrue), [](CorvantaCorePlatform& p) { p.refreshHeartBeat(31u); }),
      one("stopHeartBeat", "heartbeat", jsonOf(R"({"operation":"stop","token":32})"),
          jsonOf(kDoneTrue), [](CorvantaCorePlatform& p) { p.stopHeartBeat(32u); }),
      one("updateBinaryConfig", "updatebinaryconfig", jsonOf(R"({"config_to_update":{"k":[1,2]}})"),
          jsonOf(kDoneTrue),
          [](CorvantaCorePlatform& p) {
            // The caller's JSON is passed on unchanged under "config_to_update", with its array
            // intact.
            EXPECT_TRUE(p.updateBinaryConfig(jsonOf(R"({"k":[1,2]})")));
          }),
      one("voiceRespond", "voicerespond", kNull, J(0),
          [](CorvantaCorePlatform& p) { p.voiceRespond(); }),
      OperationCase{"startFirmwareUpgrade_from_a_file",
                    {{"startfwupgrade", jsonOf(kDoneTrue)}},
                    [path = image.path](CorvantaCorePlatform& p) { p.startFirmwareUpgrade(path); },
                    {Frame{"startfwupgrade",
                           withMember(J(Json::objectValue), "binary", bytesText(image.bytes))}},
                    Thrown()},
      one("getOperationAuditLogs", "getoperationauditlogs", kNull,
          jsonOf(R"([{"timestamp":5,"peer_ip":"127.0.0.1","level":2,"source":"app",)"
                 R"("content":"moved","timestampstr":"t5"}])"),
          [](CorvantaCorePlatform& p) {
            // The log entries arrive as a bare array, one object each.
            const std::vector<sr::OperationAuditLog> logs = p.getOperationAuditLogs();
            ASSERT_EQ(1u, logs.size());
            EXPECT_EQ("moved", logs[0].content);
          }),
      one("sendAndRecvUserDefinedKBUSMessage", "sendandrecvuserdefinedkbusmessage", kbusArgs,
          kbusReply,
          [](CorvantaCorePlatform& p) {
            const unsigned char data[] = {9, 8, 7};
            // Starts with one byte in the buffer to show that the reply replaces the content.
            // Appending would give {5, 1, 2}.
            std::vector<unsigned char> received = {5};
            // The length must match the array, as a plain pointer does not carry its size.
            EXPECT_EQ(3, p.sendAndRecvUserDefinedKBUSMessage(data, 3, received));
            EXPECT_EQ((std::vector<unsigned char>{1, 2}), received);
          }),
      one("beginLidarAutoTweak", "beginlidarautotweak", kNull, J(2),
          [](CorvantaCorePlatform& p) { EXPECT_EQ(2, static_cast<int>(p.beginLidarAutoTweak())); }),
      one("getLidarAutoTweakStatus", "getlidarautotweakstatus", kNull, J(4),
          [](CorvantaCorePlatform& p) {
            EXPECT_EQ(4, static_cast<int>(p.getLidarAutoTweakStatus()));
          }),
      one("acceptLidarTweakResult", "acceptlidartweakresult", kNull, jsonOf(kDoneTrue),
          [](CorvantaCorePlatform& p) { EXPECT_TRUE(p.acceptLidarTweakResult()); }),
      one("resetLidarTweakResult", "resetlidartweakresult", kNull, jsonOf(kDoneTrue),
          [](CorvantaCorePlatform& p) { p.resetLidarTweakResult(); }),
      one(
          "cancelLidarAutoTweak", "cancellidartweak", kNull,
          jsonOf(R"({"code":0,"codestr":"out_of_resource"})"),
          [](CorvantaCorePlatform& p) { p.cancelLidarAutoTweak(); },
          throws("OutOfResourceException", "out of resource")),
  };
}

std::vector<OperationCase> sensorAndStatisticsCases() {
  // The three statistics share the command getstatistics and are told apart by "option": 0 for the
  // sweep time, 1 for the odometry and 2 for the running time. The first is a whole number, the
  // other two are fractions. Swapping two options would show up in the arguments, not in the
  // command.
  return {
      one("getSensors", "getsensors", kNull,
          jsonOf(R"([{"id":1,"pose":{"x":0.25,"y":0.0,"z":0.0,"yaw":1.5,"pitch":0.0,"roll":0.0},)"
                 R"("type":1,"coreSensorType":"cliff","refreshFreq":10.5}])"),
          [](CorvantaCorePlatform& p) {
            // Starts with three entries but expects one: the call must replace what the caller's
            // vector held before.
            std::vector<is::ImpactSensorInfo> sensors(3);
            EXPECT_TRUE(p.getSensors(sensors));
            ASSERT_EQ(1u, sensors.size());
            // The sensor type is taken from the text "cliff".
            EXPECT_EQ(nubo::core::SensorTypeCliff, sensors[0].coreSensorType);
          }),
      one("getSensorValues", "getsensorvalues", kNull, jsonOf(R"({"3":{"time":5,"value":0.5}})"),
          [](CorvantaCorePlatform& p) {
            // JSON object keys are text, so "3" must be converted to the integer key 3.
            std::map<int, is::ImpactSensorValue> values;
            EXPECT_TRUE(p.getSensorValues(values));
            // Guards the at() below, which would throw on a missing key.
            ASSERT_EQ(1u, values.count(3));
            EXPECT_EQ(0.5f, values.at(3).value);
          }),
      one("getSensorValues_of_chosen_sensors", "getsensorvaluesbyid",
          jsonOf(R"({"sensors":[1,-3]})"),
          jsonOf(R"([{"time":1,"value":0.25},{"time":2,"value":0.75}])"),
          [](CorvantaCorePlatform& p) {
            // The reply to a request by id is an array without ids, so the values can be told
            // apart only by their position. Negative ids are sent as they are.
            std::vector<is::ImpactSensorValue> values;
            EXPECT_TRUE(p.getSensorValues({1, -3}, values));
            ASSERT_EQ(2u, values.size());
            EXPECT_EQ(0.75f, values[1].value);
          }),
      one("getSensorValue", "getsensorvalue", jsonOf(R"({"sensorId":3})"),
          jsonOf(R"({"time":5,"value":1.5})"),
          [](CorvantaCorePlatform& p) {
            is::ImpactSensorValue value;
            EXPECT_TRUE(p.getSensorValue(3, value));
            EXPECT_EQ(1.5f, value.value);
          }),
      one("getSweepTimeMs", "getstatistics", jsonOf(R"({"option":0})"), J(600),
          [](CorvantaCorePlatform& p) { EXPECT_EQ(600, p.getSweepTimeMs()); }),
      one("getOdometry", "getstatistics", jsonOf(R"({"option":1})"), J(12.5),
          [](CorvantaCorePlatform& p) { EXPECT_EQ(12.5, p.getOdometry()); }),
      one("getSystemRunningTime", "getstatistics", jsonOf(R"({"option":2})"), J(3600.5),
          [](CorvantaCorePlatform& p) { EXPECT_EQ(3600.5, p.getSystemRunningTime()); }),
  };
}

std::vector<OperationCase> platformCases() {
  // The SDK version is a constant of the library: no request is sent, and this text has to change
  // together with it.
  return {
      none("getSDKVersion",
           [](CorvantaCorePlatform& p) { EXPECT_EQ("2.6.6_rtm", p.getSDKVersion()); }),
      one("startFirmwareUpdate", "startfirmwareupdate", kNull, jsonOf(kDoneTrue),
          [](CorvantaCorePlatform& p) { EXPECT_TRUE(p.startFirmwareUpdate()); }),
      one("getFirmwareUpdateProgress", "getfirmwareprogress", kNull,
          jsonOf(R"({"current_step":2,"current_step_name":"flash","current_step_progess":40,)"
                 R"("total_steps":5,"status":1})"),
          [](CorvantaCorePlatform& p) {
            // The key on the wire is spelled current_step_progess, while the field it fills is
            // current_step_progress. Both spellings matter: the reply is matched by the first one.
            const po::UpdateProgress progress = p.getFirmwareUpdateProgress();
            EXPECT_EQ("flash", progress.current_step_name);
            EXPECT_EQ(40u, progress.current_step_progress);
          }),
      one("getUpdateInfo", "getfirmwareinfo", kNull,
          jsonOf(R"({"current_version":"1.0","new_version":"1.1",)"
                 R"("new_version_change_log":"fixes","new_version_release_date":"2026-01-02"})"),
          [](CorvantaCorePlatform& p) { EXPECT_EQ("1.1", p.getUpdateInfo().new_version); }),
      // Reached through the platform implementation, as the log services do.
      one("platform_getBinaryConfig_as_text", "getbinaryconfig", kNull, J("abc"),
          [](CorvantaCorePlatform& p) { EXPECT_EQ("abc", implOf(p)->getBinaryConfig()); }),
      one("platform_getRobotConfig_as_text", "getrobotconfig", kNull, J(R"({"a":1})"),
          [](CorvantaCorePlatform& p) { EXPECT_EQ(R"({"a":1})", implOf(p)->getRobotConfig()); }),
      one("platform_updateBinaryConfig", "updatebinaryconfig",
          jsonOf(R"({"config_to_update":{"k":1}})"), jsonOf(kDoneFalse),
          [](CorvantaCorePlatform& p) {
            // Must produce the same frame as updateBinaryConfig on the facade, with code 0
            // returned as false.
            EXPECT_FALSE(implOf(p)->updateBinaryConfig(jsonOf(R"({"k":1})")));
          }),
      one("platform_updateRobotConfig", "updaterobotconfig",
          jsonOf(R"({"custom_config":{"speed":0.5}})"), jsonOf(kDoneTrue),
          [](CorvantaCorePlatform& p) {
            // The robot configuration goes under "custom_config", not "config_to_update".
            EXPECT_TRUE(implOf(p)->updateRobotConfig(jsonOf(R"({"speed":0.5})")));
          }),
      one("platform_sendInternalEvent", "sendinternalevent",
          jsonOf(R"({"internal_event":4,"args":{"a":1}})"), jsonOf(kDoneTrue),
          [](CorvantaCorePlatform& p) {
            // The event number and its arguments become two members inside the request's own
            // "args", so "args" appears at two levels.
            implOf(p)->sendInternalEvent(
                nubo::features::InternalEventMessage(4, jsonOf(R"({"a":1})")));
          }),
      one("platform_getRobotFeaturesInfo", "getrobotfeaturesinfo", kNull, J("features"),
          [](CorvantaCorePlatform& p) {
            EXPECT_EQ("features", implOf(p)->getRobotFeaturesInfo());
          }),
      one("constructAction_over_the_platform", "actionstatus", jsonOf(R"({"id":78})"),
          jsonOf(R"({"code":1})"),
          [](CorvantaCorePlatform& p) {
            // Builds the action from an id and a type alone. Type 4 must yield a SweepAction, and
            // only getStatus sends a request, with the id 78 in it. Creating the action and
            // reading its name send nothing, or the frame count would not match.
            po::MoveActionInfo info;
            info.id = 78;
            info.action_type = 4;
            MoveAction action =
                nubo::robot_platforms::detail::CorvantaActionFactory::constructAction(p, info);
            EXPECT_EQ("SweepAction", action.getActionName());
            // Code 1 in the actionstatus reply means the action is still running.
            EXPECT_EQ(nubo::core::ActionStatusRunning, action.getStatus());
          }),
  };
}

std::vector<OperationCase> allCases() {
  std::vector<OperationCase> all;
  // The parts are copied into one list in this order. A new group of rows must be added here, or
  // it will not be run.
  for (const auto& part : {artifactCases(), locationCases(), motionCases(), sweepCases(),
                           systemCases(), sensorAndStatisticsCases(), platformCases()}) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

// A platform connected to a fake controller. Every row ends with a getpose
// request: once it is answered, every frame the row sent has arrived.
class PlatformOperationTest : public ::testing::TestWithParam<OperationCase> {
protected:
  void SetUp() override {
    // Every row needs this reply for its closing request. The getPose row registers the same text
    // again and ends with two getpose frames.
    fake.answer("getpose", jsonOf(kPoseText));
    // A request the row does not expect is answered at once, so that it
    // fails the row instead of waiting for its time-out.
    fake.respondToOthers([](const Json::Value& request) {
      // Code 0 with an unknown command as the reason, so an operation that sent something
      // unplanned can't take the reply for a success.
      return nubo::testing::FakeReply::result(
          request, jsonOf(R"({"code":0,"codestr":"unsupported_command"})"));
    });
    platform = CorvantaCorePlatform::connect(fake.host(), fake.port(), 10000);
  }

  // Checks that the fake received `frames` and then the closing getpose.
  void expectFrames(const std::vector<Frame>& frames) {
    // Called first, because it blocks until the reply is there. Only then is the list of requests
    // complete.
    EXPECT_EQ(kPose, platform.getPose());
    const std::vector<Json::Value> requests = fake.requests();
    // The extra one is the closing getpose. A missing or additional frame stops the check here,
    // before anything is indexed.
    ASSERT_EQ(frames.size() + 1, requests.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
      EXPECT_EQ(frames[i].command, json::toString(json::member(requests[i], "command")))
          << "frame " << i;
      // Both sides are printed as text, since a mismatch deep inside nested arguments would
      // otherwise be hard to find.
      EXPECT_TRUE(sameJson(frames[i].args, requests[i]["args"]))
          << "frame " << i << " args " << Json::FastWriter().write(requests[i]["args"])
          << " expected " << Json::FastWriter().write(frames[i].args);
    }
    EXPECT_EQ("getpose", json::toString(json::member(requests.back(), "command")));
  }

  // The order of these two members matters: the platform is destroyed first, while the controller
  // it is connected to still exists.
  FakeController fake;
  CorvantaCorePlatform platform;
};

TEST_P(PlatformOperationTest, FrameAndOutcome) {
  const OperationCase& row = GetParam();
  // Added on top of the replies from SetUp, after the connection is made but before the operation
  // runs.
  for (const auto& answer : row.answers) fake.answer(answer.first, answer.second);
  // Catches whatever the operation throws, so that the frames are checked for the failing rows
  // too.
  const Thrown thrown = thrownBy([&] { row.act(platform); });
  // For rows that expect no exception, this compares with a default Thrown and fails if anything
  // was thrown.
  EXPECT_EQ(row.thrown.type, thrown.type);
  EXPECT_EQ(row.thrown.message, thrown.message);
  expectFrames(row.frames);
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(EveryOperation, PlatformOperationTest, ::testing::ValuesIn(allCases()),
                         nubo::testing::RowName());

// ---- Beside the table -------------------------------------------------------------------

class PlatformBesideTheTableTest : public PlatformOperationTest {};

// The depth camera frames go wherever the system resource sends them: the
// facade adds nothing.
TEST_F(PlatformBesideTheTableTest, PublishDepthCamFrameIsTheSystemResources) {
  // Replaces the refusing reply from SetUp, so that whatever command the frame causes is accepted.
  // A TEST_F has no parameter, so neither this test nor the SetUp it inherits may call GetParam.
  fake.respondToOthers([](const Json::Value& request) {
    return nubo::testing::FakeReply::result(request, jsonOf(kDoneTrue));
  });
  nubo::message::depth_camera::DepthCameraFrame frame;
  frame.cols = 2;
  frame.rows = 1;
  // Two values for 2 columns x 1 row.
  frame.data = {1.0f, 2.0f};
  const Thrown viaFacade = thrownBy([&] { platform.publishDepthCamFrame(4, frame); });
  // Closes the first batch: once this is answered, everything the facade sent is in the list taken
  // next.
  EXPECT_EQ(kPose, platform.getPose());
  const std::vector<Json::Value> first = fake.requests();
  // The same call on the feature directly gives the result to compare with, instead of a fixed
  // expectation.
  const Thrown viaFeature =
      thrownBy([&] { platform.getSystemResource().publishDepthCamFrame(4, frame); });
  EXPECT_EQ(kPose, platform.getPose());
  const std::vector<Json::Value> all = fake.requests();

  // Holds whether publishing succeeds or throws, as long as both ways end alike.
  EXPECT_EQ(viaFeature.type, viaFacade.type);
  EXPECT_EQ(viaFeature.message, viaFacade.message);
  // Both batches end with one getpose, so equal behaviour doubles the count.
  ASSERT_EQ(2 * first.size(), all.size());
  // Compares entry i of the first batch with entry i of the second, leaving out the closing
  // getpose. With two requests per batch, index 0 is compared with index 2. Writing i + 1 < size
  // avoids an unsigned wrap.
  for (std::size_t i = 0; i + 1 < first.size(); ++i) {
    EXPECT_EQ(first[i]["command"], all[first.size() + i]["command"]);
    EXPECT_EQ(first[i]["args"], all[first.size() + i]["args"]);
  }
}

// A platform whose motion planner cannot sweep: every sweep operation is
// refused before anything is sent, while moving still works.
class PlainPlannerPlatform : public CorvantaCorePlatformImpl {
public:
  // The constructor argument selects the kind of motion planner. Everything else is the normal
  // implementation.
  PlainPlannerPlatform() : CorvantaCorePlatformImpl(PlainMotionPlanning) {}
};

TEST(PlatformWithoutSweeping, EverySweepOperationIsUnauthorizedAndSendsNothing) {
  // A plain TEST without the fixture, so it sets up its own controller and replies, including one
  // for the move that must still work.
  FakeController fake;
  fake.answer("getpose", jsonOf(kPoseText));
  fake.answer("movetotargets", jsonOf(kMoveActionText));
  const auto impl = boost::make_shared<PlainPlannerPlatform>();
  // The implementation is connected by itself and then wrapped in the facade, as the custom class
  // has to be created here.
  impl->connect(fake.host(), fake.port(), 10000);
  CorvantaCorePlatform platform(impl);
  // The sweep planner is an empty handle, while the general motion planner below is present.
  EXPECT_FALSE(platform.getSweepMotionPlanner().getImpl());
  EXPECT_EQ("nubo.features.motion_planner", platform.getMotionPlanner().featureId());

  // The callbacks capture the platform by reference, which is fine because they are run inside
  // this test. Several calls pass empty lists or default values on purpose: these must be refused
  // as well, not treated as nothing to do.
  const std::vector<std::pair<std::string, std::function<void()> > > sweeps = {
      {"startSweep", [&] { platform.startSweep(); }},
      {"sweepSpot", [&] { platform.sweepSpot(Location()); }},
      {"goHome", [&] { platform.goHome(); }},
      {"getSweepArea", [&] { platform.getSweepArea(); }},
      {"startRegionSweep", [&] { platform.startRegionSweep({1}, {1}); }},
      {"insertRegion", [&] { platform.insertRegion(sampleRegion()); }},
      {"insertRegions", [&] { platform.insertRegions({}); }},
      {"removeRegion", [&] { platform.removeRegion(1); }},
      {"removeRegions", [&] { platform.removeRegions({}); }},
      {"updateRegion", [&] { platform.updateRegion(sampleRegion()); }},
      {"updateRegions", [&] { platform.updateRegions({}); }},
      {"getRegions", [&] { platform.getRegions(); }},
      {"getSweepingRegions", [&] { platform.getSweepingRegions(); }},
      {"startFollowPathSweep", [&] { platform.startFollowPathSweep(mp::Path()); }},
      {"getPaintedSweepPath", [&] { platform.getPaintedSweepPath(); }},
  };
  for (const auto& sweep : sweeps) {
    // Adds the operation's name to a failure message, since all of them go through the same check.
    SCOPED_TRACE(sweep.first);
    nubo::testing::expectPlatformException(sweep.second, "UnauthorizedRequestException",
                                           "Unauthorized request");
  }
  // Shows that the refusals are tied to sweeping and do not come from a broken connection.
  expectAction(platform.moveTo(std::vector<Location>{Location(1, 2, 0)}, false, false), 77,
               "MoveAction");
  // Makes sure that any frame sent by the refused operations would have arrived before the count
  // below.
  EXPECT_EQ(kPose, platform.getPose());
  const std::vector<Json::Value> requests = fake.requests();
  // One move and one getpose: fifteen refused operations have added nothing.
  ASSERT_EQ(2u, requests.size());
  EXPECT_EQ(J("movetotargets"), requests[0]["command"]);
  EXPECT_EQ(J("getpose"), requests[1]["command"]);
}

}  // namespace
