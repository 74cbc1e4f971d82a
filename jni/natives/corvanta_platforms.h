#ifndef NUBO_JNI_NATIVES_CORVANTA_PLATFORMS_H
#define NUBO_JNI_NATIVES_CORVANTA_PLATFORMS_H

#include <string>

#include "bridge/platform_dispatch.h"
#include "nubo/robot_platforms/agent/corvanta_agent_platform.h"
#include "nubo/robot_platforms/corvanta_core_platform.h"

namespace nubo { namespace jni {

// The value of the container of com/brenwix/corvanta/tav/CorvantaTavPlatform:
// the flag (1: connected to the controller, 0: to the agent service), the
// controller facade, the agent facade. Released, the agent facade goes
// first, then the controller's.
typedef PlatformPair<nubo::robot_platforms::CorvantaCorePlatform,
                     nubo::robot_platforms::CorvantaAgentPlatform>
    CorvantaPlatforms;

// The port by which nativeConnect picks the controller, and the time the
// controller may take to accept.
const int kControllerPort = 1445;
const int kControllerConnectTimeoutMs = 10000;

}}  // namespace nubo::jni

#endif
