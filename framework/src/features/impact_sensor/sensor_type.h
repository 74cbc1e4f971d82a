#ifndef NUBO_FEATURES_IMPACT_SENSOR_SENSOR_TYPE_H
#define NUBO_FEATURES_IMPACT_SENSOR_SENSOR_TYPE_H

#include <cstdint>

namespace nubo { namespace core {

// The kind of a sensor. The underlying type is fixed so that any number
// read from the robot can be held and tested.
enum SensorType : std::int32_t {
  SensorTypeUnknown = -1,  // no known type
  SensorTypeBumper = 0,
  SensorTypeCliff = 1,
  SensorTypeSonar = 2,
  SensorTypeDepthCamera = 3,
  SensorTypeWallSensor = 4,
  SensorTypeMagTapeDetector = 5
};

// Sensor descriptions may still carry the older numbering of impact sensor
// kinds: 0 bumper, 1 cliff, 2 sonar, 3 wall sensor. These convert between the
// two; a number without a counterpart (negative or past the table) gives -1.
SensorType deprecatedImpactSensorKindIntValueToCoreSensorType(int kind);
int coreSensorTypeToDeprecatedImpactSensorKindIntValue(SensorType type);

}}  // namespace nubo::core

#endif
