#include "core/line.h"

#include <algorithm>

namespace nubo { namespace core {

namespace {

// Cross product of (p - o) and (q - o) in the order the crossing test needs:
// (p.x - o.x)(q.y - o.y) - (q.x - o.x)(p.y - o.y). Every intermediate is a
// float so the result is rounded the same way on every target.
float side(const Point& o, const Point& p, const Point& q) {
  const float a = p.x() - o.x();
  const float b = q.y() - o.y();
  const float c = q.x() - o.x();
  const float d = p.y() - o.y();
  const float ab = a * b;
  const float cd = c * d;
  return ab - cd;
}

}  // namespace

bool Line::isLineSegmentCross(const Line& other) const {
  const Point& a1 = startP_;
  const Point& a2 = endP_;
  const Point& b1 = other.startP_;
  const Point& b2 = other.endP_;

  // Bounding boxes apart: no crossing. Touching edges pass on.
  if (std::max(a1.x(), a2.x()) < std::min(b1.x(), b2.x())) return false;
  if (std::max(a1.y(), a2.y()) < std::min(b1.y(), b2.y())) return false;
  if (std::max(b1.x(), b2.x()) < std::min(a1.x(), a2.x())) return false;
  if (std::max(b1.y(), b2.y()) < std::min(a1.y(), a2.y())) return false;

  // b1 and b2 strictly on the same side of the line through a1, a2.
  const float d1 = side(a1, b1, a2);
  const float d2 = side(a1, a2, b2);
  const float d12 = d1 * d2;
  if (d12 < 0.0f) return false;

  // a1 and a2 against the line through b1, b2.
  const float d3 = side(b1, a1, b2);
  const float d4 = side(b1, b2, a2);
  const float d34 = d3 * d4;
  return d34 >= 0.0f;
}

}}  // namespace nubo::core
