/*
 * Forwards each motion request to the implementation object held by the Feature base and returns
 * its result unchanged. implAs_ gives that object as a MotionPlannerImpl, on which the matching
 * overload is called. Arguments are not checked or adjusted on the way, and exceptions from the
 * implementation pass straight to the caller, so limits and failure rules belong there.
 */
#include "features/motion_planner/motion_planner.h"

namespace nubo { namespace features {

using detail::MotionPlannerImpl;
using motion_planner::MoveOptions;
using motion_planner::Path;
using motion_planner::RecoverLocalizationOptions;
using nubo::actions::MoveAction;
using nubo::core::Direction;
using nubo::core::Location;
using nubo::core::Rotation;

// Hands no implementation to the base, whereas the methods below all work through one.
MotionPlanner::MotionPlanner() {}

// The base receives the shared pointer, so planners built from the same pointer act on the same
// implementation.
MotionPlanner::MotionPlanner(const boost::shared_ptr<MotionPlannerImpl>& impl) : Feature(impl) {}

MotionPlanner::~MotionPlanner() {}

// The second argument selects the style: a bool leads to this form, a MoveOptions to the one with
// a yaw. The bools are not turned into option flags here; the implementation has an overload for
// each style.
MoveAction MotionPlanner::moveTo(const std::vector<Location>& locations, bool appending,
                                 bool isMilestone) {
  return implAs_<MotionPlannerImpl>()->moveTo(locations, appending, isMilestone);
}

MoveAction MotionPlanner::moveTo(const Location& location, bool appending, bool isMilestone) {
  return implAs_<MotionPlannerImpl>()->moveTo(location, appending, isMilestone);
}

MoveAction MotionPlanner::moveTo(const std::vector<Location>& locations, const MoveOptions& options,
                                 float yaw) {
  return implAs_<MotionPlannerImpl>()->moveTo(locations, options, yaw);
}

MoveAction MotionPlanner::moveTo(const Location& location, const MoveOptions& options, float yaw) {
  return implAs_<MotionPlannerImpl>()->moveTo(location, options, yaw);
}

MoveAction MotionPlanner::moveBy(const Direction& direction) {
  return implAs_<MotionPlannerImpl>()->moveBy(direction);
}

MoveAction MotionPlanner::moveBy(const Direction& direction, const MoveOptions& options) {
  return implAs_<MotionPlannerImpl>()->moveBy(direction, options);
}

// Takes a bare angle instead of a Direction and passes it on without converting its unit.
MoveAction MotionPlanner::moveBy(float theta, const MoveOptions& options) {
  return implAs_<MotionPlannerImpl>()->moveBy(theta, options);
}

MoveAction MotionPlanner::rotateTo(const Rotation& orientation) {
  return implAs_<MotionPlannerImpl>()->rotateTo(orientation);
}

MoveAction MotionPlanner::rotateTo(const Rotation& orientation, const MoveOptions& options) {
  return implAs_<MotionPlannerImpl>()->rotateTo(orientation, options);
}

MoveAction MotionPlanner::rotate(const Rotation& rotation) {
  return implAs_<MotionPlannerImpl>()->rotate(rotation);
}

MoveAction MotionPlanner::rotate(const Rotation& rotation, const MoveOptions& options) {
  return implAs_<MotionPlannerImpl>()->rotate(rotation, options);
}

MoveAction MotionPlanner::recoverLocalization(const Rectangle& area,
                                              const RecoverLocalizationOptions& options) {
  return implAs_<MotionPlannerImpl>()->recoverLocalization(area, options);
}

MoveAction MotionPlanner::getCurrentAction() {
  return implAs_<MotionPlannerImpl>()->getCurrentAction();
}

Path MotionPlanner::searchPath(const Location& target) {
  return implAs_<MotionPlannerImpl>()->searchPath(target);
}

// The count goes through as given, zero and negative values included.
Path MotionPlanner::getRobotTrack(std::int32_t count) {
  return implAs_<MotionPlannerImpl>()->getRobotTrack(count);
}

}}  // namespace nubo::features
