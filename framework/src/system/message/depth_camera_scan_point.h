#ifndef NUBO_SYSTEM_MESSAGE_DEPTH_CAMERA_SCAN_POINT_H
#define NUBO_SYSTEM_MESSAGE_DEPTH_CAMERA_SCAN_POINT_H

namespace nubo { namespace message { namespace depth_camera {

// One column of a depth frame flattened to the floor plane, older form.
struct LegacyFlattenDepthCameraScanPoint {
  float distance = 0.0f;  // horizontal distance to the nearest obstacle, 0 for none
  float angle = 0.0f;     // the column's horizontal angle, radians
};

// One column of a depth frame flattened to the floor plane.
struct FlattenDepthCameraScanPoint {
  float distance = 0.0f;       // horizontal distance to the nearest obstacle, 0 for none
  float angle = 0.0f;          // the column's horizontal angle, radians
  float height = 0.0f;         // height of the obstacle point
  float blindDistance = 0.0f;  // distance below which the camera cannot see that height
};

static_assert(sizeof(LegacyFlattenDepthCameraScanPoint) == 8, "8-byte image, no padding");
static_assert(sizeof(FlattenDepthCameraScanPoint) == 16, "16-byte image, no padding");

}}}  // namespace nubo::message::depth_camera

#endif
