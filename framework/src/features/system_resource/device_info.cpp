#include "features/system_resource/device_info.h"

namespace nubo { namespace features { namespace system_resource {

DeviceInfo::DeviceInfo() : modelID_(0), manufacturerID_(0) {}

DeviceInfo::DeviceInfo(const DeviceInfo& other) = default;

DeviceInfo& DeviceInfo::operator=(const DeviceInfo& other) = default;

DeviceInfo::~DeviceInfo() {}

}}}  // namespace nubo::features::system_resource
