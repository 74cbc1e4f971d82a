#ifndef NUBO_FEATURES_MOTION_PLANNER_MOTION_PLANNER_IMPL_H
#define NUBO_FEATURES_MOTION_PLANNER_MOTION_PLANNER_IMPL_H

#include <cstdint>
#include <string>
#include <vector>

#include <Eigen/Core>

#include "core/direction.h"
#include "core/feature_impl.h"
#include "core/location.h"
#include "core/rectangle.h"
#include "core/rotation.h"
#include "features/actions/move_action.h"
#include "features/motion_planner/move_options.h"
#include "features/motion_planner/path.h"
#include "features/motion_planner/recover_localization_options.h"
#include "features/motion_planner/remote_path_finder.h"

namespace nubo { namespace features { namespace detail {

// Implementation interface of the motion planner, the feature that moves the
// robot. Every movement returns the action that the implementation builds for
// the robot's answer; a failed request throws.
//
// The shorter movement overloads are performed as calls of the longer ones:
//   moveTo(locations, appending, isMilestone)
//       = moveTo(locations, options, 0) with flags MoveOptionFlagAppending
//         and/or MoveOptionFlagMilestone and no speed ratio;
//   moveTo(location, appending, isMilestone)
//       = moveTo({location}, appending, isMilestone);
//   moveTo(location, options, yaw) = moveTo({location}, options, yaw);
//   moveBy(direction), rotateTo(orientation), rotate(rotation)
//       = the same with default MoveOptions.
class MotionPlannerImpl : public nubo::core::detail::FeatureImpl {
public:
  typedef nubo::core::detail::_Rectangle<Eigen::Matrix<float, 2, 1, 0, 2, 1> > Rectangle;

  MotionPlannerImpl();
  virtual ~MotionPlannerImpl();

  // "nubo.features.motion_planner"
  std::string featureId() override;
  // "Motion planner plan motion of robots"
  std::string description() override;
  // Empty.
  std::vector<std::string> dependencies() override;

  virtual nubo::actions::MoveAction moveTo(const std::vector<nubo::core::Location>& locations,
                                           bool appending, bool isMilestone) = 0;
  virtual nubo::actions::MoveAction moveTo(const nubo::core::Location& location, bool appending,
                                           bool isMilestone) = 0;
  virtual nubo::actions::MoveAction moveTo(const std::vector<nubo::core::Location>& locations,
                                           const motion_planner::MoveOptions& options,
                                           float yaw) = 0;
  virtual nubo::actions::MoveAction moveTo(const nubo::core::Location& location,
                                           const motion_planner::MoveOptions& options,
                                           float yaw) = 0;
  virtual nubo::actions::MoveAction moveBy(const nubo::core::Direction& direction) = 0;
  virtual nubo::actions::MoveAction moveBy(const nubo::core::Direction& direction,
                                           const motion_planner::MoveOptions& options) = 0;
  virtual nubo::actions::MoveAction moveBy(float theta,
                                           const motion_planner::MoveOptions& options) = 0;
  // A direction value with options would convert to float and select the
  // turn by theta above: it does not compile. Pass a Direction.
  nubo::actions::MoveAction moveBy(nubo::core::ACTION_DIRECTION direction,
                                   const motion_planner::MoveOptions& options) = delete;
  virtual nubo::actions::MoveAction rotateTo(const nubo::core::Rotation& orientation) = 0;
  virtual nubo::actions::MoveAction rotateTo(const nubo::core::Rotation& orientation,
                                             const motion_planner::MoveOptions& options) = 0;
  virtual nubo::actions::MoveAction rotate(const nubo::core::Rotation& rotation) = 0;
  virtual nubo::actions::MoveAction rotate(const nubo::core::Rotation& rotation,
                                           const motion_planner::MoveOptions& options) = 0;
  virtual nubo::actions::MoveAction recoverLocalization(
      const Rectangle& area, const motion_planner::RecoverLocalizationOptions& options) = 0;
  // The action that the robot is carrying out.
  virtual nubo::actions::MoveAction getCurrentAction() = 0;
  // A path from the robot to the target.
  virtual motion_planner::Path searchPath(const nubo::core::Location& target) = 0;
  virtual motion_planner::RemotePathFinderResult searchPathByRemote(
      const nubo::core::Location& begin, const nubo::core::Location& end,
      const motion_planner::RemotePathFinderResource& resource) = 0;
  virtual bool cancelRemotePathFinder() = 0;
  // The robot's recent track.
  virtual motion_planner::Path getRobotTrack(std::int32_t count) = 0;
};

}}}  // namespace nubo::features::detail

#endif
