#include "features/system_resource/laser_scan.h"

#include <algorithm>
#include <utility>

#include <boost/make_shared.hpp>

namespace nubo { namespace features { namespace system_resource {

namespace detail {

LaserScanImpl::LaserScanImpl() : timestamp_(0), hasPose_(false) {}

LaserScanImpl::LaserScanImpl(const std::vector<nubo::core::LaserPoint>& laserPoints)
    : timestamp_(0), laserPoints_(laserPoints), hasPose_(false) {}

LaserScanImpl::LaserScanImpl(std::vector<nubo::core::LaserPoint>&& laserPoints)
    : timestamp_(0), laserPoints_(laserPoints), hasPose_(false) {}

LaserScanImpl::LaserScanImpl(const LaserScanImpl& other)
    : timestamp_(0), laserPoints_(other.laserPoints_), hasPose_(false) {}

LaserScanImpl::LaserScanImpl(LaserScanImpl&& other)
    : timestamp_(0), laserPoints_(std::move(other.laserPoints_)), hasPose_(false) {
  other.laserPoints_.clear();
}

LaserScanImpl& LaserScanImpl::operator=(const LaserScanImpl& other) {
  if (this != &other) {
    laserPoints_ = other.laserPoints_;
  }
  return *this;
}

LaserScanImpl& LaserScanImpl::operator=(LaserScanImpl&& other) {
  laserPoints_.swap(other.laserPoints_);
  return *this;
}

LaserScanImpl::~LaserScanImpl() {}

void LaserScanImpl::setLaserPoints(const std::vector<nubo::core::LaserPoint>& laserPoints,
                                   unsigned long long timestamp) {
  if (&laserPoints != &laserPoints_) {
    laserPoints_.resize(laserPoints.size());
    std::copy(laserPoints.begin(), laserPoints.end(), laserPoints_.begin());
  }
  timestamp_ = timestamp;
}

}  // namespace detail

namespace {

boost::shared_ptr<detail::LaserScanImpl> orEmptyScan(
    const boost::shared_ptr<detail::LaserScanImpl>& impl) {
  return impl ? impl : boost::make_shared<detail::LaserScanImpl>();
}

}  // namespace

LaserScan::LaserScan() : impl_(boost::make_shared<detail::LaserScanImpl>()) {}

LaserScan::LaserScan(const boost::shared_ptr<detail::LaserScanImpl>& impl)
    : impl_(orEmptyScan(impl)) {}

LaserScan::LaserScan(const std::vector<nubo::core::LaserPoint>& laserPoints)
    : impl_(boost::make_shared<detail::LaserScanImpl>(laserPoints)) {}

LaserScan::LaserScan(std::vector<nubo::core::LaserPoint>&& laserPoints)
    : impl_(boost::make_shared<detail::LaserScanImpl>(
          static_cast<const std::vector<nubo::core::LaserPoint>&>(laserPoints))) {}

LaserScan::LaserScan(const LaserScan& other) = default;

LaserScan::~LaserScan() {}

void LaserScan::setLaserPoints(const std::vector<nubo::core::LaserPoint>& laserPoints,
                               unsigned long long timestamp) {
  impl_->setLaserPoints(laserPoints, timestamp);
}

const std::vector<nubo::core::LaserPoint>& LaserScan::getLaserPoints() const {
  return impl_->getLaserPoints();
}

void LaserScan::setLaserPointsPose(const nubo::core::Pose& pose) {
  impl_->setLaserPointsPose(pose);
}

const nubo::core::Pose& LaserScan::getLaserPointsPose() const {
  return impl_->getLaserPointsPose();
}

void LaserScan::setHasPose(bool hasPose) { impl_->setHasPose(hasPose); }

bool LaserScan::getHasPose() const { return impl_->getHasPose(); }

}}}  // namespace nubo::features::system_resource
