#ifndef NUBO_FEATURES_DIAGNOSIS_INFO_JSON_H
#define NUBO_FEATURES_DIAGNOSIS_INFO_JSON_H

#include <json/json.h>

#include "core/diagnosis_info.h"
#include "system/serialization/json/serializer.h"

// JSON forms of the diagnosis information records. Float fields are written
// as reals and narrowed back to float when read; missing members read as
// zero values.
namespace nubo { namespace system { namespace serialization { namespace json {

// {"dist", "angle"}.
template <>
struct Serializer<nubo::core::DiagnosisInfoScanData> {
  static Json::Value serialize(const nubo::core::DiagnosisInfoScanData& data);
  static nubo::core::DiagnosisInfoScanData deserialize(const Json::Value& value);
};

// {"dist", "angle", "height", "safe_distance"}.
template <>
struct Serializer<nubo::core::DiagnosisInfoDepthCamScanData> {
  static Json::Value serialize(const nubo::core::DiagnosisInfoDepthCamScanData& data);
  static nubo::core::DiagnosisInfoDepthCamScanData deserialize(const Json::Value& value);
};

// {"scan": [samples], "pose": <pose>}; "scan" is [] when there are none.
template <>
struct Serializer<nubo::core::DiagnosisInfoLidarScan> {
  static Json::Value serialize(const nubo::core::DiagnosisInfoLidarScan& scan);
  static nubo::core::DiagnosisInfoLidarScan deserialize(const Json::Value& value);
};

// Same shape as the lidar scan, with depth camera samples.
template <>
struct Serializer<nubo::core::DiagnosisInfoDepthCameraScan> {
  static Json::Value serialize(const nubo::core::DiagnosisInfoDepthCameraScan& scan);
  static nubo::core::DiagnosisInfoDepthCameraScan deserialize(const Json::Value& value);
};

// {"sensor_id", "sensor_type", "pose", "dist", "valid"}.
template <>
struct Serializer<nubo::core::DiagnosisInfoSensor> {
  static Json::Value serialize(const nubo::core::DiagnosisInfoSensor& sensor);
  static nubo::core::DiagnosisInfoSensor deserialize(const Json::Value& value);
};

// {"internalSystemEvent": <integer>}.
template <>
struct Serializer<nubo::core::DiagnosisInfoInternalSystemEvent> {
  static Json::Value serialize(const nubo::core::DiagnosisInfoInternalSystemEvent& event);
  static nubo::core::DiagnosisInfoInternalSystemEvent deserialize(const Json::Value& value);
};

}}}}  // namespace nubo::system::serialization::json

#endif
