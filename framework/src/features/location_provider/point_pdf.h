#ifndef NUBO_FEATURES_LOCATION_PROVIDER_POINT_PDF_H
#define NUBO_FEATURES_LOCATION_PROVIDER_POINT_PDF_H

#include <string>
#include <vector>

#include "core/location.h"

namespace nubo { namespace features { namespace location_provider {

// A located point: an identifier, a location and the radius (metres) of the
// circle within which the true position lies with even odds, plus free tags.
struct PointPDF {
  unsigned int id;
  nubo::core::Location location;
  float circularErrorProbability;
  std::vector<std::string> tags;

  PointPDF() : id(0), location(), circularErrorProbability(0.0f), tags() {}
};

}}}  // namespace nubo::features::location_provider

#endif
