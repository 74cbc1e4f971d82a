#ifndef NUBO_CORE_ROBOT_PLATFORM_IMPL_H
#define NUBO_CORE_ROBOT_PLATFORM_IMPL_H

#include <vector>

#include <boost/enable_shared_from_this.hpp>
#include <boost/noncopyable.hpp>

#include "core/feature.h"

namespace nubo { namespace core { namespace detail {

// Implementation interface of a robot platform. Always owned by
// boost::shared_ptr, never copied.
class RobotPlatformImpl : private boost::noncopyable,
                          public boost::enable_shared_from_this<RobotPlatformImpl> {
public:
  virtual ~RobotPlatformImpl();

  // The platform's features as generic feature handles, in the order the
  // implementation chooses.
  virtual std::vector<Feature> getFeatures() = 0;
};

}}}  // namespace nubo::core::detail

#endif
