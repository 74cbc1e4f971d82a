#ifndef NUBO_ROBOT_PLATFORMS_CORVANTA_IMPACT_SENSOR_IMPL_H
#define NUBO_ROBOT_PLATFORMS_CORVANTA_IMPACT_SENSOR_IMPL_H

#include <map>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "features/impact_sensor/impact_sensor_impl.h"
#include "features/impact_sensor/impact_sensor_types.h"
#include "nubo/robot_platforms/tcp/corvanta_async_client.h"

namespace nubo { namespace robot_platforms { namespace detail {

// The impact sensor feature of a platform over its transport client: the
// robot's bumpers, cliff sensors, sonars and the like, and their readings.
//
// Each operation is one request on the client, awaited on the calling thread
// for the request time-out (ConnectionTimeOutException "connection timeout"
// when no answer comes). An output argument is written only after the answer
// has arrived, and then replaced, not merged. A request failure throws the
// error handler's exception, except that the two reading operations for
// chosen sensors answer a refusal of their arguments (InvalidArgumentsException)
// with false and leave the output as it was.
//
// No state besides the client; operations may run on several threads at once,
// but two threads must not pass the same output container.
class CorvantaImpactSensorImpl : public nubo::features::detail::ImpactSensorImpl {
public:
  // How long each request is awaited, in milliseconds.
  static constexpr int kRequestTimeoutMs = 30000;

  // Keeps the client; sends nothing. An empty client pointer:
  // InvalidArgumentsException "no transport client".
  explicit CorvantaImpactSensorImpl(boost::shared_ptr<CorvantaAsyncClient> client,
                                    int timeoutMs = kRequestTimeoutMs);
  ~CorvantaImpactSensorImpl() override;

  // Empty.
  std::vector<std::string> dependencies() override;
  // Do nothing; true.
  bool initialize() override;
  bool finalize() override;

  // true, or throws.
  bool getSensors(std::vector<nubo::features::impact_sensor::ImpactSensorInfo>& sensors) override;
  // Every sensor's reading, by sensor id; true, or throws.
  bool getSensorValues(
      std::map<int, nubo::features::impact_sensor::ImpactSensorValue>& values) override;
  // The readings of the given sensors in the robot's order; false when the
  // robot refuses the ids.
  bool getSensorValues(
      const std::vector<int>& sensorIds,
      std::vector<nubo::features::impact_sensor::ImpactSensorValue>& values) override;
  // One sensor's reading; false when the robot refuses the id.
  bool getSensorValue(int sensorId,
                      nubo::features::impact_sensor::ImpactSensorValue& value) override;

private:
  const boost::shared_ptr<CorvantaAsyncClient> client_;
  const int timeoutMs_;
};

}}}  // namespace nubo::robot_platforms::detail

#endif
