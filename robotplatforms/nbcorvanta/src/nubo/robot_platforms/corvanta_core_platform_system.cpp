#include <map>
#include <string>
#include <vector>

#include "nubo/robot_platforms/corvanta_core_platform.h"
#include "nubo/robot_platforms/corvanta_core_platform_impl.h"
#include "nubo/robot_platforms/platform_facade_rules.h"

namespace nubo { namespace robot_platforms {

namespace sr = nubo::features::system_resource;
namespace is = nubo::features::impact_sensor;

// ---- System resource ----------------------------------------------------------

int CorvantaCorePlatform::getBatteryPercentage() {
  return getSystemResource().getBatteryPercentage();
}

bool CorvantaCorePlatform::getBatteryIsCharging() {
  return getSystemResource().getBatteryIsCharging();
}

bool CorvantaCorePlatform::getDCIsConnected() { return getSystemResource().getDCIsConnected(); }

sr::PowerStatus CorvantaCorePlatform::getPowerStatus() {
  return getSystemResource().getPowerStatus();
}

void CorvantaCorePlatform::wakeUp() { getSystemResource().wakeUp(); }

int CorvantaCorePlatform::getBoardTemperature() {
  return getSystemResource().getBoardTemperature();
}

detail::objects::CorvantaTavVersionInfo CorvantaCorePlatform::getTAVVersion() {
  return getSystemResource().getTAVVersion();
}

sr::LaserScan CorvantaCorePlatform::getLaserScan() { return getSystemResource().getLaserScan(); }

bool CorvantaCorePlatform::restartModule(sr::RestartMode mode) {
  return getSystemResource().restartModule(mode);
}

bool CorvantaCorePlatform::setSystemParameter(const std::string& param, const std::string& value) {
  return getSystemResource().setSystemParameter(param, value);
}

std::string CorvantaCorePlatform::getSystemParameter(const std::string& param) {
  return getSystemResource().getSystemParameter(param);
}

bool CorvantaCorePlatform::shutdownCorvcore(const nubo::core::CorvcoreShutdownParam& param) {
  return getSystemResource().shutdownCorvcore(param);
}

sr::DeviceInfo CorvantaCorePlatform::getDeviceInfo() { return getSystemResource().getDeviceInfo(); }

sr::BaseHealthInfo CorvantaCorePlatform::getRobotHealth() {
  return getSystemResource().getRobotHealth();
}

void CorvantaCorePlatform::clearRobotHealth(int errorId) {
  getSystemResource().clearRobotHealth(errorId);
}

bool CorvantaCorePlatform::configurateNetwork(sr::NetworkMode mode,
                                              const std::map<std::string, std::string>& options) {
  return robot_platforms::configurateNetwork<CorvantaCorePlatform>(this, mode, options);
}

sr::NetworkStatus CorvantaCorePlatform::getNetworkStatus() {
  return getSystemResource().getNetworkStatus();
}

unsigned int CorvantaCorePlatform::startHeartBeat(int timeout) {
  return getSystemResource().startHeartBeat(timeout);
}

void CorvantaCorePlatform::refreshHeartBeat(unsigned int token) {
  getSystemResource().refreshHeartBeat(token);
}

void CorvantaCorePlatform::stopHeartBeat(unsigned int token) {
  getSystemResource().stopHeartBeat(token);
}

bool CorvantaCorePlatform::updateBinaryConfig(const Json::Value& config) {
  return getSystemResource().updateBinaryConfig(config);
}

void CorvantaCorePlatform::voiceRespond() { getSystemResource().voiceRespond(); }

void CorvantaCorePlatform::startFirmwareUpgrade(const std::string& path) {
  getSystemResource().startFirmwareUpgrade(path);
}

void CorvantaCorePlatform::publishDepthCamFrame(
    int sensorId, const nubo::message::depth_camera::DepthCameraFrame& frame) {
  getSystemResource().publishDepthCamFrame(sensorId, frame);
}

std::vector<sr::OperationAuditLog> CorvantaCorePlatform::getOperationAuditLogs() {
  return getSystemResource().getOperationAuditLogs();
}

int CorvantaCorePlatform::sendAndRecvUserDefinedKBUSMessage(const void* data, unsigned int size,
                                                            std::vector<unsigned char>& received) {
  return getSystemResource().sendAndRecvUserDefinedKBUSMessage(data, size, received);
}

sr::LidarAutoTweakRequestResult CorvantaCorePlatform::beginLidarAutoTweak() {
  return getSystemResource().beginLidarAutoTweak();
}

sr::LidarAutoTweakStatus CorvantaCorePlatform::getLidarAutoTweakStatus() {
  return getSystemResource().getLidarAutoTweakStatus();
}

bool CorvantaCorePlatform::acceptLidarTweakResult() {
  return getSystemResource().acceptLidarTweakResult();
}

void CorvantaCorePlatform::resetLidarTweakResult() { getSystemResource().resetLidarTweakResult(); }

void CorvantaCorePlatform::cancelLidarAutoTweak() { getSystemResource().cancelLidarAutoTweak(); }

// ---- Impact sensors -----------------------------------------------------------

bool CorvantaCorePlatform::getSensors(std::vector<is::ImpactSensorInfo>& sensors) {
  return getImpactSensor().getSensors(sensors);
}

bool CorvantaCorePlatform::getSensorValues(std::map<int, is::ImpactSensorValue>& values) {
  return getImpactSensor().getSensorValues(values);
}

bool CorvantaCorePlatform::getSensorValues(const std::vector<int>& sensorIds,
                                           std::vector<is::ImpactSensorValue>& values) {
  return getImpactSensor().getSensorValues(sensorIds, values);
}

bool CorvantaCorePlatform::getSensorValue(int sensorId, is::ImpactSensorValue& value) {
  return getImpactSensor().getSensorValue(sensorId, value);
}

// ---- Statistics ---------------------------------------------------------------

std::int32_t CorvantaCorePlatform::getSweepTimeMs() {
  return getStatisticsProvider().getSweepTimeMs();
}

double CorvantaCorePlatform::getOdometry() { return getStatisticsProvider().getOdometry(); }

double CorvantaCorePlatform::getSystemRunningTime() {
  return getStatisticsProvider().getSystemRunningTime();
}

}}  // namespace nubo::robot_platforms
