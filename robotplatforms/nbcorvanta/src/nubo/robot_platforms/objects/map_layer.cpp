/*
 * Implements the state shared by the layers: each setter stores its text in both metadata and
 * field, and a derived clear ends in the base clear, which empties both copies.
 */
#include "nubo/robot_platforms/objects/map_layer.h"

namespace nubo { namespace robot_platforms { namespace objects {

MapLayer::~MapLayer() {}

void MapLayer::setName(const std::string& name) {
  metadata_.set("name", name);
  name_ = name;
}

void MapLayer::setUsage(const std::string& usage) {
  metadata_.set("usage", usage);
  usage_ = usage;
}

void MapLayer::setType(const std::string& type) {
  metadata_.set("type", type);
  type_ = type;
}

void MapLayer::clear() {
  metadata_.dict().clear();
  name_.clear();
  usage_.clear();
  type_.clear();
}

UnknownMapLayer::~UnknownMapLayer() {}

void UnknownMapLayer::clear() {
  rawBody_.clear();
  MapLayer::clear();
}

}}}  // namespace nubo::robot_platforms::objects
