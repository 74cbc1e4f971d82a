#ifndef NUBO_CORE_LASER_POINT_H
#define NUBO_CORE_LASER_POINT_H

namespace nubo { namespace core {

// One sample of a laser scan. The field order (distance, angle, valid) is
// the order of the raw 12-byte record inside the laser-scan form.
class LaserPoint {
public:
  LaserPoint() : distance_(0), angle_(0), valid_(false) {}
  LaserPoint(float distance, float angle, bool valid)
      : distance_(distance), angle_(angle), valid_(valid) {}

  float distance() const { return distance_; }
  float& distance() { return distance_; }
  float angle() const { return angle_; }
  float& angle() { return angle_; }
  bool valid() const { return valid_; }
  bool& valid() { return valid_; }

private:
  float distance_;
  float angle_;
  bool valid_;
};

}}  // namespace nubo::core

#endif
