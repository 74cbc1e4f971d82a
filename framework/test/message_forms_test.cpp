/*
 * Checks the JSON forms of several message records in both directions. Motion and IMU records
 * become objects with one member per field, while scan points are packed into little-endian binary
 * and carried as text. Where the packed layout matters, the tests compare bytes instead of text.
 * Null or short input is treated differently by the different readers, and the tests pin those
 * differences.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <json/json.h>

#include "json_text.h"
#include "system/message/message_forms.h"
#include "system/serialization/json/json_helpers.h"
#include "system/util/base64.h"

namespace js = nubo::system::serialization::json;
using nubo::message::base::MotionRequest;
using nubo::message::base::MovementEstimation;
using nubo::message::depth_camera::FlattenDepthCameraScanPoint;
using nubo::message::depth_camera::LegacyFlattenDepthCameraScanPoint;
using nubo::message::imu::ImuAllSensorData;
using nubo::message::lidar::LidarScanPoint;
using Bytes = std::vector<unsigned char>;

namespace {

using nubo::testing::parseJson;

// Uses the byte-vector serializer to undo the text encoding, so that an expectation can list the
// packed bytes directly.
Bytes bytesOf(const Json::Value& v) { return js::Serializer<Bytes>::deserialize(v); }

// The arguments come in the order in which the fields are packed: distance, angle, height,
// blindDistance.
FlattenDepthCameraScanPoint flat(float distance, float angle, float height, float blind) {
  FlattenDepthCameraScanPoint p;
  p.distance = distance;
  p.angle = angle;
  p.height = height;
  p.blindDistance = blind;
  return p;
}

}  // namespace

// The numbers used here have exact binary fractions, so the step from float to the double held by
// JSON loses nothing and whole JSON values can be compared for equality.
TEST(MessageFormsTest, BaseAndImuRecords) {
  MotionRequest request;
  request.linearSpeed = Eigen::Vector2f(0.5f, -0.25f);
  request.angularSpeed = 1.5f;
  const Json::Value requestJson = js::Serializer<MotionRequest>::serialize(request);
  EXPECT_EQ(requestJson,
            parseJson(R"({"linearSpeed": {"x": 0.5, "y": -0.25}, "angularSpeed": 1.5})"));
  const MotionRequest requestBack = js::Serializer<MotionRequest>::deserialize(requestJson);
  EXPECT_EQ(requestBack.linearSpeed, request.linearSpeed);
  EXPECT_EQ(requestBack.angularSpeed, 1.5f);

  MovementEstimation estimation;
  estimation.positionDifference = Eigen::Vector2f(2.0f, 3.0f);
  estimation.angularDifference = -0.5f;
  EXPECT_EQ(
      js::Serializer<MovementEstimation>::serialize(estimation),
      parseJson(R"({"positionDifference": {"x": 2.0, "y": 3.0}, "angularDifference": -0.5})"));
  // Members that are absent read as 0, both inside a vector (x) and at the top level
  // (angularDifference), instead of being an error.
  const MovementEstimation partial = js::Serializer<MovementEstimation>::deserialize(
      parseJson(R"({"positionDifference": {"y": 4}})"));
  EXPECT_EQ(partial.positionDifference, Eigen::Vector2f(0.0f, 4.0f));
  EXPECT_EQ(partial.angularDifference, 0.0f);

  ImuAllSensorData imu;
  imu.acc = Eigen::Vector3f(1, 2, 3);
  imu.gyro = Eigen::Vector3f(4, 5, 6);
  imu.gyroIntegral = Eigen::Vector3f(7, 8, 9);
  imu.compass = Eigen::Vector3f(-1, -2, -3);
  const Json::Value imuJson = js::Serializer<ImuAllSensorData>::serialize(imu);
  EXPECT_EQ(imuJson, parseJson(R"({"acc": {"x": 1.0, "y": 2.0, "z": 3.0},
                               "gyro": {"x": 4.0, "y": 5.0, "z": 6.0},
                               "gyroIntegral": {"x": 7.0, "y": 8.0, "z": 9.0},
                               "compass": {"x": -1.0, "y": -2.0, "z": -3.0}})"));
  const ImuAllSensorData imuBack = js::Serializer<ImuAllSensorData>::deserialize(imuJson);
  EXPECT_EQ(imuBack.gyroIntegral, imu.gyroIntegral);
  EXPECT_EQ(imuBack.compass, imu.compass);
  // Null counts as an object with no members, so the vectors come back as zero.
  const ImuAllSensorData empty = js::Serializer<ImuAllSensorData>::deserialize(Json::Value());
  EXPECT_EQ(empty.acc, Eigen::Vector3f::Zero());
  // A member that is present with the wrong type is an error, in contrast to a missing one.
  EXPECT_THROW(js::Serializer<MotionRequest>::deserialize(parseJson(R"({"angularSpeed": "fast"})")),
               std::runtime_error);
}

TEST(MessageFormsTest, LidarPointsAreBase64OfTheBinaryForm) {
  std::vector<LidarScanPoint> points(3);
  points[0].distance = 1.5f;
  points[0].valid = true;
  points[1].angle = 0.5f;
  points[2].distance = 2.0f;
  points[2].angle = 1.0f;
  points[2].valid = true;
  // Written out by hand so that the test fixes the binary layout itself; a round trip alone would
  // also pass if writer and reader changed together.
  const Bytes binary = {3, 0, 0,    0,    0x05, 0, 0,    0,    0, 0, 0, 0,   0x3F,
                        0, 0, 0x80, 0x3F, 0,    0, 0xC0, 0x3F, 0, 0, 0, 0x40};
  std::string text;
  // The expected text comes from the encoder, called directly on those bytes, so a failure below
  // points to the packing and not to the text encoding.
  nb::system::util::encodeBase64(binary.data(), text, static_cast<unsigned int>(binary.size()));
  const Json::Value json = js::Serializer<std::vector<LidarScanPoint> >::serialize(points);
  EXPECT_EQ(json, Json::Value(text));
  const std::vector<LidarScanPoint> back =
      js::Serializer<std::vector<LidarScanPoint> >::deserialize(json);
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[2].distance, 2.0f);
  // The second point was left invalid and must come back so, in its place between the two valid
  // ones: invalid points are not dropped from the list.
  EXPECT_FALSE(back[1].valid);
  EXPECT_EQ(js::Serializer<std::vector<LidarScanPoint> >::serialize({}), Json::Value("AAAAAA=="));
  // This reader takes null as an empty list but refuses a number.
  EXPECT_TRUE(js::Serializer<std::vector<LidarScanPoint> >::deserialize(Json::Value()).empty());
  EXPECT_THROW(js::Serializer<std::vector<LidarScanPoint> >::deserialize(Json::Value(3)),
               std::runtime_error);
}

TEST(MessageFormsTest, FlattenedPointsCarryLittleEndianImages) {
  const std::vector<FlattenDepthCameraScanPoint> points = {flat(1.0f, -2.0f, 0.5f, 0.0f)};
  const Json::Value json =
      js::Serializer<std::vector<FlattenDepthCameraScanPoint> >::serialize(points);
  // A point is four 32-bit floats, 16 bytes, with no count in front; a reader has to work out the
  // number of points from the length.
  EXPECT_EQ(bytesOf(json), (Bytes{0, 0, 0x80, 0x3F, 0, 0, 0, 0xC0, 0, 0, 0, 0x3F, 0, 0, 0, 0}));
  // A single point has the same form as a list of one, so either reader can take the other's
  // output.
  EXPECT_EQ(js::Serializer<FlattenDepthCameraScanPoint>::serialize(points[0]), json);

  // The legacy point has just distance and angle, so it takes 8 bytes, and two of them fill the 16
  // bytes expected below.
  LegacyFlattenDepthCameraScanPoint legacy;
  legacy.distance = 2.0f;
  legacy.angle = 1.0f;
  const std::vector<LegacyFlattenDepthCameraScanPoint> legacyPoints = {legacy, legacy};
  const Json::Value legacyJson =
      js::Serializer<std::vector<LegacyFlattenDepthCameraScanPoint> >::serialize(legacyPoints);
  EXPECT_EQ(bytesOf(legacyJson),
            (Bytes{0, 0, 0, 0x40, 0, 0, 0x80, 0x3F, 0, 0, 0, 0x40, 0, 0, 0x80, 0x3F}));
  const std::vector<LegacyFlattenDepthCameraScanPoint> legacyBack =
      js::Serializer<std::vector<LegacyFlattenDepthCameraScanPoint> >::deserialize(legacyJson);
  ASSERT_EQ(legacyBack.size(), 2u);
  EXPECT_EQ(legacyBack[1].distance, 2.0f);
  EXPECT_EQ(legacyBack[1].angle, 1.0f);
  EXPECT_EQ(js::Serializer<std::vector<LegacyFlattenDepthCameraScanPoint> >::serialize({}),
            Json::Value(""));
}

TEST(MessageFormsTest, FlattenedReadersTakeWholeImagesOnly) {
  typedef js::Serializer<std::vector<FlattenDepthCameraScanPoint> > VectorForm;
  // One whole image of 16 bytes and 4 bytes left over. 20 / 16 gives one point, and the remainder
  // is dropped without an error.
  const Bytes twenty = {0,    0,    0x80, 0x3F, 0,    0,    0, 0x40, 0, 0,
                        0x40, 0x40, 0,    0,    0x80, 0x40, 1, 2,    3, 4};
  const std::vector<FlattenDepthCameraScanPoint> one =
      VectorForm::deserialize(js::Serializer<Bytes>::serialize(twenty));
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].distance, 1.0f);
  EXPECT_EQ(one[0].angle, 2.0f);
  EXPECT_EQ(one[0].height, 3.0f);
  EXPECT_EQ(one[0].blindDistance, 4.0f);
  // One byte short of an image gives no points, again without an error.
  EXPECT_TRUE(VectorForm::deserialize(js::Serializer<Bytes>::serialize(Bytes(15, 1))).empty());

  // Given a list of two, the reader for a single point takes the first and ignores the rest.
  const FlattenDepthCameraScanPoint first =
      js::Serializer<FlattenDepthCameraScanPoint>::deserialize(
          VectorForm::serialize({flat(5, 6, 7, 8), flat(1, 1, 1, 1)}));
  EXPECT_EQ(first.distance, 5.0f);
  EXPECT_EQ(first.blindDistance, 8.0f);
  // A try block instead of EXPECT_THROW, because the message is checked as well as the type;
  // ADD_FAILURE covers the path on which nothing is thrown.
  try {
    js::Serializer<FlattenDepthCameraScanPoint>::deserialize(Json::Value(""));
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "invalid_data");
  }
  // Null is refused here, while the lidar reader gives an empty list for it. std::invalid_argument
  // is a logic_error, so a handler for std::runtime_error does not catch it.
  EXPECT_THROW(VectorForm::deserialize(Json::Value()), std::invalid_argument);
}
