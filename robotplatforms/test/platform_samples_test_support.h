#ifndef NUBO_ROBOTPLATFORMS_TEST_PLATFORM_SAMPLES_TEST_SUPPORT_H
#define NUBO_ROBOTPLATFORMS_TEST_PLATFORM_SAMPLES_TEST_SUPPORT_H

// The sample values the operation tables of both clients and both platform
// facades send and answer with (a pose, lines, a bitmap map, a region, move
// options, actions), with the checks of what comes back.

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <boost/optional.hpp>
#include <gtest/gtest.h>

#include "core/line.h"
#include "core/pose.h"
#include "features/actions/move_action.h"
#include "features/location_provider/bitmap_map.h"
#include "features/motion_planner/move_options.h"
#include "features/motion_planner/path.h"
#include "features/motion_planner/region.h"
#include "features/platform_objects.h"
#include "map_stream_support.h"

namespace platform_samples {

const nubo::core::Pose kPose(nubo::core::Location(1.5, -2.5, 0.25),
                             nubo::core::Rotation(0.5, 0.125, -0.75));
// The pose in the controller's member order.
const char* const kPoseText = R"({"x":1.5,"y":-2.5,"z":0.25,"yaw":0.5,"pitch":0.125,"roll":-0.75})";

const char* const kMoveActionText =
    R"({"timestamp":5,"id":77,"action_name":"MoveAction","action_type":1})";
const char* const kSweepActionText =
    R"({"timestamp":5,"id":78,"action_name":"SweepAction","action_type":4})";
// An action's record as the clients deliver it; see expectActionInfo.
const char* const kActionText =
    R"({"timestamp":5,"id":77,"action_name":"MoveAction","action_type":3})";

const nubo::core::Line kLineA(nubo::core::Point(0.5f, 1.5f), nubo::core::Point(2.5f, -3.5f), 7);
const nubo::core::Line kLineB(nubo::core::Point(-1.0f, 0.25f), nubo::core::Point(4.0f, 8.0f), 9);

const std::vector<unsigned char> kCells = {1, 2, 3, 4, 5, 6};

// A 3 x 2 bitmap map at (0.5, -1.5) with cells of 0.25 holding kCells.
inline nubo::features::location_provider::Map sampleMap() {
  nubo::features::location_provider::BitmapMap map =
      nubo::features::location_provider::BitmapMap::createMap();
  map.setMapData(0.5f, -1.5f, 3, 2, 0.25f, kCells, 0);
  return map;
}

// The map's stream form: origin, dimension, resolution, then the counted cells.
inline std::string sampleMapBytes() {
  const std::vector<unsigned char> bytes = nubo::testing::LeBytes()
                                               .f32(0.5f)
                                               .f32(-1.5f)
                                               .i32(3)
                                               .i32(2)
                                               .f32(0.25f)
                                               .u32(6)
                                               .raw(kCells)
                                               .bytes();
  return std::string(bytes.begin(), bytes.end());
}

inline nubo::features::motion_planner::MoveOptions options(
    std::uint32_t flags, boost::optional<double> speedRatio = boost::none) {
  nubo::features::motion_planner::MoveOptions result;
  result.flags = flags;
  result.speed_ratio = speedRatio;
  return result;
}

inline nubo::features::Region sampleRegion() {
  nubo::features::Region region;
  region.id = 3;
  region.label = "kitchen";
  region.points[0] = Eigen::Vector2f(0.5f, 0.5f);
  region.points[1] = Eigen::Vector2f(2.5f, 0.5f);
  region.points[2] = Eigen::Vector2f(2.5f, 1.5f);
  region.points[3] = Eigen::Vector2f(0.5f, 1.5f);
  region.rad = 0.25f;
  region.type = 1;
  region.number = 2;
  return region;
}

// sampleRegion() in the controller's member order.
const char* const kRegionText =
    R"({"id":3,"label":"kitchen","points":[{"x":0.5,"y":0.5},{"x":2.5,"y":0.5},)"
    R"({"x":2.5,"y":1.5},{"x":0.5,"y":1.5}],"rad":0.25,"type":1,"number":2})";

// A facade's action: not empty, with the id and the name.
inline void expectAction(nubo::actions::MoveAction action, unsigned int id,
                         const std::string& name) {
  ASSERT_FALSE(action.isEmpty());
  EXPECT_EQ(static_cast<std::int32_t>(id), action.getActionId());
  EXPECT_EQ(name, action.getActionName());
}

// A client's action record: kActionText's values.
inline void expectActionInfo(const nubo::robot_platforms::detail::objects::MoveActionInfo& action) {
  EXPECT_EQ(5u, action.timestamp);
  EXPECT_EQ(77u, action.id);
  EXPECT_EQ("MoveAction", action.action_name);
  EXPECT_EQ(3, action.action_type);
}

// The path's points have the x and y of `expected`.
inline void expectPoints(const std::vector<std::pair<double, double> >& expected,
                         const nubo::features::motion_planner::Path& path) {
  const std::vector<nubo::core::Location> got = path.getPoints();
  ASSERT_EQ(expected.size(), got.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(expected[i].first, got[i].x()) << i;
    EXPECT_EQ(expected[i].second, got[i].y()) << i;
  }
}

// The same, and every point lies at z 0 (the clients' paths travel without z).
inline void expectGroundPoints(const std::vector<std::pair<double, double> >& expected,
                               const nubo::features::motion_planner::Path& path) {
  expectPoints(expected, path);
  const std::vector<nubo::core::Location> got = path.getPoints();
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(0.0, got[i].z()) << i;
  }
}

// Ports at and beyond the edges of 1 to 65535, for both facades' connect: a
// port outside is refused with ConnectionFailException (connectRefusalText)
// before anything is looked up or sent, also one that 16 bits would wrap
// onto the port a peer listens on.
struct PortCase {
  std::string name;
  int port;
  bool inRange;
  // The port is added to the peer's own.
  bool overPeer;

  int portFor(int peerPort) const { return overPeer ? peerPort + port : port; }
};

inline void PrintTo(const PortCase& row, std::ostream* os) { *os << row.name; }

inline std::vector<PortCase> portCases() {
  return {
      {"zero", 0, false, false},
      {"lowest", 1, true, false},
      {"highest", 65535, true, false},
      {"one_beyond_the_highest", 65536, false, false},
      {"negative", -1, false, false},
      {"the_controller_port_plus_65536", 1445 + 65536, false, false},
      {"the_peers_port_plus_65536", 65536, false, true},
  };
}

inline std::string connectRefusalText(int port) {
  return "port " + std::to_string(port) + " is outside 1 to 65535";
}

}  // namespace platform_samples

#endif  // NUBO_ROBOTPLATFORMS_TEST_PLATFORM_SAMPLES_TEST_SUPPORT_H
