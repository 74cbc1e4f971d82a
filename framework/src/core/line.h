#ifndef NUBO_CORE_LINE_H
#define NUBO_CORE_LINE_H

#include <cstdint>

#include "core/point.h"

namespace nubo { namespace core {

// A segment with an identifier: a virtual wall or a virtual track. The
// field order (start x, start y, end x, end y, id) is the order of a line's
// 20-byte binary record.
class Line {
public:
  Line() : id_(0) {}
  Line(const Point& startP, const Point& endP) : startP_(startP), endP_(endP), id_(0) {}
  Line(const Point& startP, const Point& endP, std::int32_t id)
      : startP_(startP), endP_(endP), id_(id) {}

  const Point& startP() const { return startP_; }
  Point& startP() { return startP_; }
  const Point& endP() const { return endP_; }
  Point& endP() { return endP_; }
  std::int32_t id() const { return id_; }
  std::int32_t& id() { return id_; }

  // True when this segment and the other one cross or touch, collinear
  // overlapping segments included. Computed in 32-bit floating point;
  // the ids play no part.
  bool isLineSegmentCross(const Line& other) const;

private:
  Point startP_;
  Point endP_;
  std::int32_t id_;
};

}}  // namespace nubo::core

#endif
