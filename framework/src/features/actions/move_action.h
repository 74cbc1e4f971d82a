#ifndef NUBO_FEATURES_ACTIONS_MOVE_ACTION_H
#define NUBO_FEATURES_ACTIONS_MOVE_ACTION_H

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "core/action.h"
#include "features/actions/move_action_impl.h"
#include "features/motion_planner/path.h"

namespace nubo { namespace actions {

// Handle of the action of a move. Every operation of Action is available;
// the operations below forward to MoveActionImpl, and a call through an empty
// handle or one over another kind of action throws OperationFailException.
class MoveAction : public nubo::core::Action {
public:
  typedef detail::MoveActionImpl interface_type;

  // An empty handle.
  MoveAction();
  MoveAction(const boost::shared_ptr<detail::MoveActionImpl>& impl);
  MoveAction(const MoveAction& other) = default;
  MoveAction& operator=(const MoveAction& other) = default;
  ~MoveAction();

  nubo::features::motion_planner::Path getRemainingPath();
  nubo::features::motion_planner::Path getRemainingMilestones();
  std::int32_t getRunTime();
};

}}  // namespace nubo::actions

#endif
