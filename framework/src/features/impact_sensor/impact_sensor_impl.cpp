/*
 * Gives implementations a fixed identifier and description; the sensor queries stay pure virtual,
 * so a platform subclass must define them.
 */
#include "features/impact_sensor/impact_sensor_impl.h"

namespace nubo { namespace features { namespace detail {

ImpactSensorImpl::ImpactSensorImpl() {}

ImpactSensorImpl::~ImpactSensorImpl() {}

std::string ImpactSensorImpl::featureId() { return "nb.corvanta.features.impact_sensor"; }

std::string ImpactSensorImpl::description() { return "Impact sensor manager"; }

}}}  // namespace nubo::features::detail
