#include "nubo/robot_platforms/corvanta_location_provider_impl.h"

#include <utility>

#include <boost/optional.hpp>

namespace nubo { namespace robot_platforms { namespace detail {

using nubo::core::Location;
using nubo::core::Pose;
using nubo::features::location_provider::AuxLocalizationSource;
using nubo::features::location_provider::AuxLocalizationStatus;
using nubo::features::location_provider::Map;
using nubo::features::location_provider::MapKind;
using nubo::features::location_provider::MapType;
using nubo::features::location_provider::PointPDF;

// Each request binds its own share of the client and copies of the
// arguments, so both outlive the wait whatever the caller does meanwhile.

CorvantaLocationProviderImpl::CorvantaLocationProviderImpl(
    boost::shared_ptr<CorvantaAsyncClient> client, const CorvantaRequestTiming& timing)
    : client_(checkedClient(std::move(client))), timing_(timing) {}

CorvantaLocationProviderImpl::~CorvantaLocationProviderImpl() {}

bool CorvantaLocationProviderImpl::initialize() { return true; }

bool CorvantaLocationProviderImpl::finalize() { return true; }

std::vector<MapType> CorvantaLocationProviderImpl::getAvailableMaps() {
  return std::vector<MapType>(1, nubo::features::location_provider::MapTypeBitmap8Bit);
}

Map CorvantaLocationProviderImpl::getMap(MapType type, Rectangle area, MapKind kind) {
  return awaitRequest<Map>(timing_,
                           [client = client_, type, area, kind](Callback<Map>::type callback) {
                             client->asyncGetMap(type, area, kind, callback);
                           });
}

bool CorvantaLocationProviderImpl::setMap(const Map& map, MapType type, MapKind kind,
                                          bool partially) {
  return awaitRequest<bool>(
      timing_, [client = client_, map, type, kind, partially](Callback<bool>::type callback) {
        client->asyncSetMap(map, type, kind, partially, callback);
      });
}

bool CorvantaLocationProviderImpl::setMapAndPose(const Pose& pose, const Map& map,
                                                 const MapType& type, const MapKind& kind,
                                                 bool partially) {
  return awaitRequest<bool>(
      timing_, [client = client_, pose, map, type, kind, partially](Callback<bool>::type callback) {
        client->asyncSetMapAndPose(pose, map, type, kind, partially, callback);
      });
}

CorvantaLocationProviderImpl::Rectangle CorvantaLocationProviderImpl::getKnownArea(MapType type,
                                                                                   MapKind kind) {
  return awaitRequest<Rectangle>(
      timing_, [client = client_, type, kind](Callback<Rectangle>::type callback) {
        client->asyncGetKnownArea(type, kind, callback);
      });
}

bool CorvantaLocationProviderImpl::clearMap(MapKind kind) {
  return awaitRequest<bool>(timing_, [client = client_, kind](Callback<bool>::type callback) {
    client->asyncClearMap(kind, callback);
  });
}

Location CorvantaLocationProviderImpl::getLocation() {
  return awaitRequest<Location>(timing_, [client = client_](Callback<Location>::type callback) {
    client->asyncGetLocation(callback);
  });
}

Pose CorvantaLocationProviderImpl::getPose() {
  return awaitRequest<Pose>(timing_, [client = client_](Callback<Pose>::type callback) {
    client->asyncGetPose(callback);
  });
}

bool CorvantaLocationProviderImpl::setPose(const Pose& pose) {
  return awaitRequest<bool>(timing_, [client = client_, pose](Callback<bool>::type callback) {
    client->asyncSetPose(pose, callback);
  });
}

bool CorvantaLocationProviderImpl::getMapLocalization() {
  return awaitRequest<bool>(timing_, [client = client_](Callback<bool>::type callback) {
    client->asyncGetMapLocalization(callback);
  });
}

bool CorvantaLocationProviderImpl::setMapLocalization(bool on) {
  return awaitRequest<bool>(timing_, [client = client_, on](Callback<bool>::type callback) {
    client->asyncSetMapLocalization(on, callback);
  });
}

bool CorvantaLocationProviderImpl::getMapUpdate(MapKind kind) {
  return awaitRequest<bool>(timing_, [client = client_, kind](Callback<bool>::type callback) {
    client->asyncGetMapUpdate(kind, callback);
  });
}

bool CorvantaLocationProviderImpl::setMapUpdate(bool on, MapKind kind) {
  return awaitRequest<bool>(timing_, [client = client_, on, kind](Callback<bool>::type callback) {
    client->asyncSetMapUpdate(on, kind, callback);
  });
}

std::int32_t CorvantaLocationProviderImpl::getLocalizationQuality() {
  return awaitRequest<int>(timing_, [client = client_](Callback<int>::type callback) {
    client->asyncGetLocalizationQuality(callback);
  });
}

PointPDF CorvantaLocationProviderImpl::getAuxLocation() {
  return awaitRequest<PointPDF>(timing_, [client = client_](Callback<PointPDF>::type callback) {
    client->asyncGetAuxLocation(callback);
  });
}

bool CorvantaLocationProviderImpl::getHomePose(Pose& pose) {
  const boost::optional<Pose> home = awaitRequest<boost::optional<Pose> >(
      timing_, [client = client_](Callback<boost::optional<Pose> >::type callback) {
        client->asyncGetHomePose(callback);
      });
  if (!home) {
    return false;
  }
  pose = *home;
  return true;
}

bool CorvantaLocationProviderImpl::setHomePose(Pose pose) {
  return awaitRequest<bool>(timing_, [client = client_, pose](Callback<bool>::type callback) {
    client->asyncSetHomePose(pose, callback);
  });
}

AuxLocalizationStatus CorvantaLocationProviderImpl::getAuxLocalizationStatus(
    AuxLocalizationSource source) {
  return awaitRequest<AuxLocalizationStatus>(
      timing_, [client = client_, source](Callback<AuxLocalizationStatus>::type callback) {
        client->asyncGetAuxLocalizationStatus(source, callback);
      });
}

}}}  // namespace nubo::robot_platforms::detail
