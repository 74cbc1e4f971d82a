/*
 * Reduces a depth image to one point per column, keeping the nearest depth that passes the
 * filters. Both overloads begin with startColumns, which checks the frame, resets the points and
 * stores the column angles that the row loops then read. The first overload uses the depths as
 * they are. The second works on an opened copy, follows each row's pitch to get a height and a
 * horizontal distance, and also fills in the blind distance.
 */
#include "algorithm/depth_frame_projection.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "algorithm/depth_image_morphology.h"

namespace nubo { namespace algorithm {

namespace dc = nubo::message::depth_camera;

namespace {

const double kHalfPi = 1.5707963267948966;

// Whether the frame is a whole image: positive rows and columns, and at
// least rows * cols values (counted in 64 bits, which cannot overflow for
// two positive ints).
bool isComplete(const dc::DepthCameraFrame& frame) {
  if (frame.rows <= 0 || frame.cols <= 0) return false;
  return static_cast<std::uint64_t>(frame.data.size()) >=
         static_cast<std::uint64_t>(frame.rows) * static_cast<std::uint64_t>(frame.cols);
}

// One point per column, reset, with the column angles; an incomplete frame
// gives no points. The frame is checked before the output is sized, so a
// frame that merely claims many columns allocates nothing.
bool startColumns(const dc::DepthCameraFrame& frame,
                  std::vector<dc::FlattenDepthCameraScanPoint>& out) {
  if (!isComplete(frame)) {
    out.clear();
    return false;
  }
  const int cols = frame.cols;
  out.resize(static_cast<std::size_t>(cols));
  // Five columns from 0.4 down to -0.4 get a step of 0.2 and the angles 0.4, 0.2, 0, -0.2 and
  // -0.4. A single column takes maxFovYaw, and the test avoids a division by zero.
  const float yawStep =
      cols > 1 ? (frame.maxFovYaw - frame.minFovYaw) / static_cast<float>(cols - 1) : 0.0f;
  float angle = frame.maxFovYaw;
  for (int j = 0; j < cols; ++j) {
    dc::FlattenDepthCameraScanPoint& point = out[static_cast<std::size_t>(j)];
    point.distance = 0.0f;
    point.height = 0.0f;
    point.blindDistance = 0.0f;
    point.angle = angle;
    angle = angle - yawStep;
  }
  return true;
}

// Both limits are included. A NaN depth fails the comparisons and is skipped.
bool isValidDepth(const dc::DepthCameraFrame& frame, float d) {
  return frame.minValidDistance <= d && d <= frame.maxValidDistance;
}

}  // namespace

void project(const dc::DepthCameraFrame& frame, std::vector<dc::FlattenDepthCameraScanPoint>& out) {
  if (!startColumns(frame, out)) return;
  const std::size_t cols = static_cast<std::size_t>(frame.cols);
  for (int i = 0; i < frame.rows; ++i) {
    for (std::size_t j = 0; j < cols; ++j) {
      const float d = frame.data[static_cast<std::size_t>(i) * cols + j];
      if (!isValidDepth(frame, d)) continue;
      dc::FlattenDepthCameraScanPoint& point = out[j];
      // Turns depth along the camera's axis into distance along the column's direction: a depth of
      // 2 at 60 degrees becomes 4.
      const float r = d / std::cos(point.angle);
      if (point.distance <= frame.minValidDistance || r < point.distance) {
        point.distance = r;
      }
    }
  }
}

void project(const dc::DepthCameraFrame& frame,
             const dc::DepthCameraTransformParameters& parameters,
             std::vector<dc::FlattenDepthCameraScanPoint>& out) {
  if (!startColumns(frame, out)) return;
  const int rows = frame.rows;
  const std::size_t cols = static_cast<std::size_t>(frame.cols);

  // The opening applies when the data holds exactly rows * cols values.
  std::vector<float> image(frame.data);
  // The filter works in place, hence the copy of the const frame. An image with fewer than three
  // rows or columns passes through unchanged.
  DepthImageMorphologyExcution::morphologyOpenExcution(rows, frame.cols, 1, image);

  const float pitchStep =
      rows > 1 ? (frame.maxFovPitch - frame.minFovPitch) / static_cast<float>(rows - 1) : 0.0f;
  const float height0 = parameters.installationHeight;
  // The shortest valid depth laid on the horizontal. It is the lower bound of each blind distance,
  // and a point below it gives way to the next accepted depth.
  const float blindBase =
      frame.minValidDistance * std::fabs(std::cos(parameters.installationPitch));
  const float tanUp = std::fabs(std::tan(parameters.installationPitch + frame.minFovPitch));
  const float tanDown = std::fabs(std::tan(parameters.installationPitch + frame.maxFovPitch));

  float cameraAngle = frame.minFovPitch;
  float rayAngle = parameters.installationPitch + frame.minFovPitch;
  // Both angles advance in the loop header, so a row skipped by continue still moves them on.
  for (int i = 0; i < rows; ++i, cameraAngle += pitchStep, rayAngle += pitchStep) {
    const double ray = rayAngle;
    // At or beyond a right angle the ray no longer runs forward and its tangent is useless for a
    // height. The negated form also rejects NaN.
    if (!(ray > -kHalfPi && ray < kHalfPi)) continue;
    const float cosRay = std::cos(rayAngle);
    const float cosCamera = std::cos(cameraAngle);
    const float tanRay = std::tan(rayAngle);
    for (std::size_t j = 0; j < cols; ++j) {
      const float d = image[static_cast<std::size_t>(i) * cols + j];
      if (!isValidDepth(frame, d)) continue;
      // Dividing by cosCamera gives the length along the ray, and cosRay projects that onto the
      // horizontal. With no installation pitch the two cancel and forward equals d.
      const float forward = d == 0.0f ? 0.0f : d * cosRay / cosCamera;
      // Without inversion a positive ray angle looks down: from height 1, forward 2 and tangent
      // 0.25 give 0.5. Inversion flips the sign.
      const float h =
          parameters.inversion ? height0 + forward * tanRay : height0 - forward * tanRay;
      if (!(parameters.minFilterHeight <= h && h <= parameters.maxFilterHeight)) continue;
      dc::FlattenDepthCameraScanPoint& point = out[j];
      const float r = forward / std::cos(point.angle);
      if (!(point.distance < blindBase || point.distance > r)) continue;
      point.distance = r;
      point.height = h;
      if (h > height0) {
        // The distance at which the edge ray reaches the obstacle's height: a difference of 0.5
        // with tangent 0.25 gives 2, and anything nearer lies outside the view.
        point.blindDistance = std::max(blindBase, (h - height0) / tanUp);
      } else if (h < height0) {
        point.blindDistance = std::max(blindBase, (height0 - h) / tanDown);
      } else {
        point.blindDistance = blindBase;
      }
    }
  }
}

}}  // namespace nubo::algorithm
