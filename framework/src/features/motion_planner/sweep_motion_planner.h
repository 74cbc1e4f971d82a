#ifndef NUBO_FEATURES_MOTION_PLANNER_SWEEP_MOTION_PLANNER_H
#define NUBO_FEATURES_MOTION_PLANNER_SWEEP_MOTION_PLANNER_H

#include <vector>

#include <boost/shared_ptr.hpp>

#include "core/location.h"
#include "features/actions/move_action.h"
#include "features/actions/sweep_move_action.h"
#include "features/motion_planner/motion_planner.h"
#include "features/motion_planner/path.h"
#include "features/motion_planner/region.h"
#include "features/motion_planner/sweep_motion_planner_impl.h"

namespace nubo { namespace features {

// Handle of the sweep motion planner. Every operation of MotionPlanner is
// available; the operations below forward to SweepMotionPlannerImpl, and a
// call through an empty handle, or one over a plain motion planner, throws
// OperationFailException. Platforms obtain it from their motion planner
// feature with feature_caster<SweepMotionPlanner>.
class SweepMotionPlanner : public MotionPlanner {
public:
  typedef detail::SweepMotionPlannerImpl interface_type;

  // An empty handle.
  SweepMotionPlanner();
  SweepMotionPlanner(const boost::shared_ptr<detail::SweepMotionPlannerImpl>& impl);
  SweepMotionPlanner(const SweepMotionPlanner& other) = default;
  SweepMotionPlanner& operator=(const SweepMotionPlanner& other) = default;
  ~SweepMotionPlanner();

  nubo::actions::SweepMoveAction startSweep();
  nubo::actions::SweepMoveAction sweepSpot(const nubo::core::Location& location);
  nubo::actions::MoveAction goHome();
  float getSweepArea();
  nubo::actions::SweepMoveAction startRegionSweep(const std::vector<unsigned int>& ids,
                                                  const std::vector<unsigned int>& numbers);
  void insertRegion(const Region& region);
  void insertRegions(const std::vector<Region>& regions);
  void removeRegion(unsigned int id);
  void removeRegions(const std::vector<unsigned int>& ids);
  void updateRegion(const Region& region);
  void updateRegions(const std::vector<Region>& regions);
  std::vector<Region> getRegions();
  std::vector<Region> getSweepingRegions();
  nubo::actions::SweepMoveAction startFollowPathSweep(const motion_planner::Path& path);
  motion_planner::Path getPaintedSweepPath();
};

}}  // namespace nubo::features

#endif
