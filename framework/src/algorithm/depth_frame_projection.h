#ifndef NUBO_ALGORITHM_DEPTH_FRAME_PROJECTION_H
#define NUBO_ALGORITHM_DEPTH_FRAME_PROJECTION_H

#include <vector>

#include "system/message/depth_camera_frame.h"
#include "system/message/depth_camera_scan_point.h"

namespace nubo { namespace algorithm {

// Flattens a depth frame into one scan point per image column. The column
// angles fall from maxFovYaw (first column) in equal steps to minFovYaw (last
// column). A frame that is not a whole image (rows or cols not positive, or
// fewer than rows * cols values) gives no points at all: it is checked before
// anything is sized from its column count.

// Each point's distance is that of the nearest valid depth of its column,
// measured along the column's direction.
void project(const nubo::message::depth_camera::DepthCameraFrame& frame,
             std::vector<nubo::message::depth_camera::FlattenDepthCameraScanPoint>& out);

// With the camera's mounting: the frame is first opened (erosion, then
// dilation, radius 1); each point then gets the horizontal distance and the
// height of the nearest obstacle of its column within the height band, and
// the distance below which an obstacle of that height is out of view.
void project(const nubo::message::depth_camera::DepthCameraFrame& frame,
             const nubo::message::depth_camera::DepthCameraTransformParameters& parameters,
             std::vector<nubo::message::depth_camera::FlattenDepthCameraScanPoint>& out);

}}  // namespace nubo::algorithm

#endif
