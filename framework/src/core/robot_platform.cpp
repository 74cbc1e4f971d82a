/*
 * Forwards the feature query through checkedImpl_(), so an empty handle throws before any
 * dereference.
 */
#include "core/robot_platform.h"

namespace nubo { namespace core {

std::vector<Feature> RobotPlatform::getFeatures() { return checkedImpl_().getFeatures(); }

}}  // namespace nubo::core
