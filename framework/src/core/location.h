#ifndef NUBO_CORE_LOCATION_H
#define NUBO_CORE_LOCATION_H

namespace nubo { namespace core {

// A position in space, in metres.
class Location {
public:
  Location() : x_(0), y_(0), z_(0) {}
  Location(double x, double y, double z) : x_(x), y_(y), z_(z) {}

  double x() const { return x_; }
  double& x() { return x_; }
  double y() const { return y_; }
  double& y() { return y_; }
  double z() const { return z_; }
  double& z() { return z_; }

  // Exact equality of x, y and z; there is no tolerance.
  bool operator==(const Location& other) const;

  // Euclidean distance in three dimensions (z takes part).
  double distanceTo(const Location& other) const;

private:
  double x_;
  double y_;
  double z_;
};

}}  // namespace nubo::core

#endif
