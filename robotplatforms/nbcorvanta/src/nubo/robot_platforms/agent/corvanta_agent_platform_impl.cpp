#include "nubo/robot_platforms/agent/corvanta_agent_platform_impl.h"

#include <boost/make_shared.hpp>

#include "core/error_handler.h"
#include "nubo/robot_platforms/agent/corvanta_agent_system_resource_impl.h"
#include "nubo/robot_platforms/agent/corvanta_https_client.h"
#include "nubo/robot_platforms/corvanta_artifact_provider_impl.h"
#include "nubo/robot_platforms/corvanta_impact_sensor_impl.h"
#include "nubo/robot_platforms/corvanta_location_provider_impl.h"
#include "nubo/robot_platforms/corvanta_statistics_provider_impl.h"
#include "nubo/robot_platforms/corvanta_sweep_motion_planner_impl.h"
#include "system/util/async_synchronizer.h"

namespace nubo { namespace robot_platforms { namespace detail {

namespace {

// A feature handle over a new implementation sharing `client`, built with
// `timing` (the request time-out alone for the features that take only
// that). The handle owns the implementation from the moment it is made, so a
// later step that throws takes it along.
template <class Handle, class Impl, class Timing>
Handle makeFeature(const boost::shared_ptr<CorvantaAsyncClient>& client, const Timing& timing) {
  return Handle(boost::make_shared<Impl>(client, timing));
}

}  // namespace

CorvantaAgentPlatformImpl::CorvantaAgentPlatformImpl(const CorvantaRequestTiming& timing)
    : timing_(timing),
      client_(boost::make_shared<CorvantaHttpsClient>()),
      artifactProvider_(makeFeature<nubo::features::ArtifactProvider, CorvantaArtifactProviderImpl>(
          client_, timing.requestTimeoutMs)),
      locationProvider_(makeFeature<nubo::features::LocationProvider, CorvantaLocationProviderImpl>(
          client_, timing)),
      motionPlanner_(makeFeature<nubo::features::MotionPlanner, CorvantaSweepMotionPlannerImpl>(
          client_, timing)),
      systemResource_(makeFeature<nubo::features::SystemResource, CorvantaAgentSystemResourceImpl>(
          client_, timing.requestTimeoutMs)),
      impactSensor_(makeFeature<nubo::features::ImpactSensor, CorvantaImpactSensorImpl>(
          client_, timing.requestTimeoutMs)),
      statisticsProvider_(
          makeFeature<nubo::features::StatisticsProvider, CorvantaStatisticsProviderImpl>(
              client_, timing.requestTimeoutMs)) {
  // A request's transfer ends shortly after the caller's wait has given up
  // on it (its socket closed, what it had received freed), so that nothing a
  // caller abandoned lives on; the caller's own time-out comes first and
  // decides what the caller sees.
  const int waitMs = timing.requestTimeoutMs > 0 ? timing.requestTimeoutMs : 0;
  client_->setRequestTimeoutMs(static_cast<unsigned long>(waitMs) + kTransferGraceMs);
}

CorvantaAgentPlatformImpl::~CorvantaAgentPlatformImpl() {}

std::vector<nubo::core::Feature> CorvantaAgentPlatformImpl::getFeatures() {
  return {artifactProvider_, locationProvider_, motionPlanner_,
          systemResource_,   impactSensor_,     statisticsProvider_};
}

bool CorvantaAgentPlatformImpl::addScheduledTask(const objects::ScheduledTask& task) const {
  const boost::shared_ptr<CorvantaHttpsClient> client = client_;
  return awaitRequest<bool>(timing_, [client, task](Callback<bool>::type done) {
    client->asyncAddScheduledTask(task, done);
  });
}

bool CorvantaAgentPlatformImpl::deleteScheduledTask(int id) const {
  const boost::shared_ptr<CorvantaHttpsClient> client = client_;
  return awaitRequest<bool>(timing_, [client, id](Callback<bool>::type done) {
    client->asyncDeleteScheduledTask(id, done);
  });
}

objects::ScheduledTask CorvantaAgentPlatformImpl::updateScheduledTask(
    const objects::ScheduledTask& task) const {
  const boost::shared_ptr<CorvantaHttpsClient> client = client_;
  return awaitRequest<objects::ScheduledTask>(
      timing_, [client, task](Callback<objects::ScheduledTask>::type done) {
        client->asyncUpdateScheduledTask(task, done);
      });
}

bool CorvantaAgentPlatformImpl::startFirmwareUpdate() const {
  const boost::shared_ptr<CorvantaHttpsClient> client = client_;
  return awaitRequest<bool>(
      timing_, [client](Callback<bool>::type done) { client->asyncStartFirmwareUpdate(done); });
}

}}}  // namespace nubo::robot_platforms::detail
