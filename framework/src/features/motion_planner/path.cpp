/*
 * Keeps the points of a path in a PathImpl held by shared pointer, with Path as the handle in
 * front of it. Building a Path from a vector allocates a new PathImpl, while copying a Path copies
 * just the pointer. Reading and truncating go through that pointer, and both test it first because
 * a handle may be empty.
 */
#include "features/motion_planner/path.h"

#include <boost/make_shared.hpp>

namespace nubo { namespace features { namespace motion_planner {

namespace detail {

PathImpl::PathImpl() {}

PathImpl::PathImpl(const std::vector<nubo::core::Location>& points) : points_(points) {}

// Copies on purpose: a path made from a caller's vector never empties it.
PathImpl::PathImpl(std::vector<nubo::core::Location>&& points) : points_(points) {}

PathImpl::PathImpl(const PathImpl& other) : points_(other.points_) {}

PathImpl& PathImpl::operator=(const PathImpl& other) {
  points_ = other.points_;
  return *this;
}

PathImpl::PathImpl(PathImpl&& other) noexcept { points_.swap(other.points_); }

PathImpl& PathImpl::operator=(PathImpl&& other) noexcept {
  points_.swap(other.points_);
  return *this;
}

PathImpl::~PathImpl() {}

void PathImpl::truncate(unsigned int count) {
  // The guard keeps begin() + count inside the vector. With 5 points, a count of 3 erases indices
  // 3 and 4, and a count of 0 empties the path.
  if (count < points_.size()) {
    points_.erase(points_.begin() + count, points_.end());
  }
}

}  // namespace detail

namespace {

const std::vector<nubo::core::Location>& noPoints() {
  // Static, so the reference that getPoints returns for an empty handle does not dangle.
  static const std::vector<nubo::core::Location> empty;
  return empty;
}

}  // namespace

Path::Path() {}

Path::Path(const boost::shared_ptr<detail::PathImpl>& impl) : impl_(impl) {}

Path::Path(const std::vector<nubo::core::Location>& points)
    : impl_(boost::make_shared<detail::PathImpl>(points)) {}

Path::Path(std::vector<nubo::core::Location>&& points)
    : impl_(boost::make_shared<detail::PathImpl>(points)) {}

Path::Path(const Path& other) : impl_(other.impl_) {}

Path& Path::operator=(const Path& other) {
  impl_ = other.impl_;
  return *this;
}

Path::~Path() {}

const std::vector<nubo::core::Location>& Path::getPoints() const {
  return impl_ ? static_cast<const detail::PathImpl&>(*impl_).getPoints() : noPoints();
}

Path Path::truncate(unsigned int count) {
  if (impl_) {
    impl_->truncate(count);
  }
  return Path(impl_);
}

}}}  // namespace nubo::features::motion_planner
