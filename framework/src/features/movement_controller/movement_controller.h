#ifndef NUBO_FEATURES_MOVEMENT_CONTROLLER_MOVEMENT_CONTROLLER_H
#define NUBO_FEATURES_MOVEMENT_CONTROLLER_MOVEMENT_CONTROLLER_H

namespace nubo { namespace features {

// Switches the robot's movement on or off and reads that switch back.
//
// Not a feature: a platform hands out a new movement controller on request,
// owned by the caller's boost::shared_ptr, and keeps no reference to it. Each
// operation is one request to the robot; a failed request throws, a false
// result is the robot's answer.
class MovementController {
public:
  virtual ~MovementController() = default;

  // Asks the robot to allow (true) or stop (false) its movement; the robot's
  // answer.
  virtual bool setMovementEnable(bool enable) = 0;
  // Whether the robot's movement is enabled, as the robot reports it.
  virtual bool getMovementEnable() = 0;
};

}}  // namespace nubo::features

#endif
