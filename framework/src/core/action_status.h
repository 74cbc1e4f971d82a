#ifndef NUBO_CORE_ACTION_STATUS_H
#define NUBO_CORE_ACTION_STATUS_H

namespace nubo { namespace core {

// The state of an action (a move, a sweep) as the robot reports it.
enum ActionStatus {
  ActionStatusWaitingForStart = 0,
  ActionStatusRunning = 1,
  ActionStatusFinished = 2,
  ActionStatusPaused = 3,
  ActionStatusStopped = 4,
  ActionStatusError = 5
};

}}  // namespace nubo::core

#endif
