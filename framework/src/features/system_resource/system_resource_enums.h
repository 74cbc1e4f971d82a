#ifndef NUBO_FEATURES_SYSTEM_RESOURCE_SYSTEM_RESOURCE_ENUMS_H
#define NUBO_FEATURES_SYSTEM_RESOURCE_SYSTEM_RESOURCE_ENUMS_H

#include <cstdint>

namespace nubo { namespace features { namespace system_resource {

// Small enumerations of the system resource operations. Those without named
// values travel as the robot's integer unchanged; their fixed underlying type
// lets them hold any 32-bit value.

// How a module restart is done.
enum RestartMode : std::int32_t { RestartModeSoft = 0, RestartModeHard = 1 };

// The kind of calibration to start.
enum CalibrationType : std::int32_t {};

// The mode in which the robot's network is configured.
enum NetworkMode : std::int32_t {};

// The robot's answer to starting the lidar auto-tweak procedure.
enum LidarAutoTweakRequestResult : std::int32_t {};

// The state of the lidar auto-tweak procedure.
enum LidarAutoTweakStatus : std::int32_t {};

}}}  // namespace nubo::features::system_resource

#endif
