#ifndef NUBO_FEATURES_SYSTEM_RESOURCE_SYSTEM_RESOURCE_H
#define NUBO_FEATURES_SYSTEM_RESOURCE_SYSTEM_RESOURCE_H

#include <map>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <json/json.h>

#include "core/feature.h"
#include "features/system_resource/system_resource_impl.h"

namespace nubo { namespace features {

// Handle of the system resource feature. Each operation forwards to the
// implementation operation of the same name and overload and returns its
// answer unchanged; implementation exceptions pass through. A call through
// an empty handle, or one whose implementation is of another kind, throws
// OperationFailException.
//
// startCalibration, getBinaryConfig, getRobotConfig, updateRobotConfig and
// sendInternalEvent are reached through the implementation only.
class SystemResource : public nubo::core::Feature {
public:
  typedef detail::SystemResourceImpl interface_type;

  SystemResource() {}
  SystemResource(const boost::shared_ptr<detail::SystemResourceImpl>& impl);
  SystemResource(const SystemResource& other) = default;
  SystemResource& operator=(const SystemResource& other) = default;
  ~SystemResource();

  int getBatteryPercentage();
  bool getBatteryIsCharging();
  bool getDCIsConnected();
  system_resource::PowerStatus getPowerStatus();
  void wakeUp();
  int getBoardTemperature();
  nubo::robot_platforms::detail::objects::CorvantaTavVersionInfo getTAVVersion();
  system_resource::LaserScan getLaserScan();
  bool restartModule(system_resource::RestartMode mode);
  bool setSystemParameter(const std::string& param, const std::string& value);
  std::string getSystemParameter(const std::string& param);
  bool shutdownCorvcore(const nubo::core::CorvcoreShutdownParam& param);
  system_resource::DeviceInfo getDeviceInfo();
  system_resource::BaseHealthInfo getRobotHealth();
  void clearRobotHealth(int errorId);
  bool configurateNetwork(system_resource::NetworkMode mode,
                          const std::map<std::string, std::string>& options);
  system_resource::NetworkStatus getNetworkStatus();
  unsigned int startHeartBeat(int timeout);
  void refreshHeartBeat(unsigned int token);
  void stopHeartBeat(unsigned int token);
  bool updateBinaryConfig(const Json::Value& config);
  void voiceRespond();
  void startFirmwareUpgrade(const std::string& path);
  void startFirmwareUpgrade(const std::vector<unsigned char>& image);
  void publishDepthCamFrame(int sensorId,
                            const nubo::message::depth_camera::DepthCameraFrame& frame);
  std::vector<system_resource::OperationAuditLog> getOperationAuditLogs();
  int sendAndRecvUserDefinedKBUSMessage(const void* data, unsigned int size,
                                        std::vector<unsigned char>& received);
  system_resource::LidarAutoTweakRequestResult beginLidarAutoTweak();
  system_resource::LidarAutoTweakStatus getLidarAutoTweakStatus();
  bool acceptLidarTweakResult();
  void resetLidarTweakResult();
  void cancelLidarAutoTweak();

private:
  boost::shared_ptr<detail::SystemResourceImpl> impl();
};

}}  // namespace nubo::features

#endif
