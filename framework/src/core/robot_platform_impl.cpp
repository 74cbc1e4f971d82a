/*
 * Defines the platform interface's virtual destructor, which every derived destructor calls.
 */
#include "core/robot_platform_impl.h"

namespace nubo { namespace core { namespace detail {

RobotPlatformImpl::~RobotPlatformImpl() {}

}}}  // namespace nubo::core::detail
