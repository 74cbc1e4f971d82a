// A composite map read from a fake controller through the platform, saved to
// a file, loaded again and applied back: the frames of both directions.

#include <string>
#include <vector>

#include <boost/pointer_cast.hpp>
#include <boost/shared_ptr.hpp>
#include <gtest/gtest.h>
#include <json/json.h>

#include "core/core_json.h"
#include "features/location_provider/bitmap_map.h"
#include "features/location_provider/points_map.h"
#include "features/map_json.h"
#include "motion_feature_test_support.h"
#include "nubo/robot_platforms/corvanta_core_platform.h"
#include "nubo/robot_platforms/objects/composite_map_reader.h"
#include "nubo/robot_platforms/objects/composite_map_writer.h"
#include "nubo/robot_platforms/objects/grid_map_layer.h"
#include "system/serialization/json/json_convert.h"
#include "system_feature_test_support.h"
#include "temp_dir_test.h"

namespace {

using nubo::core::Line;
using nubo::core::Location;
using nubo::core::Point;
using nubo::core::Pose;
using nubo::core::Rotation;
using nubo::robot_platforms::CorvantaCorePlatform;
using nubo::testing::FakeController;
using nubo::testing::FakeReply;
using nubo::testing::jsonOf;
using nubo::testing::sameJson;
namespace json = nubo::system::serialization::json;
namespace lp = nubo::features::location_provider;
namespace mo = nubo::robot_platforms::objects;

// Code 1 means success. SetUp gives this one reply to all the writing commands.
const char* const kDoneTrue = R"({"code":1,"codestr":"done"})";
// Kept as text because it serves twice: parsed as the getknownarea reply, and spliced unchanged
// into the expected arguments of the closing getmapdata.
const char* const kKnownArea = R"({"x":-10.0,"y":-20.0,"width":30.0,"height":40.0})";
const Pose kPose(Location(1, 2, 0), Rotation(0.5, 0, 0));

// The robot's maps, in their JSON forms.
Json::Value exploreMapForm() {
  // Builds the same map on each call, so the test can call it again later to get the expected
  // values instead of keeping a copy.
  lp::BitmapMap map = lp::BitmapMap::createMap();
  std::vector<unsigned char> cells(40 * 30);
  // The cast wraps modulo 256: cell 36 holds 252 and cell 37 holds 259 - 256 = 3. As 7 is odd, the
  // first 256 cells take every byte value once, so a byte damaged on the way would show.
  for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<unsigned char>(i * 7);
  // The cell count must equal 40 x 30 = 1200. A grid that breaks this is refused when the map is
  // applied.
  map.setMapData(-10.0f, -20.0f, 40, 30, 0.5f, cells, 3);
  return json::Serializer<lp::Map>::serialize(map);
}

Json::Value uwbMapForm() {
  lp::PointsMap map = lp::PointsMap::createMap(11);
  // The points must exist before map[0] and map[1] are filled in below.
  map.resize(2);
  map[0].id = 5;
  map[0].location = Location(1.5, 2.5, 0);
  map[0].circularErrorProbability = 0.5f;
  // Only the first point gets tags, so the round trip covers both a filled and an empty tag list.
  map[0].tags = {"beacon"};
  map[1].id = 9;
  map[1].location = Location(-4, 0.25, 0);
  map[1].circularErrorProbability = 1.5f;
  return json::Serializer<lp::Map>::serialize(map);
}

Json::Value linesForm(const std::vector<Line>& lines) {
  // The reply shape of getwalls and getlines: an object with the list under "lines", not a bare
  // array.
  Json::Value form(Json::objectValue);
  form["lines"] = json::Serializer<std::vector<Line> >::serialize(lines);
  return form;
}

// The ids 7 and 9 are neither consecutive nor zero-based, so renumbering on the way would be
// noticed. The coordinates are exact in binary, which lets the test compare the JSON for equality.
const std::vector<Line> kWalls = {Line(Point(0.5f, 1.5f), Point(2.5f, -3.5f), 7),
                                  Line(Point(-1.0f, 0.25f), Point(4.0f, 8.0f), 9)};
const std::vector<Line> kTracks = {Line(Point(-1, -2), Point(-3, -4), 3)};
// The "optional" flag tells that a home pose exists. Pitch and roll are left out here and come
// back as 0 in the sethomepose request.
const char* const kHomePose = R"({"optional":true,"x":2.5,"y":0.5,"z":0,"yaw":1.5})";

std::string commandOf(const Json::Value& request) {
  return json::toString(json::member(request, "command"));
}

class PlatformCompositeMapTest : public nubo::testing::TempDirTest {
protected:
  PlatformCompositeMapTest() : TempDirTest("nbsdk-platform-map") {}

  void SetUp() override {
    // This override replaces the base version, so the temporary directory is set up only through
    // this explicit call.
    TempDirTest::SetUp();
    Json::Value area = jsonOf(kKnownArea);
    fake.answer("getknownarea", area);
    const Json::Value explore = exploreMapForm();
    const Json::Value uwb = uwbMapForm();
    // Both map reads use the same command, so the reply depends on the requested type: 1 gives the
    // UWB points, anything else the explore grid. The forms are captured by value because the
    // lambda outlives SetUp.
    fake.respond("getmapdata", [explore, uwb](const Json::Value& request) {
      const bool points = json::toInt(json::member(request["args"], "type")) == 1;
      return FakeReply::result(request, points ? uwb : explore);
    });
    fake.answer("getwalls", linesForm(kWalls));
    fake.answer("getlines", linesForm(kTracks));
    fake.answer("gethomepose", jsonOf(kHomePose));
    for (const char* command : {"setpose", "setmapdata", "clearwalls", "addwalls", "clearlines",
                                "addlines", "sethomepose"}) {
      fake.answer(command, jsonOf(kDoneTrue));
    }
    // Connecting comes last, so that the replies are in place before the first request.
    platform = CorvantaCorePlatform::connect(fake.host(), fake.port(), 10000);
  }

  // The requests received from the `from`-th on.
  std::vector<Json::Value> requestsFrom(std::size_t from) const {
    // One local copy supplies both iterators, so they belong to the same vector. `from` must not
    // exceed the number of requests: with 15 received, 6 yields the last 9.
    const std::vector<Json::Value> all = fake.requests();
    return std::vector<Json::Value>(all.begin() + static_cast<std::ptrdiff_t>(from), all.end());
  }

  static std::vector<std::string> commandsOf(const std::vector<Json::Value>& requests) {
    std::vector<std::string> commands;
    for (const Json::Value& request : requests) commands.push_back(commandOf(request));
    return commands;
  }

  // Declared before the platform and so destroyed after it: the controller outlasts the connection
  // to it.
  FakeController fake;
  CorvantaCorePlatform platform;
};

TEST_F(PlatformCompositeMapTest, ReadSavedLoadedAndAppliedBack) {
  const mo::CompositeMap read = platform.getCompositeMap();
  EXPECT_EQ((std::vector<std::string>{"getknownarea", "getmapdata", "getwalls", "getlines",
                                      "getmapdata", "gethomepose"}),
            commandsOf(fake.requests()));
  // Six requests give five layers, since the known area is not a layer of its own.
  ASSERT_EQ(5u, read.maps().size());

  const std::string file = path("robot.map");
  mo::CompositeMapWriter().saveFile(file, read);
  // Applying the loaded map below, rather than the one just read, brings the file format into the
  // check.
  const boost::shared_ptr<mo::CompositeMap> loaded = mo::CompositeMapReader().loadFile(file);
  ASSERT_TRUE(loaded);

  // Marks where reading ended, so that only the requests of setCompositeMap are examined.
  const std::size_t before = fake.requests().size();
  platform.setCompositeMap(*loaded, kPose);
  std::vector<Json::Value> applied = requestsFrom(before);
  // The known area is asked for by the first barrier of the process only.
  if (applied.size() > 1 && commandOf(applied[applied.size() - 2]) == "getknownarea") {
    // The area request stands right before the closing getmapdata, so removing the second to last
    // entry turns ten requests into the nine expected below. The size check keeps the unsigned
    // subtraction from wrapping.
    applied.erase(applied.end() - 2);
  }
  // An ASSERT, because the checks below index up to applied[8]. Each clear must come before its
  // add, or it would remove the new lines.
  ASSERT_EQ(
      (std::vector<std::string>{"setpose", "setmapdata", "clearwalls", "addwalls", "clearlines",
                                "addlines", "setmapdata", "sethomepose", "getmapdata"}),
      commandsOf(applied));

  EXPECT_TRUE(sameJson(json::Serializer<Pose>::serialize(kPose), applied[0]["args"]));
  // The explore grid goes back as it came.
  const Json::Value& grid = applied[1]["args"];
  // Json::Value equality compares the type as well, so 0 must arrive as an integer and false as a
  // boolean.
  EXPECT_EQ(Json::Value(0), grid["type"]);
  EXPECT_EQ(Json::Value(0), grid["kind"]);
  EXPECT_EQ(Json::Value(false), grid["partially"]);
  const Json::Value explore = exploreMapForm();
  for (const char* key :
       {"real_x", "real_y", "dimension_x", "dimension_y", "resolution", "map_data"}) {
    EXPECT_TRUE(sameJson(explore[key], grid["map"][key])) << key;
  }
  // Walls and tracks with their ids.
  EXPECT_EQ(linesForm(kWalls)["lines"], applied[3]["args"]["lines"]);
  // clearlines names its usage, while walls have the separate command clearwalls.
  EXPECT_EQ(Json::Value("virtual_track"), applied[4]["args"]["usage"]);
  EXPECT_EQ(linesForm(kTracks)["lines"], applied[5]["args"]["lines"]);
  // The UWB points, partially.
  const Json::Value& points = applied[6]["args"];
  EXPECT_EQ(Json::Value(1), points["type"]);
  EXPECT_EQ(Json::Value(20), points["kind"]);
  EXPECT_EQ(Json::Value(true), points["partially"]);
  EXPECT_TRUE(sameJson(uwbMapForm()["points"], points["map"]["points"]));
  // The home pose, then the barrier over the known area.
  EXPECT_TRUE(sameJson(jsonOf(R"({"x":2.5,"y":0.5,"z":0,"yaw":1.5,"pitch":0,"roll":0})"),
                       applied[7]["args"]));
  EXPECT_TRUE(sameJson(
      jsonOf(std::string(R"({"type":0,"kind":0,"partially":false,"area":)") + kKnownArea + "}"),
      applied[8]["args"]));

  // A second application reuses the area and asks nothing more.
  const std::size_t second = fake.requests().size();
  // This time the map as read is applied, not the loaded one. It must lead to the same nine
  // commands.
  platform.setCompositeMap(read, kPose);
  const std::vector<std::string> again = commandsOf(requestsFrom(second));
  EXPECT_EQ(9u, again.size());
  EXPECT_EQ("getmapdata", again.back());
  for (const std::string& command : again) EXPECT_NE("getknownarea", command);
}

TEST_F(PlatformCompositeMapTest, ARefusedPoseSendsNothingElse) {
  // Replaces the reply from SetUp: code 0 refuses the pose even though the codestr still says
  // "done".
  fake.answer("setpose", jsonOf(R"({"code":0,"codestr":"done"})"));
  const mo::CompositeMap read = platform.getCompositeMap();
  const std::size_t before = fake.requests().size();
  nubo::testing::expectPlatformException([&] { platform.setCompositeMap(read, kPose); },
                                         "OperationFailException", "set pose refused");
  // Once the next request is answered, everything sent before it has arrived.
  fake.answer("getlocalizationquality", Json::Value(5));
  EXPECT_EQ(5, platform.getLocalizationQuality());
  // No clear command follows the refused pose, so the robot's maps and lines stay as they were.
  EXPECT_EQ((std::vector<std::string>{"setpose", "getlocalizationquality"}),
            commandsOf(requestsFrom(before)));
}

TEST_F(PlatformCompositeMapTest, AMalformedExploreGridSendsNothing) {
  const mo::CompositeMap read = platform.getCompositeMap();
  // The cast pointer shares the layer with `read`. Changing the grid through it changes the
  // composite map, although `read` itself is const.
  const boost::shared_ptr<mo::GridMapLayer> grid =
      boost::dynamic_pointer_cast<mo::GridMapLayer>(read.maps()[0]);
  ASSERT_TRUE(grid);
  // Leaves 1199 cells for a dimension of 40 x 30 = 1200.
  grid->mapData().pop_back();
  const std::size_t before = fake.requests().size();
  nubo::testing::expectPlatformException(
      [&] { platform.setCompositeMap(read, kPose); }, "OperationFailException",
      "grid cells do not match the dimension of layer explore");
  // Once the next request is answered, everything sent before it has arrived.
  fake.answer("getlocalizationquality", Json::Value(5));
  EXPECT_EQ(5, platform.getLocalizationQuality());
  // Not even setpose is sent: the grid is checked before the first request.
  EXPECT_EQ((std::vector<std::string>{"getlocalizationquality"}),
            commandsOf(requestsFrom(before)));
}

}  // namespace
