// The system resource feature over the transport interface: every operation
// against the recording transport, the firmware image files, and a few
// operations over the controller client against a fake controller.

#include "nubo/robot_platforms/corvanta_system_resource_impl.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <json/json.h>

#include "allocation_watch.h"
#include "core/laser_point.h"
#include "fifo.h"
#include "features/platform_objects_json.h"
#include "log_capture.h"
#include "system/serialization/json/json_helpers.h"
#include "system/util/file_utils.h"
#include "system_feature_test_support.h"
#include "temp_dir_test.h"

namespace {

namespace sr = nubo::features::system_resource;
namespace po = nubo::robot_platforms::detail::objects;
namespace ro = nubo::robot_platforms::objects;
namespace json = nubo::system::serialization::json;
using nubo::robot_platforms::corvanta::Error;
using nubo::robot_platforms::detail::CorvantaSystemResourceImpl;
using nubo::testing::call;
using nubo::testing::callWith;
using nubo::testing::CompletionThread;
using nubo::testing::ConnectedClientTest;
using nubo::testing::FeatureCase;
using nubo::testing::parseJson;
using nubo::testing::RecordingTransport;
using nubo::testing::thenCheck;
using nubo::testing::Thrown;
using nubo::testing::thrownBy;
using nubo::testing::throws;

typedef nubo::features::detail::SystemResourceImpl Subject;
typedef FeatureCase<Subject> Case;
typedef std::vector<unsigned char> Bytes;
typedef std::map<std::string, std::string> Options;

Json::Value bytesForm(const Bytes& bytes) { return json::Serializer<Bytes>::serialize(bytes); }

Json::Value list(const Json::Value& only) {
  Json::Value out(Json::arrayValue);
  out.append(only);
  return out;
}

po::SystemResourceInfo resourceInfo() {
  po::SystemResourceInfo info;
  info.battery_percentage = 80;
  info.board_temperature = 25;
  info.is_charging = true;
  info.dcin_connected = false;
  info.on_dock = false;
  return info;
}

sr::PowerStatus powerStatus() {
  sr::PowerStatus status;
  status.isDCConnected = true;
  status.dockingStatus = sr::DockingStatusOnDock;
  status.isCharging = true;
  status.batteryPercentage = 55;
  status.sleepMode = sr::SleepModeAwake;
  status.powerStage = sr::PowerStageRunning;
  return status;
}

// A successful request with `reply`, the operation's answer checked by `act`.
template <class T>
Case replyCase(const std::string& name, const std::string& operation, const T& reply,
               const std::function<void(Subject&)>& act, const std::string& arguments = "[]") {
  return Case{name,
              [operation, reply](RecordingTransport& t) {
                t.setReply(operation, reply, CompletionThread::Worker);
              },
              act,
              {call(operation, arguments)},
              {}};
}

// A successful request without a value.
Case doneCase(const std::string& name, const std::string& operation,
              const std::function<void(Subject&)>& act, const std::string& arguments = "[]") {
  return Case{name,
              [operation](RecordingTransport& t) { t.setSuccess(operation); },
              act,
              {call(operation, arguments)},
              {}};
}

std::vector<Case> identityAndPowerCases() {
  std::vector<Case> c;
  c.push_back(Case{"IdentityAndLifecycleSendNothing",
                   nullptr,
                   [](Subject& s) {
                     EXPECT_EQ("nubo.features.system_resource", s.featureId());
                     EXPECT_EQ("System resource of robots", s.description());
                     EXPECT_TRUE(s.dependencies().empty());
                     EXPECT_TRUE(s.initialize());
                     EXPECT_TRUE(s.finalize());
                   },
                   {},
                   {}});
  // The four figures come from the system-resource record, never from the
  // transport's dedicated operations.
  c.push_back(replyCase("BatteryPercentageFromTheSystemResource", "asyncGetSystemResource",
                        resourceInfo(),
                        [](Subject& s) { EXPECT_EQ(80, s.getBatteryPercentage()); }));
  c.push_back(replyCase("ChargingFromTheSystemResource", "asyncGetSystemResource", resourceInfo(),
                        [](Subject& s) { EXPECT_TRUE(s.getBatteryIsCharging()); }));
  c.push_back(replyCase("DCFromTheSystemResource", "asyncGetSystemResource", resourceInfo(),
                        [](Subject& s) { EXPECT_FALSE(s.getDCIsConnected()); }));
  c.push_back(replyCase("BoardTemperatureFromTheSystemResource", "asyncGetSystemResource",
                        resourceInfo(),
                        [](Subject& s) { EXPECT_EQ(25, s.getBoardTemperature()); }));
  c.push_back(Case{"BatteryPercentageFailureThrows",
                   [](RecordingTransport& t) {
                     t.setError("asyncGetSystemResource", make_error_code(Error::ConnectionLost));
                   },
                   [](Subject& s) { s.getBatteryPercentage(); },
                   {call("asyncGetSystemResource")},
                   throws("ConnectionLostException", "connection lost")});

  c.push_back(replyCase("PowerStatusAsTheRobotReportsIt", "asyncGetPowerStatus", powerStatus(),
                        [](Subject& s) {
                          const sr::PowerStatus p = s.getPowerStatus();
                          EXPECT_TRUE(p.isDCConnected);
                          EXPECT_EQ(sr::DockingStatusOnDock, p.dockingStatus);
                          EXPECT_TRUE(p.isCharging);
                          EXPECT_EQ(55, p.batteryPercentage);
                          EXPECT_EQ(sr::SleepModeAwake, p.sleepMode);
                          EXPECT_EQ(sr::PowerStageRunning, p.powerStage);
                        }));
  c.push_back(Case{"PowerStatusFallsBackToTheSystemResource",
                   [](RecordingTransport& t) {
                     t.setError("asyncGetPowerStatus", make_error_code(Error::UnsupportedCommand),
                                CompletionThread::Worker);
                     po::SystemResourceInfo info = resourceInfo();
                     info.dcin_connected = true;
                     t.setReply("asyncGetSystemResource", info, CompletionThread::Worker);
                   },
                   [](Subject& s) {
                     const sr::PowerStatus p = s.getPowerStatus();
                     EXPECT_TRUE(p.isDCConnected);
                     EXPECT_TRUE(p.isCharging);
                     EXPECT_EQ(80, p.batteryPercentage);
                     EXPECT_EQ(sr::DockingStatusUnknown, p.dockingStatus);
                     EXPECT_EQ(sr::SleepModeUnknown, p.sleepMode);
                     EXPECT_EQ(sr::PowerStageUnknown, p.powerStage);
                   },
                   {call("asyncGetPowerStatus"), call("asyncGetSystemResource")},
                   {}});
  c.push_back(Case{"PowerStatusFallbackFailureThrows",
                   [](RecordingTransport& t) {
                     t.setError("asyncGetPowerStatus", make_error_code(Error::UnsupportedCommand));
                     t.setError("asyncGetSystemResource", make_error_code(Error::OperationFail));
                   },
                   [](Subject& s) { s.getPowerStatus(); },
                   {call("asyncGetPowerStatus"), call("asyncGetSystemResource")},
                   throws("OperationFailException", "operation fail")});
  c.push_back(Case{"PowerStatusOtherFailureHasNoFallback",
                   [](RecordingTransport& t) {
                     t.setError("asyncGetPowerStatus", make_error_code(Error::ConnectionTimeout));
                     t.setReply("asyncGetSystemResource", resourceInfo());
                   },
                   [](Subject& s) { s.getPowerStatus(); },
                   {call("asyncGetPowerStatus")},
                   throws("ConnectionTimeOutException", "connection timeout")});
  return c;
}

std::vector<Case> deviceCases() {
  std::vector<Case> c;
  c.push_back(doneCase("WakeUp", "asyncWakeUp", [](Subject& s) { s.wakeUp(); }));
  {
    po::CorvantaTavVersionInfo version;
    version.timestamp = 99;
    version.tav_version = "1.2.3";
    c.push_back(
        replyCase("TavVersionIsTheWholeRecord", "asyncGetTAVVersion", version, [](Subject& s) {
          const po::CorvantaTavVersionInfo v = s.getTAVVersion();
          EXPECT_EQ("1.2.3", v.tav_version);
          EXPECT_EQ(99u, v.timestamp);
        }));
  }
  c.push_back(replyCase(
      "LaserScan", "asyncGetLaserScan",
      sr::LaserScan(std::vector<nubo::core::LaserPoint>{nubo::core::LaserPoint(1.5f, 0.25f, true)}),
      [](Subject& s) {
        const sr::LaserScan scan = s.getLaserScan();
        ASSERT_EQ(1u, scan.getLaserPoints().size());
        EXPECT_EQ(1.5f, scan.getLaserPoints()[0].distance());
      }));
  c.push_back(replyCase(
      "RestartModule", "asyncRestartModule", true,
      [](Subject& s) { EXPECT_TRUE(s.restartModule(sr::RestartModeHard)); }, "[1]"));
  c.push_back(replyCase(
      "SetSystemParameterRefusedIsFalse", "asyncSetSystemParameter", false,
      [](Subject& s) { EXPECT_FALSE(s.setSystemParameter("volume", "7")); }, R"(["volume","7"])"));
  c.push_back(replyCase(
      "GetSystemParameter", "asyncGetSystemParameterVal", std::string("7"),
      [](Subject& s) { EXPECT_EQ("7", s.getSystemParameter("volume")); }, R"(["volume"])"));
  c.push_back(replyCase(
      "ShutdownCorvcore", "asyncShutdownCorvcore", true,
      [](Subject& s) {
        nubo::core::CorvcoreShutdownParam param;
        param.restartTimeIntervalMinute() = 15;
        EXPECT_TRUE(s.shutdownCorvcore(param));
      },
      R"([{"restartTimeIntervalMinute":15}])"));
  {
    sr::DeviceInfo info;
    info.deviceID() = "D1";
    info.modelID() = 4;
    c.push_back(replyCase("DeviceInfo", "asyncGetDeviceInfo", info, [](Subject& s) {
      const sr::DeviceInfo d = s.getDeviceInfo();
      EXPECT_EQ("D1", d.deviceID());
      EXPECT_EQ(4, d.modelID());
    }));
  }
  c.push_back(doneCase(
      "StartCalibration", "asyncStartCalibration",
      [](Subject& s) { s.startCalibration(sr::CalibrationType(3)); }, "[3]"));
  {
    sr::BaseHealthInfo health;
    health.hasError = true;
    health.baseError.resize(1);
    health.baseError[0].id = 12;
    c.push_back(replyCase("RobotHealth", "asyncGetRobotHealth", health, [](Subject& s) {
      const sr::BaseHealthInfo h = s.getRobotHealth();
      EXPECT_TRUE(h.hasError);
      ASSERT_EQ(1u, h.baseError.size());
      EXPECT_EQ(12, h.baseError[0].id);
    }));
  }
  c.push_back(doneCase(
      "ClearRobotHealth", "asyncClearRobotHealth", [](Subject& s) { s.clearRobotHealth(-4); },
      "[-4]"));
  return c;
}

std::vector<Case> networkAndConfigurationCases() {
  std::vector<Case> c;
  // The options travel unchanged and unchecked: the platform facade decides
  // what a complete configuration is.
  c.push_back(replyCase(
      "ConfigurateNetworkSendsModeAndOptions", "asyncConfigurateNetwork", true,
      [](Subject& s) {
        EXPECT_TRUE(s.configurateNetwork(sr::NetworkMode(1),
                                         Options{{"ssid", "lab"}, {"password", "s3cret"}}));
      },
      R"([1,{"password":"s3cret","ssid":"lab"}])"));
  c.push_back(replyCase(
      "ConfigurateNetworkWithoutOptions", "asyncConfigurateNetwork", false,
      [](Subject& s) { EXPECT_FALSE(s.configurateNetwork(sr::NetworkMode(1), Options())); },
      R"([1,{}])"));
  {
    sr::NetworkStatus status;
    status.options["ip"] = "10.0.0.2";
    c.push_back(replyCase("NetworkStatus", "asyncGetNetworkStatus", status, [](Subject& s) {
      EXPECT_EQ((Options{{"ip", "10.0.0.2"}}), s.getNetworkStatus().options);
    }));
  }
  c.push_back(replyCase(
      "StartHeartBeatReturnsTheTokenUnchanged", "asyncStartHeartBeat", 4294967295u,
      [](Subject& s) { EXPECT_EQ(4294967295u, s.startHeartBeat(1500)); }, "[1500]"));
  c.push_back(doneCase(
      "RefreshHeartBeat", "asyncRefreshHeartBeat",
      [](Subject& s) { s.refreshHeartBeat(4294967295u); }, "[4294967295]"));
  c.push_back(doneCase(
      "StopHeartBeat", "asyncStopHeartBeat", [](Subject& s) { s.stopHeartBeat(0); }, "[0]"));
  c.push_back(replyCase("BinaryConfig", "asyncGetBinaryConfig", std::string("{\"a\":1}"),
                        [](Subject& s) { EXPECT_EQ("{\"a\":1}", s.getBinaryConfig()); }));
  c.push_back(replyCase("RobotConfig", "asyncGetRobotConfig", std::string("{\"b\":2}"),
                        [](Subject& s) { EXPECT_EQ("{\"b\":2}", s.getRobotConfig()); }));
  c.push_back(replyCase(
      "UpdateBinaryConfig", "asyncUpdateBinaryConfig", true,
      [](Subject& s) { EXPECT_TRUE(s.updateBinaryConfig(parseJson(R"({"speed":0.5})"))); },
      R"([{"speed":0.5}])"));
  c.push_back(replyCase(
      "UpdateRobotConfig", "asyncUpdateRobotConfig", false,
      [](Subject& s) { EXPECT_FALSE(s.updateRobotConfig(parseJson(R"({"key":"k3y"})"))); },
      R"([{"key":"k3y"}])"));
  c.push_back(doneCase("VoiceRespond", "asyncVoiceRespond", [](Subject& s) { s.voiceRespond(); }));
  return c;
}

std::vector<Case> imageEventAndLidarCases() {
  std::vector<Case> c;
  {
    const Bytes image{0x7F, 0x45, 0x4C, 0x46, 0, 0, 0, 1};
    c.push_back(Case{"FirmwareImageBytesAreSentAsTheyAre",
                     [](RecordingTransport& t) { t.setSuccess("asyncStartFirmwareUpgrade"); },
                     [image](Subject& s) { s.startFirmwareUpgrade(image); },
                     {callWith("asyncStartFirmwareUpgrade", list(bytesForm(image)))},
                     {}});
  }
  c.push_back(Case{"FirmwareImageBytesRefused",
                   [](RecordingTransport& t) {
                     t.setError("asyncStartFirmwareUpgrade", make_error_code(Error::OutOfResource));
                   },
                   [](Subject& s) { s.startFirmwareUpgrade(Bytes{1}); },
                   {callWith("asyncStartFirmwareUpgrade", list(bytesForm(Bytes{1})))},
                   throws("OutOfResourceException", "out of resource")});
  c.push_back(doneCase(
      "SendInternalEvent", "asyncSendInternalEvent",
      [](Subject& s) {
        s.sendInternalEvent(nubo::features::InternalEventMessage(7, parseJson(R"({"a":1})")));
      },
      R"([{"internal_event":7,"args":{"a":1}}])"));
  {
    sr::OperationAuditLog record;
    record.content = "login";
    c.push_back(replyCase("OperationAuditLogs", "asyncGetOperationAuditLogs",
                          std::vector<sr::OperationAuditLog>{record}, [](Subject& s) {
                            const std::vector<sr::OperationAuditLog> logs =
                                s.getOperationAuditLogs();
                            ASSERT_EQ(1u, logs.size());
                            EXPECT_EQ("login", logs[0].content);
                          }));
  }
  c.push_back(replyCase(
      "BeginLidarAutoTweak", "asyncBeginLidarAutoTweak", sr::LidarAutoTweakRequestResult(2),
      [](Subject& s) { EXPECT_EQ(2, static_cast<int>(s.beginLidarAutoTweak())); }));
  c.push_back(
      replyCase("LidarAutoTweakStatus", "asyncGetLidarAutoTweakStatus", sr::LidarAutoTweakStatus(4),
                [](Subject& s) { EXPECT_EQ(4, static_cast<int>(s.getLidarAutoTweakStatus())); }));
  c.push_back(replyCase("AcceptLidarTweakResult", "asyncAcceptLidarTweakResult", true,
                        [](Subject& s) { EXPECT_TRUE(s.acceptLidarTweakResult()); }));
  c.push_back(doneCase("ResetLidarTweakResult", "asyncResetLidarTweakResult",
                       [](Subject& s) { s.resetLidarTweakResult(); }));
  c.push_back(doneCase("CancelLidarAutoTweak", "asyncCancelLidarTweak",
                       [](Subject& s) { s.cancelLidarAutoTweak(); }));
  return c;
}

// The KBUS exchange: its payload checks come before anything is sent.
std::vector<Case> kbusCases() {
  static const unsigned char kPayload[] = {1, 2, 3, 4, 5};
  Json::Value request(Json::objectValue);
  request["payload"] = bytesForm(Bytes{1, 2, 3});
  const Json::Value sent = list(request);
  const Bytes before{7, 7};

  std::vector<Case> c;
  c.push_back(Case{"KbusNullPayloadIsRefused",
                   nullptr,
                   [before](Subject& s) {
                     Bytes reply = before;
                     thenCheck([&] { s.sendAndRecvUserDefinedKBUSMessage(nullptr, 4, reply); },
                               [&] { EXPECT_EQ(before, reply); });
                   },
                   {},
                   throws("InvalidArgumentsException", "payload: null pointer")});
  c.push_back(Case{"KbusNullPayloadOfSizeZeroIsRefusedAsNull",
                   nullptr,
                   [before](Subject& s) {
                     Bytes reply = before;
                     thenCheck([&] { s.sendAndRecvUserDefinedKBUSMessage(nullptr, 0, reply); },
                               [&] { EXPECT_EQ(before, reply); });
                   },
                   {},
                   throws("InvalidArgumentsException", "payload: null pointer")});
  c.push_back(Case{"KbusSizeZeroIsRefused",
                   nullptr,
                   [before](Subject& s) {
                     Bytes reply = before;
                     thenCheck([&] { s.sendAndRecvUserDefinedKBUSMessage(kPayload, 0, reply); },
                               [&] { EXPECT_EQ(before, reply); });
                   },
                   {},
                   throws("InvalidArgumentsException", "payloadsize: wrong size")});
  c.push_back(Case{"KbusSendsSizeBytesAndReturnsTheAnswer",
                   [](RecordingTransport& t) {
                     ro::ResponseUserDefinedObject response;
                     response.payload = {9, 8};
                     response.result = -1;
                     t.setReply("asyncSendAndRecvUserDefinedKBUSMessage", response,
                                CompletionThread::Worker);
                   },
                   [before](Subject& s) {
                     Bytes reply = before;
                     EXPECT_EQ(-1, s.sendAndRecvUserDefinedKBUSMessage(kPayload, 3, reply));
                     EXPECT_EQ((Bytes{9, 8}), reply);
                   },
                   {callWith("asyncSendAndRecvUserDefinedKBUSMessage", sent)},
                   {}});
  c.push_back(Case{"KbusAnswerWithoutPayloadLeavesTheReplyEmpty",
                   [](RecordingTransport& t) {
                     ro::ResponseUserDefinedObject response;
                     response.result = 3;
                     t.setReply("asyncSendAndRecvUserDefinedKBUSMessage", response);
                   },
                   [before](Subject& s) {
                     Bytes reply = before;
                     thenCheck([&] { s.sendAndRecvUserDefinedKBUSMessage(kPayload, 3, reply); },
                               [&] { EXPECT_TRUE(reply.empty()); });
                   },
                   {callWith("asyncSendAndRecvUserDefinedKBUSMessage", sent)},
                   throws("OperationFailException", "wrong size")});
  c.push_back(Case{"KbusFailedRequestLeavesTheReplyEmpty",
                   [](RecordingTransport& t) {
                     t.setError("asyncSendAndRecvUserDefinedKBUSMessage",
                                make_error_code(Error::RequestTimeout));
                   },
                   [before](Subject& s) {
                     Bytes reply = before;
                     thenCheck([&] { s.sendAndRecvUserDefinedKBUSMessage(kPayload, 3, reply); },
                               [&] { EXPECT_TRUE(reply.empty()); });
                   },
                   {callWith("asyncSendAndRecvUserDefinedKBUSMessage", sent)},
                   throws("RequestTimeOutException", "request timeout")});
  return c;
}

std::vector<Case> cases() {
  std::vector<Case> all;
  for (const auto& group : {identityAndPowerCases(), deviceCases(), networkAndConfigurationCases(),
                            imageEventAndLidarCases(), kbusCases()}) {
    all.insert(all.end(), group.begin(), group.end());
  }
  return all;
}

class SystemResourceTable : public ::testing::TestWithParam<Case> {};

TEST_P(SystemResourceTable, Operation) {
  nubo::testing::runFeatureCase(GetParam(), [](const boost::shared_ptr<RecordingTransport>& t) {
    return boost::shared_ptr<Subject>(boost::make_shared<CorvantaSystemResourceImpl>(t));
  });
}

INSTANTIATE_TEST_SUITE_P(CorvantaSystemResourceImpl, SystemResourceTable,
                         ::testing::ValuesIn(cases()), nubo::testing::caseName<Subject>);

// ---------------------------------------------------------------------------
// Firmware image files

// Records where the image bytes that reach the transport live, so that a
// test can tell whether they were copied on the way.
class ImageAddressTransport : public RecordingTransport {
public:
  void asyncStartFirmwareUpgrade(
      std::vector<unsigned char> const& image,
      nubo::robot_platforms::detail::Callback<nubo::system::util::Void>::type callback) override {
    imageData = image.data();
    imageSize = image.size();
    callback(boost::system::error_code());
  }

  const unsigned char* imageData = nullptr;
  std::size_t imageSize = 0;
};

// Overrides the byte overload, as the agent platform may: the path
// overload must reach it.
class ByteOverloadWatch : public CorvantaSystemResourceImpl {
public:
  explicit ByteOverloadWatch(const boost::shared_ptr<RecordingTransport>& client)
      : CorvantaSystemResourceImpl(client) {}

  using CorvantaSystemResourceImpl::startFirmwareUpgrade;
  void startFirmwareUpgrade(const std::vector<unsigned char>& image) override {
    ++calls;
    seenData = image.data();
    CorvantaSystemResourceImpl::startFirmwareUpgrade(image);
  }

  int calls = 0;
  const unsigned char* seenData = nullptr;
};

class FirmwareImageFileTest : public nubo::testing::TempDirTest {
protected:
  FirmwareImageFileTest()
      : TempDirTest("firmware_image"), transport(boost::make_shared<RecordingTransport>()) {}

  void SetUp() override {
    TempDirTest::SetUp();
    transport->setSuccess("asyncStartFirmwareUpgrade");
  }

  boost::shared_ptr<RecordingTransport> transport;
};

TEST_F(FirmwareImageFileTest, AnImageThatCannotBeReadInFullIsRefusedAndNothingIsSent) {
  ASSERT_TRUE(nubo::system::util::write_all_bytes(path("empty.bin"), nullptr, 0));
  struct Row {
    const char* name;
    std::string file;
    const char* message;
  };
  const Row rows[] = {
      {"missing", path("missing.bin"), "cannot read the firmware image file "},
      {"directory", dir_, "cannot read the firmware image file "},
      {"empty", path("empty.bin"), "the firmware image file "},
  };
  CorvantaSystemResourceImpl resource(transport);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Thrown thrown = thrownBy([&] { resource.startFirmwareUpgrade(row.file); });
    EXPECT_EQ("InvalidArgumentsException", thrown.type);
    EXPECT_EQ(0u, thrown.message.find(row.message)) << thrown.message;
    EXPECT_NE(std::string::npos, thrown.message.find(row.file)) << thrown.message;
  }
  EXPECT_TRUE(transport->calls().empty());
}

TEST_F(FirmwareImageFileTest, AFifoIsRefusedAtOnceAndNothingIsSent) {
  const nubo::testing::Fifo fifo(path("image.fifo"));
  ASSERT_TRUE(fifo.made());
  CorvantaSystemResourceImpl resource(transport);
  Thrown thrown;
  EXPECT_TRUE(fifo.returnsWithin([&] {
    thrown = thrownBy([&] { resource.startFirmwareUpgrade(fifo.path()); });
  }));
  EXPECT_EQ("InvalidArgumentsException", thrown.type);
  EXPECT_EQ("cannot read the firmware image file " + fifo.path(), thrown.message);
  EXPECT_TRUE(transport->calls().empty());
}

TEST_F(FirmwareImageFileTest, TheWholeFileGoesToTheByteOverload) {
  const Bytes image{0x7F, 0x45, 0x4C, 0x46, 0, 0x81, 0x7F, 0};
  ASSERT_TRUE(nubo::system::util::write_all_bytes(path("fw.bin"), image));
  ByteOverloadWatch resource(transport);
  resource.startFirmwareUpgrade(path("fw.bin"));
  EXPECT_EQ(1, resource.calls);
  ASSERT_EQ(1u, transport->callCount("asyncStartFirmwareUpgrade"));
  EXPECT_EQ(image, transport->lastCall("asyncStartFirmwareUpgrade").value<Bytes>(0));
}

TEST_F(FirmwareImageFileTest, ALargeImageIsReadOnceAndNotCopied) {
  const std::size_t size = 4u << 20;
  Bytes image(size);
  for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<unsigned char>(i * 31u);
  ASSERT_TRUE(nubo::system::util::write_all_bytes(path("large.bin"), image));

  const boost::shared_ptr<ImageAddressTransport> addresses =
      boost::make_shared<ImageAddressTransport>();
  ByteOverloadWatch resource(addresses);
  std::size_t largest = 0;
  {
    allocation_watch::AllocationWatch watch;
    resource.startFirmwareUpgrade(path("large.bin"));
    largest = watch.largest();
  }
  EXPECT_EQ(size, addresses->imageSize);
  // The bytes the transport got are the very buffer the file was read into,
  // and no buffer larger than the image was made.
  EXPECT_EQ(resource.seenData, addresses->imageData);
  EXPECT_EQ(size, largest);
}

// ---------------------------------------------------------------------------
// Over the controller client

class SystemResourceOverControllerTest : public ConnectedClientTest {};

TEST_F(SystemResourceOverControllerTest, FiguresFallbackKbusAndTimeOut) {
  fake.answer("getsystemresource",
              parseJson(R"({"battery_percentage":64,"board_temperature10":257,)"
                        R"("is_charging":false,"dcin_connected":true,"on_dock":true})"));
  fake.answer("getpowerstatus", parseJson(R"({"code":0,"codestr":"unsupported_command"})"));
  Json::Value kbus(Json::objectValue);
  kbus["payload"] = bytesForm(Bytes{4, 2});
  kbus["result"] = 6;
  fake.answer("sendandrecvuserdefinedkbusmessage", kbus);
  CorvantaSystemResourceImpl resource(client);

  EXPECT_EQ(25, resource.getBoardTemperature());
  EXPECT_EQ(64, resource.getBatteryPercentage());
  const sr::PowerStatus power = resource.getPowerStatus();
  EXPECT_TRUE(power.isDCConnected);
  EXPECT_FALSE(power.isCharging);
  EXPECT_EQ(64, power.batteryPercentage);

  const unsigned char payload[] = {1, 2};
  Bytes reply;
  EXPECT_EQ(6, resource.sendAndRecvUserDefinedKBUSMessage(payload, 2, reply));
  EXPECT_EQ((Bytes{4, 2}), reply);

  CorvantaSystemResourceImpl impatient(client, 200);
  const Thrown thrown = thrownBy([&] { impatient.getDeviceInfo(); });
  EXPECT_EQ("ConnectionTimeOutException", thrown.type);
  EXPECT_EQ("connection timeout", thrown.message);

  ASSERT_TRUE(fake.waitForRequests(6));
  std::vector<std::string> commands;
  for (const Json::Value& request : fake.requests()) {
    commands.push_back(request["command"].asString());
  }
  EXPECT_EQ((std::vector<std::string>{"getsystemresource", "getsystemresource", "getpowerstatus",
                                      "getsystemresource", "sendandrecvuserdefinedkbusmessage",
                                      "getdeviceinfo"}),
            commands);
}

TEST_F(SystemResourceOverControllerTest, NetworkOptionsAndConfigurationsReachOnlyTheRobot) {
  namespace util = nubo::system::util;
  nubo::testing::ScopedLogCapture capture(util::LogLevelDebug, {"nubo.robot_platforms"});
  fake.answer("confignetwork", parseJson(R"({"code":1})"));
  fake.answer("updaterobotconfig", parseJson(R"({"code":1})"));
  fake.answer("updatebinaryconfig", parseJson(R"({"code":0,"codestr":"invalid_arguments"})"));
  CorvantaSystemResourceImpl resource(client);

  EXPECT_TRUE(resource.configurateNetwork(sr::NetworkMode(1),
                                          Options{{"ssid", "lab"}, {"password", "s3cret-pw"}}));
  EXPECT_TRUE(resource.updateRobotConfig(parseJson(R"({"cloud":{"key":"k3y-robot"}})")));
  const Thrown thrown =
      thrownBy([&] { resource.updateBinaryConfig(parseJson(R"({"key":"k3y-binary"})")); });
  EXPECT_EQ("InvalidArgumentsException", thrown.type);

  ASSERT_TRUE(fake.waitForRequests(3));
  const std::vector<std::string> frames = fake.frames();
  EXPECT_NE(std::string::npos, frames[0].find("s3cret-pw"));
  EXPECT_NE(std::string::npos, frames[1].find("k3y-robot"));
  EXPECT_NE(std::string::npos, frames[2].find("k3y-binary"));

  // The requests were logged, with the option names but none of the values.
  EXPECT_EQ(3u, capture->count([](const nubo::testing::CapturedLog& record) {
    return record.text.compare(0, 17, "Sending request: ") == 0;
  }));
  EXPECT_EQ(1u, capture->count([](const nubo::testing::CapturedLog& record) {
    return record.text.find("\"password\":\"***\"") != std::string::npos;
  }));
  for (const nubo::testing::CapturedLog& record : capture->records()) {
    for (const char* secret : {"s3cret-pw", "k3y-robot", "k3y-binary", "\"lab\""}) {
      EXPECT_EQ(std::string::npos, record.text.find(secret)) << record.text;
    }
  }
}

}  // namespace
