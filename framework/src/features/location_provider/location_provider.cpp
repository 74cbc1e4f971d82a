/*
 * Forwards map, pose and localization calls to the LocationProviderImpl behind the handle, fetched
 * through implAs_ on each call. Arguments and results pass through unchanged, with no checks,
 * caching or locking at this level, so rules about valid values belong to the implementation. The
 * one call with a choice of its own is clearMap without arguments, which picks a map kind and then
 * takes the same path as the others.
 */
#include "features/location_provider/location_provider.h"

namespace nubo { namespace features {

using detail::LocationProviderImpl;
using location_provider::AuxLocalizationSource;
using location_provider::AuxLocalizationStatus;
using location_provider::Map;
using location_provider::MapKind;
using location_provider::MapType;
using location_provider::PointPDF;
using nubo::core::Location;
using nubo::core::Pose;

LocationProvider::LocationProvider() {}

LocationProvider::LocationProvider(const boost::shared_ptr<LocationProviderImpl>& impl)
    : Feature(impl) {}

LocationProvider::~LocationProvider() {}

std::vector<MapType> LocationProvider::getAvailableMaps() {
  return implAs_<LocationProviderImpl>()->getAvailableMaps();
}

Map LocationProvider::getMap(MapType type, Rectangle area, MapKind kind) {
  return implAs_<LocationProviderImpl>()->getMap(type, area, kind);
}

bool LocationProvider::setMap(const Map& map, MapType type, MapKind kind, bool partially) {
  return implAs_<LocationProviderImpl>()->setMap(map, type, kind, partially);
}

// Pose and map go to the implementation in a single call, rather than as setMap followed by
// setPose. The pose comes first here, and partially is handed on as in setMap.
bool LocationProvider::setMapAndPose(const Pose& pose, const Map& map, const MapType& type,
                                     const MapKind& kind, bool partially) {
  return implAs_<LocationProviderImpl>()->setMapAndPose(pose, map, type, kind, partially);
}

// The return type stands before the class scope is entered, so Rectangle has to be qualified here,
// unlike in the parameter list of getMap.
LocationProvider::Rectangle LocationProvider::getKnownArea(MapType type, MapKind kind) {
  return implAs_<LocationProviderImpl>()->getKnownArea(type, kind);
}

// Clears the kind numbered 0 only; to clear another kind, call the overload below with it.
bool LocationProvider::clearMap() { return clearMap(static_cast<MapKind>(0)); }

bool LocationProvider::clearMap(MapKind kind) {
  return implAs_<LocationProviderImpl>()->clearMap(kind);
}

Location LocationProvider::getLocation() { return implAs_<LocationProviderImpl>()->getLocation(); }

Pose LocationProvider::getPose() { return implAs_<LocationProviderImpl>()->getPose(); }

bool LocationProvider::setPose(const Pose& pose) {
  return implAs_<LocationProviderImpl>()->setPose(pose);
}

// Localization is switched for the provider as a whole, whereas the map update switch further down
// is read and set per map kind.
bool LocationProvider::getMapLocalization() {
  return implAs_<LocationProviderImpl>()->getMapLocalization();
}

bool LocationProvider::setMapLocalization(bool on) {
  return implAs_<LocationProviderImpl>()->setMapLocalization(on);
}

bool LocationProvider::getMapUpdate(MapKind kind) {
  return implAs_<LocationProviderImpl>()->getMapUpdate(kind);
}

bool LocationProvider::setMapUpdate(bool on, MapKind kind) {
  return implAs_<LocationProviderImpl>()->setMapUpdate(on, kind);
}

// The number is returned as the implementation gives it, with no scaling or clamping to a range.
std::int32_t LocationProvider::getLocalizationQuality() {
  return implAs_<LocationProviderImpl>()->getLocalizationQuality();
}

PointPDF LocationProvider::getAuxLocation() {
  return implAs_<LocationProviderImpl>()->getAuxLocation();
}

// The pose comes back through the argument and the bool is the implementation's answer, so check
// the result before using the pose. Unlike getPose, which returns the pose itself, this form can
// report a refusal without throwing.
bool LocationProvider::getHomePose(Pose& pose) {
  return implAs_<LocationProviderImpl>()->getHomePose(pose);
}

bool LocationProvider::setHomePose(Pose pose) {
  return implAs_<LocationProviderImpl>()->setHomePose(pose);
}

// The source is an enum without named values, so callers cast a number to it, and that number is
// passed on without a check.
AuxLocalizationStatus LocationProvider::getAuxLocalizationStatus(AuxLocalizationSource source) {
  return implAs_<LocationProviderImpl>()->getAuxLocalizationStatus(source);
}

}}  // namespace nubo::features
