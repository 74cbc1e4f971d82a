// From projected depth columns to the published scan: the mounting handed to
// the projection, the step, and both thinning rules.

#include "nubo/robot_platforms/depth_camera_scan_thinning.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace dc = nubo::message::depth_camera;
using nubo::robot_platforms::detail::DepthCamParams;
using nubo::robot_platforms::detail::scanStep;
using nubo::robot_platforms::detail::thinLandmark;
using nubo::robot_platforms::detail::thinLegacy;
using nubo::robot_platforms::detail::transformParametersOf;
typedef std::vector<dc::FlattenDepthCameraScanPoint> Scan;

// Points with these distances, at the angles 0, -1, -2, ... (the angle
// tells which point was taken).
Scan scanOf(const std::vector<float>& distances) {
  Scan scan(distances.size());
  for (std::size_t i = 0; i < scan.size(); ++i) {
    scan[i].distance = distances[i];
    // The negated index is exact as a float for scans this short. Index 0 becomes -0.0f, which
    // takenIndices turns back into 0.
    scan[i].angle = -static_cast<float>(i);
    scan[i].height = 0.25f;
    scan[i].blindDistance = 0.125f;
  }
  return scan;
}

Scan twoPoints(float first, float second) {
  Scan scan(2);
  scan[0].angle = first;
  scan[1].angle = second;
  return scan;
}

// A template because the two rules return different record types that both carry an angle.
// Negating it gives back the index stored by scanOf, so this works only while thinning leaves
// angles unchanged.
template <class Points>
std::vector<int> takenIndices(const Points& points) {
  std::vector<int> out;
  for (const auto& p : points) out.push_back(static_cast<int>(-p.angle));
  return out;
}

// The step is the whole number of columns in one degree, taken from the drop between the first two
// angles. At 640 columns, 1/639 radian is about 0.0897 degrees, so about 11.15 columns fit and the
// step is 11. Ten degrees between columns gives about 0.1 and still expects 1, since a step of
// zero would not advance through a scan.
TEST(DepthScanStepTest, PointsPerDegreeOfTheFirstTwoColumns) {
  const float column640 = 1.0f / 639.0f;  // 640 columns over one radian
  const float column80 = 1.0f / 79.0f;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const char* name;
    Scan points;
    unsigned int step;
  } cases[] = {
      {"NoPoints", Scan(), 1u},
      {"OnePoint", Scan(1), 1u},
      {"SixHundredFortyColumnsPerRadian", twoPoints(0.5f, 0.5f - column640), 11u},
      {"EightyColumnsPerRadian", twoPoints(0.5f, 0.5f - column80), 1u},
      {"OneDegreeApart", twoPoints(0.0f, -0.0175f), 1u},
      {"TenDegreesApart", twoPoints(0.0f, -0.175f), 1u},
      // Rising angles: -11 as an unsigned count, which no scan reaches.
      {"RisingAngles", twoPoints(-0.5f, -0.5f + column640), static_cast<unsigned int>(-11)},
      {"EqualAngles", twoPoints(0.25f, 0.25f),
       static_cast<unsigned int>(std::numeric_limits<std::int32_t>::max())},
      {"NotANumber", twoPoints(nan, 0.0f), 1u},
  };
  for (const auto& c : cases) {
    // Names the table row in a failure, because all rows share the same assertion line.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.step, scanStep(c.points));
  }
}

// With step three over {0, 5, 5, 5, 5, 5}, index 0 has no distance and is passed over, 1 is taken,
// and the walk jumps to 4. After a jump onto a zero it goes on point by point: in the step two
// row, 0 leads to 2, then 3, then 4, which is taken.
TEST(DepthScanThinningTest, LegacyRuleTakesAPointWithDistanceThenSkipsTheStep) {
  const struct {
    const char* name;
    std::vector<float> distances;
    unsigned int step;
    std::vector<int> taken;
  } cases[] = {
      {"StepThree", {0, 5, 5, 5, 5, 5}, 3u, {1, 4}},
      {"StepOneTakesEveryDistance", {0, 5, 0, 5, 5}, 1u, {1, 3, 4}},
      {"StepTwoRestartsAtTheNextDistance", {5, 0, 0, 0, 5, 5, 5}, 2u, {0, 4, 6}},
      {"NoDistanceNoPoint", {0, 0, 0}, 1u, {}},
      {"UnreachableStepKeepsTheFirstDistance", {0, 5, 5, 5}, static_cast<unsigned int>(-11), {1}},
      {"Empty", {}, 1u, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<dc::LegacyFlattenDepthCameraScanPoint> out =
        thinLegacy(scanOf(c.distances), c.step);
    EXPECT_EQ(c.taken, takenIndices(out));
    for (std::size_t i = 0; i < out.size(); ++i) {
      EXPECT_EQ(c.distances[static_cast<std::size_t>(c.taken[i])], out[i].distance);
    }
  }
}

// A run of near points is reduced to its first and last, whatever the step. In {2, 0, 0, 0, 2}
// with step three, index 1 is taken although the step from 0 would lead to 3; then come 3, the end
// of the run, and 4, the last point. A lone near point between far ones is dropped.
TEST(DepthScanThinningTest, LandmarkRuleKeepsFarPointsByStepAndGapRunsByTheirEnds) {
  // Minimum valid distance 0.5: points from 0.49 on are far.
  const struct {
    const char* name;
    std::vector<float> distances;
    unsigned int step;
    std::vector<int> taken;
  } cases[] = {
      {"LeadingGapRunByItsEnds", {0, 0, 0, 2, 2, 2}, 1u, {0, 2, 3, 4, 5}},
      {"SingleGapBetweenFarPointsPassedOver", {2, 2, 0, 2, 2}, 1u, {0, 1, 3, 4}},
      {"LastPointAlwaysTaken", {2, 2, 2, 2, 2}, 3u, {0, 3, 4}},
      {"GapBeforeGapEndsTheStep", {2, 0, 0, 0, 2}, 3u, {0, 1, 3, 4}},
      {"GapRunAfterFarPoints", {2, 2, 0, 0, 0, 0, 2}, 1u, {0, 1, 2, 5, 6}},
      {"ThresholdJustBelowTheMinimum", {0.495f, 0.48f, 0.495f}, 1u, {0, 2}},
      {"OnlyGapPoints", {0, 0, 0, 0}, 1u, {0, 3}},
      {"Empty", {}, 1u, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Scan out = thinLandmark(scanOf(c.distances), c.step, 0.5f);
    EXPECT_EQ(c.taken, takenIndices(out));
    for (const dc::FlattenDepthCameraScanPoint& p : out) {
      EXPECT_EQ(0.25f, p.height);  // whole records
      EXPECT_EQ(0.125f, p.blindDistance);
    }
  }
}

TEST(DepthScanProjectionTest, MountingFromTheCameraParameters) {
  DepthCamParams camera;
  camera.installationPose.z() = 0.5;
  camera.installationPose.pitch() = 0.1;
  camera.inversion = true;
  dc::DepthCameraTransformParameters p = transformParametersOf(camera);
  EXPECT_EQ(0.5f, p.installationHeight);
  EXPECT_EQ(0.1f, p.installationPitch);
  EXPECT_EQ(0.1f, p.minFilterHeight);
  EXPECT_EQ(1.15f, p.maxFilterHeight);  // (0.5 + 0.5) * 1.15
  EXPECT_TRUE(p.inversion);

  // A second height is needed to pin the formula down. At 0.5, doubling the height and adding a
  // fixed 0.5 both give 1.0; at 0.3 only doubling gives the expected 0.6, and so a limit of about
  // 0.69.
  camera.installationPose.z() = 0.3;
  p = transformParametersOf(camera);
  EXPECT_EQ(static_cast<float>(0.6 * static_cast<double>(1.15f)), p.maxFilterHeight);

  camera.minFilterHeight = 0.0f;  // zero is a height, not the default
  camera.maxFilterHeight = 0.75f;
  p = transformParametersOf(camera);
  EXPECT_EQ(0.0f, p.minFilterHeight);
  EXPECT_EQ(0.75f, p.maxFilterHeight);
}

}  // namespace
