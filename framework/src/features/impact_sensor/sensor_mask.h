#ifndef NUBO_FEATURES_IMPACT_SENSOR_SENSOR_MASK_H
#define NUBO_FEATURES_IMPACT_SENSOR_SENSOR_MASK_H

#include <cstdint>

#include "features/impact_sensor/sensor_type.h"

namespace nubo { namespace core {

// How long a sensor mask lasts.
enum SensorMaskDataPermanencyType : std::int32_t {
  SensorMaskDataPermanencyTypeUnknown = -1,
  SensorMaskDataPermanencyTypeOnce = 0,
  SensorMaskDataPermanencyTypeAlways = 1
};

// A sensor that is masked off.
struct DisabledSensorMaskData {
  DisabledSensorMaskData() : id(-1), isAlways(false) {}

  std::int32_t id;  // the sensor's id
  bool isAlways;    // the mask is permanent
};

// A request to mask or unmask a sensor.
struct SensorMaskCtrlData {
  SensorMaskCtrlData() : id(-1), isAlways(false), isEnabled(false) {}

  std::int32_t id;  // the sensor's id
  bool isAlways;    // the change is permanent
  bool isEnabled;   // the sensor is to be enabled
};

// A short description of a sensor.
struct SensorBriefInfo {
  SensorBriefInfo()
      : id(-1),
        type(SensorTypeUnknown),
        isEnabled(false),
        maskPermanencyType(SensorMaskDataPermanencyTypeUnknown) {}

  std::int32_t id;  // the sensor's id
  SensorType type;
  bool isEnabled;  // the sensor is enabled
  SensorMaskDataPermanencyType maskPermanencyType;
};

}}  // namespace nubo::core

#endif
