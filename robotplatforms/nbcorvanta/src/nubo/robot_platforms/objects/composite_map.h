#ifndef NUBO_ROBOT_PLATFORMS_OBJECTS_COMPOSITE_MAP_H
#define NUBO_ROBOT_PLATFORMS_OBJECTS_COMPOSITE_MAP_H

#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "nubo/robot_platforms/objects/grid_map_layer.h"
#include "nubo/robot_platforms/objects/line_map_layer.h"
#include "nubo/robot_platforms/objects/map_layer.h"
#include "nubo/robot_platforms/objects/metadata.h"
#include "nubo/robot_platforms/objects/points_map_layer.h"
#include "nubo/robot_platforms/objects/pose_map_layer.h"

namespace nubo { namespace robot_platforms { namespace objects {

// A robot's map as a stack of layers with map-level metadata. Copies share
// their layers: a change made to a layer through one copy shows through the
// other, while adding or removing list entries affects one list only.
class CompositeMap {
public:
  typedef std::vector<boost::shared_ptr<MapLayer> > Layers;

  CompositeMap() {}
  CompositeMap(Metadata metadata, Layers maps)
      : metadata_(std::move(metadata)), maps_(std::move(maps)) {}

  const Metadata& metadata() const { return metadata_; }
  Metadata& metadata() { return metadata_; }

  const Layers& maps() const { return maps_; }
  Layers& maps() { return maps_; }

private:
  Metadata metadata_;
  Layers maps_;
};

}}}  // namespace nubo::robot_platforms::objects

#endif
