/*
 * Forwards the move queries through implAs_, which repeats the dynamic cast on each call and holds
 * a temporary share, so the implementation stays alive until the call returns.
 */
#include "features/actions/move_action.h"

namespace nubo { namespace actions {

using detail::MoveActionImpl;
using nubo::features::motion_planner::Path;

MoveAction::MoveAction() {}

MoveAction::MoveAction(const boost::shared_ptr<MoveActionImpl>& impl) : Action(impl) {}

MoveAction::~MoveAction() {}

Path MoveAction::getRemainingPath() { return implAs_<MoveActionImpl>()->getRemainingPath(); }

Path MoveAction::getRemainingMilestones() {
  return implAs_<MoveActionImpl>()->getRemainingMilestones();
}

std::int32_t MoveAction::getRunTime() { return implAs_<MoveActionImpl>()->getRunTime(); }

}}  // namespace nubo::actions
