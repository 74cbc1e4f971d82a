#ifndef NUBO_FEATURES_MOTION_PLANNER_PATH_H
#define NUBO_FEATURES_MOTION_PLANNER_PATH_H

#include <vector>

#include <boost/shared_ptr.hpp>

#include "core/location.h"

namespace nubo { namespace features { namespace motion_planner {

namespace detail {

// The points of a path, in path order. Shared by every Path handle made from
// the same path.
class PathImpl {
public:
  PathImpl();
  // Both constructors copy the locations; the caller's vector is left as it
  // was, also when it is passed as an rvalue.
  explicit PathImpl(const std::vector<nubo::core::Location>& points);
  explicit PathImpl(std::vector<nubo::core::Location>&& points);

  PathImpl(const PathImpl& other);
  PathImpl& operator=(const PathImpl& other);
  // Takes over the other's points; the other is left empty.
  PathImpl(PathImpl&& other) noexcept;
  // Exchanges the points: the other receives this path's former points.
  PathImpl& operator=(PathImpl&& other) noexcept;
  ~PathImpl();

  const std::vector<nubo::core::Location>& getPoints() const { return points_; }
  std::vector<nubo::core::Location>& getPoints() { return points_; }

  // Keeps the first `count` points; a count at or beyond the size changes
  // nothing.
  void truncate(unsigned int count);

private:
  std::vector<nubo::core::Location> points_;
};

}  // namespace detail

// A path of locations: a handle over a shared PathImpl, so copies share the
// same points and a truncation is seen through every copy. A default Path
// holds no implementation and behaves as a path without points.
class Path {
public:
  // An empty handle.
  Path();
  Path(const boost::shared_ptr<detail::PathImpl>& impl);
  // Both create a new implementation holding a copy of the locations.
  Path(const std::vector<nubo::core::Location>& points);
  Path(std::vector<nubo::core::Location>&& points);
  Path(const Path& other);
  Path& operator=(const Path& other);
  ~Path();

  // The shared points, without a copy; an empty list for an empty handle.
  const std::vector<nubo::core::Location>& getPoints() const;

  // Truncates the shared points to the first `count` and returns a handle
  // over the same implementation. An empty handle stays empty.
  Path truncate(unsigned int count);

  // The shared implementation; empty for an empty handle.
  const boost::shared_ptr<detail::PathImpl>& getImpl() const { return impl_; }

private:
  boost::shared_ptr<detail::PathImpl> impl_;
};

}}}  // namespace nubo::features::motion_planner

#endif
