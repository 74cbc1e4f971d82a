#include "nubo/robot_platforms/depth_camera_scan_thinning.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace nubo { namespace robot_platforms { namespace detail {

namespace dc = nubo::message::depth_camera;

namespace {

// Truncation toward zero into 32 bits, saturating at the ends of the range,
// with NaN giving 0 (as the ARM conversion does on every target).
std::int32_t saturatingTruncation(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483648.0) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483649.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

}  // namespace

dc::DepthCameraTransformParameters transformParametersOf(const DepthCamParams& camera) {
  const double z = camera.installationPose.z();
  dc::DepthCameraTransformParameters parameters;
  parameters.installationHeight = static_cast<float>(z);
  parameters.installationPitch = static_cast<float>(camera.installationPose.pitch());
  parameters.minFilterHeight = camera.minFilterHeight < 0.0f ? 0.1f : camera.minFilterHeight;
  parameters.maxFilterHeight = camera.maxFilterHeight < 0.0f
                                   ? static_cast<float>((z + z) * static_cast<double>(1.15f))
                                   : camera.maxFilterHeight;
  parameters.inversion = camera.inversion;
  return parameters;
}

unsigned int scanStep(const std::vector<dc::FlattenDepthCameraScanPoint>& points) {
  if (points.size() < 2) return 1;
  // Degrees between the first two columns, in single precision.
  const float degrees = (points[0].angle - points[1].angle) * 180.0f;
  std::int32_t count = 0;
  if (degrees == 0.0f) {
    // No spacing at all: as many points per degree as a count can hold.
    count = std::signbit(degrees) ? std::numeric_limits<std::int32_t>::min()
                                  : std::numeric_limits<std::int32_t>::max();
  } else {
    count = saturatingTruncation(1.0 / (static_cast<double>(degrees) / 3.1415926));
  }
  const std::uint32_t step = static_cast<std::uint32_t>(count);
  return step == 0 ? 1u : step;
}

std::vector<dc::LegacyFlattenDepthCameraScanPoint> thinLegacy(
    const std::vector<dc::FlattenDepthCameraScanPoint>& points, unsigned int step) {
  std::vector<dc::LegacyFlattenDepthCameraScanPoint> out;
  unsigned int counter = 0;
  for (const dc::FlattenDepthCameraScanPoint& point : points) {
    if (counter == 0) {
      if (point.distance == 0.0f) continue;
      dc::LegacyFlattenDepthCameraScanPoint taken;
      taken.distance = point.distance;
      taken.angle = point.angle;
      out.push_back(taken);
      counter = 1;
    } else {
      ++counter;
    }
    if (counter == step) counter = 0;
  }
  return out;
}

std::vector<dc::FlattenDepthCameraScanPoint> thinLandmark(
    const std::vector<dc::FlattenDepthCameraScanPoint>& points, unsigned int step,
    float minValidDistance) {
  const float threshold = static_cast<float>(static_cast<double>(minValidDistance) - 0.01);
  // A column without a measurement (distance 0) is a gap point too.
  const auto isFar = [threshold](const dc::FlattenDepthCameraScanPoint& point) {
    return point.distance >= threshold;
  };
  std::vector<dc::FlattenDepthCameraScanPoint> out;
  unsigned int counter = 0;
  const std::size_t n = points.size();
  for (std::size_t i = 0; i < n; ++i) {
    const dc::FlattenDepthCameraScanPoint& point = points[i];
    const bool far = isFar(point);
    const bool last = i + 1 == n;
    const bool nextFar = !last && isFar(points[i + 1]);
    if (counter == 0) {
      if (far) {
        out.push_back(point);
        counter = 1;
      } else {
        // A run of gap points is kept by its first and its last point.
        const bool takeGap = out.empty() || last || (isFar(out.back()) && !nextFar) ||
                             (!isFar(out.back()) && nextFar);
        if (takeGap) out.push_back(point);
      }
    } else if (last || (!far && !nextFar)) {
      out.push_back(point);
      counter = 0;
    } else {
      ++counter;
    }
    if (counter == step) counter = 0;
  }
  return out;
}

}}}  // namespace nubo::robot_platforms::detail
