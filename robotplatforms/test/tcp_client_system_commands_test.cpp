// The system resource's, the sensors' and the robot services' commands of the
// controller client: power, health, configuration, heartbeat, network,
// firmware, sensors, the lidar auto-tweak, statistics and the diagnosis and
// customer-log services.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <json/json.h>

#include "tcp_client_commands_test_support.h"

namespace tcp_commands_test {

std::vector<CommandCase> systemCommandCases() {
  using J = Json::Value;
  CaseList add;
  const J doneTrue = parseJson(kDoneTrue);

  // System resource.
  add(
      "asyncGetSystemResource",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetSystemResource(recorder<po::SystemResourceInfo>(o));
      },
      "getsystemresource", kNull,
      parseJson(R"({"battery_percentage":80,"board_temperature10":415,"is_charging":true,)"
                R"("dcin_connected":true,"on_dock":false})"),
      delivers<po::SystemResourceInfo>([](const po::SystemResourceInfo& r) {
        EXPECT_EQ(80, r.battery_percentage);
        EXPECT_EQ(41, r.board_temperature);
        EXPECT_TRUE(r.is_charging);
        EXPECT_TRUE(r.dcin_connected);
        EXPECT_FALSE(r.on_dock);
      }));
  add(
      "asyncGetPowerStatus",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetPowerStatus(recorder<sr::PowerStatus>(o));
      },
      "getpowerstatus", kNull,
      parseJson(R"({"batteryPercentage":55,"isCharging":true,"isDCConnected":false,)"
                R"("dockingStatus":"on_dock","sleepMode":"awake","powerStage":"running"})"),
      delivers<sr::PowerStatus>([](const sr::PowerStatus& p) {
        EXPECT_EQ(55, p.batteryPercentage);
        EXPECT_TRUE(p.isCharging);
        EXPECT_FALSE(p.isDCConnected);
        EXPECT_EQ(sr::DockingStatusOnDock, p.dockingStatus);
        EXPECT_EQ(sr::SleepModeAwake, p.sleepMode);
        EXPECT_EQ(sr::PowerStageRunning, p.powerStage);
      }));
  add(
      "asyncWakeUp", [](Client& c, const CompletionPtr& o) { c.asyncWakeUp(recorder<Void>(o)); },
      "wakeup", kNull, parseJson(kDoneTrue), deliversNothing());
  add(
      "asyncGetTAVVersion",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetTAVVersion(recorder<po::CorvantaTavVersionInfo>(o));
      },
      "gettavversion", kNull, parseJson(R"({"tav_version":"1.2.3","timestamp":99})"),
      delivers<po::CorvantaTavVersionInfo>([](const po::CorvantaTavVersionInfo& v) {
        EXPECT_EQ("1.2.3", v.tav_version);
        EXPECT_EQ(99u, v.timestamp);
      }));
  {
    std::vector<unsigned char> records;
    sr::appendLaserPointRecords(
        {nubo::core::LaserPoint(2.5f, 0.5f, true), nubo::core::LaserPoint(0.0f, 1.0f, false)},
        records);
    J result = parseJson(R"({"x":1.5,"y":-0.5,"yaw":0.25,"timestamp":7})");
    result["laser_points"] = bytesText(records);
    add(
        "asyncGetLaserScan",
        [](Client& c, const CompletionPtr& o) { c.asyncGetLaserScan(recorder<sr::LaserScan>(o)); },
        "getlaserscan", kNull, result, delivers<sr::LaserScan>([](const sr::LaserScan& s) {
          ASSERT_EQ(2u, s.getLaserPoints().size());
          EXPECT_EQ(2.5f, s.getLaserPoints()[0].distance());
          EXPECT_TRUE(s.getLaserPoints()[0].valid());
          EXPECT_FALSE(s.getLaserPoints()[1].valid());
          EXPECT_TRUE(s.getHasPose());
          EXPECT_EQ(1.5, s.getLaserPointsPose().x());
          EXPECT_EQ(0.25, s.getLaserPointsPose().yaw());
        }));
  }
  add(
      "asyncGetDeviceInfo",
      [](Client& c, const CompletionPtr& o) { c.asyncGetDeviceInfo(recorder<sr::DeviceInfo>(o)); },
      "getdeviceinfo", kNull,
      parseJson(R"({"deviceID":"D1","modelId":4,"modelName":"M","manufacturerId":2,)"
                R"("manufacturerName":"Brenwix","hardwareVersion":"h1","softwareVersion":"s2"})"),
      delivers<sr::DeviceInfo>([](const sr::DeviceInfo& d) {
        EXPECT_EQ("D1", d.deviceID());
        EXPECT_EQ(4, d.modelID());
        EXPECT_EQ("Brenwix", d.manufacturerName());
        EXPECT_EQ("s2", d.softwareVersion());
      }));
  add(
      "asyncRestartModule",
      [](Client& c, const CompletionPtr& o) {
        c.asyncRestartModule(sr::RestartModeHard, recorder<bool>(o));
      },
      "restartmodule", parseJson(R"({"restartMode":1})"), doneTrue, deliversFlag(true));
  add(
      "asyncStartCalibration",
      [](Client& c, const CompletionPtr& o) {
        c.asyncStartCalibration(sr::CalibrationType(3), recorder<Void>(o));
      },
      "startcalibration", parseJson(R"({"calibration_type":3})"), parseJson(kDoneTrue),
      deliversNothing());
  add(
      "asyncStopCalibration",
      [](Client& c, const CompletionPtr& o) { c.asyncStopCalibration(recorder<Void>(o)); },
      "stopclabration", kNull, parseJson(R"({"code":0,"codestr":"operation_fail"})"),
      failsWithoutValue(Error::OperationFail));
  add(
      "asyncSetSystemParameter",
      [](Client& c, const CompletionPtr& o) {
        c.asyncSetSystemParameter("base.max_speed", "0.5", recorder<bool>(o));
      },
      "setsystemparameter", parseJson(R"({"param":"base.max_speed","value":"0.5"})"), doneTrue,
      deliversFlag(true));
  add(
      "asyncGetSystemParameterVal",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetSystemParameterVal("base.max_speed", recorder<std::string>(o));
      },
      "getsystemparameter", parseJson(R"({"param":"base.max_speed"})"), J("0.5"),
      delivers<std::string>([](const std::string& s) { EXPECT_EQ("0.5", s); }));
  add(
      "asyncGetRobotHealth",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetRobotHealth(recorder<sr::BaseHealthInfo>(o));
      },
      "getrobothealth", kNull,
      parseJson(R"({"hasWarning":true,"hasError":false,"hasFatal":false,"baseError":[)"
                R"({"id":3,"errorCode":17,"level":1,"component":2,"componentErrorCode":5,)"
                R"("message":"bumper"}],"hasLidarDisconnected":true})"),
      delivers<sr::BaseHealthInfo>([](const sr::BaseHealthInfo& h) {
        EXPECT_TRUE(h.hasWarning);
        EXPECT_FALSE(h.hasError);
        ASSERT_EQ(1u, h.baseError.size());
        EXPECT_EQ(3, h.baseError[0].id);
        EXPECT_EQ(17u, h.baseError[0].errorCode);
        EXPECT_EQ("bumper", h.baseError[0].message);
        EXPECT_EQ(boost::optional<bool>(true), h.hasLidarDisconnected);
        EXPECT_FALSE(h.hasTavDisconnected);
      }));
  add(
      "asyncClearRobotHealth",
      [](Client& c, const CompletionPtr& o) { c.asyncClearRobotHealth(-3, recorder<Void>(o)); },
      "clearrobothealth", J(-3), parseJson(kDoneTrue), deliversNothing());
  add(
      "asyncConfigurateNetwork",
      [](Client& c, const CompletionPtr& o) {
        c.asyncConfigurateNetwork(sr::NetworkMode(1), {{"ssid", "lab"}, {"channel", "6"}},
                                  recorder<bool>(o));
      },
      "confignetwork", parseJson(R"({"networkmode":1,"option":{"ssid":"lab","channel":"6"}})"),
      doneTrue, deliversFlag(true));
  add(
      "asyncConfigurateNetwork",
      [](Client& c, const CompletionPtr& o) {
        c.asyncConfigurateNetwork(sr::NetworkMode(2), {}, recorder<bool>(o));
      },
      "confignetwork", parseJson(R"({"networkmode":2,"option":null})"), doneTrue,
      deliversFlag(true));
  add(
      "asyncGetNetworkStatus",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetNetworkStatus(recorder<sr::NetworkStatus>(o));
      },
      "getnetworkstatus", kNull, parseJson(R"({"networkstatus":{"ssid":"lab","mode":"station"}})"),
      delivers<sr::NetworkStatus>([](const sr::NetworkStatus& n) {
        EXPECT_EQ((std::map<std::string, std::string>{{"mode", "station"}, {"ssid", "lab"}}),
                  n.options);
      }));
  add(
      "asyncStartHeartBeat",
      [](Client& c, const CompletionPtr& o) {
        c.asyncStartHeartBeat(5000, recorder<unsigned int>(o));
      },
      "heartbeat", parseJson(R"({"operation":"start","timeout":5000})"), J(3000000000u),
      delivers<unsigned int>([](const unsigned int& token) { EXPECT_EQ(3000000000u, token); }));
  add(
      "asyncRefreshHeartBeat",
      [](Client& c, const CompletionPtr& o) {
        c.asyncRefreshHeartBeat(3000000000u, recorder<Void>(o));
      },
      "heartbeat", parseJson(R"({"operation":"refresh","token":3000000000})"), parseJson(kDoneTrue),
      deliversNothing());
  add(
      "asyncStopHeartBeat",
      [](Client& c, const CompletionPtr& o) { c.asyncStopHeartBeat(31u, recorder<Void>(o)); },
      "heartbeat", parseJson(R"({"operation":"stop","token":31})"), parseJson(kDoneTrue),
      deliversNothing());
  add(
      "asyncGetBinaryConfig",
      [](Client& c, const CompletionPtr& o) { c.asyncGetBinaryConfig(recorder<std::string>(o)); },
      "getbinaryconfig", kNull, J("abc"),
      delivers<std::string>([](const std::string& s) { EXPECT_EQ("abc", s); }));
  add(
      "asyncGetRobotConfig",
      [](Client& c, const CompletionPtr& o) { c.asyncGetRobotConfig(recorder<std::string>(o)); },
      "getrobotconfig", kNull, parseJson(R"({"a":1})"),
      fails<std::string>(Error::ParseInvalid, [](const std::string& s) { EXPECT_EQ("", s); }));
  add(
      "asyncUpdateBinaryConfig",
      [](Client& c, const CompletionPtr& o) {
        c.asyncUpdateBinaryConfig(parseJson(R"({"k":[1,2]})"), recorder<bool>(o));
      },
      "updatebinaryconfig", parseJson(R"({"config_to_update":{"k":[1,2]}})"), doneTrue,
      deliversFlag(true));
  add(
      "asyncUpdateRobotConfig",
      [](Client& c, const CompletionPtr& o) {
        c.asyncUpdateRobotConfig(parseJson(R"({"speed":0.5})"), recorder<bool>(o));
      },
      "updaterobotconfig", parseJson(R"({"custom_config":{"speed":0.5}})"), doneTrue,
      deliversFlag(true));
  add(
      "asyncGetRobotFeaturesInfo",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetRobotFeaturesInfo(recorder<std::string>(o));
      },
      "getrobotfeaturesinfo", kNull, J("features"),
      delivers<std::string>([](const std::string& s) { EXPECT_EQ("features", s); }));
  add(
      "asyncSendInternalEvent",
      [](Client& c, const CompletionPtr& o) {
        c.asyncSendInternalEvent(nubo::features::InternalEventMessage(4, parseJson(R"({"a":1})")),
                                 recorder<Void>(o));
      },
      "sendinternalevent", parseJson(R"({"internal_event":4,"args":{"a":1}})"),
      parseJson(kDoneTrue), deliversNothing());
  add(
      "asyncGetOperationAuditLogs",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetOperationAuditLogs(recorder<std::vector<sr::OperationAuditLog> >(o));
      },
      "getoperationauditlogs", kNull,
      parseJson(R"([{"timestamp":5,"peer_ip":"127.0.0.1","level":2,"source":"app",)"
                R"("content":"moved","timestampstr":"t5"}])"),
      delivers<std::vector<sr::OperationAuditLog> >(
          [](const std::vector<sr::OperationAuditLog>& logs) {
            ASSERT_EQ(1u, logs.size());
            EXPECT_EQ(5u, logs[0].timestamp);
            EXPECT_EQ(sr::OperationAuditLevelMinor, logs[0].level);
            EXPECT_EQ("moved", logs[0].content);
            EXPECT_EQ("t5", logs[0].timestampstr);
          }));
  {
    J args(Json::objectValue);
    args["payload"] = bytesText({9, 8, 7});
    J result = parseJson(R"({"result":3})");
    result["payload"] = bytesText({1, 2});
    add(
        "asyncSendAndRecvUserDefinedKBUSMessage",
        [](Client& c, const CompletionPtr& o) {
          ro::RequestUserDefinedObject request;
          request.payload = {9, 8, 7};
          c.asyncSendAndRecvUserDefinedKBUSMessage(request,
                                                   recorder<ro::ResponseUserDefinedObject>(o));
        },
        "sendandrecvuserdefinedkbusmessage", args, result,
        delivers<ro::ResponseUserDefinedObject>([](const ro::ResponseUserDefinedObject& r) {
          EXPECT_EQ((std::vector<unsigned char>{1, 2}), r.payload);
          EXPECT_EQ(3, r.result);
        }));
  }

  // Sensors.
  add(
      "asyncGetSensors",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetSensors(recorder<std::vector<is::ImpactSensorInfo> >(o));
      },
      "getsensors", kNull,
      parseJson(R"([{"id":1,"pose":{"x":0.25,"y":0.0,"z":0.0,"yaw":1.5,"pitch":0.0,"roll":0.0},)"
                R"("type":1,"coreSensorType":"cliff","refreshFreq":10.5}])"),
      delivers<std::vector<is::ImpactSensorInfo> >(
          [](const std::vector<is::ImpactSensorInfo>& sensors) {
            ASSERT_EQ(1u, sensors.size());
            EXPECT_EQ(1, sensors[0].id);
            EXPECT_EQ(is::ImpactSensorTypeAnalog, sensors[0].type);
            EXPECT_EQ(nubo::core::SensorTypeCliff, sensors[0].coreSensorType);
            EXPECT_EQ(1.5, sensors[0].pose.yaw());
            EXPECT_EQ(10.5f, sensors[0].refreshFreq);
          }));
  add(
      "asyncGetSensorValues",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetSensorValues(recorder<std::map<int, is::ImpactSensorValue> >(o));
      },
      "getsensorvalues", kNull,
      parseJson(R"({"3":{"time":5,"value":0.5},"x":{"time":6,"value":1.5}})"),
      delivers<std::map<int, is::ImpactSensorValue> >(
          [](const std::map<int, is::ImpactSensorValue>& values) {
            ASSERT_EQ(1u, values.size());
            ASSERT_EQ(1u, values.count(3));
            EXPECT_EQ(5u, values.at(3).time);
            EXPECT_EQ(0.5f, values.at(3).value);
          }));
  add(
      "asyncGetSensorValuesById",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetSensorValuesById({1, -3}, recorder<std::vector<is::ImpactSensorValue> >(o));
      },
      "getsensorvaluesbyid", parseJson(R"({"sensors":[1,-3]})"),
      parseJson(R"([{"time":1,"value":0.25},{"time":2,"value":0.75}])"),
      delivers<std::vector<is::ImpactSensorValue> >(
          [](const std::vector<is::ImpactSensorValue>& values) {
            ASSERT_EQ(2u, values.size());
            EXPECT_EQ(1u, values[0].time);
            EXPECT_EQ(0.75f, values[1].value);
          }));
  add(
      "asyncGetSensorValue",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetSensorValue(3, recorder<is::ImpactSensorValue>(o));
      },
      "getsensorvalue", parseJson(R"({"sensorId":3})"), parseJson(R"({"time":5,"value":1.5})"),
      delivers<is::ImpactSensorValue>([](const is::ImpactSensorValue& v) {
        EXPECT_EQ(5u, v.time);
        EXPECT_EQ(1.5f, v.value);
      }));

  // Firmware.
  add(
      "asyncGetUpdateInfo",
      [](Client& c, const CompletionPtr& o) { c.asyncGetUpdateInfo(recorder<po::UpdateInfo>(o)); },
      "getfirmwareinfo", kNull,
      parseJson(R"({"current_version":"1.0","new_version":"1.1",)"
                R"("new_version_change_log":"fixes","new_version_release_date":"2026-01-02"})"),
      delivers<po::UpdateInfo>([](const po::UpdateInfo& u) {
        EXPECT_EQ("1.0", u.current_version);
        EXPECT_EQ("1.1", u.new_version);
        EXPECT_EQ("fixes", u.new_version_change_log);
        EXPECT_EQ("2026-01-02", u.new_version_release_date);
      }));
  add(
      "asyncStartFirmwareUpdate",
      [](Client& c, const CompletionPtr& o) { c.asyncStartFirmwareUpdate(recorder<bool>(o)); },
      "startfirmwareupdate", kNull, doneTrue, deliversFlag(true));
  add(
      "asyncGetFirmwareUpdateProgress",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetFirmwareUpdateProgress(recorder<po::UpdateProgress>(o));
      },
      "getfirmwareprogress", kNull,
      parseJson(R"({"current_step":2,"current_step_name":"flash","current_step_progess":40,)"
                R"("total_steps":5,"status":1})"),
      delivers<po::UpdateProgress>([](const po::UpdateProgress& p) {
        EXPECT_EQ(2, p.current_step);
        EXPECT_EQ("flash", p.current_step_name);
        EXPECT_EQ(40u, p.current_step_progress);
        EXPECT_EQ(5u, p.total_steps);
        EXPECT_EQ(1, p.status);
      }));
  add(
      "asyncDiagnosisRequest",
      [](Client& c, const CompletionPtr& o) {
        c.asyncDiagnosisRequest("getstats", kNull, recorder<Json::Value>(o));
      },
      "diagnosis", parseJson(R"({"command":"getstats","args":null})"),
      parseJson(R"({"anything":[1,"two"],"code":3})"),
      delivers<Json::Value>([](const Json::Value& v) {
        EXPECT_EQ(parseJson(R"({"anything":[1,"two"],"code":3})"), v);
      }));
  add(
      "asyncVoiceRespond",
      [](Client& c, const CompletionPtr& o) { c.asyncVoiceRespond(recorder<Void>(o)); },
      "voicerespond", kNull, J(0), deliversNothing());
  add(
      "asyncGetStatistics",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetStatistics(nubo::features::statistics_provider::StatisticsOptionOdometry,
                             recorder<Json::Value>(o));
      },
      "getstatistics", parseJson(R"({"option":1})"), parseJson(R"({"odometry":12.5})"),
      delivers<Json::Value>(
          [](const Json::Value& v) { EXPECT_EQ(parseJson(R"({"odometry":12.5})"), v); }));
  {
    const std::vector<unsigned char> image = {0x7F, 0x45, 0x4C, 0x46, 0, 0, 0, 0, 0, 0, 1};
    J args(Json::objectValue);
    args["binary"] = bytesText(image);
    add(
        "asyncStartFirmwareUpgrade",
        [image](Client& c, const CompletionPtr& o) {
          c.asyncStartFirmwareUpgrade(image, recorder<Void>(o));
        },
        "startfwupgrade", args, parseJson(kDoneTrue), deliversNothing());
  }
  add(
      "asyncPublishSensorData",
      [](Client& c, const CompletionPtr& o) {
        c.asyncPublishSensorData("depth", "frame", parseJson(R"({"w":2})"), recorder<Void>(o));
      },
      "publishsensordata", parseJson(R"({"topic":"depth","datatype":"frame","data":{"w":2}})"),
      parseJson(kDoneTrue), deliversNothing());
  add(
      "asyncGetDisabledSensorsMaskData",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetDisabledSensorsMaskData(
            recorder<std::vector<nubo::core::DisabledSensorMaskData> >(o));
      },
      "getdisabledsensorsmaskdata", kNull, parseJson(R"([{"id":2,"isAlways":true}])"),
      delivers<std::vector<nubo::core::DisabledSensorMaskData> >(
          [](const std::vector<nubo::core::DisabledSensorMaskData>& masks) {
            ASSERT_EQ(1u, masks.size());
            EXPECT_EQ(2, masks[0].id);
            EXPECT_TRUE(masks[0].isAlways);
          }));
  add(
      "asyncSetSensorsMaskCtrlData",
      [](Client& c, const CompletionPtr& o) {
        nubo::core::SensorMaskCtrlData mask;
        mask.id = 1;
        mask.isEnabled = false;
        mask.isAlways = true;
        c.asyncSetSensorsMaskCtrlData({mask}, recorder<bool>(o));
      },
      "setsensorsmaskctrldata",
      parseJson(R"({"mask_ctrl_data":[{"id":1,"isEnabled":false,"isAlways":true}]})"), doneTrue,
      deliversFlag(true));
  add(
      "asyncGetSensorsBriefInfo",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetSensorsBriefInfo(recorder<std::vector<nubo::core::SensorBriefInfo> >(o));
      },
      "getsensorsbriefinfo", kNull,
      parseJson(R"([{"id":1,"type":"sonar","isEnabled":true,"maskPermanencyType":"Always"}])"),
      delivers<std::vector<nubo::core::SensorBriefInfo> >(
          [](const std::vector<nubo::core::SensorBriefInfo>& infos) {
            ASSERT_EQ(1u, infos.size());
            EXPECT_EQ(1, infos[0].id);
            EXPECT_EQ(nubo::core::SensorTypeSonar, infos[0].type);
            EXPECT_TRUE(infos[0].isEnabled);
            EXPECT_EQ(nubo::core::SensorMaskDataPermanencyTypeAlways, infos[0].maskPermanencyType);
          }));
  add(
      "asyncShutdownCorvcore",
      [](Client& c, const CompletionPtr& o) {
        nubo::core::CorvcoreShutdownParam param;
        param.restartTimeIntervalMinute() = 15;
        c.asyncShutdownCorvcore(param, recorder<bool>(o));
      },
      "shutdowncorvcore",
      parseJson(R"({"corvcore_shutdown_param":{"restartTimeIntervalMinute":15}})"), doneTrue,
      deliversFlag(true));
  add(
      "asyncCustomerLogRequest",
      [](Client& c, const CompletionPtr& o) {
        c.asyncCustomerLogRequest("fetch", parseJson(R"({"from":3})"), recorder<Json::Value>(o));
      },
      "customer_log", parseJson(R"({"command":"fetch","args":{"from":3}})"),
      parseJson(R"({"code":0,"codestr":"done","logs":[]})"),
      delivers<Json::Value>([](const Json::Value& v) {
        EXPECT_EQ(parseJson(R"({"code":0,"codestr":"done","logs":[]})"), v);
      }));

  // Lidar auto-tweak.
  add(
      "asyncBeginLidarAutoTweak",
      [](Client& c, const CompletionPtr& o) {
        c.asyncBeginLidarAutoTweak(recorder<sr::LidarAutoTweakRequestResult>(o));
      },
      "beginlidarautotweak", kNull, J(2),
      delivers<sr::LidarAutoTweakRequestResult>(
          [](const sr::LidarAutoTweakRequestResult& r) { EXPECT_EQ(2, static_cast<int>(r)); }));
  add(
      "asyncGetLidarAutoTweakStatus",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetLidarAutoTweakStatus(recorder<sr::LidarAutoTweakStatus>(o));
      },
      "getlidarautotweakstatus", kNull, J(4),
      delivers<sr::LidarAutoTweakStatus>(
          [](const sr::LidarAutoTweakStatus& s) { EXPECT_EQ(4, static_cast<int>(s)); }));
  add(
      "asyncAcceptLidarTweakResult",
      [](Client& c, const CompletionPtr& o) { c.asyncAcceptLidarTweakResult(recorder<bool>(o)); },
      "acceptlidartweakresult", kNull, doneTrue, deliversFlag(true));
  add(
      "asyncResetLidarTweakResult",
      [](Client& c, const CompletionPtr& o) { c.asyncResetLidarTweakResult(recorder<Void>(o)); },
      "resetlidartweakresult", kNull, parseJson(kDoneTrue), deliversNothing());
  add(
      "asyncCancelLidarTweak",
      [](Client& c, const CompletionPtr& o) { c.asyncCancelLidarTweak(recorder<Void>(o)); },
      "cancellidartweak", kNull, parseJson(R"({"code":0,"codestr":"out_of_resource"})"),
      failsWithoutValue(Error::OutOfResource));
  return add.named();
}

}  // namespace tcp_commands_test

namespace {

using namespace tcp_commands_test;

INSTANTIATE_TEST_SUITE_P(System, CorvantaTcpClientCommandRowTest,
                         ::testing::ValuesIn(systemCommandCases()), rowName);

}  // namespace
