// The system resource's, the sensors' and the services' REST operations,
// with the agent's firmware-update and scheduled-task operations, against a
// fake agent on loopback: the request each one sends and what it delivers
// for a sample answer.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <boost/optional.hpp>
#include <gtest/gtest.h>

#include "features/system_resource/laser_point_records.h"
#include "https_client_test_support.h"

namespace {

using nubo::system::util::Void;
using nubo::testing::bytesText;
using nubo::testing::CompletionPtr;
using nubo::testing::delivers;
using nubo::testing::deliversFlag;
using nubo::testing::deliversNothing;
using nubo::testing::fails;
using nubo::testing::HttpsClient;
using nubo::testing::jsonAnswer;
using nubo::testing::parseJson;
using nubo::testing::recorder;
using nubo::testing::RestCase;
using nubo::testing::RestOperationTest;
namespace sr = nubo::features::system_resource;
namespace is = nubo::features::impact_sensor;
namespace po = nubo::robot_platforms::detail::objects;
namespace ro = nubo::robot_platforms::objects;

// Builds a record with each field but the id and the text fixed. With id 12 and text "sweep" it is
// the record form of kTaskText, so a change to a date, limit or flag here needs the same change in
// that text, or the add and update cases stop matching.
po::ScheduledTask task(int id, const std::string& text) {
  po::ScheduledTask t;
  t.id = id;
  t.year = 2024;
  t.month = 5;
  t.day = 6;
  t.hour = 7;
  t.minute = 8;
  t.maxWorkMinute = 90;
  t.enabled = true;
  t.repeat = 127;
  t.task = text;
  return t;
}

// The JSON form of task(12, "sweep"). It serves as an expected request body, with a newline added,
// and as the first entry of the sample task list. The members stand in name order because JsonCpp
// keeps an object's members sorted. The record has no seconds, so the date is written with ":00".
const std::string kTaskText = R"({"enabled":true,"id":12,"maxWorkMinute":90,"repeat":127,)"
                              R"("startDate":"2024-05-06T07:08:00Z","task":"sweep"})";

// The agent's record: seconds in the start date, which the record drops.
const std::string kStoredTaskText = R"({"enabled":false,"id":12,"maxWorkMinute":45,"repeat":1,)"
                                    R"("startDate":"2025-12-31T23:59:59Z","task":"mop"})";

// Checks a record decoded from kStoredTaskText. Apart from the id, each value differs from what
// task() fills in, so in the update case a result copied from the request instead of the answer
// would fail here. The 59 seconds are cut off, not rounded: 23:59:59 must stay minute 59 of the
// same day and year.
void expectStoredTask(const po::ScheduledTask& t) {
  EXPECT_EQ(12, t.id);
  EXPECT_FALSE(t.enabled);
  EXPECT_EQ(45, t.maxWorkMinute);
  EXPECT_EQ(1, t.repeat);
  EXPECT_EQ("mop", t.task);
  EXPECT_EQ(2025, t.year);
  EXPECT_EQ(12, t.month);
  EXPECT_EQ(31, t.day);
  EXPECT_EQ(23, t.hour);
  EXPECT_EQ(59, t.minute);
}

// Compares parsed values rather than text, so spacing and member order in the answer do not
// matter. The text is captured by copy because the returned check runs long after the argument,
// often a temporary made from a literal, is gone.
std::function<void(const nubo::testing::Completion&)> deliversJson(const std::string& text) {
  return delivers<Json::Value>([text](const Json::Value& v) { EXPECT_EQ(parseJson(text), v); });
}

// Builds the table behind the whole suite. Each entry gives, in this order: a name, the call to
// make, then the expected method, path and body, the agent's sample answer, and the check on what
// the callback received. An operation with several entries adds a suffix to its name, as gtest
// needs distinct names for the instances of a suite.
std::vector<RestCase> systemCases() {
  std::vector<RestCase> cases;
  // The parameter is spelled out as RestCase so that each braced list below can initialise it,
  // which a generic parameter would not allow. The case is taken by value and moved into the
  // vector, so its strings and functions are not copied again.
  const auto add = [&cases](RestCase c) { cases.push_back(std::move(c)); };

  // Power, battery and board: one request each.
  add({"asyncGetBatteryPercentage",
       [](HttpsClient& c, const CompletionPtr& o) {
         // The type given to recorder is the one that the entry's check reads back: recorder<int>
         // goes with delivers<int>, recorder<bool> with deliversFlag and recorder<Void> with
         // deliversNothing. Keep the two in step when adding a case.
         c.asyncGetBatteryPercentage(recorder<int>(o));
       },
       "GET", "/corvanta/systemresource/batterypercentage", "", jsonAnswer("80"),
       delivers<int>([](const int& v) { EXPECT_EQ(80, v); })});
  add({"asyncGetBatteryIsCharging",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncGetBatteryIsCharging(recorder<bool>(o));
       },
       "GET", "/corvanta/systemresource/charging", "", jsonAnswer("true"), deliversFlag(true)});
  // Answered with false where the charging case above is answered with true, so between them the
  // flag cases show that both values come through.
  add({"asyncGetDCIsConnected",
       [](HttpsClient& c, const CompletionPtr& o) { c.asyncGetDCIsConnected(recorder<bool>(o)); },
       "GET", "/corvanta/systemresource/dc", "", jsonAnswer("false"), deliversFlag(false)});
  add({"asyncGetBoardTemperature",
       [](HttpsClient& c, const CompletionPtr& o) { c.asyncGetBoardTemperature(recorder<int>(o)); },
       "GET", "/corvanta/systemresource/boardtemperature", "", jsonAnswer("41"),
       delivers<int>([](const int& v) { EXPECT_EQ(41, v); })});
  add({"asyncGetPowerStatus",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncGetPowerStatus(recorder<sr::PowerStatus>(o));
       },
       "GET", "/corvanta/systemresource/powerstatus", "",
       jsonAnswer(R"({"batteryPercentage":55,"isCharging":true,"isDCConnected":false,)"
                  R"("dockingStatus":"on_dock","sleepMode":"awake","powerStage":"running"})"),
       delivers<sr::PowerStatus>([](const sr::PowerStatus& p) {
         EXPECT_EQ(55, p.batteryPercentage);
         EXPECT_TRUE(p.isCharging);
         EXPECT_FALSE(p.isDCConnected);
         // The three states travel as words, not numbers: "on_dock", "awake" and "running" must
         // each be turned into its enumerator, unlike the restart mode further down, which is sent
         // as a number.
         EXPECT_EQ(sr::DockingStatusOnDock, p.dockingStatus);
         EXPECT_EQ(sr::SleepModeAwake, p.sleepMode);
         EXPECT_EQ(sr::PowerStageRunning, p.powerStage);
       })});
  // Neither side has a body here. An empty answer must still count as success for an operation
  // whose result is Void, rather than as JSON that failed to parse.
  add({"asyncWakeUp",
       [](HttpsClient& c, const CompletionPtr& o) { c.asyncWakeUp(recorder<Void>(o)); }, "POST",
       "/corvanta/systemresource/wakeup", "", jsonAnswer(""), deliversNothing()});
  // A bare string: the version text, without a time stamp.
  add({"asyncGetTAVVersion",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncGetTAVVersion(recorder<po::CorvantaTavVersionInfo>(o));
       },
       "GET", "/corvanta/systemresource/tavversion", "", jsonAnswer("\"1.2.3\""),
       delivers<po::CorvantaTavVersionInfo>([](const po::CorvantaTavVersionInfo& v) {
         EXPECT_EQ("1.2.3", v.tav_version);
         EXPECT_EQ(0u, v.timestamp);
       })});
  {
    // The records are turned into text while the case is being built, so the vector may end with
    // this block; nothing in the stored case refers to it.
    std::vector<unsigned char> records;
    // The sample bytes come from the library's own record writer. The case therefore checks that
    // reading a scan reverses appendLaserPointRecords, and it does not pin the byte layout itself:
    // a change made alike to writer and reader would still pass.
    sr::appendLaserPointRecords(
        {nubo::core::LaserPoint(2.5f, 0.5f, true), nubo::core::LaserPoint(0.0f, 1.0f, false)},
        records);
    add({"asyncGetLaserScan",
         [](HttpsClient& c, const CompletionPtr& o) {
           c.asyncGetLaserScan(recorder<sr::LaserScan>(o));
         },
         "GET", "/corvanta/systemresource/laserscan", "",
         jsonAnswer(R"({"x":1.5,"y":-0.5,"yaw":0.25,"timestamp":7,"laser_points":")" +
                    bytesText(records) + "\"}"),
         delivers<sr::LaserScan>([](const sr::LaserScan& s) {
           // ASSERT rather than EXPECT, since the lines below index the points: on a wrong count
           // the check returns here instead of reading past the end. The other list checks in this
           // table begin the same way.
           ASSERT_EQ(2u, s.getLaserPoints().size());
           // The distances and angles used, such as 2.5 and 0.5, have exact binary forms, so plain
           // equality works without a tolerance. Values like 0.1 would need more care when float
           // and double meet.
           EXPECT_EQ(2.5f, s.getLaserPoints()[0].distance());
           EXPECT_EQ(0.5f, s.getLaserPoints()[0].angle());
           EXPECT_TRUE(s.getLaserPoints()[0].valid());
           // An invalid point is kept in its place and marked, not dropped; that is why two points
           // are expected above although only the first is valid.
           EXPECT_FALSE(s.getLaserPoints()[1].valid());
           // The pose has no object of its own in the answer: x, y and yaw sit beside the points
           // at the top level, and the scan then reports that it has a pose.
           EXPECT_TRUE(s.getHasPose());
           EXPECT_EQ(1.5, s.getLaserPointsPose().x());
           EXPECT_EQ(0.25, s.getLaserPointsPose().yaw());
         })});
  }
  add({"asyncGetDeviceInfo",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncGetDeviceInfo(recorder<sr::DeviceInfo>(o));
       },
       "GET", "/corvanta/systemresource/deviceinfo", "",
       jsonAnswer(R"({"deviceID":"D1","modelId":4,"modelName":"M","manufacturerId":2,)"
                  R"("manufacturerName":"Brenwix","hardwareVersion":"h1","softwareVersion":"s2"})"),
       delivers<sr::DeviceInfo>([](const sr::DeviceInfo& d) {
         EXPECT_EQ("D1", d.deviceID());
         // The answer spells this member "modelId" but the device's "deviceID". JSON names are
         // case-sensitive, so the reader has to follow each spelling exactly, whatever the
         // accessor is called.
         EXPECT_EQ(4, d.modelID());
         EXPECT_EQ("Brenwix", d.manufacturerName());
         EXPECT_EQ("s2", d.softwareVersion());
       })});
  add({"asyncRestartModule",
       [](HttpsClient& c, const CompletionPtr& o) {
         // The enumerator goes out as its number: RestartModeHard becomes 1 in the body.
         // Renumbering the enumeration would change what is sent.
         c.asyncRestartModule(sr::RestartModeHard, recorder<bool>(o));
       },
       "POST", "/corvanta/systemresource/restartmodule", "{\"restartMode\":1}\n",
       jsonAnswer("true"), deliversFlag(true)});
  add({"asyncSetSystemParameter",
       [](HttpsClient& c, const CompletionPtr& o) {
         // The value is text on both sides. "0.5" must be sent in quotes and not become the JSON
         // number 0.5.
         c.asyncSetSystemParameter("base.max_speed", "0.5", recorder<bool>(o));
       },
       "POST", "/corvanta/systemresource/systemparameter",
       "{\"param\":\"base.max_speed\",\"value\":\"0.5\"}\n", jsonAnswer("true"),
       deliversFlag(true)});
  add({"asyncGetSystemParameterVal",
       [](HttpsClient& c, const CompletionPtr& o) {
         // Shares its path with the setter above, so the method alone tells reading from writing.
         // The parameter name travels in the body even though this is a GET, not in a query
         // string.
         c.asyncGetSystemParameterVal("base.max_speed", recorder<std::string>(o));
       },
       "GET", "/corvanta/systemresource/systemparameter", "{\"param\":\"base.max_speed\"}\n",
       jsonAnswer("\"0.5\""),
       delivers<std::string>([](const std::string& s) { EXPECT_EQ("0.5", s); })});
  add({"asyncGetRobotHealth",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncGetRobotHealth(recorder<sr::BaseHealthInfo>(o));
       },
       "GET", "/corvanta/systemresource/getrobothealth", "",
       jsonAnswer(R"({"hasWarning":true,"hasError":false,"hasFatal":false,"baseError":[)"
                  R"({"id":3,"errorCode":17,"level":1,"component":2,"componentErrorCode":5,)"
                  R"("message":"bumper"}]})"),
       delivers<sr::BaseHealthInfo>([](const sr::BaseHealthInfo& h) {
         EXPECT_TRUE(h.hasWarning);
         EXPECT_FALSE(h.hasError);
         // Guards the indexing below. The list is checked apart from the three flags, which come
         // from their own members: the sample has one entry while hasError is false, so the flags
         // are not worked out from the list.
         ASSERT_EQ(1u, h.baseError.size());
         EXPECT_EQ(3, h.baseError[0].id);
         EXPECT_EQ(17u, h.baseError[0].errorCode);
         EXPECT_EQ("bumper", h.baseError[0].message);
       })});
  // A bare number.
  add({"asyncClearRobotHealth",
       [](HttpsClient& c, const CompletionPtr& o) {
         // A negative code shows that the sign is kept. The body is the JSON number itself with no
         // object around it, followed by the newline that ends the other non-empty bodies too.
         c.asyncClearRobotHealth(-3, recorder<Void>(o));
       },
       "POST", "/corvanta/systemresource/clearrobothealth", "-3\n", jsonAnswer(""),
       deliversNothing()});
  add({"asyncConfigurateNetwork",
       [](HttpsClient& c, const CompletionPtr& o) {
         // The options are given with "ssid" first but are expected with "channel" first, since
         // the body lists members in name order. The channel stays the text "6", because option
         // values are strings.
         c.asyncConfigurateNetwork(sr::NetworkMode(1), {{"ssid", "lab"}, {"channel", "6"}},
                                   recorder<bool>(o));
       },
       "POST", "/corvanta/systemresource/confignetwork",
       "{\"networkmode\":1,\"option\":{\"channel\":\"6\",\"ssid\":\"lab\"}}\n", jsonAnswer("true"),
       deliversFlag(true)});
  // No options: "option" is null, and the body, which holds the mode, goes
  // out.
  add({"asyncConfigurateNetwork_NoOptions",
       [](HttpsClient& c, const CompletionPtr& o) {
         // A false answer with a success status is a result, not a failure: the callback must
         // receive the value false.
         c.asyncConfigurateNetwork(sr::NetworkMode(2), {}, recorder<bool>(o));
       },
       "POST", "/corvanta/systemresource/confignetwork", "{\"networkmode\":2,\"option\":null}\n",
       jsonAnswer("false"), deliversFlag(false)});
  add({"asyncGetNetworkStatus",
       [](HttpsClient& c, const CompletionPtr& o) {
         // The answer wraps its map in a "networkstatus" member, and the result holds the inner
         // map alone, so the wrapper's name must not turn up among the options.
         c.asyncGetNetworkStatus(recorder<sr::NetworkStatus>(o));
       },
       "GET", "/corvanta/systemresource/getnetworkstatus", "",
       jsonAnswer(R"({"networkstatus":{"ssid":"lab","mode":"station"}})"),
       delivers<sr::NetworkStatus>([](const sr::NetworkStatus& n) {
         // The extra parentheses are needed: the preprocessor does not treat braces as grouping,
         // so without them the commas in the map would split it into several macro arguments.
         EXPECT_EQ((std::map<std::string, std::string>{{"mode", "station"}, {"ssid", "lab"}}),
                   n.options);
       })});
  add({"asyncGetBinaryConfig",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncGetBinaryConfig(recorder<std::string>(o));
       },
       "GET", "/corvanta/systemresource/getbinaryconfig", "", jsonAnswer("\"abc\""),
       delivers<std::string>([](const std::string& s) { EXPECT_EQ("abc", s); })});
  add({"asyncGetRobotConfig",
       [](HttpsClient& c, const CompletionPtr& o) {
         // The configuration is JSON text inside a JSON string. Exactly one level is decoded: the
         // outer quotes and backslashes go, and the caller gets {"a":1} as text, not as a parsed
         // value.
         c.asyncGetRobotConfig(recorder<std::string>(o));
       },
       "GET", "/corvanta/systemresource/getrobotconfig", "", jsonAnswer(R"("{\"a\":1}")"),
       delivers<std::string>([](const std::string& s) { EXPECT_EQ("{\"a\":1}", s); })});
  add({"asyncUpdateBinaryConfig",
       [](HttpsClient& c, const CompletionPtr& o) {
         // The caller passes the bare configuration and the client wraps it in "config_to_update".
         // The robot configuration below is wrapped under another name, "custom_config", so the
         // two cannot share one body builder without passing the name in.
         c.asyncUpdateBinaryConfig(parseJson(R"({"k":[1,2]})"), recorder<bool>(o));
       },
       "POST", "/corvanta/systemresource/updatebinaryconfig",
       "{\"config_to_update\":{\"k\":[1,2]}}\n", jsonAnswer("true"), deliversFlag(true)});
  add({"asyncUpdateRobotConfig",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncUpdateRobotConfig(parseJson(R"({"speed":0.5})"), recorder<bool>(o));
       },
       "POST", "/corvanta/systemresource/updaterobotconfig",
       "{\"custom_config\":{\"speed\":0.5}}\n", jsonAnswer("true"), deliversFlag(true)});
  add({"asyncGetRobotFeaturesInfo",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncGetRobotFeaturesInfo(recorder<std::string>(o));
       },
       "GET", "/corvanta/info/getrobotfeaturesinfo", "", jsonAnswer("\"features\""),
       delivers<std::string>([](const std::string& s) { EXPECT_EQ("features", s); })});
  add({"asyncGetOperationAuditLogs",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncGetOperationAuditLogs(recorder<std::vector<sr::OperationAuditLog> >(o));
       },
       "GET", "/corvanta/systemresource/operationauditlogs", "",
       jsonAnswer(R"([{"timestamp":5,"peer_ip":"127.0.0.1","level":2,"source":"app",)"
                  R"("content":"moved","timestampstr":"t5"}])"),
       delivers<std::vector<sr::OperationAuditLog> >(
           [](const std::vector<sr::OperationAuditLog>& logs) {
             ASSERT_EQ(1u, logs.size());
             EXPECT_EQ(5u, logs[0].timestamp);
             // The level arrives as a number, 2, and must come out as the matching enumerator,
             // while the time is given twice: as the number 5 and as the text "t5", each with its
             // own field.
             EXPECT_EQ(sr::OperationAuditLevelMinor, logs[0].level);
             EXPECT_EQ("moved", logs[0].content);
             EXPECT_EQ("t5", logs[0].timestampstr);
           })});
  add({"asyncSendAndRecvUserDefinedKBUSMessage",
       [](HttpsClient& c, const CompletionPtr& o) {
         ro::RequestUserDefinedObject request;
         // Request and answer carry different bytes, 9 8 7 against 1 2, so a result that echoed
         // the request would be noticed. Both are put into JSON through bytesText, the same text
         // form used for the laser points.
         request.payload = {9, 8, 7};
         c.asyncSendAndRecvUserDefinedKBUSMessage(request,
                                                  recorder<ro::ResponseUserDefinedObject>(o));
       },
       "GET", "/corvanta/systemresource/sendandrecvuserdefinedkbusmessage",
       "{\"payload\":\"" + bytesText({9, 8, 7}) + "\"}\n",
       jsonAnswer(R"({"result":3,"payload":")" + bytesText({1, 2}) + "\"}"),
       delivers<ro::ResponseUserDefinedObject>([](const ro::ResponseUserDefinedObject& r) {
         // Parenthesised for the same reason as the network options: the comma between 1 and 2
         // would otherwise end the macro argument.
         EXPECT_EQ((std::vector<unsigned char>{1, 2}), r.payload);
         EXPECT_EQ(3, r.result);
       })});
  add({"asyncVoiceRespond",
       [](HttpsClient& c, const CompletionPtr& o) { c.asyncVoiceRespond(recorder<Void>(o)); },
       "GET", "/corvanta/systemresource/voicerespond", "", jsonAnswer(""), deliversNothing()});
  add({"asyncShutdownCorvcore",
       [](HttpsClient& c, const CompletionPtr& o) {
         nubo::core::CorvcoreShutdownParam param;
         // The accessor returns a reference, so the parameter is set by assigning to the call. The
         // 15 appears one level down in the body, inside "corvcore_shutdown_param".
         param.restartTimeIntervalMinute() = 15;
         c.asyncShutdownCorvcore(param, recorder<bool>(o));
       },
       "POST", "/corvanta/corvcore/shutdowncorvcore",
       "{\"corvcore_shutdown_param\":{\"restartTimeIntervalMinute\":15}}\n", jsonAnswer("true"),
       deliversFlag(true)});

  // Lidar auto-tweak.
  add({"asyncBeginLidarAutoTweak",
       [](HttpsClient& c, const CompletionPtr& o) {
         // The answer is a bare number that becomes an enumeration value. It is compared as an
         // integer, so the case depends on the number sent and not on an enumerator's name.
         c.asyncBeginLidarAutoTweak(recorder<sr::LidarAutoTweakRequestResult>(o));
       },
       "POST", "/corvanta/lidar/auto_tweak", "", jsonAnswer("2"),
       delivers<sr::LidarAutoTweakRequestResult>(
           [](const sr::LidarAutoTweakRequestResult& r) { EXPECT_EQ(2, static_cast<int>(r)); })});
  add({"asyncGetLidarAutoTweakStatus",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncGetLidarAutoTweakStatus(recorder<sr::LidarAutoTweakStatus>(o));
       },
       "GET", "/corvanta/lidar/auto_tweak/status", "", jsonAnswer("4"),
       delivers<sr::LidarAutoTweakStatus>(
           [](const sr::LidarAutoTweakStatus& s) { EXPECT_EQ(4, static_cast<int>(s)); })});
  add({"asyncAcceptLidarTweakResult",
       [](HttpsClient& c, const CompletionPtr& o) {
         // The colon before "accept" belongs to the last path segment and must go out as it is.
         // Escaped as %3A, or replaced by a slash, it would no longer match the expected path.
         c.asyncAcceptLidarTweakResult(recorder<bool>(o));
       },
       "PUT", "/corvanta/lidar/auto_tweak:accept", "", jsonAnswer("true"), deliversFlag(true)});
  add({"asyncResetLidarTweakResult",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncResetLidarTweakResult(recorder<Void>(o));
       },
       "PUT", "/corvanta/lidar/auto_tweak:reset", "", jsonAnswer(""), deliversNothing()});
  add({"asyncCancelLidarTweak",
       [](HttpsClient& c, const CompletionPtr& o) { c.asyncCancelLidarTweak(recorder<Void>(o)); },
       "DELETE", "/corvanta/lidar/auto_tweak", "", jsonAnswer(""), deliversNothing()});

  // Sensors. All readings answer in the agent's map form, the readings of
  // some sensors (same path, with a body) as a list of the common form.
  add({"asyncGetSensors",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncGetSensors(recorder<std::vector<is::ImpactSensorInfo> >(o));
       },
       "GET", "/corvanta/impactsensor/sensors", "",
       jsonAnswer(R"([{"id":1,"pose":{"x":0.25,"y":0.0,"z":0.0,"yaw":1.5,"pitch":0.0,"roll":0.0},)"
                  R"("type":1,"coreSensorType":"cliff","refreshFreq":10.5}])"),
       delivers<std::vector<is::ImpactSensorInfo> >(
           [](const std::vector<is::ImpactSensorInfo>& sensors) {
             ASSERT_EQ(1u, sensors.size());
             EXPECT_EQ(1, sensors[0].id);
             // One entry mixes two codings: "type" is a number, 1 for the analog kind, while
             // "coreSensorType" is a word, "cliff". Each needs its own conversion.
             EXPECT_EQ(is::ImpactSensorTypeAnalog, sensors[0].type);
             EXPECT_EQ(nubo::core::SensorTypeCliff, sensors[0].coreSensorType);
             EXPECT_EQ(1.5, sensors[0].pose.yaw());
             EXPECT_EQ(10.5f, sensors[0].refreshFreq);
           })});
  add({"asyncGetSensorValues",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncGetSensorValues(recorder<std::map<int, is::ImpactSensorValue> >(o));
       },
       "GET", "/corvanta/impactsensor/sensorvalues", "",
       jsonAnswer(R"({"2":0.5,"10":1.5,"x":3.0})"),
       delivers<std::map<int, is::ImpactSensorValue> >(
           [](const std::map<int, is::ImpactSensorValue>& values) {
             // The answer has three members but two results: "2" and "10" are turned into integer
             // keys, and "x", which is no number, is skipped without failing the whole answer.
             ASSERT_EQ(2u, values.size());
             EXPECT_EQ(0.5f, values.at(2).value);
             // The map form gives only a value for each sensor, so the time stays 0. The list form
             // in the next case does bring a time.
             EXPECT_EQ(0u, values.at(2).time);
             EXPECT_EQ(1.5f, values.at(10).value);
           })});
  add({"asyncGetSensorValuesById",
       [](HttpsClient& c, const CompletionPtr& o) {
         // The body is what sets this request apart from the one above, whose method and path are
         // the same. The negative id checks that the sign is kept within the list. The readings
         // carry no ids, so the result is a plain list in the answer's order and not a map.
         c.asyncGetSensorValuesById({1, -3}, recorder<std::vector<is::ImpactSensorValue> >(o));
       },
       "GET", "/corvanta/impactsensor/sensorvalues", "{\"sensors\":[1,-3]}\n",
       jsonAnswer(R"([{"time":1,"value":0.25},{"time":2,"value":0.75}])"),
       delivers<std::vector<is::ImpactSensorValue> >(
           [](const std::vector<is::ImpactSensorValue>& values) {
             ASSERT_EQ(2u, values.size());
             EXPECT_EQ(1u, values[0].time);
             EXPECT_EQ(0.25f, values[0].value);
             EXPECT_EQ(0.75f, values[1].value);
           })});
  add({"asyncGetSensorValue",
       [](HttpsClient& c, const CompletionPtr& o) {
         // The answer is a bare number again, so the reading gets its value from it and a time of
         // 0. The sensor is named in the body, not in the path.
         c.asyncGetSensorValue(3, recorder<is::ImpactSensorValue>(o));
       },
       "GET", "/corvanta/impactsensor/sensorvalue", "{\"sensorId\":3}\n", jsonAnswer("0.25"),
       delivers<is::ImpactSensorValue>([](const is::ImpactSensorValue& v) {
         EXPECT_EQ(0.25f, v.value);
         EXPECT_EQ(0u, v.time);
       })});
  add({"asyncGetDisabledSensorsMaskData",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncGetDisabledSensorsMaskData(
             recorder<std::vector<nubo::core::DisabledSensorMaskData> >(o));
       },
       "GET", "/corvanta/sensor/getdisabledsensorsmaskdata", "",
       jsonAnswer(R"([{"id":2,"isAlways":true}])"),
       delivers<std::vector<nubo::core::DisabledSensorMaskData> >(
           [](const std::vector<nubo::core::DisabledSensorMaskData>& masks) {
             ASSERT_EQ(1u, masks.size());
             EXPECT_EQ(2, masks[0].id);
             EXPECT_TRUE(masks[0].isAlways);
           })});
  add({"asyncSetSensorsMaskCtrlData",
       [](HttpsClient& c, const CompletionPtr& o) {
         nubo::core::SensorMaskCtrlData mask;
         mask.id = 1;
         mask.isEnabled = false;
         mask.isAlways = true;
         // A single mask is still sent as a list, inside "mask_ctrl_data". The body puts isAlways
         // before isEnabled by name, whatever order the fields were set in.
         c.asyncSetSensorsMaskCtrlData({mask}, recorder<bool>(o));
       },
       "POST", "/corvanta/sensor/setsensorsmaskctrldata",
       "{\"mask_ctrl_data\":[{\"id\":1,\"isAlways\":true,\"isEnabled\":false}]}\n",
       jsonAnswer("true"), deliversFlag(true)});
  add({"asyncGetSensorsBriefInfo",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncGetSensorsBriefInfo(recorder<std::vector<nubo::core::SensorBriefInfo> >(o));
       },
       "GET", "/corvanta/sensor/getsensorsbriefinfo", "",
       jsonAnswer(R"([{"id":1,"type":"sonar","isEnabled":true,"maskPermanencyType":"Always"}])"),
       delivers<std::vector<nubo::core::SensorBriefInfo> >(
           [](const std::vector<nubo::core::SensorBriefInfo>& infos) {
             ASSERT_EQ(1u, infos.size());
             EXPECT_EQ(1, infos[0].id);
             // Both the sensor type and the mask's permanency arrive as words here, "sonar" and
             // "Always", the latter with a capital letter that the reader has to accept.
             EXPECT_EQ(nubo::core::SensorTypeSonar, infos[0].type);
             EXPECT_TRUE(infos[0].isEnabled);
             EXPECT_EQ(nubo::core::SensorMaskDataPermanencyTypeAlways, infos[0].maskPermanencyType);
           })});
  // The topic names the resource.
  add({"asyncPublishSensorData",
       [](HttpsClient& c, const CompletionPtr& o) {
         // The topic goes into the path only. The body holds the data and its type, so the topic
         // is not repeated there.
         c.asyncPublishSensorData("odometry", "frame", parseJson(R"({"w":2})"), recorder<Void>(o));
       },
       "POST", "/corvanta/sensor/data/odometry", "{\"data\":{\"w\":2},\"datatype\":\"frame\"}\n",
       jsonAnswer(""), deliversNothing()});
  // A topic keeps its own '/' separators; each piece is escaped on its own.
  add({"asyncPublishSensorData_TopicWithSegments",
       [](HttpsClient& c, const CompletionPtr& o) {
         // The data may be any JSON value, here the plain number 7, and is placed under "data"
         // unchanged.
         c.asyncPublishSensorData("sensors/2/flatten_depth_camera_scan", "scan", Json::Value(7),
                                  recorder<Void>(o));
       },
       "POST", "/corvanta/sensor/data/sensors/2/flatten_depth_camera_scan",
       "{\"data\":7,\"datatype\":\"scan\"}\n", jsonAnswer(""), deliversNothing()});
  // Nothing in a topic can climb out of the resource or add a query.
  add({"asyncPublishSensorData_TopicCannotLeaveItsResource",
       [](HttpsClient& c, const CompletionPtr& o) {
         // The topic is cut at each '/', then escaped piece by piece: ".." becomes %2E%2E, "."
         // becomes %2E and "a b?c=1#f" becomes a%20b%3Fc%3D1%23f. Usual percent-encoding leaves
         // dots alone, so pieces made only of dots need handling of their own; otherwise a server
         // or proxy could resolve them as steps up the path. Null data is still sent, as an
         // explicit null.
         c.asyncPublishSensorData("../../x/./a b?c=1#f", "t", Json::Value(), recorder<Void>(o));
       },
       "POST", "/corvanta/sensor/data/%2E%2E/%2E%2E/x/%2E/a%20b%3Fc%3D1%23f",
       "{\"data\":null,\"datatype\":\"t\"}\n", jsonAnswer(""), deliversNothing()});
  // An empty topic leaves the path ending in '/'.
  add({"asyncPublishSensorData_EmptyTopic",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncPublishSensorData("", "t", Json::Value(1), recorder<Void>(o));
       },
       "POST", "/corvanta/sensor/data/", "{\"data\":1,\"datatype\":\"t\"}\n", jsonAnswer(""),
       deliversNothing()});

  // Services.
  add({"asyncGetStatistics",
       [](HttpsClient& c, const CompletionPtr& o) {
         // The option is sent as its number, 1. The answer's shape is left to the agent, so the
         // caller receives the whole JSON value.
         c.asyncGetStatistics(nubo::features::statistics_provider::StatisticsOptionOdometry,
                              recorder<Json::Value>(o));
       },
       "POST", "/corvanta/statisticsprovider/getstatistics", "{\"option\":1}\n",
       jsonAnswer(R"({"odometry":12.5})"), deliversJson(R"({"odometry":12.5})")});
  add({"asyncCustomerLogRequest",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncCustomerLogRequest("fetch", parseJson(R"({"from":3})"), recorder<Json::Value>(o));
       },
       "GET", "/corvanta/logs/customer_log", "{\"args\":{\"from\":3},\"command\":\"fetch\"}\n",
       jsonAnswer(R"({"logs":[],"seq":4})"), deliversJson(R"({"logs":[],"seq":4})")});
  // The command names the resource and the arguments are the body itself.
  add({"asyncDiagnosisRequest",
       [](HttpsClient& c, const CompletionPtr& o) {
         // The slash in the command stays a separator, giving two path segments, as with a sensor
         // topic. The caller passes no device: the "0000" in the path is supplied by the client.
         c.asyncDiagnosisRequest("snapshot/update", parseJson(R"({"id":4})"),
                                 recorder<Json::Value>(o));
       },
       "POST", "/corvanta/api/device/0000/diagnosis/snapshot/update", "{\"id\":4}\n",
       jsonAnswer(R"({"snapshot":9})"), deliversJson(R"({"snapshot":9})")});
  add({"asyncDiagnosisRequest_NullArgs",
       [](HttpsClient& c, const CompletionPtr& o) {
         // Null arguments mean no body at all, not the text "null". This differs from null sensor
         // data, which sits inside an object and is written out. The array answer shows that the
         // result need not be an object.
         c.asyncDiagnosisRequest("stats", Json::Value(), recorder<Json::Value>(o));
       },
       "POST", "/corvanta/api/device/0000/diagnosis/stats", "", jsonAnswer("[1,\"two\"]"),
       deliversJson("[1,\"two\"]")});
  add({"asyncDiagnosisRequest_EmptyArgs",
       [](HttpsClient& c, const CompletionPtr& o) {
         // An empty object is treated like null: the body is empty, not "{}". The answer null is
         // itself a valid result and must be delivered as a null value, not reported as an error.
         c.asyncDiagnosisRequest("stats", Json::Value(Json::objectValue), recorder<Json::Value>(o));
       },
       "POST", "/corvanta/api/device/0000/diagnosis/stats", "", jsonAnswer("null"),
       deliversJson("null")});
  add({"asyncDiagnosisRequest_CommandCannotLeaveItsResource",
       [](HttpsClient& c, const CompletionPtr& o) {
         // Left unescaped, the ".." would cancel "diagnosis" and the path would resolve to
         // /corvanta/api/device/0000/firmware/start-update, the very resource that starts an
         // update below. As %2E%2E it stays an ordinary name, and the escaped '?' keeps "now" from
         // becoming a query.
         c.asyncDiagnosisRequest("../firmware/start-update?now", Json::Value(),
                                 recorder<Json::Value>(o));
       },
       "POST", "/corvanta/api/device/0000/diagnosis/%2E%2E/firmware/start-update%3Fnow", "",
       jsonAnswer("{}"), deliversJson("{}")});

  // Firmware updates.
  add({"asyncGetUpdateInfo",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncGetUpdateInfo(recorder<po::UpdateInfo>(o));
       },
       "GET", "/corvanta/api/device/0000/firmware/info", "",
       jsonAnswer(R"({"current_version":"1.0","new_version":"1.1",)"
                  R"("new_version_change_log":"fixes","new_version_release_date":"2026-01-02"})"),
       delivers<po::UpdateInfo>([](const po::UpdateInfo& u) {
         EXPECT_EQ("1.0", u.current_version);
         EXPECT_EQ("1.1", u.new_version);
         EXPECT_EQ("fixes", u.new_version_change_log);
         EXPECT_EQ("2026-01-02", u.new_version_release_date);
       })});
  add({"asyncStartFirmwareUpdate",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncStartFirmwareUpdate(recorder<bool>(o));
       },
       "PUT", "/corvanta/api/device/0000/firmware/start-update", "", jsonAnswer("true"),
       deliversFlag(true)});
  add({"asyncGetFirmwareUpdateProgress",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncGetFirmwareUpdateProgress(recorder<po::UpdateProgress>(o));
       },
       "GET", "/corvanta/api/device/0000/firmware/progress", "",
       jsonAnswer(R"({"current_step":2,"current_step_name":"flash","current_step_progess":40,)"
                  R"("total_steps":5,"status":1})"),
       delivers<po::UpdateProgress>([](const po::UpdateProgress& p) {
         EXPECT_EQ(2, p.current_step);
         EXPECT_EQ("flash", p.current_step_name);
         // The answer's member is spelled "current_step_progess", unlike the field. The reader
         // must look for the agent's spelling, so tidying the name on one side only would lose the
         // value.
         EXPECT_EQ(40u, p.current_step_progress);
         EXPECT_EQ(5u, p.total_steps);
         EXPECT_EQ(1, p.status);
       })});

  // Scheduled tasks, addressed by their id in decimal.
  add({"asyncAddScheduledTask",
       [](HttpsClient& c, const CompletionPtr& o) {
         // The separate date fields are joined into one UTC date with zero padding: month 5, day
         // 6, hour 7 and minute 8 become 2024-05-06T07:08:00Z.
         c.asyncAddScheduledTask(task(12, "sweep"), recorder<bool>(o));
       },
       "POST", "/corvanta/api/device/0000/scheduled-tasks", kTaskText + "\n", jsonAnswer("true"),
       deliversFlag(true)});
  add({"asyncGetScheduledTasks",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncGetScheduledTasks(recorder<std::vector<po::ScheduledTask> >(o));
       },
       "GET", "/corvanta/api/device/0000/scheduled-tasks", "",
       jsonAnswer("[" + kTaskText + "," + kStoredTaskText + "]"),
       delivers<std::vector<po::ScheduledTask> >([](const std::vector<po::ScheduledTask>& tasks) {
         // Two different tasks in one answer check that each entry is decoded on its own and that
         // the order of the list is kept.
         ASSERT_EQ(2u, tasks.size());
         EXPECT_EQ("sweep", tasks[0].task);
         EXPECT_EQ(2024, tasks[0].year);
         EXPECT_EQ(8, tasks[0].minute);
         expectStoredTask(tasks[1]);
       })});
  add({"asyncGetScheduledTasks_None",
       [](HttpsClient& c, const CompletionPtr& o) {
         // An empty list is a normal answer: the call succeeds with no tasks, in contrast to
         // asking for a single unknown task, which fails.
         c.asyncGetScheduledTasks(recorder<std::vector<po::ScheduledTask> >(o));
       },
       "GET", "/corvanta/api/device/0000/scheduled-tasks", "", jsonAnswer("[]"),
       delivers<std::vector<po::ScheduledTask> >(
           [](const std::vector<po::ScheduledTask>& tasks) { EXPECT_TRUE(tasks.empty()); })});
  add({"asyncGetScheduledTask",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncGetScheduledTask(12, recorder<po::ScheduledTask>(o));
       },
       "GET", "/corvanta/api/device/0000/scheduled-tasks/12", "", jsonAnswer(kStoredTaskText),
       delivers<po::ScheduledTask>(expectStoredTask)});
  add({"asyncGetScheduledTask_NegativeId",
       [](HttpsClient& c, const CompletionPtr& o) {
         // Ids are signed, and the minus sign goes into the path unescaped.
         c.asyncGetScheduledTask(-4, recorder<po::ScheduledTask>(o));
       },
       "GET", "/corvanta/api/device/0000/scheduled-tasks/-4", "", jsonAnswer(kStoredTaskText),
       delivers<po::ScheduledTask>(expectStoredTask)});
  // A task the agent does not know is an error, not a blank task.
  add({"asyncGetScheduledTask_Unknown",
       [](HttpsClient& c, const CompletionPtr& o) {
         // The callback must see the 404 together with a default record, id 0 and empty text. In
         // particular the id asked for, 99, must not be filled in, or a caller could take the
         // result for a real task.
         c.asyncGetScheduledTask(99, recorder<po::ScheduledTask>(o));
       },
       "GET", "/corvanta/api/device/0000/scheduled-tasks/99", "", jsonAnswer("", 404),
       fails<po::ScheduledTask>(404, [](const po::ScheduledTask& t) {
         EXPECT_EQ(0, t.id);
         EXPECT_EQ("", t.task);
       })});
  // The answer is the task as the agent stored it, which may differ.
  add({"asyncUpdateScheduledTask",
       [](HttpsClient& c, const CompletionPtr& o) {
         // The id from the record is used twice, as the last path segment and inside the body, so
         // both are taken from the one argument and cannot disagree.
         c.asyncUpdateScheduledTask(task(12, "sweep"), recorder<po::ScheduledTask>(o));
       },
       "PUT", "/corvanta/api/device/0000/scheduled-tasks/12", kTaskText + "\n",
       jsonAnswer(kStoredTaskText), delivers<po::ScheduledTask>(expectStoredTask)});
  add({"asyncDeleteScheduledTask",
       [](HttpsClient& c, const CompletionPtr& o) {
         // The answer false comes with a success status, so it reaches the caller as a value and
         // is not turned into an error.
         c.asyncDeleteScheduledTask(12, recorder<bool>(o));
       },
       "DELETE", "/corvanta/api/device/0000/scheduled-tasks/12", "", jsonAnswer("false"),
       deliversFlag(false)});
  return cases;
}

// Adds nothing to the shared fixture but a name. TEST_P and the instantiation below register under
// it, which keeps these cases apart from other suites built on RestOperationTest.
class HttpsClientSystemTest : public RestOperationTest {};

// One body serves the whole table: gtest runs it once for each case, with a new fixture object
// each time, and runCase does the call and the comparisons. A new operation therefore needs only a
// new entry in systemCases.
TEST_P(HttpsClientSystemTest, SendsItsRequestAndDeliversTheAnswer) { runCase(GetParam()); }

// ValuesIn copies the cases out of the returned vector, so the temporary may be destroyed. The
// last argument supplies the name of each instance; gtest accepts only letters, digits and
// underscores there, which is why the suffixes are joined with '_'.
INSTANTIATE_TEST_SUITE_P(Operations, HttpsClientSystemTest, ::testing::ValuesIn(systemCases()),
                         nubo::testing::restCaseName);

}  // namespace
