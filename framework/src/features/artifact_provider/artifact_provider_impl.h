#ifndef NUBO_FEATURES_ARTIFACT_PROVIDER_ARTIFACT_PROVIDER_IMPL_H
#define NUBO_FEATURES_ARTIFACT_PROVIDER_ARTIFACT_PROVIDER_IMPL_H

#include <string>
#include <vector>

#include "core/feature_impl.h"
#include "core/line.h"
#include "features/artifact_provider/artifact_usage.h"

namespace nubo { namespace features { namespace detail {

// Implementation interface of the artifact provider: the line artifacts that
// the robot keeps beside its map. The usage selects the kind of line
// (virtual walls or virtual tracks) that an operation works on. Each
// operation is one request to the robot; a failed request throws, a bool
// result is the robot's answer.
class ArtifactProviderImpl : public nubo::core::detail::FeatureImpl {
public:
  ArtifactProviderImpl();
  virtual ~ArtifactProviderImpl();

  // "nubo.features.location_provider": the artifact provider answers with
  // the location provider's identifier.
  std::string featureId() override;
  // "Artifact provider provides robot pose and environment maps"
  std::string description() override;
  // Empty.
  std::vector<std::string> dependencies() override;

  virtual std::vector<nubo::core::Line> getLines(artifact_provider::ArtifactUsage usage) = 0;
  virtual bool addLine(artifact_provider::ArtifactUsage usage, const nubo::core::Line& line) = 0;
  virtual bool addLines(artifact_provider::ArtifactUsage usage,
                        const std::vector<nubo::core::Line>& lines) = 0;
  // The id is passed on bit for bit, although a Line's own id is signed.
  virtual bool removeLineById(artifact_provider::ArtifactUsage usage, unsigned int id) = 0;
  virtual bool clearLines(artifact_provider::ArtifactUsage usage) = 0;
  virtual bool moveLine(artifact_provider::ArtifactUsage usage, const nubo::core::Line& line) = 0;
  virtual bool moveLines(artifact_provider::ArtifactUsage usage,
                         const std::vector<nubo::core::Line>& lines) = 0;
};

}}}  // namespace nubo::features::detail

#endif
