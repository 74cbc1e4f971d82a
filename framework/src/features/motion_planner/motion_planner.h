#ifndef NUBO_FEATURES_MOTION_PLANNER_MOTION_PLANNER_H
#define NUBO_FEATURES_MOTION_PLANNER_MOTION_PLANNER_H

#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "core/direction.h"
#include "core/feature.h"
#include "core/location.h"
#include "core/rotation.h"
#include "features/actions/move_action.h"
#include "features/motion_planner/motion_planner_impl.h"
#include "features/motion_planner/move_options.h"
#include "features/motion_planner/path.h"
#include "features/motion_planner/recover_localization_options.h"

namespace nubo { namespace features {

// Handle of the motion planner. Each operation forwards to MotionPlannerImpl
// and passes the implementation's action, path or exception on unchanged; a
// call through an empty handle, or one whose implementation is of another
// kind, throws OperationFailException. The remote path search has no handle
// operation.
class MotionPlanner : public nubo::core::Feature {
public:
  typedef detail::MotionPlannerImpl interface_type;
  typedef detail::MotionPlannerImpl::Rectangle Rectangle;

  // An empty handle.
  MotionPlanner();
  MotionPlanner(const boost::shared_ptr<detail::MotionPlannerImpl>& impl);
  MotionPlanner(const MotionPlanner& other) = default;
  MotionPlanner& operator=(const MotionPlanner& other) = default;
  ~MotionPlanner();

  nubo::actions::MoveAction moveTo(const std::vector<nubo::core::Location>& locations,
                                   bool appending, bool isMilestone);
  nubo::actions::MoveAction moveTo(const nubo::core::Location& location, bool appending,
                                   bool isMilestone);
  nubo::actions::MoveAction moveTo(const std::vector<nubo::core::Location>& locations,
                                   const motion_planner::MoveOptions& options, float yaw);
  nubo::actions::MoveAction moveTo(const nubo::core::Location& location,
                                   const motion_planner::MoveOptions& options, float yaw);
  nubo::actions::MoveAction moveBy(const nubo::core::Direction& direction);
  nubo::actions::MoveAction moveBy(const nubo::core::Direction& direction,
                                   const motion_planner::MoveOptions& options);
  nubo::actions::MoveAction moveBy(float theta, const motion_planner::MoveOptions& options);
  // A direction value with options would convert to float and select the
  // turn by theta above (TURN_LEFT a turn of 3 radians): it does not compile.
  // Pass a Direction, as in moveBy(Direction(TURN_LEFT), options).
  nubo::actions::MoveAction moveBy(nubo::core::ACTION_DIRECTION direction,
                                   const motion_planner::MoveOptions& options) = delete;
  nubo::actions::MoveAction rotateTo(const nubo::core::Rotation& orientation);
  nubo::actions::MoveAction rotateTo(const nubo::core::Rotation& orientation,
                                     const motion_planner::MoveOptions& options);
  nubo::actions::MoveAction rotate(const nubo::core::Rotation& rotation);
  nubo::actions::MoveAction rotate(const nubo::core::Rotation& rotation,
                                   const motion_planner::MoveOptions& options);
  nubo::actions::MoveAction recoverLocalization(
      const Rectangle& area, const motion_planner::RecoverLocalizationOptions& options);
  nubo::actions::MoveAction getCurrentAction();
  motion_planner::Path searchPath(const nubo::core::Location& target);
  motion_planner::Path getRobotTrack(std::int32_t count);
};

}}  // namespace nubo::features

#endif
