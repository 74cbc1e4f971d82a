#ifndef NUBO_CORE_HOME_DESC_H
#define NUBO_CORE_HOME_DESC_H

#include "core/pose.h"

namespace nubo { namespace core {

// Where the robot's home (charging dock) is: its pose and its length.
struct HomeDesc {
  HomeDesc() : length(0) {}
  HomeDesc(const Pose& pose, double length) : pose(pose), length(length) {}

  Pose pose;
  double length;
};

}}  // namespace nubo::core

#endif
