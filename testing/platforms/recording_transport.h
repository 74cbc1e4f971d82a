#ifndef NUBO_TESTING_PLATFORMS_RECORDING_TRANSPORT_H
#define NUBO_TESTING_PLATFORMS_RECORDING_TRANSPORT_H

#include <any>
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include <boost/function.hpp>
#include <boost/optional.hpp>
#include <boost/system/error_code.hpp>
#include <json/json.h>

#include "nubo/robot_platforms/tcp/corvanta_async_client.h"

namespace nubo { namespace testing {

// One operation called on a RecordingTransport.
struct RecordedCall {
  // The operation's name, e.g. "asyncGetPose".
  std::string operation;
  // The arguments before the callback, in order, as JSON: numbers, booleans,
  // strings and Json::Value as themselves (integers keep their signedness, so
  // an unsigned int compares equal to Json::Value(42u), an int to
  // Json::Value(42)); enumerations and directions as their numbers; values
  // with a JSON form as that form; other lists as arrays and string maps as
  // objects; null for a value without any of these (use values then).
  std::vector<Json::Value> arguments;
  // The same arguments as passed, as copies of their value types
  // (an `unsigned int const&` argument is held as an unsigned int).
  std::vector<std::any> values;

  // A copy of argument `index` as its type; std::out_of_range for a missing
  // argument, std::bad_any_cast for another type.
  template <class T>
  T value(std::size_t index) const {
    return std::any_cast<T>(values.at(index));
  }
  // A copy of the JSON of argument `index`; std::out_of_range when missing.
  Json::Value argument(std::size_t index) const { return arguments.at(index); }
};

// How a scripted operation completes: an error code and a value of the
// operation's result type. An empty value stands for the default-constructed
// value; a value of another type than the operation's result is a test bug
// (reported, see RecordingTransport). Operations without a result receive the
// error alone.
struct Reply {
  boost::system::error_code error;
  std::any value;

  // Success with the default value.
  static Reply success() { return Reply(); }
  // Success with `value`, which must have the operation's result type.
  template <class T>
  static Reply success(T value) {
    Reply reply;
    reply.value = std::move(value);
    return reply;
  }
  // A failure with the default value, as both transports deliver one.
  static Reply failure(const boost::system::error_code& error) {
    Reply reply;
    reply.error = error;
    return reply;
  }
};

// Where a scripted reply is delivered: on the calling thread before the
// operation returns, or on the transport's own worker thread (in call order),
// as a real transport does.
enum class CompletionThread { Caller, Worker };

// The names of the types that the transport operations carry, as the
// operation list below spells them.
struct TransportTypes {
  typedef nubo::system::util::Void Void;
  typedef nubo::core::detail::_Rectangle<
      nubo::robot_platforms::detail::CorvantaAsyncClient::Vector2f>
      Rectangle;
  typedef nubo::core::ActionStatus ActionStatus;
  typedef nubo::core::CorvcoreShutdownParam CorvcoreShutdownParam;
  typedef nubo::core::Direction Direction;
  typedef nubo::core::DisabledSensorMaskData DisabledSensorMaskData;
  typedef nubo::core::Line Line;
  typedef nubo::core::Location Location;
  typedef nubo::core::Pose Pose;
  typedef nubo::core::Rotation Rotation;
  typedef nubo::core::SensorBriefInfo SensorBriefInfo;
  typedef nubo::core::SensorMaskCtrlData SensorMaskCtrlData;
  typedef nubo::features::artifact_provider::ArtifactUsage ArtifactUsage;
  typedef nubo::features::impact_sensor::ImpactSensorInfo ImpactSensorInfo;
  typedef nubo::features::impact_sensor::ImpactSensorValue ImpactSensorValue;
  typedef nubo::features::location_provider::AuxLocalizationSource AuxLocalizationSource;
  typedef nubo::features::location_provider::AuxLocalizationStatus AuxLocalizationStatus;
  typedef nubo::features::location_provider::Map Map;
  typedef nubo::features::location_provider::MapKind MapKind;
  typedef nubo::features::location_provider::MapType MapType;
  typedef nubo::features::location_provider::PointPDF PointPDF;
  typedef nubo::features::motion_planner::MoveOptions MoveOptions;
  typedef nubo::features::motion_planner::Path Path;
  typedef nubo::features::motion_planner::RecoverLocalizationOptions RecoverLocalizationOptions;
  typedef nubo::features::motion_planner::RemotePathFinderResource RemotePathFinderResource;
  typedef nubo::features::motion_planner::RemotePathFinderResult RemotePathFinderResult;
  typedef nubo::features::InternalEventMessage InternalEventMessage;
  typedef nubo::features::Region Region;
  typedef nubo::features::statistics_provider::StatisticsOption StatisticsOption;
  typedef nubo::features::system_resource::BaseHealthInfo BaseHealthInfo;
  typedef nubo::features::system_resource::CalibrationType CalibrationType;
  typedef nubo::features::system_resource::DeviceInfo DeviceInfo;
  typedef nubo::features::system_resource::LaserScan LaserScan;
  typedef nubo::features::system_resource::LidarAutoTweakRequestResult LidarAutoTweakRequestResult;
  typedef nubo::features::system_resource::LidarAutoTweakStatus LidarAutoTweakStatus;
  typedef nubo::features::system_resource::NetworkMode NetworkMode;
  typedef nubo::features::system_resource::NetworkStatus NetworkStatus;
  typedef nubo::features::system_resource::OperationAuditLog OperationAuditLog;
  typedef nubo::features::system_resource::PowerStatus PowerStatus;
  typedef nubo::features::system_resource::RestartMode RestartMode;
  typedef nubo::robot_platforms::detail::objects::CorvantaTavVersionInfo CorvantaTavVersionInfo;
  typedef nubo::robot_platforms::detail::objects::MoveActionInfo MoveActionInfo;
  typedef nubo::robot_platforms::detail::objects::SystemResourceInfo SystemResourceInfo;
  typedef nubo::robot_platforms::detail::objects::UpdateInfo UpdateInfo;
  typedef nubo::robot_platforms::detail::objects::UpdateProgress UpdateProgress;
  typedef nubo::robot_platforms::objects::RequestUserDefinedObject RequestUserDefinedObject;
  typedef nubo::robot_platforms::objects::ResponseUserDefinedObject ResponseUserDefinedObject;
  typedef std::map<std::string, std::string> StringMap;
  typedef std::map<int, ImpactSensorValue> SensorValueMap;
  typedef std::vector<unsigned char> Bytes;
};

// Every operation of the transport interface, in slot order, one per line:
// OPn(name, result type, the n argument types before the callback). Expand
// it where the names of TransportTypes are visible, passing macros for the
// arities 0 to 5.
#define NUBO_TRANSPORT_OPERATIONS(OP0, OP1, OP2, OP3, OP4, OP5)                                 \
  OP1(asyncGetStage, std::string, unsigned int const&)                                          \
  OP3(asyncGetMap, Map, MapType const&, Rectangle const&, MapKind const&)                       \
  OP4(asyncSetMap, bool, Map const&, MapType const&, MapKind const&, bool)                      \
  OP5(asyncSetMapAndPose, bool, Pose const&, Map const&, MapType const&, MapKind const&, bool)  \
  OP2(asyncGetKnownArea, Rectangle, MapType const&, MapKind const&)                             \
  OP1(asyncClearMap, bool, MapKind const&)                                                      \
  OP0(asyncGetLocation, Location)                                                               \
  OP0(asyncGetPose, Pose)                                                                       \
  OP1(asyncSetPose, bool, Pose const&)                                                          \
  OP0(asyncGetMapLocalization, bool)                                                            \
  OP1(asyncSetMapLocalization, bool, bool)                                                      \
  OP1(asyncGetMapUpdate, bool, MapKind)                                                         \
  OP2(asyncSetMapUpdate, bool, bool, MapKind)                                                   \
  OP0(asyncGetLocalizationQuality, int)                                                         \
  OP0(asyncGetAuxLocation, PointPDF)                                                            \
  OP0(asyncGetHomePose, boost::optional<Pose>)                                                  \
  OP1(asyncSetHomePose, bool, Pose)                                                             \
  OP1(asyncGetAuxLocalizationStatus, AuxLocalizationStatus, AuxLocalizationSource)              \
  OP1(asyncGetRemainingPath, Path, unsigned int const&)                                         \
  OP1(asyncGetRemainingMilestones, Path, unsigned int const&)                                   \
  OP1(asyncGetActionReason, std::string, unsigned int const&)                                   \
  OP1(asyncGetRunTime, int, unsigned int const&)                                                \
  OP1(asyncGetSweepTimeById, int, unsigned int const&)                                          \
  OP1(asyncGetSweepAreaById, float, unsigned int const&)                                        \
  OP1(asyncSweepSpot, MoveActionInfo, Location const&)                                          \
  OP3(asyncMoveTo, MoveActionInfo, std::vector<Location> const&, MoveOptions const&, float)     \
  OP2(asyncMoveBy, MoveActionInfo, Direction const&, MoveOptions const&)                        \
  OP2(asyncMoveByTheta, MoveActionInfo, float, MoveOptions const&)                              \
  OP2(asyncRotateTo, MoveActionInfo, Rotation const&, MoveOptions const&)                       \
  OP2(asyncRotate, MoveActionInfo, Rotation const&, MoveOptions const&)                         \
  OP2(asyncRecoverLocalization, MoveActionInfo, Rectangle const&,                               \
      RecoverLocalizationOptions const&)                                                        \
  OP1(asyncCancel, Void, unsigned int const&)                                                   \
  OP1(asyncGetStatus, ActionStatus, unsigned int const&)                                        \
  OP0(asyncGetCurrentAction, MoveActionInfo)                                                    \
  OP1(asyncSearchPath, Path, Location const&)                                                   \
  OP3(asyncSearchPathByRemote, RemotePathFinderResult, Location const&, Location const&,        \
      RemotePathFinderResource const&)                                                          \
  OP0(asyncCancelRemotePathfinder, bool)                                                        \
  OP1(asyncSetMovementEnable, bool, bool)                                                       \
  OP0(asyncGetMovementEnable, bool)                                                             \
  OP1(asyncPause, Void, unsigned int const&)                                                    \
  OP1(asyncResume, Void, unsigned int const&)                                                   \
  OP0(asyncGetSystemResource, SystemResourceInfo)                                               \
  OP0(asyncGetBatteryPercentage, int)                                                           \
  OP0(asyncGetBatteryIsCharging, bool)                                                          \
  OP0(asyncGetDCIsConnected, bool)                                                              \
  OP0(asyncGetPowerStatus, PowerStatus)                                                         \
  OP0(asyncWakeUp, Void)                                                                        \
  OP0(asyncGetBoardTemperature, int)                                                            \
  OP0(asyncGetTAVVersion, CorvantaTavVersionInfo)                                               \
  OP0(asyncGetLaserScan, LaserScan)                                                             \
  OP0(asyncGetDeviceInfo, DeviceInfo)                                                           \
  OP1(asyncRestartModule, bool, RestartMode)                                                    \
  OP1(asyncStartCalibration, Void, CalibrationType)                                             \
  OP0(asyncStopCalibration, Void)                                                               \
  OP2(asyncSetSystemParameter, bool, std::string const&, std::string const&)                    \
  OP1(asyncGetSystemParameterVal, std::string, std::string const&)                              \
  OP0(asyncGetRobotHealth, BaseHealthInfo)                                                      \
  OP1(asyncClearRobotHealth, Void, int)                                                         \
  OP2(asyncConfigurateNetwork, bool, NetworkMode, StringMap const&)                             \
  OP0(asyncGetNetworkStatus, NetworkStatus)                                                     \
  OP1(asyncStartHeartBeat, unsigned int, int)                                                   \
  OP1(asyncRefreshHeartBeat, Void, unsigned int)                                                \
  OP1(asyncStopHeartBeat, Void, unsigned int)                                                   \
  OP0(asyncGetBinaryConfig, std::string)                                                        \
  OP0(asyncGetRobotConfig, std::string)                                                         \
  OP1(asyncUpdateBinaryConfig, bool, Json::Value const&)                                        \
  OP1(asyncUpdateRobotConfig, bool, Json::Value const&)                                         \
  OP0(asyncGetRobotFeaturesInfo, std::string)                                                   \
  OP1(asyncSendInternalEvent, Void, InternalEventMessage const&)                                \
  OP0(asyncGetOperationAuditLogs, std::vector<OperationAuditLog>)                               \
  OP1(asyncSendAndRecvUserDefinedKBUSMessage, ResponseUserDefinedObject,                        \
      RequestUserDefinedObject const&)                                                          \
  OP1(asyncGetLines, std::vector<Line>, ArtifactUsage)                                          \
  OP2(asyncAddLine, bool, ArtifactUsage, Line const&)                                           \
  OP2(asyncAddLines, bool, ArtifactUsage, std::vector<Line> const&)                             \
  OP2(asyncRemoveLineById, bool, ArtifactUsage, unsigned int)                                   \
  OP1(asyncClearLines, bool, ArtifactUsage)                                                     \
  OP2(asyncMoveLine, bool, ArtifactUsage, Line const&)                                          \
  OP2(asyncMoveLines, bool, ArtifactUsage, std::vector<Line> const&)                            \
  OP0(asyncStartSweep, MoveActionInfo)                                                          \
  OP0(asyncGoHome, MoveActionInfo)                                                              \
  OP0(asyncGetSensors, std::vector<ImpactSensorInfo>)                                           \
  OP0(asyncGetSensorValues, SensorValueMap)                                                     \
  OP1(asyncGetSensorValuesById, std::vector<ImpactSensorValue>, std::vector<int> const&)        \
  OP1(asyncGetSensorValue, ImpactSensorValue, int)                                              \
  OP0(asyncGetUpdateInfo, UpdateInfo)                                                           \
  OP0(asyncStartFirmwareUpdate, bool)                                                           \
  OP0(asyncGetFirmwareUpdateProgress, UpdateProgress)                                           \
  OP2(asyncDiagnosisRequest, Json::Value, std::string const&, Json::Value const&)               \
  OP1(asyncGetRobotTrack, Path, int)                                                            \
  OP0(asyncGetSweepArea, float)                                                                 \
  OP2(asyncStartRegionSweep, MoveActionInfo, std::vector<unsigned int> const&,                  \
      std::vector<unsigned int> const&)                                                         \
  OP1(asyncInsertRegions, Void, std::vector<Region> const&)                                     \
  OP1(asyncRemoveRegions, Void, std::vector<unsigned int> const&)                               \
  OP1(asyncUpdateRegions, Void, std::vector<Region> const&)                                     \
  OP0(asyncGetRegions, std::vector<Region>)                                                     \
  OP0(asyncGetSweepingRegions, std::vector<Region>)                                             \
  OP1(asyncStartFollowPathSweep, MoveActionInfo, Path const&)                                   \
  OP0(asyncGetPaintedSweepPath, Path)                                                           \
  OP0(asyncVoiceRespond, Void)                                                                  \
  OP1(asyncGetStatistics, Json::Value, StatisticsOption)                                        \
  OP1(asyncStartFirmwareUpgrade, Void, Bytes const&)                                            \
  OP3(asyncPublishSensorData, Void, std::string const&, std::string const&, Json::Value const&) \
  OP0(asyncGetDisabledSensorsMaskData, std::vector<DisabledSensorMaskData>)                     \
  OP1(asyncSetSensorsMaskCtrlData, bool, std::vector<SensorMaskCtrlData> const&)                \
  OP0(asyncGetSensorsBriefInfo, std::vector<SensorBriefInfo>)                                   \
  OP1(asyncShutdownCorvcore, bool, CorvcoreShutdownParam const&)                                \
  OP2(asyncCustomerLogRequest, Json::Value, std::string const&, Json::Value const&)             \
  OP0(asyncBeginLidarAutoTweak, LidarAutoTweakRequestResult)                                    \
  OP0(asyncGetLidarAutoTweakStatus, LidarAutoTweakStatus)                                       \
  OP0(asyncAcceptLidarTweakResult, bool)                                                        \
  OP0(asyncResetLidarTweakResult, Void)                                                         \
  OP0(asyncCancelLidarTweak, Void)

// A transport for tests of the code above the transport interface (features,
// providers, the composite map getter): every operation records its name and
// arguments, then completes from a script.
//
// - Script per operation name: a function of the recorded call that returns
//   the Reply, run on the thread that completes (the caller's or the worker).
//   An exception thrown by a script or a callback on the calling thread passes
//   out of the operation (a script can thus model an operation that throws);
//   on the worker thread it is reported as a test failure and, for a script,
//   the callback receives error 12 ("operation fail") instead. A reply value
//   of the wrong type is reported the same way.
// - Without a script an operation completes on the calling thread with error
//   7 ("unsupported command") of the protocol category and the default value.
// - The call is recorded before the script runs; an empty callback is
//   recorded and never called.
// - The worker thread starts with the first reply it has to deliver and is
//   joined by the destructor, after it has delivered every reply queued.
// Thread-safe: operations, scripts and queries may be used from any thread;
// no lock is held while a script or a callback runs.
class RecordingTransport : public nubo::robot_platforms::detail::CorvantaAsyncClient,
                           public TransportTypes {
public:
  typedef boost::function<Reply(const RecordedCall&)> Script;

  RecordingTransport();
  ~RecordingTransport() override;

  // The 112 operation names in slot order.
  static const std::vector<std::string>& operationNames();
  // Error 7 of the protocol category: the default completion.
  static boost::system::error_code unsupportedCommand();

  // Scripts `operation` (one of operationNames(), else std::invalid_argument);
  // replaces an earlier script of it.
  void setScript(const std::string& operation, const Script& script,
                 CompletionThread thread = CompletionThread::Caller);
  // Success with `value`, whose type must be the operation's result type
  // (else std::invalid_argument).
  template <class T>
  void setReply(const std::string& operation, const T& value,
                CompletionThread thread = CompletionThread::Caller) {
    checkResultType(operation, typeid(T));
    const Reply reply = Reply::success(value);
    setScript(
        operation, [reply](const RecordedCall&) { return reply; }, thread);
  }
  // Success with the default value (for operations without a result: the
  // error code alone).
  void setSuccess(const std::string& operation, CompletionThread thread = CompletionThread::Caller);
  // A failure with `error` and the default value.
  void setError(const std::string& operation, const boost::system::error_code& error,
                CompletionThread thread = CompletionThread::Caller);
  // Back to the default completion.
  void clearScript(const std::string& operation);

  // Every call so far, in call order; or those of one operation.
  std::vector<RecordedCall> calls() const;
  std::vector<RecordedCall> calls(const std::string& operation) const;
  std::size_t callCount(const std::string& operation) const;
  // The latest call of `operation`; std::logic_error when there was none.
  RecordedCall lastCall(const std::string& operation) const;
  void clearCalls();

  // Waits until the worker has delivered every reply queued so far (at once
  // when nothing is queued); false when that did not happen in time.
  bool waitUntilIdle(std::chrono::milliseconds timeout = std::chrono::seconds(30));

#define NUBO_RT_DECLARE0(name, R) \
  void name(nubo::robot_platforms::detail::Callback<R>::type callback) override;
#define NUBO_RT_DECLARE1(name, R, A1) \
  void name(A1 a1, nubo::robot_platforms::detail::Callback<R>::type callback) override;
#define NUBO_RT_DECLARE2(name, R, A1, A2) \
  void name(A1 a1, A2 a2, nubo::robot_platforms::detail::Callback<R>::type callback) override;
#define NUBO_RT_DECLARE3(name, R, A1, A2, A3)                                               \
  void name(A1 a1, A2 a2, A3 a3, nubo::robot_platforms::detail::Callback<R>::type callback) \
      override;
#define NUBO_RT_DECLARE4(name, R, A1, A2, A3, A4)                                                  \
  void name(A1 a1, A2 a2, A3 a3, A4 a4, nubo::robot_platforms::detail::Callback<R>::type callback) \
      override;
#define NUBO_RT_DECLARE5(name, R, A1, A2, A3, A4, A5) \
  void name(A1 a1, A2 a2, A3 a3, A4 a4, A5 a5,        \
            nubo::robot_platforms::detail::Callback<R>::type callback) override;
  NUBO_TRANSPORT_OPERATIONS(NUBO_RT_DECLARE0, NUBO_RT_DECLARE1, NUBO_RT_DECLARE2, NUBO_RT_DECLARE3,
                            NUBO_RT_DECLARE4, NUBO_RT_DECLARE5)
#undef NUBO_RT_DECLARE0
#undef NUBO_RT_DECLARE1
#undef NUBO_RT_DECLARE2
#undef NUBO_RT_DECLARE3
#undef NUBO_RT_DECLARE4
#undef NUBO_RT_DECLARE5

private:
  struct Entry {
    Script script;
    CompletionThread thread;
  };

  static void checkResultType(const std::string& operation, const std::type_info& type);

  // Records the call and completes it; R is the operation's result type.
  template <class R, class... Args>
  void perform(const char* operation,
               const typename nubo::robot_platforms::detail::Callback<R>::type& callback,
               const Args&... args);
  // Runs `task` on the worker thread, after the tasks queued before it.
  void enqueue(std::function<void()> task);

  // The worker thread with its queue; shared with the thread itself, so that
  // it stays valid even when the transport is destroyed from a callback that
  // runs on that thread.
  struct Worker;

  mutable std::mutex mutex_;  // guards calls_ and scripts_
  std::vector<RecordedCall> calls_;
  std::map<std::string, Entry> scripts_;
  std::shared_ptr<Worker> worker_;
};

}}  // namespace nubo::testing

#endif
