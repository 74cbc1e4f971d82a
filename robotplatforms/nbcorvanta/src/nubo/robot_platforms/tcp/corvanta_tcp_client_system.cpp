// The system resource's, the sensors' and the robot services' commands:
// power, health, configuration, heartbeat, network, firmware, sensors, the
// lidar auto-tweak, statistics and the diagnosis and customer-log services.

#include "nubo/robot_platforms/tcp/corvanta_tcp_client.h"

#include "core/core_json.h"
#include "features/platform_objects_json.h"
#include "features/system_resource_json.h"
#include "system/serialization/json/json_builders.h"
#include "system/serialization/json/json_helpers.h"

namespace nubo { namespace robot_platforms { namespace detail {

namespace system_resource = nubo::features::system_resource;
namespace impact_sensor = nubo::features::impact_sensor;
namespace json = nubo::system::serialization::json;
using json::form;
using nubo::system::util::Void;

namespace {

// {"operation": <name>, "token": <unsigned>}.
Json::Value heartBeatTokenArgs(const char* operation, unsigned int token) {
  Json::Value args(Json::objectValue);
  args["operation"] = Json::Value(operation);
  args["token"] = json::unsignedValue(token);
  return args;
}

// {"command": <sub-command>, "args": <its arguments, as given>}: one request
// of a service that the controller carries.
Json::Value serviceArgs(const std::string& command, const Json::Value& arguments) {
  Json::Value args(Json::objectValue);
  args["command"] = Json::Value(command);
  args["args"] = arguments;
  return args;
}

}  // namespace

void CorvantaTcpClient::asyncGetSystemResource(
    Callback<objects::SystemResourceInfo>::type callback) {
  asyncRequest<objects::SystemResourceInfo>("getsystemresource", Json::Value(),
                                            std::move(callback));
}

void CorvantaTcpClient::asyncGetPowerStatus(Callback<system_resource::PowerStatus>::type callback) {
  asyncRequest<system_resource::PowerStatus>("getpowerstatus", Json::Value(), std::move(callback));
}

void CorvantaTcpClient::asyncWakeUp(Callback<Void>::type callback) {
  asyncRequest<Void>("wakeup", Json::Value(), std::move(callback));
}

void CorvantaTcpClient::asyncGetTAVVersion(
    Callback<objects::CorvantaTavVersionInfo>::type callback) {
  asyncRequest<objects::CorvantaTavVersionInfo>("gettavversion", Json::Value(),
                                                std::move(callback));
}

void CorvantaTcpClient::asyncGetLaserScan(Callback<system_resource::LaserScan>::type callback) {
  asyncRequest<system_resource::LaserScan>("getlaserscan", Json::Value(), std::move(callback));
}

void CorvantaTcpClient::asyncGetDeviceInfo(Callback<system_resource::DeviceInfo>::type callback) {
  asyncRequest<system_resource::DeviceInfo>("getdeviceinfo", Json::Value(), std::move(callback));
}

void CorvantaTcpClient::asyncRestartModule(system_resource::RestartMode mode,
                                           Callback<bool>::type callback) {
  asyncRequest<bool>("restartmodule", form(mode), std::move(callback));
}

void CorvantaTcpClient::asyncStartCalibration(system_resource::CalibrationType calibrationType,
                                              Callback<Void>::type callback) {
  asyncRequest<Void>("startcalibration", form(calibrationType), std::move(callback));
}

// The controller's command name is spelt this way.
void CorvantaTcpClient::asyncStopCalibration(Callback<Void>::type callback) {
  asyncRequest<Void>("stopclabration", Json::Value(), std::move(callback));
}

void CorvantaTcpClient::asyncSetSystemParameter(std::string const& name, std::string const& value,
                                                Callback<bool>::type callback) {
  Json::Value args(Json::objectValue);
  args["param"] = Json::Value(name);
  args["value"] = Json::Value(value);
  asyncRequest<bool>("setsystemparameter", args, std::move(callback));
}

void CorvantaTcpClient::asyncGetSystemParameterVal(std::string const& name,
                                                   Callback<std::string>::type callback) {
  Json::Value args(Json::objectValue);
  args["param"] = Json::Value(name);
  asyncRequest<std::string>("getsystemparameter", args, std::move(callback));
}

void CorvantaTcpClient::asyncGetRobotHealth(
    Callback<system_resource::BaseHealthInfo>::type callback) {
  asyncRequest<system_resource::BaseHealthInfo>("getrobothealth", Json::Value(),
                                                std::move(callback));
}

void CorvantaTcpClient::asyncClearRobotHealth(int errorId, Callback<Void>::type callback) {
  asyncRequest<Void>("clearrobothealth", Json::Value(errorId), std::move(callback));
}

// Each option goes out as a member of "option", which is null without any.
void CorvantaTcpClient::asyncConfigurateNetwork(system_resource::NetworkMode mode,
                                                std::map<std::string, std::string> const& options,
                                                Callback<bool>::type callback) {
  Json::Value args(Json::objectValue);
  args["networkmode"] = Json::Value(static_cast<int>(mode));
  Json::Value option;
  for (std::map<std::string, std::string>::const_iterator it = options.begin(); it != options.end();
       ++it) {
    option[it->first] = Json::Value(it->second);
  }
  args["option"] = option;
  asyncRequest<bool>("confignetwork", args, std::move(callback));
}

void CorvantaTcpClient::asyncGetNetworkStatus(
    Callback<system_resource::NetworkStatus>::type callback) {
  asyncRequest<system_resource::NetworkStatus>("getnetworkstatus", Json::Value(),
                                               std::move(callback));
}

// The three heartbeat operations share one command; the client keeps no
// heartbeat state of its own.
void CorvantaTcpClient::asyncStartHeartBeat(int timeout, Callback<unsigned int>::type callback) {
  Json::Value args(Json::objectValue);
  args["operation"] = Json::Value("start");
  args["timeout"] = Json::Value(timeout);
  asyncRequest<unsigned int>("heartbeat", args, std::move(callback));
}

void CorvantaTcpClient::asyncRefreshHeartBeat(unsigned int token, Callback<Void>::type callback) {
  asyncRequest<Void>("heartbeat", heartBeatTokenArgs("refresh", token), std::move(callback));
}

void CorvantaTcpClient::asyncStopHeartBeat(unsigned int token, Callback<Void>::type callback) {
  asyncRequest<Void>("heartbeat", heartBeatTokenArgs("stop", token), std::move(callback));
}

void CorvantaTcpClient::asyncGetBinaryConfig(Callback<std::string>::type callback) {
  asyncRequest<std::string>("getbinaryconfig", Json::Value(), std::move(callback));
}

void CorvantaTcpClient::asyncGetRobotConfig(Callback<std::string>::type callback) {
  asyncRequest<std::string>("getrobotconfig", Json::Value(), std::move(callback));
}

void CorvantaTcpClient::asyncUpdateBinaryConfig(Json::Value const& config,
                                                Callback<bool>::type callback) {
  Json::Value args(Json::objectValue);
  args["config_to_update"] = config;
  asyncRequest<bool>("updatebinaryconfig", args, std::move(callback));
}

void CorvantaTcpClient::asyncUpdateRobotConfig(Json::Value const& config,
                                               Callback<bool>::type callback) {
  Json::Value args(Json::objectValue);
  args["custom_config"] = config;
  asyncRequest<bool>("updaterobotconfig", args, std::move(callback));
}

void CorvantaTcpClient::asyncGetRobotFeaturesInfo(Callback<std::string>::type callback) {
  asyncRequest<std::string>("getrobotfeaturesinfo", Json::Value(), std::move(callback));
}

void CorvantaTcpClient::asyncSendInternalEvent(nubo::features::InternalEventMessage const& event,
                                               Callback<Void>::type callback) {
  asyncRequest<Void>("sendinternalevent", form(event), std::move(callback));
}

void CorvantaTcpClient::asyncGetOperationAuditLogs(
    Callback<std::vector<system_resource::OperationAuditLog> >::type callback) {
  asyncRequest<std::vector<system_resource::OperationAuditLog> >(
      "getoperationauditlogs", Json::Value(), std::move(callback));
}

void CorvantaTcpClient::asyncSendAndRecvUserDefinedKBUSMessage(
    nubo::robot_platforms::objects::RequestUserDefinedObject const& request,
    Callback<nubo::robot_platforms::objects::ResponseUserDefinedObject>::type callback) {
  asyncRequest<nubo::robot_platforms::objects::ResponseUserDefinedObject>(
      "sendandrecvuserdefinedkbusmessage", form(request), std::move(callback));
}

void CorvantaTcpClient::asyncGetSensors(
    Callback<std::vector<impact_sensor::ImpactSensorInfo> >::type callback) {
  asyncRequest<std::vector<impact_sensor::ImpactSensorInfo> >("getsensors", Json::Value(),
                                                              std::move(callback));
}

void CorvantaTcpClient::asyncGetSensorValues(
    Callback<std::map<int, impact_sensor::ImpactSensorValue> >::type callback) {
  asyncRequest<std::map<int, impact_sensor::ImpactSensorValue> >("getsensorvalues", Json::Value(),
                                                                 std::move(callback));
}

void CorvantaTcpClient::asyncGetSensorValuesById(
    std::vector<int> const& sensorIds,
    Callback<std::vector<impact_sensor::ImpactSensorValue> >::type callback) {
  Json::Value args(Json::objectValue);
  args["sensors"] = json::intArray(sensorIds);
  asyncRequest<std::vector<impact_sensor::ImpactSensorValue> >("getsensorvaluesbyid", args,
                                                               std::move(callback));
}

void CorvantaTcpClient::asyncGetSensorValue(
    int sensorId, Callback<impact_sensor::ImpactSensorValue>::type callback) {
  Json::Value args(Json::objectValue);
  args["sensorId"] = Json::Value(sensorId);
  asyncRequest<impact_sensor::ImpactSensorValue>("getsensorvalue", args, std::move(callback));
}

void CorvantaTcpClient::asyncGetUpdateInfo(Callback<objects::UpdateInfo>::type callback) {
  asyncRequest<objects::UpdateInfo>("getfirmwareinfo", Json::Value(), std::move(callback));
}

void CorvantaTcpClient::asyncStartFirmwareUpdate(Callback<bool>::type callback) {
  asyncRequest<bool>("startfirmwareupdate", Json::Value(), std::move(callback));
}

void CorvantaTcpClient::asyncGetFirmwareUpdateProgress(
    Callback<objects::UpdateProgress>::type callback) {
  asyncRequest<objects::UpdateProgress>("getfirmwareprogress", Json::Value(), std::move(callback));
}

void CorvantaTcpClient::asyncDiagnosisRequest(std::string const& command, Json::Value const& args,
                                              Callback<Json::Value>::type callback) {
  asyncRequest<Json::Value>("diagnosis", serviceArgs(command, args), std::move(callback));
}

void CorvantaTcpClient::asyncVoiceRespond(Callback<Void>::type callback) {
  asyncRequest<Void>("voicerespond", Json::Value(), std::move(callback));
}

void CorvantaTcpClient::asyncGetStatistics(
    nubo::features::statistics_provider::StatisticsOption option,
    Callback<Json::Value>::type callback) {
  Json::Value args(Json::objectValue);
  args["option"] = Json::Value(static_cast<int>(option));
  asyncRequest<Json::Value>("getstatistics", args, std::move(callback));
}

void CorvantaTcpClient::asyncStartFirmwareUpgrade(std::vector<unsigned char> const& image,
                                                  Callback<Void>::type callback) {
  Json::Value args(Json::objectValue);
  args["binary"] = form(image);
  asyncRequest<Void>("startfwupgrade", args, std::move(callback));
}

void CorvantaTcpClient::asyncPublishSensorData(std::string const& topic,
                                               std::string const& dataType, Json::Value const& data,
                                               Callback<Void>::type callback) {
  Json::Value args(Json::objectValue);
  args["topic"] = Json::Value(topic);
  args["datatype"] = Json::Value(dataType);
  args["data"] = data;
  asyncRequest<Void>("publishsensordata", args, std::move(callback));
}

void CorvantaTcpClient::asyncGetDisabledSensorsMaskData(
    Callback<std::vector<nubo::core::DisabledSensorMaskData> >::type callback) {
  asyncRequest<std::vector<nubo::core::DisabledSensorMaskData> >(
      "getdisabledsensorsmaskdata", Json::Value(), std::move(callback));
}

void CorvantaTcpClient::asyncSetSensorsMaskCtrlData(
    std::vector<nubo::core::SensorMaskCtrlData> const& maskRecords, Callback<bool>::type callback) {
  Json::Value args(Json::objectValue);
  args["mask_ctrl_data"] = json::formArray(maskRecords);
  asyncRequest<bool>("setsensorsmaskctrldata", args, std::move(callback));
}

void CorvantaTcpClient::asyncGetSensorsBriefInfo(
    Callback<std::vector<nubo::core::SensorBriefInfo> >::type callback) {
  asyncRequest<std::vector<nubo::core::SensorBriefInfo> >("getsensorsbriefinfo", Json::Value(),
                                                          std::move(callback));
}

void CorvantaTcpClient::asyncShutdownCorvcore(nubo::core::CorvcoreShutdownParam const& param,
                                              Callback<bool>::type callback) {
  Json::Value args(Json::objectValue);
  args["corvcore_shutdown_param"] = form(param);
  asyncRequest<bool>("shutdowncorvcore", args, std::move(callback));
}

void CorvantaTcpClient::asyncCustomerLogRequest(std::string const& command, Json::Value const& args,
                                                Callback<Json::Value>::type callback) {
  asyncRequest<Json::Value>("customer_log", serviceArgs(command, args), std::move(callback));
}

void CorvantaTcpClient::asyncBeginLidarAutoTweak(
    Callback<system_resource::LidarAutoTweakRequestResult>::type callback) {
  asyncRequest<system_resource::LidarAutoTweakRequestResult>("beginlidarautotweak", Json::Value(),
                                                             std::move(callback));
}

void CorvantaTcpClient::asyncGetLidarAutoTweakStatus(
    Callback<system_resource::LidarAutoTweakStatus>::type callback) {
  asyncRequest<system_resource::LidarAutoTweakStatus>("getlidarautotweakstatus", Json::Value(),
                                                      std::move(callback));
}

void CorvantaTcpClient::asyncAcceptLidarTweakResult(Callback<bool>::type callback) {
  asyncRequest<bool>("acceptlidartweakresult", Json::Value(), std::move(callback));
}

void CorvantaTcpClient::asyncResetLidarTweakResult(Callback<Void>::type callback) {
  asyncRequest<Void>("resetlidartweakresult", Json::Value(), std::move(callback));
}

void CorvantaTcpClient::asyncCancelLidarTweak(Callback<Void>::type callback) {
  asyncRequest<Void>("cancellidartweak", Json::Value(), std::move(callback));
}

}}}  // namespace nubo::robot_platforms::detail
