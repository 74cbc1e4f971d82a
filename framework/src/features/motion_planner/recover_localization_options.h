#ifndef NUBO_FEATURES_MOTION_PLANNER_RECOVER_LOCALIZATION_OPTIONS_H
#define NUBO_FEATURES_MOTION_PLANNER_RECOVER_LOCALIZATION_OPTIONS_H

#include <cstdint>

#include <boost/optional.hpp>

namespace nubo { namespace features { namespace motion_planner {

// How the robot may move while it recovers its localization. The underlying
// type is fixed so that any number received can be held.
enum RecoverLocalizationMovement : std::int32_t {
  Unknown = 0,
  NoMove = 1,
  RotateOnly = 2,
  Any = 3
};

// Options of a localization recovery. The fields are read and written
// directly.
struct RecoverLocalizationOptions {
  // Milliseconds; absent leaves the limit to the robot.
  boost::optional<int> max_recover_time;
  // Absent leaves the choice to the robot.
  boost::optional<RecoverLocalizationMovement> recover_movement_type;

  // Sets the maximum recovery time; the movement stays absent. The default
  // argument keeps the options default-constructible, with neither field
  // set.
  explicit RecoverLocalizationOptions(boost::optional<int> maxRecoverTime = boost::none)
      : max_recover_time(maxRecoverTime), recover_movement_type() {}
};

}}}  // namespace nubo::features::motion_planner

#endif
