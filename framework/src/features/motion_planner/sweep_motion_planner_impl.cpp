/*
 * Gives the sweep planner its own feature id and description in place of those inherited from
 * MotionPlannerImpl; the sweep operations stay pure virtual for a derived class.
 */
#include "features/motion_planner/sweep_motion_planner_impl.h"

namespace nubo { namespace features { namespace detail {

SweepMotionPlannerImpl::SweepMotionPlannerImpl() {}

SweepMotionPlannerImpl::~SweepMotionPlannerImpl() {}

std::string SweepMotionPlannerImpl::featureId() { return "nubo.features.sweep_motion_planner"; }

std::string SweepMotionPlannerImpl::description() {
  return "Sweep Motion Planner plan motion of vacuum robots";
}

std::vector<std::string> SweepMotionPlannerImpl::dependencies() {
  return std::vector<std::string>();
}

}}}  // namespace nubo::features::detail
