// The system resource's, the sensors' and the robot services' REST requests:
// power, health, configuration, network, audit logs, bus messages, the lidar
// auto-tweak, sensors and sensor masks, statistics, the customer-log and
// diagnosis services, firmware updates and scheduled tasks.

#include "nubo/robot_platforms/agent/corvanta_https_client.h"

#include "core/core_json.h"
#include "features/platform_objects_json.h"
#include "features/system_resource_json.h"
#include "nubo/robot_platforms/agent/corvanta_https_client_bodies.h"
#include "nubo/robot_platforms/agent/rest_path.h"
#include "system/util/string_utils.h"

namespace nubo { namespace robot_platforms { namespace detail {

namespace system_resource = nubo::features::system_resource;
namespace impact_sensor = nubo::features::impact_sensor;
namespace json = nubo::system::serialization::json;
using json::form;
using nubo::system::util::Void;
using rest_body::restForm;

namespace {

// The collection path for listing (GET) and adding (POST). scheduledTaskPath builds the
// single-task paths from it, so a change here moves all five scheduled-task requests together.
const char* const kScheduledTasks = "api/device/0000/scheduled-tasks";

// "api/device/0000/scheduled-tasks/<id in decimal>".
std::string scheduledTaskPath(int id) {
  // The conversion to std::string has to come first, since two C string pointers cannot be added.
  // An id of 12 gives "api/device/0000/scheduled-tasks/12".
  return std::string(kScheduledTasks) + "/" + nubo::system::util::to_string(id);
}

}  // namespace

// Pattern of the requests without arguments: a null Json::Value takes the place of the body, and
// the template argument of asyncRequest names the same result type as the callback. The callback
// is moved into the call, so it must not be used after that line.
void CorvantaHttpsClient::asyncGetBatteryPercentage(Callback<int>::type callback) {
  asyncRequest<int>("GET", "systemresource/batterypercentage", Json::Value(), std::move(callback));
}

void CorvantaHttpsClient::asyncGetBatteryIsCharging(Callback<bool>::type callback) {
  asyncRequest<bool>("GET", "systemresource/charging", Json::Value(), std::move(callback));
}

void CorvantaHttpsClient::asyncGetDCIsConnected(Callback<bool>::type callback) {
  asyncRequest<bool>("GET", "systemresource/dc", Json::Value(), std::move(callback));
}

void CorvantaHttpsClient::asyncGetBoardTemperature(Callback<int>::type callback) {
  asyncRequest<int>("GET", "systemresource/boardtemperature", Json::Value(), std::move(callback));
}

void CorvantaHttpsClient::asyncGetPowerStatus(
    Callback<system_resource::PowerStatus>::type callback) {
  asyncRequest<system_resource::PowerStatus>("GET", "systemresource/powerstatus", Json::Value(),
                                             std::move(callback));
}

// Void as the result type means that the callback learns of the completion but gets no value. The
// request is a POST, unlike the readings around it.
void CorvantaHttpsClient::asyncWakeUp(Callback<Void>::type callback) {
  asyncRequest<Void>("POST", "systemresource/wakeup", Json::Value(), std::move(callback));
}

void CorvantaHttpsClient::asyncGetTAVVersion(
    Callback<objects::CorvantaTavVersionInfo>::type callback) {
  asyncRequest<objects::CorvantaTavVersionInfo>("GET", "systemresource/tavversion", Json::Value(),
                                                std::move(callback));
}

void CorvantaHttpsClient::asyncGetLaserScan(Callback<system_resource::LaserScan>::type callback) {
  asyncRequest<system_resource::LaserScan>("GET", "systemresource/laserscan", Json::Value(),
                                           std::move(callback));
}

void CorvantaHttpsClient::asyncGetDeviceInfo(Callback<system_resource::DeviceInfo>::type callback) {
  asyncRequest<system_resource::DeviceInfo>("GET", "systemresource/deviceinfo", Json::Value(),
                                            std::move(callback));
}

// The form of the mode is the whole body; it is not placed under a member name as
// asyncShutdownCorvcore does with its parameter.
void CorvantaHttpsClient::asyncRestartModule(system_resource::RestartMode mode,
                                             Callback<bool>::type callback) {
  asyncRequest<bool>("POST", "systemresource/restartmodule", form(mode), std::move(callback));
}

// Shares its path with asyncGetSystemParameterVal; the verb and the "value" member tell writing
// from reading. The value goes out as a JSON string whatever it holds, so "5" stays text and does
// not become a number.
void CorvantaHttpsClient::asyncSetSystemParameter(std::string const& name, std::string const& value,
                                                  Callback<bool>::type callback) {
  Json::Value body(Json::objectValue);
  body["param"] = Json::Value(name);
  body["value"] = Json::Value(value);
  asyncRequest<bool>("POST", "systemresource/systemparameter", body, std::move(callback));
}

// A GET that has an argument: the name is handed over in the body under "param", the same key the
// setter uses, and is not worked into the path here. The two keys have to stay alike for a
// parameter to be read back under the name it was set with.
void CorvantaHttpsClient::asyncGetSystemParameterVal(std::string const& name,
                                                     Callback<std::string>::type callback) {
  Json::Value body(Json::objectValue);
  body["param"] = Json::Value(name);
  asyncRequest<std::string>("GET", "systemresource/systemparameter", body, std::move(callback));
}

void CorvantaHttpsClient::asyncGetRobotHealth(
    Callback<system_resource::BaseHealthInfo>::type callback) {
  asyncRequest<system_resource::BaseHealthInfo>("GET", "systemresource/getrobothealth",
                                                Json::Value(), std::move(callback));
}

// The number itself is the body: errorId 7 is handed over as the bare JSON value 7, not as an
// object with a named member.
void CorvantaHttpsClient::asyncClearRobotHealth(int errorId, Callback<Void>::type callback) {
  asyncRequest<Void>("POST", "systemresource/clearrobothealth", Json::Value(errorId),
                     std::move(callback));
}

// Each option goes out as a member of "option", which is null without any;
// the body itself always holds the mode.
void CorvantaHttpsClient::asyncConfigurateNetwork(system_resource::NetworkMode mode,
                                                  std::map<std::string, std::string> const& options,
                                                  Callback<bool>::type callback) {
  Json::Value body(Json::objectValue);
  // The enumerator travels as its integer value, so renumbering NetworkMode would change what is
  // sent without any compile error.
  body["networkmode"] = Json::Value(static_cast<int>(mode));
  // Left null on purpose of the format: the first assignment by key below turns it into an object.
  // Starting it as Json::objectValue would send {} instead of null when there are no options.
  Json::Value option;
  for (std::map<std::string, std::string>::const_iterator it = options.begin(); it != options.end();
       ++it) {
    // Values stay strings, even numeric ones: the options {"a": "1", "b": "x"} become
    // {"a":"1","b":"x"}. Keys are unique because they come from a map, so no option overwrites
    // another.
    option[it->first] = Json::Value(it->second);
  }
  // The assignment copies the value, so it has to follow the loop; options added to the local
  // variable later would not reach the body.
  body["option"] = option;
  asyncRequest<bool>("POST", "systemresource/confignetwork", body, std::move(callback));
}

void CorvantaHttpsClient::asyncGetNetworkStatus(
    Callback<system_resource::NetworkStatus>::type callback) {
  asyncRequest<system_resource::NetworkStatus>("GET", "systemresource/getnetworkstatus",
                                               Json::Value(), std::move(callback));
}

// The configuration reaches the callback as text, while asyncUpdateBinaryConfig takes a
// Json::Value. A caller that wants to send back a changed configuration has to build that value
// itself; a plain string put there would go out as one JSON string.
void CorvantaHttpsClient::asyncGetBinaryConfig(Callback<std::string>::type callback) {
  asyncRequest<std::string>("GET", "systemresource/getbinaryconfig", Json::Value(),
                            std::move(callback));
}

void CorvantaHttpsClient::asyncGetRobotConfig(Callback<std::string>::type callback) {
  asyncRequest<std::string>("GET", "systemresource/getrobotconfig", Json::Value(),
                            std::move(callback));
}

// The configuration is nested unchanged under "config_to_update". A null one is not held back: the
// member is then present with the value null.
void CorvantaHttpsClient::asyncUpdateBinaryConfig(Json::Value const& config,
                                                  Callback<bool>::type callback) {
  Json::Value body(Json::objectValue);
  body["config_to_update"] = config;
  asyncRequest<bool>("POST", "systemresource/updatebinaryconfig", body, std::move(callback));
}

// Same shape as asyncUpdateBinaryConfig, but with another path and another key, "custom_config".
// Path and key belong together, so neither can be swapped alone.
void CorvantaHttpsClient::asyncUpdateRobotConfig(Json::Value const& config,
                                                 Callback<bool>::type callback) {
  Json::Value body(Json::objectValue);
  body["custom_config"] = config;
  asyncRequest<bool>("POST", "systemresource/updaterobotconfig", body, std::move(callback));
}

void CorvantaHttpsClient::asyncGetRobotFeaturesInfo(Callback<std::string>::type callback) {
  asyncRequest<std::string>("GET", "info/getrobotfeaturesinfo", Json::Value(), std::move(callback));
}

void CorvantaHttpsClient::asyncGetOperationAuditLogs(
    Callback<std::vector<system_resource::OperationAuditLog> >::type callback) {
  asyncRequest<std::vector<system_resource::OperationAuditLog> >(
      "GET", "systemresource/operationauditlogs", Json::Value(), std::move(callback));
}

// The form of the request object is the entire body, and it goes with a GET although the call
// sends data as well as receiving it.
void CorvantaHttpsClient::asyncSendAndRecvUserDefinedKBUSMessage(
    nubo::robot_platforms::objects::RequestUserDefinedObject const& request,
    Callback<nubo::robot_platforms::objects::ResponseUserDefinedObject>::type callback) {
  asyncRequest<nubo::robot_platforms::objects::ResponseUserDefinedObject>(
      "GET", "systemresource/sendandrecvuserdefinedkbusmessage", form(request),
      std::move(callback));
}

// The verb is GET even though the result carries no value, in contrast to asyncWakeUp, which
// posts.
void CorvantaHttpsClient::asyncVoiceRespond(Callback<Void>::type callback) {
  asyncRequest<Void>("GET", "systemresource/voicerespond", Json::Value(), std::move(callback));
}

// The parameter's form sits one level down, under "corvcore_shutdown_param", and the path starts
// with "corvcore/" instead of "systemresource/".
void CorvantaHttpsClient::asyncShutdownCorvcore(nubo::core::CorvcoreShutdownParam const& param,
                                                Callback<bool>::type callback) {
  Json::Value body(Json::objectValue);
  body["corvcore_shutdown_param"] = form(param);
  asyncRequest<bool>("POST", "corvcore/shutdowncorvcore", body, std::move(callback));
}

// Starts the tweak and reports the result of that request; the state of the run is read separately
// with asyncGetLidarAutoTweakStatus. Nothing here polls or checks the order of the lidar calls, so
// the caller has to sequence start, status, and accept, reset or cancel.
void CorvantaHttpsClient::asyncBeginLidarAutoTweak(
    Callback<system_resource::LidarAutoTweakRequestResult>::type callback) {
  asyncRequest<system_resource::LidarAutoTweakRequestResult>("POST", "lidar/auto_tweak",
                                                             Json::Value(), std::move(callback));
}

void CorvantaHttpsClient::asyncGetLidarAutoTweakStatus(
    Callback<system_resource::LidarAutoTweakStatus>::type callback) {
  asyncRequest<system_resource::LidarAutoTweakStatus>("GET", "lidar/auto_tweak/status",
                                                      Json::Value(), std::move(callback));
}

// The action is joined to the last path segment with a colon, not a slash, as in
// asyncResetLidarTweakResult. The path is a fixed literal and does not pass through
// rest_path::argumentSegments.
void CorvantaHttpsClient::asyncAcceptLidarTweakResult(Callback<bool>::type callback) {
  asyncRequest<bool>("PUT", "lidar/auto_tweak:accept", Json::Value(), std::move(callback));
}

void CorvantaHttpsClient::asyncResetLidarTweakResult(Callback<Void>::type callback) {
  asyncRequest<Void>("PUT", "lidar/auto_tweak:reset", Json::Value(), std::move(callback));
}

// Uses the very path of asyncBeginLidarAutoTweak; DELETE instead of POST is what makes it a
// cancellation.
void CorvantaHttpsClient::asyncCancelLidarTweak(Callback<Void>::type callback) {
  asyncRequest<Void>("DELETE", "lidar/auto_tweak", Json::Value(), std::move(callback));
}

// Sensors. All readings and the readings of some sensors share one path: the
// body tells them apart, and the answers differ in form.

void CorvantaHttpsClient::asyncGetSensors(
    Callback<std::vector<impact_sensor::ImpactSensorInfo> >::type callback) {
  asyncRequest<std::vector<impact_sensor::ImpactSensorInfo> >("GET", "impactsensor/sensors",
                                                              Json::Value(), std::move(callback));
}

// The null body asks for all readings, and the answer is decoded as a map with int keys.
// asyncGetSensorValuesById uses the same path but expects an array, so the two result types cannot
// be exchanged.
void CorvantaHttpsClient::asyncGetSensorValues(
    Callback<std::map<int, impact_sensor::ImpactSensorValue> >::type callback) {
  asyncRequest<std::map<int, impact_sensor::ImpactSensorValue> >(
      "GET", "impactsensor/sensorvalues", Json::Value(), std::move(callback));
}

void CorvantaHttpsClient::asyncGetSensorValuesById(
    std::vector<int> const& sensorIds,
    Callback<std::vector<impact_sensor::ImpactSensorValue> >::type callback) {
  Json::Value body(Json::objectValue);
  // The ids {3, 5} give {"sensors":[3,5]}. With an empty list the body is still an object with a
  // "sensors" member, so it differs from the null body with which asyncGetSensorValues asks for
  // all readings.
  body["sensors"] = json::intArray(sensorIds);
  asyncRequest<std::vector<impact_sensor::ImpactSensorValue> >("GET", "impactsensor/sensorvalues",
                                                               body, std::move(callback));
}

// One reading has its own path, "sensorvalue" in the singular, and its own key, "sensorId", which
// holds a plain number and not an array. The answer is accordingly a single value.
void CorvantaHttpsClient::asyncGetSensorValue(
    int sensorId, Callback<impact_sensor::ImpactSensorValue>::type callback) {
  Json::Value body(Json::objectValue);
  body["sensorId"] = Json::Value(sensorId);
  asyncRequest<impact_sensor::ImpactSensorValue>("GET", "impactsensor/sensorvalue", body,
                                                 std::move(callback));
}

void CorvantaHttpsClient::asyncGetDisabledSensorsMaskData(
    Callback<std::vector<nubo::core::DisabledSensorMaskData> >::type callback) {
  asyncRequest<std::vector<nubo::core::DisabledSensorMaskData> >(
      "GET", "sensor/getdisabledsensorsmaskdata", Json::Value(), std::move(callback));
}

// All records go out in one request and are answered by one bool, so the callback cannot tell
// which record a negative answer concerns.
void CorvantaHttpsClient::asyncSetSensorsMaskCtrlData(
    std::vector<nubo::core::SensorMaskCtrlData> const& maskRecords, Callback<bool>::type callback) {
  Json::Value body(Json::objectValue);
  body["mask_ctrl_data"] = json::formArray(maskRecords);
  asyncRequest<bool>("POST", "sensor/setsensorsmaskctrldata", body, std::move(callback));
}

void CorvantaHttpsClient::asyncGetSensorsBriefInfo(
    Callback<std::vector<nubo::core::SensorBriefInfo> >::type callback) {
  asyncRequest<std::vector<nubo::core::SensorBriefInfo> >("GET", "sensor/getsensorsbriefinfo",
                                                          Json::Value(), std::move(callback));
}

// The topic names the resource: its pieces become path segments.
void CorvantaHttpsClient::asyncPublishSensorData(std::string const& topic,
                                                 std::string const& dataType,
                                                 Json::Value const& data,
                                                 Callback<Void>::type callback) {
  Json::Value body(Json::objectValue);
  body["datatype"] = Json::Value(dataType);
  body["data"] = data;
  // The fixed part ends in a slash because the converted topic is appended directly. The topic
  // appears in the path alone; the body holds just the data type and the data, which is passed on
  // unchanged.
  asyncRequest<Void>("POST", "sensor/data/" + rest_path::argumentSegments(topic), body,
                     std::move(callback));
}

// Services.

void CorvantaHttpsClient::asyncGetStatistics(
    nubo::features::statistics_provider::StatisticsOption option,
    Callback<Json::Value>::type callback) {
  // The option is sent as its integer value, so the numbering of StatisticsOption is part of the
  // request format. The answer is handed over as raw JSON, and its layout is left to the caller.
  Json::Value body(Json::objectValue);
  body["option"] = Json::Value(static_cast<int>(option));
  asyncRequest<Json::Value>("POST", "statisticsprovider/getstatistics", body, std::move(callback));
}

// Here the command is a body member beside its arguments, whereas asyncDiagnosisRequest puts it in
// the path. Null arguments still produce an "args" member, with the value null.
void CorvantaHttpsClient::asyncCustomerLogRequest(std::string const& command,
                                                  Json::Value const& args,
                                                  Callback<Json::Value>::type callback) {
  Json::Value body(Json::objectValue);
  body["command"] = Json::Value(command);
  body["args"] = args;
  asyncRequest<Json::Value>("GET", "logs/customer_log", body, std::move(callback));
}

// The command names the resource and the arguments are the body itself (none
// when they are null or empty).
void CorvantaHttpsClient::asyncDiagnosisRequest(std::string const& command, Json::Value const& args,
                                                Callback<Json::Value>::type callback) {
  // The arguments are passed on without a wrapping object, so their own members are the top level
  // of the body. The command goes through argumentSegments and is not pasted into the path as it
  // stands.
  asyncRequest<Json::Value>("POST",
                            "api/device/0000/diagnosis/" + rest_path::argumentSegments(command),
                            args, std::move(callback));
}

// Firmware updates.

void CorvantaHttpsClient::asyncGetUpdateInfo(Callback<objects::UpdateInfo>::type callback) {
  asyncRequest<objects::UpdateInfo>("GET", "api/device/0000/firmware/info", Json::Value(),
                                    std::move(callback));
}

// Asks for the start and names no version or file. Progress has to be fetched with
// asyncGetFirmwareUpdateProgress, one request per reading, as nothing here waits or repeats.
void CorvantaHttpsClient::asyncStartFirmwareUpdate(Callback<bool>::type callback) {
  asyncRequest<bool>("PUT", "api/device/0000/firmware/start-update", Json::Value(),
                     std::move(callback));
}

void CorvantaHttpsClient::asyncGetFirmwareUpdateProgress(
    Callback<objects::UpdateProgress>::type callback) {
  asyncRequest<objects::UpdateProgress>("GET", "api/device/0000/firmware/progress", Json::Value(),
                                        std::move(callback));
}

// Scheduled tasks, addressed by their id in decimal.

void CorvantaHttpsClient::asyncGetScheduledTasks(
    Callback<std::vector<ScheduledTask> >::type callback) {
  asyncRequest<std::vector<ScheduledTask> >("GET", kScheduledTasks, Json::Value(),
                                            std::move(callback));
}

// Posts to the collection path, so the id is not part of the path. The answer is a bool and
// carries no id; a caller that needs to find the new task can list them with
// asyncGetScheduledTasks.
void CorvantaHttpsClient::asyncAddScheduledTask(ScheduledTask const& task,
                                                Callback<bool>::type callback) {
  asyncRequest<bool>("POST", kScheduledTasks, restForm(task), std::move(callback));
}

void CorvantaHttpsClient::asyncGetScheduledTask(int id, Callback<ScheduledTask>::type callback) {
  asyncRequest<ScheduledTask>("GET", scheduledTaskPath(id), Json::Value(), std::move(callback));
}

// The target is taken from the task itself: a task with id 7 is put to ".../scheduled-tasks/7".
// The id must therefore be filled in before the call, and changing it addresses another task. The
// callback receives a task, not a bool as when adding.
void CorvantaHttpsClient::asyncUpdateScheduledTask(ScheduledTask const& task,
                                                   Callback<ScheduledTask>::type callback) {
  asyncRequest<ScheduledTask>("PUT", scheduledTaskPath(task.id), restForm(task),
                              std::move(callback));
}

// Same path as asyncGetScheduledTask for the same id; the verb alone separates reading from
// deleting, so it deserves care when one is copied from the other.
void CorvantaHttpsClient::asyncDeleteScheduledTask(int id, Callback<bool>::type callback) {
  asyncRequest<bool>("DELETE", scheduledTaskPath(id), Json::Value(), std::move(callback));
}

}}}  // namespace nubo::robot_platforms::detail
