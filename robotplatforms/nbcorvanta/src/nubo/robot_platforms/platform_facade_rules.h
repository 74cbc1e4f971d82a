#ifndef NUBO_ROBOT_PLATFORMS_PLATFORM_FACADE_RULES_H
#define NUBO_ROBOT_PLATFORMS_PLATFORM_FACADE_RULES_H

#include <map>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "core/line.h"
#include "features/artifact_provider/artifact_provider.h"
#include "features/motion_planner/sweep_motion_planner.h"
#include "features/system_resource/system_resource.h"
#include "features/system_resource/system_resource_enums.h"

// The rules that the two platform facades add on top of forwarding to their
// features, once for both (the facades share no base class): function
// templates over the facade class P, which call back into P's own
// operations:
//   SweepMotionPlanner getSweepMotionPlanner()
//   SystemResource getSystemResource()
//   ArtifactProvider getArtifactProvider()
// Each of these throws OperationFailException "empty handle" on an empty
// facade, and every rule takes its feature first, so that an empty facade
// fails before anything is decided.
namespace nubo { namespace robot_platforms {

// The planner that serves the sweep operations: the platform's sweep motion
// planner; UnauthorizedRequestException "Unauthorized request", with nothing
// sent, when the platform has none.
template <class P>
nubo::features::SweepMotionPlanner sweepPlanner(P* platform) {
  const nubo::features::SweepMotionPlanner planner = platform->getSweepMotionPlanner();
  if (!planner.getImpl()) {
    throw UnauthorizedRequestException("Unauthorized request");
  }
  return planner;
}

// Joining a network (mode 1) needs the name of that network: without a
// non-empty "ssid" option, false and nothing is sent. Otherwise the robot's
// answer.
template <class P>
bool configurateNetwork(P* platform, nubo::features::system_resource::NetworkMode mode,
                        const std::map<std::string, std::string>& options) {
  nubo::features::SystemResource systemResource = platform->getSystemResource();
  if (static_cast<int>(mode) == 1) {
    const std::map<std::string, std::string>::const_iterator ssid = options.find("ssid");
    if (ssid == options.end() || ssid->second.empty()) {
      return false;
    }
  }
  return systemResource.configurateNetwork(mode, options);
}

// No walls to add: true, and nothing is sent. Otherwise the robot's answer.
template <class P>
bool addWalls(P* platform, const std::vector<nubo::core::Line>& lines) {
  nubo::features::ArtifactProvider artifactProvider = platform->getArtifactProvider();
  if (lines.empty()) {
    return true;
  }
  return artifactProvider.addWalls(lines);
}

}}  // namespace nubo::robot_platforms

#endif
