#ifndef NUBO_SYSTEM_MESSAGE_BASE_MESSAGES_H
#define NUBO_SYSTEM_MESSAGE_BASE_MESSAGES_H

#include <Eigen/Core>

namespace nubo { namespace message { namespace base {

// A velocity command for the base.
struct MotionRequest {
  Eigen::Vector2f linearSpeed = Eigen::Vector2f::Zero();
  float angularSpeed = 0.0f;
};

// The base's estimate of how far it moved.
struct MovementEstimation {
  Eigen::Vector2f positionDifference = Eigen::Vector2f::Zero();
  float angularDifference = 0.0f;
};

}}}  // namespace nubo::message::base

#endif
