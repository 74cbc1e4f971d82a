/*
 * Forwards line operations to the implementation behind the handle, which implAs_ fetches afresh
 * on each call. The general operations pass the caller's usage and lines on unchanged and return
 * the implementation's answer. The wall shortcuts have no path of their own: they fill in
 * ArtifactUsageVirtualWall and call the general operations, so a change to one of those also
 * reaches its wall form.
 */
#include "features/artifact_provider/artifact_provider.h"

namespace nubo { namespace features {

using artifact_provider::ArtifactUsage;
using artifact_provider::ArtifactUsageVirtualWall;
using detail::ArtifactProviderImpl;
using nubo::core::Line;

ArtifactProvider::ArtifactProvider() {}

ArtifactProvider::ArtifactProvider(const boost::shared_ptr<ArtifactProviderImpl>& impl)
    : Feature(impl) {}

ArtifactProvider::~ArtifactProvider() {}

std::vector<Line> ArtifactProvider::getLines(ArtifactUsage usage) {
  return implAs_<ArtifactProviderImpl>()->getLines(usage);
}

bool ArtifactProvider::addLine(ArtifactUsage usage, const Line& line) {
  return implAs_<ArtifactProviderImpl>()->addLine(usage, line);
}

bool ArtifactProvider::addLines(ArtifactUsage usage, const std::vector<Line>& lines) {
  return implAs_<ArtifactProviderImpl>()->addLines(usage, lines);
}

bool ArtifactProvider::removeLineById(ArtifactUsage usage, unsigned int id) {
  return implAs_<ArtifactProviderImpl>()->removeLineById(usage, id);
}

bool ArtifactProvider::clearLines(ArtifactUsage usage) {
  return implAs_<ArtifactProviderImpl>()->clearLines(usage);
}

bool ArtifactProvider::moveLine(ArtifactUsage usage, const Line& line) {
  return implAs_<ArtifactProviderImpl>()->moveLine(usage, line);
}

bool ArtifactProvider::moveLines(ArtifactUsage usage, const std::vector<Line>& lines) {
  return implAs_<ArtifactProviderImpl>()->moveLines(usage, lines);
}

std::vector<Line> ArtifactProvider::getWalls() { return getLines(ArtifactUsageVirtualWall); }

bool ArtifactProvider::addWall(const Line& line) { return addLine(ArtifactUsageVirtualWall, line); }

bool ArtifactProvider::addWalls(const std::vector<Line>& lines) {
  return addLines(ArtifactUsageVirtualWall, lines);
}

// clearWallById(7) becomes removeLineById(ArtifactUsageVirtualWall, 7). The usage is fixed here,
// so a virtual track has to be removed through removeLineById with its own usage.
bool ArtifactProvider::clearWallById(const unsigned int& id) {
  return removeLineById(ArtifactUsageVirtualWall, id);
}

bool ArtifactProvider::clearWalls() { return clearLines(ArtifactUsageVirtualWall); }

}}  // namespace nubo::features
