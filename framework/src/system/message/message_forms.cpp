/*
 * Converts message structs to JSON values and back. Motion, movement and inertial messages become
 * objects with one named member per field. Point lists are packed into bytes and carried as one
 * value: lidar points go through the diagnosis serializer and a memory stream into base64 text,
 * flattened depth points through fixed-size images and the byte vector Serializer. Each
 * deserialize undoes the serialize beside it, so member names, offsets and image sizes must change
 * in pairs.
 */
#include "system/message/message_forms.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

#include "system/diagnosis/serialization/lidar_scan_point_serializer.h"
#include "system/io/little_endian.h"
#include "system/io/memory_read_stream.h"
#include "system/io/memory_write_stream.h"
#include "system/serialization/json/json_convert.h"
#include "system/util/base64.h"

namespace nubo { namespace system { namespace serialization { namespace json {

namespace le = nubo::system::io::little_endian;
using nubo::message::base::MotionRequest;
using nubo::message::base::MovementEstimation;
using nubo::message::depth_camera::FlattenDepthCameraScanPoint;
using nubo::message::depth_camera::LegacyFlattenDepthCameraScanPoint;
using nubo::message::imu::ImuAllSensorData;
using nubo::message::lidar::LidarScanPoint;

namespace {

// The image of one point: its float fields in order, little-endian.
void putImage(unsigned char* out, const LegacyFlattenDepthCameraScanPoint& p) {
  // Writing field by field keeps the image independent of the host's byte order.
  le::putFloat(out, p.distance);
  le::putFloat(out + 4, p.angle);
}

// The first eight bytes match the legacy image, but lists of the two types are not
// interchangeable, since their strides differ: two legacy points fill 16 bytes and would read as
// one point whose height is the second distance.
void putImage(unsigned char* out, const FlattenDepthCameraScanPoint& p) {
  le::putFloat(out, p.distance);
  le::putFloat(out + 4, p.angle);
  le::putFloat(out + 8, p.height);
  le::putFloat(out + 12, p.blindDistance);
}

void getImage(const unsigned char* in, LegacyFlattenDepthCameraScanPoint& p) {
  p.distance = le::getFloat(in);
  p.angle = le::getFloat(in + 4);
}

void getImage(const unsigned char* in, FlattenDepthCameraScanPoint& p) {
  p.distance = le::getFloat(in);
  p.angle = le::getFloat(in + 4);
  p.height = le::getFloat(in + 8);
  p.blindDistance = le::getFloat(in + 12);
}

// ImageSize is both the buffer size per point and the stride, so it must equal the bytes that
// putImage writes for Point; a smaller value would make the last image run past the buffer.
template <class Point, std::size_t ImageSize>
Json::Value serializeImages(const std::vector<Point>& points) {
  std::vector<unsigned char> bytes(points.size() * ImageSize);
  // With 16-byte images, point 2 starts at byte 32. For an empty list the loop body never runs, so
  // the empty buffer is not indexed.
  for (std::size_t i = 0; i < points.size(); ++i) putImage(&bytes[i * ImageSize], points[i]);
  return Serializer<std::vector<unsigned char> >::serialize(bytes);
}

template <class Point, std::size_t ImageSize>
std::vector<Point> deserializeImages(const Json::Value& value) {
  const std::vector<unsigned char> bytes =
      Serializer<std::vector<unsigned char> >::deserialize(value);
  // The division rounds down, so a trailing partial image is dropped without an error: 20 bytes
  // with 8-byte images give 2 points and leave 4 bytes unread. It also keeps every getImage call
  // inside the buffer.
  std::vector<Point> points(bytes.size() / ImageSize);
  for (std::size_t i = 0; i < points.size(); ++i) getImage(&bytes[i * ImageSize], points[i]);
  return points;
}

}  // namespace

Json::Value Serializer<MotionRequest>::serialize(const MotionRequest& value) {
  // Starts as a JSON null and turns into an object at the first member assignment.
  Json::Value json;
  json["linearSpeed"] = Serializer<Eigen::Vector2f>::serialize(value.linearSpeed);
  // Widening a float to double is exact, so narrowing it again in deserialize can restore the same
  // value.
  json["angularSpeed"] = static_cast<double>(value.angularSpeed);
  return json;
}

MotionRequest Serializer<MotionRequest>::deserialize(const Json::Value& value) {
  MotionRequest request;
  // The result is built in a local object, so an exception from a lookup or conversion never hands
  // the caller a half-filled request.
  request.linearSpeed = Serializer<Eigen::Vector2f>::deserialize(member(value, "linearSpeed"));
  request.angularSpeed = toFloat(member(value, "angularSpeed"));
  return request;
}

Json::Value Serializer<MovementEstimation>::serialize(const MovementEstimation& value) {
  Json::Value json;
  json["positionDifference"] = Serializer<Eigen::Vector2f>::serialize(value.positionDifference);
  json["angularDifference"] = static_cast<double>(value.angularDifference);
  return json;
}

MovementEstimation Serializer<MovementEstimation>::deserialize(const Json::Value& value) {
  MovementEstimation estimation;
  estimation.positionDifference =
      Serializer<Eigen::Vector2f>::deserialize(member(value, "positionDifference"));
  estimation.angularDifference = toFloat(member(value, "angularDifference"));
  return estimation;
}

Json::Value Serializer<ImuAllSensorData>::serialize(const ImuAllSensorData& value) {
  Json::Value json;
  json["acc"] = Serializer<Eigen::Vector3f>::serialize(value.acc);
  json["gyro"] = Serializer<Eigen::Vector3f>::serialize(value.gyro);
  json["gyroIntegral"] = Serializer<Eigen::Vector3f>::serialize(value.gyroIntegral);
  json["compass"] = Serializer<Eigen::Vector3f>::serialize(value.compass);
  return json;
}

ImuAllSensorData Serializer<ImuAllSensorData>::deserialize(const Json::Value& value) {
  ImuAllSensorData data;
  data.acc = Serializer<Eigen::Vector3f>::deserialize(member(value, "acc"));
  data.gyro = Serializer<Eigen::Vector3f>::deserialize(member(value, "gyro"));
  data.gyroIntegral = Serializer<Eigen::Vector3f>::deserialize(member(value, "gyroIntegral"));
  data.compass = Serializer<Eigen::Vector3f>::deserialize(member(value, "compass"));
  return data;
}

Json::Value Serializer<std::vector<LidarScanPoint> >::serialize(
    const std::vector<LidarScanPoint>& value) {
  nubo::system::io::MemoryWriteStream stream(512);
  // The full qualification matters: a bare Serializer here would name the JSON template this
  // method belongs to, not the binary one.
  nubo::system::diagnosis::serialization::Serializer<std::vector<LidarScanPoint> >::write(stream,
                                                                                          value);
  std::string text;
  // Base64 yields 4 characters for every 3 bytes begun, so the division must round up and come
  // before the multiplication: 10 bytes give (10 + 2) / 3 * 4 = 16. This only saves reallocations;
  // the text does not depend on it.
  text.reserve((static_cast<std::size_t>(stream.size()) + 2) / 3 * 4);
  nb::system::util::encodeBase64(stream.buffer(), text, stream.size());
  return Json::Value(text);
}

std::vector<LidarScanPoint> Serializer<std::vector<LidarScanPoint> >::deserialize(
    const Json::Value& value) {
  // The decoding result is not checked: what decoded is read as the form.
  std::vector<unsigned char> bytes;
  nb::system::util::decodeBase64(toString(value), bytes);
  // The stream takes over the decoded bytes, so `bytes` must not be used after this.
  nubo::system::io::MemoryReadStream stream(std::move(bytes));
  std::vector<LidarScanPoint> points;
  nubo::system::diagnosis::serialization::Serializer<std::vector<LidarScanPoint> >::read(stream,
                                                                                         points);
  return points;
}

Json::Value Serializer<std::vector<LegacyFlattenDepthCameraScanPoint> >::serialize(
    const std::vector<LegacyFlattenDepthCameraScanPoint>& value) {
  // 8 is the two 4-byte floats of the legacy image; a new field needs a new size here, in
  // deserialize and in both image functions.
  return serializeImages<LegacyFlattenDepthCameraScanPoint, 8>(value);
}

std::vector<LegacyFlattenDepthCameraScanPoint>
Serializer<std::vector<LegacyFlattenDepthCameraScanPoint> >::deserialize(const Json::Value& value) {
  return deserializeImages<LegacyFlattenDepthCameraScanPoint, 8>(value);
}

Json::Value Serializer<std::vector<FlattenDepthCameraScanPoint> >::serialize(
    const std::vector<FlattenDepthCameraScanPoint>& value) {
  // Four 4-byte floats make 16.
  return serializeImages<FlattenDepthCameraScanPoint, 16>(value);
}

std::vector<FlattenDepthCameraScanPoint>
Serializer<std::vector<FlattenDepthCameraScanPoint> >::deserialize(const Json::Value& value) {
  return deserializeImages<FlattenDepthCameraScanPoint, 16>(value);
}

Json::Value Serializer<FlattenDepthCameraScanPoint>::serialize(
    const FlattenDepthCameraScanPoint& value) {
  // A single point has the same form as a list of one, so it can also be read back as a list.
  return Serializer<std::vector<FlattenDepthCameraScanPoint> >::serialize(
      std::vector<FlattenDepthCameraScanPoint>(1, value));
}

FlattenDepthCameraScanPoint Serializer<FlattenDepthCameraScanPoint>::deserialize(
    const Json::Value& value) {
  const std::vector<FlattenDepthCameraScanPoint> points =
      Serializer<std::vector<FlattenDepthCameraScanPoint> >::deserialize(value);
  // This also catches data shorter than one image: 12 bytes round down to 0 points. Points after
  // the first are ignored.
  if (points.empty()) throw std::runtime_error("invalid_data");
  return points.front();
}

}}}}  // namespace nubo::system::serialization::json
