#ifndef NUBO_CORE_DIAGNOSIS_INFO_H
#define NUBO_CORE_DIAGNOSIS_INFO_H

#include <string>
#include <vector>

#include "core/pose.h"

// What the robot's sensors saw at one moment, as diagnosis information.
namespace nubo { namespace core {

// One lidar sample.
struct DiagnosisInfoScanData {
  DiagnosisInfoScanData() : dist(0), angle(0) {}
  DiagnosisInfoScanData(float dist, float angle) : dist(dist), angle(angle) {}

  float dist;
  float angle;
};

// One depth camera sample.
struct DiagnosisInfoDepthCamScanData {
  DiagnosisInfoDepthCamScanData() : dist(0), angle(0), height(0), safe_distance(0) {}
  DiagnosisInfoDepthCamScanData(float dist, float angle, float height, float safe_distance)
      : dist(dist), angle(angle), height(height), safe_distance(safe_distance) {}

  float dist;
  float angle;
  float height;
  float safe_distance;
};

// The samples of one lidar scan and the robot pose at which they were taken.
struct DiagnosisInfoLidarScan {
  std::vector<DiagnosisInfoScanData> scan;
  Pose pose;
};

// The samples of one depth camera scan and the robot pose.
struct DiagnosisInfoDepthCameraScan {
  std::vector<DiagnosisInfoDepthCamScanData> scan;
  Pose pose;
};

// One range sensor's reading.
struct DiagnosisInfoSensor {
  DiagnosisInfoSensor() : sensor_id(0), dist(0), valid(false) {}

  unsigned int sensor_id;
  std::string sensor_type;
  Pose pose;   // the sensor's pose
  float dist;  // the measured distance
  bool valid;
};

// An internal system event.
struct DiagnosisInfoInternalSystemEvent {
  DiagnosisInfoInternalSystemEvent() : internalSystemEvent(0) {}
  explicit DiagnosisInfoInternalSystemEvent(int code) : internalSystemEvent(code) {}

  int internalSystemEvent;  // the event code
};

}}  // namespace nubo::core

#endif
