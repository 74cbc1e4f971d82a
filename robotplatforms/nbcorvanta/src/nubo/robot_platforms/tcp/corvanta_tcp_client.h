#ifndef NUBO_ROBOT_PLATFORMS_TCP_CORVANTA_TCP_CLIENT_H
#define NUBO_ROBOT_PLATFORMS_TCP_CORVANTA_TCP_CLIENT_H

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <boost/function.hpp>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/system/error_code.hpp>
#include <json/json.h>

#include "nubo/robot_platforms/tcp/callback.h"
#include "nubo/robot_platforms/tcp/corvanta_async_client.h"
#include "nubo/robot_platforms/tcp/corvanta_tcp_connection.h"
#include "nubo/robot_platforms/tcp/corvanta_tcp_message.h"
#include "nubo/robot_platforms/tcp/response_handler.h"

namespace nubo { namespace robot_platforms { namespace detail {

// The robot controller's implementation of the transport interface: every
// operation is one request of the controller's JSON-over-TCP protocol, sent
// over the one connection that the client owns.
//
// The client itself keeps no state besides the connection, so it needs no
// lock: operations, asyncConnect and close may be called from any thread at
// the same time. Completions run on the connection's "TcpClient" thread, or
// on the calling thread before the call returns when the request cannot be
// sent at all (the connection has already failed). No lock of the client,
// the connection or its engine is held while a callback runs.
//
// Neither the client nor its connection bounds how long a request or a
// connect may take from the caller's side; the caller's wait (awaitFor) does.
//
// The battery percentage, charging state, DC connection and board
// temperature are not requests of the controller protocol (the controller
// reports them in "getsystemresource"): those four operations complete at
// once, on the calling thread, with error 7 ("unsupported command").
//
// A client connects once in its life; a failed or closed client stays failed
// and a new connection needs a new client. Destroyed on its own thread (the
// last reference released inside a callback), it does not wait for that
// thread, which ends by itself once nothing is outstanding.
class CorvantaTcpClient : public CorvantaAsyncClient {
public:
  typedef boost::function<void(const boost::system::error_code&)> ConnectCallback;

  // Creates the connection; no thread runs and no socket is open yet.
  CorvantaTcpClient();
  // Stops the connection (every pending request completes with
  // boost::asio::error::operation_aborted) and waits for its thread to end.
  // A host-name look-up still in progress is abandoned, never waited for.
  ~CorvantaTcpClient() override;

  // Starts connecting to host:port and starts the connection's thread;
  // returns at once. The callback is completed once: with success after the
  // requests made before have been written, or with the resolver's or the
  // last connect attempt's error. A second call completes its callback at
  // once, on the calling thread, with error 2 ("already connected").
  void asyncConnect(const std::string& host, int port, const ConnectCallback& callback);

  // Shuts the connection down and closes the socket; returns at once,
  // without waiting for the thread. Pending and later requests complete
  // with the failure's error; while the host name is still being looked up,
  // the connect callback completes at once with operation_aborted. May be
  // called any number of times.
  void close();

  // Sends `command` with `arguments` and completes `callback` once, with the
  // reply's result decoded as a T or with the error.
  template <class T>
  void asyncRequest(const std::string& command, const Json::Value& arguments,
                    typename Callback<T>::type callback) {
    const boost::shared_ptr<CorvantaTcpRequest> request =
        boost::make_shared<CorvantaTcpRequest>(command);
    request->setArguments(arguments);
    connection_->asyncRequest(
        request, CorvantaTcpConnection::Callback([callback = std::move(callback)](
                                                     const boost::system::error_code& error,
                                                     const CorvantaTcpRequest& sent,
                                                     const CorvantaTcpResponse& response) {
          tcp_handle::detail::response_handler_<T>::handle(callback, error, sent, response);
        }));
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

private:
  boost::shared_ptr<CorvantaTcpConnection> connection_;
};

}}}  // namespace nubo::robot_platforms::detail

#endif
