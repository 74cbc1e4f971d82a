#ifndef NUBO_CORE_DOOR_DESC_H
#define NUBO_CORE_DOOR_DESC_H

#include <Eigen/Core>

namespace nubo { namespace core {

// A door: the segment from start to end and the door's type.
struct DoorDesc {
  DoorDesc() : start(0.0f, 0.0f), end(0.0f, 0.0f), type(0) {}
  DoorDesc(const Eigen::Matrix<float, 2, 1, 0, 2, 1>& start,
           const Eigen::Matrix<float, 2, 1, 0, 2, 1>& end, int type)
      : start(start), end(end), type(type) {}

  Eigen::Matrix<float, 2, 1, 0, 2, 1> start;
  Eigen::Matrix<float, 2, 1, 0, 2, 1> end;
  int type;
};

}}  // namespace nubo::core

#endif
