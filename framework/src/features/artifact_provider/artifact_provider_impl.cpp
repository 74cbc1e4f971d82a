/*
 * Supplies the fixed identifier, description and empty dependency list that implementations
 * inherit, and keeps no state; the line operations stay pure virtual, so a subclass has to define
 * them.
 */
#include "features/artifact_provider/artifact_provider_impl.h"

namespace nubo { namespace features { namespace detail {

ArtifactProviderImpl::ArtifactProviderImpl() {}

ArtifactProviderImpl::~ArtifactProviderImpl() {}

std::string ArtifactProviderImpl::featureId() { return "nubo.features.location_provider"; }

std::string ArtifactProviderImpl::description() {
  return "Artifact provider provides robot pose and environment maps";
}

std::vector<std::string> ArtifactProviderImpl::dependencies() { return std::vector<std::string>(); }

}}}  // namespace nubo::features::detail
