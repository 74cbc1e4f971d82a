#ifndef NUBO_FEATURES_SYSTEM_RESOURCE_LASER_POINT_RECORDS_H
#define NUBO_FEATURES_SYSTEM_RESOURCE_LASER_POINT_RECORDS_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/laser_point.h"
#include "core/pose.h"
#include "features/system_resource/laser_scan.h"

namespace nubo { namespace features { namespace system_resource {

// The byte image in which laser scans carry their points: one 12-byte
// little-endian record per point, back to back in scan order:
//   0  4  distance, IEEE 754 single precision
//   4  4  angle, single precision
//   8  1  valid: 1 for true, 0 for false (any non-zero byte reads as true)
//   9  3  padding, written as zeros and ignored when read
const std::size_t kLaserPointRecordSize = 12;

// Appends the records of `points` to `out`.
void appendLaserPointRecords(const std::vector<nubo::core::LaserPoint>& points,
                             std::vector<unsigned char>& out);

// Builds a scan from the point records in `records`, taken at `pose`, with
// `timestamp`: the scan reports that it has a pose, holds the pose and holds
// size / 12 points. When the size is not a multiple of 12 the records cannot
// be read and the result is an empty scan (no points, the zero pose, no pose
// flag) that is still safe to read and to fill.
LaserScan laserScanFromPointRecords(const std::vector<unsigned char>& records,
                                    const nubo::core::Pose& pose, std::uint64_t timestamp);

}}}  // namespace nubo::features::system_resource

#endif
