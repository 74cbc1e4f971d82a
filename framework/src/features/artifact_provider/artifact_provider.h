#ifndef NUBO_FEATURES_ARTIFACT_PROVIDER_ARTIFACT_PROVIDER_H
#define NUBO_FEATURES_ARTIFACT_PROVIDER_ARTIFACT_PROVIDER_H

#include <vector>

#include <boost/shared_ptr.hpp>

#include "core/feature.h"
#include "core/line.h"
#include "features/artifact_provider/artifact_provider_impl.h"
#include "features/artifact_provider/artifact_usage.h"

namespace nubo { namespace features {

// Handle of the artifact provider. Each operation forwards to
// ArtifactProviderImpl; a call through an empty handle, or one whose
// implementation is of another kind, throws OperationFailException. The wall
// shortcuts call the line operations with ArtifactUsageVirtualWall.
class ArtifactProvider : public nubo::core::Feature {
public:
  typedef detail::ArtifactProviderImpl interface_type;

  // An empty handle.
  ArtifactProvider();
  ArtifactProvider(const boost::shared_ptr<detail::ArtifactProviderImpl>& impl);
  ArtifactProvider(const ArtifactProvider& other) = default;
  ArtifactProvider& operator=(const ArtifactProvider& other) = default;
  ~ArtifactProvider();

  std::vector<nubo::core::Line> getLines(artifact_provider::ArtifactUsage usage);
  bool addLine(artifact_provider::ArtifactUsage usage, const nubo::core::Line& line);
  bool addLines(artifact_provider::ArtifactUsage usage, const std::vector<nubo::core::Line>& lines);
  bool removeLineById(artifact_provider::ArtifactUsage usage, unsigned int id);
  bool clearLines(artifact_provider::ArtifactUsage usage);
  bool moveLine(artifact_provider::ArtifactUsage usage, const nubo::core::Line& line);
  bool moveLines(artifact_provider::ArtifactUsage usage,
                 const std::vector<nubo::core::Line>& lines);

  std::vector<nubo::core::Line> getWalls();
  bool addWall(const nubo::core::Line& line);
  bool addWalls(const std::vector<nubo::core::Line>& lines);
  bool clearWallById(const unsigned int& id);
  bool clearWalls();
};

}}  // namespace nubo::features

#endif
