/*
 * Checks the system resource feature at three levels: the records it passes around, the laser scan
 * types with their byte format, and the SystemResource handle that forwards calls to an
 * implementation. Scan tests build input with points() and reduce results with distances(), so
 * whole sequences compare at once. Handle tests draw on one table, forwardCases(), whose rows pair
 * expectations set on a mock with a call made through the handle. Separate tests cover exceptions,
 * ownership and casting from a generic Feature. The tests share only constants and helper
 * functions, so they can run in any order.
 */
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <json/json.h>

#include "core/corvcore_shutdown_param.h"
#include "core/exceptions.h"
#include "core/feature.h"
#include "core/laser_point.h"
#include "core/pose.h"
#include "features/platform_objects.h"
#include "features/system_resource/base_health_info.h"
#include "features/system_resource/device_info.h"
#include "features/system_resource/laser_point_records.h"
#include "features/system_resource/laser_scan.h"
#include "features/system_resource/operation_audit_log.h"
#include "features/system_resource/power_status.h"
#include "features/system_resource/system_resource.h"
#include "system/message/depth_camera_frame.h"
#include "handle_forwarding.h"

namespace {

using nubo::core::LaserPoint;
using nubo::core::Location;
using nubo::core::Pose;
using nubo::core::Rotation;
using nubo::features::system_resource::BaseError;
using nubo::features::system_resource::BaseHealthInfo;
using nubo::features::system_resource::DeviceInfo;
using nubo::features::system_resource::LaserScan;
using nubo::features::system_resource::OperationAuditLog;
using nubo::features::system_resource::PowerStatus;
using nubo::features::system_resource::detail::LaserScanImpl;
using nubo::testing::OtherFeature;

// Gives every point a predictable value in all three fields: distance first + i, angle 0.5 * i,
// valid only at even i. points(3, 20) yields distances 20, 21, 22, angles 0, 0.5, 1 and flags
// true, false, true. A count of zero or less gives an empty vector. Several assertions below rely
// on this pattern, so changing it means changing them.
std::vector<LaserPoint> points(int count, float first) {
  std::vector<LaserPoint> result;
  for (int i = 0; i < count; ++i) {
    result.emplace_back(first + i, 0.5f * i, i % 2 == 0);
  }
  return result;
}

// Drops angle and validity so that order, count and distance can be checked with a single vector
// comparison. Exact float equality is fine here because the tests use small whole distances, which
// a float holds without rounding.
std::vector<float> distances(const std::vector<LaserPoint>& pts) {
  std::vector<float> result;
  for (const LaserPoint& p : pts) {
    result.push_back(p.distance());
  }
  return result;
}

// Differs from a default Pose, which lets the tests tell a pose that was carried over from one
// that was never set.
const Pose kPose(Location(1.5, -2.0, 0), Rotation(0.75, 0, 0));

// --- plain records -------------------------------------------------------

TEST(SystemResourceValuesTest, RecordDefaults) {
  // A const object without an initializer compiles only if its type sets up its own members
  // through a constructor or member initializers. The values checked below are therefore real
  // defaults and not whatever the stack held.
  const PowerStatus power;
  EXPECT_FALSE(power.isDCConnected);
  EXPECT_EQ(0, power.dockingStatus);
  EXPECT_FALSE(power.isCharging);
  EXPECT_EQ(0, power.batteryPercentage);
  EXPECT_EQ(0, power.sleepMode);
  EXPECT_EQ(0, power.powerStage);

  // Not every default is zero: component starts at 1, and the component error type and device id
  // start at -1. Zero-filling the record would not reproduce this state.
  const BaseError error;
  EXPECT_EQ(0, error.id);
  EXPECT_EQ(0u, error.errorCode);
  EXPECT_EQ(0, error.level);
  EXPECT_EQ(1, error.component);
  EXPECT_EQ(0u, error.componentErrorCode);
  EXPECT_EQ("", error.message);
  EXPECT_EQ(-1, error.componentErrorType);
  EXPECT_EQ(-1, error.componentErrorDeviceId);

  // The three flags in the first check are plain booleans. The four after the list are optional:
  // testing one directly asks whether it has been set at all, so these checks demand unset flags
  // and not flags set to false.
  const BaseHealthInfo health;
  EXPECT_FALSE(health.hasWarning || health.hasError || health.hasFatal);
  EXPECT_TRUE(health.baseError.empty());
  EXPECT_FALSE(health.hasSystemEmergencyStop);
  EXPECT_FALSE(health.hasLidarDisconnected);
  EXPECT_FALSE(health.hasTavDisconnected);
  EXPECT_FALSE(health.hasDepthCameraDisconnected);

  const OperationAuditLog log;
  EXPECT_EQ(0u, log.timestamp);
  EXPECT_TRUE(log.peer_ip.empty() && log.source.empty() && log.content.empty() &&
              log.timestampstr.empty());
}

TEST(SystemResourceValuesTest, DeviceInfoAccessorsReadCopiesAndChangeInPlace) {
  DeviceInfo info;
  // A const view of the same object, not a copy. It selects the const accessors while writes go
  // through the non-const ones on info, so each read below also proves that the write reached the
  // stored member.
  const DeviceInfo& constInfo = info;
  EXPECT_EQ(0, constInfo.modelID());
  EXPECT_EQ(0, constInfo.manufacturerID());
  EXPECT_EQ("", constInfo.deviceID());
  EXPECT_EQ("", constInfo.softwareVersion());

  // The non-const accessors return references, which is why plain assignment and even += change
  // the record in place. Returning by value would leave constInfo reading the old defaults.
  info.modelID() = 42;
  info.deviceID() = "dev-1";
  info.manufacturerName() += "Nubo";
  EXPECT_EQ(42, constInfo.modelID());
  EXPECT_EQ("dev-1", constInfo.deviceID());
  EXPECT_EQ("Nubo", constInfo.manufacturerName());

  // Both copies must be made before modelID changes to 7. They still read 42 afterwards, which
  // shows that a DeviceInfo copy is independent, unlike a LaserScan copy, which shares its data.
  DeviceInfo copy(info);
  DeviceInfo assigned;
  assigned = info;
  info.modelID() = 7;
  EXPECT_EQ(42, copy.modelID());
  EXPECT_EQ(42, assigned.modelID());
  EXPECT_EQ("dev-1", assigned.deviceID());
}

TEST(SystemResourceValuesTest, HealthInfoKeepsOptionalStatesThroughCopyAndAssignment) {
  BaseHealthInfo health;
  health.hasError = true;
  // Setting an optional flag to false is the delicate case, because it must stay distinct from a
  // flag never set. hasSystemEmergencyStop is left untouched to give the unset counterpart.
  health.hasLidarDisconnected = false;
  health.hasTavDisconnected = true;
  BaseError error;
  error.id = 12;
  error.message = "lidar";
  health.baseError.push_back(error);

  const BaseHealthInfo copy(health);
  // Must be an ASSERT, since the next line dereferences the optional and that needs a value to be
  // present.
  ASSERT_TRUE(copy.hasLidarDisconnected);  // set, to false
  EXPECT_FALSE(*copy.hasLidarDisconnected);
  EXPECT_TRUE(*copy.hasTavDisconnected);
  EXPECT_FALSE(copy.hasSystemEmergencyStop);
  ASSERT_EQ(1u, copy.baseError.size());
  EXPECT_EQ("lidar", copy.baseError[0].message);

  BaseHealthInfo copyAssigned;
  copyAssigned = health;
  ASSERT_EQ(1u, copyAssigned.baseError.size());
  EXPECT_EQ(1u, health.baseError.size());  // the source keeps its records
  ASSERT_TRUE(copyAssigned.hasLidarDisconnected);
  EXPECT_FALSE(*copyAssigned.hasLidarDisconnected);

  // Starts with a flag that the source leaves unset, so the assignment has to clear it. An
  // assignment that copied only the set flags would leave hasDepthCameraDisconnected behind and
  // fail the check below.
  BaseHealthInfo moveAssigned;
  moveAssigned.hasDepthCameraDisconnected = true;  // replaced by the source's unset flag
  // health is given up here, so every check that reads it has to come earlier. Only the target is
  // examined from now on.
  moveAssigned = std::move(health);
  EXPECT_TRUE(moveAssigned.hasError);
  ASSERT_EQ(1u, moveAssigned.baseError.size());
  EXPECT_EQ(12, moveAssigned.baseError[0].id);
  EXPECT_FALSE(moveAssigned.hasDepthCameraDisconnected);
  ASSERT_TRUE(moveAssigned.hasLidarDisconnected);
  EXPECT_FALSE(*moveAssigned.hasLidarDisconnected);

  const BaseHealthInfo moved(std::move(moveAssigned));
  EXPECT_EQ(1u, moved.baseError.size());
}

TEST(SystemResourceValuesTest, AuditLogCopiesEveryField) {
  OperationAuditLog log;
  // Equals 2^32 + 5, so it needs 33 bits. A copy that went through a 32-bit field would come out
  // as 5 and be caught.
  log.timestamp = 0x100000005ull;
  log.peer_ip = "10.0.0.2";
  log.level = nubo::features::system_resource::OperationAuditLevelMinor;
  log.source = "app";
  log.content = "moved";
  log.timestampstr = "2024-01-01";
  const OperationAuditLog copy(log);
  OperationAuditLog assigned;
  assigned = log;
  // Pointers let one loop check the copy-constructed and the assigned object themselves. An array
  // of values would add a further copy and test that instead.
  const OperationAuditLog* const copies[] = {&copy, &assigned};
  for (const OperationAuditLog* l : copies) {
    EXPECT_EQ(0x100000005ull, l->timestamp);
    EXPECT_EQ("10.0.0.2", l->peer_ip);
    EXPECT_EQ(nubo::features::system_resource::OperationAuditLevelMinor, l->level);
    EXPECT_EQ("app", l->source);
    EXPECT_EQ("moved", l->content);
    EXPECT_EQ("2024-01-01", l->timestampstr);
  }
}

// --- laser scans -----------------------------------------------------------

TEST(LaserScanTest, CopiesShareOneScan) {
  // The order matters: both copies are taken while the scan holds two points and no pose, and only
  // then is the first handle changed. The copies can show the four new points, the pose and the
  // flag only if all three handles refer to one underlying scan.
  LaserScan first(points(2, 1));
  const LaserScan second(first);
  LaserScan assigned;
  assigned = first;
  first.setLaserPoints(points(4, 10), 99);
  first.setLaserPointsPose(kPose);
  first.setHasPose(true);
  const LaserScan* const copies[] = {&second, &assigned};
  for (const LaserScan* s : copies) {
    // The extra parentheses are required. The preprocessor does not treat braces as grouping, so
    // without them the commas in the list would split it into several macro arguments.
    EXPECT_EQ((std::vector<float>{10, 11, 12, 13}), distances(s->getLaserPoints()));
    EXPECT_TRUE(s->getLaserPointsPose() == kPose);
    EXPECT_TRUE(s->getHasPose());
  }
}

TEST(LaserScanTest, SetLaserPointsLeavesExactlyTheGivenPointsInOrder) {
  // Goes from five points to three and back to five, so both shrinking and growing are exercised.
  // Leftover points from the longer list, or appending instead of replacing, would show up as
  // extra distances.
  LaserScan scan(points(5, 0));
  scan.setLaserPoints(points(3, 20), 1);
  EXPECT_EQ((std::vector<float>{20, 21, 22}), distances(scan.getLaserPoints()));
  scan.setLaserPoints(points(5, 30), 2);
  EXPECT_EQ((std::vector<float>{30, 31, 32, 33, 34}), distances(scan.getLaserPoints()));
  // Looks past the distances at the other two fields. Index 1 is odd, so points() marked it
  // invalid, and index 2 has angle 0.5 * 2 = 1.
  EXPECT_FALSE(scan.getLaserPoints()[1].valid());
  EXPECT_EQ(1.0f, scan.getLaserPoints()[2].angle());

  // Setting a scan's own points back is harmless.
  scan.setLaserPoints(scan.getLaserPoints(), 3);
  EXPECT_EQ(5u, scan.getLaserPoints().size());
}

TEST(LaserScanTest, BuiltFromAVectorKeepsItsOwnCopy) {
  std::vector<LaserPoint> source = points(3, 1);
  const LaserScan fromConst(source);
  std::vector<LaserPoint> rvalueSource = points(3, 1);
  const LaserScan fromRvalue(std::move(rvalueSource));
  // Changes both an element and the length of the source after construction. fromConst must still
  // read 1, 2, 3, which it could not do if it referred to the caller's vector.
  source[0].distance() = 100;
  source.pop_back();
  EXPECT_EQ((std::vector<float>{1, 2, 3}), distances(fromConst.getLaserPoints()));
  EXPECT_EQ((std::vector<float>{1, 2, 3}), distances(fromRvalue.getLaserPoints()));
  EXPECT_EQ(3u, rvalueSource.size());  // both overloads copy
  EXPECT_FALSE(fromConst.getHasPose());
}

TEST(LaserScanTest, ScansWithoutDataAreEmptyAndUsable) {
  // A typed null pointer selects the constructor that takes an implementation. The loop below then
  // holds the resulting scan to the same behaviour as a default-constructed one.
  const boost::shared_ptr<LaserScanImpl> none;
  LaserScan fromNull(none);
  LaserScan byDefault;
  for (LaserScan* s : {&byDefault, &fromNull}) {
    EXPECT_TRUE(s->getLaserPoints().empty());
    EXPECT_TRUE(s->getLaserPointsPose() == Pose());
    EXPECT_FALSE(s->getHasPose());

    // Copied before any data is set. The handle must therefore already own a scan it can share at
    // this point; if one were created only on the first setLaserPoints, the copy would stay empty
    // and the two checks at the end would fail.
    LaserScan copy(*s);
    s->setLaserPoints(points(2, 5), 4);
    s->setHasPose(true);
    EXPECT_EQ(2u, copy.getLaserPoints().size());  // still one shared scan
    EXPECT_TRUE(copy.getHasPose());
  }
}

// Works on LaserScanImpl directly, where copying behaves differently from the LaserScan handle:
// the points are duplicated, and the pose and its flag stay with the object they were set on. The
// steps build on each other, since source is copied twice before it is moved from.
TEST(LaserScanTest, ImplCopyAndMoveCarryOnlyThePoints) {
  LaserScanImpl source(points(3, 1));
  source.setLaserPointsPose(kPose);
  source.setHasPose(true);

  const LaserScanImpl copied(source);
  EXPECT_EQ(3u, copied.getLaserPoints().size());
  EXPECT_TRUE(copied.getLaserPointsPose() == Pose());

  LaserScanImpl target(points(1, 50));
  // A third pose, different from both the default and kPose, so the check after the assignment can
  // tell "kept its own" from "reset" and from "taken from the source".
  const Pose targetPose(Location(9, 9, 9), Rotation(1, 0, 0));
  target.setLaserPointsPose(targetPose);
  target = source;
  EXPECT_EQ((std::vector<float>{1, 2, 3}), distances(target.getLaserPoints()));
  EXPECT_TRUE(target.getLaserPointsPose() == targetPose);
  EXPECT_FALSE(target.getHasPose());

  LaserScanImpl swapped(points(2, 70));
  // Move assignment exchanges the point vectors, so source ends up with the target's former 70 and
  // 71. Reading source after the move is deliberate here, and its pose remains kPose because only
  // the points take part.
  swapped = std::move(source);
  EXPECT_EQ((std::vector<float>{1, 2, 3}), distances(swapped.getLaserPoints()));
  EXPECT_EQ((std::vector<float>{70, 71}), distances(source.getLaserPoints()));
  EXPECT_TRUE(source.getLaserPointsPose() == kPose);
  EXPECT_FALSE(swapped.getHasPose());

  // Move construction has no earlier points to hand back, so unlike move assignment it leaves its
  // source empty.
  LaserScanImpl taken(std::move(swapped));
  EXPECT_EQ(3u, taken.getLaserPoints().size());
  EXPECT_TRUE(swapped.getLaserPoints().empty());
}

TEST(LaserPointRecordsTest, RecordsRoundTripIntoAScanWithPose) {
  // The middle point is invalid on purpose: its flag byte is overwritten further down, and the
  // point must then read back as valid.
  std::vector<LaserPoint> pts = {LaserPoint(1.25f, -0.5f, true), LaserPoint(3.0f, 0.0f, false),
                                 LaserPoint(0.0f, 3.14159f, true)};
  std::vector<unsigned char> bytes;
  nubo::features::system_resource::appendLaserPointRecords(pts, bytes);
  // Each point takes 12 bytes, so three give 36: distance in bytes 0 to 3, angle in 4 to 7, the
  // valid flag in byte 8 and padding in 9 to 11. The vector starts empty, so the first record
  // begins at index 0. This check also guards the fixed indexes used below.
  ASSERT_EQ(36u, bytes.size());
  // distance 1.25f = 0x3FA00000, little-endian; valid byte; zero padding
  EXPECT_EQ((std::vector<unsigned char>{0x00, 0x00, 0xA0, 0x3F}),
            std::vector<unsigned char>(bytes.begin(), bytes.begin() + 4));
  EXPECT_EQ(1, bytes[8]);
  EXPECT_EQ((std::vector<unsigned char>{0, 0, 0}),
            std::vector<unsigned char>(bytes.begin() + 9, bytes.begin() + 12));

  // The second record starts at byte 12, so its flag is at 12 + 8 = 20 and its padding begins at
  // 21.
  bytes[20] = 2;     // any non-zero valid byte reads as true
  bytes[21] = 0xFF;  // padding is ignored
  const LaserScan scan =
      nubo::features::system_resource::laserScanFromPointRecords(bytes, kPose, 0x1FFFFFFFFull);
  EXPECT_TRUE(scan.getHasPose());
  EXPECT_TRUE(scan.getLaserPointsPose() == kPose);
  const std::vector<LaserPoint>& read = scan.getLaserPoints();
  ASSERT_EQ(3u, read.size());
  // Exact equality is intended: the record holds the float's own bytes, so even 3.14159f has to
  // come back bit for bit.
  EXPECT_EQ(1.25f, read[0].distance());
  EXPECT_EQ(-0.5f, read[0].angle());
  EXPECT_TRUE(read[0].valid());
  EXPECT_TRUE(read[1].valid());
  EXPECT_EQ(3.14159f, read[2].angle());
}

TEST(LaserPointRecordsTest, RecordsOfAnOddLengthGiveAnEmptyScanThatCanBeUsed) {
  // None of these sizes is a multiple of 12: 35 is two records and 11 bytes, 1 is less than a
  // record, 13 is one record and a byte. The whole input is refused in each case, so even the
  // complete record in 13 bytes produces no point.
  for (std::size_t size : {35u, 1u, 13u}) {
    // Adds the current size to any failure message, as the checks in the loop are otherwise
    // identical.
    SCOPED_TRACE(size);
    const std::vector<unsigned char> bytes(size, 0x11);
    LaserScan scan = nubo::features::system_resource::laserScanFromPointRecords(bytes, kPose, 5);
    EXPECT_TRUE(scan.getLaserPoints().empty());
    // The pose passed in is dropped along with the bytes. This flag is what separates refused
    // input from zero records, where the scan is just as empty but does have a pose.
    EXPECT_FALSE(scan.getHasPose());
    EXPECT_TRUE(scan.getLaserPointsPose() == Pose());
    scan.setLaserPoints(points(1, 2), 6);
    EXPECT_EQ(1u, scan.getLaserPoints().size());
  }
  const LaserScan none = nubo::features::system_resource::laserScanFromPointRecords(
      std::vector<unsigned char>(), kPose, 5);
  EXPECT_TRUE(none.getLaserPoints().empty());
  EXPECT_TRUE(none.getHasPose());  // zero records are a valid, empty scan
}

// --- the feature handle ----------------------------------------------------

namespace sr = nubo::features::system_resource;
using nubo::core::Feature;
using nubo::core::detail::feature_caster;
using nubo::features::SystemResource;
using nubo::features::detail::SystemResourceImpl;
using nubo::message::depth_camera::DepthCameraFrame;
using nubo::robot_platforms::OperationFailException;
using nubo::robot_platforms::UnsupportedCommandException;
using nubo::robot_platforms::detail::objects::CorvantaTavVersionInfo;
using ::testing::_;
using ::testing::DoAll;
using ::testing::ElementsAre;
using ::testing::Matcher;
using ::testing::Return;
using ::testing::SetArgReferee;
using ::testing::StrictMock;
using ::testing::Throw;
using ::testing::Truly;

// The alias is also needed by the mock below: MOCK_METHOD would take the comma inside
// std::map<std::string, std::string> as a separator between its arguments.
typedef std::map<std::string, std::string> Options;

// Stands in for a real implementation behind the handle. With override on every method, a changed
// signature in SystemResourceImpl stops the build here instead of leaving a mock method that
// nothing calls. The tests in this suite that create it directly wrap it in StrictMock, which
// turns any call without an expectation into a failure.
class MockSystemResource : public SystemResourceImpl {
public:
  MOCK_METHOD(bool, initialize, (), (override));
  MOCK_METHOD(bool, finalize, (), (override));
  MOCK_METHOD(int, getBatteryPercentage, (), (override));
  MOCK_METHOD(bool, getBatteryIsCharging, (), (override));
  MOCK_METHOD(bool, getDCIsConnected, (), (override));
  MOCK_METHOD(sr::PowerStatus, getPowerStatus, (), (override));
  MOCK_METHOD(void, wakeUp, (), (override));
  MOCK_METHOD(int, getBoardTemperature, (), (override));
  MOCK_METHOD(CorvantaTavVersionInfo, getTAVVersion, (), (override));
  MOCK_METHOD(sr::LaserScan, getLaserScan, (), (override));
  MOCK_METHOD(bool, restartModule, (sr::RestartMode), (override));
  MOCK_METHOD(bool, setSystemParameter, (const std::string&, const std::string&), (override));
  MOCK_METHOD(std::string, getSystemParameter, (const std::string&), (override));
  MOCK_METHOD(bool, shutdownCorvcore, (const nubo::core::CorvcoreShutdownParam&), (override));
  MOCK_METHOD(sr::DeviceInfo, getDeviceInfo, (), (override));
  MOCK_METHOD(void, startCalibration, (sr::CalibrationType), (override));
  MOCK_METHOD(sr::BaseHealthInfo, getRobotHealth, (), (override));
  MOCK_METHOD(void, clearRobotHealth, (int), (override));
  MOCK_METHOD(bool, configurateNetwork, (sr::NetworkMode, const Options&), (override));
  MOCK_METHOD(sr::NetworkStatus, getNetworkStatus, (), (override));
  MOCK_METHOD(unsigned int, startHeartBeat, (int), (override));
  MOCK_METHOD(void, refreshHeartBeat, (unsigned int), (override));
  MOCK_METHOD(void, stopHeartBeat, (unsigned int), (override));
  MOCK_METHOD(std::string, getBinaryConfig, (), (override));
  MOCK_METHOD(std::string, getRobotConfig, (), (override));
  MOCK_METHOD(bool, updateBinaryConfig, (const Json::Value&), (override));
  MOCK_METHOD(bool, updateRobotConfig, (const Json::Value&), (override));
  MOCK_METHOD(void, voiceRespond, (), (override));
  MOCK_METHOD(void, startFirmwareUpgrade, (const std::string&), (override));
  MOCK_METHOD(void, startFirmwareUpgrade, (const std::vector<unsigned char>&), (override));
  MOCK_METHOD(void, publishDepthCamFrame, (int, const DepthCameraFrame&), (override));
  MOCK_METHOD(void, sendInternalEvent, (const nubo::features::InternalEventMessage&), (override));
  MOCK_METHOD(std::vector<sr::OperationAuditLog>, getOperationAuditLogs, (), (override));
  MOCK_METHOD(int, sendAndRecvUserDefinedKBUSMessage,
              (const void*, unsigned int, std::vector<unsigned char>&), (override));
  MOCK_METHOD(sr::LidarAutoTweakRequestResult, beginLidarAutoTweak, (), (override));
  MOCK_METHOD(sr::LidarAutoTweakStatus, getLidarAutoTweakStatus, (), (override));
  MOCK_METHOD(bool, acceptLidarTweakResult, (), (override));
  MOCK_METHOD(void, resetLidarTweakResult, (), (override));
  MOCK_METHOD(void, cancelLidarAutoTweak, (), (override));
};

// The same token is returned by the startHeartBeat row and expected as the argument in the refresh
// and stop rows.
const unsigned int kBigToken = 0x80000001u;  // above the largest signed 32-bit value
// Has static storage so that two separate lambdas without captures can name the same array. The
// KBUS row compares the address and not the contents, so both sides must use this very object.
const unsigned char kKbusBytes[] = {0xA1, 0xB2, 0xC3};

// One row per handle operation: what the implementation expects and answers,
// and the call through the handle with the checks of its result. The mock is
// strict, so reaching any other slot, a neighbour or the other overload,
// fails the row.
typedef nubo::testing::ForwardCase<MockSystemResource, SystemResource> ForwardCase;

// Builds a new table on each call. The lambdas capture nothing, so a row's two halves share no
// objects: values such as a JSON config or network options are written out in both and have to be
// kept equal by hand. To add an operation, add a row and raise the count in the forwarding test.
std::vector<ForwardCase> forwardCases() {
  return {
      {"getBatteryPercentage",
       [](MockSystemResource& m) { EXPECT_CALL(m, getBatteryPercentage()).WillOnce(Return(57)); },
       [](SystemResource& h) { EXPECT_EQ(57, h.getBatteryPercentage()); }},
      {"getBatteryIsCharging",
       [](MockSystemResource& m) { EXPECT_CALL(m, getBatteryIsCharging()).WillOnce(Return(true)); },
       [](SystemResource& h) { EXPECT_TRUE(h.getBatteryIsCharging()); }},
      {"getDCIsConnected",
       [](MockSystemResource& m) { EXPECT_CALL(m, getDCIsConnected()).WillOnce(Return(true)); },
       [](SystemResource& h) { EXPECT_TRUE(h.getDCIsConnected()); }},
      {"getPowerStatus",
       [](MockSystemResource& m) {
         // A local is enough, because Return keeps its own copy of the record until the call is
         // made.
         sr::PowerStatus power;
         power.batteryPercentage = 88;
         power.powerStage = sr::PowerStageRunning;
         power.dockingStatus = sr::DockingStatusOnDock;
         EXPECT_CALL(m, getPowerStatus()).WillOnce(Return(power));
       },
       [](SystemResource& h) {
         const sr::PowerStatus power = h.getPowerStatus();
         EXPECT_EQ(88, power.batteryPercentage);
         EXPECT_EQ(sr::PowerStageRunning, power.powerStage);
         EXPECT_EQ(sr::DockingStatusOnDock, power.dockingStatus);
       }},
      {"wakeUp", [](MockSystemResource& m) { EXPECT_CALL(m, wakeUp()); },
       [](SystemResource& h) { h.wakeUp(); }},
      {"getBoardTemperature",
       [](MockSystemResource& m) { EXPECT_CALL(m, getBoardTemperature()).WillOnce(Return(-12)); },
       [](SystemResource& h) { EXPECT_EQ(-12, h.getBoardTemperature()); }},
      {"getTAVVersion",
       [](MockSystemResource& m) {
         CorvantaTavVersionInfo version;
         // 2^32 + 2, which would shrink to 2 if the timestamp were narrowed to 32 bits on its way
         // through the handle.
         version.timestamp = 0x100000002ull;
         version.tav_version = "tav-2.4";
         EXPECT_CALL(m, getTAVVersion()).WillOnce(Return(version));
       },
       [](SystemResource& h) {
         const CorvantaTavVersionInfo version = h.getTAVVersion();
         EXPECT_EQ(0x100000002ull, version.timestamp);
         EXPECT_EQ("tav-2.4", version.tav_version);
       }},
      {"getLaserScan",
       [](MockSystemResource& m) {
         EXPECT_CALL(m, getLaserScan()).WillOnce(Return(LaserScan(points(2, 4))));
       },
       [](SystemResource& h) {
         EXPECT_EQ((std::vector<float>{4, 5}), distances(h.getLaserScan().getLaserPoints()));
       }},
      {"restartModule",
       [](MockSystemResource& m) {
         EXPECT_CALL(m, restartModule(sr::RestartModeHard)).WillOnce(Return(true));
       },
       [](SystemResource& h) { EXPECT_TRUE(h.restartModule(sr::RestartModeHard)); }},
      {"setSystemParameter",
       [](MockSystemResource& m) {
         // Answers false where the other boolean rows answer true. Together they rule out a handle
         // that ignores the implementation and returns a constant.
         EXPECT_CALL(m, setSystemParameter("volume", "7")).WillOnce(Return(false));
       },
       [](SystemResource& h) { EXPECT_FALSE(h.setSystemParameter("volume", "7")); }},
      {"getSystemParameter",
       [](MockSystemResource& m) {
         EXPECT_CALL(m, getSystemParameter("volume")).WillOnce(Return("7"));
       },
       [](SystemResource& h) { EXPECT_EQ("7", h.getSystemParameter("volume")); }},
      {"shutdownCorvcore",
       [](MockSystemResource& m) {
         // Matches through a predicate on the one field that matters, so the parameter type needs
         // no equality operator. The call side sets 30 and the predicate looks for 30.
         EXPECT_CALL(m, shutdownCorvcore(Truly([](const nubo::core::CorvcoreShutdownParam& p) {
                       return p.restartTimeIntervalMinute() == 30;
                     })))
             .WillOnce(Return(true));
       },
       [](SystemResource& h) {
         nubo::core::CorvcoreShutdownParam param;
         param.restartTimeIntervalMinute() = 30;
         EXPECT_TRUE(h.shutdownCorvcore(param));
       }},
      {"getDeviceInfo",
       [](MockSystemResource& m) {
         sr::DeviceInfo info;
         info.deviceID() = "SN-1";
         info.modelID() = 3;
         EXPECT_CALL(m, getDeviceInfo()).WillOnce(Return(info));
       },
       [](SystemResource& h) {
         const sr::DeviceInfo info = h.getDeviceInfo();
         EXPECT_EQ("SN-1", info.deviceID());
         EXPECT_EQ(3, info.modelID());
       }},
      {"getRobotHealth",
       [](MockSystemResource& m) {
         BaseHealthInfo health;
         health.baseError.resize(1);
         health.baseError[0].id = 4;
         // Set to false and not left unset, so the call side can check that the optional survives
         // as "present, but false".
         health.hasLidarDisconnected = false;
         EXPECT_CALL(m, getRobotHealth()).WillOnce(Return(health));
       },
       [](SystemResource& h) {
         const BaseHealthInfo health = h.getRobotHealth();
         ASSERT_EQ(1u, health.baseError.size());
         EXPECT_EQ(4, health.baseError[0].id);
         EXPECT_TRUE(health.hasLidarDisconnected && !*health.hasLidarDisconnected);
       }},
      {"clearRobotHealth", [](MockSystemResource& m) { EXPECT_CALL(m, clearRobotHealth(4)); },
       [](SystemResource& h) { h.clearRobotHealth(4); }},
      {"configurateNetwork",
       [](MockSystemResource& m) {
         // The number is only a recognisable value that must arrive unchanged. The options are
         // compared as maps, so the order in which the pairs are written does not matter.
         EXPECT_CALL(m, configurateNetwork(static_cast<sr::NetworkMode>(3),
                                           Options{{"ssid", "lab"}, {"key", "k"}}))
             .WillOnce(Return(true));
       },
       [](SystemResource& h) {
         EXPECT_TRUE(h.configurateNetwork(static_cast<sr::NetworkMode>(3),
                                          Options{{"ssid", "lab"}, {"key", "k"}}));
       }},
      {"getNetworkStatus",
       [](MockSystemResource& m) {
         sr::NetworkStatus status;
         status.options["ip"] = "10.0.0.5";
         EXPECT_CALL(m, getNetworkStatus()).WillOnce(Return(status));
       },
       [](SystemResource& h) {
         EXPECT_EQ((Options{{"ip", "10.0.0.5"}}), h.getNetworkStatus().options);
       }},
      {"startHeartBeat",
       [](MockSystemResource& m) {
         EXPECT_CALL(m, startHeartBeat(30)).WillOnce(Return(kBigToken));
       },
       [](SystemResource& h) { EXPECT_EQ(kBigToken, h.startHeartBeat(30)); }},
      {"refreshHeartBeat",
       [](MockSystemResource& m) { EXPECT_CALL(m, refreshHeartBeat(kBigToken)); },
       [](SystemResource& h) { h.refreshHeartBeat(kBigToken); }},
      {"stopHeartBeat", [](MockSystemResource& m) { EXPECT_CALL(m, stopHeartBeat(kBigToken)); },
       [](SystemResource& h) { h.stopHeartBeat(kBigToken); }},
      {"updateBinaryConfig",
       [](MockSystemResource& m) {
         Json::Value config;
         config["mode"] = 2;
         EXPECT_CALL(m, updateBinaryConfig(config)).WillOnce(Return(true));
       },
       [](SystemResource& h) {
         // A second, equal object: the expectation compares JSON by value, so it need not be the
         // same instance.
         Json::Value config;
         config["mode"] = 2;
         EXPECT_TRUE(h.updateBinaryConfig(config));
       }},
      {"voiceRespond", [](MockSystemResource& m) { EXPECT_CALL(m, voiceRespond()); },
       [](SystemResource& h) { h.voiceRespond(); }},
      {"startFirmwareUpgrade(path)",
       [](MockSystemResource& m) {
         // Both startFirmwareUpgrade overloads take one argument, so the explicitly typed Matcher
         // decides which of them the expectation belongs to. The image row does the same with the
         // vector type.
         EXPECT_CALL(m, startFirmwareUpgrade(Matcher<const std::string&>("/data/fw.bin")));
       },
       [](SystemResource& h) { h.startFirmwareUpgrade(std::string("/data/fw.bin")); }},
      {"startFirmwareUpgrade(image)",
       [](MockSystemResource& m) {
         EXPECT_CALL(m, startFirmwareUpgrade(
                            Matcher<const std::vector<unsigned char>&>(ElementsAre(1, 2, 3))));
       },
       [](SystemResource& h) {
         h.startFirmwareUpgrade(std::vector<unsigned char>{1, 2, 3});
       }},
      {"publishDepthCamFrame",
       [](MockSystemResource& m) {
         // The frame is recognised by two figures: 4 columns, and 8 data values from 4 columns
         // times 2 rows.
         EXPECT_CALL(m, publishDepthCamFrame(2, Truly([](const DepthCameraFrame& f) {
                                               return f.cols == 4 && f.data.size() == 8;
                                             })));
       },
       [](SystemResource& h) {
         DepthCameraFrame frame;
         frame.cols = 4;
         frame.rows = 2;
         frame.data.assign(8, 1.0f);
         h.publishDepthCamFrame(2, frame);
       }},
      {"getOperationAuditLogs",
       [](MockSystemResource& m) {
         OperationAuditLog log;
         log.content = "moved";
         EXPECT_CALL(m, getOperationAuditLogs())
             .WillOnce(Return(std::vector<OperationAuditLog>{log}));
       },
       [](SystemResource& h) {
         const std::vector<OperationAuditLog> logs = h.getOperationAuditLogs();
         ASSERT_EQ(1u, logs.size());
         EXPECT_EQ("moved", logs[0].content);
       }},
      {"sendAndRecvUserDefinedKBUSMessage",
       [](MockSystemResource& m) {
         // The operation answers in two ways, and the row checks both. SetArgReferee<2> counts
         // from zero and so fills the third argument, the receive buffer, with 9 and 8, while
         // Return supplies -1. The wildcard is there because the buffer's content before the call
         // is irrelevant.
         EXPECT_CALL(m,
                     sendAndRecvUserDefinedKBUSMessage(static_cast<const void*>(kKbusBytes), 3u, _))
             .WillOnce(DoAll(SetArgReferee<2>(std::vector<unsigned char>{9, 8}), Return(-1)));
       },
       [](SystemResource& h) {
         std::vector<unsigned char> received;
         EXPECT_EQ(-1, h.sendAndRecvUserDefinedKBUSMessage(kKbusBytes, 3, received));
         EXPECT_EQ((std::vector<unsigned char>{9, 8}), received);
       }},
      {"beginLidarAutoTweak",
       [](MockSystemResource& m) {
         // Made from a plain number so that the call side can compare with 5 directly. The status
         // row does the same with -2, which also shows that a negative value keeps its sign.
         EXPECT_CALL(m, beginLidarAutoTweak())
             .WillOnce(Return(static_cast<sr::LidarAutoTweakRequestResult>(5)));
       },
       [](SystemResource& h) { EXPECT_EQ(5, h.beginLidarAutoTweak()); }},
      {"getLidarAutoTweakStatus",
       [](MockSystemResource& m) {
         EXPECT_CALL(m, getLidarAutoTweakStatus())
             .WillOnce(Return(static_cast<sr::LidarAutoTweakStatus>(-2)));
       },
       [](SystemResource& h) { EXPECT_EQ(-2, h.getLidarAutoTweakStatus()); }},
      {"acceptLidarTweakResult",
       [](MockSystemResource& m) {
         EXPECT_CALL(m, acceptLidarTweakResult()).WillOnce(Return(true));
       },
       [](SystemResource& h) { EXPECT_TRUE(h.acceptLidarTweakResult()); }},
      {"resetLidarTweakResult",
       [](MockSystemResource& m) { EXPECT_CALL(m, resetLidarTweakResult()); },
       [](SystemResource& h) { h.resetLidarTweakResult(); }},
      {"cancelLidarAutoTweak",
       [](MockSystemResource& m) { EXPECT_CALL(m, cancelLidarAutoTweak()); },
       [](SystemResource& h) { h.cancelLidarAutoTweak(); }},
  };
}

TEST(SystemResourceTest, EachOperationReachesItsOwnSlotWithArgumentsAndAnswer) {
  const std::vector<ForwardCase> cases = forwardCases();
  // Catches a row lost or added by accident, which the loop over the table would not notice. The
  // two firmware overloads count as two rows.
  EXPECT_EQ(32u, cases.size());
  nubo::testing::expectEachCaseForwards(cases);
}

// Reuses the same rows, so an operation added to the table goes through the refusal check as well,
// with no second list to keep in step.
TEST(SystemResourceTest, CallsWithoutASystemResourceImplementationThrow) {
  nubo::testing::expectEachCaseRefusedWithReason(forwardCases());
}

TEST(SystemResourceTest, ImplementationExceptionPassesUnchanged) {
  // The test keeps its own pointer so that it can still set expectations after the handle has been
  // given the implementation.
  const auto impl = boost::make_shared<StrictMock<MockSystemResource>>();
  SystemResource handle(impl);
  EXPECT_CALL(*impl, getPowerStatus())
      .WillOnce(Throw(UnsupportedCommandException("no power report")));
  try {
    handle.getPowerStatus();
    // Reached only if the call returns normally; without it, a swallowed exception would let the
    // test pass.
    ADD_FAILURE() << "no exception";
  } catch (const UnsupportedCommandException& e) {
    EXPECT_EQ("no power report", e.getMessage());
  }
  // One reference belongs to impl and one to the handle. A higher count would mean that the call
  // which threw left a reference behind, a lower one that the handle had let go.
  EXPECT_EQ(2, impl.use_count());
}

TEST(SystemResourceTest, IdentityAndCaster) {
  const auto impl = boost::make_shared<StrictMock<MockSystemResource>>();
  SystemResource handle(impl);
  EXPECT_EQ("nubo.features.system_resource", handle.featureId());
  EXPECT_EQ("System resource of robots", handle.description());
  EXPECT_TRUE(handle.dependencies().empty());

  // Wraps the same implementation in a general Feature. The cast must give back that very pointer,
  // so the comparison is by identity and not by equal content.
  Feature feature(impl);
  EXPECT_EQ(impl, feature_caster<SystemResource>::cast(feature).getImpl());
  Feature other(boost::make_shared<OtherFeature>());
  // A feature of another kind, and below it one with no implementation at all, yield a handle
  // whose implementation is null. The cast does not throw, so callers tell a failed cast by
  // testing getImpl().
  EXPECT_FALSE(feature_caster<SystemResource>::cast(other).getImpl());
  Feature empty;
  EXPECT_FALSE(feature_caster<SystemResource>::cast(empty).getImpl());
}

}  // namespace
