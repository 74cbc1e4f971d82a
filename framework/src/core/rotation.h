#ifndef NUBO_CORE_ROTATION_H
#define NUBO_CORE_ROTATION_H

namespace nubo { namespace core {

// An orientation: yaw, pitch and roll, in radians.
class Rotation {
public:
  Rotation() : yaw_(0), pitch_(0), roll_(0) {}
  Rotation(double yaw, double pitch, double roll) : yaw_(yaw), pitch_(pitch), roll_(roll) {}

  double yaw() const { return yaw_; }
  double& yaw() { return yaw_; }
  double pitch() const { return pitch_; }
  double& pitch() { return pitch_; }
  double roll() const { return roll_; }
  double& roll() { return roll_; }

  // Exact equality of yaw, pitch and roll; there is no tolerance.
  bool operator==(const Rotation& other) const {
    return yaw_ == other.yaw_ && pitch_ == other.pitch_ && roll_ == other.roll_;
  }

private:
  double yaw_;
  double pitch_;
  double roll_;
};

}}  // namespace nubo::core

#endif
