#ifndef NUBO_FEATURES_ARTIFACT_PROVIDER_ARTIFACT_USAGE_H
#define NUBO_FEATURES_ARTIFACT_PROVIDER_ARTIFACT_USAGE_H

#include <cstdint>

namespace nubo { namespace features { namespace artifact_provider {

// The kind of a line artifact. The underlying type is fixed so that any
// number can be held and rejected by the JSON form instead of being an
// out-of-range enum value.
enum ArtifactUsage : std::int32_t { ArtifactUsageVirtualWall = 0, ArtifactUsageVirtualTrack = 1 };

}}}  // namespace nubo::features::artifact_provider

#endif
