/*
 * Checks the JSON forms of the power, laser scan, device, health, audit, network and sensor types
 * in three directions: value to JSON, JSON to value or to an expected read error, and value to
 * JSON and back. The ValueEq specialisations say when two values of a type count as equal, and the
 * builder functions and constants in the unnamed namespace supply the values. Each test hands one
 * table of named cases to a runner. Expected JSON is largely spelt out by hand instead of being
 * produced by the serializers, so a mistake made alike in writer and reader still shows. The
 * constants are built in the order they are defined, before the tests run.
 */
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <json/json.h>

#include "core/core_json.h"
#include "features/system_resource_json.h"
#include "json_form_cases.h"
#include "map_stream_support.h"
#include "system/serialization/json/json_helpers.h"
#include "system/util/base64.h"

namespace js = nubo::system::serialization::json;
namespace nt = nubo::testing;
namespace sr = nubo::features::system_resource;
namespace is = nubo::features::impact_sensor;
namespace core = nubo::core;
using core::LaserPoint;
using core::Location;
using core::Pose;
using core::Rotation;
using nt::byteArray;
using nt::oversizedStream;
using nt::parseJson;
using nt::ReadError;
using nt::withMember;
using Bytes = std::vector<unsigned char>;
using Readings = std::map<int, is::ImpactSensorValue>;
using ReadingList = std::vector<is::ImpactSensorValue>;
using MaskList = std::vector<core::DisabledSensorMaskData>;

namespace nubo { namespace testing {

// A specialisation has to stand in the namespace of its primary template and be declared before
// the first use that would instantiate it, which is why this whole block comes ahead of the
// builders and tests. A field left out of one of these comparisons is a field that no case can
// check, so a new member of a compared struct needs a term here as well.
template <>
struct ValueEq<sr::PowerStatus> {
  static bool equal(const sr::PowerStatus& a, const sr::PowerStatus& b) {
    return a.isDCConnected == b.isDCConnected && a.dockingStatus == b.dockingStatus &&
           a.isCharging == b.isCharging && a.batteryPercentage == b.batteryPercentage &&
           a.sleepMode == b.sleepMode && a.powerStage == b.powerStage;
  }
};
template <>
struct ValueEq<sr::LaserScan> {
  static bool equal(const sr::LaserScan& a, const sr::LaserScan& b) {
    const std::vector<LaserPoint>& pa = a.getLaserPoints();
    const std::vector<LaserPoint>& pb = b.getLaserPoints();
    // The length check must come first: the loop runs to the size of pa and indexes pb with the
    // same i, so a shorter pb would be read past its end. Two scans without points pass it and
    // skip the loop.
    if (pa.size() != pb.size()) return false;
    for (size_t i = 0; i < pa.size(); ++i) {
      // Floats are compared exactly, with no tolerance. A tiny value such as 1e-40f that came back
      // as 0 would be reported as a difference. A NaN is unequal even to itself, so a point
      // holding one could not match here.
      if (pa[i].distance() != pb[i].distance() || pa[i].angle() != pb[i].angle() ||
          pa[i].valid() != pb[i].valid())
        return false;
    }
    // The pose counts even when neither scan claims to have one, so scan(kPoints, false, kPose)
    // and scan(kPoints, false, Pose()) are unequal. The second argument given to setLaserPoints
    // has no part in the comparison.
    return a.getHasPose() == b.getHasPose() && a.getLaserPointsPose() == b.getLaserPointsPose();
  }
};
template <>
struct ValueEq<sr::DeviceInfo> {
  static bool equal(const sr::DeviceInfo& a, const sr::DeviceInfo& b) {
    return a.deviceID() == b.deviceID() && a.modelID() == b.modelID() &&
           a.modelName() == b.modelName() && a.manufacturerID() == b.manufacturerID() &&
           a.manufacturerName() == b.manufacturerName() &&
           a.hardwareVersion() == b.hardwareVersion() && a.softwareVersion() == b.softwareVersion();
  }
};
template <>
struct ValueEq<sr::BaseError> {
  static bool equal(const sr::BaseError& a, const sr::BaseError& b) {
    return a.id == b.id && a.errorCode == b.errorCode && a.level == b.level &&
           a.component == b.component && a.componentErrorCode == b.componentErrorCode &&
           a.message == b.message && a.componentErrorType == b.componentErrorType &&
           a.componentErrorDeviceId == b.componentErrorDeviceId;
  }
};
// Uses the BaseError specialisation for its elements, so that one has to be declared earlier.
template <>
struct ValueEq<sr::BaseHealthInfo> {
  static bool equal(const sr::BaseHealthInfo& a, const sr::BaseHealthInfo& b) {
    // Errors are matched by position, so the same errors in another order are unequal. The size
    // check also keeps the index within b.
    if (a.baseError.size() != b.baseError.size()) return false;
    for (size_t i = 0; i < a.baseError.size(); ++i)
      if (!ValueEq<sr::BaseError>::equal(a.baseError[i], b.baseError[i])) return false;
    // The last four flags have a third state besides true and false: unset. An unset flag is left
    // out of the written JSON, while one set to false is written as false, and the cases rely on
    // this comparison to tell the two apart.
    return a.hasWarning == b.hasWarning && a.hasError == b.hasError && a.hasFatal == b.hasFatal &&
           a.hasSystemEmergencyStop == b.hasSystemEmergencyStop &&
           a.hasLidarDisconnected == b.hasLidarDisconnected &&
           a.hasTavDisconnected == b.hasTavDisconnected &&
           a.hasDepthCameraDisconnected == b.hasDepthCameraDisconnected;
  }
};
template <>
struct ValueEq<sr::OperationAuditLog> {
  // The time stamp is compared in full width, so a value that lost its upper bits on the way does
  // not match.
  static bool equal(const sr::OperationAuditLog& a, const sr::OperationAuditLog& b) {
    return a.timestamp == b.timestamp && a.peer_ip == b.peer_ip && a.level == b.level &&
           a.source == b.source && a.content == b.content && a.timestampstr == b.timestampstr;
  }
};
template <>
struct ValueEq<sr::NetworkStatus> {
  static bool equal(const sr::NetworkStatus& a, const sr::NetworkStatus& b) {
    // Map equality covers names and texts alike, so an entry with an empty text differs from an
    // entry that is absent.
    return a.options == b.options;
  }
};
template <>
struct ValueEq<is::ImpactSensorInfo> {
  // The type and coreSensorType fields are separate and both count: two sensors with the same type
  // but a different coreSensorType are unequal.
  static bool equal(const is::ImpactSensorInfo& a, const is::ImpactSensorInfo& b) {
    return a.id == b.id && a.pose == b.pose && a.type == b.type &&
           a.coreSensorType == b.coreSensorType && a.refreshFreq == b.refreshFreq;
  }
};
template <>
struct ValueEq<is::ImpactSensorValue> {
  static bool equal(const is::ImpactSensorValue& a, const is::ImpactSensorValue& b) {
    return a.time == b.time && a.value == b.value;
  }
};
template <>
struct ValueEq<Readings> {
  static bool equal(const Readings& a, const Readings& b) {
    if (a.size() != b.size()) return false;
    // Both maps iterate in ascending key order, so stepping the two iterators together pairs equal
    // ids whatever order the entries were inserted in. The loop tests i alone; the size check
    // above is what keeps j from running past the end of b.
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
      if (i->first != j->first || !ValueEq<is::ImpactSensorValue>::equal(i->second, j->second))
        return false;
    return true;
  }
};
template <>
struct ValueEq<ReadingList> {
  // Unlike the map of readings, a list has no ids, so position decides which readings are
  // compared. Two empty lists are equal.
  static bool equal(const ReadingList& a, const ReadingList& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!ValueEq<is::ImpactSensorValue>::equal(a[i], b[i])) return false;
    return true;
  }
};
template <>
struct ValueEq<core::DisabledSensorMaskData> {
  static bool equal(const core::DisabledSensorMaskData& a, const core::DisabledSensorMaskData& b) {
    return a.id == b.id && a.isAlways == b.isAlways;
  }
};
template <>
struct ValueEq<MaskList> {
  // Order matters here too: the same masks listed in another order are unequal. The sizes are
  // compared first because the loop indexes b by the size of a.
  static bool equal(const MaskList& a, const MaskList& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!ValueEq<core::DisabledSensorMaskData>::equal(a[i], b[i])) return false;
    return true;
  }
};
template <>
struct ValueEq<core::SensorMaskCtrlData> {
  static bool equal(const core::SensorMaskCtrlData& a, const core::SensorMaskCtrlData& b) {
    return a.id == b.id && a.isAlways == b.isAlways && a.isEnabled == b.isEnabled;
  }
};
template <>
struct ValueEq<core::SensorBriefInfo> {
  static bool equal(const core::SensorBriefInfo& a, const core::SensorBriefInfo& b) {
    return a.id == b.id && a.type == b.type && a.isEnabled == b.isEnabled &&
           a.maskPermanencyType == b.maskPermanencyType;
  }
};

}}  // namespace nubo::testing

namespace {

// The 12-byte record of a laser point, built independently of the form.
Bytes laserRecord(float distance, float angle, unsigned valid) {
  // Two four-byte floats, the valid byte and three zero bytes make up the 12 bytes. The valid flag
  // is a number and not a bool so that a case can store a byte such as 0x80, which the reader has
  // to take as true.
  return nt::LeBytes().f32(distance).f32(angle).u8(valid).u8(0).u8(0).u8(0).bytes();
}

// Joins the parts in the order given and puts nothing between them, so the result is as long as
// the parts together. An empty list gives an empty byte vector.
Bytes concat(std::vector<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The points cover both values of the valid flag and both ends of the float range: 1e-40f is below
// the smallest normal float, and 3.4e38f is just under the largest finite one. Code that flushes
// subnormal numbers to zero or prints too few digits would fail on them.
const std::vector<LaserPoint> kPoints = {LaserPoint(1.5f, -0.5f, true), LaserPoint(0, 3, false),
                                         LaserPoint(1e-40f, 3.4e38f, true)};
// Has to hold the same values in the same order as kPoints, because the cases use one as the
// expected form of the other. Three records of 12 bytes give 36 bytes; a case that drops the last
// byte gets 35, which is no longer a whole number of records.
const Bytes kRecords =
    concat({laserRecord(1.5f, -0.5f, 1), laserRecord(0, 3, 0), laserRecord(1e-40f, 3.4e38f, 1)});

// Takes the flag and the pose separately, so a scan can carry a pose while saying it has none. The
// writer goes by the flag: with false it leaves out x, y and yaw even for kPose. Points travel in
// laser_points as one text of joined records, and a scan without points gives an empty text there,
// not a missing member.
sr::LaserScan scan(const std::vector<LaserPoint>& points, bool hasPose, const Pose& pose) {
  sr::LaserScan s;
  s.setLaserPoints(points, 0);
  s.setHasPose(hasPose);
  s.setLaserPointsPose(pose);
  return s;
}

// In JSON the three enums are words, with "unknown" for a number outside the table. The word for
// sr::PowerStageShuttingDown is "shutingdown" with a single t; this is the agreed spelling, and
// "shuttingdown" reads as unknown, so it must not be corrected on one side.
sr::PowerStatus power(bool dc, sr::DockingStatus dock, bool charging, int battery,
                      sr::SleepMode sleep, sr::PowerStage stage) {
  sr::PowerStatus p;
  p.isDCConnected = dc;
  p.dockingStatus = dock;
  p.isCharging = charging;
  p.batteryPercentage = battery;
  p.sleepMode = sleep;
  p.powerStage = stage;
  return p;
}

// The accessors return references that can be assigned through. The two ids differ (7 and -2) and
// so do the texts, so a writer or reader that mixes up two members is noticed.
sr::DeviceInfo device() {
  sr::DeviceInfo d;
  d.deviceID() = "D-1";
  d.modelID() = 7;
  d.modelName() = "M";
  d.manufacturerID() = -2;
  d.manufacturerName() = "Maker";
  d.hardwareVersion() = "hw";
  d.softwareVersion() = "sw";
  return d;
}

// The component code comes in as an int and is narrowed to 16 bits: 65535 is the largest value
// kept as it is, while 65536 would silently become 0. The reader is stricter and fails on 65536
// and on -1.
sr::BaseError baseError(int id, unsigned int code, int level, int component, int componentCode,
                        const std::string& message, int type, int device) {
  sr::BaseError e;
  e.id = id;
  e.errorCode = code;
  e.level = level;
  e.component = component;
  e.componentErrorCode = static_cast<std::uint16_t>(componentCode);
  e.message = message;
  e.componentErrorType = type;
  e.componentErrorDeviceId = device;
  return e;
}

// Each number differs from the others and from 0 and -1, so swapped or dropped members show. The
// error code 4000000000 is above 2147483647 and gets through only as an unsigned number; 65535 is
// the top of the 16-bit range.
const sr::BaseError kError = baseError(3, 4000000000u, 2, 5, 65535, "lidar", 1, 9);
// Must stay in step with kError, as it is both the expected output and the input for it. The error
// code is added separately with a u suffix, which selects the unsigned constructor of Json::Value.
Json::Value errorJson() {
  Json::Value v = parseJson(R"({"id": 3, "level": 2, "component": 5, "componentErrorCode": 65535,
                                "message": "lidar", "componentErrorType": 1,
                                "componentErrorDeviceId": 9})");
  v["errorCode"] = 4000000000u;
  return v;
}

// Sets the three plain flags and the errors, and leaves the four optional flags as a new record
// has them, which is unset. A test that wants one of them assigns it afterwards, and assigning
// false is not the same as leaving it alone.
sr::BaseHealthInfo health(bool warning, bool error, bool fatal,
                          const std::vector<sr::BaseError>& errors) {
  sr::BaseHealthInfo h;
  h.hasWarning = warning;
  h.hasError = error;
  h.hasFatal = fatal;
  h.baseError = errors;
  return h;
}

// The writer keeps the low 32 bits of the time stamp: 0x100000002 goes out as 2. The largest value
// that survives a round trip is therefore 4294967295, and the reader must widen it without sign
// extension, or it would turn into a huge 64-bit number. The level travels as a plain number.
sr::OperationAuditLog auditLog(unsigned long long timestamp, int level) {
  sr::OperationAuditLog l;
  l.timestamp = timestamp;
  l.peer_ip = "10.0.0.2";
  l.level = static_cast<sr::OperationAuditLevel>(level);
  l.source = "app";
  l.content = "moved";
  l.timestampstr = "now";
  return l;
}

// An empty map is written as null, not as an empty object, and the reader takes null or a missing
// member as an empty map. Among the values, true reads as the text "true" and null as an empty
// text, while a number such as 80 is an error.
sr::NetworkStatus network(const std::map<std::string, std::string>& options) {
  sr::NetworkStatus n;
  n.options = options;
  return n;
}

// When reading, coreSensorType decides first: with "cliff" and kind 3 the result is cliff, and an
// unrecognised name gives unknown without falling back to kind. Without the name, kind is used, so
// 3 gives a wall sensor and 9 gives unknown. Without both, type decides: 1 gives a sonar and 0 a
// bumper. The writer puts out name and kind together, with kind -1 for a sensor such as the depth
// camera that has no older number.
is::ImpactSensorInfo sensor(int id, const Pose& pose, int type, core::SensorType coreType,
                            float freq) {
  is::ImpactSensorInfo s;
  s.id = id;
  s.pose = pose;
  s.type = static_cast<is::ImpactSensorType>(type);
  s.coreSensorType = coreType;
  s.refreshFreq = freq;
  return s;
}

// The time is unsigned, so 4000000000 is valid and reading -1 fails. In a map of readings the id
// is the member name, not part of the reading.
is::ImpactSensorValue reading(unsigned int time, float value) {
  is::ImpactSensorValue r;
  r.time = time;
  r.value = value;
  return r;
}

// Takes the value as a double, the way JSON holds it. For 0.1 the reader must narrow to float, and
// the result equals 0.1f exactly. Write cases use values such as 0.25 that are the same in float
// and double, so the expected JSON needs no rounding.
Json::Value readingJson(unsigned int time, double value) {
  Json::Value v;
  v["time"] = time;
  v["value"] = value;
  return v;
}

// An id of 0 is what an empty document reads as, so the cases with real masks use other ids to
// show that the id was read.
core::DisabledSensorMaskData disabled(int id, bool always) {
  core::DisabledSensorMaskData d;
  d.id = id;
  d.isAlways = always;
  return d;
}

core::SensorMaskCtrlData ctrl(int id, bool always, bool enabled) {
  core::SensorMaskCtrlData c;
  c.id = id;
  c.isAlways = always;
  c.isEnabled = enabled;
  return c;
}

// Type and permanency are given as numbers so that a case can go outside the tables. Type 0 is
// written as "bumper" and 1 as "cliff"; permanency 0 is "Once" and 1 is "Always". Type -1 and
// permanency 7 become "unknown" and "Unknown", with different capitals, and an empty document
// reads as -1 for both.
core::SensorBriefInfo brief(int id, int type, bool enabled, int permanency) {
  core::SensorBriefInfo b;
  b.id = id;
  b.type = static_cast<core::SensorType>(type);
  b.isEnabled = enabled;
  b.maskPermanencyType = static_cast<core::SensorMaskDataPermanencyType>(permanency);
  return b;
}

// All six components are non-zero and different, so a swapped or lost one is seen. A scan carries
// just x, y and yaw of it (1.5, -2.25 and 0.5), whereas a sensor carries the whole pose.
const Pose kPose(Location(1.5, -2.25, 3), Rotation(0.5, -0.125, 4));

}  // namespace

TEST(SystemResourceJsonTest, Writers) {
  // Sets two of the four optional flags, one to false and one to true. The expected JSON must
  // contain exactly those two, which shows that false is written and unset is not.
  sr::BaseHealthInfo flagged = health(true, false, true, {kError});
  flagged.hasLidarDisconnected = false;
  flagged.hasDepthCameraDisconnected = true;
  // The expected pose of a sensor comes from the pose serializer itself, so the sensor cases check
  // that this form is embedded under "pose" and not what the form looks like.
  const Json::Value poseJson = js::Serializer<Pose>::serialize(kPose);
  nt::runWriteCases({
      nt::writes("sleep mode", sr::SleepModeWakingUp, Json::Value("waking_up")),
      nt::writes("sleep mode outside the table", static_cast<sr::SleepMode>(7),
                 Json::Value("unknown")),
      nt::writes("sleep mode unknown", sr::SleepModeUnknown, Json::Value("unknown")),
      nt::writes("power stage spelt as the robot spells it", sr::PowerStageShuttingDown,
                 Json::Value("shutingdown")),
      nt::writes("power stage outside the table", static_cast<sr::PowerStage>(-1),
                 Json::Value("unknown")),
      nt::writes("docking status", sr::DockingStatusNotOnDock, Json::Value("not_on_dock")),
      nt::writes("docking status outside the table", static_cast<sr::DockingStatus>(3),
                 Json::Value("unknown")),
      nt::writes(
          "power status",
          power(true, sr::DockingStatusOnDock, false, 64, sr::SleepModeAsleep, sr::PowerStageError),
          parseJson(R"({"isDCConnected": true, "dockingStatus": "on_dock",
                               "isCharging": false, "batteryPercentage": 64,
                               "sleepMode": "asleep", "powerStage": "error"})")),

      nt::writes("laser scan without pose", scan(kPoints, false, kPose),
                 withMember(Json::Value(), "laser_points", byteArray(kRecords))),
      nt::writes("laser scan with pose", scan(kPoints, true, kPose),
                 withMember(parseJson(R"({"x": 1.5, "y": -2.25, "yaw": 0.5})"), "laser_points",
                            byteArray(kRecords))),
      nt::writes("laser scan without points", scan({}, false, Pose()),
                 parseJson(R"({"laser_points": ""})")),

      nt::writes("device info", device(),
                 parseJson(R"({"modelId": 7, "modelName": "M", "deviceID": "D-1",
                               "hardwareVersion": "hw", "softwareVersion": "sw",
                               "manufacturerId": -2, "manufacturerName": "Maker"})")),
      nt::writes("base error", kError, errorJson()),
      nt::writes("health without errors or flags", health(false, true, false, {}),
                 parseJson(R"({"hasWarning": false, "hasError": true, "hasFatal": false,
                               "baseError": []})")),
      nt::writes(
          "health writes only the set flags", flagged,
          withMember(parseJson(R"({"hasWarning": true, "hasError": false, "hasFatal": true,
                                          "hasLidarDisconnected": false,
                                          "hasDepthCameraDisconnected": true})"),
                     "baseError", parseJson("[" + Json::FastWriter().write(errorJson()) + "]"))),
      nt::writes("audit log time stamp as its low 32 bits", auditLog(0x100000002ull, 3),
                 withMember(parseJson(R"({"peer_ip": "10.0.0.2", "level": 3, "source": "app",
                                          "content": "moved", "timestampstr": "now"})"),
                            "timestamp", Json::Value(2u))),
      nt::writes("restart mode", sr::RestartModeHard, parseJson(R"({"restartMode": 1})")),
      nt::writes("calibration type", static_cast<sr::CalibrationType>(-4),
                 parseJson(R"({"calibration_type": -4})")),
      nt::writes("network status", network({{"wifi", "on"}, {"ip", "10.1.1.1"}}),
                 parseJson(R"({"networkstatus": {"wifi": "on", "ip": "10.1.1.1"}})")),
      nt::writes("network status without entries", network({}),
                 parseJson(R"({"networkstatus": null})")),

      nt::writes("sensor with its older kind", sensor(4, kPose, 1, core::SensorTypeWallSensor, 10),
                 withMember(parseJson(R"({"id": 4, "type": 1, "kind": 3,
                                          "coreSensorType": "wall_sensor", "refreshFreq": 10.0})"),
                            "pose", poseJson)),
      nt::writes("sensor without older kind",
                 sensor(0, Pose(), 0, core::SensorTypeDepthCamera, 0.5f),
                 withMember(parseJson(R"({"id": 0, "type": 0, "kind": -1,
                                          "coreSensorType": "depth_camera", "refreshFreq": 0.5})"),
                            "pose", js::Serializer<Pose>::serialize(Pose()))),
      nt::writes("reading", reading(4000000000u, 0.25f), readingJson(4000000000u, 0.25)),
      nt::writes(
          "readings named by id", Readings{{5, reading(1, 2)}, {-1, reading(3, 4)}},
          withMember(withMember(Json::Value(), "5", readingJson(1, 2)), "-1", readingJson(3, 4))),
      nt::writes("no readings", Readings(), Json::Value()),

      nt::writes("sensor type", core::SensorTypeMagTapeDetector,
                 Json::Value("magnetic_tape_detector")),
      nt::writes("sensor type outside the table", static_cast<core::SensorType>(9),
                 Json::Value("unknown")),
      nt::writes("sensor type unknown", core::SensorTypeUnknown, Json::Value("unknown")),
      nt::writes("permanency", core::SensorMaskDataPermanencyTypeAlways, Json::Value("Always")),
      nt::writes("permanency outside the table", core::SensorMaskDataPermanencyTypeUnknown,
                 Json::Value("Unknown")),
      nt::writes("disabled mask", disabled(6, true), parseJson(R"({"id": 6, "isAlways": true})")),
      nt::writes("mask control", ctrl(-1, false, true),
                 parseJson(R"({"id": -1, "isAlways": false, "isEnabled": true})")),
      nt::writes("brief info", brief(2, 1, true, 0),
                 parseJson(R"({"id": 2, "type": "cliff", "isEnabled": true,
                               "maskPermanencyType": "Once"})")),
      nt::writes("brief info outside the tables", brief(2, -1, false, 7),
                 parseJson(R"({"id": 2, "type": "unknown", "isEnabled": false,
                               "maskPermanencyType": "Unknown"})")),
  });
}

// A failing case also names the kind of failure. ReadError::Library is expected where a member has
// a type or range that cannot be converted, such as a battery given as "9", and
// ReadError::InvalidValue where laser_points is missing, is not base64 or is an oversized stream.
TEST(SystemResourceJsonTest, Readers) {
  // Pairs with the case whose document names this flag as false: a member that is present sets the
  // flag, even to false, and a missing one leaves it unset.
  sr::BaseHealthInfo lidarFalse = health(false, false, false, {});
  lidarFalse.hasLidarDisconnected = false;
  // An empty error document reads component 0, not the record's default.
  sr::BaseHealthInfo allFlags =
      health(true, true, true, {kError, baseError(0, 0, 0, 0, 0, "", -1, -1)});
  // The matching document gives these flags as true, 1, null and "yes". They are converted by
  // truthiness, so 1 and "yes" become true; null becomes false and not unset, because the member
  // is present.
  allFlags.hasSystemEmergencyStop = true;
  allFlags.hasLidarDisconnected = true;
  allFlags.hasTavDisconnected = false;
  allFlags.hasDepthCameraDisconnected = true;
  // A scan document holds no z, pitch or roll, so those three have to be 0 in the expected pose.
  const Pose scanPose(Location(2, -1, 0), Rotation(0.75, 0, 0));
  // Conversions are lenient in places: a battery of 99.9 is cut to 99, and "x" counts as true. In
  // the case with the names "3" and "03", both mean id 3 and the one visited later wins. JsonCpp
  // visits members in sorted order, not in the order they were added, and "03" sorts before "3",
  // so the reading under "3" remains: time 1, value 1. A map read from an array is empty, but a
  // list read from an object fails.
  nt::runReadCases({
      nt::reads("sleep mode", Json::Value("asleep"), sr::SleepModeAsleep),
      nt::reads("sleep mode unknown", Json::Value("unknown"), sr::SleepModeUnknown),
      nt::reads("sleep mode in other letter case", Json::Value("Awake"), sr::SleepModeUnknown),
      nt::reads("sleep mode as a number", Json::Value(1), sr::SleepModeUnknown),
      nt::reads("power stage robot's spelling", Json::Value("shutingdown"),
                sr::PowerStageShuttingDown),
      nt::reads("power stage correct spelling is unknown", Json::Value("shuttingdown"),
                sr::PowerStageUnknown),
      nt::reads("power stage unknown", Json::Value("unknown"), sr::PowerStageUnknown),
      nt::reads("docking status", Json::Value("on_dock"), sr::DockingStatusOnDock),
      nt::reads("docking status missing", Json::Value(), sr::DockingStatusUnknown),
      nt::reads("power status", parseJson(R"({"isDCConnected": 1, "dockingStatus": "not_on_dock",
                              "isCharging": "x", "batteryPercentage": 99.9,
                              "sleepMode": "awake", "powerStage": "running"})"),
                power(true, sr::DockingStatusNotOnDock, true, 99, sr::SleepModeAwake,
                      sr::PowerStageRunning)),
      nt::reads("power status from nothing", parseJson("{}"), sr::PowerStatus()),
      nt::readFails<sr::PowerStatus>("power status battery a string",
                                     parseJson(R"({"batteryPercentage": "9"})"),
                                     ReadError::Library),

      nt::reads("laser scan always has a pose",
                withMember(parseJson(R"({"x": 2, "y": -1, "yaw": 0.75, "timestamp": 4294967295})"),
                           "laser_points", byteArray(kRecords)),
                scan(kPoints, true, scanPose)),
      nt::reads("laser scan without pose members has the zero pose",
                withMember(Json::Value(), "laser_points", byteArray(kRecords)),
                scan(kPoints, true, Pose())),
      nt::reads("laser valid byte other than 0 and 1 is true",
                withMember(Json::Value(), "laser_points", byteArray(laserRecord(1, 2, 0x80))),
                scan({LaserPoint(1, 2, true)}, true, Pose())),
      nt::readsWhere<sr::LaserScan>(
          "laser records of a bad length give an empty scan",
          withMember(parseJson(R"({"x": 2})"), "laser_points",
                     byteArray(Bytes(kRecords.begin(), kRecords.end() - 1))),
          [](const sr::LaserScan& s) {
            // The 35 bytes do not divide into 12-byte records, so the scan is dropped as a whole:
            // the two complete records are not kept, and the x of 2 in the document does not reach
            // the pose.
            EXPECT_TRUE(s.getLaserPoints().empty());
            EXPECT_FALSE(s.getHasPose());
            EXPECT_EQ(s.getLaserPointsPose(), Pose());
            // The empty scan still holds data that can be filled.
            sr::LaserScan copy = s;
            // Works on a copy because s is const.
            copy.setLaserPoints(kPoints, 1);
            EXPECT_EQ(copy.getLaserPoints().size(), 3u);
          }),
      nt::readFails<sr::LaserScan>("laser scan without points", parseJson(R"({"x": 1})"),
                                   ReadError::InvalidValue),
      nt::readFails<sr::LaserScan>("laser points not base64",
                                   parseJson(R"({"laser_points": "@@@@"})"),
                                   ReadError::InvalidValue),
      nt::readFails<sr::LaserScan>("laser points an oversized stream",
                                   withMember(Json::Value(), "laser_points", oversizedStream()),
                                   ReadError::InvalidValue),

      nt::reads("device info", parseJson(R"({"modelId": 7, "modelName": "M", "deviceID": "D-1",
                              "hardwareVersion": "hw", "softwareVersion": "sw",
                              "manufacturerId": -2, "manufacturerName": "Maker"})"),
                device()),
      nt::reads("device info from nothing", parseJson("{}"), sr::DeviceInfo()),

      nt::reads("base error", errorJson(), kError),
      nt::reads("base error keeps the defaults of the optional members",
                parseJson(R"({"id": 1, "message": "m"})"), baseError(1, 0, 0, 0, 0, "m", -1, -1)),
      nt::readFails<sr::BaseError>("base error component code beyond 16 bits",
                                   parseJson(R"({"componentErrorCode": 65536})"),
                                   ReadError::Library),
      nt::readFails<sr::BaseError>("base error component code negative",
                                   parseJson(R"({"componentErrorCode": -1})"), ReadError::Library),

      nt::reads("health without optional flags leaves them unset",
                parseJson(R"({"baseError": []})"), health(false, false, false, {})),
      nt::reads("health flag present as false", parseJson(R"({"hasLidarDisconnected": false})"),
                lidarFalse),
      nt::reads(
          "health with everything",
          withMember(parseJson(R"({"hasWarning": true, "hasError": true, "hasFatal": true,
                                         "hasSystemEmergencyStop": true,
                                         "hasLidarDisconnected": 1, "hasTavDisconnected": null,
                                         "hasDepthCameraDisconnected": "yes"})"),
                     "baseError", parseJson("[" + Json::FastWriter().write(errorJson()) + ", {}]")),
          allFlags),
      nt::readFails<sr::BaseHealthInfo>("health errors not an array",
                                        parseJson(R"({"baseError": {"id": 1}})"),
                                        ReadError::Library),

      nt::reads("audit log time stamp zero-extended",
                parseJson(R"({"timestamp": 4294967295, "peer_ip": "10.0.0.2", "level": 3,
                              "source": "app", "content": "moved", "timestampstr": "now"})"),
                auditLog(4294967295ull, 3)),
      nt::reads("audit log from nothing", parseJson("{}"), sr::OperationAuditLog()),

      nt::reads("restart mode", parseJson(R"({"restartMode": 1})"), sr::RestartModeHard),
      nt::reads("restart mode any number", parseJson(R"({"restartMode": -5})"),
                static_cast<sr::RestartMode>(-5)),
      nt::reads("restart mode missing", parseJson("{}"), sr::RestartModeSoft),
      nt::reads("calibration type", parseJson(R"({"calibration_type": 3})"),
                static_cast<sr::CalibrationType>(3)),

      nt::reads("network status",
                parseJson(R"({"networkstatus": {"wifi": "on", "up": true, "none": null}})"),
                network({{"wifi", "on"}, {"up", "true"}, {"none", ""}})),
      nt::reads("network status from nothing", parseJson("{}"), network({})),
      nt::reads("network status null", parseJson(R"({"networkstatus": null})"), network({})),
      nt::readFails<sr::NetworkStatus>(
          "network status an array", parseJson(R"({"networkstatus": ["a"]})"), ReadError::Library),
      nt::readFails<sr::NetworkStatus>("network status a number",
                                       parseJson(R"({"networkstatus": 1})"), ReadError::Library),
      nt::readFails<sr::NetworkStatus>("network status value a number",
                                       parseJson(R"({"networkstatus": {"port": 80}})"),
                                       ReadError::Library),

      nt::reads("sensor type from the name, whatever the kind",
                withMember(parseJson(R"({"id": 4, "type": 1, "kind": 3,
                                         "coreSensorType": "cliff", "refreshFreq": 0.1})"),
                           "pose", js::Serializer<Pose>::serialize(kPose)),
                sensor(4, kPose, 1, core::SensorTypeCliff, 0.1f)),
      nt::reads("sensor unknown name is unknown",
                parseJson(R"({"kind": 0, "coreSensorType": "laser"})"),
                sensor(0, Pose(), 0, core::SensorTypeUnknown, 0)),
      nt::reads("sensor type from the older kind", parseJson(R"({"type": 1, "kind": 3})"),
                sensor(0, Pose(), 1, core::SensorTypeWallSensor, 0)),
      nt::reads("sensor older kind without counterpart", parseJson(R"({"kind": 9})"),
                sensor(0, Pose(), 0, core::SensorTypeUnknown, 0)),
      nt::reads("analog sensor without type members is a sonar", parseJson(R"({"type": 1})"),
                sensor(0, Pose(), 1, core::SensorTypeSonar, 0)),
      nt::reads("digital sensor without type members is a bumper", parseJson("{}"),
                sensor(0, Pose(), 0, core::SensorTypeBumper, 0)),

      nt::reads("reading", readingJson(4000000000u, 0.1), reading(4000000000u, 0.1f)),
      nt::readFails<is::ImpactSensorValue>("reading time negative", parseJson(R"({"time": -1})"),
                                           ReadError::Library),
      nt::reads("readings skip names that are not ids",
                withMember(withMember(withMember(Json::Value(), "3", readingJson(1, 1)), "x",
                                      readingJson(2, 2)),
                           "-1", readingJson(3, 3)),
                Readings{{-1, reading(3, 3)}, {3, reading(1, 1)}}),
      nt::reads(
          "readings: the later name of the same id wins",
          withMember(withMember(Json::Value(), "3", readingJson(1, 1)), "03", readingJson(2, 2)),
          Readings{{3, reading(1, 1)}}),
      nt::reads("readings from an array", parseJson("[{}]"), Readings()),
      nt::reads("readings from null", Json::Value(), Readings()),
      nt::reads("reading list", parseJson(R"([{"time": 1, "value": 2}, {}])"),
                ReadingList{reading(1, 2), reading(0, 0)}),
      nt::reads("reading list from null", Json::Value(), ReadingList()),
      nt::readFails<ReadingList>("reading list from an object", parseJson(R"({"a": {}})"),
                                 ReadError::Library),

      nt::reads("sensor type", Json::Value("depth_camera"), core::SensorTypeDepthCamera),
      nt::reads("sensor type unknown", Json::Value("unknown"), core::SensorTypeUnknown),
      nt::reads("sensor type empty", Json::Value(""), core::SensorTypeUnknown),
      nt::reads("sensor type a number", Json::Value(3), core::SensorTypeUnknown),
      nt::reads("permanency", Json::Value("Once"), core::SensorMaskDataPermanencyTypeOnce),
      nt::reads("permanency Unknown", Json::Value("Unknown"),
                core::SensorMaskDataPermanencyTypeUnknown),
      nt::reads("permanency in other letter case", Json::Value("always"),
                core::SensorMaskDataPermanencyTypeUnknown),
      nt::reads("permanency a number", Json::Value(1), core::SensorMaskDataPermanencyTypeUnknown),

      nt::reads("disabled mask from nothing has id 0", parseJson("{}"), disabled(0, false)),
      nt::reads("disabled masks", parseJson(R"([{"id": 2, "isAlways": true}, {"id": 3}])"),
                MaskList{disabled(2, true), disabled(3, false)}),
      nt::reads("disabled masks from null", Json::Value(), MaskList()),
      nt::reads("mask control", parseJson(R"({"id": 5, "isAlways": true, "isEnabled": 0})"),
                ctrl(5, true, false)),
      nt::reads("brief info from nothing", parseJson("{}"), brief(0, -1, false, -1)),
      nt::reads("brief info", parseJson(R"({"id": 8, "type": "bumper", "isEnabled": true,
                              "maskPermanencyType": "Always"})"),
                brief(8, 0, true, 1)),
  });
}

// Covers values that survive both directions unchanged, so anything the JSON form drops or the
// reader fills in must already have its final value here.
TEST(SystemResourceJsonTest, RoundTrips) {
  // The default error in second place has its own component value, which must return unchanged
  // since the writer names the member. Of the optional flags, one is false, one is true and two
  // are unset, and all three states have to come back.
  sr::BaseHealthInfo flagged = health(true, false, true, {kError, sr::BaseError()});
  flagged.hasTavDisconnected = false;
  flagged.hasSystemEmergencyStop = true;
  // The scan has to claim a pose, since reading a scan with good records sets that flag
  // regardless, and a scan without it would come back different. The ids of the readings include
  // both ends of the int range; the lowest is spelt -2147483647 - 1 because 2147483648 does not
  // fit an int before the minus sign is applied.
  nt::runRoundTrips({
      nt::roundTrip("sleep mode", sr::SleepModeWakingUp),
      nt::roundTrip("power stage", sr::PowerStageShuttingDown),
      nt::roundTrip("docking status", sr::DockingStatusNotOnDock),
      nt::roundTrip("power status", power(false, sr::DockingStatusOnDock, true, -1,
                                          sr::SleepModeAwake, sr::PowerStageRestarting)),
      // The pose's z, pitch and roll do not travel.
      nt::roundTrip("laser scan",
                    scan(kPoints, true, Pose(Location(0.1, -7, 0), Rotation(3.1, 0, 0)))),
      nt::roundTrip("device info", device()),
      nt::roundTrip("base error", kError),
      nt::roundTrip("health", flagged),
      nt::roundTrip("audit log", auditLog(4294967295ull, 1)),
      nt::roundTrip("restart mode", sr::RestartModeHard),
      nt::roundTrip("calibration type", static_cast<sr::CalibrationType>(12)),
      nt::roundTrip("network status", network({{"a", ""}, {"b", "x y"}})),
      nt::roundTrip("no network status", network({})),
      nt::roundTrip("sensor", sensor(-3, Pose(Location(1, 2, 3), Rotation(4, 5, 6)), 1,
                                     core::SensorTypeMagTapeDetector, 20)),
      nt::roundTrip("sensor of unknown type", sensor(1, Pose(), 0, core::SensorTypeUnknown, 1)),
      nt::roundTrip("reading", reading(7, -0.5f)),
      nt::roundTrip("readings", Readings{{-2147483647 - 1, reading(1, 2)},
                                         {0, reading(3, 4)},
                                         {2147483647, reading(5, 6)}}),
      nt::roundTrip("no readings", Readings()),
      nt::roundTrip("sensor type", core::SensorTypeCliff),
      nt::roundTrip("permanency", core::SensorMaskDataPermanencyTypeAlways),
      nt::roundTrip("disabled mask", disabled(-9, true)),
      nt::roundTrip("mask control", ctrl(4, true, true)),
      nt::roundTrip("brief info", brief(3, 5, true, 0)),
  });
}
