#ifndef NUBO_CORE_POINT_H
#define NUBO_CORE_POINT_H

namespace nubo { namespace core {

// A point in the plane, in 32-bit floating point.
class Point {
public:
  Point() : x_(0), y_(0) {}
  Point(float x, float y) : x_(x), y_(y) {}

  float x() const { return x_; }
  float& x() { return x_; }
  float y() const { return y_; }
  float& y() { return y_; }

private:
  float x_;
  float y_;
};

}}  // namespace nubo::core

#endif
