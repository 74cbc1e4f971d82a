#ifndef NUBO_ROBOT_PLATFORMS_AGENT_CORVANTA_HTTPS_CLIENT_H
#define NUBO_ROBOT_PLATFORMS_AGENT_CORVANTA_HTTPS_CLIENT_H

#include <atomic>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/system/error_code.hpp>
#include <json/json.h>

#include "features/map_package.h"
#include "nubo/robot_platforms/agent/corvanta_https_connection.h"
#include "nubo/robot_platforms/agent/corvanta_https_message.h"
#include "nubo/robot_platforms/agent/response_handler.h"
#include "nubo/robot_platforms/agent/scheduled_task.h"
#include "nubo/robot_platforms/tcp/callback.h"
#include "nubo/robot_platforms/tcp/corvanta_async_client.h"

namespace nubo { namespace robot_platforms { namespace detail {

// The agent service's implementation of the transport interface: every
// operation is one REST request over HTTPS to the robot's agent, on the one
// connection (request layer and transfer engine) that the client owns. It
// adds the five scheduled-task operations that only the agent offers.
//
// Every request carries the method and the path of its operation under
// "/corvanta/", the one header "Accept: application/vnd.brenwix.cloud.version
// +json" and, unless its body value is null, an empty array or an empty
// object, the compact JSON text of that value (ending in a line feed); the
// map of asyncSetMap travels as the map package's binary stream form. The
// response decoders (response_handler.h) turn status and body into the
// callback's error code and value. Texts taken from arguments (a topic, a
// command) are escaped segment by segment before they go into the path.
//
// Threads: operations may be called from any thread, also concurrently; the
// client keeps no state besides its connection and takes no lock of its own.
// Completions run on the connection's transfer worker, one at a time, with
// no lock held, so a callback may start further requests. They run on the
// calling thread, before the call returns, for the operations that the agent
// does not offer (error 7, "unsupported command": the system resource record,
// internal events and the firmware image upload) and for every request made
// after close() (error 8, "connection fail").
//
// The calibration and heartbeat operations do not exist on the agent: they
// throw UnauthorizedRequestException (empty message) and never call back.
// An artifact operation with a usage other than walls and tracks throws
// std::invalid_argument "usage"; in both cases nothing is sent.
//
// Lifecycle: created with the connection made and no thread running;
// fakeConnect() stores the endpoint and starts the transfer worker (it sends
// nothing: HTTPS connections open with the first request); close() or the
// destructor stops it for good. Requests still in flight when it stops
// complete at once with error 8, each exactly once. The client must be owned
// by a boost::shared_ptr like every transport, and outlives nothing: a
// callback that releases the last reference is safe (the worker is then let
// go instead of joined).
class CorvantaHttpsClient : public CorvantaAsyncClient {
public:
  typedef nubo::robot_platforms::detail::objects::ScheduledTask ScheduledTask;

  // Verifies the agent's certificate against the library-wide
  // certificate-authority path (defaultCaPath()).
  CorvantaHttpsClient();
  // Verifies the agent's certificate against `caPath` (empty: libcurl's own
  // certificate store).
  explicit CorvantaHttpsClient(const std::string& caPath);
  // Stops the transfer worker (nothing when close() ran), then releases the
  // connection.
  ~CorvantaHttpsClient() override;

  // The certificate-authority file that clients built from now on with the
  // default constructor trust: the path set here, or else the environment
  // variable NBSDK_CA_PATH (CorvantaHttpsConnection::defaultCaPath); empty
  // (the default) means libcurl's own certificate store. Set it before
  // connecting; clearDefaultCaPath goes back to the environment. Safe from
  // any thread.
  static void setDefaultCaPath(const std::string& caPath);
  static void clearDefaultCaPath();
  static std::string defaultCaPath();

  // Stores host and port and starts the transfer worker. Sends nothing and
  // waits for nothing. Throws when the worker cannot start.
  void fakeConnect(const std::string& host, int port);

  // Stops the transfer worker: requests in flight complete at once with
  // error 8, and so does every later request. A second call does nothing.
  void close();

  // How long each request made from now on may take, in milliseconds: its
  // transfer ends then, and a request without a response by then completes
  // with error 5 (request timeout). The connection's default (60 s) until
  // set. Safe from any thread.
  void setRequestTimeoutMs(unsigned long timeoutMs);

  // Sends `method` to "/corvanta/" + `path` with `body` (none when it is
  // null, an empty array or an empty object) and completes `callback` once,
  // through the response decoder of T. Returns at once.
  template <class T>
  void asyncRequest(const std::string& method, const std::string& path, const Json::Value& body,
                    typename Callback<T>::type callback) {
    const boost::shared_ptr<CorvantaHttpsRequest> request = makeRequest_(method, path);
    if (!body.empty()) request->setBody(jsonBodyBytes_(body));
    connection_->asyncRequest(request, requestTimeoutMs_, decoderOf_<T>(std::move(callback)));
  }

  // The same with the map package's binary stream form as the body; only for
  // requests answered with a flag.
  template <class T>
  void asyncRequest(const std::string& method, const std::string& path,
                    const nubo::robot_platforms::detail::objects::MapPackage& package,
                    typename Callback<T>::type callback) {
    static_assert(std::is_same<T, bool>::value, "a map package is sent only for a flag");
    const boost::shared_ptr<CorvantaHttpsRequest> request = makeRequest_(method, path);
    request->setBody(packageBodyBytes_(package));
    connection_->asyncRequest(request, requestTimeoutMs_, decoderOf_<T>(std::move(callback)));
  }

  // The operations of the transport interface, in its order.
  void asyncGetStage(unsigned int const& actionId, Callback<std::string>::type callback) override;
  void asyncGetMap(nubo::features::location_provider::MapType const& mapType,
                   nubo::core::detail::_Rectangle<Vector2f> const& area,
                   nubo::features::location_provider::MapKind const& mapKind,
                   Callback<nubo::features::location_provider::Map>::type callback) override;
  void asyncSetMap(nubo::features::location_provider::Map const& map,
                   nubo::features::location_provider::MapType const& mapType,
                   nubo::features::location_provider::MapKind const& mapKind, bool partially,
                   Callback<bool>::type callback) override;
  void asyncSetMapAndPose(nubo::core::Pose const& pose,
                          nubo::features::location_provider::Map const& map,
                          nubo::features::location_provider::MapType const& mapType,
                          nubo::features::location_provider::MapKind const& mapKind, bool partially,
                          Callback<bool>::type callback) override;
  void asyncGetKnownArea(
      nubo::features::location_provider::MapType const& mapType,
      nubo::features::location_provider::MapKind const& mapKind,
      Callback<nubo::core::detail::_Rectangle<Vector2f> >::type callback) override;
  void asyncClearMap(nubo::features::location_provider::MapKind const& mapKind,
                     Callback<bool>::type callback) override;
  void asyncGetLocation(Callback<nubo::core::Location>::type callback) override;
  void asyncGetPose(Callback<nubo::core::Pose>::type callback) override;
  void asyncSetPose(nubo::core::Pose const& pose, Callback<bool>::type callback) override;
  void asyncGetMapLocalization(Callback<bool>::type callback) override;
  void asyncSetMapLocalization(bool enable, Callback<bool>::type callback) override;
  void asyncGetMapUpdate(nubo::features::location_provider::MapKind mapKind,
                         Callback<bool>::type callback) override;
  void asyncSetMapUpdate(bool enable, nubo::features::location_provider::MapKind mapKind,
                         Callback<bool>::type callback) override;
  void asyncGetLocalizationQuality(Callback<int>::type callback) override;
  void asyncGetAuxLocation(
      Callback<nubo::features::location_provider::PointPDF>::type callback) override;
  void asyncGetHomePose(Callback<boost::optional<nubo::core::Pose> >::type callback) override;
  void asyncSetHomePose(nubo::core::Pose pose, Callback<bool>::type callback) override;
  void asyncGetAuxLocalizationStatus(
      nubo::features::location_provider::AuxLocalizationSource source,
      Callback<nubo::features::location_provider::AuxLocalizationStatus>::type callback) override;
  void asyncGetRemainingPath(
      unsigned int const& actionId,
      Callback<nubo::features::motion_planner::Path>::type callback) override;
  void asyncGetRemainingMilestones(
      unsigned int const& actionId,
      Callback<nubo::features::motion_planner::Path>::type callback) override;
  void asyncGetActionReason(unsigned int const& actionId,
                            Callback<std::string>::type callback) override;
  void asyncGetRunTime(unsigned int const& actionId, Callback<int>::type callback) override;
  void asyncGetSweepTimeById(unsigned int const& actionId, Callback<int>::type callback) override;
  void asyncGetSweepAreaById(unsigned int const& actionId, Callback<float>::type callback) override;
  void asyncSweepSpot(nubo::core::Location const& spot,
                      Callback<objects::MoveActionInfo>::type callback) override;
  void asyncMoveTo(std::vector<nubo::core::Location> const& targets,
                   nubo::features::motion_planner::MoveOptions const& options, float yaw,
                   Callback<objects::MoveActionInfo>::type callback) override;
  void asyncMoveBy(nubo::core::Direction const& direction,
                   nubo::features::motion_planner::MoveOptions const& options,
                   Callback<objects::MoveActionInfo>::type callback) override;
  void asyncMoveByTheta(float theta, nubo::features::motion_planner::MoveOptions const& options,
                        Callback<objects::MoveActionInfo>::type callback) override;
  void asyncRotateTo(nubo::core::Rotation const& orientation,
                     nubo::features::motion_planner::MoveOptions const& options,
                     Callback<objects::MoveActionInfo>::type callback) override;
  void asyncRotate(nubo::core::Rotation const& rotation,
                   nubo::features::motion_planner::MoveOptions const& options,
                   Callback<objects::MoveActionInfo>::type callback) override;
  void asyncRecoverLocalization(
      nubo::core::detail::_Rectangle<Vector2f> const& area,
      nubo::features::motion_planner::RecoverLocalizationOptions const& options,
      Callback<objects::MoveActionInfo>::type callback) override;
  void asyncCancel(unsigned int const& actionId,
                   Callback<nubo::system::util::Void>::type callback) override;
  void asyncGetStatus(unsigned int const& actionId,
                      Callback<nubo::core::ActionStatus>::type callback) override;
  void asyncGetCurrentAction(Callback<objects::MoveActionInfo>::type callback) override;
  void asyncSearchPath(nubo::core::Location const& target,
                       Callback<nubo::features::motion_planner::Path>::type callback) override;
  void asyncSearchPathByRemote(
      nubo::core::Location const& begin, nubo::core::Location const& end,
      nubo::features::motion_planner::RemotePathFinderResource const& resource,
      Callback<nubo::features::motion_planner::RemotePathFinderResult>::type callback) override;
  void asyncCancelRemotePathfinder(Callback<bool>::type callback) override;
  void asyncSetMovementEnable(bool enable, Callback<bool>::type callback) override;
  void asyncGetMovementEnable(Callback<bool>::type callback) override;
  void asyncPause(unsigned int const& actionId,
                  Callback<nubo::system::util::Void>::type callback) override;
  void asyncResume(unsigned int const& actionId,
                   Callback<nubo::system::util::Void>::type callback) override;
  void asyncGetSystemResource(Callback<objects::SystemResourceInfo>::type callback) override;
  void asyncGetBatteryPercentage(Callback<int>::type callback) override;
  void asyncGetBatteryIsCharging(Callback<bool>::type callback) override;
  void asyncGetDCIsConnected(Callback<bool>::type callback) override;
  void asyncGetPowerStatus(
      Callback<nubo::features::system_resource::PowerStatus>::type callback) override;
  void asyncWakeUp(Callback<nubo::system::util::Void>::type callback) override;
  void asyncGetBoardTemperature(Callback<int>::type callback) override;
  void asyncGetTAVVersion(Callback<objects::CorvantaTavVersionInfo>::type callback) override;
  void asyncGetLaserScan(
      Callback<nubo::features::system_resource::LaserScan>::type callback) override;
  void asyncGetDeviceInfo(
      Callback<nubo::features::system_resource::DeviceInfo>::type callback) override;
  void asyncRestartModule(nubo::features::system_resource::RestartMode mode,
                          Callback<bool>::type callback) override;
  void asyncStartCalibration(nubo::features::system_resource::CalibrationType calibrationType,
                             Callback<nubo::system::util::Void>::type callback) override;
  void asyncStopCalibration(Callback<nubo::system::util::Void>::type callback) override;
  void asyncSetSystemParameter(std::string const& name, std::string const& value,
                               Callback<bool>::type callback) override;
  void asyncGetSystemParameterVal(std::string const& name,
                                  Callback<std::string>::type callback) override;
  void asyncGetRobotHealth(
      Callback<nubo::features::system_resource::BaseHealthInfo>::type callback) override;
  void asyncClearRobotHealth(int errorId,
                             Callback<nubo::system::util::Void>::type callback) override;
  void asyncConfigurateNetwork(nubo::features::system_resource::NetworkMode mode,
                               std::map<std::string, std::string> const& options,
                               Callback<bool>::type callback) override;
  void asyncGetNetworkStatus(
      Callback<nubo::features::system_resource::NetworkStatus>::type callback) override;
  void asyncStartHeartBeat(int timeout, Callback<unsigned int>::type callback) override;
  void asyncRefreshHeartBeat(unsigned int token,
                             Callback<nubo::system::util::Void>::type callback) override;
  void asyncStopHeartBeat(unsigned int token,
                          Callback<nubo::system::util::Void>::type callback) override;
  void asyncGetBinaryConfig(Callback<std::string>::type callback) override;
  void asyncGetRobotConfig(Callback<std::string>::type callback) override;
  void asyncUpdateBinaryConfig(Json::Value const& config, Callback<bool>::type callback) override;
  void asyncUpdateRobotConfig(Json::Value const& config, Callback<bool>::type callback) override;
  void asyncGetRobotFeaturesInfo(Callback<std::string>::type callback) override;
  void asyncSendInternalEvent(nubo::features::InternalEventMessage const& event,
                              Callback<nubo::system::util::Void>::type callback) override;
  void asyncGetOperationAuditLogs(
      Callback<std::vector<nubo::features::system_resource::OperationAuditLog> >::type callback)
      override;
  void asyncSendAndRecvUserDefinedKBUSMessage(
      nubo::robot_platforms::objects::RequestUserDefinedObject const& request,
      Callback<nubo::robot_platforms::objects::ResponseUserDefinedObject>::type callback) override;
  void asyncGetLines(nubo::features::artifact_provider::ArtifactUsage usage,
                     Callback<std::vector<nubo::core::Line> >::type callback) override;
  void asyncAddLine(nubo::features::artifact_provider::ArtifactUsage usage,
                    nubo::core::Line const& line, Callback<bool>::type callback) override;
  void asyncAddLines(nubo::features::artifact_provider::ArtifactUsage usage,
                     std::vector<nubo::core::Line> const& lines,
                     Callback<bool>::type callback) override;
  void asyncRemoveLineById(nubo::features::artifact_provider::ArtifactUsage usage,
                           unsigned int lineId, Callback<bool>::type callback) override;
  void asyncClearLines(nubo::features::artifact_provider::ArtifactUsage usage,
                       Callback<bool>::type callback) override;
  void asyncMoveLine(nubo::features::artifact_provider::ArtifactUsage usage,
                     nubo::core::Line const& line, Callback<bool>::type callback) override;
  void asyncMoveLines(nubo::features::artifact_provider::ArtifactUsage usage,
                      std::vector<nubo::core::Line> const& lines,
                      Callback<bool>::type callback) override;
  void asyncStartSweep(Callback<objects::MoveActionInfo>::type callback) override;
  void asyncGoHome(Callback<objects::MoveActionInfo>::type callback) override;
  void asyncGetSensors(Callback<std::vector<nubo::features::impact_sensor::ImpactSensorInfo> >::type
                           callback) override;
  void asyncGetSensorValues(
      Callback<std::map<int, nubo::features::impact_sensor::ImpactSensorValue> >::type callback)
      override;
  void asyncGetSensorValuesById(
      std::vector<int> const& sensorIds,
      Callback<std::vector<nubo::features::impact_sensor::ImpactSensorValue> >::type callback)
      override;
  void asyncGetSensorValue(
      int sensorId,
      Callback<nubo::features::impact_sensor::ImpactSensorValue>::type callback) override;
  void asyncGetUpdateInfo(Callback<objects::UpdateInfo>::type callback) override;
  void asyncStartFirmwareUpdate(Callback<bool>::type callback) override;
  void asyncGetFirmwareUpdateProgress(Callback<objects::UpdateProgress>::type callback) override;
  void asyncDiagnosisRequest(std::string const& command, Json::Value const& args,
                             Callback<Json::Value>::type callback) override;
  void asyncGetRobotTrack(int count,
                          Callback<nubo::features::motion_planner::Path>::type callback) override;
  void asyncGetSweepArea(Callback<float>::type callback) override;
  void asyncStartRegionSweep(std::vector<unsigned int> const& regionIds,
                             std::vector<unsigned int> const& numbers,
                             Callback<objects::MoveActionInfo>::type callback) override;
  void asyncInsertRegions(std::vector<nubo::features::Region> const& regions,
                          Callback<nubo::system::util::Void>::type callback) override;
  void asyncRemoveRegions(std::vector<unsigned int> const& regionIds,
                          Callback<nubo::system::util::Void>::type callback) override;
  void asyncUpdateRegions(std::vector<nubo::features::Region> const& regions,
                          Callback<nubo::system::util::Void>::type callback) override;
  void asyncGetRegions(Callback<std::vector<nubo::features::Region> >::type callback) override;
  void asyncGetSweepingRegions(
      Callback<std::vector<nubo::features::Region> >::type callback) override;
  void asyncStartFollowPathSweep(nubo::features::motion_planner::Path const& path,
                                 Callback<objects::MoveActionInfo>::type callback) override;
  void asyncGetPaintedSweepPath(
      Callback<nubo::features::motion_planner::Path>::type callback) override;
  void asyncVoiceRespond(Callback<nubo::system::util::Void>::type callback) override;
  void asyncGetStatistics(nubo::features::statistics_provider::StatisticsOption option,
                          Callback<Json::Value>::type callback) override;
  void asyncStartFirmwareUpgrade(std::vector<unsigned char> const& image,
                                 Callback<nubo::system::util::Void>::type callback) override;
  void asyncPublishSensorData(std::string const& topic, std::string const& dataType,
                              Json::Value const& data,
                              Callback<nubo::system::util::Void>::type callback) override;
  void asyncGetDisabledSensorsMaskData(
      Callback<std::vector<nubo::core::DisabledSensorMaskData> >::type callback) override;
  void asyncSetSensorsMaskCtrlData(std::vector<nubo::core::SensorMaskCtrlData> const& maskRecords,
                                   Callback<bool>::type callback) override;
  void asyncGetSensorsBriefInfo(
      Callback<std::vector<nubo::core::SensorBriefInfo> >::type callback) override;
  void asyncShutdownCorvcore(nubo::core::CorvcoreShutdownParam const& param,
                             Callback<bool>::type callback) override;
  void asyncCustomerLogRequest(std::string const& command, Json::Value const& args,
                               Callback<Json::Value>::type callback) override;
  void asyncBeginLidarAutoTweak(
      Callback<nubo::features::system_resource::LidarAutoTweakRequestResult>::type callback)
      override;
  void asyncGetLidarAutoTweakStatus(
      Callback<nubo::features::system_resource::LidarAutoTweakStatus>::type callback) override;
  void asyncAcceptLidarTweakResult(Callback<bool>::type callback) override;
  void asyncResetLidarTweakResult(Callback<nubo::system::util::Void>::type callback) override;
  void asyncCancelLidarTweak(Callback<nubo::system::util::Void>::type callback) override;

  // The scheduled tasks that the agent keeps: all of them in its order, one
  // new task, one task by id, a changed task (answered with the task as the
  // agent stored it) and the removal of one by id.
  virtual void asyncGetScheduledTasks(Callback<std::vector<ScheduledTask> >::type callback);
  virtual void asyncAddScheduledTask(ScheduledTask const& task, Callback<bool>::type callback);
  virtual void asyncGetScheduledTask(int id, Callback<ScheduledTask>::type callback);
  virtual void asyncUpdateScheduledTask(ScheduledTask const& task,
                                        Callback<ScheduledTask>::type callback);
  virtual void asyncDeleteScheduledTask(int id, Callback<bool>::type callback);

private:
  static boost::shared_ptr<CorvantaHttpsRequest> makeRequest_(const std::string& method,
                                                              const std::string& path);
  static std::vector<unsigned char> jsonBodyBytes_(const Json::Value& body);
  static std::vector<unsigned char> packageBodyBytes_(
      const nubo::robot_platforms::detail::objects::MapPackage& package);

  template <class T>
  static CorvantaHttpsConnection::Callback decoderOf_(typename Callback<T>::type callback) {
    return [callback = std::move(callback)](const boost::system::error_code& error,
                                            const CorvantaHttpsRequest& sent,
                                            const CorvantaHttpsResponse& response) {
      https_handle::detail::response_handler_<T>::handle(callback, error, sent, response);
    };
  }

  const boost::shared_ptr<CorvantaHttpsConnection> connection_;
  std::atomic<unsigned long> requestTimeoutMs_;
};

}}}  // namespace nubo::robot_platforms::detail

#endif
