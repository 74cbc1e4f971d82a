#include "nubo/robot_platforms/agent/corvanta_agent_system_resource_impl.h"

#include <utility>

#include "core/error_handler.h"
#include "system/util/async_synchronizer.h"

namespace nubo { namespace robot_platforms { namespace detail {

namespace sr = nubo::features::system_resource;
using nubo::system::util::Void;

namespace {

// One request on `client`, bound with its arguments by `start`, awaited for
// `timeoutMs`.
template <class T, class Start>
typename nubo::system::util::detail::await_types_<T>::return_type await(
    const boost::shared_ptr<CorvantaAsyncClient>& client, int timeoutMs, Start start) {
  const boost::shared_ptr<CorvantaAsyncClient> held = client;
  return nubo::system::util::awaitFor<T, CorvantaErrorHandler>(
      timeoutMs, [held, start](typename Callback<T>::type done) { start(*held, done); });
}

}  // namespace

CorvantaAgentSystemResourceImpl::CorvantaAgentSystemResourceImpl(
    boost::shared_ptr<CorvantaAsyncClient> client, int timeoutMs)
    : CorvantaSystemResourceImpl(std::move(client), timeoutMs) {}

CorvantaAgentSystemResourceImpl::~CorvantaAgentSystemResourceImpl() {}

bool CorvantaAgentSystemResourceImpl::initialize() { return true; }

bool CorvantaAgentSystemResourceImpl::finalize() { return true; }

int CorvantaAgentSystemResourceImpl::getBatteryPercentage() {
  return await<int>(client(), timeoutMs(), [](CorvantaAsyncClient& c, Callback<int>::type done) {
    c.asyncGetBatteryPercentage(done);
  });
}

bool CorvantaAgentSystemResourceImpl::getBatteryIsCharging() {
  return await<bool>(client(), timeoutMs(), [](CorvantaAsyncClient& c, Callback<bool>::type done) {
    c.asyncGetBatteryIsCharging(done);
  });
}

bool CorvantaAgentSystemResourceImpl::getDCIsConnected() {
  return await<bool>(client(), timeoutMs(), [](CorvantaAsyncClient& c, Callback<bool>::type done) {
    c.asyncGetDCIsConnected(done);
  });
}

int CorvantaAgentSystemResourceImpl::getBoardTemperature() {
  return await<int>(client(), timeoutMs(), [](CorvantaAsyncClient& c, Callback<int>::type done) {
    c.asyncGetBoardTemperature(done);
  });
}

objects::CorvantaTavVersionInfo CorvantaAgentSystemResourceImpl::getTAVVersion() {
  const objects::CorvantaTavVersionInfo answer = await<objects::CorvantaTavVersionInfo>(
      client(), timeoutMs(),
      [](CorvantaAsyncClient& c, Callback<objects::CorvantaTavVersionInfo>::type done) {
        c.asyncGetTAVVersion(done);
      });
  objects::CorvantaTavVersionInfo text;  // the time stamp stays 0
  text.tav_version = answer.tav_version;
  return text;
}

sr::LaserScan CorvantaAgentSystemResourceImpl::getLaserScan() {
  return await<sr::LaserScan>(client(), timeoutMs(),
                              [](CorvantaAsyncClient& c, Callback<sr::LaserScan>::type done) {
                                c.asyncGetLaserScan(done);
                              });
}

bool CorvantaAgentSystemResourceImpl::restartModule(sr::RestartMode mode) {
  return await<bool>(client(), timeoutMs(),
                     [mode](CorvantaAsyncClient& c, Callback<bool>::type done) {
                       c.asyncRestartModule(mode, done);
                     });
}

bool CorvantaAgentSystemResourceImpl::setSystemParameter(const std::string& param,
                                                         const std::string& value) {
  return await<bool>(client(), timeoutMs(),
                     [param, value](CorvantaAsyncClient& c, Callback<bool>::type done) {
                       c.asyncSetSystemParameter(param, value, done);
                     });
}

std::string CorvantaAgentSystemResourceImpl::getSystemParameter(const std::string& param) {
  return await<std::string>(client(), timeoutMs(),
                            [param](CorvantaAsyncClient& c, Callback<std::string>::type done) {
                              c.asyncGetSystemParameterVal(param, done);
                            });
}

sr::DeviceInfo CorvantaAgentSystemResourceImpl::getDeviceInfo() {
  return await<sr::DeviceInfo>(client(), timeoutMs(),
                               [](CorvantaAsyncClient& c, Callback<sr::DeviceInfo>::type done) {
                                 c.asyncGetDeviceInfo(done);
                               });
}

sr::BaseHealthInfo CorvantaAgentSystemResourceImpl::getRobotHealth() {
  return await<sr::BaseHealthInfo>(
      client(), timeoutMs(), [](CorvantaAsyncClient& c, Callback<sr::BaseHealthInfo>::type done) {
        c.asyncGetRobotHealth(done);
      });
}

void CorvantaAgentSystemResourceImpl::clearRobotHealth(int errorId) {
  await<Void>(client(), timeoutMs(), [errorId](CorvantaAsyncClient& c, Callback<Void>::type done) {
    c.asyncClearRobotHealth(errorId, done);
  });
}

}}}  // namespace nubo::robot_platforms::detail
