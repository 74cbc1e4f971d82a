#ifndef NUBO_ROBOT_PLATFORMS_OBJECTS_GRID_MAP_LAYER_H
#define NUBO_ROBOT_PLATFORMS_OBJECTS_GRID_MAP_LAYER_H

#include <vector>

#include <Eigen/Core>

#include "core/location.h"
#include "nubo/robot_platforms/objects/map_layer.h"

namespace nubo { namespace robot_platforms { namespace objects {

// A grid map: one byte per cell, in the order the robot delivers them. The
// geometry setters also write the geometry into the metadata ("origin_x",
// "origin_y", "dimension_width", "dimension_height", "resolution_x",
// "resolution_y"), which is where the map file keeps it. Nothing here ties
// the number of cells to the dimension; the map file does.
class GridMapLayer : public MapLayer {
public:
  static const char* const Type;

  GridMapLayer();
  ~GridMapLayer() override;

  const nubo::core::Location& getOrigin() const { return origin_; }
  // "origin_x" and "origin_y" as double text; z is kept in the field only.
  void setOrigin(const nubo::core::Location& origin);

  // Width (cells along x) and height (cells along y).
  const Eigen::Vector2i& getDimension() const { return dimension_; }
  void setDimension(const Eigen::Vector2i& dimension);

  const Eigen::Vector2f& getResolution() const { return resolution_; }
  void setResolution(const Eigen::Vector2f& resolution);

  // The cells; writing them touches no metadata.
  const std::vector<unsigned char>& mapData() const { return cells_; }
  std::vector<unsigned char>& mapData() { return cells_; }

  void clear() override;

private:
  nubo::core::Location origin_;
  Eigen::Vector2i dimension_;
  Eigen::Vector2f resolution_;
  std::vector<unsigned char> cells_;
};

}}}  // namespace nubo::robot_platforms::objects

#endif
