#ifndef NUBO_ROBOT_PLATFORMS_DEPTH_CAMERA_SCAN_THINNING_H
#define NUBO_ROBOT_PLATFORMS_DEPTH_CAMERA_SCAN_THINNING_H

#include <vector>

#include "nubo/robot_platforms/depth_camera_configuration.h"
#include "system/message/depth_camera_frame.h"
#include "system/message/depth_camera_scan_point.h"

// From a flattened depth frame to the scan that is published: the mounting
// handed to the projection, and the thinning of the projected points to
// about one point per degree of yaw.
namespace nubo { namespace robot_platforms { namespace detail {

// The projection's mounting for a camera: height and pitch of its
// installation pose, its inversion, and its height band (0.1 for a negative
// minimum, (z + z) * 1.15 for a negative maximum).
nubo::message::depth_camera::DepthCameraTransformParameters transformParametersOf(
    const DepthCamParams& camera);

// The number of projected points per degree of yaw, from the spacing of the
// first two points: at least 1, and 1 for fewer than two points. Angles that
// rise instead of falling give a count that no scan reaches.
unsigned int scanStep(
    const std::vector<nubo::message::depth_camera::FlattenDepthCameraScanPoint>& points);

// The older scan: the first point with a distance, then every step-th point
// after it, where each step starts again at the next point with a distance.
std::vector<nubo::message::depth_camera::LegacyFlattenDepthCameraScanPoint> thinLegacy(
    const std::vector<nubo::message::depth_camera::FlattenDepthCameraScanPoint>& points,
    unsigned int step);

// The landmark scan: far points (distance at least minValidDistance - 0.01)
// thinned by the step, runs of gap points kept by their first and last
// point, and the last point always.
std::vector<nubo::message::depth_camera::FlattenDepthCameraScanPoint> thinLandmark(
    const std::vector<nubo::message::depth_camera::FlattenDepthCameraScanPoint>& points,
    unsigned int step, float minValidDistance);

}}}  // namespace nubo::robot_platforms::detail

#endif
