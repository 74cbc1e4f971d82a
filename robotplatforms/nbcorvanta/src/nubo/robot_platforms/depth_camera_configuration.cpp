#include "nubo/robot_platforms/depth_camera_configuration.h"

#include <utility>

#include <json/json.h>

#include "features/impact_sensor/sensor_type.h"
#include "features/system_resource_json.h"
#include "system/serialization/json/json_convert.h"
#include "system/serialization/json/json_helpers.h"
#include "system/util/units.h"

namespace nubo { namespace robot_platforms { namespace detail {

namespace json = nubo::system::serialization::json;

namespace {

bool isObject(const Json::Value& value) { return value.type() == Json::objectValue; }

// A number of the configuration into `target`: a string through the unit
// parser, anything else as a JSON number (a container throws the conversion
// error). False, with `target` as it was, when a string does not parse.
bool readNumber(const Json::Value& value, float& target) {
  if (value.type() == Json::stringValue) {
    return nubo::system::util::try_parse_with_unit<float>(json::toString(value), target);
  }
  target = json::toFloat(value);
  return true;
}

// A flag of the configuration. Flags never fail: a container counts as true
// when it holds anything, every other value follows the boolean rules.
bool readFlag(const Json::Value& value) {
  if (value.type() == Json::arrayValue || value.type() == Json::objectValue) {
    return value.size() != 0;
  }
  return json::toBool(value);
}

// One pose component: set only when the key is there and its value reads.
void readComponent(const Json::Value& object, const char* key, double& component) {
  if (!json::hasMember(object, key)) return;
  float value = 0.0f;
  if (readNumber(json::member(object, key), value)) component = static_cast<double>(value);
}

nubo::core::Pose readPose(const Json::Value& object) {
  nubo::core::Pose pose;
  readComponent(object, "x", pose.x());
  readComponent(object, "y", pose.y());
  readComponent(object, "z", pose.z());
  readComponent(object, "roll", pose.roll());
  readComponent(object, "yaw", pose.yaw());
  readComponent(object, "pitch", pose.pitch());
  return pose;
}

bool isDepthCamera(const Json::Value& sensor) {
  if (!isObject(sensor) || !json::hasMember(sensor, "type") || !json::hasMember(sensor, "id")) {
    return false;
  }
  return json::Serializer<nubo::core::SensorType>::deserialize(json::member(sensor, "type")) ==
         nubo::core::SensorTypeDepthCamera;
}

DepthCamParams readCamera(const Json::Value& sensor) {
  DepthCamParams params;
  if (json::hasMember(sensor, "enable_use_filter")) {
    params.filterEnabled = readFlag(json::member(sensor, "enable_use_filter"));
  }
  if (json::hasMember(sensor, "installation_pose") &&
      isObject(json::member(sensor, "installation_pose"))) {
    params.installationPose = readPose(json::member(sensor, "installation_pose"));
  }
  if (json::hasMember(sensor, "inversion")) {
    params.inversion = readFlag(json::member(sensor, "inversion"));
  }
  if (json::hasMember(sensor, "min_filter_height")) {
    readNumber(json::member(sensor, "min_filter_height"), params.minFilterHeight);
  }
  if (json::hasMember(sensor, "max_filter_height")) {
    readNumber(json::member(sensor, "max_filter_height"), params.maxFilterHeight);
  }
  return params;
}

}  // namespace

bool readDepthCamConfiguration(const std::string& document, DepthCamConfiguration& configuration) {
  Json::Value root;
  if (!json::parseJson(document.data(), document.data() + document.size(), root) ||
      !isObject(root)) {
    return false;
  }

  const Json::Value& lidar = json::member(root, "lidar");
  const Json::Value& base = json::member(root, "base");
  if (!isObject(lidar) || !isObject(base) || !json::hasMember(base, "sensors")) return false;
  if (json::hasMember(lidar, "installation_pose") &&
      !isObject(json::member(lidar, "installation_pose"))) {
    return false;
  }
  const Json::Value& sensors = json::member(base, "sensors");
  if (sensors.type() != Json::arrayValue) return false;

  DepthCamConfiguration read;
  for (Json::ArrayIndex i = 0; i < sensors.size(); ++i) {
    const Json::Value& sensor = sensors[i];
    if (!isDepthCamera(sensor)) continue;
    const int id = json::toInt(json::member(sensor, "id"));
    const DepthCamParams params = readCamera(sensor);
    read.cameras.insert(std::make_pair(id, params));  // an id already there keeps its camera
  }
  const Json::Value& landmark = json::member(root, "landmark");
  if (isObject(landmark) &&
      json::hasMember(landmark, "enable_use_new_depth_camera_landmark_generation_method")) {
    read.landmarkMode =
        readFlag(json::member(landmark, "enable_use_new_depth_camera_landmark_generation_method"));
  }
  configuration = std::move(read);
  return true;
}

}}}  // namespace nubo::robot_platforms::detail
