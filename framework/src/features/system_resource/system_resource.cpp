/*
 * Passes each call on a system resource handle to the implementation object behind it. Every
 * operation fetches the typed implementation through impl() and calls it in the same expression,
 * so the handle adds no state, caching, locking or argument checks of its own. Whatever a sequence
 * of calls needs to remember, such as a heartbeat token, stays with the caller or the
 * implementation.
 */
#include "features/system_resource/system_resource.h"

namespace nubo { namespace features {

using detail::SystemResourceImpl;
namespace sr = system_resource;

// The pointer is stored by the Feature base; this class has no data member, so copying a handle
// copies only the base part.
SystemResource::SystemResource(const boost::shared_ptr<SystemResourceImpl>& impl) : Feature(impl) {}

SystemResource::~SystemResource() {}

// Looks the implementation up afresh on each call. The shared pointer it returns lives until the
// end of the calling expression, so the implementation cannot be destroyed while the forwarded
// operation is still running.
boost::shared_ptr<SystemResourceImpl> SystemResource::impl() {
  return implAs_<SystemResourceImpl>();
}

int SystemResource::getBatteryPercentage() { return impl()->getBatteryPercentage(); }

bool SystemResource::getBatteryIsCharging() { return impl()->getBatteryIsCharging(); }

bool SystemResource::getDCIsConnected() { return impl()->getDCIsConnected(); }

sr::PowerStatus SystemResource::getPowerStatus() { return impl()->getPowerStatus(); }

void SystemResource::wakeUp() { impl()->wakeUp(); }

int SystemResource::getBoardTemperature() { return impl()->getBoardTemperature(); }

nubo::robot_platforms::detail::objects::CorvantaTavVersionInfo SystemResource::getTAVVersion() {
  return impl()->getTAVVersion();
}

sr::LaserScan SystemResource::getLaserScan() { return impl()->getLaserScan(); }

bool SystemResource::restartModule(sr::RestartMode mode) { return impl()->restartModule(mode); }

bool SystemResource::setSystemParameter(const std::string& param, const std::string& value) {
  return impl()->setSystemParameter(param, value);
}

std::string SystemResource::getSystemParameter(const std::string& param) {
  return impl()->getSystemParameter(param);
}

bool SystemResource::shutdownCorvcore(const nubo::core::CorvcoreShutdownParam& param) {
  return impl()->shutdownCorvcore(param);
}

sr::DeviceInfo SystemResource::getDeviceInfo() { return impl()->getDeviceInfo(); }

sr::BaseHealthInfo SystemResource::getRobotHealth() { return impl()->getRobotHealth(); }

void SystemResource::clearRobotHealth(int errorId) { impl()->clearRobotHealth(errorId); }

bool SystemResource::configurateNetwork(sr::NetworkMode mode,
                                        const std::map<std::string, std::string>& options) {
  return impl()->configurateNetwork(mode, options);
}

sr::NetworkStatus SystemResource::getNetworkStatus() { return impl()->getNetworkStatus(); }

// The token is not kept in the handle. The caller must hold on to it and pass the same value to
// refreshHeartBeat and finally to stopHeartBeat.
unsigned int SystemResource::startHeartBeat(int timeout) { return impl()->startHeartBeat(timeout); }

void SystemResource::refreshHeartBeat(unsigned int token) { impl()->refreshHeartBeat(token); }

void SystemResource::stopHeartBeat(unsigned int token) { impl()->stopHeartBeat(token); }

bool SystemResource::updateBinaryConfig(const Json::Value& config) {
  return impl()->updateBinaryConfig(config);
}

void SystemResource::voiceRespond() { impl()->voiceRespond(); }

void SystemResource::startFirmwareUpgrade(const std::string& path) {
  impl()->startFirmwareUpgrade(path);
}

void SystemResource::startFirmwareUpgrade(const std::vector<unsigned char>& image) {
  impl()->startFirmwareUpgrade(image);
}

void SystemResource::publishDepthCamFrame(
    int sensorId, const nubo::message::depth_camera::DepthCameraFrame& frame) {
  impl()->publishDepthCamFrame(sensorId, frame);
}

std::vector<sr::OperationAuditLog> SystemResource::getOperationAuditLogs() {
  return impl()->getOperationAuditLogs();
}

// The buffer is passed on by pointer without a copy, so data must stay readable for size bytes
// until the call returns.
int SystemResource::sendAndRecvUserDefinedKBUSMessage(const void* data, unsigned int size,
                                                      std::vector<unsigned char>& received) {
  return impl()->sendAndRecvUserDefinedKBUSMessage(data, size, received);
}

// No order among the lidar tweak calls is enforced at this level; each goes straight to the
// implementation.
sr::LidarAutoTweakRequestResult SystemResource::beginLidarAutoTweak() {
  return impl()->beginLidarAutoTweak();
}

sr::LidarAutoTweakStatus SystemResource::getLidarAutoTweakStatus() {
  return impl()->getLidarAutoTweakStatus();
}

bool SystemResource::acceptLidarTweakResult() { return impl()->acceptLidarTweakResult(); }

void SystemResource::resetLidarTweakResult() { impl()->resetLidarTweakResult(); }

void SystemResource::cancelLidarAutoTweak() { impl()->cancelLidarAutoTweak(); }

}}  // namespace nubo::features
