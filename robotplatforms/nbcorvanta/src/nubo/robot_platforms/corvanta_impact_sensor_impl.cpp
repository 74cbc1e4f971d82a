#include "nubo/robot_platforms/corvanta_impact_sensor_impl.h"

#include <utility>

#include "core/error_handler.h"
#include "core/exceptions.h"
#include "nubo/robot_platforms/corvanta_request_timing.h"
#include "system/util/async_synchronizer.h"

namespace nubo { namespace robot_platforms { namespace detail {

namespace is = nubo::features::impact_sensor;
using nubo::system::util::awaitFor;

CorvantaImpactSensorImpl::CorvantaImpactSensorImpl(boost::shared_ptr<CorvantaAsyncClient> client,
                                                   int timeoutMs)
    : client_(checkedClient(std::move(client))), timeoutMs_(timeoutMs) {}

CorvantaImpactSensorImpl::~CorvantaImpactSensorImpl() {}

std::vector<std::string> CorvantaImpactSensorImpl::dependencies() {
  return std::vector<std::string>();
}

bool CorvantaImpactSensorImpl::initialize() { return true; }

bool CorvantaImpactSensorImpl::finalize() { return true; }

bool CorvantaImpactSensorImpl::getSensors(std::vector<is::ImpactSensorInfo>& sensors) {
  const boost::shared_ptr<CorvantaAsyncClient> client = client_;
  sensors = awaitFor<std::vector<is::ImpactSensorInfo>, CorvantaErrorHandler>(
      timeoutMs_, [client](Callback<std::vector<is::ImpactSensorInfo> >::type callback) {
        client->asyncGetSensors(callback);
      });
  return true;
}

bool CorvantaImpactSensorImpl::getSensorValues(std::map<int, is::ImpactSensorValue>& values) {
  const boost::shared_ptr<CorvantaAsyncClient> client = client_;
  values = awaitFor<std::map<int, is::ImpactSensorValue>, CorvantaErrorHandler>(
      timeoutMs_, [client](Callback<std::map<int, is::ImpactSensorValue> >::type callback) {
        client->asyncGetSensorValues(callback);
      });
  return true;
}

bool CorvantaImpactSensorImpl::getSensorValues(const std::vector<int>& sensorIds,
                                               std::vector<is::ImpactSensorValue>& values) {
  const boost::shared_ptr<CorvantaAsyncClient> client = client_;
  try {
    values = awaitFor<std::vector<is::ImpactSensorValue>, CorvantaErrorHandler>(
        timeoutMs_,
        [client, sensorIds](Callback<std::vector<is::ImpactSensorValue> >::type callback) {
          client->asyncGetSensorValuesById(sensorIds, callback);
        });
  } catch (const InvalidArgumentsException&) {
    return false;
  }
  return true;
}

bool CorvantaImpactSensorImpl::getSensorValue(int sensorId, is::ImpactSensorValue& value) {
  const boost::shared_ptr<CorvantaAsyncClient> client = client_;
  try {
    value = awaitFor<is::ImpactSensorValue, CorvantaErrorHandler>(
        timeoutMs_, [client, sensorId](Callback<is::ImpactSensorValue>::type callback) {
          client->asyncGetSensorValue(sensorId, callback);
        });
  } catch (const InvalidArgumentsException&) {
    return false;
  }
  return true;
}

}}}  // namespace nubo::robot_platforms::detail
