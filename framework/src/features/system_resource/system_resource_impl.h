#ifndef NUBO_FEATURES_SYSTEM_RESOURCE_SYSTEM_RESOURCE_IMPL_H
#define NUBO_FEATURES_SYSTEM_RESOURCE_SYSTEM_RESOURCE_IMPL_H

#include <map>
#include <string>
#include <vector>

#include <json/json.h>

#include "core/corvcore_shutdown_param.h"
#include "core/feature_impl.h"
#include "features/platform_objects.h"
#include "features/system_resource/base_health_info.h"
#include "features/system_resource/device_info.h"
#include "features/system_resource/laser_scan.h"
#include "features/system_resource/network_status.h"
#include "features/system_resource/operation_audit_log.h"
#include "features/system_resource/power_status.h"
#include "features/system_resource/system_resource_enums.h"
#include "system/message/depth_camera_frame.h"

namespace nubo { namespace features { namespace detail {

// Implementation interface of the system resource feature, one per platform
// over its transport client. Every operation is synchronous: it returns once
// the robot has answered, with the answer's value. A bool result is the
// robot's answer to a command; a failed request throws (time-out, lost
// connection, refusal, unsupported command) and is never reported as false.
class SystemResourceImpl : public nubo::core::detail::FeatureImpl {
public:
  SystemResourceImpl();
  virtual ~SystemResourceImpl();

  // "nubo.features.system_resource"
  std::string featureId() override;
  // "System resource of robots"
  std::string description() override;
  // Empty.
  std::vector<std::string> dependencies() override;

  // Battery charge in percent.
  virtual int getBatteryPercentage() = 0;
  virtual bool getBatteryIsCharging() = 0;
  // Whether external DC power is connected.
  virtual bool getDCIsConnected() = 0;
  // The whole power state in one record.
  virtual system_resource::PowerStatus getPowerStatus() = 0;
  // Wakes the robot from sleep.
  virtual void wakeUp() = 0;
  // The main board's temperature, in the robot's unit.
  virtual int getBoardTemperature() = 0;
  // The TAV module's version text and time stamp.
  virtual nubo::robot_platforms::detail::objects::CorvantaTavVersionInfo getTAVVersion() = 0;
  // The latest laser scan, with the pose at which it was taken.
  virtual system_resource::LaserScan getLaserScan() = 0;
  virtual bool restartModule(system_resource::RestartMode mode) = 0;
  virtual bool setSystemParameter(const std::string& param, const std::string& value) = 0;
  virtual std::string getSystemParameter(const std::string& param) = 0;
  // Shuts the Corvcore controller module down; the parameter carries the
  // restart interval.
  virtual bool shutdownCorvcore(const nubo::core::CorvcoreShutdownParam& param) = 0;
  virtual system_resource::DeviceInfo getDeviceInfo() = 0;
  virtual void startCalibration(system_resource::CalibrationType type) = 0;
  // Health flags and the current error records.
  virtual system_resource::BaseHealthInfo getRobotHealth() = 0;
  // Clears the health error record with that id.
  virtual void clearRobotHealth(int errorId) = 0;
  virtual bool configurateNetwork(system_resource::NetworkMode mode,
                                  const std::map<std::string, std::string>& options) = 0;
  virtual system_resource::NetworkStatus getNetworkStatus() = 0;
  // Starts a heartbeat with the given time-out (robot's unit); returns the
  // heartbeat's token.
  virtual unsigned int startHeartBeat(int timeout) = 0;
  virtual void refreshHeartBeat(unsigned int token) = 0;
  virtual void stopHeartBeat(unsigned int token) = 0;
  virtual std::string getBinaryConfig() = 0;
  virtual std::string getRobotConfig() = 0;
  virtual bool updateBinaryConfig(const Json::Value& config) = 0;
  virtual bool updateRobotConfig(const Json::Value& config) = 0;
  virtual void voiceRespond() = 0;
  // Starts a firmware upgrade with the image stored in the file at path.
  // Implementations read the whole file and hand it to the byte overload,
  // so that an override of that one serves both.
  virtual void startFirmwareUpgrade(const std::string& path) = 0;
  // Starts a firmware upgrade with the given image bytes.
  virtual void startFirmwareUpgrade(const std::vector<unsigned char>& image) = 0;
  // Hands one depth camera frame of that sensor to the robot.
  virtual void publishDepthCamFrame(int sensorId,
                                    const nubo::message::depth_camera::DepthCameraFrame& frame) = 0;
  virtual void sendInternalEvent(const nubo::features::InternalEventMessage& event) = 0;
  virtual std::vector<system_resource::OperationAuditLog> getOperationAuditLogs() = 0;
  // Sends size bytes from data as a user-defined KBUS message; fills
  // received with the answer's payload and returns its result code.
  virtual int sendAndRecvUserDefinedKBUSMessage(const void* data, unsigned int size,
                                                std::vector<unsigned char>& received) = 0;
  virtual system_resource::LidarAutoTweakRequestResult beginLidarAutoTweak() = 0;
  virtual system_resource::LidarAutoTweakStatus getLidarAutoTweakStatus() = 0;
  virtual bool acceptLidarTweakResult() = 0;
  virtual void resetLidarTweakResult() = 0;
  virtual void cancelLidarAutoTweak() = 0;
};

}}}  // namespace nubo::features::detail

#endif
