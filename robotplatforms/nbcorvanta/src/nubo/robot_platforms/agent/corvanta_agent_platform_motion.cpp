#include <string>
#include <vector>

#include "nubo/robot_platforms/agent/corvanta_agent_platform.h"
#include "nubo/robot_platforms/platform_facade_rules.h"

namespace nubo { namespace robot_platforms {

namespace mp = nubo::features::motion_planner;
using nubo::actions::MoveAction;
using nubo::actions::SweepMoveAction;

// ---- Motion -------------------------------------------------------------------

MoveAction CorvantaAgentPlatform::moveTo(const std::vector<nubo::core::Location>& locations,
                                         bool appending, bool isMilestone) {
  return getMotionPlanner().moveTo(locations, appending, isMilestone);
}

MoveAction CorvantaAgentPlatform::moveTo(const nubo::core::Location& location, bool appending,
                                         bool isMilestone) {
  return getMotionPlanner().moveTo(location, appending, isMilestone);
}

MoveAction CorvantaAgentPlatform::moveTo(const std::vector<nubo::core::Location>& locations,
                                         const mp::MoveOptions& options, float yaw) {
  return getMotionPlanner().moveTo(locations, options, yaw);
}

MoveAction CorvantaAgentPlatform::moveTo(const nubo::core::Location& location,
                                         const mp::MoveOptions& options, float yaw) {
  return getMotionPlanner().moveTo(location, options, yaw);
}

MoveAction CorvantaAgentPlatform::moveBy(const nubo::core::Direction& direction) {
  return getMotionPlanner().moveBy(direction);
}

MoveAction CorvantaAgentPlatform::moveBy(const nubo::core::Direction& direction,
                                         const mp::MoveOptions& options) {
  return getMotionPlanner().moveBy(direction, options);
}

MoveAction CorvantaAgentPlatform::moveBy(float theta, const mp::MoveOptions& options) {
  return getMotionPlanner().moveBy(theta, options);
}

MoveAction CorvantaAgentPlatform::rotateTo(const nubo::core::Rotation& orientation) {
  return getMotionPlanner().rotateTo(orientation);
}

MoveAction CorvantaAgentPlatform::rotateTo(const nubo::core::Rotation& orientation,
                                           const mp::MoveOptions& options) {
  return getMotionPlanner().rotateTo(orientation, options);
}

MoveAction CorvantaAgentPlatform::rotate(const nubo::core::Rotation& rotation) {
  return getMotionPlanner().rotate(rotation);
}

MoveAction CorvantaAgentPlatform::rotate(const nubo::core::Rotation& rotation,
                                         const mp::MoveOptions& options) {
  return getMotionPlanner().rotate(rotation, options);
}

MoveAction CorvantaAgentPlatform::recoverLocalization(
    const Rectangle& area, const mp::RecoverLocalizationOptions& options) {
  return getMotionPlanner().recoverLocalization(area, options);
}

MoveAction CorvantaAgentPlatform::getCurrentAction() {
  return getMotionPlanner().getCurrentAction();
}

mp::Path CorvantaAgentPlatform::searchPath(const nubo::core::Location& target) {
  return getMotionPlanner().searchPath(target);
}

mp::Path CorvantaAgentPlatform::getRobotTrack(std::int32_t count) {
  return getMotionPlanner().getRobotTrack(count);
}

// ---- Sweeping -----------------------------------------------------------------

SweepMoveAction CorvantaAgentPlatform::startSweep() { return sweepPlanner(this).startSweep(); }

SweepMoveAction CorvantaAgentPlatform::sweepSpot(const nubo::core::Location& location) {
  return sweepPlanner(this).sweepSpot(location);
}

MoveAction CorvantaAgentPlatform::goHome() { return sweepPlanner(this).goHome(); }

float CorvantaAgentPlatform::getSweepArea() { return sweepPlanner(this).getSweepArea(); }

SweepMoveAction CorvantaAgentPlatform::startRegionSweep(const std::vector<unsigned int>& ids,
                                                        const std::vector<unsigned int>& numbers) {
  return sweepPlanner(this).startRegionSweep(ids, numbers);
}

void CorvantaAgentPlatform::insertRegion(const nubo::features::Region& region) {
  sweepPlanner(this).insertRegion(region);
}

void CorvantaAgentPlatform::insertRegions(const std::vector<nubo::features::Region>& regions) {
  sweepPlanner(this).insertRegions(regions);
}

void CorvantaAgentPlatform::removeRegion(unsigned int id) { sweepPlanner(this).removeRegion(id); }

void CorvantaAgentPlatform::removeRegions(const std::vector<unsigned int>& ids) {
  sweepPlanner(this).removeRegions(ids);
}

void CorvantaAgentPlatform::updateRegion(const nubo::features::Region& region) {
  sweepPlanner(this).updateRegion(region);
}

void CorvantaAgentPlatform::updateRegions(const std::vector<nubo::features::Region>& regions) {
  sweepPlanner(this).updateRegions(regions);
}

std::vector<nubo::features::Region> CorvantaAgentPlatform::getRegions() {
  return sweepPlanner(this).getRegions();
}

std::vector<nubo::features::Region> CorvantaAgentPlatform::getSweepingRegions() {
  return sweepPlanner(this).getSweepingRegions();
}

SweepMoveAction CorvantaAgentPlatform::startFollowPathSweep(const mp::Path& path) {
  return sweepPlanner(this).startFollowPathSweep(path);
}

mp::Path CorvantaAgentPlatform::getPaintedSweepPath() {
  return sweepPlanner(this).getPaintedSweepPath();
}

}}  // namespace nubo::robot_platforms
