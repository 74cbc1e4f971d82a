/*
 * Keeps the throws behind empty or mismatched handles out of the template header, which therefore
 * needs no exception classes.
 */
#include "core/object_handle.h"

#include "core/exceptions.h"

namespace nubo { namespace system { namespace detail {

void throwEmptyHandle() { throw nubo::robot_platforms::OperationFailException("empty handle"); }

void throwHandleOfOtherKind() {
  throw nubo::robot_platforms::OperationFailException("implementation of another kind");
}

}}}  // namespace nubo::system::detail
