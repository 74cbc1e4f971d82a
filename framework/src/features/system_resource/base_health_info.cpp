#include "features/system_resource/base_health_info.h"

#include <utility>

namespace nubo { namespace features { namespace system_resource {

BaseHealthInfo::BaseHealthInfo() : hasWarning(false), hasError(false), hasFatal(false) {}

BaseHealthInfo::BaseHealthInfo(const BaseHealthInfo& other) = default;

BaseHealthInfo& BaseHealthInfo::operator=(BaseHealthInfo&& other) {
  hasWarning = other.hasWarning;
  hasError = other.hasError;
  hasFatal = other.hasFatal;
  baseError = std::move(other.baseError);
  hasSystemEmergencyStop = other.hasSystemEmergencyStop;
  hasLidarDisconnected = other.hasLidarDisconnected;
  hasTavDisconnected = other.hasTavDisconnected;
  hasDepthCameraDisconnected = other.hasDepthCameraDisconnected;
  return *this;
}

BaseHealthInfo::~BaseHealthInfo() {}

}}}  // namespace nubo::features::system_resource
