#ifndef NUBO_ROBOT_PLATFORMS_AGENT_CORVANTA_AGENT_PLATFORM_IMPL_H
#define NUBO_ROBOT_PLATFORMS_AGENT_CORVANTA_AGENT_PLATFORM_IMPL_H

#include <vector>

#include <boost/shared_ptr.hpp>

#include "core/feature.h"
#include "features/artifact_provider/artifact_provider.h"
#include "features/impact_sensor/impact_sensor.h"
#include "features/location_provider/location_provider.h"
#include "features/motion_planner/motion_planner.h"
#include "features/motion_planner/sweep_motion_planner.h"
#include "features/platform_objects.h"
#include "features/statistics_provider/statistics_provider.h"
#include "features/system_resource/system_resource.h"
#include "nubo/robot_platforms/agent/scheduled_task.h"
#include "nubo/robot_platforms/corvanta_request_timing.h"

namespace nubo { namespace robot_platforms { namespace detail {

class CorvantaHttpsClient;

// The agent platform behind the CorvantaAgentPlatform facade: the one REST
// client of a connection and the six features over it, built in this order
// and handed out as copies of their handles: artifact provider, location
// provider, motion planner (the sweep motion planner), system resource (the
// agent's own, CorvantaAgentSystemResourceImpl), impact sensor, statistics
// provider. Each feature shares the client; none refers back to the
// platform, so the client lives until the platform and every handle taken
// from it are gone.
//
// Building it sends nothing and starts no thread: the facade's connect
// starts the client's worker. Destroying it does not close the client; the
// client stops in its own destructor once its last holder lets it go.
//
// Nothing is written after construction and there is no lock: every
// operation may run on several threads at once.
class CorvantaAgentPlatformImpl {
public:
  // How long after a request's wait has given up its transfer ends.
  static constexpr unsigned long kTransferGraceMs = 500;

  // Builds the client and the features; their requests (and the platform's
  // own) wait as `timing` says (30 s by default), and the transfer of each
  // ends kTransferGraceMs after that.
  explicit CorvantaAgentPlatformImpl(const CorvantaRequestTiming& timing = CorvantaRequestTiming());
  virtual ~CorvantaAgentPlatformImpl();
  CorvantaAgentPlatformImpl(const CorvantaAgentPlatformImpl&) = delete;
  CorvantaAgentPlatformImpl& operator=(const CorvantaAgentPlatformImpl&) = delete;

  // The six features, in the order above.
  virtual std::vector<nubo::core::Feature> getFeatures();

  const boost::shared_ptr<CorvantaHttpsClient>& getHttpsClient() const { return client_; }
  const nubo::features::ArtifactProvider& getArtifactProvider() const { return artifactProvider_; }
  const nubo::features::LocationProvider& getLocationProvider() const { return locationProvider_; }
  const nubo::features::MotionPlanner& getMotionPlanner() const { return motionPlanner_; }
  const nubo::features::SystemResource& getSystemResource() const { return systemResource_; }
  const nubo::features::ImpactSensor& getImpactSensor() const { return impactSensor_; }
  const nubo::features::StatisticsProvider& getStatisticsProvider() const {
    return statisticsProvider_;
  }
  // How long each request of the platform waits, in milliseconds.
  int requestTimeoutMs() const { return timing_.requestTimeoutMs; }

  // One request each on the client, the task sent as it is given.
  bool addScheduledTask(const objects::ScheduledTask& task) const;
  bool deleteScheduledTask(int id) const;
  // The task as the agent stored it.
  objects::ScheduledTask updateScheduledTask(const objects::ScheduledTask& task) const;
  bool startFirmwareUpdate() const;

private:
  const CorvantaRequestTiming timing_;
  const boost::shared_ptr<CorvantaHttpsClient> client_;
  const nubo::features::ArtifactProvider artifactProvider_;
  const nubo::features::LocationProvider locationProvider_;
  const nubo::features::MotionPlanner motionPlanner_;
  const nubo::features::SystemResource systemResource_;
  const nubo::features::ImpactSensor impactSensor_;
  const nubo::features::StatisticsProvider statisticsProvider_;
};

}}}  // namespace nubo::robot_platforms::detail

#endif
