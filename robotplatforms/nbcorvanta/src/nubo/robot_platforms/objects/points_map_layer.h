/*
 * Declares a layer that holds its points in a plain vector, so nothing here prevents repeated ids.
 */
#ifndef NUBO_ROBOT_PLATFORMS_OBJECTS_POINTS_MAP_LAYER_H
#define NUBO_ROBOT_PLATFORMS_OBJECTS_POINTS_MAP_LAYER_H

#include <vector>

#include "features/location_provider/point_pdf.h"
#include "nubo/robot_platforms/objects/map_layer.h"

namespace nubo { namespace robot_platforms { namespace objects {

// Located points, such as the ultra-wideband points map, in list order.
class PointsMapLayer : public MapLayer {
public:
  static const char* const Type;

  PointsMapLayer() {}
  ~PointsMapLayer() override;

  const std::vector<nubo::features::location_provider::PointPDF>& points() const { return points_; }
  // Changing the list touches no metadata; the file writer derives "count" from the list's size
  // when it saves.
  std::vector<nubo::features::location_provider::PointPDF>& points() { return points_; }

  void clear() override;

private:
  std::vector<nubo::features::location_provider::PointPDF> points_;
};

}}}  // namespace nubo::robot_platforms::objects

#endif
