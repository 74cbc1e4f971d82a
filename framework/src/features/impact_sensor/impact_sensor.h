#ifndef NUBO_FEATURES_IMPACT_SENSOR_IMPACT_SENSOR_H
#define NUBO_FEATURES_IMPACT_SENSOR_IMPACT_SENSOR_H

#include <map>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "core/feature.h"
#include "features/impact_sensor/impact_sensor_impl.h"
#include "features/impact_sensor/impact_sensor_types.h"

namespace nubo { namespace features {

// Handle of the impact sensor feature. Each operation forwards to the
// implementation; a call through an empty handle, or one whose
// implementation is of another kind, throws OperationFailException.
class ImpactSensor : public nubo::core::Feature {
public:
  typedef detail::ImpactSensorImpl interface_type;

  ImpactSensor() {}
  ImpactSensor(const boost::shared_ptr<detail::ImpactSensorImpl>& impl);
  ImpactSensor(const ImpactSensor& other) = default;
  ImpactSensor& operator=(const ImpactSensor& other) = default;
  ~ImpactSensor();

  bool getSensors(std::vector<impact_sensor::ImpactSensorInfo>& sensors);
  bool getSensorValues(std::map<int, impact_sensor::ImpactSensorValue>& values);
  bool getSensorValues(const std::vector<int>& sensorIds,
                       std::vector<impact_sensor::ImpactSensorValue>& values);
  bool getSensorValue(int sensorId, impact_sensor::ImpactSensorValue& value);
};

}}  // namespace nubo::features

#endif
