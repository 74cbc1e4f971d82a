/*
 * Forwards the sweep operations of the handle to the implementation it holds. The handle adds no
 * state of its own: the pointer is kept by the base class, and each operation asks implAs_ for it
 * as a SweepMotionPlannerImpl before calling the method of the same name. Arguments go through
 * unchecked and results come back unchanged.
 */
#include "features/motion_planner/sweep_motion_planner.h"

namespace nubo { namespace features {

using detail::SweepMotionPlannerImpl;
using motion_planner::Path;
using nubo::actions::MoveAction;
using nubo::actions::SweepMoveAction;
using nubo::core::Location;

SweepMotionPlanner::SweepMotionPlanner() {}

// The base constructor takes a pointer to MotionPlannerImpl, so the sweep type is given up here
// while ownership stays shared; this is why the operations below need implAs_ to get it back.
SweepMotionPlanner::SweepMotionPlanner(const boost::shared_ptr<SweepMotionPlannerImpl>& impl)
    : MotionPlanner(impl) {}

SweepMotionPlanner::~SweepMotionPlanner() {}

SweepMoveAction SweepMotionPlanner::startSweep() {
  return implAs_<SweepMotionPlannerImpl>()->startSweep();
}

SweepMoveAction SweepMotionPlanner::sweepSpot(const Location& location) {
  return implAs_<SweepMotionPlannerImpl>()->sweepSpot(location);
}

MoveAction SweepMotionPlanner::goHome() { return implAs_<SweepMotionPlannerImpl>()->goHome(); }

float SweepMotionPlanner::getSweepArea() {
  return implAs_<SweepMotionPlannerImpl>()->getSweepArea();
}

// The two lists are passed on as they are; their lengths are not compared here.
SweepMoveAction SweepMotionPlanner::startRegionSweep(const std::vector<unsigned int>& ids,
                                                     const std::vector<unsigned int>& numbers) {
  return implAs_<SweepMotionPlannerImpl>()->startRegionSweep(ids, numbers);
}

void SweepMotionPlanner::insertRegion(const Region& region) {
  implAs_<SweepMotionPlannerImpl>()->insertRegion(region);
}

void SweepMotionPlanner::insertRegions(const std::vector<Region>& regions) {
  implAs_<SweepMotionPlannerImpl>()->insertRegions(regions);
}

void SweepMotionPlanner::removeRegion(unsigned int id) {
  implAs_<SweepMotionPlannerImpl>()->removeRegion(id);
}

void SweepMotionPlanner::removeRegions(const std::vector<unsigned int>& ids) {
  implAs_<SweepMotionPlannerImpl>()->removeRegions(ids);
}

void SweepMotionPlanner::updateRegion(const Region& region) {
  implAs_<SweepMotionPlannerImpl>()->updateRegion(region);
}

void SweepMotionPlanner::updateRegions(const std::vector<Region>& regions) {
  implAs_<SweepMotionPlannerImpl>()->updateRegions(regions);
}

std::vector<Region> SweepMotionPlanner::getRegions() {
  return implAs_<SweepMotionPlannerImpl>()->getRegions();
}

std::vector<Region> SweepMotionPlanner::getSweepingRegions() {
  return implAs_<SweepMotionPlannerImpl>()->getSweepingRegions();
}

// A Path is a handle, so the implementation receives the caller's shared points, not a snapshot of
// them.
SweepMoveAction SweepMotionPlanner::startFollowPathSweep(const Path& path) {
  return implAs_<SweepMotionPlannerImpl>()->startFollowPathSweep(path);
}

Path SweepMotionPlanner::getPaintedSweepPath() {
  return implAs_<SweepMotionPlannerImpl>()->getPaintedSweepPath();
}

}}  // namespace nubo::features
