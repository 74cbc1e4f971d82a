#ifndef NUBO_ROBOT_PLATFORMS_DEPTH_CAMERA_CONFIGURATION_H
#define NUBO_ROBOT_PLATFORMS_DEPTH_CAMERA_CONFIGURATION_H

#include <map>
#include <string>

#include "core/pose.h"

namespace nubo { namespace robot_platforms { namespace detail {

// The parameters of one depth camera, as the robot configuration lists it.
struct DepthCamParams {
  // "enable_use_filter": project with the camera's mounting.
  bool filterEnabled = false;
  // "installation_pose": z is the mounting height, pitch the camera's pitch.
  nubo::core::Pose installationPose;
  // "inversion": the camera is mounted upside down.
  bool inversion = false;
  // "min_filter_height": a negative value stands for 0.1.
  float minFilterHeight = -1.0f;
  // "max_filter_height": a negative value stands for (z + z) * 1.15.
  float maxFilterHeight = -1.0f;
};

// What the robot configuration says about its depth cameras.
struct DepthCamConfiguration {
  std::map<int, DepthCamParams> cameras;  // by sensor id
  bool landmarkMode = false;              // the landmark generation method is enabled
};

// Reads the depth cameras out of the robot configuration document (JSON
// text, parsed with the guarded parse of wire data, json::parseJson: a text
// that holds more values than it takes, or nests deeper than the reader
// allows, does not parse). The document must be an object with the objects "lidar" and
// "base", "base" must hold the array "sensors", and a "lidar"
// "installation_pose", when present, must be an object; otherwise the
// document does not count as read and the function returns false with
// `configuration` untouched.
//
// Every object entry of "sensors" with "type" "depth_camera" and an "id"
// becomes a camera; of two entries with one id the first stays. Its
// "enable_use_filter" and "inversion" flags, its "installation_pose" object
// ("x", "y", "z", "roll", "yaw", "pitch") and its "min_filter_height" and
// "max_filter_height" are read when present:
//   - numbers: a string is a number with optional units, converted to base
//     units; a string that does not parse leaves the default. Any other
//     value is a JSON number read as a float;
//   - flags never fail: a container is true when it is not empty, any
//     other value follows the conversion layer's boolean rules.
// A top-level object "landmark" whose
// "enable_use_new_depth_camera_landmark_generation_method" reads as true
// sets landmark mode.
//
// An "id" that is not an int (a string, a container, a number outside the
// int range), and a height or pose component that is a container, throw the
// conversion layer's std::runtime_error, with `configuration` untouched.
bool readDepthCamConfiguration(const std::string& document, DepthCamConfiguration& configuration);

}}}  // namespace nubo::robot_platforms::detail

#endif
