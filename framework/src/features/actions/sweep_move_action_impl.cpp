/*
 * Defines the sweep interface's constructor and destructor, which concrete sweep actions run.
 */
#include "features/actions/sweep_move_action_impl.h"

namespace nubo { namespace actions { namespace detail {

SweepMoveActionImpl::SweepMoveActionImpl() {}

SweepMoveActionImpl::~SweepMoveActionImpl() {}

}}}  // namespace nubo::actions::detail
