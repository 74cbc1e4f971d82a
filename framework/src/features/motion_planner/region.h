#ifndef NUBO_FEATURES_MOTION_PLANNER_REGION_H
#define NUBO_FEATURES_MOTION_PLANNER_REGION_H

#include <array>
#include <string>

#include <Eigen/Core>

namespace nubo { namespace features {

// One sweep region of the sweep motion planner.
struct Region {
  typedef Eigen::Matrix<float, 2, 1, 0, 2, 1> Vector2f;

  unsigned int id;
  std::string label;
  // The region's four corners, in corner order.
  std::array<Vector2f, 4> points;
  float rad;
  int type;
  unsigned int number;

  Region()
      : id(0),
        label(),
        points{{Vector2f::Zero(), Vector2f::Zero(), Vector2f::Zero(), Vector2f::Zero()}},
        rad(0.0f),
        type(0),
        number(0) {}
};

}}  // namespace nubo::features

#endif
