#ifndef NUBO_CORE_DIRECTION_H
#define NUBO_CORE_DIRECTION_H

#include <cstdint>

namespace nubo { namespace core {

// Move directions. The underlying type is fixed to 32 bits so that any
// 32-bit value read from the wire can be held; only 0 to 3 are valid.
enum ACTION_DIRECTION : std::int32_t { FORWARD = 0, BACKWARD = 1, TURN_RIGHT = 2, TURN_LEFT = 3 };

// A move direction. Converts to true only for one of the four directions.
class Direction {
public:
  Direction(ACTION_DIRECTION direction) : direction_(direction) {}

  ACTION_DIRECTION direction() const { return direction_; }
  ACTION_DIRECTION& direction() { return direction_; }

  // Valid when the stored value, taken as unsigned, is at most 3: every
  // negative or larger value is invalid.
  explicit operator bool() const { return static_cast<std::uint32_t>(direction_) <= 3u; }

private:
  ACTION_DIRECTION direction_;
};

}}  // namespace nubo::core

#endif
