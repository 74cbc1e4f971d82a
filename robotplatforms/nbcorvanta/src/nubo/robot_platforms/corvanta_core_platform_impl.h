#ifndef NUBO_ROBOT_PLATFORMS_CORVANTA_CORE_PLATFORM_IMPL_H
#define NUBO_ROBOT_PLATFORMS_CORVANTA_CORE_PLATFORM_IMPL_H

#include <string>
#include <vector>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <json/json.h>

#include "core/feature.h"
#include "core/robot_platform_impl.h"
#include "features/artifact_provider/artifact_provider.h"
#include "features/impact_sensor/impact_sensor.h"
#include "features/location_provider/location_provider.h"
#include "features/motion_planner/motion_planner.h"
#include "features/motion_planner/sweep_motion_planner.h"
#include "features/platform_objects.h"
#include "features/statistics_provider/statistics_provider.h"
#include "features/system_resource/system_resource.h"
#include "nubo/robot_platforms/tcp/callback.h"

namespace nubo { namespace robot_platforms {

class CorvantaDiagnosisProvider;
class CorvantaMovementController;
class CustomerLogReceiver;

namespace detail {

class CorvantaTcpClient;
class CorvantaSystemResourceImpl;

// Waits for one connection step started by `start` (which is handed the
// completion callback) for at most `timeoutMs` milliseconds, and reports
// every failure as one of the two exceptions a connect declares:
// - no completion in time, or a time-out code (1 or 5):
//   ConnectionTimeOutException "connection timeout";
// - ConnectionFailException as the error handler makes it (a refused or
//   unreachable endpoint, a name that does not resolve: the error's text);
// - any other exception, whether the completion's code made it (a reset
//   connection: "connection lost") or `start` threw it (a client that
//   cannot start its thread): ConnectionFailException with its text.
void awaitConnection(int timeoutMs,
                     const boost::function<void(Callback<nubo::system::util::Void>::type)>& start);

// The controller platform behind the CorvantaCorePlatform facade: the one
// TCP client of a connection and the six features over it, built in this
// order and handed out as copies of their handles: artifact provider,
// location provider, motion planner (the sweep motion planner), system
// resource, impact sensor, statistics provider. Each feature shares the
// client; none refers back to the platform, so the client lives until the
// platform and every handle taken from it are gone.
//
// Nothing is written after construction and there is no lock: every
// operation may run on several threads at once. Requests wait 30 s, the
// connection step the caller's time-out. Destroying the platform does not
// close the client; the client stops in its own destructor once its last
// holder lets it go (also on the client's own thread, where it does not
// wait for itself).
class CorvantaCorePlatformImpl : public nubo::core::detail::RobotPlatformImpl {
public:
  // How long a request of the platform's own is awaited, in milliseconds.
  static constexpr int kRequestTimeoutMs = 30000;

  // Builds the client and the features; connects nothing.
  CorvantaCorePlatformImpl();
  ~CorvantaCorePlatformImpl() override;

  // Connects the client to host:port, waiting at most `timeoutMs`; failures
  // as awaitConnection reports them.
  void connect(const std::string& host, int port, int timeoutMs);
  // Closes the client: pending and later requests fail; nothing reconnects.
  void disconnect();

  // The six features, in the order above.
  std::vector<nubo::core::Feature> getFeatures() override;
  nubo::features::ArtifactProvider getArtifactProvider() const;
  nubo::features::LocationProvider getLocationProvider() const;
  nubo::features::MotionPlanner getMotionPlanner() const;
  // The motion planner as a sweep motion planner when it is one (always, on
  // this platform's own construction); otherwise an empty handle.
  nubo::features::SweepMotionPlanner getSweepMotionPlanner() const;
  nubo::features::SystemResource getSystemResource() const;
  nubo::features::ImpactSensor getImpactSensor() const;
  nubo::features::StatisticsProvider getStatisticsProvider() const;
  boost::shared_ptr<CorvantaTcpClient> getTcpClient() const;

  // New objects over the client on every call; the platform keeps none.
  boost::shared_ptr<CorvantaDiagnosisProvider> createDiagnosisProvider() const;
  boost::shared_ptr<CorvantaMovementController> createMovementController() const;
  // A new receiver over a new customer-log provider.
  boost::shared_ptr<CustomerLogReceiver> createCustomerLogReceiver() const;

  // The system resource implementation's operations of the same names (the
  // handle does not offer them all). The documents come back as text.
  std::string getBinaryConfig() const;
  std::string getRobotConfig() const;
  bool updateBinaryConfig(const Json::Value& config) const;
  bool updateRobotConfig(const Json::Value& config) const;
  void sendInternalEvent(const nubo::features::InternalEventMessage& event) const;

  // One request each.
  bool startFirmwareUpdate() const;
  objects::UpdateProgress getFirmwareUpdateProgress() const;
  objects::UpdateInfo getUpdateInfo() const;
  std::string getRobotFeaturesInfo() const;

protected:
  // Which motion planner the platform holds. The plain one answers no sweep
  // operation: a platform variant without sweeping (and tests of the
  // facade's answer for such a platform) use it.
  enum MotionPlanning { SweepMotionPlanning, PlainMotionPlanning };
  explicit CorvantaCorePlatformImpl(MotionPlanning planning);

private:
  boost::shared_ptr<CorvantaSystemResourceImpl> systemResourceImpl_() const;

  const boost::shared_ptr<CorvantaTcpClient> client_;
  const nubo::features::ArtifactProvider artifactProvider_;
  const nubo::features::LocationProvider locationProvider_;
  const nubo::features::MotionPlanner motionPlanner_;
  const nubo::features::SystemResource systemResource_;
  const nubo::features::ImpactSensor impactSensor_;
  const nubo::features::StatisticsProvider statisticsProvider_;
};

}  // namespace detail
}}  // namespace nubo::robot_platforms

#endif
