/*
 * Defines the move interface's constructor and destructor, which concrete move actions run.
 */
#include "features/actions/move_action_impl.h"

namespace nubo { namespace actions { namespace detail {

MoveActionImpl::MoveActionImpl() {}

MoveActionImpl::~MoveActionImpl() {}

}}}  // namespace nubo::actions::detail
