/*
 * Defines the interface's destructor, its one virtual that is not pure.
 */
#include "core/action_impl.h"

namespace nubo { namespace core { namespace detail {

ActionImpl::~ActionImpl() {}

}}}  // namespace nubo::core::detail
