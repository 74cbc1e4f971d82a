#ifndef NUBO_ROBOT_PLATFORMS_CONNECT_PORT_H
#define NUBO_ROBOT_PLATFORMS_CONNECT_PORT_H

#include <string>

#include "core/exceptions.h"

namespace nubo { namespace robot_platforms { namespace detail {

// The ports a TCP endpoint can have.
const int kLowestPort = 1;
const int kHighestPort = 65535;

// Refuses a port that no endpoint has, before anything is looked up or built:
// the resolver would take it modulo 65536 and connect to another port (1445 +
// 65536 to 1445), and 0 names none. ConnectionFailException
// "port <port> is outside 1 to 65535".
inline void checkConnectPort(int port) {
  if (port < kLowestPort || port > kHighestPort) {
    throw ConnectionFailException("port " + std::to_string(port) + " is outside " +
                                  std::to_string(kLowestPort) + " to " +
                                  std::to_string(kHighestPort));
  }
}

}}}  // namespace nubo::robot_platforms::detail

#endif
