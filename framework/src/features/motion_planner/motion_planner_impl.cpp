/*
 * Supplies the concrete part of the motion planner interface, namely fixed identity strings and an
 * empty dependency list, while the movements stay pure virtual for a derived class.
 */
#include "features/motion_planner/motion_planner_impl.h"

namespace nubo { namespace features { namespace detail {

MotionPlannerImpl::MotionPlannerImpl() {}

MotionPlannerImpl::~MotionPlannerImpl() {}

std::string MotionPlannerImpl::featureId() { return "nubo.features.motion_planner"; }

std::string MotionPlannerImpl::description() { return "Motion planner plan motion of robots"; }

std::vector<std::string> MotionPlannerImpl::dependencies() { return std::vector<std::string>(); }

}}}  // namespace nubo::features::detail
