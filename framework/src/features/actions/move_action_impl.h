#ifndef NUBO_FEATURES_ACTIONS_MOVE_ACTION_IMPL_H
#define NUBO_FEATURES_ACTIONS_MOVE_ACTION_IMPL_H

#include <cstdint>

#include "core/action_impl.h"
#include "features/motion_planner/path.h"

namespace nubo { namespace actions { namespace detail {

// Implementation interface of the action of a move: to locations, by a
// direction or a rotation, going home, a localization recovery. The
// platforms supply the implementations, which ask the robot for each answer.
class MoveActionImpl : public nubo::core::detail::ActionImpl {
public:
  MoveActionImpl();
  virtual ~MoveActionImpl();

  // The path still to travel.
  virtual nubo::features::motion_planner::Path getRemainingPath() = 0;
  // The milestones still to reach.
  virtual nubo::features::motion_planner::Path getRemainingMilestones() = 0;
  // The action's run time.
  virtual std::int32_t getRunTime() = 0;
};

}}}  // namespace nubo::actions::detail

#endif
