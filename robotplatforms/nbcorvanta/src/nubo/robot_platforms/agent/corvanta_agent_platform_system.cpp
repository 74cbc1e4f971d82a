#include <map>
#include <string>
#include <vector>

#include "nubo/robot_platforms/agent/corvanta_agent_platform.h"
#include "nubo/robot_platforms/agent/corvanta_agent_platform_impl.h"
#include "nubo/robot_platforms/platform_facade_rules.h"

namespace nubo { namespace robot_platforms {

namespace sr = nubo::features::system_resource;
namespace is = nubo::features::impact_sensor;

// ---- System resource ----------------------------------------------------------

int CorvantaAgentPlatform::getBatteryPercentage() {
  return getSystemResource().getBatteryPercentage();
}

bool CorvantaAgentPlatform::getBatteryIsCharging() {
  return getSystemResource().getBatteryIsCharging();
}

bool CorvantaAgentPlatform::getDCIsConnected() { return getSystemResource().getDCIsConnected(); }

sr::PowerStatus CorvantaAgentPlatform::getPowerStatus() {
  return getSystemResource().getPowerStatus();
}

void CorvantaAgentPlatform::wakeUp() { getSystemResource().wakeUp(); }

int CorvantaAgentPlatform::getBoardTemperature() {
  return getSystemResource().getBoardTemperature();
}

std::string CorvantaAgentPlatform::getTAVVersion() {
  return getSystemResource().getTAVVersion().tav_version;
}

sr::LaserScan CorvantaAgentPlatform::getLaserScan() { return getSystemResource().getLaserScan(); }

bool CorvantaAgentPlatform::restartModule(sr::RestartMode mode) {
  return getSystemResource().restartModule(mode);
}

bool CorvantaAgentPlatform::setSystemParameter(const std::string& param, const std::string& value) {
  return getSystemResource().setSystemParameter(param, value);
}

std::string CorvantaAgentPlatform::getSystemParameter(const std::string& param) {
  return getSystemResource().getSystemParameter(param);
}

bool CorvantaAgentPlatform::shutdownCorvcore(const nubo::core::CorvcoreShutdownParam& param) {
  return getSystemResource().shutdownCorvcore(param);
}

sr::DeviceInfo CorvantaAgentPlatform::getDeviceInfo() {
  return getSystemResource().getDeviceInfo();
}

sr::BaseHealthInfo CorvantaAgentPlatform::getRobotHealth() {
  return getSystemResource().getRobotHealth();
}

void CorvantaAgentPlatform::clearRobotHealth(int errorId) {
  getSystemResource().clearRobotHealth(errorId);
}

bool CorvantaAgentPlatform::configurateNetwork(sr::NetworkMode mode,
                                               const std::map<std::string, std::string>& options) {
  return robot_platforms::configurateNetwork<CorvantaAgentPlatform>(this, mode, options);
}

sr::NetworkStatus CorvantaAgentPlatform::getNetworkStatus() {
  return getSystemResource().getNetworkStatus();
}

unsigned int CorvantaAgentPlatform::startHeartBeat(int timeout) {
  return getSystemResource().startHeartBeat(timeout);
}

void CorvantaAgentPlatform::refreshHeartBeat(unsigned int token) {
  getSystemResource().refreshHeartBeat(token);
}

void CorvantaAgentPlatform::stopHeartBeat(unsigned int token) {
  getSystemResource().stopHeartBeat(token);
}

bool CorvantaAgentPlatform::updateBinaryConfig(const Json::Value& config) {
  return getSystemResource().updateBinaryConfig(config);
}

void CorvantaAgentPlatform::voiceRespond() { getSystemResource().voiceRespond(); }

std::vector<sr::OperationAuditLog> CorvantaAgentPlatform::getOperationAuditLogs() {
  return getSystemResource().getOperationAuditLogs();
}

int CorvantaAgentPlatform::sendAndRecvUserDefinedKBUSMessage(const void* data, unsigned int size,
                                                             std::vector<unsigned char>& received) {
  return getSystemResource().sendAndRecvUserDefinedKBUSMessage(data, size, received);
}

// ---- Impact sensors -----------------------------------------------------------

bool CorvantaAgentPlatform::getSensors(std::vector<is::ImpactSensorInfo>& sensors) {
  return getImpactSensor().getSensors(sensors);
}

bool CorvantaAgentPlatform::getSensorValues(std::map<int, is::ImpactSensorValue>& values) {
  return getImpactSensor().getSensorValues(values);
}

bool CorvantaAgentPlatform::getSensorValues(const std::vector<int>& sensorIds,
                                            std::vector<is::ImpactSensorValue>& values) {
  return getImpactSensor().getSensorValues(sensorIds, values);
}

bool CorvantaAgentPlatform::getSensorValue(int sensorId, is::ImpactSensorValue& value) {
  return getImpactSensor().getSensorValue(sensorId, value);
}

}}  // namespace nubo::robot_platforms
