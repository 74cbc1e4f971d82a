#ifndef NUBO_FEATURES_SYSTEM_RESOURCE_JSON_H
#define NUBO_FEATURES_SYSTEM_RESOURCE_JSON_H

#include <map>
#include <vector>

#include <json/json.h>

#include "features/impact_sensor/impact_sensor_types.h"
#include "features/impact_sensor/sensor_mask.h"
#include "features/impact_sensor/sensor_type.h"
#include "features/system_resource/base_health_info.h"
#include "features/system_resource/device_info.h"
#include "features/system_resource/laser_scan.h"
#include "features/system_resource/network_status.h"
#include "features/system_resource/operation_audit_log.h"
#include "features/system_resource/power_status.h"
#include "features/system_resource/system_resource_enums.h"
#include "system/serialization/json/serializer.h"
#include "system/serialization/json/value_decoder.h"

// JSON forms of the values that the system resource and impact sensor
// features exchange with the robot.
//
// Writers start from null and add members by key; readers look members up
// through the conversion layer, so a missing member reads as a zero value and
// conversion failures are std::runtime_error. Names outside a name table
// never fail: each table has its fallback. The only error of the forms
// themselves is std::invalid_argument("value") for the laser scan's points.
namespace nubo { namespace system { namespace serialization { namespace json {

// Bare strings: 1 "awake", 2 "waking_up", 3 "asleep"; other values are
// written as "unknown", other names and non-strings read as 0.
template <>
struct Serializer<nubo::features::system_resource::SleepMode> {
  static Json::Value serialize(nubo::features::system_resource::SleepMode mode);
  static nubo::features::system_resource::SleepMode deserialize(const Json::Value& value);
};

// Bare strings: 1 "starting", 2 "running", 3 "restarting", 4 "shutingdown"
// (the robot's spelling), 5 "error"; fallbacks as for the sleep mode.
template <>
struct Serializer<nubo::features::system_resource::PowerStage> {
  static Json::Value serialize(nubo::features::system_resource::PowerStage stage);
  static nubo::features::system_resource::PowerStage deserialize(const Json::Value& value);
};

// Bare strings: 1 "on_dock", 2 "not_on_dock"; fallbacks as for the sleep mode.
template <>
struct Serializer<nubo::features::system_resource::DockingStatus> {
  static Json::Value serialize(nubo::features::system_resource::DockingStatus status);
  static nubo::features::system_resource::DockingStatus deserialize(const Json::Value& value);
};

// {"isDCConnected", "isCharging": <boolean>, "batteryPercentage": <integer>,
//  "dockingStatus", "sleepMode", "powerStage": <name>}.
template <>
struct Serializer<nubo::features::system_resource::PowerStatus> {
  static Json::Value serialize(const nubo::features::system_resource::PowerStatus& status);
  static nubo::features::system_resource::PowerStatus deserialize(const Json::Value& value);
};

// Written as {"x", "y", "yaw": <real>, only when the scan has a pose;
// "laser_points": <byte array of 12-byte point records>}. Read with the pose
// (x, y, 0; yaw, 0, 0), marked as present, and the time stamp of
// "timestamp" (unsigned). Points whose byte length is not a multiple of 12
// give an empty scan; a missing or malformed "laser_points" throws
// std::invalid_argument("value").
template <>
struct Serializer<nubo::features::system_resource::LaserScan> {
  static Json::Value serialize(const nubo::features::system_resource::LaserScan& scan);
  static nubo::features::system_resource::LaserScan deserialize(const Json::Value& value);
};

// {"modelId", "manufacturerId": <integer>, "modelName", "deviceID",
//  "hardwareVersion", "softwareVersion", "manufacturerName": <string>}.
template <>
struct Serializer<nubo::features::system_resource::DeviceInfo> {
  static Json::Value serialize(const nubo::features::system_resource::DeviceInfo& info);
  static nubo::features::system_resource::DeviceInfo deserialize(const Json::Value& value);
};

// {"id", "level", "component", "componentErrorCode", "componentErrorType",
//  "componentErrorDeviceId": <integer>, "errorCode": <unsigned>, "message":
//  <string>}. "componentErrorType" and "componentErrorDeviceId" are read only
// when present; otherwise the record's defaults stay. A "componentErrorCode"
// outside 0..65535 fails like any number outside its field's range.
template <>
struct Serializer<nubo::features::system_resource::BaseError> {
  static Json::Value serialize(const nubo::features::system_resource::BaseError& error);
  static nubo::features::system_resource::BaseError deserialize(const Json::Value& value);
};

// {"hasWarning", "hasError", "hasFatal": <boolean>, "baseError": [<error>...]}
// plus each optional condition flag ("hasSystemEmergencyStop",
// "hasLidarDisconnected", "hasTavDisconnected", "hasDepthCameraDisconnected")
// only when it is set; a flag absent from the document stays unset.
template <>
struct Serializer<nubo::features::system_resource::BaseHealthInfo> {
  static Json::Value serialize(const nubo::features::system_resource::BaseHealthInfo& health);
  static nubo::features::system_resource::BaseHealthInfo deserialize(const Json::Value& value);
};

// {"timestamp": <unsigned, low 32 bits>, "peer_ip", "source", "content",
//  "timestampstr": <string>, "level": <integer>}.
template <>
struct Serializer<nubo::features::system_resource::OperationAuditLog> {
  static Json::Value serialize(const nubo::features::system_resource::OperationAuditLog& log);
  static nubo::features::system_resource::OperationAuditLog deserialize(const Json::Value& value);
};

// {"restartMode": <integer>}.
template <>
struct Serializer<nubo::features::system_resource::RestartMode> {
  static Json::Value serialize(nubo::features::system_resource::RestartMode mode);
  static nubo::features::system_resource::RestartMode deserialize(const Json::Value& value);
};

// {"calibration_type": <integer>}.
template <>
struct Serializer<nubo::features::system_resource::CalibrationType> {
  static Json::Value serialize(nubo::features::system_resource::CalibrationType type);
  static nubo::features::system_resource::CalibrationType deserialize(const Json::Value& value);
};

// The answers of the lidar auto-tweak requests are bare numbers, each taken
// as the enumerator of that value (value_decoder.h).
template <>
struct ValueDecoder<nubo::features::system_resource::LidarAutoTweakRequestResult>
    : EnumValueDecoder<nubo::features::system_resource::LidarAutoTweakRequestResult> {};
template <>
struct ValueDecoder<nubo::features::system_resource::LidarAutoTweakStatus>
    : EnumValueDecoder<nubo::features::system_resource::LidarAutoTweakStatus> {};

// {"networkstatus": {<name>: <string>...}}, "networkstatus": null when there
// are no entries. Every member of "networkstatus" is read as a string.
template <>
struct Serializer<nubo::features::system_resource::NetworkStatus> {
  static Json::Value serialize(const nubo::features::system_resource::NetworkStatus& status);
  static nubo::features::system_resource::NetworkStatus deserialize(const Json::Value& value);
};

// {"id", "type", "kind": <integer>, "pose": <pose>, "coreSensorType": <name>,
//  "refreshFreq": <real>}; "kind" is the older kind number of the sensor type
// (-1 when it has none). The sensor type is read from "coreSensorType" when
// present, else from "kind" when present, else it is bumper for a digital
// sensor and sonar for any other.
template <>
struct Serializer<nubo::features::impact_sensor::ImpactSensorInfo> {
  static Json::Value serialize(const nubo::features::impact_sensor::ImpactSensorInfo& info);
  static nubo::features::impact_sensor::ImpactSensorInfo deserialize(const Json::Value& value);
};

// {"time": <unsigned>, "value": <real>}.
template <>
struct Serializer<nubo::features::impact_sensor::ImpactSensorValue> {
  static Json::Value serialize(const nubo::features::impact_sensor::ImpactSensorValue& reading);
  static nubo::features::impact_sensor::ImpactSensorValue deserialize(const Json::Value& value);
};

// Readings by sensor id: an object with one member per id, named by the id in
// decimal; no readings is null. Reading skips member names that are not
// decimal ints; of names that give the same id, the last in name order wins.
// A value that is not an object reads as no readings.
template <>
struct Serializer<std::map<int, nubo::features::impact_sensor::ImpactSensorValue> > {
  static Json::Value serialize(
      const std::map<int, nubo::features::impact_sensor::ImpactSensorValue>& readings);
  static std::map<int, nubo::features::impact_sensor::ImpactSensorValue> deserialize(
      const Json::Value& value);
};

// Reader only: an array of readings; null gives none.
template <>
struct Serializer<std::vector<nubo::features::impact_sensor::ImpactSensorValue> > {
  static std::vector<nubo::features::impact_sensor::ImpactSensorValue> deserialize(
      const Json::Value& value);
};

// Bare strings: 0 "bumper", 1 "cliff", 2 "sonar", 3 "depth_camera",
// 4 "wall_sensor", 5 "magnetic_tape_detector"; other values are written as
// "unknown", other names and non-strings read as -1.
template <>
struct Serializer<nubo::core::SensorType> {
  static Json::Value serialize(nubo::core::SensorType type);
  static nubo::core::SensorType deserialize(const Json::Value& value);
};

// Bare strings: 0 "Once", 1 "Always"; other values are written as "Unknown",
// other names and non-strings read as -1.
template <>
struct Serializer<nubo::core::SensorMaskDataPermanencyType> {
  static Json::Value serialize(nubo::core::SensorMaskDataPermanencyType type);
  static nubo::core::SensorMaskDataPermanencyType deserialize(const Json::Value& value);
};

// {"id": <integer>, "isAlways": <boolean>}.
template <>
struct Serializer<nubo::core::DisabledSensorMaskData> {
  static Json::Value serialize(const nubo::core::DisabledSensorMaskData& mask);
  static nubo::core::DisabledSensorMaskData deserialize(const Json::Value& value);
};

// Reader only: an array of masks; null gives none.
template <>
struct Serializer<std::vector<nubo::core::DisabledSensorMaskData> > {
  static std::vector<nubo::core::DisabledSensorMaskData> deserialize(const Json::Value& value);
};

// {"id": <integer>, "isAlways", "isEnabled": <boolean>}.
template <>
struct Serializer<nubo::core::SensorMaskCtrlData> {
  static Json::Value serialize(const nubo::core::SensorMaskCtrlData& ctrl);
  static nubo::core::SensorMaskCtrlData deserialize(const Json::Value& value);
};

// {"id": <integer>, "type": <sensor type name>, "isEnabled": <boolean>,
//  "maskPermanencyType": <permanency name>}.
template <>
struct Serializer<nubo::core::SensorBriefInfo> {
  static Json::Value serialize(const nubo::core::SensorBriefInfo& info);
  static nubo::core::SensorBriefInfo deserialize(const Json::Value& value);
};

}}}}  // namespace nubo::system::serialization::json

#endif
