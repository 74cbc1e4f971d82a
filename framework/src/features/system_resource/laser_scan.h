#ifndef NUBO_FEATURES_SYSTEM_RESOURCE_LASER_SCAN_H
#define NUBO_FEATURES_SYSTEM_RESOURCE_LASER_SCAN_H

#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "core/laser_point.h"
#include "core/pose.h"

namespace nubo { namespace features { namespace system_resource {

namespace detail {

// The data of a laser scan: the samples in scan order, the time stamp given
// with them, and the pose at which the scan was taken. Copying and moving
// carry only the samples; time stamp, pose and pose flag belong to the
// object and start as 0, the zero pose and false.
class LaserScanImpl {
public:
  LaserScanImpl();
  explicit LaserScanImpl(const std::vector<nubo::core::LaserPoint>& laserPoints);
  // Copies too: the caller's vector is left as it was.
  explicit LaserScanImpl(std::vector<nubo::core::LaserPoint>&& laserPoints);
  LaserScanImpl(const LaserScanImpl& other);
  // Takes the source's samples; the source is left without samples.
  LaserScanImpl(LaserScanImpl&& other);
  // Replaces the samples only.
  LaserScanImpl& operator=(const LaserScanImpl& other);
  // Exchanges the samples of both objects; nothing else moves.
  LaserScanImpl& operator=(LaserScanImpl&& other);
  ~LaserScanImpl();

  void setLaserPoints(const std::vector<nubo::core::LaserPoint>& laserPoints,
                      unsigned long long timestamp);
  const std::vector<nubo::core::LaserPoint>& getLaserPoints() const { return laserPoints_; }
  void setLaserPointsPose(const nubo::core::Pose& pose) { laserPointsPose_ = pose; }
  const nubo::core::Pose& getLaserPointsPose() const { return laserPointsPose_; }
  void setHasPose(bool hasPose) { hasPose_ = hasPose; }
  bool getHasPose() const { return hasPose_; }

private:
  std::uint64_t timestamp_;
  std::vector<nubo::core::LaserPoint> laserPoints_;
  nubo::core::Pose laserPointsPose_;
  bool hasPose_;
};

}  // namespace detail

// A laser scan: a handle over shared scan data. Copies share the data, so a
// setter called through one copy changes what every copy reads.
//
// A scan always holds data: a default scan, and a scan built from an empty
// pointer, hold a fresh empty one (no points, the zero pose, no pose flag),
// so reading a scan that could not be filled from an answer is safe.
class LaserScan {
public:
  LaserScan();
  LaserScan(const boost::shared_ptr<detail::LaserScanImpl>& impl);
  explicit LaserScan(const std::vector<nubo::core::LaserPoint>& laserPoints);
  explicit LaserScan(std::vector<nubo::core::LaserPoint>&& laserPoints);
  LaserScan(const LaserScan& other);
  LaserScan& operator=(const LaserScan& other) = default;
  ~LaserScan();

  void setLaserPoints(const std::vector<nubo::core::LaserPoint>& laserPoints,
                      unsigned long long timestamp);
  const std::vector<nubo::core::LaserPoint>& getLaserPoints() const;
  void setLaserPointsPose(const nubo::core::Pose& pose);
  const nubo::core::Pose& getLaserPointsPose() const;
  void setHasPose(bool hasPose);
  bool getHasPose() const;

private:
  boost::shared_ptr<detail::LaserScanImpl> impl_;
};

}}}  // namespace nubo::features::system_resource

#endif
