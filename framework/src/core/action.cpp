/*
 * Passes operations on a handle through checkedImpl_() to the implementation object that copies of
 * the handle share, so no action state is kept here.
 */
#include "core/action.h"

namespace nubo { namespace core {

ActionStatus Action::getStatus() { return checkedImpl_().getStatus(); }

double Action::getProgress() { return checkedImpl_().getProgress(); }

void Action::cancel() { checkedImpl_().cancel(); }

ActionStatus Action::waitUntilDone() { return checkedImpl_().waitUntilDone(); }

// Tests impl_ itself, and the short circuit stops before a null pointer is dereferenced.
bool Action::isEmpty() { return !impl_ || impl_->isEmpty(); }

std::int32_t Action::getActionId() { return checkedImpl_().getActionId(); }

std::string Action::getActionName() { return checkedImpl_().getActionName(); }

std::string Action::getReason() { return checkedImpl_().getReason(); }

}}  // namespace nubo::core
