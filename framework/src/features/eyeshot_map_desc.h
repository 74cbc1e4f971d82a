#ifndef NUBO_FEATURES_EYESHOT_MAP_DESC_H
#define NUBO_FEATURES_EYESHOT_MAP_DESC_H

#include "core/pose.h"
#include "features/location_provider/bitmap_map.h"

namespace nubo { namespace robot_platforms { namespace objects {

// The map of what the robot sees around it, with the pose of that map. A
// default one holds an empty map handle and the zero pose.
struct EyeshotMapDesc {
  EyeshotMapDesc() {}
  EyeshotMapDesc(const nubo::features::location_provider::BitmapMap& map,
                 const nubo::core::Pose& pose)
      : map(map), pose(pose) {}

  nubo::features::location_provider::BitmapMap map;
  nubo::core::Pose pose;
};

}}}  // namespace nubo::robot_platforms::objects

#endif
