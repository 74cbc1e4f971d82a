/*
 * Converts system resource, impact sensor and sensor mask records to and from the robot's JSON.
 * The Serializer specializations keep no state: a writer builds a JSON value field by field, a
 * reader fills a default-constructed record, and nested records go through the Serializer of their
 * own type. Enums that travel as text share one name table for both directions, with a fallback
 * for anything the table lacks. The key texts appear separately in writer and reader, so a renamed
 * key has to change in both. Lists and option objects accept null as empty and throw for another
 * wrong kind of value, whereas the map of readings treats any non-object as empty.
 */
#include "features/system_resource_json.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include <boost/optional.hpp>

#include "core/core_json.h"
#include "features/system_resource/laser_point_records.h"
#include "system/serialization/json/json_convert.h"
#include "system/serialization/json/json_helpers.h"
#include "system/util/string_utils.h"

namespace nubo { namespace system { namespace serialization { namespace json {

namespace {

namespace sr = nubo::features::system_resource;
namespace is = nubo::features::impact_sensor;

typedef std::vector<unsigned char> Bytes;

// One entry of an enum's name table.
struct Name {
  // One integer type for all the enums lets nameOf and valueOf work on each Name table; the
  // readers cast the result back to their enum.
  std::int32_t value;
  const char* name;
};

// Searches the table from the top and returns the first matching name. The array size is deduced,
// so a new row is picked up without a count to maintain. A number without a row, such as 9 for a
// sleep mode, is written as the fallback text instead of failing.
template <std::size_t N>
Json::Value nameOf(const Name (&table)[N], std::int32_t value, const char* fallback) {
  for (const Name& entry : table) {
    if (entry.value == value) return Json::Value(entry.name);
  }
  return Json::Value(fallback);
}

// The value named by a JSON string; the fallback for any other name and for
// a value that is not a string.
template <std::size_t N>
std::int32_t valueOf(const Name (&table)[N], const Json::Value& value, std::int32_t fallback) {
  // Null is not a string either, so a null member gives the fallback here and never reaches the
  // text conversion.
  if (!value.isString()) return fallback;
  const std::string name = toString(value);
  for (const Name& entry : table) {
    // Compares the characters, not the pointers, and is case-sensitive: "Awake" does not match
    // "awake".
    if (name == entry.name) return entry.value;
  }
  return fallback;
}

// The unknown mode has no row on purpose of the lookup: writing it falls through to "unknown", and
// reading "unknown" matches nothing and falls back to SleepModeUnknown. The other name tables work
// the same way, so the unknown value survives a round trip.
const Name kSleepModeNames[] = {
    {sr::SleepModeAwake, "awake"},
    {sr::SleepModeWakingUp, "waking_up"},
    {sr::SleepModeAsleep, "asleep"},
};

// These texts are matched exactly in both directions. With the fifth stage spelled "shuttingdown",
// the robot's own text would no longer match and would be read as PowerStageUnknown.
const Name kPowerStageNames[] = {
    {sr::PowerStageStarting, "starting"},
    {sr::PowerStageRunning, "running"},
    {sr::PowerStageRestarting, "restarting"},
    {sr::PowerStageShuttingDown, "shutingdown"},  // the robot's spelling
    {sr::PowerStageError, "error"},
};

const Name kDockingStatusNames[] = {
    {sr::DockingStatusOnDock, "on_dock"},
    {sr::DockingStatusNotOnDock, "not_on_dock"},
};

const Name kSensorTypeNames[] = {
    {nubo::core::SensorTypeBumper, "bumper"},
    {nubo::core::SensorTypeCliff, "cliff"},
    {nubo::core::SensorTypeSonar, "sonar"},
    {nubo::core::SensorTypeDepthCamera, "depth_camera"},
    {nubo::core::SensorTypeWallSensor, "wall_sensor"},
    {nubo::core::SensorTypeMagTapeDetector, "magnetic_tape_detector"},
};

// These names are capitalized, unlike those in the other tables, and so is the "Unknown" fallback
// its writer uses. Reading "once" therefore gives the unknown permanency.
const Name kPermanencyNames[] = {
    {nubo::core::SensorMaskDataPermanencyTypeOnce, "Once"},
    {nubo::core::SensorMaskDataPermanencyTypeAlways, "Always"},
};

// The optional condition flags of the health report, each written and read
// only when it is there.
const struct {
  // Each row ties a JSON key to a pointer to the matching member. The health writer and reader
  // both loop over this table, so one new row makes a further optional flag work in both
  // directions.
  const char* key;
  boost::optional<bool> sr::BaseHealthInfo::*flag;
} kHealthFlags[] = {
    {"hasSystemEmergencyStop", &sr::BaseHealthInfo::hasSystemEmergencyStop},
    {"hasLidarDisconnected", &sr::BaseHealthInfo::hasLidarDisconnected},
    {"hasTavDisconnected", &sr::BaseHealthInfo::hasTavDisconnected},
    {"hasDepthCameraDisconnected", &sr::BaseHealthInfo::hasDepthCameraDisconnected},
};

// The number of elements of an array member: 0 for null (a missing member);
// any other kind of value that is not an array fails the way an element
// lookup on it does.
Json::ArrayIndex arraySize(const Json::Value& v) {
  if (v.isNull()) return 0;
  element(v, 0);  // throws std::runtime_error for a value that is not an array
  return v.size();
}

// The member names of an object in ascending order, none for null; any other
// kind of value fails the way a member lookup on it does.
std::vector<std::string> memberNames(const Json::Value& v) {
  if (v.isNull()) return std::vector<std::string>();
  // Called only for its exception; the result is dropped because an empty name is not being looked
  // for.
  hasMember(v, "");  // throws std::runtime_error for a value that is not an object
  return v.getMemberNames();
}

// Builds the list in array order through the element type's own Serializer. Null gives an empty
// vector, and an exception from any element abandons the whole list, so callers never receive a
// partial one.
template <class T>
std::vector<T> readArray(const Json::Value& value) {
  std::vector<T> items;
  const Json::ArrayIndex count = arraySize(value);
  // The size is known before the loop, so the vector allocates once instead of growing as elements
  // arrive.
  items.reserve(count);
  for (Json::ArrayIndex i = 0; i < count; ++i) {
    items.push_back(Serializer<T>::deserialize(element(value, i)));
  }
  return items;
}

// The 16-bit component error code; a number it cannot hold fails like any
// other number outside its target's range.
std::uint16_t toUInt16(const Json::Value& v) {
  const int code = toInt(v);
  // The check has to come before the cast, which would wrap silently: 65535 is accepted, while
  // 65536 would turn into 0 and -1 into 65535.
  if (code < 0 || code > 0xFFFF) throw std::runtime_error("Value is out of uint16 range");
  return static_cast<std::uint16_t>(code);
}

}  // namespace

// SleepMode, PowerStage, DockingStatus

Json::Value Serializer<sr::SleepMode>::serialize(sr::SleepMode mode) {
  return nameOf(kSleepModeNames, mode, "unknown");
}

// Cannot fail on an unfamiliar mode: a new name, a number or null all read as SleepModeUnknown, so
// one odd field does not lose the rest of a power record.
sr::SleepMode Serializer<sr::SleepMode>::deserialize(const Json::Value& value) {
  return static_cast<sr::SleepMode>(valueOf(kSleepModeNames, value, sr::SleepModeUnknown));
}

Json::Value Serializer<sr::PowerStage>::serialize(sr::PowerStage stage) {
  return nameOf(kPowerStageNames, stage, "unknown");
}

sr::PowerStage Serializer<sr::PowerStage>::deserialize(const Json::Value& value) {
  return static_cast<sr::PowerStage>(valueOf(kPowerStageNames, value, sr::PowerStageUnknown));
}

Json::Value Serializer<sr::DockingStatus>::serialize(sr::DockingStatus status) {
  return nameOf(kDockingStatusNames, status, "unknown");
}

sr::DockingStatus Serializer<sr::DockingStatus>::deserialize(const Json::Value& value) {
  return static_cast<sr::DockingStatus>(
      valueOf(kDockingStatusNames, value, sr::DockingStatusUnknown));
}

// PowerStatus

Json::Value Serializer<sr::PowerStatus>::serialize(const sr::PowerStatus& status) {
  // A default Json::Value is null and becomes an object when the first key is assigned. Writers
  // here that always set a key therefore always return an object.
  Json::Value value;
  value["isDCConnected"] = status.isDCConnected;
  value["dockingStatus"] = Serializer<sr::DockingStatus>::serialize(status.dockingStatus);
  value["isCharging"] = status.isCharging;
  value["batteryPercentage"] = status.batteryPercentage;
  value["sleepMode"] = Serializer<sr::SleepMode>::serialize(status.sleepMode);
  value["powerStage"] = Serializer<sr::PowerStage>::serialize(status.powerStage);
  return value;
}

sr::PowerStatus Serializer<sr::PowerStatus>::deserialize(const Json::Value& value) {
  sr::PowerStatus status;
  status.isDCConnected = toBool(member(value, "isDCConnected"));
  // The three enum fields go through their name tables and tolerate unfamiliar texts; the flags
  // and the percentage go through the plain converters instead. The percentage is not clamped to 0
  // to 100 here.
  status.dockingStatus = Serializer<sr::DockingStatus>::deserialize(member(value, "dockingStatus"));
  status.isCharging = toBool(member(value, "isCharging"));
  status.batteryPercentage = toInt(member(value, "batteryPercentage"));
  status.sleepMode = Serializer<sr::SleepMode>::deserialize(member(value, "sleepMode"));
  status.powerStage = Serializer<sr::PowerStage>::deserialize(member(value, "powerStage"));
  return status;
}

// LaserScan

Json::Value Serializer<sr::LaserScan>::serialize(const sr::LaserScan& scan) {
  Json::Value value;
  // The pose keys are left out when the scan has none, so a missing pose stays distinct in the
  // JSON from a real pose at x 0, y 0, yaw 0.
  if (scan.getHasPose()) {
    const nubo::core::Pose& pose = scan.getLaserPointsPose();
    value["x"] = pose.x();
    value["y"] = pose.y();
    value["yaw"] = pose.yaw();
  }
  // The points are packed into one byte buffer and written as a single value rather than as a JSON
  // array of objects. The buffer starts empty because the helper appends to it.
  Bytes records;
  sr::appendLaserPointRecords(scan.getLaserPoints(), records);
  value["laser_points"] = Serializer<Bytes>::serialize(records);
  return value;
}

sr::LaserScan Serializer<sr::LaserScan>::deserialize(const Json::Value& value) {
  // Only a planar pose travels in the JSON: these three numbers become the location and yaw, while
  // height and the other two angles are set to 0 below.
  const double x = toDouble(member(value, "x"));
  const double y = toDouble(member(value, "y"));
  const double yaw = toDouble(member(value, "yaw"));
  const Bytes records = Serializer<Bytes>::deserialize(member(value, "laser_points"));
  const std::uint64_t timestamp = toUInt(member(value, "timestamp"));
  // Records of a length other than a multiple of the record size give an
  // empty scan (no points, no pose), not an error.
  const nubo::core::Pose pose(nubo::core::Location(x, y, 0.0), nubo::core::Rotation(yaw, 0.0, 0.0));
  return sr::laserScanFromPointRecords(records, pose, timestamp);
}

// DeviceInfo

Json::Value Serializer<sr::DeviceInfo>::serialize(const sr::DeviceInfo& info) {
  Json::Value value;
  value["modelId"] = info.modelID();
  value["modelName"] = info.modelName();
  value["deviceID"] = info.deviceID();
  value["hardwareVersion"] = info.hardwareVersion();
  value["softwareVersion"] = info.softwareVersion();
  value["manufacturerId"] = info.manufacturerID();
  value["manufacturerName"] = info.manufacturerName();
  return value;
}

sr::DeviceInfo Serializer<sr::DeviceInfo>::deserialize(const Json::Value& value) {
  sr::DeviceInfo info;
  // On a non-const object the accessors return references, so each assignment writes into the
  // record itself. The keys mix "Id" and "ID", as in "modelId" and "deviceID"; JSON names are
  // case-sensitive, so this spelling must match the writer's.
  info.modelID() = toInt(member(value, "modelId"));
  info.modelName() = toString(member(value, "modelName"));
  info.deviceID() = toString(member(value, "deviceID"));
  info.hardwareVersion() = toString(member(value, "hardwareVersion"));
  info.softwareVersion() = toString(member(value, "softwareVersion"));
  info.manufacturerID() = toInt(member(value, "manufacturerId"));
  info.manufacturerName() = toString(member(value, "manufacturerName"));
  return info;
}

// BaseError

Json::Value Serializer<sr::BaseError>::serialize(const sr::BaseError& error) {
  Json::Value value;
  value["id"] = error.id;
  value["errorCode"] = static_cast<unsigned int>(error.errorCode);
  value["level"] = error.level;
  value["component"] = error.component;
  // The 16-bit code is widened to int, which holds its full range of 0 to 65535, so the number
  // written passes the range check when read back.
  value["componentErrorCode"] = static_cast<int>(error.componentErrorCode);
  value["message"] = error.message;
  value["componentErrorType"] = error.componentErrorType;
  value["componentErrorDeviceId"] = error.componentErrorDeviceId;
  return value;
}

sr::BaseError Serializer<sr::BaseError>::deserialize(const Json::Value& value) {
  sr::BaseError error;
  error.id = toInt(member(value, "id"));
  error.errorCode = toUInt(member(value, "errorCode"));
  error.level = toInt(member(value, "level"));
  error.component = toInt(member(value, "component"));
  error.componentErrorCode = toUInt16(member(value, "componentErrorCode"));
  error.message = toString(member(value, "message"));
  // The component type and device id may be absent from a report. Testing first leaves the value
  // set by BaseError's default construction in place, so a missing key does not count as a number.
  // The writer always includes both.
  if (hasMember(value, "componentErrorType")) {
    error.componentErrorType = toInt(member(value, "componentErrorType"));
  }
  if (hasMember(value, "componentErrorDeviceId")) {
    error.componentErrorDeviceId = toInt(member(value, "componentErrorDeviceId"));
  }
  return error;
}

// BaseHealthInfo

Json::Value Serializer<sr::BaseHealthInfo>::serialize(const sr::BaseHealthInfo& health) {
  Json::Value value;
  value["hasWarning"] = health.hasWarning;
  value["hasError"] = health.hasError;
  value["hasFatal"] = health.hasFatal;
  // Created as an array explicitly, so that a report without errors carries an empty array; a
  // default value would be written as null.
  Json::Value errors(Json::arrayValue);
  for (const sr::BaseError& error : health.baseError) {
    errors.append(Serializer<sr::BaseError>::serialize(error));
  }
  value["baseError"] = errors;
  for (const auto& entry : kHealthFlags) {
    const boost::optional<bool>& flag = health.*entry.flag;
    // The condition tests whether the optional holds a value, not whether that value is true. A
    // flag holding false is still written as false, and only an unset one is omitted.
    if (flag) value[entry.key] = *flag;
  }
  return value;
}

sr::BaseHealthInfo Serializer<sr::BaseHealthInfo>::deserialize(const Json::Value& value) {
  sr::BaseHealthInfo health;
  health.hasWarning = toBool(member(value, "hasWarning"));
  health.hasError = toBool(member(value, "hasError"));
  health.hasFatal = toBool(member(value, "hasFatal"));
  health.baseError = readArray<sr::BaseError>(member(value, "baseError"));
  for (const auto& entry : kHealthFlags) {
    // An absent key leaves the optional unset, which keeps "not reported" apart from a reported
    // false. The parentheses-free form works because -> binds tighter than .*, so entry.flag is
    // taken first.
    if (hasMember(value, entry.key)) health.*entry.flag = toBool(member(value, entry.key));
  }
  return health;
}

// OperationAuditLog

Json::Value Serializer<sr::OperationAuditLog>::serialize(const sr::OperationAuditLog& log) {
  Json::Value value;
  // The mask keeps the low 32 bits, the width of the number written: a time stamp of 4294967295 is
  // written whole, and 4294967297 is written as 1.
  value["timestamp"] = static_cast<unsigned int>(log.timestamp & 0xFFFFFFFFull);
  value["peer_ip"] = log.peer_ip;
  value["level"] = static_cast<int>(log.level);
  value["source"] = log.source;
  value["content"] = log.content;
  value["timestampstr"] = log.timestampstr;
  return value;
}

sr::OperationAuditLog Serializer<sr::OperationAuditLog>::deserialize(const Json::Value& value) {
  sr::OperationAuditLog log;
  log.timestamp = toUInt(member(value, "timestamp"));
  log.peer_ip = toString(member(value, "peer_ip"));
  // The level travels as a number and is not checked against the named levels. The enum's fixed
  // 32-bit type lets a value such as 7 be held and written back unchanged.
  log.level = static_cast<sr::OperationAuditLevel>(toInt(member(value, "level")));
  log.source = toString(member(value, "source"));
  log.content = toString(member(value, "content"));
  log.timestampstr = toString(member(value, "timestampstr"));
  return log;
}

// RestartMode, CalibrationType

Json::Value Serializer<sr::RestartMode>::serialize(sr::RestartMode mode) {
  // The mode is wrapped in an object, so a hard restart becomes {"restartMode": 1} rather than a
  // bare 1. The calibration type is wrapped the same way under its own key.
  Json::Value value;
  value["restartMode"] = static_cast<int>(mode);
  return value;
}

sr::RestartMode Serializer<sr::RestartMode>::deserialize(const Json::Value& value) {
  return static_cast<sr::RestartMode>(toInt(member(value, "restartMode")));
}

Json::Value Serializer<sr::CalibrationType>::serialize(sr::CalibrationType type) {
  Json::Value value;
  value["calibration_type"] = static_cast<int>(type);
  return value;
}

sr::CalibrationType Serializer<sr::CalibrationType>::deserialize(const Json::Value& value) {
  return static_cast<sr::CalibrationType>(toInt(member(value, "calibration_type")));
}

// NetworkStatus

Json::Value Serializer<sr::NetworkStatus>::serialize(const sr::NetworkStatus& status) {
  // Stays null when there are no options, since no key is ever assigned. The reader takes null as
  // an empty list of names, so an empty status still survives the round trip.
  Json::Value options;
  for (const auto& option : status.options) options[option.first] = option.second;
  Json::Value value;
  value["networkstatus"] = options;
  return value;
}

sr::NetworkStatus Serializer<sr::NetworkStatus>::deserialize(const Json::Value& value) {
  sr::NetworkStatus status;
  const Json::Value& options = member(value, "networkstatus");
  // The names are not known in advance, so whatever the robot sends is copied. Each value must be
  // convertible by toString, and the map keeps the options sorted by name.
  for (const std::string& name : memberNames(options)) {
    status.options[name] = toString(member(options, name));
  }
  return status;
}

// ImpactSensorInfo

Json::Value Serializer<is::ImpactSensorInfo>::serialize(const is::ImpactSensorInfo& info) {
  Json::Value value;
  value["id"] = info.id;
  value["pose"] = Serializer<nubo::core::Pose>::serialize(info.pose);
  value["type"] = static_cast<int>(info.type);
  // The sensor kind is written twice, as the older integer under "kind" and as a name under
  // "coreSensorType", so that a reader that knows only one of the two keys can still use the
  // record.
  value["kind"] =
      nubo::core::coreSensorTypeToDeprecatedImpactSensorKindIntValue(info.coreSensorType);
  value["coreSensorType"] = Serializer<nubo::core::SensorType>::serialize(info.coreSensorType);
  value["refreshFreq"] = static_cast<double>(info.refreshFreq);
  return value;
}

is::ImpactSensorInfo Serializer<is::ImpactSensorInfo>::deserialize(const Json::Value& value) {
  is::ImpactSensorInfo info;
  info.id = toInt(member(value, "id"));
  info.pose = Serializer<nubo::core::Pose>::deserialize(member(value, "pose"));
  info.type = static_cast<is::ImpactSensorType>(toInt(member(value, "type")));
  // The name takes precedence over the older integer whenever its key is present. An unfamiliar
  // name therefore gives SensorTypeUnknown even if a usable "kind" stands beside it.
  if (hasMember(value, "coreSensorType")) {
    info.coreSensorType =
        Serializer<nubo::core::SensorType>::deserialize(member(value, "coreSensorType"));
  } else if (hasMember(value, "kind")) {
    info.coreSensorType = nubo::core::deprecatedImpactSensorKindIntValueToCoreSensorType(
        toInt(member(value, "kind")));
  } else {
    // With neither key present, the kind is inferred from the reading type: digital means a
    // bumper, and every other type, including an unfamiliar number, is taken as a sonar. This
    // relies on info.type having been read above.
    info.coreSensorType = info.type == is::ImpactSensorTypeDigital ? nubo::core::SensorTypeBumper
                                                                   : nubo::core::SensorTypeSonar;
  }
  info.refreshFreq = toFloat(member(value, "refreshFreq"));
  return info;
}

// ImpactSensorValue

Json::Value Serializer<is::ImpactSensorValue>::serialize(const is::ImpactSensorValue& reading) {
  Json::Value value;
  value["time"] = reading.time;
  // Widening a float to double is exact, so the conversion itself loses nothing of the reading.
  value["value"] = static_cast<double>(reading.value);
  return value;
}

is::ImpactSensorValue Serializer<is::ImpactSensorValue>::deserialize(const Json::Value& value) {
  is::ImpactSensorValue reading;
  reading.time = toUInt(member(value, "time"));
  reading.value = toFloat(member(value, "value"));
  return reading;
}

// Readings by sensor id

Json::Value Serializer<std::map<int, is::ImpactSensorValue> >::serialize(
    const std::map<int, is::ImpactSensorValue>& readings) {
  Json::Value value;
  for (const auto& reading : readings) {
    // JSON object names must be text, so the integer id is turned into digits: the reading of
    // sensor 7 is stored under "7". An empty map assigns no key and is written as null.
    value[nubo::system::util::to_string(reading.first)] =
        Serializer<is::ImpactSensorValue>::serialize(reading.second);
  }
  return value;
}

std::map<int, is::ImpactSensorValue> Serializer<std::map<int, is::ImpactSensorValue> >::deserialize(
    const Json::Value& value) {
  std::map<int, is::ImpactSensorValue> readings;
  // Null, which the writer produces for an empty map, ends here, as does any other kind of value.
  // The check must precede getMemberNames, which requires an object or null.
  if (!value.isObject()) return readings;
  // Names come in ascending order, so of two names with the same id the
  // later one is stored last and wins.
  for (const std::string& name : value.getMemberNames()) {
    int id = 0;
    // A name that does not parse as a decimal integer is skipped without reading its value, so
    // extra members such as "note" do not disturb the readings. A bad reading under a valid id
    // still raises its exception.
    if (!nubo::system::util::try_parse(name, id, 10)) continue;
    readings[id] = Serializer<is::ImpactSensorValue>::deserialize(member(value, name));
  }
  return readings;
}

// Readings here are identified by position alone, because ImpactSensorValue carries no sensor id;
// readArray keeps the order in which they were sent.
std::vector<is::ImpactSensorValue> Serializer<std::vector<is::ImpactSensorValue> >::deserialize(
    const Json::Value& value) {
  return readArray<is::ImpactSensorValue>(value);
}

// SensorType, SensorMaskDataPermanencyType

Json::Value Serializer<nubo::core::SensorType>::serialize(nubo::core::SensorType type) {
  return nameOf(kSensorTypeNames, type, "unknown");
}

// A sensor kind without a row in the table reads as SensorTypeUnknown, so a list containing such a
// sensor can still be read in full.
nubo::core::SensorType Serializer<nubo::core::SensorType>::deserialize(const Json::Value& value) {
  return static_cast<nubo::core::SensorType>(
      valueOf(kSensorTypeNames, value, nubo::core::SensorTypeUnknown));
}

Json::Value Serializer<nubo::core::SensorMaskDataPermanencyType>::serialize(
    nubo::core::SensorMaskDataPermanencyType type) {
  return nameOf(kPermanencyNames, type, "Unknown");
}

nubo::core::SensorMaskDataPermanencyType
Serializer<nubo::core::SensorMaskDataPermanencyType>::deserialize(const Json::Value& value) {
  return static_cast<nubo::core::SensorMaskDataPermanencyType>(
      valueOf(kPermanencyNames, value, nubo::core::SensorMaskDataPermanencyTypeUnknown));
}

// DisabledSensorMaskData

Json::Value Serializer<nubo::core::DisabledSensorMaskData>::serialize(
    const nubo::core::DisabledSensorMaskData& mask) {
  Json::Value value;
  value["id"] = mask.id;
  value["isAlways"] = mask.isAlways;
  return value;
}

nubo::core::DisabledSensorMaskData Serializer<nubo::core::DisabledSensorMaskData>::deserialize(
    const Json::Value& value) {
  nubo::core::DisabledSensorMaskData mask;
  mask.id = toInt(member(value, "id"));
  mask.isAlways = toBool(member(value, "isAlways"));
  return mask;
}

// Null gives an empty list of masks. One entry that fails to convert makes the whole call throw,
// so a shortened list is never returned.
std::vector<nubo::core::DisabledSensorMaskData> Serializer<
    std::vector<nubo::core::DisabledSensorMaskData> >::deserialize(const Json::Value& value) {
  return readArray<nubo::core::DisabledSensorMaskData>(value);
}

// SensorMaskCtrlData

Json::Value Serializer<nubo::core::SensorMaskCtrlData>::serialize(
    const nubo::core::SensorMaskCtrlData& ctrl) {
  Json::Value value;
  value["id"] = ctrl.id;
  value["isAlways"] = ctrl.isAlways;
  // This flag sets the control record apart from DisabledSensorMaskData, whose JSON has only the
  // id and isAlways; both states are written explicitly, false included.
  value["isEnabled"] = ctrl.isEnabled;
  return value;
}

nubo::core::SensorMaskCtrlData Serializer<nubo::core::SensorMaskCtrlData>::deserialize(
    const Json::Value& value) {
  nubo::core::SensorMaskCtrlData ctrl;
  ctrl.id = toInt(member(value, "id"));
  ctrl.isAlways = toBool(member(value, "isAlways"));
  ctrl.isEnabled = toBool(member(value, "isEnabled"));
  return ctrl;
}

// SensorBriefInfo

Json::Value Serializer<nubo::core::SensorBriefInfo>::serialize(
    const nubo::core::SensorBriefInfo& info) {
  Json::Value value;
  value["id"] = info.id;
  value["type"] = Serializer<nubo::core::SensorType>::serialize(info.type);
  value["isEnabled"] = info.isEnabled;
  // The permanency is written whether or not the sensor is enabled; a value without a name goes
  // out as "Unknown" and reads back as the unknown permanency.
  value["maskPermanencyType"] =
      Serializer<nubo::core::SensorMaskDataPermanencyType>::serialize(info.maskPermanencyType);
  return value;
}

nubo::core::SensorBriefInfo Serializer<nubo::core::SensorBriefInfo>::deserialize(
    const Json::Value& value) {
  nubo::core::SensorBriefInfo info;
  info.id = toInt(member(value, "id"));
  info.type = Serializer<nubo::core::SensorType>::deserialize(member(value, "type"));
  info.isEnabled = toBool(member(value, "isEnabled"));
  info.maskPermanencyType = Serializer<nubo::core::SensorMaskDataPermanencyType>::deserialize(
      member(value, "maskPermanencyType"));
  return info;
}

}}}}  // namespace nubo::system::serialization::json
