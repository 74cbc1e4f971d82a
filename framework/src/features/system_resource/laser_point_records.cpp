#include "features/system_resource/laser_point_records.h"

#include "system/io/little_endian.h"

namespace nubo { namespace features { namespace system_resource {

namespace le = nubo::system::io::little_endian;

void appendLaserPointRecords(const std::vector<nubo::core::LaserPoint>& points,
                             std::vector<unsigned char>& out) {
  if (points.empty()) {
    return;
  }
  const std::size_t start = out.size();
  out.resize(start + points.size() * kLaserPointRecordSize, 0);
  unsigned char* record = out.data() + start;
  for (const nubo::core::LaserPoint& point : points) {
    le::putFloat(record, point.distance());
    le::putFloat(record + 4, point.angle());
    record[8] = point.valid() ? 1 : 0;
    record += kLaserPointRecordSize;
  }
}

LaserScan laserScanFromPointRecords(const std::vector<unsigned char>& records,
                                    const nubo::core::Pose& pose, std::uint64_t timestamp) {
  if (records.size() % kLaserPointRecordSize != 0) {
    return LaserScan();
  }
  std::vector<nubo::core::LaserPoint> points;
  points.reserve(records.size() / kLaserPointRecordSize);
  for (std::size_t offset = 0; offset < records.size(); offset += kLaserPointRecordSize) {
    const unsigned char* record = records.data() + offset;
    points.emplace_back(le::getFloat(record), le::getFloat(record + 4), record[8] != 0);
  }
  LaserScan scan;
  scan.setHasPose(true);
  scan.setLaserPointsPose(pose);
  scan.setLaserPoints(points, timestamp);
  return scan;
}

}}}  // namespace nubo::features::system_resource
