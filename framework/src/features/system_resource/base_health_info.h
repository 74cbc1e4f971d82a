#ifndef NUBO_FEATURES_SYSTEM_RESOURCE_BASE_HEALTH_INFO_H
#define NUBO_FEATURES_SYSTEM_RESOURCE_BASE_HEALTH_INFO_H

#include <cstdint>
#include <string>
#include <vector>

#include <boost/optional.hpp>

namespace nubo { namespace features { namespace system_resource {

// One error record of the robot's health report.
struct BaseError {
  BaseError()
      : id(0),
        errorCode(0),
        level(0),
        component(1),
        componentErrorCode(0),
        componentErrorType(-1),
        componentErrorDeviceId(-1) {}

  std::int32_t id;  // what clearRobotHealth takes to clear this record
  std::uint32_t errorCode;
  std::int32_t level;
  std::int32_t component;
  std::uint16_t componentErrorCode;
  std::string message;
  std::int32_t componentErrorType;
  std::int32_t componentErrorDeviceId;
};

// The robot's health report: summary flags, the current error records in
// the robot's order, and optional conditions. An unset optional flag means
// the robot did not report that condition, which differs from false.
struct BaseHealthInfo {
  BaseHealthInfo();
  BaseHealthInfo(const BaseHealthInfo& other);
  // Declaring the move assignment would delete these two; they stay
  // member-wise so that the report remains an ordinary value.
  BaseHealthInfo(BaseHealthInfo&& other) = default;
  BaseHealthInfo& operator=(const BaseHealthInfo& other) = default;
  BaseHealthInfo& operator=(BaseHealthInfo&& other);
  ~BaseHealthInfo();

  bool hasWarning;
  bool hasError;
  bool hasFatal;
  std::vector<BaseError> baseError;
  boost::optional<bool> hasSystemEmergencyStop;
  boost::optional<bool> hasLidarDisconnected;
  boost::optional<bool> hasTavDisconnected;
  boost::optional<bool> hasDepthCameraDisconnected;
};

}}}  // namespace nubo::features::system_resource

#endif
