#ifndef NUBO_ROBOT_PLATFORMS_CORVANTA_LOCATION_PROVIDER_IMPL_H
#define NUBO_ROBOT_PLATFORMS_CORVANTA_LOCATION_PROVIDER_IMPL_H

#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "features/location_provider/location_provider_impl.h"
#include "nubo/robot_platforms/corvanta_request_timing.h"
#include "nubo/robot_platforms/tcp/corvanta_async_client.h"

namespace nubo { namespace robot_platforms { namespace detail {

// The location feature of both platforms, over whichever transport client it
// is given: every operation but getAvailableMaps is one request on the
// client and a blocking wait for its answer. Arguments travel unchanged;
// nothing is cached, checked, converted or logged.
//
// Failures reach the caller as the wait reports them: ConnectionTimeOutException
// "connection timeout" when no answer came in time, the exception of
// CorvantaErrorHandler for a failed request, and whatever the transport
// operation itself throws. A false result of a setter is the robot's answer.
//
// No lock and no state besides the client: operations may run on several
// threads at once. The agent platform derives from this class.
class CorvantaLocationProviderImpl : public nubo::features::detail::LocationProviderImpl {
public:
  typedef nubo::features::detail::LocationProviderImpl::Rectangle Rectangle;

  // Keeps the client; sends nothing. An empty client pointer:
  // InvalidArgumentsException "no transport client".
  explicit CorvantaLocationProviderImpl(
      boost::shared_ptr<CorvantaAsyncClient> client,
      const CorvantaRequestTiming& timing = CorvantaRequestTiming());
  ~CorvantaLocationProviderImpl() override;

  // Do nothing; true.
  bool initialize() override;
  bool finalize() override;

  // One element, the 8-bit bitmap map; sends nothing.
  std::vector<nubo::features::location_provider::MapType> getAvailableMaps() override;
  nubo::features::location_provider::Map getMap(
      nubo::features::location_provider::MapType type, Rectangle area,
      nubo::features::location_provider::MapKind kind) override;
  bool setMap(const nubo::features::location_provider::Map& map,
              nubo::features::location_provider::MapType type,
              nubo::features::location_provider::MapKind kind, bool partially) override;
  bool setMapAndPose(const nubo::core::Pose& pose,
                     const nubo::features::location_provider::Map& map,
                     const nubo::features::location_provider::MapType& type,
                     const nubo::features::location_provider::MapKind& kind,
                     bool partially) override;
  Rectangle getKnownArea(nubo::features::location_provider::MapType type,
                         nubo::features::location_provider::MapKind kind) override;
  bool clearMap(nubo::features::location_provider::MapKind kind) override;
  nubo::core::Location getLocation() override;
  nubo::core::Pose getPose() override;
  bool setPose(const nubo::core::Pose& pose) override;
  bool getMapLocalization() override;
  bool setMapLocalization(bool on) override;
  bool getMapUpdate(nubo::features::location_provider::MapKind kind) override;
  bool setMapUpdate(bool on, nubo::features::location_provider::MapKind kind) override;
  // The robot's number, unscaled.
  std::int32_t getLocalizationQuality() override;
  nubo::features::location_provider::PointPDF getAuxLocation() override;
  // False, with `pose` left as it was, when the robot has no home pose;
  // otherwise writes the home pose into `pose` and returns true.
  bool getHomePose(nubo::core::Pose& pose) override;
  bool setHomePose(nubo::core::Pose pose) override;
  nubo::features::location_provider::AuxLocalizationStatus getAuxLocalizationStatus(
      nubo::features::location_provider::AuxLocalizationSource source) override;

protected:
  const boost::shared_ptr<CorvantaAsyncClient>& client() const { return client_; }
  const CorvantaRequestTiming& timing() const { return timing_; }

private:
  const boost::shared_ptr<CorvantaAsyncClient> client_;
  const CorvantaRequestTiming timing_;
};

}}}  // namespace nubo::robot_platforms::detail

#endif
