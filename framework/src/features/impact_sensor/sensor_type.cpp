#include "features/impact_sensor/sensor_type.h"

namespace nubo { namespace core {

namespace {

const SensorType kSensorTypeOfKind[] = {
    SensorTypeBumper,
    SensorTypeCliff,
    SensorTypeSonar,
    SensorTypeWallSensor,
};

const int kKindOfSensorType[] = {
    0,   // bumper
    1,   // cliff
    2,   // sonar
    -1,  // depth camera: no older kind
    3,   // wall sensor
};

const std::uint32_t kLastKind = sizeof(kSensorTypeOfKind) / sizeof(kSensorTypeOfKind[0]) - 1;
const std::uint32_t kLastSensorType = sizeof(kKindOfSensorType) / sizeof(kKindOfSensorType[0]) - 1;

}  // namespace

// Tested as unsigned, so negative arguments fall past the table as well.
SensorType deprecatedImpactSensorKindIntValueToCoreSensorType(int kind) {
  const std::uint32_t index = static_cast<std::uint32_t>(kind);
  return index <= kLastKind ? kSensorTypeOfKind[index] : SensorTypeUnknown;
}

int coreSensorTypeToDeprecatedImpactSensorKindIntValue(SensorType type) {
  const std::uint32_t index = static_cast<std::uint32_t>(static_cast<std::int32_t>(type));
  return index <= kLastSensorType ? kKindOfSensorType[index] : -1;
}

}}  // namespace nubo::core
