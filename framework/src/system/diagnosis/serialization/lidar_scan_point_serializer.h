#ifndef NUBO_SYSTEM_DIAGNOSIS_SERIALIZATION_LIDAR_SCAN_POINT_SERIALIZER_H
#define NUBO_SYSTEM_DIAGNOSIS_SERIALIZATION_LIDAR_SCAN_POINT_SERIALIZER_H

#include <vector>

#include "system/diagnosis/serialization/serializer.h"
#include "system/message/lidar_scan_point.h"

// Binary forms of lidar scan points.
//
//   LidarScanPoint          9 bytes: distance (float), angle (float), valid (bool)
//   vector<LidarScanPoint>  4 + ceil(n/8) + 4n + 4v bytes (v valid points):
//     the count n (unsigned 32-bit); a validity bitmap where point i is bit
//     i % 8 of byte i / 8, least significant first; the angle of every point;
//     the distance of every valid point only.
//
// A vector read resizes the target to the stated count, as the form says, for
// up to 65536 points. A larger count is taken only when the stream delivers
// the bitmap and all the angles; otherwise the target is left empty.
namespace nubo { namespace system { namespace diagnosis { namespace serialization {

NUBO_DIAGNOSIS_BINARY_FORM(nubo::message::lidar::LidarScanPoint);
NUBO_DIAGNOSIS_BINARY_FORM(std::vector<nubo::message::lidar::LidarScanPoint>);

}}}}  // namespace nubo::system::diagnosis::serialization

#endif
