#ifndef NUBO_FEATURES_SYSTEM_RESOURCE_DEVICE_INFO_H
#define NUBO_FEATURES_SYSTEM_RESOURCE_DEVICE_INFO_H

#include <string>

namespace nubo { namespace features { namespace system_resource {

// Identity and versions of the device. Each field has a constant accessor
// returning a copy and a non-constant one returning a reference for changes
// in place.
class DeviceInfo {
public:
  DeviceInfo();
  DeviceInfo(const DeviceInfo& other);
  DeviceInfo& operator=(const DeviceInfo& other);
  ~DeviceInfo();

  std::string deviceID() const { return deviceID_; }
  std::string& deviceID() { return deviceID_; }
  int modelID() const { return modelID_; }
  int& modelID() { return modelID_; }
  std::string modelName() const { return modelName_; }
  std::string& modelName() { return modelName_; }
  int manufacturerID() const { return manufacturerID_; }
  int& manufacturerID() { return manufacturerID_; }
  std::string manufacturerName() const { return manufacturerName_; }
  std::string& manufacturerName() { return manufacturerName_; }
  std::string hardwareVersion() const { return hardwareVersion_; }
  std::string& hardwareVersion() { return hardwareVersion_; }
  std::string softwareVersion() const { return softwareVersion_; }
  std::string& softwareVersion() { return softwareVersion_; }

private:
  std::string deviceID_;
  int modelID_;
  std::string modelName_;
  int manufacturerID_;
  std::string manufacturerName_;
  std::string hardwareVersion_;
  std::string softwareVersion_;
};

}}}  // namespace nubo::features::system_resource

#endif
