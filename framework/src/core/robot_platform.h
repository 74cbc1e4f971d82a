#ifndef NUBO_CORE_ROBOT_PLATFORM_H
#define NUBO_CORE_ROBOT_PLATFORM_H

#include <vector>

#include <boost/shared_ptr.hpp>

#include "core/feature.h"
#include "core/object_handle.h"
#include "core/robot_platform_impl.h"

namespace nubo { namespace core {

// Handle of a robot platform. A call through an empty handle throws
// OperationFailException.
class RobotPlatform : public nubo::system::ObjectHandle<RobotPlatform, detail::RobotPlatformImpl> {
public:
  RobotPlatform() {}
  RobotPlatform(const boost::shared_ptr<detail::RobotPlatformImpl>& impl)
      : nubo::system::ObjectHandle<RobotPlatform, detail::RobotPlatformImpl>(impl) {}

  std::vector<Feature> getFeatures();
};

}}  // namespace nubo::core

#endif
