#ifndef NUBO_ROBOT_PLATFORMS_OBJECTS_COMPOSITE_MAP_EXCEPTION_H
#define NUBO_ROBOT_PLATFORMS_OBJECTS_COMPOSITE_MAP_EXCEPTION_H

#include <string>

#include "system/exception_base.h"

namespace nubo { namespace robot_platforms { namespace objects {

// The failure of the composite map file reader or writer. Its message is
// the bare error name ("BwcmFileHeaderWrongSignature", ...). It adds nothing
// to its base, so its descriptions name the class "ExceptionBase".
class CompositeMapException : public nubo::system::detail::ExceptionBase {
public:
  explicit CompositeMapException(const std::string& message)
      : nubo::system::detail::ExceptionBase(message) {}
};

}}}  // namespace nubo::robot_platforms::objects

#endif
