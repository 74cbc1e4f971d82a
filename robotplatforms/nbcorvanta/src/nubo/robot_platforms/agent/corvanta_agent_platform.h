#ifndef NUBO_ROBOT_PLATFORMS_AGENT_CORVANTA_AGENT_PLATFORM_H
#define NUBO_ROBOT_PLATFORMS_AGENT_CORVANTA_AGENT_PLATFORM_H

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
#include "features/system_resource/system_resource.h"
#include "nubo/robot_platforms/agent/scheduled_task.h"
#include "nubo/robot_platforms/objects/composite_map.h"

namespace nubo { namespace robot_platforms {

namespace detail {
class CorvantaAgentPlatformImpl;
class CorvantaHttpsClient;
}  // namespace detail

// A robot reached through its agent service over HTTPS: the application's
// object for one agent connection. A handle: copies share one platform, so a
// disconnect through one copy ends the connection for all, and the platform
// lives until the last copy (and every feature handle taken from it) is gone.
//
// connect() sends nothing: it records the agent's address and starts the
// transfer worker, so an unreachable agent shows only at the first request,
// which then fails with ConnectionFailException (at once for a refused port,
// within the transfer's connect time-out of 10 s for a silent host).
//
// Every operation is synchronous and runs on the calling thread. Nearly all
// take a fresh copy of a feature handle from the platform and call the
// feature's operation of the same name with the same arguments; results and
// exceptions pass through unchanged. Requests wait at most 30 s
// (ConnectionTimeOutException "connection timeout" when no answer comes).
// Added on top, the first three by the rules that both facades share
// (platform_facade_rules.h):
// - configurateNetwork refuses mode 1 without a non-empty "ssid" (false,
//   nothing sent);
// - the sweep operations throw UnauthorizedRequestException "Unauthorized
//   request", sending nothing, when the motion planner is not the sweep
//   motion planner (never on a platform from connect);
// - addWalls with an empty list returns true and sends nothing;
// - getCompositeMap and setCompositeMap read and apply layered maps with the
//   same rules as the controller platform;
// - the scheduled tasks and the firmware update, which only the agent
//   offers.
//
// After disconnect() every operation fails at once with
// ConnectionFailException and sends nothing; a second disconnect() does
// nothing.
//
// A facade from connect (or a copy of one) supports every operation. An
// empty facade (default-constructed) supports construction, copying,
// assignment, destruction and getSDKVersion; anything else throws
// OperationFailException "empty handle".
//
// No lock: several threads may use one facade, or copies of it, at once;
// assigning to a facade object while another thread uses that same object
// is not allowed.
class CorvantaAgentPlatform {
public:
  typedef nubo::features::LocationProvider::Rectangle Rectangle;
  typedef detail::objects::ScheduledTask ScheduledTask;

  // An empty facade.
  CorvantaAgentPlatform();
  explicit CorvantaAgentPlatform(const boost::shared_ptr<detail::CorvantaAgentPlatformImpl>& impl);
  CorvantaAgentPlatform(const CorvantaAgentPlatform& other);
  CorvantaAgentPlatform& operator=(const CorvantaAgentPlatform& other);
  ~CorvantaAgentPlatform();

  // A platform for the agent at host:port, its transfer worker running.
  // Sends nothing and waits for nothing; throws only for a port outside 1 to
  // 65535 (ConnectionFailException, before anything is built), or when the
  // platform cannot be built or its worker cannot start.
  static CorvantaAgentPlatform connect(const std::string& host, int port);

  // "2.6.6_rtm"; also on an empty or disconnected facade.
  std::string getSDKVersion() const;

  // Closes the client: requests in flight and every later request fail at
  // once; the feature handles stay valid; nothing reconnects.
  void disconnect();

  nubo::features::ArtifactProvider getArtifactProvider();
  nubo::features::LocationProvider getLocationProvider();
  nubo::features::MotionPlanner getMotionPlanner();
  // The motion planner as a sweep motion planner when it is one (always on
  // a platform from connect); otherwise an empty handle.
  nubo::features::SweepMotionPlanner getSweepMotionPlanner();
  nubo::features::SystemResource getSystemResource();
  nubo::features::ImpactSensor getImpactSensor();
  // The platform's REST client, shared with the platform; no request.
  boost::shared_ptr<detail::CorvantaHttpsClient> getHttpsClient();

  // Reads the robot's layered map (explore grid, walls, tracks, the UWB
  // points map and the home dock pose when the robot has them); the
  // exceptions of the reading pass through.
  objects::CompositeMap getCompositeMap();
  // Sets the pose, then applies the layers the robot understands, in the
  // map's order, and ends with one map request as a barrier (see
  // composite_map_application.h; the barrier's area is kept per process for
  // the agent platform, apart from the controller platform's). A refused
  // pose (OperationFailException "set pose refused") sends nothing else.
  void setCompositeMap(const objects::CompositeMap& map, const nubo::core::Pose& pose);

  // Scheduled tasks, kept by the agent: each one request, the task sent as
  // it is given. updateScheduledTask returns the task as the agent stored
  // it; a false from add or delete is the agent's answer.
  bool addScheduledTask(const ScheduledTask& task);
  bool deleteScheduledTask(int id);
  ScheduledTask getScheduledTask(int id);
  // In the agent's order; empty when it keeps none.
  std::vector<ScheduledTask> getScheduledTasks();
  ScheduledTask updateScheduledTask(const ScheduledTask& task);

  // Firmware update: one request each.
  bool startFirmwareUpdate();
  detail::objects::UpdateInfo getUpdateInfo();
  detail::objects::UpdateProgress getFirmwareUpdateProgress();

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

  // System resource. The four power readings are one request each.
  int getBatteryPercentage();
  bool getBatteryIsCharging();
  bool getDCIsConnected();
  nubo::features::system_resource::PowerStatus getPowerStatus();
  void wakeUp();
  int getBoardTemperature();
  // The agent's TAV version text (the answer carries no time stamp).
  std::string getTAVVersion();
  nubo::features::system_resource::LaserScan getLaserScan();
  bool restartModule(nubo::features::system_resource::RestartMode mode);
  bool setSystemParameter(const std::string& param, const std::string& value);
  std::string getSystemParameter(const std::string& param);
  bool updateBinaryConfig(const Json::Value& config);
  bool shutdownCorvcore(const nubo::core::CorvcoreShutdownParam& param);
  nubo::features::system_resource::DeviceInfo getDeviceInfo();
  nubo::features::system_resource::BaseHealthInfo getRobotHealth();
  void clearRobotHealth(int errorId);
  // Mode 1 (a network to join) needs a non-empty "ssid": without one, false
  // and nothing is sent. Otherwise the agent's answer.
  bool configurateNetwork(nubo::features::system_resource::NetworkMode mode,
                          const std::map<std::string, std::string>& options);
  nubo::features::system_resource::NetworkStatus getNetworkStatus();
  // The agent has no heartbeat: these three throw
  // UnauthorizedRequestException and send nothing.
  unsigned int startHeartBeat(int timeout);
  void refreshHeartBeat(unsigned int token);
  void stopHeartBeat(unsigned int token);
  void voiceRespond();
  std::vector<nubo::features::system_resource::OperationAuditLog> getOperationAuditLogs();
  int sendAndRecvUserDefinedKBUSMessage(const void* data, unsigned int size,
                                        std::vector<unsigned char>& received);

  // Impact sensors.
  bool getSensors(std::vector<nubo::features::impact_sensor::ImpactSensorInfo>& sensors);
  bool getSensorValues(std::map<int, nubo::features::impact_sensor::ImpactSensorValue>& values);
  bool getSensorValues(const std::vector<int>& sensorIds,
                       std::vector<nubo::features::impact_sensor::ImpactSensorValue>& values);
  bool getSensorValue(int sensorId, nubo::features::impact_sensor::ImpactSensorValue& value);

private:
  // The platform for one call; OperationFailException "empty handle" for an
  // empty facade.
  boost::shared_ptr<detail::CorvantaAgentPlatformImpl> platform_() const;

  boost::shared_ptr<detail::CorvantaAgentPlatformImpl> impl_;
};

}}  // namespace nubo::robot_platforms

#endif
