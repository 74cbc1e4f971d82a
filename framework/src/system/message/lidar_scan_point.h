#ifndef NUBO_SYSTEM_MESSAGE_LIDAR_SCAN_POINT_H
#define NUBO_SYSTEM_MESSAGE_LIDAR_SCAN_POINT_H

namespace nubo { namespace message { namespace lidar {

// One lidar measurement. `distance` is meaningful only for a valid point.
struct LidarScanPoint {
  float distance = 0.0f;
  float angle = 0.0f;
  bool valid = false;
};

}}}  // namespace nubo::message::lidar

#endif
