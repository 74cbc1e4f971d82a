#ifndef NUBO_FEATURES_LOCATION_PROVIDER_AUX_LOCALIZATION_H
#define NUBO_FEATURES_LOCATION_PROVIDER_AUX_LOCALIZATION_H

#include <cstdint>

namespace nubo { namespace features { namespace location_provider {

// A source of auxiliary localization, numbered by the robot. The library
// names no sources of its own: a value is carried as its number.
enum AuxLocalizationSource : std::int32_t {};

// The state of one auxiliary localization source.
struct AuxLocalizationStatus {
  AuxLocalizationSource source;
  bool enableMapUpdate;
  bool isSupported;
  int secondsSinceLastReport;

  AuxLocalizationStatus()
      : source(AuxLocalizationSource(0)),
        enableMapUpdate(false),
        isSupported(false),
        secondsSinceLastReport(0) {}
};

}}}  // namespace nubo::features::location_provider

#endif
