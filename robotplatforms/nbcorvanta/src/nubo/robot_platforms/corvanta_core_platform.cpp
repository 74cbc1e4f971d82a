/*
 * Gives applications one object whose methods forward to the features of a connected robot. A call
 * goes through platform_() to the shared implementation, takes a feature handle from it and
 * invokes the matching operation, whose result comes straight back. The firmware calls stop at the
 * implementation itself, while composite maps and addWalls go through helpers outside the class.
 * The only state is the implementation pointer held by the base class, so connect has to supply it
 * before the forwarding calls can work.
 */
#include "nubo/robot_platforms/corvanta_core_platform.h"

#include <boost/make_shared.hpp>

#include "core/exceptions.h"
#include "nubo/robot_platforms/composite_map_application.h"
#include "nubo/robot_platforms/connect_port.h"
#include "nubo/robot_platforms/corvanta_core_platform_impl.h"
#include "nubo/robot_platforms/objects/composite_map_getter.h"
#include "nubo/robot_platforms/platform_facade_rules.h"
#include "nubo/robot_platforms/sdk_version.h"
#include "nubo/robot_platforms/tcp/corvanta_tcp_client.h"

namespace nubo { namespace robot_platforms {

namespace ap = nubo::features::artifact_provider;
namespace lp = nubo::features::location_provider;

// Leaves the base class without an implementation, so platform_() has nothing to return until a
// connected facade is assigned to this one.
CorvantaCorePlatform::CorvantaCorePlatform() {}

CorvantaCorePlatform::CorvantaCorePlatform(const CorvantaCorePlatform& other) = default;

CorvantaCorePlatform::CorvantaCorePlatform(
    const boost::shared_ptr<detail::CorvantaCorePlatformImpl>& impl)
    : nubo::core::RobotPlatform(impl) {}

// Repoints this facade at the other's platform. The one held before is released without a
// disconnect call here, and it lives on if another copy still holds it.
CorvantaCorePlatform& CorvantaCorePlatform::operator=(const CorvantaCorePlatform& other) = default;

CorvantaCorePlatform::~CorvantaCorePlatform() {}

CorvantaCorePlatform CorvantaCorePlatform::connect(const std::string& host, int port,
                                                   int timeoutMs) {
  // Comes first so that a bad port, 70000 for example, is refused before a client and its features
  // are built.
  detail::checkConnectPort(port);
  // On failure the exception unwinds past `impl`, which takes the features
  // and the client with it.
  const boost::shared_ptr<detail::CorvantaCorePlatformImpl> impl =
      boost::make_shared<detail::CorvantaCorePlatformImpl>();
  impl->connect(host, port, timeoutMs);
  // The returned facade takes its own share of the platform; the local pointer then goes away,
  // leaving the caller's facade as the owner.
  return CorvantaCorePlatform(impl);
}

// Does not go through platform_(), which is why an empty facade can answer too.
std::string CorvantaCorePlatform::getSDKVersion() const { return NUBO_ROBOT_PLATFORMS_SDK_VERSION; }

// Returns a shared pointer by value. In calls such as platform_()->getUpdateInfo() that temporary
// lasts until the full expression ends, so the platform cannot be destroyed while the request is
// being awaited.
boost::shared_ptr<detail::CorvantaCorePlatformImpl> CorvantaCorePlatform::platform_() const {
  return implAs_<detail::CorvantaCorePlatformImpl>();
}

// The implementation pointer is kept, so a disconnected facade is not an empty one: later calls
// still reach their feature and fail there as requests, not with "empty handle".
void CorvantaCorePlatform::disconnect() { platform_()->disconnect(); }

nubo::features::ArtifactProvider CorvantaCorePlatform::getArtifactProvider() {
  return platform_()->getArtifactProvider();
}

nubo::features::LocationProvider CorvantaCorePlatform::getLocationProvider() {
  return platform_()->getLocationProvider();
}

nubo::features::MotionPlanner CorvantaCorePlatform::getMotionPlanner() {
  return platform_()->getMotionPlanner();
}

// Filled for a facade from connect, because the implementation's default constructor chooses sweep
// planning. Over an implementation built with another planning value the returned handle is empty,
// so test it before use.
nubo::features::SweepMotionPlanner CorvantaCorePlatform::getSweepMotionPlanner() {
  return platform_()->getSweepMotionPlanner();
}

nubo::features::SystemResource CorvantaCorePlatform::getSystemResource() {
  return platform_()->getSystemResource();
}

nubo::features::ImpactSensor CorvantaCorePlatform::getImpactSensor() {
  return platform_()->getImpactSensor();
}

nubo::features::StatisticsProvider CorvantaCorePlatform::getStatisticsProvider() {
  return platform_()->getStatisticsProvider();
}

// The caller gets a share of the very client the features use. Holding it keeps the client object
// alive after the last facade is gone, and closing it ends the connection for all of them.
boost::shared_ptr<detail::CorvantaTcpClient> CorvantaCorePlatform::getTcpClient() {
  return platform_()->getTcpClient();
}

// Firmware requests belong to the platform implementation and not to a feature, so no handle is
// involved; the implementation awaits the answer itself.
bool CorvantaCorePlatform::startFirmwareUpdate() { return platform_()->startFirmwareUpdate(); }

detail::objects::UpdateProgress CorvantaCorePlatform::getFirmwareUpdateProgress() {
  return platform_()->getFirmwareUpdateProgress();
}

detail::objects::UpdateInfo CorvantaCorePlatform::getUpdateInfo() {
  return platform_()->getUpdateInfo();
}

objects::CompositeMap CorvantaCorePlatform::getCompositeMap() {
  // On an empty facade getTcpClient throws here, before a getter is created.
  const objects::CompositeMapGetter::argument_t argument(getTcpClient());
  objects::CompositeMapGetter getter(argument, nullptr);
  const boost::shared_ptr<objects::CompositeMap> map = getter.getCompositeMap();
  if (!map) {
    // The default progress callback never cancels; a null map would be a
    // getter fault, not an empty robot.
    throw OperationFailException("composite map not read");
  }
  // Returned by value, so neither the getter nor its shared pointer has to outlive this call.
  return *map;
}

void CorvantaCorePlatform::setCompositeMap(const objects::CompositeMap& map,
                                           const nubo::core::Pose& pose) {
  // The namespace qualifier is needed: inside this method the plain name finds the member
  // function, which hides the free template of the same name.
  robot_platforms::setCompositeMap<CorvantaCorePlatform>(this, map, pose);
}

// ---- Artifacts ----------------------------------------------------------------

std::vector<nubo::core::Line> CorvantaCorePlatform::getLines(ap::ArtifactUsage usage) {
  // The handle is a temporary that lives until the statement ends, long enough for the blocking
  // call. For removeLineById(usage, 7) the path is platform_(), a copy of the artifact handle,
  // then CorvantaArtifactProviderImpl, which sends id 7 and waits; the bool returns the same way.
  return getArtifactProvider().getLines(usage);
}

bool CorvantaCorePlatform::addLine(ap::ArtifactUsage usage, const nubo::core::Line& line) {
  return getArtifactProvider().addLine(usage, line);
}

bool CorvantaCorePlatform::addLines(ap::ArtifactUsage usage,
                                    const std::vector<nubo::core::Line>& lines) {
  return getArtifactProvider().addLines(usage, lines);
}

bool CorvantaCorePlatform::removeLineById(ap::ArtifactUsage usage, unsigned int id) {
  return getArtifactProvider().removeLineById(usage, id);
}

bool CorvantaCorePlatform::clearLines(ap::ArtifactUsage usage) {
  return getArtifactProvider().clearLines(usage);
}

bool CorvantaCorePlatform::moveLine(ap::ArtifactUsage usage, const nubo::core::Line& line) {
  return getArtifactProvider().moveLine(usage, line);
}

bool CorvantaCorePlatform::moveLines(ap::ArtifactUsage usage,
                                     const std::vector<nubo::core::Line>& lines) {
  return getArtifactProvider().moveLines(usage, lines);
}

// The wall calls carry no usage. CorvantaArtifactProviderImpl declares no wall operations of its
// own, so the translation into line requests lies with the feature handle or the base
// implementation class, not here.
std::vector<nubo::core::Line> CorvantaCorePlatform::getWalls() {
  return getArtifactProvider().getWalls();
}

bool CorvantaCorePlatform::addWall(const nubo::core::Line& line) {
  return getArtifactProvider().addWall(line);
}

bool CorvantaCorePlatform::addWalls(const std::vector<nubo::core::Line>& lines) {
  // Unlike the other wall calls this one uses the shared template, which settles the empty list.
  // addLines has no such shortcut: an empty vector given to it still becomes a request. The
  // qualifier again avoids finding the member itself.
  return robot_platforms::addWalls<CorvantaCorePlatform>(this, lines);
}

bool CorvantaCorePlatform::clearWallById(const unsigned int& id) {
  return getArtifactProvider().clearWallById(id);
}

bool CorvantaCorePlatform::clearWalls() { return getArtifactProvider().clearWalls(); }

// ---- Location -----------------------------------------------------------------

std::vector<lp::MapType> CorvantaCorePlatform::getAvailableMaps() {
  return getLocationProvider().getAvailableMaps();
}

// The area is not clipped and the type is not compared with getAvailableMaps; both go on as given,
// so an unsupported combination is judged beyond this layer.
lp::Map CorvantaCorePlatform::getMap(lp::MapType type, Rectangle area, lp::MapKind kind) {
  return getLocationProvider().getMap(type, area, kind);
}

bool CorvantaCorePlatform::setMap(const lp::Map& map, lp::MapType type, lp::MapKind kind,
                                  bool partially) {
  return getLocationProvider().setMap(map, type, kind, partially);
}

// Pose and map travel in a single feature call, whereas setCompositeMap sets the pose first and
// applies the layers afterwards.
bool CorvantaCorePlatform::setMapAndPose(const nubo::core::Pose& pose, const lp::Map& map,
                                         const lp::MapType& type, const lp::MapKind& kind,
                                         bool partially) {
  return getLocationProvider().setMapAndPose(pose, map, type, kind, partially);
}

// The result has the type that getMap takes as its area, so it can be passed straight on to read
// everything known for the same type and kind.
CorvantaCorePlatform::Rectangle CorvantaCorePlatform::getKnownArea(lp::MapType type,
                                                                   lp::MapKind kind) {
  return getLocationProvider().getKnownArea(type, kind);
}

bool CorvantaCorePlatform::clearMap() { return getLocationProvider().clearMap(); }

bool CorvantaCorePlatform::clearMap(lp::MapKind kind) {
  return getLocationProvider().clearMap(kind);
}

nubo::core::Location CorvantaCorePlatform::getLocation() {
  return getLocationProvider().getLocation();
}

nubo::core::Pose CorvantaCorePlatform::getPose() { return getLocationProvider().getPose(); }

bool CorvantaCorePlatform::setPose(const nubo::core::Pose& pose) {
  return getLocationProvider().setPose(pose);
}

bool CorvantaCorePlatform::getMapLocalization() {
  return getLocationProvider().getMapLocalization();
}

bool CorvantaCorePlatform::setMapLocalization(bool on) {
  return getLocationProvider().setMapLocalization(on);
}

bool CorvantaCorePlatform::getMapUpdate(lp::MapKind kind) {
  return getLocationProvider().getMapUpdate(kind);
}

bool CorvantaCorePlatform::setMapUpdate(bool on, lp::MapKind kind) {
  return getLocationProvider().setMapUpdate(on, kind);
}

std::int32_t CorvantaCorePlatform::getLocalizationQuality() {
  return getLocationProvider().getLocalizationQuality();
}

lp::PointPDF CorvantaCorePlatform::getAuxLocation() {
  return getLocationProvider().getAuxLocation();
}

lp::AuxLocalizationStatus CorvantaCorePlatform::getAuxLocalizationStatus(
    lp::AuxLocalizationSource source) {
  return getLocationProvider().getAuxLocalizationStatus(source);
}

// The reference is handed down as it is, so the feature writes directly into the caller's object;
// check the result before using the pose.
bool CorvantaCorePlatform::getHomePose(nubo::core::Pose& pose) {
  return getLocationProvider().getHomePose(pose);
}

bool CorvantaCorePlatform::setHomePose(nubo::core::Pose pose) {
  return getLocationProvider().setHomePose(pose);
}

}}  // namespace nubo::robot_platforms
