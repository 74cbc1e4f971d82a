#include "nubo/robot_platforms/agent/corvanta_agent_platform.h"

#include <boost/make_shared.hpp>

#include "core/error_handler.h"
#include "core/exceptions.h"
#include "nubo/robot_platforms/agent/corvanta_agent_platform_impl.h"
#include "nubo/robot_platforms/agent/corvanta_https_client.h"
#include "nubo/robot_platforms/composite_map_application.h"
#include "nubo/robot_platforms/connect_port.h"
#include "nubo/robot_platforms/objects/composite_map_getter.h"
#include "nubo/robot_platforms/platform_facade_rules.h"
#include "nubo/robot_platforms/sdk_version.h"
#include "system/util/async_synchronizer.h"
#include "system/util/log_scope.h"

namespace nubo { namespace robot_platforms {

namespace ap = nubo::features::artifact_provider;
namespace lp = nubo::features::location_provider;
using detail::Callback;
using detail::CorvantaHttpsClient;

namespace {

// The facade's logger. Nothing is written to it.
nubo::system::util::LogScope s_logger("nubo.robot_platforms.CorvantaAgentPlatform");

const char* const kSweepMotionPlannerId = "nubo.features.sweep_motion_planner";

// One request that the facade binds on the platform's client itself, awaited
// as long as the platform's requests are.
template <class T, class Start>
T awaitClientRequest(const boost::shared_ptr<detail::CorvantaAgentPlatformImpl>& platform,
                     Start start) {
  const boost::shared_ptr<CorvantaHttpsClient> client = platform->getHttpsClient();
  return nubo::system::util::awaitFor<T, detail::CorvantaErrorHandler>(
      platform->requestTimeoutMs(),
      [client, start](typename Callback<T>::type done) { start(*client, done); });
}

}  // namespace

CorvantaAgentPlatform::CorvantaAgentPlatform() {}

CorvantaAgentPlatform::CorvantaAgentPlatform(
    const boost::shared_ptr<detail::CorvantaAgentPlatformImpl>& impl)
    : impl_(impl) {}

CorvantaAgentPlatform::CorvantaAgentPlatform(const CorvantaAgentPlatform& other) = default;

CorvantaAgentPlatform& CorvantaAgentPlatform::operator=(const CorvantaAgentPlatform& other) =
    default;

CorvantaAgentPlatform::~CorvantaAgentPlatform() {}

CorvantaAgentPlatform CorvantaAgentPlatform::connect(const std::string& host, int port) {
  detail::checkConnectPort(port);
  // On failure the exception unwinds past `impl`, which takes the features
  // and the client with it.
  const boost::shared_ptr<detail::CorvantaAgentPlatformImpl> impl =
      boost::make_shared<detail::CorvantaAgentPlatformImpl>();
  impl->getHttpsClient()->fakeConnect(host, port);
  return CorvantaAgentPlatform(impl);
}

std::string CorvantaAgentPlatform::getSDKVersion() const {
  return NUBO_ROBOT_PLATFORMS_SDK_VERSION;
}

boost::shared_ptr<detail::CorvantaAgentPlatformImpl> CorvantaAgentPlatform::platform_() const {
  if (!impl_) {
    throw OperationFailException("empty handle");
  }
  return impl_;
}

void CorvantaAgentPlatform::disconnect() {
  const boost::shared_ptr<CorvantaHttpsClient> client = platform_()->getHttpsClient();
  if (client) {
    client->close();
  }
}

nubo::features::ArtifactProvider CorvantaAgentPlatform::getArtifactProvider() {
  return platform_()->getArtifactProvider();
}

nubo::features::LocationProvider CorvantaAgentPlatform::getLocationProvider() {
  return platform_()->getLocationProvider();
}

nubo::features::MotionPlanner CorvantaAgentPlatform::getMotionPlanner() {
  return platform_()->getMotionPlanner();
}

nubo::features::SweepMotionPlanner CorvantaAgentPlatform::getSweepMotionPlanner() {
  nubo::core::Feature planner = getMotionPlanner();
  if (planner.featureId() != kSweepMotionPlannerId) {
    return nubo::features::SweepMotionPlanner();
  }
  return nubo::core::detail::feature_caster<nubo::features::SweepMotionPlanner>::cast(planner);
}

nubo::features::SystemResource CorvantaAgentPlatform::getSystemResource() {
  return platform_()->getSystemResource();
}

nubo::features::ImpactSensor CorvantaAgentPlatform::getImpactSensor() {
  return platform_()->getImpactSensor();
}

boost::shared_ptr<CorvantaHttpsClient> CorvantaAgentPlatform::getHttpsClient() {
  return platform_()->getHttpsClient();
}

// ---- Composite maps -----------------------------------------------------------

objects::CompositeMap CorvantaAgentPlatform::getCompositeMap() {
  const boost::shared_ptr<detail::CorvantaAsyncClient> client = getHttpsClient();
  const objects::CompositeMapGetter::argument_t argument(client);
  objects::CompositeMapGetter getter(argument, nullptr);
  const boost::shared_ptr<objects::CompositeMap> map = getter.getCompositeMap();
  if (!map) {
    // The default progress callback never cancels; a null map would be a
    // getter fault, not an empty robot.
    throw OperationFailException("composite map not read");
  }
  return *map;
}

void CorvantaAgentPlatform::setCompositeMap(const objects::CompositeMap& map,
                                            const nubo::core::Pose& pose) {
  robot_platforms::setCompositeMap<CorvantaAgentPlatform>(this, map, pose);
}

// ---- Scheduled tasks and firmware update --------------------------------------

bool CorvantaAgentPlatform::addScheduledTask(const ScheduledTask& task) {
  return platform_()->addScheduledTask(task);
}

bool CorvantaAgentPlatform::deleteScheduledTask(int id) {
  return platform_()->deleteScheduledTask(id);
}

CorvantaAgentPlatform::ScheduledTask CorvantaAgentPlatform::getScheduledTask(int id) {
  return awaitClientRequest<ScheduledTask>(
      platform_(), [id](CorvantaHttpsClient& client, Callback<ScheduledTask>::type done) {
        client.asyncGetScheduledTask(id, done);
      });
}

std::vector<CorvantaAgentPlatform::ScheduledTask> CorvantaAgentPlatform::getScheduledTasks() {
  return awaitClientRequest<std::vector<ScheduledTask> >(
      platform_(),
      [](CorvantaHttpsClient& client, Callback<std::vector<ScheduledTask> >::type done) {
        client.asyncGetScheduledTasks(done);
      });
}

CorvantaAgentPlatform::ScheduledTask CorvantaAgentPlatform::updateScheduledTask(
    const ScheduledTask& task) {
  return platform_()->updateScheduledTask(task);
}

bool CorvantaAgentPlatform::startFirmwareUpdate() { return platform_()->startFirmwareUpdate(); }

detail::objects::UpdateInfo CorvantaAgentPlatform::getUpdateInfo() {
  return awaitClientRequest<detail::objects::UpdateInfo>(
      platform_(),
      [](CorvantaHttpsClient& client, Callback<detail::objects::UpdateInfo>::type done) {
        client.asyncGetUpdateInfo(done);
      });
}

detail::objects::UpdateProgress CorvantaAgentPlatform::getFirmwareUpdateProgress() {
  return awaitClientRequest<detail::objects::UpdateProgress>(
      platform_(),
      [](CorvantaHttpsClient& client, Callback<detail::objects::UpdateProgress>::type done) {
        client.asyncGetFirmwareUpdateProgress(done);
      });
}

// ---- Artifacts ----------------------------------------------------------------

std::vector<nubo::core::Line> CorvantaAgentPlatform::getLines(ap::ArtifactUsage usage) {
  return getArtifactProvider().getLines(usage);
}

bool CorvantaAgentPlatform::addLine(ap::ArtifactUsage usage, const nubo::core::Line& line) {
  return getArtifactProvider().addLine(usage, line);
}

bool CorvantaAgentPlatform::addLines(ap::ArtifactUsage usage,
                                     const std::vector<nubo::core::Line>& lines) {
  return getArtifactProvider().addLines(usage, lines);
}

bool CorvantaAgentPlatform::removeLineById(ap::ArtifactUsage usage, unsigned int id) {
  return getArtifactProvider().removeLineById(usage, id);
}

bool CorvantaAgentPlatform::clearLines(ap::ArtifactUsage usage) {
  return getArtifactProvider().clearLines(usage);
}

bool CorvantaAgentPlatform::moveLine(ap::ArtifactUsage usage, const nubo::core::Line& line) {
  return getArtifactProvider().moveLine(usage, line);
}

bool CorvantaAgentPlatform::moveLines(ap::ArtifactUsage usage,
                                      const std::vector<nubo::core::Line>& lines) {
  return getArtifactProvider().moveLines(usage, lines);
}

std::vector<nubo::core::Line> CorvantaAgentPlatform::getWalls() {
  return getArtifactProvider().getWalls();
}

bool CorvantaAgentPlatform::addWall(const nubo::core::Line& line) {
  return getArtifactProvider().addWall(line);
}

bool CorvantaAgentPlatform::addWalls(const std::vector<nubo::core::Line>& lines) {
  return robot_platforms::addWalls<CorvantaAgentPlatform>(this, lines);
}

bool CorvantaAgentPlatform::clearWallById(const unsigned int& id) {
  return getArtifactProvider().clearWallById(id);
}

bool CorvantaAgentPlatform::clearWalls() { return getArtifactProvider().clearWalls(); }

// ---- Location -----------------------------------------------------------------

std::vector<lp::MapType> CorvantaAgentPlatform::getAvailableMaps() {
  return getLocationProvider().getAvailableMaps();
}

lp::Map CorvantaAgentPlatform::getMap(lp::MapType type, Rectangle area, lp::MapKind kind) {
  return getLocationProvider().getMap(type, area, kind);
}

bool CorvantaAgentPlatform::setMap(const lp::Map& map, lp::MapType type, lp::MapKind kind,
                                   bool partially) {
  return getLocationProvider().setMap(map, type, kind, partially);
}

bool CorvantaAgentPlatform::setMapAndPose(const nubo::core::Pose& pose, const lp::Map& map,
                                          const lp::MapType& type, const lp::MapKind& kind,
                                          bool partially) {
  return getLocationProvider().setMapAndPose(pose, map, type, kind, partially);
}

CorvantaAgentPlatform::Rectangle CorvantaAgentPlatform::getKnownArea(lp::MapType type,
                                                                     lp::MapKind kind) {
  return getLocationProvider().getKnownArea(type, kind);
}

bool CorvantaAgentPlatform::clearMap() { return getLocationProvider().clearMap(); }

bool CorvantaAgentPlatform::clearMap(lp::MapKind kind) {
  return getLocationProvider().clearMap(kind);
}

nubo::core::Location CorvantaAgentPlatform::getLocation() {
  return getLocationProvider().getLocation();
}

nubo::core::Pose CorvantaAgentPlatform::getPose() { return getLocationProvider().getPose(); }

bool CorvantaAgentPlatform::setPose(const nubo::core::Pose& pose) {
  return getLocationProvider().setPose(pose);
}

bool CorvantaAgentPlatform::getMapLocalization() {
  return getLocationProvider().getMapLocalization();
}

bool CorvantaAgentPlatform::setMapLocalization(bool on) {
  return getLocationProvider().setMapLocalization(on);
}

bool CorvantaAgentPlatform::getMapUpdate(lp::MapKind kind) {
  return getLocationProvider().getMapUpdate(kind);
}

bool CorvantaAgentPlatform::setMapUpdate(bool on, lp::MapKind kind) {
  return getLocationProvider().setMapUpdate(on, kind);
}

std::int32_t CorvantaAgentPlatform::getLocalizationQuality() {
  return getLocationProvider().getLocalizationQuality();
}

lp::PointPDF CorvantaAgentPlatform::getAuxLocation() {
  return getLocationProvider().getAuxLocation();
}

bool CorvantaAgentPlatform::getHomePose(nubo::core::Pose& pose) {
  return getLocationProvider().getHomePose(pose);
}

bool CorvantaAgentPlatform::setHomePose(nubo::core::Pose pose) {
  return getLocationProvider().setHomePose(pose);
}

}}  // namespace nubo::robot_platforms
