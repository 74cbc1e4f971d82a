#ifndef NUBO_FEATURES_LOCATION_PROVIDER_LOCATION_PROVIDER_H
#define NUBO_FEATURES_LOCATION_PROVIDER_LOCATION_PROVIDER_H

#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "core/feature.h"
#include "features/location_provider/location_provider_impl.h"

namespace nubo { namespace features {

// Handle of the location provider. Each operation forwards to
// LocationProviderImpl; a call through an empty handle, or one whose
// implementation is of another kind, throws OperationFailException.
class LocationProvider : public nubo::core::Feature {
public:
  typedef detail::LocationProviderImpl interface_type;
  typedef detail::LocationProviderImpl::Rectangle Rectangle;

  // An empty handle.
  LocationProvider();
  LocationProvider(const boost::shared_ptr<detail::LocationProviderImpl>& impl);
  LocationProvider(const LocationProvider& other) = default;
  LocationProvider& operator=(const LocationProvider& other) = default;
  ~LocationProvider();

  std::vector<location_provider::MapType> getAvailableMaps();
  location_provider::Map getMap(location_provider::MapType type, Rectangle area,
                                location_provider::MapKind kind);
  bool setMap(const location_provider::Map& map, location_provider::MapType type,
              location_provider::MapKind kind, bool partially);
  bool setMapAndPose(const nubo::core::Pose& pose, const location_provider::Map& map,
                     const location_provider::MapType& type, const location_provider::MapKind& kind,
                     bool partially);
  Rectangle getKnownArea(location_provider::MapType type, location_provider::MapKind kind);
  // Clears the map of kind 0 (the exploration map).
  bool clearMap();
  bool clearMap(location_provider::MapKind kind);
  nubo::core::Location getLocation();
  nubo::core::Pose getPose();
  bool setPose(const nubo::core::Pose& pose);
  bool getMapLocalization();
  bool setMapLocalization(bool on);
  bool getMapUpdate(location_provider::MapKind kind);
  bool setMapUpdate(bool on, location_provider::MapKind kind);
  std::int32_t getLocalizationQuality();
  location_provider::PointPDF getAuxLocation();
  // False, with `pose` left as it was, when the robot has no home pose.
  bool getHomePose(nubo::core::Pose& pose);
  bool setHomePose(nubo::core::Pose pose);
  location_provider::AuxLocalizationStatus getAuxLocalizationStatus(
      location_provider::AuxLocalizationSource source);
};

}}  // namespace nubo::features

#endif
