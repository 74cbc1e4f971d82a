#ifndef NUBO_FEATURES_IMPACT_SENSOR_IMPACT_SENSOR_TYPES_H
#define NUBO_FEATURES_IMPACT_SENSOR_IMPACT_SENSOR_TYPES_H

#include <cstdint>

#include "core/pose.h"
#include "features/impact_sensor/sensor_type.h"

namespace nubo { namespace features { namespace impact_sensor {

// Whether a sensor reports on/off or a measured value.
enum ImpactSensorType : std::int32_t { ImpactSensorTypeDigital = 0, ImpactSensorTypeAnalog = 1 };

// Describes one sensor of the robot.
struct ImpactSensorInfo {
  int id = 0;
  nubo::core::Pose pose;  // where the sensor sits on the robot
  ImpactSensorType type = ImpactSensorTypeDigital;
  nubo::core::SensorType coreSensorType = nubo::core::SensorTypeUnknown;
  float refreshFreq = 0;  // refresh frequency
};

// One reading of a sensor.
struct ImpactSensorValue {
  unsigned int time = 0;  // time stamp
  float value = 0;
};

}}}  // namespace nubo::features::impact_sensor

#endif
