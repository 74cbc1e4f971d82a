#include <string>
#include <vector>

#include "nubo/robot_platforms/corvanta_core_platform.h"
#include "nubo/robot_platforms/platform_facade_rules.h"

namespace nubo { namespace robot_platforms {

namespace mp = nubo::features::motion_planner;
using nubo::actions::MoveAction;
using nubo::actions::SweepMoveAction;

// ---- Motion -------------------------------------------------------------------

MoveAction CorvantaCorePlatform::moveTo(const std::vector<nubo::core::Location>& locations,
                                        bool appending, bool isMilestone) {
  return getMotionPlanner().moveTo(locations, appending, isMilestone);
}

MoveAction CorvantaCorePlatform::moveTo(const nubo::core::Location& location, bool appending,
                                        bool isMilestone) {
  return getMotionPlanner().moveTo(location, appending, isMilestone);
}

MoveAction CorvantaCorePlatform::moveTo(const std::vector<nubo::core::Location>& locations,
                                        const mp::MoveOptions& options, float yaw) {
  return getMotionPlanner().moveTo(locations, options, yaw);
}

MoveAction CorvantaCorePlatform::moveTo(const nubo::core::Location& location,
                                        const mp::MoveOptions& options, float yaw) {
  return getMotionPlanner().moveTo(location, options, yaw);
}

MoveAction CorvantaCorePlatform::moveBy(const nubo::core::Direction& direction) {
  return getMotionPlanner().moveBy(direction);
}

MoveAction CorvantaCorePlatform::moveBy(const nubo::core::Direction& direction,
                                        const mp::MoveOptions& options) {
  return getMotionPlanner().moveBy(direction, options);
}

MoveAction CorvantaCorePlatform::moveBy(float theta, const mp::MoveOptions& options) {
  return getMotionPlanner().moveBy(theta, options);
}

MoveAction CorvantaCorePlatform::rotateTo(const nubo::core::Rotation& orientation) {
  return getMotionPlanner().rotateTo(orientation);
}

MoveAction CorvantaCorePlatform::rotateTo(const nubo::core::Rotation& orientation,
                                          const mp::MoveOptions& options) {
  return getMotionPlanner().rotateTo(orientation, options);
}

MoveAction CorvantaCorePlatform::rotate(const nubo::core::Rotation& rotation) {
  return getMotionPlanner().rotate(rotation);
}

MoveAction CorvantaCorePlatform::rotate(const nubo::core::Rotation& rotation,
                                        const mp::MoveOptions& options) {
  return getMotionPlanner().rotate(rotation, options);
}

MoveAction CorvantaCorePlatform::recoverLocalization(
    const Rectangle& area, const mp::RecoverLocalizationOptions& options) {
  return getMotionPlanner().recoverLocalization(area, options);
}

MoveAction CorvantaCorePlatform::getCurrentAction() {
  return getMotionPlanner().getCurrentAction();
}

mp::Path CorvantaCorePlatform::searchPath(const nubo::core::Location& target) {
  return getMotionPlanner().searchPath(target);
}

mp::Path CorvantaCorePlatform::getRobotTrack(std::int32_t count) {
  return getMotionPlanner().getRobotTrack(count);
}

// ---- Sweeping -----------------------------------------------------------------

SweepMoveAction CorvantaCorePlatform::startSweep() { return sweepPlanner(this).startSweep(); }

SweepMoveAction CorvantaCorePlatform::sweepSpot(const nubo::core::Location& location) {
  return sweepPlanner(this).sweepSpot(location);
}

MoveAction CorvantaCorePlatform::goHome() { return sweepPlanner(this).goHome(); }

float CorvantaCorePlatform::getSweepArea() { return sweepPlanner(this).getSweepArea(); }

SweepMoveAction CorvantaCorePlatform::startRegionSweep(const std::vector<unsigned int>& ids,
                                                       const std::vector<unsigned int>& numbers) {
  return sweepPlanner(this).startRegionSweep(ids, numbers);
}

void CorvantaCorePlatform::insertRegion(const nubo::features::Region& region) {
  sweepPlanner(this).insertRegion(region);
}

void CorvantaCorePlatform::insertRegions(const std::vector<nubo::features::Region>& regions) {
  sweepPlanner(this).insertRegions(regions);
}

void CorvantaCorePlatform::removeRegion(unsigned int id) { sweepPlanner(this).removeRegion(id); }

void CorvantaCorePlatform::removeRegions(const std::vector<unsigned int>& ids) {
  sweepPlanner(this).removeRegions(ids);
}

void CorvantaCorePlatform::updateRegion(const nubo::features::Region& region) {
  sweepPlanner(this).updateRegion(region);
}

void CorvantaCorePlatform::updateRegions(const std::vector<nubo::features::Region>& regions) {
  sweepPlanner(this).updateRegions(regions);
}

std::vector<nubo::features::Region> CorvantaCorePlatform::getRegions() {
  return sweepPlanner(this).getRegions();
}

std::vector<nubo::features::Region> CorvantaCorePlatform::getSweepingRegions() {
  return sweepPlanner(this).getSweepingRegions();
}

SweepMoveAction CorvantaCorePlatform::startFollowPathSweep(const mp::Path& path) {
  return sweepPlanner(this).startFollowPathSweep(path);
}

mp::Path CorvantaCorePlatform::getPaintedSweepPath() {
  return sweepPlanner(this).getPaintedSweepPath();
}

}}  // namespace nubo::robot_platforms
