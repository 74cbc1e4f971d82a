#ifndef NUBO_ROBOT_PLATFORMS_CORVANTA_CORE_PLATFORM_H
#define NUBO_ROBOT_PLATFORMS_CORVANTA_CORE_PLATFORM_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <json/json.h>

#include "core/corvcore_shutdown_param.h"
#include "core/direction.h"
#include "core/line.h"
#include "core/location.h"
#include "core/pose.h"
#include "core/robot_platform.h"
#include "core/rotation.h"
#include "features/actions/move_action.h"
#include "features/actions/sweep_move_action.h"
#include "features/artifact_provider/artifact_provider.h"
#include "features/artifact_provider/artifact_usage.h"
#include "features/impact_sensor/impact_sensor.h"
#include "features/location_provider/location_provider.h"
#include "features/motion_planner/motion_planner.h"
#include "features/motion_planner/sweep_motion_planner.h"
#include "features/platform_objects.h"
#include "features/statistics_provider/statistics_provider.h"
#include "features/system_resource/system_resource.h"
#include "nubo/robot_platforms/objects/composite_map.h"
#include "system/message/depth_camera_frame.h"

namespace nubo { namespace robot_platforms {

namespace detail {
class CorvantaCorePlatformImpl;
class CorvantaTcpClient;
}  // namespace detail

// A robot reached through its controller over TCP: the application's object
// for one connection. A handle: copies share one platform, so a disconnect
// through one copy ends the connection for all, and the platform lives until
// the last copy (and every feature handle taken from it) is gone.
//
// Every operation is synchronous. Nearly all take a fresh copy of a feature
// handle from the platform and call the feature's operation of the same
// name with the same arguments; results and exceptions pass through
// unchanged. Requests wait at most 30 s (ConnectionTimeOutException
// "connection timeout" when no answer comes). Added on top, the first three
// by the rules that both facades share (platform_facade_rules.h):
// - configurateNetwork refuses mode 1 without a non-empty "ssid" (false,
//   nothing sent);
// - the sweep operations throw UnauthorizedRequestException "Unauthorized
//   request", sending nothing, on a platform without a sweep motion planner;
// - addWalls with an empty list returns true and sends nothing;
// - getCompositeMap and setCompositeMap read and apply layered maps.
//
// A facade from connect (or a copy of one) supports every operation. An
// empty facade (default-constructed) supports construction, copying,
// assignment, destruction and getSDKVersion; anything else throws
// OperationFailException "empty handle".
//
// No lock: several threads may use one facade, or copies of it, at once;
// assigning to a facade object while another thread uses that same object
// is not allowed.
class CorvantaCorePlatform : public nubo::core::RobotPlatform {
public:
  typedef nubo::features::LocationProvider::Rectangle Rectangle;

  // An empty facade.
  CorvantaCorePlatform();
  CorvantaCorePlatform(const CorvantaCorePlatform& other);
  explicit CorvantaCorePlatform(const boost::shared_ptr<detail::CorvantaCorePlatformImpl>& impl);
  CorvantaCorePlatform& operator=(const CorvantaCorePlatform& other);
  virtual ~CorvantaCorePlatform();

  // Connects to the controller at host:port, waiting at most `timeoutMs`.
  // ConnectionTimeOutException "connection timeout" when it takes longer;
  // ConnectionFailException for every other failure (a refused or
  // unreachable endpoint, a name that does not resolve: with the error's
  // text; a port outside 1 to 65535 before anything is looked up). A failed
  // connect leaves nothing behind.
  static CorvantaCorePlatform connect(const std::string& host, int port, int timeoutMs);

  // "2.6.6_rtm"; also on an empty facade.
  std::string getSDKVersion() const;

  // Closes the connection: pending and later requests fail; the feature
  // handles stay valid; nothing reconnects.
  void disconnect();

  nubo::features::ArtifactProvider getArtifactProvider();
  nubo::features::LocationProvider getLocationProvider();
  nubo::features::MotionPlanner getMotionPlanner();
  nubo::features::SweepMotionPlanner getSweepMotionPlanner();
  nubo::features::SystemResource getSystemResource();
  nubo::features::ImpactSensor getImpactSensor();
  nubo::features::StatisticsProvider getStatisticsProvider();
  boost::shared_ptr<detail::CorvantaTcpClient> getTcpClient();

  bool startFirmwareUpdate();
  detail::objects::UpdateProgress getFirmwareUpdateProgress();
  detail::objects::UpdateInfo getUpdateInfo();

  // Reads the robot's layered map (explore grid, walls, tracks, the UWB
  // points map and the home dock pose when the robot has them); the
  // exceptions of the reading pass through.
  objects::CompositeMap getCompositeMap();
  // Sets the pose, then applies the layers the robot understands, in the
  // map's order, and ends with one map request as a barrier. A refused pose
  // (OperationFailException "set pose refused") sends nothing else; a grid
  // or walls layer the robot refuses throws OperationFailException naming
  // the layer. Nothing applied before a failure is undone.
  void setCompositeMap(const objects::CompositeMap& map, const nubo::core::Pose& pose);

  // Artifacts: virtual walls (usage 0) and virtual tracks (usage 1).
  std::vector<nubo::core::Line> getLines(nubo::features::artifact_provider::ArtifactUsage usage);
  bool addLine(nubo::features::artifact_provider::ArtifactUsage usage,
               const nubo::core::Line& line);
  bool addLines(nubo::features::artifact_provider::ArtifactUsage usage,
                const std::vector<nubo::core::Line>& lines);
  bool removeLineById(nubo::features::artifact_provider::ArtifactUsage usage, unsigned int id);
  bool clearLines(nubo::features::artifact_provider::ArtifactUsage usage);
  bool moveLine(nubo::features::artifact_provider::ArtifactUsage usage,
                const nubo::core::Line& line);
  bool moveLines(nubo::features::artifact_provider::ArtifactUsage usage,
                 const std::vector<nubo::core::Line>& lines);
  std::vector<nubo::core::Line> getWalls();
  bool addWall(const nubo::core::Line& line);
  bool addWalls(const std::vector<nubo::core::Line>& lines);
  bool clearWallById(const unsigned int& id);
  bool clearWalls();

  // Location, maps and localization.
  std::vector<nubo::features::location_provider::MapType> getAvailableMaps();
  nubo::features::location_provider::Map getMap(nubo::features::location_provider::MapType type,
                                                Rectangle area,
                                                nubo::features::location_provider::MapKind kind);
  bool setMap(const nubo::features::location_provider::Map& map,
              nubo::features::location_provider::MapType type,
              nubo::features::location_provider::MapKind kind, bool partially);
  bool setMapAndPose(const nubo::core::Pose& pose,
                     const nubo::features::location_provider::Map& map,
                     const nubo::features::location_provider::MapType& type,
                     const nubo::features::location_provider::MapKind& kind, bool partially);
  Rectangle getKnownArea(nubo::features::location_provider::MapType type,
                         nubo::features::location_provider::MapKind kind);
  // Clears the explore map (kind 0).
  bool clearMap();
  bool clearMap(nubo::features::location_provider::MapKind kind);
  nubo::core::Location getLocation();
  nubo::core::Pose getPose();
  bool setPose(const nubo::core::Pose& pose);
  bool getMapLocalization();
  bool setMapLocalization(bool on);
  bool getMapUpdate(nubo::features::location_provider::MapKind kind);
  bool setMapUpdate(bool on, nubo::features::location_provider::MapKind kind);
  std::int32_t getLocalizationQuality();
  nubo::features::location_provider::PointPDF getAuxLocation();
  nubo::features::location_provider::AuxLocalizationStatus getAuxLocalizationStatus(
      nubo::features::location_provider::AuxLocalizationSource source);
  // False, with `pose` left as it was, when the robot has no home pose.
  bool getHomePose(nubo::core::Pose& pose);
  bool setHomePose(nubo::core::Pose pose);

  // Motion.
  nubo::actions::MoveAction moveTo(const std::vector<nubo::core::Location>& locations,
                                   bool appending, bool isMilestone);
  nubo::actions::MoveAction moveTo(const nubo::core::Location& location, bool appending,
                                   bool isMilestone);
  nubo::actions::MoveAction moveTo(const std::vector<nubo::core::Location>& locations,
                                   const nubo::features::motion_planner::MoveOptions& options,
                                   float yaw);
  nubo::actions::MoveAction moveTo(const nubo::core::Location& location,
                                   const nubo::features::motion_planner::MoveOptions& options,
                                   float yaw);
  nubo::actions::MoveAction moveBy(const nubo::core::Direction& direction);
  nubo::actions::MoveAction moveBy(const nubo::core::Direction& direction,
                                   const nubo::features::motion_planner::MoveOptions& options);
  nubo::actions::MoveAction moveBy(float theta,
                                   const nubo::features::motion_planner::MoveOptions& options);
  nubo::actions::MoveAction rotateTo(const nubo::core::Rotation& orientation);
  nubo::actions::MoveAction rotateTo(const nubo::core::Rotation& orientation,
                                     const nubo::features::motion_planner::MoveOptions& options);
  nubo::actions::MoveAction rotate(const nubo::core::Rotation& rotation);
  nubo::actions::MoveAction rotate(const nubo::core::Rotation& rotation,
                                   const nubo::features::motion_planner::MoveOptions& options);
  nubo::actions::MoveAction recoverLocalization(
      const Rectangle& area,
      const nubo::features::motion_planner::RecoverLocalizationOptions& options);
  nubo::actions::MoveAction getCurrentAction();
  nubo::features::motion_planner::Path searchPath(const nubo::core::Location& target);
  nubo::features::motion_planner::Path getRobotTrack(std::int32_t count);

  // Sweeping.
  nubo::actions::SweepMoveAction startSweep();
  nubo::actions::SweepMoveAction sweepSpot(const nubo::core::Location& location);
  nubo::actions::MoveAction goHome();
  float getSweepArea();
  nubo::actions::SweepMoveAction startRegionSweep(const std::vector<unsigned int>& ids,
                                                  const std::vector<unsigned int>& numbers);
  void insertRegion(const nubo::features::Region& region);
  void insertRegions(const std::vector<nubo::features::Region>& regions);
  void removeRegion(unsigned int id);
  void removeRegions(const std::vector<unsigned int>& ids);
  void updateRegion(const nubo::features::Region& region);
  void updateRegions(const std::vector<nubo::features::Region>& regions);
  std::vector<nubo::features::Region> getRegions();
  std::vector<nubo::features::Region> getSweepingRegions();
  nubo::actions::SweepMoveAction startFollowPathSweep(
      const nubo::features::motion_planner::Path& path);
  nubo::features::motion_planner::Path getPaintedSweepPath();

  // System resource.
  int getBatteryPercentage();
  bool getBatteryIsCharging();
  bool getDCIsConnected();
  nubo::features::system_resource::PowerStatus getPowerStatus();
  void wakeUp();
  int getBoardTemperature();
  detail::objects::CorvantaTavVersionInfo getTAVVersion();
  nubo::features::system_resource::LaserScan getLaserScan();
  bool restartModule(nubo::features::system_resource::RestartMode mode);
  bool setSystemParameter(const std::string& param, const std::string& value);
  std::string getSystemParameter(const std::string& param);
  bool shutdownCorvcore(const nubo::core::CorvcoreShutdownParam& param);
  nubo::features::system_resource::DeviceInfo getDeviceInfo();
  nubo::features::system_resource::BaseHealthInfo getRobotHealth();
  void clearRobotHealth(int errorId);
  // Mode 1 (a network to join) needs a non-empty "ssid": without one, false
  // and nothing is sent. Otherwise the robot's answer.
  bool configurateNetwork(nubo::features::system_resource::NetworkMode mode,
                          const std::map<std::string, std::string>& options);
  nubo::features::system_resource::NetworkStatus getNetworkStatus();
  unsigned int startHeartBeat(int timeout);
  void refreshHeartBeat(unsigned int token);
  void stopHeartBeat(unsigned int token);
  bool updateBinaryConfig(const Json::Value& config);
  void voiceRespond();
  void startFirmwareUpgrade(const std::string& path);
  void publishDepthCamFrame(int sensorId,
                            const nubo::message::depth_camera::DepthCameraFrame& frame);
  std::vector<nubo::features::system_resource::OperationAuditLog> getOperationAuditLogs();
  int sendAndRecvUserDefinedKBUSMessage(const void* data, unsigned int size,
                                        std::vector<unsigned char>& received);
  nubo::features::system_resource::LidarAutoTweakRequestResult beginLidarAutoTweak();
  nubo::features::system_resource::LidarAutoTweakStatus getLidarAutoTweakStatus();
  bool acceptLidarTweakResult();
  void resetLidarTweakResult();
  void cancelLidarAutoTweak();

  // Impact sensors.
  bool getSensors(std::vector<nubo::features::impact_sensor::ImpactSensorInfo>& sensors);
  bool getSensorValues(std::map<int, nubo::features::impact_sensor::ImpactSensorValue>& values);
  bool getSensorValues(const std::vector<int>& sensorIds,
                       std::vector<nubo::features::impact_sensor::ImpactSensorValue>& values);
  bool getSensorValue(int sensorId, nubo::features::impact_sensor::ImpactSensorValue& value);

  // Statistics.
  std::int32_t getSweepTimeMs();
  double getOdometry();
  double getSystemRunningTime();

private:
  // The platform; OperationFailException "empty handle" for an empty facade.
  boost::shared_ptr<detail::CorvantaCorePlatformImpl> platform_() const;
};

}}  // namespace nubo::robot_platforms

#endif
