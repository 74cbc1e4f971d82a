#ifndef NUBO_CORE_POSE_H
#define NUBO_CORE_POSE_H

#include "core/location.h"
#include "core/rotation.h"

namespace nubo { namespace core {

// A location with an orientation. The shortcuts x() .. roll() reach into
// the two parts, so pose.yaw() = 1.5 changes the pose's rotation.
class Pose {
public:
  Pose() {}
  Pose(const Location& location, const Rotation& rotation)
      : location_(location), rotation_(rotation) {}
  explicit Pose(const Location& location) : location_(location) {}
  explicit Pose(const Rotation& rotation) : rotation_(rotation) {}

  const Location& location() const { return location_; }
  Location& location() { return location_; }
  const Rotation& rotation() const { return rotation_; }
  Rotation& rotation() { return rotation_; }

  double x() const { return location_.x(); }
  double& x() { return location_.x(); }
  double y() const { return location_.y(); }
  double& y() { return location_.y(); }
  double z() const { return location_.z(); }
  double& z() { return location_.z(); }
  double yaw() const { return rotation_.yaw(); }
  double& yaw() { return rotation_.yaw(); }
  double pitch() const { return rotation_.pitch(); }
  double& pitch() { return rotation_.pitch(); }
  double roll() const { return rotation_.roll(); }
  double& roll() { return rotation_.roll(); }

  // Locations first, then rotations; exact equality.
  bool operator==(const Pose& other) const {
    return location_ == other.location_ && rotation_ == other.rotation_;
  }

private:
  Location location_;
  Rotation rotation_;
};

}}  // namespace nubo::core

#endif
