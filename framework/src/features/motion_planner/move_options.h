#ifndef NUBO_FEATURES_MOTION_PLANNER_MOVE_OPTIONS_H
#define NUBO_FEATURES_MOTION_PLANNER_MOVE_OPTIONS_H

#include <cstdint>

#include <boost/optional.hpp>

namespace nubo { namespace features { namespace motion_planner {

// The bits of MoveOptions::flags. The library passes them to the robot and
// gives them no meaning of its own.
enum MoveOptionFlag : std::uint32_t {
  MoveOptionFlagNone = 0x00,
  MoveOptionFlagAppending = 0x01,
  MoveOptionFlagMilestone = 0x02,
  MoveOptionFlagNoSmooth = 0x04,
  MoveOptionFlagKeyPoints = 0x08,
  MoveOptionFlagPrecise = 0x10,
  MoveOptionFlagWithYaw = 0x20,
  MoveOptionFlagReturnUnreachableDirectly = 0x40,
  MoveOptionFlagKeyPointsWithOa = 0x80
};

// Options of a move. The fields are read and written directly.
struct MoveOptions {
  // A set of MoveOptionFlag bits.
  std::uint32_t flags;
  // Absent unless the move asks for a particular speed.
  boost::optional<double> speed_ratio;

  MoveOptions() : flags(MoveOptionFlagNone), speed_ratio() {}
};

}}}  // namespace nubo::features::motion_planner

#endif
