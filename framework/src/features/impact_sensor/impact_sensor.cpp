/*
 * Passes sensor queries to the implementation and returns its bool, while the implementation fills
 * the caller's output argument directly. Nothing is cached here, so repeated calls each reach the
 * implementation again.
 */
#include "features/impact_sensor/impact_sensor.h"

namespace nubo { namespace features {

using detail::ImpactSensorImpl;

ImpactSensor::ImpactSensor(const boost::shared_ptr<ImpactSensorImpl>& impl) : Feature(impl) {}

ImpactSensor::~ImpactSensor() {}

bool ImpactSensor::getSensors(std::vector<impact_sensor::ImpactSensorInfo>& sensors) {
  return implAs_<ImpactSensorImpl>()->getSensors(sensors);
}

bool ImpactSensor::getSensorValues(std::map<int, impact_sensor::ImpactSensorValue>& values) {
  return implAs_<ImpactSensorImpl>()->getSensorValues(values);
}

// Duplicate or unknown ids are not filtered here, and earlier content of values is not cleared
// before the call.
bool ImpactSensor::getSensorValues(const std::vector<int>& sensorIds,
                                   std::vector<impact_sensor::ImpactSensorValue>& values) {
  return implAs_<ImpactSensorImpl>()->getSensorValues(sensorIds, values);
}

bool ImpactSensor::getSensorValue(int sensorId, impact_sensor::ImpactSensorValue& value) {
  return implAs_<ImpactSensorImpl>()->getSensorValue(sensorId, value);
}

}}  // namespace nubo::features
