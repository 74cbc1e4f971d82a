// Reading the depth cameras out of the robot configuration document.

#include "nubo/robot_platforms/depth_camera_configuration.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "json_value_limit.h"
#include "system/serialization/json/json_helpers.h"

namespace {

using nubo::robot_platforms::detail::DepthCamConfiguration;
using nubo::robot_platforms::detail::DepthCamParams;
using nubo::robot_platforms::detail::readDepthCamConfiguration;
using nubo::testing::ScopedJsonValueLimit;

// sensors is the inside of the array, without brackets. extra lands at the top level after "base",
// so it must begin with a comma: an empty sensors with ,"x":1 gives
// {"lidar":{},"base":{"sensors":[]},"x":1}.
std::string configWith(const std::string& sensors, const std::string& extra = "") {
  return R"({"lidar":{},"base":{"sensors":[)" + sensors + "]}" + extra + "}";
}

TEST(DepthCamConfigurationTest, ParametersOfACamera) {
  DepthCamConfiguration read;
  ASSERT_TRUE(readDepthCamConfiguration(
      configWith(R"({"type":"depth_camera","id":7,"enable_use_filter":true,"inversion":1,)"
                 R"("installation_pose":{"x":0.25,"y":"-5 cm","z":"50 cm","roll":true,)"
                 R"("yaw":"high","pitch":"5 deg"},)"
                 R"("min_filter_height":"10 cm","max_filter_height":1.25})"),
      read));
  // An assertion that stops the test, since at(7) on the next line would throw if the camera were
  // absent.
  ASSERT_EQ(1u, read.cameras.count(7));
  const DepthCamParams& camera = read.cameras.at(7);
  EXPECT_TRUE(camera.filterEnabled);
  // The document gives the number 1 here, not true: numbers are accepted as flags.
  EXPECT_TRUE(camera.inversion);
  EXPECT_EQ(0.25, camera.installationPose.x());
  // Text with a unit passes through float, so the expected value is the float -0.05 widened to
  // double. The double literal -0.05 is a slightly different number and would fail the exact
  // comparison. The plain number 0.25 is exact in both types.
  EXPECT_EQ(static_cast<double>(-0.05f), camera.installationPose.y());
  EXPECT_EQ(static_cast<double>(0.5f), camera.installationPose.z());
  // A boolean is accepted where a number is expected, and true reads as 1.
  EXPECT_EQ(1.0, camera.installationPose.roll());
  EXPECT_EQ(0.0, camera.installationPose.yaw());  // unparsable: left 0
  // 5 degrees is about 0.0872665 radians. The tolerance covers rounding in the conversion.
  EXPECT_NEAR(5 * 0.0174532925, camera.installationPose.pitch(), 1e-7);
  EXPECT_EQ(0.1f, camera.minFilterHeight);
  EXPECT_EQ(1.25f, camera.maxFilterHeight);
  EXPECT_FALSE(read.landmarkMode);
}

TEST(DepthCamConfigurationTest, DefaultsForWhatIsMissingOrUnreadable) {
  DepthCamConfiguration read;
  ASSERT_TRUE(readDepthCamConfiguration(
      configWith(R"({"type":"depth_camera","id":3,"installation_pose":[1,2],)"
                 R"("min_filter_height":"tall","max_filter_height":"3 parsecs"},)"
                 R"({"type":"depth_camera","id":3.9})"),
      read));
  ASSERT_EQ(1u, read.cameras.size());  // 3.9 reads as 3: the first entry stays
  const DepthCamParams& camera = read.cameras.at(3);
  EXPECT_FALSE(camera.filterEnabled);
  EXPECT_FALSE(camera.inversion);
  EXPECT_EQ(nubo::core::Pose(), camera.installationPose);  // not an object: ignored
  // Text without a number and a number with an unknown unit both leave the default of -1; "3
  // parsecs" is not read as 3.
  EXPECT_EQ(-1.0f, camera.minFilterHeight);
  EXPECT_EQ(-1.0f, camera.maxFilterHeight);
}

TEST(DepthCamConfigurationTest, LandmarkMode) {
  // The setting is judged by truthiness, not by type: "y" and an object with a member count as
  // true, even though that member is 0, while an empty array counts as false. A landmark section
  // that is absent or not an object leaves the mode off without failing the read.
  const struct {
    const char* name;
    std::string extra;
    bool landmark;
  } cases[] = {
      {"True", R"(,"landmark":{"enable_use_new_depth_camera_landmark_generation_method":true})",
       true},
      {"Text", R"(,"landmark":{"enable_use_new_depth_camera_landmark_generation_method":"y"})",
       true},
      {"FilledObject",
       R"(,"landmark":{"enable_use_new_depth_camera_landmark_generation_method":{"a":0}})", true},
      {"EmptyArray", R"(,"landmark":{"enable_use_new_depth_camera_landmark_generation_method":[]})",
       false},
      {"Missing", R"(,"landmark":{})", false},
      {"NotAnObject", R"(,"landmark":[1])", false},
      {"None", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DepthCamConfiguration read;
    // An empty sensor list is still a successful read, with no cameras.
    ASSERT_TRUE(readDepthCamConfiguration(configWith("", c.extra), read));
    EXPECT_EQ(c.landmark, read.landmarkMode);
    EXPECT_TRUE(read.cameras.empty());
  }
}

TEST(DepthCamConfigurationTest, FailuresLeaveTheConfigurationAsItWas) {
  DepthCamConfiguration kept;
  kept.cameras[1] = DepthCamParams();
  kept.landmarkMode = true;
  // Starts from content that differs from the defaults, so a reader that cleared its output before
  // failing would be noticed. The same object goes through all three calls below.
  DepthCamConfiguration read = kept;
  // A sensors member that is not an array is reported by the return value, while the wrongly typed
  // members below are reported by an exception.
  EXPECT_FALSE(readDepthCamConfiguration(R"({"lidar":{},"base":{"sensors":1}})", read));
  // An id given as text is refused, although a fractional number such as 3.9 is accepted.
  EXPECT_THROW(readDepthCamConfiguration(configWith(R"({"type":"depth_camera","id":"1"})"), read),
               std::runtime_error);
  // An object as a coordinate throws, unlike unparsable text, which leaves 0, and unlike a pose
  // that is not an object, which is ignored.
  EXPECT_THROW(
      readDepthCamConfiguration(configWith(R"({"type":"depth_camera","id":1,"inversion":true,)"
                                           R"("installation_pose":{"x":{}}})"),
                                read),
      std::runtime_error);
  EXPECT_EQ(1u, read.cameras.size());
  EXPECT_EQ(1u, read.cameras.count(1));
  EXPECT_TRUE(read.landmarkMode);
}

// The document comes from the robot: it is parsed as every reply is, so a
// document too costly to parse or nested too deep is not read, and nothing
// is thrown for it.
TEST(DepthCamConfigurationTest, ADocumentTooCostlyOrTooDeepToParseIsNotRead) {
  const std::string document = configWith(R"({"type":"depth_camera","id":4})");
  // The document's own value count gives the exact boundary: a limit of that many values still
  // reads it, and one less refuses it.
  const std::size_t values = nubo::system::serialization::json::countJsonValues(
      document.data(), document.data() + document.size(), static_cast<std::size_t>(-1));
  DepthCamConfiguration read;
  {
    ScopedJsonValueLimit limit(values);
    ASSERT_TRUE(readDepthCamConfiguration(document, read));
    EXPECT_EQ(1u, read.cameras.count(4));
  }
  {
    ScopedJsonValueLimit limit(values - 1);
    // A fresh object, so finding it empty shows that the refused document added no camera.
    DepthCamConfiguration refused;
    EXPECT_FALSE(readDepthCamConfiguration(document, refused));
    EXPECT_TRUE(refused.cameras.empty());
  }
  // The 2000 brackets are balanced, so the text is well-formed JSON and its depth is what gets
  // tested.
  const std::string deep =
      configWith("", ",\"x\":" + std::string(2000, '[') + std::string(2000, ']'));
  // Starts as true so that the check for false passes just when the call really returned false.
  bool parsed = true;
  EXPECT_NO_THROW(parsed = readDepthCamConfiguration(deep, read));
  EXPECT_FALSE(parsed);
  // The camera read under the first limit is still there after the refusal.
  EXPECT_EQ(1u, read.cameras.count(4));
}

}  // namespace
