/*
 * Supplies the parts of the provider interface that need no request to the robot, a fixed identity
 * and an empty dependency list, leaving the operations to derived classes.
 */
#include "features/location_provider/location_provider_impl.h"

namespace nubo { namespace features { namespace detail {

LocationProviderImpl::LocationProviderImpl() {}

LocationProviderImpl::~LocationProviderImpl() {}

std::string LocationProviderImpl::featureId() { return "nubo.features.location_provider"; }

std::string LocationProviderImpl::description() {
  return "Location provider provides robot pose and environment maps";
}

std::vector<std::string> LocationProviderImpl::dependencies() { return std::vector<std::string>(); }

}}}  // namespace nubo::features::detail
