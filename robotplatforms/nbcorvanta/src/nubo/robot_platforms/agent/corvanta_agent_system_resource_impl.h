#ifndef NUBO_ROBOT_PLATFORMS_AGENT_CORVANTA_AGENT_SYSTEM_RESOURCE_IMPL_H
#define NUBO_ROBOT_PLATFORMS_AGENT_CORVANTA_AGENT_SYSTEM_RESOURCE_IMPL_H

#include <string>

#include <boost/shared_ptr.hpp>

#include "nubo/robot_platforms/corvanta_system_resource_impl.h"

namespace nubo { namespace robot_platforms { namespace detail {

// The system resource feature of the agent platform. The agent has no
// aggregate system-resource record, so the four power readings (battery
// percentage, charging, DC connection, board temperature) are one request of
// their own each. Everything else is the controller's feature over the REST
// client: the operations defined here send the same request and wait the
// same way as the base's, the others are inherited unchanged (and fail as
// the REST client makes them fail where the agent offers nothing: the
// calibration and heartbeat operations throw UnauthorizedRequestException,
// internal events and the firmware image upload are unsupported commands).
//
// getTAVVersion gives the version text only: the time stamp of the record is
// always 0.
//
// No state of its own, no lock; every call waits on the calling thread.
class CorvantaAgentSystemResourceImpl : public CorvantaSystemResourceImpl {
public:
  // Keeps the client; sends nothing. An empty client pointer:
  // InvalidArgumentsException "no transport client".
  explicit CorvantaAgentSystemResourceImpl(boost::shared_ptr<CorvantaAsyncClient> client,
                                           int timeoutMs = kRequestTimeoutMs);
  ~CorvantaAgentSystemResourceImpl() override;

  // Do nothing; true.
  bool initialize() override;
  bool finalize() override;

  int getBatteryPercentage() override;
  bool getBatteryIsCharging() override;
  bool getDCIsConnected() override;
  int getBoardTemperature() override;
  objects::CorvantaTavVersionInfo getTAVVersion() override;
  nubo::features::system_resource::LaserScan getLaserScan() override;
  bool restartModule(nubo::features::system_resource::RestartMode mode) override;
  bool setSystemParameter(const std::string& param, const std::string& value) override;
  std::string getSystemParameter(const std::string& param) override;
  nubo::features::system_resource::DeviceInfo getDeviceInfo() override;
  nubo::features::system_resource::BaseHealthInfo getRobotHealth() override;
  void clearRobotHealth(int errorId) override;
};

}}}  // namespace nubo::robot_platforms::detail

#endif
