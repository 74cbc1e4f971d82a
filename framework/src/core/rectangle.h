#ifndef NUBO_CORE_RECTANGLE_H
#define NUBO_CORE_RECTANGLE_H

#include <Eigen/Core>

namespace nubo { namespace core { namespace detail {

// An axis-aligned rectangle: map areas, known areas, sweep map areas and
// localization-recovery areas. The position is the corner with the smallest
// coordinates; the size extends towards increasing x and y, so the opposite
// corner is (x + width, y + height). Used with Eigen's two-element float
// vector, Eigen::Matrix<float, 2, 1, 0, 2, 1>.
template <class Vector>
class _Rectangle {
public:
  typedef typename Vector::Scalar Scalar;

  _Rectangle() : position_(Scalar(0), Scalar(0)), size_(Scalar(0), Scalar(0)) {}
  _Rectangle(Scalar x, Scalar y, Scalar width, Scalar height)
      : position_(x, y), size_(width, height) {}

  Scalar x() const { return position_[0]; }
  Scalar& x() { return position_[0]; }
  Scalar y() const { return position_[1]; }
  Scalar& y() { return position_[1]; }
  Scalar width() const { return size_[0]; }
  Scalar& width() { return size_[0]; }
  Scalar height() const { return size_[1]; }
  Scalar& height() { return size_[1]; }

private:
  Vector position_;
  Vector size_;
};

}}}  // namespace nubo::core::detail

#endif
