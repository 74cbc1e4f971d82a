#ifndef NUBO_SYSTEM_MESSAGE_MESSAGE_FORMS_H
#define NUBO_SYSTEM_MESSAGE_MESSAGE_FORMS_H

#include <vector>

#include <json/json.h>

#include "system/message/base_messages.h"
#include "system/message/depth_camera_scan_point.h"
#include "system/message/imu_all_sensor_data.h"
#include "system/message/lidar_scan_point.h"
#include "system/serialization/json/eigen_forms.h"
#include "system/serialization/json/json_helpers.h"
#include "system/serialization/json/serializer.h"

// JSON forms of the robot message records. Writers add their members by key
// to a null value; readers start from a zero record and read each member,
// a missing one as 0.
namespace nubo { namespace system { namespace serialization { namespace json {

// {"linearSpeed": Vector2f form, "angularSpeed": real}
template <>
struct Serializer<nubo::message::base::MotionRequest> {
  static Json::Value serialize(const nubo::message::base::MotionRequest& value);
  static nubo::message::base::MotionRequest deserialize(const Json::Value& value);
};

// {"positionDifference": Vector2f form, "angularDifference": real}
template <>
struct Serializer<nubo::message::base::MovementEstimation> {
  static Json::Value serialize(const nubo::message::base::MovementEstimation& value);
  static nubo::message::base::MovementEstimation deserialize(const Json::Value& value);
};

// {"acc", "gyro", "gyroIntegral", "compass"}, each a Vector3f form.
template <>
struct Serializer<nubo::message::imu::ImuAllSensorData> {
  static Json::Value serialize(const nubo::message::imu::ImuAllSensorData& value);
  static nubo::message::imu::ImuAllSensorData deserialize(const Json::Value& value);
};

// A JSON string: the base64 text of the vector's binary record form (no
// run-length step). A null reads as no points.
template <>
struct Serializer<std::vector<nubo::message::lidar::LidarScanPoint> > {
  static Json::Value serialize(const std::vector<nubo::message::lidar::LidarScanPoint>& value);
  static std::vector<nubo::message::lidar::LidarScanPoint> deserialize(const Json::Value& value);
};

// The byte-array form of the points' 8-byte images (distance, angle; each a
// little-endian IEEE 754 single). Bytes left over after the last whole image
// are ignored.
template <>
struct Serializer<std::vector<nubo::message::depth_camera::LegacyFlattenDepthCameraScanPoint> > {
  static Json::Value serialize(
      const std::vector<nubo::message::depth_camera::LegacyFlattenDepthCameraScanPoint>& value);
  static std::vector<nubo::message::depth_camera::LegacyFlattenDepthCameraScanPoint> deserialize(
      const Json::Value& value);
};

// The byte-array form of the points' 16-byte images (distance, angle, height,
// blindDistance). Bytes left over after the last whole image are ignored.
template <>
struct Serializer<std::vector<nubo::message::depth_camera::FlattenDepthCameraScanPoint> > {
  static Json::Value serialize(
      const std::vector<nubo::message::depth_camera::FlattenDepthCameraScanPoint>& value);
  static std::vector<nubo::message::depth_camera::FlattenDepthCameraScanPoint> deserialize(
      const Json::Value& value);
};

// The vector form of a vector holding this one point. Reading takes the first
// point and throws std::runtime_error "invalid_data" when there is none.
template <>
struct Serializer<nubo::message::depth_camera::FlattenDepthCameraScanPoint> {
  static Json::Value serialize(
      const nubo::message::depth_camera::FlattenDepthCameraScanPoint& value);
  static nubo::message::depth_camera::FlattenDepthCameraScanPoint deserialize(
      const Json::Value& value);
};

}}}}  // namespace nubo::system::serialization::json

#endif
