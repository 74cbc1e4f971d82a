/*
 * Compares and measures positions on all three coordinates; a NaN coordinate makes a location
 * unequal even to itself.
 */
#include "core/location.h"

#include <cmath>

namespace nubo { namespace core {

bool Location::operator==(const Location& other) const {
  return x_ == other.x_ && y_ == other.y_ && z_ == other.z_;
}

double Location::distanceTo(const Location& other) const {
  const double dx = other.x_ - x_;
  const double dy = other.y_ - y_;
  const double dz = other.z_ - z_;
  // From (0, 0, 0) to (3, 4, 12): sqrt(9 + 16 + 144) = 13.
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}}  // namespace nubo::core
