/*
 * Supplies the type text that selects the pose section writer, and empties the poses before the
 * base state.
 */
#include "nubo/robot_platforms/objects/pose_map_layer.h"

namespace nubo { namespace robot_platforms { namespace objects {

const char* const PoseMapLayer::Type = "vnd.brenwix.map-layer/vnd.pose-map+binary";

PoseMapLayer::~PoseMapLayer() {}

void PoseMapLayer::clear() {
  poses_.clear();
  MapLayer::clear();
}

}}}  // namespace nubo::robot_platforms::objects
