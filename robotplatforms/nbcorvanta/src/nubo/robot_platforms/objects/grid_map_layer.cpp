#include "nubo/robot_platforms/objects/grid_map_layer.h"

#include <string>

#include <boost/lexical_cast.hpp>

namespace nubo { namespace robot_platforms { namespace objects {

// Number texts are those of lexical_cast: "%.17g" for double, "%.9g" for
// float, "nan", "-nan", "inf" and "-inf" for the special values. The file
// reader converts them back with lexical_cast as well.
const char* const GridMapLayer::Type = "vnd.brenwix.map-layer/vnd.grid-map+binary";

GridMapLayer::GridMapLayer() : dimension_(0, 0), resolution_(0.0f, 0.0f) {}

GridMapLayer::~GridMapLayer() {}

void GridMapLayer::setOrigin(const nubo::core::Location& origin) {
  metadata().set("origin_x", boost::lexical_cast<std::string>(origin.x()));
  metadata().set("origin_y", boost::lexical_cast<std::string>(origin.y()));
  origin_ = origin;
}

void GridMapLayer::setDimension(const Eigen::Vector2i& dimension) {
  metadata().set("dimension_width", boost::lexical_cast<std::string>(dimension.x()));
  metadata().set("dimension_height", boost::lexical_cast<std::string>(dimension.y()));
  dimension_ = dimension;
}

void GridMapLayer::setResolution(const Eigen::Vector2f& resolution) {
  metadata().set("resolution_x", boost::lexical_cast<std::string>(resolution.x()));
  metadata().set("resolution_y", boost::lexical_cast<std::string>(resolution.y()));
  resolution_ = resolution;
}

void GridMapLayer::clear() {
  origin_ = nubo::core::Location();
  cells_.clear();
  dimension_ = Eigen::Vector2i(0, 0);
  resolution_ = Eigen::Vector2f(0.0f, 0.0f);
  MapLayer::clear();
}

}}}  // namespace nubo::robot_platforms::objects
