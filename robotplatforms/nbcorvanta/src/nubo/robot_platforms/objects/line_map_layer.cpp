/*
 * Supplies the type text that selects the line section writer, and empties the lines before the
 * base state.
 */
#include "nubo/robot_platforms/objects/line_map_layer.h"

namespace nubo { namespace robot_platforms { namespace objects {

const char* const LineMapLayer::Type = "vnd.brenwix.map-layer/vnd.line-map+binary";

LineMapLayer::~LineMapLayer() {}

void LineMapLayer::clear() {
  lines_.clear();
  MapLayer::clear();
}

}}}  // namespace nubo::robot_platforms::objects
