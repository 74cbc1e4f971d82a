/*
 * Converts diagnosis records to and from JSON, one serialize and deserialize pair per record type.
 * The two scan records share a pair of templates, which hand each sample to that sample type's own
 * Serializer and the pose to the Pose one. Each key is spelled out once for writing and once for
 * reading, so both must change together; otherwise the reader misses the member and silently
 * yields a zero value.
 */
#include "features/diagnosis_info_json.h"

#include "core/core_json.h"
#include "system/serialization/json/json_convert.h"

namespace nubo { namespace system { namespace serialization { namespace json {

namespace {

// The samples under "scan", always an array ([] when empty), then the pose.
template <class Scan>
Json::Value scanToJson(const Scan& scan) {
  // The sample type is taken from the scan's own container, so one template serves lidar and depth
  // camera scans. A further scan type fits if it has a scan container and a pose, and its sample
  // type has a Serializer.
  typedef typename decltype(scan.scan)::value_type Sample;
  Json::Value value;
  // A default Json::Value is null, and a scan without samples would then be written as null,
  // because the loop never appends. Naming arrayValue fixes the type beforehand.
  Json::Value samples(Json::arrayValue);
  for (const Sample& sample : scan.scan) samples.append(Serializer<Sample>::serialize(sample));
  value["scan"] = samples;
  value["pose"] = Serializer<nubo::core::Pose>::serialize(scan.pose);
  return value;
}

// Scan appears only in the return type and the body, so it cannot be deduced and callers must name
// it, as in scanFromJson<DiagnosisInfoLidarScan>(value).
template <class Scan>
Scan scanFromJson(const Json::Value& value) {
  typedef typename decltype(Scan::scan)::value_type Sample;
  Scan scan;
  const Json::Value& samples = member(value, "scan");
  // jsoncpp reports size 0 for a null value, in which case the loop is skipped and the scan comes
  // back with no samples but still with its pose read.
  const Json::ArrayIndex count = samples.size();
  scan.scan.reserve(count);
  for (Json::ArrayIndex i = 0; i < count; ++i) {
    scan.scan.push_back(Serializer<Sample>::deserialize(element(samples, i)));
  }
  scan.pose = Serializer<nubo::core::Pose>::deserialize(member(value, "pose"));
  return scan;
}

}  // namespace

Json::Value Serializer<nubo::core::DiagnosisInfoScanData>::serialize(
    const nubo::core::DiagnosisInfoScanData& data) {
  Json::Value value;
  // Widening float to double is exact, so narrowing on the way back restores the same float: 0.1f
  // is held as about 0.10000000149 and reads back as 0.1f.
  value["dist"] = static_cast<double>(data.dist);
  value["angle"] = static_cast<double>(data.angle);
  return value;
}

nubo::core::DiagnosisInfoScanData Serializer<nubo::core::DiagnosisInfoScanData>::deserialize(
    const Json::Value& value) {
  nubo::core::DiagnosisInfoScanData data;
  data.dist = toFloat(member(value, "dist"));
  data.angle = toFloat(member(value, "angle"));
  return data;
}

Json::Value Serializer<nubo::core::DiagnosisInfoDepthCamScanData>::serialize(
    const nubo::core::DiagnosisInfoDepthCamScanData& data) {
  Json::Value value;
  value["dist"] = static_cast<double>(data.dist);
  value["angle"] = static_cast<double>(data.angle);
  value["height"] = static_cast<double>(data.height);
  value["safe_distance"] = static_cast<double>(data.safe_distance);
  return value;
}

nubo::core::DiagnosisInfoDepthCamScanData
Serializer<nubo::core::DiagnosisInfoDepthCamScanData>::deserialize(const Json::Value& value) {
  // Each field is read on its own, so one missing member leaves the others intact.
  nubo::core::DiagnosisInfoDepthCamScanData data;
  data.dist = toFloat(member(value, "dist"));
  data.angle = toFloat(member(value, "angle"));
  data.height = toFloat(member(value, "height"));
  data.safe_distance = toFloat(member(value, "safe_distance"));
  return data;
}

Json::Value Serializer<nubo::core::DiagnosisInfoLidarScan>::serialize(
    const nubo::core::DiagnosisInfoLidarScan& scan) {
  return scanToJson(scan);
}

nubo::core::DiagnosisInfoLidarScan Serializer<nubo::core::DiagnosisInfoLidarScan>::deserialize(
    const Json::Value& value) {
  return scanFromJson<nubo::core::DiagnosisInfoLidarScan>(value);
}

Json::Value Serializer<nubo::core::DiagnosisInfoDepthCameraScan>::serialize(
    const nubo::core::DiagnosisInfoDepthCameraScan& scan) {
  return scanToJson(scan);
}

nubo::core::DiagnosisInfoDepthCameraScan
Serializer<nubo::core::DiagnosisInfoDepthCameraScan>::deserialize(const Json::Value& value) {
  return scanFromJson<nubo::core::DiagnosisInfoDepthCameraScan>(value);
}

Json::Value Serializer<nubo::core::DiagnosisInfoSensor>::serialize(
    const nubo::core::DiagnosisInfoSensor& sensor) {
  Json::Value value;
  value["sensor_id"] = sensor.sensor_id;
  value["sensor_type"] = sensor.sensor_type;
  value["pose"] = Serializer<nubo::core::Pose>::serialize(sensor.pose);
  value["dist"] = static_cast<double>(sensor.dist);
  value["valid"] = sensor.valid;
  return value;
}

nubo::core::DiagnosisInfoSensor Serializer<nubo::core::DiagnosisInfoSensor>::deserialize(
    const Json::Value& value) {
  nubo::core::DiagnosisInfoSensor sensor;
  // The id is read as unsigned, while the sensor type travels as text and is not compared with any
  // list of known types here.
  sensor.sensor_id = toUInt(member(value, "sensor_id"));
  sensor.sensor_type = toString(member(value, "sensor_type"));
  sensor.pose = Serializer<nubo::core::Pose>::deserialize(member(value, "pose"));
  sensor.dist = toFloat(member(value, "dist"));
  sensor.valid = toBool(member(value, "valid"));
  return sensor;
}

Json::Value Serializer<nubo::core::DiagnosisInfoInternalSystemEvent>::serialize(
    const nubo::core::DiagnosisInfoInternalSystemEvent& event) {
  Json::Value value;
  value["internalSystemEvent"] = event.internalSystemEvent;
  return value;
}

nubo::core::DiagnosisInfoInternalSystemEvent
Serializer<nubo::core::DiagnosisInfoInternalSystemEvent>::deserialize(const Json::Value& value) {
  // The number goes straight to the record's constructor, with no check here that it stands for a
  // known event.
  return nubo::core::DiagnosisInfoInternalSystemEvent(toInt(member(value, "internalSystemEvent")));
}

}}}}  // namespace nubo::system::serialization::json
