#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "algorithm/depth_frame_projection.h"
#include "algorithm/depth_image_morphology.h"

using nubo::algorithm::DepthImageMorphologyExcution;
using nubo::algorithm::project;
using nubo::message::depth_camera::DepthCameraFrame;
using nubo::message::depth_camera::DepthCameraTransformParameters;
using nubo::message::depth_camera::FlattenDepthCameraScanPoint;
using Image = std::vector<float>;

namespace {

DepthCameraFrame frameOf(int rows, int cols, const Image& data) {
  DepthCameraFrame frame;
  frame.minValidDistance = 0.1f;
  frame.maxValidDistance = 5.0f;
  frame.minFovYaw = -0.5f;
  frame.maxFovYaw = 0.5f;
  frame.minFovPitch = -0.1f;
  frame.maxFovPitch = 0.1f;
  frame.rows = rows;
  frame.cols = cols;
  frame.data = data;
  return frame;
}

}  // namespace

TEST(DepthProjectionTest, ColumnAnglesFallFromLeftToRight) {
  std::vector<FlattenDepthCameraScanPoint> out(7);
  out[0].distance = 9.0f;
  out[0].height = 9.0f;
  project(frameOf(1, 3, Image(3, 0.0f)), out);
  ASSERT_EQ(3u, out.size());
  EXPECT_EQ(0.5f, out[0].angle);
  EXPECT_EQ(0.0f, out[1].angle);
  EXPECT_EQ(-0.5f, out[2].angle);
  EXPECT_EQ(0.0f, out[0].distance);
  EXPECT_EQ(0.0f, out[0].height);
}

TEST(DepthProjectionTest, WithoutParametersNearestValidDepthWins) {
  // Rows top to bottom: middle column 1.0, then 0.8, then too far.
  DepthCameraFrame frame = frameOf(3, 3,
                                   {0, 1.0f, 0,  //
                                    0, 0.8f, 0,  //
                                    0, 9.0f, 2.0f});
  std::vector<FlattenDepthCameraScanPoint> out;
  project(frame, out);
  EXPECT_EQ(0.8f, out[1].distance);
  EXPECT_EQ(0.0f, out[1].height);
  EXPECT_EQ(0.0f, out[1].blindDistance);
  EXPECT_EQ(0.0f, out[0].distance);  // only invalid depths
  EXPECT_EQ(2.0f / std::cos(-0.5f), out[2].distance);

  frame.data = {0, 1.0f, 0, 0, 0.0f, 0, 0, 0, 0};
  project(frame, out);
  EXPECT_EQ(1.0f, out[1].distance);

  // With minValidDistance 0 a distance of 0 is always replaced: the zero
  // depth of the second row is taken, and the third row replaces it again.
  frame.minValidDistance = 0.0f;
  frame.data = {0, 1.0f, 0, 0, 0.0f, 0, 0, 3.0f, 0};
  project(frame, out);
  EXPECT_EQ(3.0f, out[1].distance);
}

// A 4 x 4 frame of one depth everywhere. Its opening (radius 1) keeps that
// depth in rows 0 to 2 and columns 0 to 2 and zeroes the last row and column.
class DepthProjectionWithParams : public ::testing::Test {
protected:
  void SetUp() override {
    frame = frameOf(4, 4, Image(16, 1.0f));
    frame.minFovPitch = 0.1f;
    frame.maxFovPitch = 0.4f;
    params.installationHeight = 0.2f;
    params.installationPitch = 0.0f;
    params.minFilterHeight = 0.0f;
    params.maxFilterHeight = 2.0f;
  }

  DepthCameraFrame frame;
  DepthCameraTransformParameters params;
  std::vector<FlattenDepthCameraScanPoint> out;
};

TEST_F(DepthProjectionWithParams, OpenedFrameFixture) {
  Image opened = frame.data;
  DepthImageMorphologyExcution::morphologyOpenExcution(4, 4, 1, opened);
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      EXPECT_EQ(i < 3 && j < 3 ? 1.0f : 0.0f, opened[i * 4 + j]) << i << "," << j;
    }
  }
}

TEST_F(DepthProjectionWithParams, HeightOfTheFirstQualifyingRow) {
  project(frame, params, out);
  ASSERT_EQ(4u, out.size());
  // Row 0 at b = 0.1 gives f = 1 and comes first; later rows give the same
  // distance and so do not replace it.
  const float h = 0.2f - 1.0f * std::tan(0.1f);
  const float s = 0.1f;  // minValidDistance * |cos(0)|
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(1.0f / std::cos(out[j].angle), out[j].distance) << j;
    EXPECT_EQ(h, out[j].height) << j;
    EXPECT_FLOAT_EQ(std::max(s, (0.2f - h) / std::tan(0.4f)), out[j].blindDistance) << j;
  }
  // The last column holds only zeros after the opening.
  EXPECT_EQ(0.0f, out[3].distance);
  EXPECT_EQ(0.0f, out[3].height);
  EXPECT_EQ(0.0f, out[3].blindDistance);

  params.inversion = true;
  project(frame, params, out);
  EXPECT_EQ(0.2f + 1.0f * std::tan(0.1f), out[1].height);
  // Above the camera: (h - 0.2) / tan(0 + minFovPitch), about 1.
  EXPECT_NEAR(1.0f, out[1].blindDistance, 1e-5);

  // Heights outside the band are ignored.
  params.inversion = false;
  params.minFilterHeight = 0.15f;
  project(frame, params, out);
  EXPECT_EQ(0.0f, out[1].distance);
}

TEST_F(DepthProjectionWithParams, NearestRowWinsUnderPitch) {
  // Pitched down by 0.3: the forward distance cos(a) / cos(b) shrinks from
  // row to row, so row 2 (b = 0.3, a = 0.6) is the nearest.
  params.installationHeight = 1.0f;
  params.installationPitch = 0.3f;
  project(frame, params, out);
  const float b = 0.1f + 0.1f + 0.1f;
  const float a = 0.3f + 0.1f + 0.1f + 0.1f;
  const float f = 1.0f * std::cos(a) / std::cos(b);
  EXPECT_NEAR(f / std::cos(out[0].angle), out[0].distance, 1e-6);
  EXPECT_NEAR(1.0f - f * std::tan(a), out[0].height, 1e-6);
  const float s = 0.1f * std::cos(0.3f);
  EXPECT_NEAR(std::max(s, f * std::tan(a) / std::tan(0.3f + 0.4f)), out[0].blindDistance, 1e-6);
}

TEST_F(DepthProjectionWithParams, ZeroMinValidDistanceNeverUpdates) {
  frame.minValidDistance = 0.0f;
  project(frame, params, out);
  for (const FlattenDepthCameraScanPoint& p : out) {
    EXPECT_EQ(0.0f, p.distance);
    EXPECT_EQ(0.0f, p.height);
  }
}

TEST_F(DepthProjectionWithParams, RowsBeyondAQuarterTurnAreSkipped) {
  // Row 0 looks at a = 1.6 (beyond pi / 2); rows 1 and 2 at 1.5 and 1.4.
  params.installationHeight = 2.0f;
  params.installationPitch = 1.5f;
  frame.minFovPitch = 0.1f;
  frame.maxFovPitch = -0.2f;
  // Only row 0's height (about 0.997) lies in this band: nothing qualifies.
  params.minFilterHeight = 0.99f;
  params.maxFilterHeight = 1.0f;
  project(frame, params, out);
  EXPECT_EQ(0.0f, out[1].distance);

  // With a wide band row 1 is used with its own angles.
  params.minFilterHeight = 0.0f;
  params.maxFilterHeight = 3.0f;
  project(frame, params, out);
  const float b1 = 0.1f + -0.1f;
  const float a1 = 1.5f + 0.1f + -0.1f;
  const float f1 = std::cos(a1) / std::cos(b1);
  EXPECT_NEAR(f1 / std::cos(out[1].angle), out[1].distance, 1e-6);
  EXPECT_NEAR(2.0f - f1 * std::tan(a1), out[1].height, 1e-5);
}

TEST(DepthProjectionTest, IncompleteOrTinyFramesAreSafe) {
  std::vector<FlattenDepthCameraScanPoint> out;
  DepthCameraTransformParameters params;
  params.maxFilterHeight = 10.0f;
  // Incomplete frames give no points, whatever the output held before.
  DepthCameraFrame shortData = frameOf(4, 4, Image(15, 1.0f));
  out.resize(3);
  project(shortData, out);
  EXPECT_TRUE(out.empty());
  out.resize(3);
  project(shortData, params, out);
  EXPECT_TRUE(out.empty());
  const DepthCameraFrame noRows = frameOf(0, 4, Image(4, 1.0f));
  out.resize(3);
  project(noRows, out);
  EXPECT_TRUE(out.empty());

  DepthCameraFrame single = frameOf(1, 1, Image(1, 1.0f));
  project(single, out);
  ASSERT_EQ(1u, out.size());
  EXPECT_EQ(0.5f, out[0].angle);
  EXPECT_EQ(1.0f / std::cos(0.5f), out[0].distance);
  project(single, params, out);
  EXPECT_EQ(1u, out.size());

  DepthCameraFrame negative = frameOf(-2, -3, Image());
  project(negative, out);
  EXPECT_TRUE(out.empty());
  project(negative, params, out);
  EXPECT_TRUE(out.empty());
}

TEST(DepthProjectionTest, AClaimedSizeWithoutDataSizesNothing) {
  // 2^24 columns would be a 256 MiB scan: the frame is refused before the
  // output is sized, so a fresh output never gets a buffer.
  const DepthCameraFrame claim = frameOf(1, 1 << 24, Image());
  DepthCameraTransformParameters params;
  params.maxFilterHeight = 10.0f;
  std::vector<FlattenDepthCameraScanPoint> plain;
  project(claim, plain);
  EXPECT_EQ(0u, plain.capacity());
  std::vector<FlattenDepthCameraScanPoint> mounted;
  project(claim, params, mounted);
  EXPECT_EQ(0u, mounted.capacity());
  // Rows times columns beyond 32 bits, with a little data.
  const DepthCameraFrame wide = frameOf(1 << 20, 1 << 20, Image(16, 1.0f));
  project(wide, plain);
  EXPECT_EQ(0u, plain.capacity());
}

TEST(DepthMorphologyTest, ErosionBorderRuleAndPreconditions) {
  Image ones(9, 1.0f);
  DepthImageMorphologyExcution::imageErode(3, 3, 1, ones);
  EXPECT_EQ(Image(9, 0.0f), ones);

  // Unchanged: radius too large, even or negative, or a size mismatch.
  struct Case {
    int rows, cols, radius;
    std::size_t size;
  };
  const Case cases[] = {{3, 3, 2, 9}, {3, 3, 3, 9}, {5, 5, 2, 25}, {5, 5, -1, 25},
                        {3, 3, 1, 4}, {3, 3, 0, 9}, {2, 5, 1, 10}};
  for (const Case& c : cases) {
    Image image(c.size, 1.0f);
    DepthImageMorphologyExcution::imageErode(c.rows, c.cols, c.radius, image);
    EXPECT_EQ(Image(c.size, 1.0f), image) << c.rows << "x" << c.cols << " r" << c.radius;
    DepthImageMorphologyExcution::imageDilate(c.rows, c.cols, c.radius, image);
    DepthImageMorphologyExcution::medianFilter(c.rows, c.cols, c.radius, image);
    EXPECT_EQ(Image(c.size, 1.0f), image);
  }

  // 5 x 5 ones: the rows and columns next to the last ones see the last
  // ones as 0, so only the 2 x 2 block at (1..2, 1..2) stays.
  Image five(25, 1.0f);
  DepthImageMorphologyExcution::imageErode(5, 5, 1, five);
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 5; ++j) {
      EXPECT_EQ(i >= 1 && i <= 2 && j >= 1 && j <= 2 ? 1.0f : 0.0f, five[i * 5 + j]);
    }
  }
}

TEST(DepthMorphologyTest, DilationSpreadsButNotFromTheLastRowOrColumn) {
  Image image(25, 0.0f);
  image[2 * 5 + 2] = 5.0f;
  DepthImageMorphologyExcution::imageDilate(5, 5, 1, image);
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 5; ++j) {
      const bool block = i >= 1 && i <= 3 && j >= 1 && j <= 3;
      EXPECT_EQ(block ? 5.0f : 0.0f, image[i * 5 + j]) << i << "," << j;
    }
  }
  // A pixel of the last row and column keeps its own value only.
  Image corner(25, 0.0f);
  corner[24] = 7.0f;
  DepthImageMorphologyExcution::imageDilate(5, 5, 1, corner);
  Image expected(25, 0.0f);
  expected[24] = 7.0f;
  EXPECT_EQ(expected, corner);

  // Closing: dilation, then erosion.
  Image closed(25, 0.0f);
  closed[2 * 5 + 2] = 5.0f;
  Image manual = closed;
  DepthImageMorphologyExcution::morphologyCloseExcution(5, 5, 1, closed);
  DepthImageMorphologyExcution::imageDilate(5, 5, 1, manual);
  DepthImageMorphologyExcution::imageErode(5, 5, 1, manual);
  EXPECT_EQ(manual, closed);
  EXPECT_EQ(5.0f, closed[2 * 5 + 2]);
}

TEST(DepthMorphologyTest, MedianChangesOnlyInteriorPixels) {
  Image image = {9, 1, 8,  //
                 2, 7, 3,  //
                 6, 4, 5};
  DepthImageMorphologyExcution::medianFilter(3, 3, 1, image);
  EXPECT_EQ((Image{9, 1, 8, 2, 5, 3, 6, 4, 5}), image);

  Image values = {3, -1, 2, 2, 0.5f};
  DepthImageMorphologyExcution::bubbleSort(values);
  EXPECT_EQ((Image{-1, 0.5f, 2, 2, 3}), values);
  Image withNan = {2, std::nanf(""), 1};
  DepthImageMorphologyExcution::bubbleSort(withNan);  // terminates
  EXPECT_EQ(3u, withNan.size());
}
