/*
 * Declares the abstract request interface through which the library drives a robot, with no state
 * and no code of its own beyond an empty destructor. Each operation takes its arguments plus a
 * Callback<T>::type, where T fixes what comes back: with int the callback gets an error code and
 * an int, with Void the error code alone. Operations that start a movement or a sweep deliver a
 * MoveActionInfo, and separate calls that take an action id then follow, pause or cancel the
 * action. CorvantaTcpClient overrides these operations, and four of them complete there at once
 * with an error. Blocking callers pair an operation with awaitFor, which supplies the callback and
 * bounds the wait.
 */
#ifndef NUBO_ROBOT_PLATFORMS_TCP_CORVANTA_ASYNC_CLIENT_H
#define NUBO_ROBOT_PLATFORMS_TCP_CORVANTA_ASYNC_CLIENT_H

#include <map>
#include <string>
#include <vector>

#include <Eigen/Core>
#include <boost/noncopyable.hpp>
#include <boost/optional.hpp>
#include <boost/system/error_code.hpp>
#include <json/json.h>

#include "core/action_status.h"
#include "core/corvcore_shutdown_param.h"
#include "core/direction.h"
#include "core/line.h"
#include "core/location.h"
#include "core/pose.h"
#include "core/rectangle.h"
#include "core/rotation.h"
#include "features/artifact_provider/artifact_usage.h"
#include "features/impact_sensor/impact_sensor_types.h"
#include "features/impact_sensor/sensor_mask.h"
#include "features/location_provider/aux_localization.h"
#include "features/location_provider/map.h"
#include "features/location_provider/map_types.h"
#include "features/location_provider/point_pdf.h"
#include "features/motion_planner/move_options.h"
#include "features/motion_planner/path.h"
#include "features/motion_planner/recover_localization_options.h"
#include "features/motion_planner/region.h"
#include "features/motion_planner/remote_path_finder.h"
#include "features/platform_objects.h"
#include "features/statistics_provider/statistics_option.h"
#include "features/system_resource/base_health_info.h"
#include "features/system_resource/device_info.h"
#include "features/system_resource/laser_scan.h"
#include "features/system_resource/network_status.h"
#include "features/system_resource/operation_audit_log.h"
#include "features/system_resource/power_status.h"
#include "features/system_resource/system_resource_enums.h"
#include "nubo/robot_platforms/tcp/callback.h"
#include "system/util/async_synchronizer.h"

namespace nubo { namespace robot_platforms { namespace detail {

// Every request the library can make of a robot, as an asynchronous
// operation. Both transports implement it: the controller's TCP client and
// the agent's REST client; features, providers and the composite map getter
// hold it as boost::shared_ptr<CorvantaAsyncClient> and never learn which one
// is behind it.
//
// Contract of every operation:
// - It starts one request and returns without waiting. The outcome (success,
//   a refusal by the robot, a failure of the transport) arrives through the
//   callback; a call throws only when an argument has no wire form or the
//   transport cannot carry the operation at all, and then nothing was sent
//   and the callback is never called.
// - The callback is called at most once: on success with a zero error code
//   and the decoded value, on failure with a non-zero code (the protocol
//   category of core/error_code.h, or a system/network category for failures
//   of the connection itself) and a default-constructed value.
// - The transport never gives up on its own: a request the robot does not
//   answer may stay uncompleted while the connection lives; callers bound
//   their wait (awaitFor).
// - The callback runs on the client's own thread, or on the calling thread
//   before the call returns when the request fails before anything is sent.
//   It is never called while a lock of the client is held, so it may start
//   further operations on the same client.
// - Operations may be called from any thread, also concurrently.
//
// The declaration order below is the order of the virtual slots; an
// implementation may append operations of its own after them.
class CorvantaAsyncClient : private boost::noncopyable {
public:
  // The same type as Eigen::Vector2f, with the default template arguments written out. Two floats
  // take 8 bytes, which is below Eigen's 16-byte alignment threshold, so rectangles of these
  // vectors can be passed by value and kept in standard containers without an aligned allocator.
  typedef Eigen::Matrix<float, 2, 1, 0, 2, 1> Vector2f;

  // Virtual so that deleting through this base type reaches the transport's own destructor. For
  // CorvantaTcpClient that destructor is what stops the connection and completes the requests
  // still pending; its override keyword compiles only while this one stays virtual.
  virtual ~CorvantaAsyncClient() {}

  // Delivers one of the texts that SweepStage lists when the action is a sweep. On failure the
  // string is merely default-constructed, so check the error code before comparing it with those
  // constants.
  virtual void asyncGetStage(unsigned int const& actionId,
                             Callback<std::string>::type callback) = 0;
  // The area has the type that asyncGetKnownArea delivers, so that result can be passed on here to
  // fetch what is known of the map. This takes two requests, the second started from the callback
  // of the first.
  virtual void asyncGetMap(nubo::features::location_provider::MapType const& mapType,
                           nubo::core::detail::_Rectangle<Vector2f> const& area,
                           nubo::features::location_provider::MapKind const& mapKind,
                           Callback<nubo::features::location_provider::Map>::type callback) = 0;
  // There are two results to check: a non-zero error code means that the request failed, while a
  // zero code with false is a decoded answer of false. The same holds for the other operations
  // that deliver a bool.
  virtual void asyncSetMap(nubo::features::location_provider::Map const& map,
                           nubo::features::location_provider::MapType const& mapType,
                           nubo::features::location_provider::MapKind const& mapKind,
                           bool partially, Callback<bool>::type callback) = 0;
  // Carries the map and the pose in a single request. The contract promises no completion order
  // between separate operations, so doing the same with asyncSetMap and asyncSetPose means
  // starting the second from the callback of the first.
  virtual void asyncSetMapAndPose(nubo::core::Pose const& pose,
                                  nubo::features::location_provider::Map const& map,
                                  nubo::features::location_provider::MapType const& mapType,
                                  nubo::features::location_provider::MapKind const& mapKind,
                                  bool partially, Callback<bool>::type callback) = 0;
  // A failure delivers a default-constructed rectangle, which must not be taken for an empty known
  // area; only a zero error code makes the value meaningful.
  virtual void asyncGetKnownArea(
      nubo::features::location_provider::MapType const& mapType,
      nubo::features::location_provider::MapKind const& mapKind,
      Callback<nubo::core::detail::_Rectangle<Vector2f> >::type callback) = 0;
  virtual void asyncClearMap(nubo::features::location_provider::MapKind const& mapKind,
                             Callback<bool>::type callback) = 0;
  virtual void asyncGetLocation(Callback<nubo::core::Location>::type callback) = 0;
  virtual void asyncGetPose(Callback<nubo::core::Pose>::type callback) = 0;
  virtual void asyncSetPose(nubo::core::Pose const& pose, Callback<bool>::type callback) = 0;
  virtual void asyncGetMapLocalization(Callback<bool>::type callback) = 0;
  virtual void asyncSetMapLocalization(bool enable, Callback<bool>::type callback) = 0;
  // The map kind is passed by value here but by const reference in asyncGetMap and asyncClearMap.
  // An override has to repeat the exact form, since a changed parameter type declares a different
  // function and leaves this one pure virtual.
  virtual void asyncGetMapUpdate(nubo::features::location_provider::MapKind mapKind,
                                 Callback<bool>::type callback) = 0;
  virtual void asyncSetMapUpdate(bool enable, nubo::features::location_provider::MapKind mapKind,
                                 Callback<bool>::type callback) = 0;
  // On failure the int is 0, so a quality of 0 counts as a reading only when the error code is
  // zero.
  virtual void asyncGetLocalizationQuality(Callback<int>::type callback) = 0;
  virtual void asyncGetAuxLocation(
      Callback<nubo::features::location_provider::PointPDF>::type callback) = 0;
  // The optional adds a third outcome: an error, success with a pose, and success with an empty
  // optional. A failure also delivers an empty optional, so test the error code first and the
  // optional second.
  virtual void asyncGetHomePose(Callback<boost::optional<nubo::core::Pose> >::type callback) = 0;
  // Takes the pose by value, unlike asyncSetPose, and overrides must do the same.
  virtual void asyncSetHomePose(nubo::core::Pose pose, Callback<bool>::type callback) = 0;
  virtual void asyncGetAuxLocalizationStatus(
      nubo::features::location_provider::AuxLocalizationSource source,
      Callback<nubo::features::location_provider::AuxLocalizationStatus>::type callback) = 0;
  // One call gives one snapshot, because the callback runs at most once. Following a path while
  // the robot moves takes a new call for each update.
  virtual void asyncGetRemainingPath(
      unsigned int const& actionId,
      Callback<nubo::features::motion_planner::Path>::type callback) = 0;
  virtual void asyncGetRemainingMilestones(
      unsigned int const& actionId,
      Callback<nubo::features::motion_planner::Path>::type callback) = 0;
  virtual void asyncGetActionReason(unsigned int const& actionId,
                                    Callback<std::string>::type callback) = 0;
  // A failed request delivers 0 here and in the two sweep queries below, which looks the same as
  // an action that has just started unless the error code is checked.
  virtual void asyncGetRunTime(unsigned int const& actionId, Callback<int>::type callback) = 0;
  virtual void asyncGetSweepTimeById(unsigned int const& actionId,
                                     Callback<int>::type callback) = 0;
  virtual void asyncGetSweepAreaById(unsigned int const& actionId,
                                     Callback<float>::type callback) = 0;
  virtual void asyncSweepSpot(nubo::core::Location const& spot,
                              Callback<objects::MoveActionInfo>::type callback) = 0;
  // If an argument has no wire form the call throws and the callback never runs. Code that counts
  // outstanding operations must therefore undo its count when the call throws, and must raise it
  // before the call, since a failing request may complete before the call returns.
  virtual void asyncMoveTo(std::vector<nubo::core::Location> const& targets,
                           nubo::features::motion_planner::MoveOptions const& options, float yaw,
                           Callback<objects::MoveActionInfo>::type callback) = 0;
  virtual void asyncMoveBy(nubo::core::Direction const& direction,
                           nubo::features::motion_planner::MoveOptions const& options,
                           Callback<objects::MoveActionInfo>::type callback) = 0;
  virtual void asyncMoveByTheta(float theta,
                                nubo::features::motion_planner::MoveOptions const& options,
                                Callback<objects::MoveActionInfo>::type callback) = 0;
  virtual void asyncRotateTo(nubo::core::Rotation const& orientation,
                             nubo::features::motion_planner::MoveOptions const& options,
                             Callback<objects::MoveActionInfo>::type callback) = 0;
  virtual void asyncRotate(nubo::core::Rotation const& rotation,
                           nubo::features::motion_planner::MoveOptions const& options,
                           Callback<objects::MoveActionInfo>::type callback) = 0;
  // The area is a rectangle of the same type as in asyncGetMap. Like the move operations it
  // delivers a MoveActionInfo, so it is handled as an action and not as a plain setter.
  virtual void asyncRecoverLocalization(
      nubo::core::detail::_Rectangle<Vector2f> const& area,
      nubo::features::motion_planner::RecoverLocalizationOptions const& options,
      Callback<objects::MoveActionInfo>::type callback) = 0;
  // The error code tells only how the cancel request itself went. The state of the action is read
  // separately, with asyncGetStatus.
  virtual void asyncCancel(unsigned int const& actionId,
                           Callback<nubo::system::util::Void>::type callback) = 0;
  virtual void asyncGetStatus(unsigned int const& actionId,
                              Callback<nubo::core::ActionStatus>::type callback) = 0;
  // Needs no action id. After a failure the MoveActionInfo is a default-constructed one and says
  // nothing about whether an action is running.
  virtual void asyncGetCurrentAction(Callback<objects::MoveActionInfo>::type callback) = 0;
  virtual void asyncSearchPath(nubo::core::Location const& target,
                               Callback<nubo::features::motion_planner::Path>::type callback) = 0;
  // Begin and end have the same type, so swapped arguments still compile and ask for the opposite
  // direction.
  virtual void asyncSearchPathByRemote(
      nubo::core::Location const& begin, nubo::core::Location const& end,
      nubo::features::motion_planner::RemotePathFinderResource const& resource,
      Callback<nubo::features::motion_planner::RemotePathFinderResult>::type callback) = 0;
  // Takes no action id, unlike asyncCancel, so the call cannot name a particular search.
  virtual void asyncCancelRemotePathfinder(Callback<bool>::type callback) = 0;
  virtual void asyncSetMovementEnable(bool enable, Callback<bool>::type callback) = 0;
  virtual void asyncGetMovementEnable(Callback<bool>::type callback) = 0;
  virtual void asyncPause(unsigned int const& actionId,
                          Callback<nubo::system::util::Void>::type callback) = 0;
  virtual void asyncResume(unsigned int const& actionId,
                           Callback<nubo::system::util::Void>::type callback) = 0;
  // On the controller's TCP transport this is the request that carries the battery percentage, the
  // charging state, the DC connection and the board temperature; their own operations send nothing
  // there.
  virtual void asyncGetSystemResource(Callback<objects::SystemResourceInfo>::type callback) = 0;
  // CorvantaTcpClient completes this with error 7 and the value 0, on the calling thread before
  // the call returns. That 0 is not an empty battery, and a caller must not hold a non-recursive
  // lock that its callback also takes.
  virtual void asyncGetBatteryPercentage(Callback<int>::type callback) = 0;
  // Over TCP this gives error 7 with false, which does not mean that the robot is off its charger.
  virtual void asyncGetBatteryIsCharging(Callback<bool>::type callback) = 0;
  virtual void asyncGetDCIsConnected(Callback<bool>::type callback) = 0;
  virtual void asyncGetPowerStatus(
      Callback<nubo::features::system_resource::PowerStatus>::type callback) = 0;
  virtual void asyncWakeUp(Callback<nubo::system::util::Void>::type callback) = 0;
  // Over TCP this gives error 7 with 0, which is not a temperature reading.
  virtual void asyncGetBoardTemperature(Callback<int>::type callback) = 0;
  virtual void asyncGetTAVVersion(Callback<objects::CorvantaTavVersionInfo>::type callback) = 0;
  virtual void asyncGetLaserScan(
      Callback<nubo::features::system_resource::LaserScan>::type callback) = 0;
  virtual void asyncGetDeviceInfo(
      Callback<nubo::features::system_resource::DeviceInfo>::type callback) = 0;
  // When the failure is of a system or network category, the connection broke, and whether the
  // robot acted on the request stays open. A protocol category means that the request failed at
  // the protocol level instead.
  virtual void asyncRestartModule(nubo::features::system_resource::RestartMode mode,
                                  Callback<bool>::type callback) = 0;
  virtual void asyncStartCalibration(
      nubo::features::system_resource::CalibrationType calibrationType,
      Callback<nubo::system::util::Void>::type callback) = 0;
  virtual void asyncStopCalibration(Callback<nubo::system::util::Void>::type callback) = 0;
  // Name and value are both strings, so the compiler does not catch them being swapped; the name
  // comes first, as in asyncGetSystemParameterVal.
  virtual void asyncSetSystemParameter(std::string const& name, std::string const& value,
                                       Callback<bool>::type callback) = 0;
  virtual void asyncGetSystemParameterVal(std::string const& name,
                                          Callback<std::string>::type callback) = 0;
  virtual void asyncGetRobotHealth(
      Callback<nubo::features::system_resource::BaseHealthInfo>::type callback) = 0;
  virtual void asyncClearRobotHealth(int errorId,
                                     Callback<nubo::system::util::Void>::type callback) = 0;
  // A std::map holds one value per option name and iterates in the order of the names, so neither
  // duplicates nor the order of insertion can reach the transport.
  virtual void asyncConfigurateNetwork(nubo::features::system_resource::NetworkMode mode,
                                       std::map<std::string, std::string> const& options,
                                       Callback<bool>::type callback) = 0;
  virtual void asyncGetNetworkStatus(
      Callback<nubo::features::system_resource::NetworkStatus>::type callback) = 0;
  // Delivers the heartbeat token.
  virtual void asyncStartHeartBeat(int timeout, Callback<unsigned int>::type callback) = 0;
  // The token is the one that asyncStartHeartBeat delivered. Use it only after that call
  // succeeded: on failure the delivered token is 0, a default value and not a heartbeat.
  virtual void asyncRefreshHeartBeat(unsigned int token,
                                     Callback<nubo::system::util::Void>::type callback) = 0;
  virtual void asyncStopHeartBeat(unsigned int token,
                                  Callback<nubo::system::util::Void>::type callback) = 0;
  // Delivers text, whereas asyncUpdateBinaryConfig takes a Json::Value, so a caller that edits the
  // configuration has to parse it in between. The robot configuration has the same asymmetry.
  virtual void asyncGetBinaryConfig(Callback<std::string>::type callback) = 0;
  virtual void asyncGetRobotConfig(Callback<std::string>::type callback) = 0;
  virtual void asyncUpdateBinaryConfig(Json::Value const& config,
                                       Callback<bool>::type callback) = 0;
  virtual void asyncUpdateRobotConfig(Json::Value const& config, Callback<bool>::type callback) = 0;
  virtual void asyncGetRobotFeaturesInfo(Callback<std::string>::type callback) = 0;
  virtual void asyncSendInternalEvent(nubo::features::InternalEventMessage const& event,
                                      Callback<nubo::system::util::Void>::type callback) = 0;
  virtual void asyncGetOperationAuditLogs(
      Callback<std::vector<nubo::features::system_resource::OperationAuditLog> >::type
          callback) = 0;
  virtual void asyncSendAndRecvUserDefinedKBUSMessage(
      nubo::robot_platforms::objects::RequestUserDefinedObject const& request,
      Callback<nubo::robot_platforms::objects::ResponseUserDefinedObject>::type callback) = 0;
  virtual void asyncGetLines(nubo::features::artifact_provider::ArtifactUsage usage,
                             Callback<std::vector<nubo::core::Line> >::type callback) = 0;
  virtual void asyncAddLine(nubo::features::artifact_provider::ArtifactUsage usage,
                            nubo::core::Line const& line, Callback<bool>::type callback) = 0;
  // The whole list shares one bool and one error code, so a failure does not tell which line
  // caused it.
  virtual void asyncAddLines(nubo::features::artifact_provider::ArtifactUsage usage,
                             std::vector<nubo::core::Line> const& lines,
                             Callback<bool>::type callback) = 0;
  virtual void asyncRemoveLineById(nubo::features::artifact_provider::ArtifactUsage usage,
                                   unsigned int lineId, Callback<bool>::type callback) = 0;
  virtual void asyncClearLines(nubo::features::artifact_provider::ArtifactUsage usage,
                               Callback<bool>::type callback) = 0;
  // There is no id parameter as in asyncRemoveLineById, so the Line itself has to identify the
  // line that is meant.
  virtual void asyncMoveLine(nubo::features::artifact_provider::ArtifactUsage usage,
                             nubo::core::Line const& line, Callback<bool>::type callback) = 0;
  virtual void asyncMoveLines(nubo::features::artifact_provider::ArtifactUsage usage,
                              std::vector<nubo::core::Line> const& lines,
                              Callback<bool>::type callback) = 0;
  virtual void asyncStartSweep(Callback<objects::MoveActionInfo>::type callback) = 0;
  virtual void asyncGoHome(Callback<objects::MoveActionInfo>::type callback) = 0;
  virtual void asyncGetSensors(
      Callback<std::vector<nubo::features::impact_sensor::ImpactSensorInfo> >::type callback) = 0;
  virtual void asyncGetSensorValues(
      Callback<std::map<int, nubo::features::impact_sensor::ImpactSensorValue> >::type
          callback) = 0;
  // Delivers a plain vector without the int keys that asyncGetSensorValues supplies, and this
  // declaration promises no particular order or length in relation to sensorIds.
  virtual void asyncGetSensorValuesById(
      std::vector<int> const& sensorIds,
      Callback<std::vector<nubo::features::impact_sensor::ImpactSensorValue> >::type callback) = 0;
  virtual void asyncGetSensorValue(
      int sensorId, Callback<nubo::features::impact_sensor::ImpactSensorValue>::type callback) = 0;
  virtual void asyncGetUpdateInfo(Callback<objects::UpdateInfo>::type callback) = 0;
  // Takes no image, in contrast to asyncStartFirmwareUpgrade, which is handed the bytes. Progress
  // is not pushed through this callback; it is polled with asyncGetFirmwareUpdateProgress.
  virtual void asyncStartFirmwareUpdate(Callback<bool>::type callback) = 0;
  virtual void asyncGetFirmwareUpdateProgress(Callback<objects::UpdateProgress>::type callback) = 0;
  // On failure the Json::Value is default-constructed, that is JSON null, so reading members from
  // it before checking the error gives nothing useful.
  virtual void asyncDiagnosisRequest(std::string const& command, Json::Value const& args,
                                     Callback<Json::Value>::type callback) = 0;
  virtual void asyncGetRobotTrack(
      int count, Callback<nubo::features::motion_planner::Path>::type callback) = 0;
  virtual void asyncGetSweepArea(Callback<float>::type callback) = 0;
  // Both lists have the same element type and the compiler cannot tell them apart: the region ids
  // come first, the numbers second.
  virtual void asyncStartRegionSweep(std::vector<unsigned int> const& regionIds,
                                     std::vector<unsigned int> const& numbers,
                                     Callback<objects::MoveActionInfo>::type callback) = 0;
  // Inserting and updating take whole Region objects while removing takes bare ids. All three
  // report through a single error code for the entire list.
  virtual void asyncInsertRegions(std::vector<nubo::features::Region> const& regions,
                                  Callback<nubo::system::util::Void>::type callback) = 0;
  virtual void asyncRemoveRegions(std::vector<unsigned int> const& regionIds,
                                  Callback<nubo::system::util::Void>::type callback) = 0;
  virtual void asyncUpdateRegions(std::vector<nubo::features::Region> const& regions,
                                  Callback<nubo::system::util::Void>::type callback) = 0;
  virtual void asyncGetRegions(Callback<std::vector<nubo::features::Region> >::type callback) = 0;
  virtual void asyncGetSweepingRegions(
      Callback<std::vector<nubo::features::Region> >::type callback) = 0;
  virtual void asyncStartFollowPathSweep(nubo::features::motion_planner::Path const& path,
                                         Callback<objects::MoveActionInfo>::type callback) = 0;
  virtual void asyncGetPaintedSweepPath(
      Callback<nubo::features::motion_planner::Path>::type callback) = 0;
  virtual void asyncVoiceRespond(Callback<nubo::system::util::Void>::type callback) = 0;
  virtual void asyncGetStatistics(nubo::features::statistics_provider::StatisticsOption option,
                                  Callback<Json::Value>::type callback) = 0;
  virtual void asyncStartFirmwareUpgrade(std::vector<unsigned char> const& image,
                                         Callback<nubo::system::util::Void>::type callback) = 0;
  // Topic and data type are adjacent strings, so keep their order; swapped arguments compile.
  virtual void asyncPublishSensorData(std::string const& topic, std::string const& dataType,
                                      Json::Value const& data,
                                      Callback<nubo::system::util::Void>::type callback) = 0;
  virtual void asyncGetDisabledSensorsMaskData(
      Callback<std::vector<nubo::core::DisabledSensorMaskData> >::type callback) = 0;
  // The records written here are of a different type from the DisabledSensorMaskData that the
  // query above delivers, so what was read has to be translated before it is written.
  virtual void asyncSetSensorsMaskCtrlData(
      std::vector<nubo::core::SensorMaskCtrlData> const& maskRecords,
      Callback<bool>::type callback) = 0;
  virtual void asyncGetSensorsBriefInfo(
      Callback<std::vector<nubo::core::SensorBriefInfo> >::type callback) = 0;
  virtual void asyncShutdownCorvcore(nubo::core::CorvcoreShutdownParam const& param,
                                     Callback<bool>::type callback) = 0;
  virtual void asyncCustomerLogRequest(std::string const& command, Json::Value const& args,
                                       Callback<Json::Value>::type callback) = 0;
  // The callback delivers the result of the request to begin. How the tweak proceeds is read with
  // asyncGetLidarAutoTweakStatus, and accepting, resetting and cancelling are requests of their
  // own.
  virtual void asyncBeginLidarAutoTweak(
      Callback<nubo::features::system_resource::LidarAutoTweakRequestResult>::type callback) = 0;
  virtual void asyncGetLidarAutoTweakStatus(
      Callback<nubo::features::system_resource::LidarAutoTweakStatus>::type callback) = 0;
  virtual void asyncAcceptLidarTweakResult(Callback<bool>::type callback) = 0;
  virtual void asyncResetLidarTweakResult(Callback<nubo::system::util::Void>::type callback) = 0;
  // The last of the shared slots. A pure virtual operation added to this class must be implemented
  // by each transport, otherwise CorvantaTcpClient becomes abstract and can no longer be created.
  // Inserting one higher up moves the slots after it, so everything that calls through this
  // interface has to be rebuilt together.
  virtual void asyncCancelLidarTweak(Callback<nubo::system::util::Void>::type callback) = 0;
};

}}}  // namespace nubo::robot_platforms::detail

#endif
