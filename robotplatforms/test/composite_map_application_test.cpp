// The rules for applying a composite map, over a scripted platform class that
// records every platform operation the rules call.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "core/line.h"
#include "core/pose.h"
#include "features/location_provider/map.h"
#include "features/location_provider/points_map.h"
#include "motion_feature_test_support.h"
#include "nubo/robot_platforms/composite_map_application.h"
#include "nubo/robot_platforms/objects/composite_map.h"
#include "system_feature_test_support.h"

namespace {

namespace lp = nubo::features::location_provider;
namespace ap = nubo::features::artifact_provider;
namespace mo = nubo::robot_platforms::objects;
using nubo::core::Line;
using nubo::core::Location;
using nubo::core::Pose;
using nubo::core::Rotation;
using nubo::robot_platforms::ConnectionLostException;
using nubo::robot_platforms::OperationFailException;
using nubo::robot_platforms::UnsupportedCommandException;
using nubo::testing::Thrown;
using nubo::testing::thrownBy;
using nubo::testing::throws;

typedef nubo::core::detail::_Rectangle<Eigen::Matrix<float, 2, 1, 0, 2, 1> > Rectangle;

// What one scripted platform operation does: throw, or return `result`.
struct Outcome {
  bool result;
  std::function<void()> raise;
};

Outcome returns(bool result) { return Outcome{result, std::function<void()>()}; }

template <class E>
Outcome raises(const std::string& message) {
  return Outcome{false, [message] { throw E(message); }};
}

// Pauses the barrier asked for, across every recording platform class.
struct PauseLog {
  std::mutex mutex;
  std::vector<std::chrono::milliseconds> pauses;
};
PauseLog& pauseLog() {
  static PauseLog log;
  return log;
}
std::vector<std::chrono::milliseconds> takePauses() {
  std::lock_guard<std::mutex> lock(pauseLog().mutex);
  std::vector<std::chrono::milliseconds> taken;
  taken.swap(pauseLog().pauses);
  return taken;
}

// A robot as the rules see it: every operation is recorded by name (with the
// arguments that tell calls apart) and answers from a per-operation queue of
// outcomes, true once the queue is empty. It keeps the walls it was given, as
// a robot would.
class RecordingPlatformBase {
public:
  typedef ::Rectangle Rectangle;

  bool setPose(const Pose& pose) {
    poses.push_back(pose);
    return run("setPose");
  }
  bool setMap(const lp::Map& map, lp::MapType type, lp::MapKind kind, bool partially) {
    maps.push_back(map);
    return run("setMap " + std::to_string(type) + "/" + std::to_string(kind) + "/" +
               (partially ? "partial" : "whole"));
  }
  Rectangle getKnownArea(lp::MapType type, lp::MapKind kind) {
    run("getKnownArea " + std::to_string(type) + "/" + std::to_string(kind));
    return knownArea;
  }
  lp::Map getMap(lp::MapType type, Rectangle area, lp::MapKind kind) {
    barrierAreas.push_back(area);
    run("getMap " + std::to_string(type) + "/" + std::to_string(kind));
    return lp::Map();
  }
  bool setHomePose(Pose pose) {
    homePoses.push_back(pose);
    return run("setHomePose");
  }
  bool clearWalls() {
    const bool result = run("clearWalls");
    walls.clear();
    return result;
  }
  bool addWalls(const std::vector<Line>& lines) {
    addedWalls.push_back(lines);
    const bool result = run("addWalls " + std::to_string(lines.size()));
    walls.insert(walls.end(), lines.begin(), lines.end());
    return result;
  }
  bool clearLines(ap::ArtifactUsage usage) { return run("clearLines " + std::to_string(usage)); }
  bool addLines(ap::ArtifactUsage usage, const std::vector<Line>& lines) {
    addedTracks.push_back(lines);
    return run("addLines " + std::to_string(usage) + " " + std::to_string(lines.size()));
  }

  // The outcomes of the next calls of `operation` (its name without
  // arguments), in order.
  void script(const std::string& operation, std::vector<Outcome> outcomes) {
    for (const Outcome& outcome : outcomes) scripts[operation].push_back(outcome);
  }

  std::vector<std::string> calls;
  std::vector<Pose> poses;
  std::vector<Pose> homePoses;
  std::vector<lp::Map> maps;
  std::vector<std::vector<Line> > addedWalls;
  std::vector<std::vector<Line> > addedTracks;
  std::vector<Line> walls;
  std::vector<Rectangle> barrierAreas;
  Rectangle knownArea = Rectangle(-1.0f, -2.0f, 3.0f, 4.0f);

private:
  bool run(const std::string& call) {
    calls.push_back(call);
    std::deque<Outcome>& queue = scripts[call.substr(0, call.find(' '))];
    if (queue.empty()) return true;
    const Outcome outcome = queue.front();
    queue.pop_front();
    if (outcome.raise) outcome.raise();
    return outcome.result;
  }

  std::map<std::string, std::deque<Outcome> > scripts;
};

// Each class has its own known-area rectangle in the rules: a test that needs
// a fresh one uses a tag of its own.
template <int Tag>
class RecordingPlatform : public RecordingPlatformBase {};

}  // namespace

namespace nubo { namespace robot_platforms {

// The barrier's pauses are recorded, not slept.
template <int Tag>
struct CompositeMapBarrierPause<RecordingPlatform<Tag> > {
  static void pause(std::chrono::milliseconds length) {
    std::lock_guard<std::mutex> lock(pauseLog().mutex);
    pauseLog().pauses.push_back(length);
  }
};

}}  // namespace nubo::robot_platforms

namespace {

// ---- Layers -------------------------------------------------------------------

boost::shared_ptr<mo::GridMapLayer> gridLayer(const std::string& usage) {
  const auto layer = boost::make_shared<mo::GridMapLayer>();
  layer->setType(mo::GridMapLayer::Type);
  layer->setUsage(usage);
  layer->setOrigin(Location(-10, -5, 2));
  layer->setDimension(Eigen::Vector2i(2, 3));
  layer->setResolution(Eigen::Vector2f(0.5f, 0.25f));
  layer->mapData() = {1, 2, 3, 4, 5, 6};
  return layer;
}

mo::Line line(const std::string& name, double x0, double y0, double x1, double y1) {
  mo::Line result;
  result.name = name;
  result.start = Location(x0, y0, 9);
  result.end = Location(x1, y1, -9);
  return result;
}

boost::shared_ptr<mo::LineMapLayer> lineLayer(const std::string& usage,
                                              const std::vector<mo::Line>& lines) {
  const auto layer = boost::make_shared<mo::LineMapLayer>();
  layer->setType(mo::LineMapLayer::Type);
  layer->setUsage(usage);
  for (const mo::Line& l : lines) layer->lines()[l.name] = l;
  return layer;
}

boost::shared_ptr<mo::LineMapLayer> walls(std::size_t count) {
  std::vector<mo::Line> lines;
  for (std::size_t i = 0; i < count; ++i) {
    lines.push_back(line(std::to_string(i + 1), 0, 0, 1.0 + i, 1));
  }
  return lineLayer("virtual_walls", lines);
}

boost::shared_ptr<mo::LineMapLayer> tracks() {
  return lineLayer("virtual_tracks", {line("4", -1, -2, -3, -4)});
}

boost::shared_ptr<mo::PointsMapLayer> pointsLayer(const std::string& usage) {
  const auto layer = boost::make_shared<mo::PointsMapLayer>();
  layer->setType(mo::PointsMapLayer::Type);
  layer->setUsage(usage);
  lp::PointPDF point;
  point.id = 5;
  point.location = Location(1, 2, 3);
  point.circularErrorProbability = 0.5f;
  point.tags = {"beacon", "north"};
  layer->points().push_back(point);
  point.id = 9;
  point.location = Location(-4, 0.25, 0);
  point.tags.clear();
  layer->points().push_back(point);
  return layer;
}

const Pose kHomeDock(Location(1.5, -2.5, 0.25), Rotation(0.5, 0.125, -0.75));

boost::shared_ptr<mo::PoseMapLayer> poseLayer(const std::string& usage, const std::string& key) {
  const auto layer = boost::make_shared<mo::PoseMapLayer>();
  layer->setType(mo::PoseMapLayer::Type);
  layer->setUsage(usage);
  mo::PoseEntry entry;
  entry.name = "dock";
  entry.tags = {"t"};
  entry.flags = 3;
  entry.pose = kHomeDock;
  layer->poses()[key] = entry;
  return layer;
}

mo::CompositeMap mapOf(const mo::CompositeMap::Layers& layers) {
  return mo::CompositeMap(mo::Metadata(), layers);
}

const Pose kPose(Location(3, 4, 0), Rotation(1, 0, 0));

// ---- The table ------------------------------------------------------------------

// One application: the map, the robot's script, the platform calls in order
// and what reaches the caller.
struct ApplicationCase {
  std::string name;
  std::function<mo::CompositeMap()> map;
  std::function<void(RecordingPlatformBase&)> script;
  std::vector<std::string> calls;
  Thrown thrown;
};

void PrintTo(const ApplicationCase& row, std::ostream* os) { *os << row.name; }

// The calls of the walls, tracks, points, home pose and barrier.
const char* const kGrid = "setMap 0/0/whole";
const char* const kPoints = "setMap 1/20/partial";
const char* const kBarrier = "getMap 0/0";

std::vector<ApplicationCase> applicationCases() {
  typedef std::vector<std::string> Calls;
  const auto noScript = [](RecordingPlatformBase&) {};
  std::vector<ApplicationCase> cases = {
      {"refused_pose_sends_nothing_else",
       [] {
         return mapOf({gridLayer("explore"), walls(2)});
       },
       [](RecordingPlatformBase& p) { p.script("setPose", {returns(false)}); }, Calls{"setPose"},
       throws("OperationFailException", "set pose refused")},
      {"failed_pose_sends_nothing_else", [] { return mapOf({gridLayer("explore")}); },
       [](RecordingPlatformBase& p) {
         p.script("setPose", {raises<ConnectionLostException>("connection lost")});
       },
       Calls{"setPose"}, throws("ConnectionLostException", "connection lost")},
      {"empty_map_is_pose_and_barrier", [] { return mapOf({}); }, noScript,
       Calls{"setPose", kBarrier}, Thrown()},
      {"list_order_decides_not_the_kind",
       [] {
         return mapOf({pointsLayer("pointsmap"), gridLayer("explore"), walls(2)});
       },
       noScript, Calls{"setPose", kPoints, kGrid, "clearWalls", "addWalls 2", kBarrier}, Thrown()},
      {"a_map_as_the_getter_reads_it",
       [] {
         return mapOf({gridLayer("explore"), walls(2), tracks(), pointsLayer("pointsmap"),
                       poseLayer("home_dock_pose", "home_dock")});
       },
       noScript,
       Calls{"setPose", kGrid, "clearWalls", "addWalls 2", "clearLines 1", "addLines 1 1", kPoints,
             "setHomePose", kBarrier},
       Thrown()},
      {"empty_walls_layer_clears_and_adds_nothing", [] { return mapOf({walls(0)}); }, noScript,
       Calls{"setPose", "clearWalls", "addWalls 0", kBarrier}, Thrown()},
      {"two_walls_layers_the_second_replaces_the_first",
       [] {
         return mapOf({walls(2), walls(1)});
       },
       noScript, Calls{"setPose", "clearWalls", "addWalls 2", "clearWalls", "addWalls 1", kBarrier},
       Thrown()},
      {"walls_not_cleared_are_not_added",
       [] {
         return mapOf({walls(2), gridLayer("explore")});
       },
       [](RecordingPlatformBase& p) { p.script("clearWalls", {returns(false)}); },
       Calls{"setPose", "clearWalls", kGrid, kBarrier}, Thrown()},
      {"refused_walls_end_the_application",
       [] {
         return mapOf({walls(2), gridLayer("explore")});
       },
       [](RecordingPlatformBase& p) { p.script("addWalls", {returns(false)}); },
       Calls{"setPose", "clearWalls", "addWalls 2"},
       throws("OperationFailException", "add walls refused for layer virtual_walls")},
      {"failed_wall_clearing_passes_on",
       [] {
         return mapOf({walls(2), gridLayer("explore")});
       },
       [](RecordingPlatformBase& p) {
         p.script("clearWalls", {raises<ConnectionLostException>("connection lost")});
       },
       Calls{"setPose", "clearWalls"}, throws("ConnectionLostException", "connection lost")},
      {"failed_wall_adding_passes_on",
       [] {
         return mapOf({walls(2), gridLayer("explore")});
       },
       [](RecordingPlatformBase& p) {
         p.script("addWalls", {raises<OperationFailException>("operation fail")});
       },
       Calls{"setPose", "clearWalls", "addWalls 2"},
       throws("OperationFailException", "operation fail")},
      {"refused_grid_ends_the_application",
       [] {
         return mapOf({gridLayer("explore"), walls(1)});
       },
       [](RecordingPlatformBase& p) { p.script("setMap", {returns(false)}); },
       Calls{"setPose", kGrid},
       throws("OperationFailException", "set map refused for layer explore")},
      {"failed_grid_passes_on",
       [] {
         return mapOf({gridLayer("explore"), walls(1)});
       },
       [](RecordingPlatformBase& p) {
         p.script("setMap", {raises<UnsupportedCommandException>("unsupported command")});
       },
       Calls{"setPose", kGrid}, throws("UnsupportedCommandException", "unsupported command")},
      {"tracks_not_cleared_are_not_added", [] { return mapOf({tracks()}); },
       [](RecordingPlatformBase& p) { p.script("clearLines", {returns(false)}); },
       Calls{"setPose", "clearLines 1", kBarrier}, Thrown()},
      {"failed_track_clearing_is_dropped",
       [] {
         return mapOf({tracks(), gridLayer("explore")});
       },
       [](RecordingPlatformBase& p) {
         p.script("clearLines", {raises<ConnectionLostException>("connection lost")});
       },
       Calls{"setPose", "clearLines 1", kGrid, kBarrier}, Thrown()},
      {"failed_track_adding_is_dropped",
       [] {
         return mapOf({tracks(), gridLayer("explore")});
       },
       [](RecordingPlatformBase& p) {
         p.script("addLines", {raises<OperationFailException>("operation fail")});
       },
       Calls{"setPose", "clearLines 1", "addLines 1 1", kGrid, kBarrier}, Thrown()},
      {"refused_tracks_are_not_examined", [] { return mapOf({tracks()}); },
       [](RecordingPlatformBase& p) { p.script("addLines", {returns(false)}); },
       Calls{"setPose", "clearLines 1", "addLines 1 1", kBarrier}, Thrown()},
      {"failed_points_map_is_dropped",
       [] {
         return mapOf({pointsLayer("pointsmap"), gridLayer("explore")});
       },
       [](RecordingPlatformBase& p) {
         p.script("setMap", {raises<UnsupportedCommandException>("unsupported command")});
       },
       Calls{"setPose", kPoints, kGrid, kBarrier}, Thrown()},
      {"refused_points_map_is_not_examined", [] { return mapOf({pointsLayer("pointsmap")}); },
       [](RecordingPlatformBase& p) { p.script("setMap", {returns(false)}); },
       Calls{"setPose", kPoints, kBarrier}, Thrown()},
      {"unsupported_home_pose_is_dropped",
       [] {
         return mapOf({poseLayer("home_dock_pose", "home_dock"), gridLayer("explore")});
       },
       [](RecordingPlatformBase& p) {
         p.script("setHomePose", {raises<UnsupportedCommandException>("unsupported command")});
       },
       Calls{"setPose", "setHomePose", kGrid, kBarrier}, Thrown()},
      {"other_home_pose_failure_passes_on",
       [] {
         return mapOf({poseLayer("home_dock_pose", "home_dock"), gridLayer("explore")});
       },
       [](RecordingPlatformBase& p) {
         p.script("setHomePose", {raises<OperationFailException>("operation fail")});
       },
       Calls{"setPose", "setHomePose"}, throws("OperationFailException", "operation fail")},
      {"barrier_tries_again_after_an_operation_failure", [] { return mapOf({}); },
       [](RecordingPlatformBase& p) {
         p.script("getMap", {raises<OperationFailException>("operation fail"),
                             raises<OperationFailException>("operation fail")});
       },
       Calls{"setPose", kBarrier, kBarrier, kBarrier}, Thrown()},
      {"explore_grid_whose_cells_miss_its_dimension_sends_nothing",
       [] {
         const auto grid = gridLayer("explore");
         grid->mapData().pop_back();
         return mapOf({walls(2), pointsLayer("pointsmap"), grid});
       },
       noScript, Calls{},
       throws("OperationFailException",
              "grid cells do not match the dimension of layer explore")},
      {"explore_grid_of_negative_dimension_sends_nothing",
       [] {
         const auto grid = gridLayer("explore");
         grid->setName("ground");
         grid->setDimension(Eigen::Vector2i(-2, -3));
         return mapOf({gridLayer("explore"), grid});
       },
       noScript, Calls{},
       throws("OperationFailException",
              "grid cells do not match the dimension of layer ground (explore)")},
      {"barrier_passes_other_failures_at_once", [] { return mapOf({}); },
       [](RecordingPlatformBase& p) {
         p.script("getMap", {raises<ConnectionLostException>("connection lost")});
       },
       Calls{"setPose", kBarrier}, throws("ConnectionLostException", "connection lost")},
  };

  // Layers that send nothing: a pose and a barrier only.
  const struct {
    const char* name;
    std::function<boost::shared_ptr<mo::MapLayer>()> layer;
  } skipped[] = {
      {"null_entry", [] { return boost::shared_ptr<mo::MapLayer>(); }},
      {"grid_for_sweeping", [] { return gridLayer("sweep"); }},
      {"grid_of_other_usage", [] { return gridLayer("explored"); }},
      {"grid_for_sweeping_whose_cells_miss_its_dimension",
       [] {
         const auto grid = gridLayer("sweep");
         grid->mapData().pop_back();
         return grid;
       }},
      {"points_of_other_usage", [] { return pointsLayer("uwb"); }},
      {"pose_layer_without_home_dock", [] { return poseLayer("home_dock_pose", "charger"); }},
      {"pose_layer_of_other_usage", [] { return poseLayer("poses", "home_dock"); }},
      {"lines_of_other_usage", [] { return lineLayer("virtual_doors", {line("1", 0, 0, 1, 1)}); }},
      {"unknown_layer_with_the_grid_type_text",
       [] {
         const auto unknown = boost::make_shared<mo::UnknownMapLayer>();
         unknown->setType(mo::GridMapLayer::Type);
         unknown->setUsage("explore");
         return unknown;
       }},
      {"points_object_with_the_line_type_text",
       [] {
         const auto points = pointsLayer("virtual_walls");
         points->setType(mo::LineMapLayer::Type);
         return points;
       }},
      {"grid_type_only_in_the_metadata",
       [] {
         const auto grid = gridLayer("explore");
         grid->setType("");
         grid->metadata().set("type", mo::GridMapLayer::Type);
         return grid;
       }},
      {"layer_of_another_type",
       [] {
         const auto grid = gridLayer("explore");
         grid->setType("vnd.brenwix.map-layer/vnd.voxel-map+binary");
         return grid;
       }},
  };
  for (const auto& skip : skipped) {
    const auto layer = skip.layer;
    cases.push_back(ApplicationCase{std::string("skips_") + skip.name,
                                    [layer] { return mapOf({layer()}); }, noScript,
                                    Calls{"setPose", kBarrier}, Thrown()});
  }
  return cases;
}

// The rectangle of the table's platform class is filled before the first
// row, so that no row asks for it.
class CompositeMapApplicationTable : public ::testing::TestWithParam<ApplicationCase> {
protected:
  static void SetUpTestSuite() {
    RecordingPlatform<0> primer;
    nubo::robot_platforms::waitingUntilDone(&primer);
  }
  void SetUp() override { takePauses(); }
};

TEST_P(CompositeMapApplicationTable, Application) {
  const ApplicationCase& row = GetParam();
  RecordingPlatform<0> platform;
  row.script(platform);
  const mo::CompositeMap map = row.map();
  const Thrown thrown =
      thrownBy([&] { nubo::robot_platforms::setCompositeMap(&platform, map, kPose); });
  EXPECT_EQ(row.thrown.type, thrown.type);
  EXPECT_EQ(row.thrown.message, thrown.message);
  EXPECT_EQ(row.calls, platform.calls);
  // The pose goes first, once, unless nothing is sent at all.
  ASSERT_EQ(row.calls.empty() ? 0u : 1u, platform.poses.size());
  if (!platform.poses.empty()) {
    EXPECT_EQ(kPose, platform.poses[0]);
  }
}

INSTANTIATE_TEST_SUITE_P(Rules, CompositeMapApplicationTable,
                         ::testing::ValuesIn(applicationCases()), nubo::testing::RowName());

// ---- What is sent ---------------------------------------------------------------

class CompositeMapApplicationTest : public CompositeMapApplicationTable {};

TEST_F(CompositeMapApplicationTest, GridGeometryComesFromTheLayerFields) {
  const auto grid = boost::make_shared<mo::GridMapLayer>();
  grid->setType(mo::GridMapLayer::Type);
  grid->setUsage("explore");
  grid->setOrigin(Location(-10, -5, 2));
  grid->setDimension(Eigen::Vector2i(200, 100));
  grid->setResolution(Eigen::Vector2f(0.05f, 0.05f));
  grid->mapData().assign(200 * 100, 7);
  grid->mapData()[0] = 1;
  // The metadata plays no part.
  grid->metadata().set("origin_x", "99");
  grid->metadata().set("dimension_width", "3");

  RecordingPlatform<0> platform;
  nubo::robot_platforms::setCompositeMap(&platform, mapOf({grid}), kPose);
  ASSERT_EQ(1u, platform.maps.size());
  const lp::Map& sent = platform.maps[0];
  EXPECT_EQ(lp::MapTypeBitmap8Bit, sent.getMapType());
  EXPECT_EQ(-10.0f, sent.getMapPosition().x());
  EXPECT_EQ(-5.0f, sent.getMapPosition().y());
  EXPECT_EQ(200, sent.getMapDimension().x());
  EXPECT_EQ(100, sent.getMapDimension().y());
  EXPECT_EQ(0.05f, sent.getMapResolution().x());
  EXPECT_EQ(0.05f, sent.getMapResolution().y());
  EXPECT_EQ(-10.0f, sent.getMapArea().x());
  EXPECT_EQ(-5.0f, sent.getMapArea().y());
  EXPECT_FLOAT_EQ(10.0f, sent.getMapArea().width());
  EXPECT_FLOAT_EQ(5.0f, sent.getMapArea().height());
  EXPECT_EQ(grid->mapData(), sent.getMapData());
  // A copy: the layer keeps its own cells.
  EXPECT_NE(grid->mapData().data(), sent.getMapData().data());
}

TEST_F(CompositeMapApplicationTest, LineIdsComeFromTheLineNames) {
  const struct {
    const char* name;
    std::int32_t id;
  } names[] = {
      {"12", 12},
      {" 7abc", 7},
      {"x", 0},
      {"-3", -3},
      {"+5", 5},
      {"\t\n\v\f\r 42", 42},
      {"", 0},
      {"- 3", 0},
      {"3 4", 3},
      {"007", 7},
      {"2147483647", std::numeric_limits<std::int32_t>::max()},
      {"2147483648", std::numeric_limits<std::int32_t>::max()},
      {"4294967295", std::numeric_limits<std::int32_t>::max()},
      {"99999999999999999999999", std::numeric_limits<std::int32_t>::max()},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"-2147483649", std::numeric_limits<std::int32_t>::min()},
      {"-99999999999999999999999", std::numeric_limits<std::int32_t>::min()},
  };
  for (const auto& entry : names) {
    SCOPED_TRACE(std::string("name \"") + entry.name + "\"");
    // The key is not the name: the name decides.
    const auto layer = boost::make_shared<mo::LineMapLayer>();
    layer->setType(mo::LineMapLayer::Type);
    layer->setUsage("virtual_walls");
    layer->lines()["key 99"] = line(entry.name, 0.5, 1.5, 2.5, -3.5);
    RecordingPlatform<0> platform;
    nubo::robot_platforms::setCompositeMap(&platform, mapOf({layer}), kPose);
    ASSERT_EQ(1u, platform.addedWalls.size());
    ASSERT_EQ(1u, platform.addedWalls[0].size());
    EXPECT_EQ(entry.id, platform.addedWalls[0][0].id());
  }
}

TEST_F(CompositeMapApplicationTest, LinesGoInKeyOrderAsFloatPointsWithoutZ) {
  const auto layer = lineLayer("virtual_tracks", {});
  layer->lines()["b"] = line("2", 0.1, 0.2, 0.3, 0.4);
  layer->lines()["a"] = line("1", -1.25, 2.5, 3.75, -5);
  RecordingPlatform<0> platform;
  nubo::robot_platforms::setCompositeMap(&platform, mapOf({layer}), kPose);
  ASSERT_EQ(1u, platform.addedTracks.size());
  const std::vector<Line>& sent = platform.addedTracks[0];
  ASSERT_EQ(2u, sent.size());
  EXPECT_EQ(1, sent[0].id());
  EXPECT_EQ(-1.25f, sent[0].startP().x());
  EXPECT_EQ(2.5f, sent[0].startP().y());
  EXPECT_EQ(3.75f, sent[0].endP().x());
  EXPECT_EQ(-5.0f, sent[0].endP().y());
  EXPECT_EQ(2, sent[1].id());
  EXPECT_EQ(static_cast<float>(0.1), sent[1].startP().x());
  EXPECT_EQ(static_cast<float>(0.4), sent[1].endP().y());
}

TEST_F(CompositeMapApplicationTest, TheRobotEndsWithTheLastWallsLayer) {
  RecordingPlatform<0> platform;
  const auto second = lineLayer("virtual_walls", {line("8", 5, 6, 7, 8)});
  nubo::robot_platforms::setCompositeMap(&platform, mapOf({walls(3), second}), kPose);
  ASSERT_EQ(1u, platform.walls.size());
  EXPECT_EQ(8, platform.walls[0].id());
  EXPECT_EQ(7.0f, platform.walls[0].endP().x());
}

TEST_F(CompositeMapApplicationTest, PointsAndHomePoseAreCopiedWhole) {
  RecordingPlatform<0> platform;
  const auto points = pointsLayer("pointsmap");
  nubo::robot_platforms::setCompositeMap(
      &platform, mapOf({points, poseLayer("home_dock_pose", "home_dock")}), kPose);
  ASSERT_EQ(1u, platform.maps.size());
  lp::PointsMap sent = lp::detail::map_caster<lp::PointsMap>::cast(platform.maps[0]);
  ASSERT_TRUE(sent.getImpl());
  EXPECT_EQ(0u, sent.getMapTimestamp());
  ASSERT_EQ(2u, sent.size());
  for (unsigned int i = 0; i < 2; ++i) {
    EXPECT_EQ(points->points()[i].id, sent[i].id);
    EXPECT_EQ(points->points()[i].location, sent[i].location);
    EXPECT_EQ(points->points()[i].circularErrorProbability, sent[i].circularErrorProbability);
    EXPECT_EQ(points->points()[i].tags, sent[i].tags);
  }
  ASSERT_EQ(1u, platform.homePoses.size());
  EXPECT_EQ(kHomeDock, platform.homePoses[0]);
}

TEST_F(CompositeMapApplicationTest, BarrierUsesTheKnownAreaAndPausesBetweenTries) {
  RecordingPlatform<0> platform;
  platform.script("getMap", {raises<OperationFailException>("operation fail"),
                             raises<OperationFailException>("operation fail")});
  nubo::robot_platforms::setCompositeMap(&platform, mapOf({}), kPose);
  EXPECT_EQ((std::vector<std::chrono::milliseconds>(2, std::chrono::milliseconds(200))),
            takePauses());
  ASSERT_EQ(3u, platform.barrierAreas.size());
  // The table's class asked the primer's robot once; its area is kept.
  EXPECT_EQ(-1.0f, platform.barrierAreas[2].x());
  EXPECT_EQ(4.0f, platform.barrierAreas[2].height());
}

TEST_F(CompositeMapApplicationTest, BarrierGivesUpAfterTenTries) {
  EXPECT_EQ(10, nubo::robot_platforms::kCompositeMapBarrierTries);
  EXPECT_EQ(std::chrono::milliseconds(200), nubo::robot_platforms::kCompositeMapBarrierPause);
  RecordingPlatform<0> platform;
  platform.script("getMap",
                  std::vector<Outcome>(11, raises<OperationFailException>("operation fail")));
  nubo::testing::expectPlatformException(
      [&] { nubo::robot_platforms::setCompositeMap(&platform, mapOf({}), kPose); },
      "OperationFailException", "operation fail");
  EXPECT_EQ(std::vector<std::string>(10, kBarrier),
            std::vector<std::string>(platform.calls.begin() + 1, platform.calls.end()));
  EXPECT_EQ(9u, takePauses().size());
}

// ---- The kept area ----------------------------------------------------------------

TEST(CompositeMapBarrierArea, AskedOnceAndReusedByTheNextApplicationOnAnotherRobot) {
  RecordingPlatform<1> first;
  first.knownArea = Rectangle(1, 2, 3, 4);
  nubo::robot_platforms::setCompositeMap(&first, mapOf({}), kPose);
  EXPECT_EQ((std::vector<std::string>{"setPose", "getKnownArea 0/0", kBarrier}), first.calls);

  RecordingPlatform<1> second;
  second.knownArea = Rectangle(-50, -50, 100, 100);
  nubo::robot_platforms::setCompositeMap(&second, mapOf({}), kPose);
  EXPECT_EQ((std::vector<std::string>{"setPose", kBarrier}), second.calls);
  ASSERT_EQ(1u, second.barrierAreas.size());
  EXPECT_EQ(1.0f, second.barrierAreas[0].x());
  EXPECT_EQ(2.0f, second.barrierAreas[0].y());
  EXPECT_EQ(3.0f, second.barrierAreas[0].width());
  EXPECT_EQ(4.0f, second.barrierAreas[0].height());
}

TEST(CompositeMapBarrierArea, AFailedRequestKeepsNothing) {
  takePauses();
  RecordingPlatform<2> platform;
  platform.knownArea = Rectangle(1, 2, 3, 4);
  // An operation failure: the barrier asks again at once.
  platform.script("getKnownArea", {raises<OperationFailException>("operation fail")});
  nubo::robot_platforms::setCompositeMap(&platform, mapOf({}), kPose);
  EXPECT_EQ((std::vector<std::string>{"setPose", "getKnownArea 0/0", "getKnownArea 0/0", kBarrier}),
            platform.calls);
  EXPECT_EQ(1u, takePauses().size());

  // Another failure passes on, and the next application asks again.
  RecordingPlatform<3> other;
  other.script("getKnownArea", {raises<ConnectionLostException>("connection lost")});
  nubo::testing::expectPlatformException(
      [&] { nubo::robot_platforms::setCompositeMap(&other, mapOf({}), kPose); },
      "ConnectionLostException", "connection lost");
  nubo::robot_platforms::setCompositeMap(&other, mapOf({}), kPose);
  EXPECT_EQ((std::vector<std::string>{"setPose", "getKnownArea 0/0", "setPose", "getKnownArea 0/0",
                                      kBarrier}),
            other.calls);
}

}  // namespace
