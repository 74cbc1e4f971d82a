#ifndef NUBO_FEATURES_LOCATION_PROVIDER_LOCATION_PROVIDER_IMPL_H
#define NUBO_FEATURES_LOCATION_PROVIDER_LOCATION_PROVIDER_IMPL_H

#include <cstdint>
#include <string>
#include <vector>

#include <Eigen/Core>

#include "core/feature_impl.h"
#include "core/location.h"
#include "core/pose.h"
#include "core/rectangle.h"
#include "features/location_provider/aux_localization.h"
#include "features/location_provider/map.h"
#include "features/location_provider/map_types.h"
#include "features/location_provider/point_pdf.h"

namespace nubo { namespace features { namespace detail {

// Implementation interface of the location provider: the robot's maps, pose,
// localization and map-update switches, localization quality, auxiliary
// location and home pose. Each operation is one request to the robot; a
// failed request throws, a bool result is the robot's answer.
class LocationProviderImpl : public nubo::core::detail::FeatureImpl {
public:
  typedef nubo::core::detail::_Rectangle<Eigen::Matrix<float, 2, 1, 0, 2, 1> > Rectangle;

  LocationProviderImpl();
  virtual ~LocationProviderImpl();

  // "nubo.features.location_provider"
  std::string featureId() override;
  // "Location provider provides robot pose and environment maps"
  std::string description() override;
  // Empty.
  std::vector<std::string> dependencies() override;

  // The map types that the robot offers.
  virtual std::vector<location_provider::MapType> getAvailableMaps() = 0;
  // The map of that type and kind within the area.
  virtual location_provider::Map getMap(location_provider::MapType type, Rectangle area,
                                        location_provider::MapKind kind) = 0;
  virtual bool setMap(const location_provider::Map& map, location_provider::MapType type,
                      location_provider::MapKind kind, bool partially) = 0;
  virtual bool setMapAndPose(const nubo::core::Pose& pose, const location_provider::Map& map,
                             const location_provider::MapType& type,
                             const location_provider::MapKind& kind, bool partially) = 0;
  // The area that the map of that type and kind covers.
  virtual Rectangle getKnownArea(location_provider::MapType type,
                                 location_provider::MapKind kind) = 0;
  virtual bool clearMap(location_provider::MapKind kind) = 0;
  virtual nubo::core::Location getLocation() = 0;
  virtual nubo::core::Pose getPose() = 0;
  virtual bool setPose(const nubo::core::Pose& pose) = 0;
  // Whether localization against the map is on.
  virtual bool getMapLocalization() = 0;
  virtual bool setMapLocalization(bool on) = 0;
  // Whether the map of that kind is being updated.
  virtual bool getMapUpdate(location_provider::MapKind kind) = 0;
  virtual bool setMapUpdate(bool on, location_provider::MapKind kind) = 0;
  virtual std::int32_t getLocalizationQuality() = 0;
  virtual location_provider::PointPDF getAuxLocation() = 0;
  // False when the robot has no home pose (`pose` is left as it was); true
  // after the home pose has been written into `pose`.
  virtual bool getHomePose(nubo::core::Pose& pose) = 0;
  virtual bool setHomePose(nubo::core::Pose pose) = 0;
  virtual location_provider::AuxLocalizationStatus getAuxLocalizationStatus(
      location_provider::AuxLocalizationSource source) = 0;
};

}}}  // namespace nubo::features::detail

#endif
