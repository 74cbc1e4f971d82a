/*
 * Supplies the type text that selects the points section writer, and empties the points before the
 * base state.
 */
#include "nubo/robot_platforms/objects/points_map_layer.h"

namespace nubo { namespace robot_platforms { namespace objects {

const char* const PointsMapLayer::Type = "vnd.brenwix.map-layer/vnd.points-map+binary";

PointsMapLayer::~PointsMapLayer() {}

void PointsMapLayer::clear() {
  points_.clear();
  MapLayer::clear();
}

}}}  // namespace nubo::robot_platforms::objects
