#ifndef NUBO_SYSTEM_MESSAGE_DEPTH_CAMERA_FRAME_H
#define NUBO_SYSTEM_MESSAGE_DEPTH_CAMERA_FRAME_H

#include <vector>

namespace nubo { namespace message { namespace depth_camera {

// One frame of a depth camera. Angles in radians, distances in metres.
struct DepthCameraFrame {
  float minValidDistance = 0.0f;  // depth values below it are ignored
  float maxValidDistance = 0.0f;  // depth values above it are ignored
  float minFovPitch = 0.0f;       // vertical angle of the first row, from the optical axis
  float maxFovPitch = 0.0f;       // vertical angle of the last row
  float minFovYaw = 0.0f;         // horizontal angle of the last column
  float maxFovYaw = 0.0f;         // horizontal angle of the first column
  int cols = 0;                   // image width
  int rows = 0;                   // image height
  // Row after row, cols values per row: row i, column j at i * cols + j.
  std::vector<float> data;
};

// How the camera is mounted on the base.
struct DepthCameraTransformParameters {
  float installationHeight = 0.0f;  // height of the camera above the floor
  float installationPitch = 0.0f;   // pitch of the optical axis
  float minFilterHeight = 0.0f;     // obstacles lower than this are ignored
  float maxFilterHeight = 0.0f;     // obstacles higher than this are ignored
  bool inversion = false;           // mounted upside down: heights grow with the ray angle
};

}}}  // namespace nubo::message::depth_camera

#endif
