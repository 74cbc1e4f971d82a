#ifndef NUBO_FEATURES_IMPACT_SENSOR_IMPACT_SENSOR_IMPL_H
#define NUBO_FEATURES_IMPACT_SENSOR_IMPACT_SENSOR_IMPL_H

#include <map>
#include <string>
#include <vector>

#include "core/feature_impl.h"
#include "features/impact_sensor/impact_sensor_types.h"

namespace nubo { namespace features { namespace detail {

// Implementation interface of the impact sensor feature, one per platform.
// Each operation returns true once its output argument is filled; a failed
// request throws instead of returning false.
class ImpactSensorImpl : public nubo::core::detail::FeatureImpl {
public:
  ImpactSensorImpl();
  virtual ~ImpactSensorImpl();

  // "nb.corvanta.features.impact_sensor"
  std::string featureId() override;
  // "Impact sensor manager"
  std::string description() override;

  // Describes every sensor of the robot.
  virtual bool getSensors(std::vector<impact_sensor::ImpactSensorInfo>& sensors) = 0;
  // The current reading of every sensor, keyed by sensor id.
  virtual bool getSensorValues(std::map<int, impact_sensor::ImpactSensorValue>& values) = 0;
  // The current readings of the given sensors.
  virtual bool getSensorValues(const std::vector<int>& sensorIds,
                               std::vector<impact_sensor::ImpactSensorValue>& values) = 0;
  // The current reading of one sensor.
  virtual bool getSensorValue(int sensorId, impact_sensor::ImpactSensorValue& value) = 0;
};

}}}  // namespace nubo::features::detail

#endif
