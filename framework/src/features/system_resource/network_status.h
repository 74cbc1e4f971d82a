#ifndef NUBO_FEATURES_SYSTEM_RESOURCE_NETWORK_STATUS_H
#define NUBO_FEATURES_SYSTEM_RESOURCE_NETWORK_STATUS_H

#include <map>
#include <string>

namespace nubo { namespace features { namespace system_resource {

// The robot's network state as named values, ordered by name.
struct NetworkStatus {
  std::map<std::string, std::string> options;
};

}}}  // namespace nubo::features::system_resource

#endif
