#ifndef NUBO_FEATURES_MOTION_PLANNER_REMOTE_PATH_FINDER_H
#define NUBO_FEATURES_MOTION_PLANNER_REMOTE_PATH_FINDER_H

#include <cstdint>

#include "core/pose.h"
#include "features/location_provider/bitmap_map.h"
#include "features/motion_planner/path.h"

namespace nubo { namespace features { namespace motion_planner {

// How a path search done by the robot ended. The underlying type is fixed so
// that any number received can be held.
enum RemotePathFinderResultType : std::int32_t {
  RemotePathFinderResultTypeUnknown = 0,
  RemotePathFinderResultTypeSuccess = 1,
  RemotePathFinderResultTypeFail = 2,
  RemotePathFinderResultTypeCancelled = 3
};

// The answer of a path search done by the robot.
struct RemotePathFinderResult {
  Path path;
  RemotePathFinderResultType result_type;

  RemotePathFinderResult() : path(), result_type(RemotePathFinderResultTypeUnknown) {}
};

// What a path search done by the robot is given besides its two end points:
// the map seen around the robot, the pose of that map, and whether the map
// was updated.
struct RemotePathFinderResource {
  nubo::features::location_provider::BitmapMap eyeshot_map;
  nubo::core::Pose eyeshot_map_pose;
  bool map_is_update;

  RemotePathFinderResource() : eyeshot_map(), eyeshot_map_pose(), map_is_update(false) {}
};

}}}  // namespace nubo::features::motion_planner

#endif
