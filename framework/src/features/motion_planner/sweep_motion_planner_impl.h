#ifndef NUBO_FEATURES_MOTION_PLANNER_SWEEP_MOTION_PLANNER_IMPL_H
#define NUBO_FEATURES_MOTION_PLANNER_SWEEP_MOTION_PLANNER_IMPL_H

#include <string>
#include <vector>

#include "features/actions/move_action.h"
#include "features/actions/sweep_move_action.h"
#include "features/motion_planner/motion_planner_impl.h"
#include "features/motion_planner/path.h"
#include "features/motion_planner/region.h"

namespace nubo { namespace features { namespace detail {

// Implementation interface of the sweep motion planner of vacuum robots:
// sweeps everywhere, at a spot, in regions and along a path, going home, and
// the sweep regions. The sweeps return the robot's move action narrowed with
// action_caster<SweepMoveAction>, so the result is an empty handle when the
// robot's action is not a sweep; goHome returns the move action unchanged.
class SweepMotionPlannerImpl : public MotionPlannerImpl {
public:
  SweepMotionPlannerImpl();
  virtual ~SweepMotionPlannerImpl();

  // "nubo.features.sweep_motion_planner"
  std::string featureId() override;
  // "Sweep Motion Planner plan motion of vacuum robots"
  std::string description() override;
  // Empty.
  std::vector<std::string> dependencies() override;

  virtual nubo::actions::SweepMoveAction startSweep() = 0;
  virtual nubo::actions::SweepMoveAction sweepSpot(const nubo::core::Location& location) = 0;
  virtual nubo::actions::MoveAction goHome() = 0;
  virtual float getSweepArea() = 0;
  virtual nubo::actions::SweepMoveAction startRegionSweep(
      const std::vector<unsigned int>& ids, const std::vector<unsigned int>& numbers) = 0;
  virtual void insertRegion(const Region& region) = 0;
  virtual void insertRegions(const std::vector<Region>& regions) = 0;
  virtual void removeRegion(unsigned int id) = 0;
  virtual void removeRegions(const std::vector<unsigned int>& ids) = 0;
  virtual void updateRegion(const Region& region) = 0;
  virtual void updateRegions(const std::vector<Region>& regions) = 0;
  virtual std::vector<Region> getRegions() = 0;
  virtual std::vector<Region> getSweepingRegions() = 0;
  virtual nubo::actions::SweepMoveAction startFollowPathSweep(const motion_planner::Path& path) = 0;
  virtual motion_planner::Path getPaintedSweepPath() = 0;
};

}}}  // namespace nubo::features::detail

#endif
