#include "nubo/robot_platforms/corvanta_motion_planner_impl.h"

#include <utility>

#include "nubo/robot_platforms/corvanta_action_factory.h"

namespace nubo { namespace robot_platforms { namespace detail {

using nubo::actions::MoveAction;
using nubo::core::Direction;
using nubo::core::Location;
using nubo::core::Rotation;
using nubo::features::motion_planner::MoveOptions;
using nubo::features::motion_planner::Path;
using nubo::features::motion_planner::RecoverLocalizationOptions;
using nubo::features::motion_planner::RemotePathFinderResource;
using nubo::features::motion_planner::RemotePathFinderResult;
using objects::MoveActionInfo;

CorvantaMotionPlannerImpl::CorvantaMotionPlannerImpl(boost::shared_ptr<CorvantaAsyncClient> client,
                                                     const CorvantaRequestTiming& timing)
    : client_(checkedClient(std::move(client))), timing_(timing) {}

CorvantaMotionPlannerImpl::~CorvantaMotionPlannerImpl() {}

bool CorvantaMotionPlannerImpl::initialize() { return true; }

bool CorvantaMotionPlannerImpl::finalize() { return true; }

MoveAction CorvantaMotionPlannerImpl::moveTo(const std::vector<Location>& locations, bool appending,
                                             bool isMilestone) {
  MoveOptions options;
  if (appending) {
    options.flags |= nubo::features::motion_planner::MoveOptionFlagAppending;
  }
  if (isMilestone) {
    options.flags |= nubo::features::motion_planner::MoveOptionFlagMilestone;
  }
  return moveTo(locations, options, 0.0f);
}

MoveAction CorvantaMotionPlannerImpl::moveTo(const Location& location, bool appending,
                                             bool isMilestone) {
  return moveTo(std::vector<Location>(1, location), appending, isMilestone);
}

MoveAction CorvantaMotionPlannerImpl::moveTo(const std::vector<Location>& locations,
                                             const MoveOptions& options, float yaw) {
  const MoveActionInfo info = awaitRequest<MoveActionInfo>(
      timing_,
      [client = client_, locations, options, yaw](Callback<MoveActionInfo>::type callback) {
        client->asyncMoveTo(locations, options, yaw, callback);
      });
  return CorvantaActionFactory::constructAction(client_, info, timing_);
}

MoveAction CorvantaMotionPlannerImpl::moveTo(const Location& location, const MoveOptions& options,
                                             float yaw) {
  return moveTo(std::vector<Location>(1, location), options, yaw);
}

MoveAction CorvantaMotionPlannerImpl::moveBy(const Direction& direction) {
  return moveBy(direction, MoveOptions());
}

MoveAction CorvantaMotionPlannerImpl::moveBy(const Direction& direction,
                                             const MoveOptions& options) {
  const MoveActionInfo info = awaitRequest<MoveActionInfo>(
      timing_, [client = client_, direction, options](Callback<MoveActionInfo>::type callback) {
        client->asyncMoveBy(direction, options, callback);
      });
  return CorvantaActionFactory::constructAction(client_, info, timing_);
}

MoveAction CorvantaMotionPlannerImpl::moveBy(float theta, const MoveOptions& options) {
  const MoveActionInfo info = awaitRequest<MoveActionInfo>(
      timing_, [client = client_, theta, options](Callback<MoveActionInfo>::type callback) {
        client->asyncMoveByTheta(theta, options, callback);
      });
  return CorvantaActionFactory::constructAction(client_, info, timing_);
}

MoveAction CorvantaMotionPlannerImpl::rotateTo(const Rotation& orientation) {
  return rotateTo(orientation, MoveOptions());
}

MoveAction CorvantaMotionPlannerImpl::rotateTo(const Rotation& orientation,
                                               const MoveOptions& options) {
  const MoveActionInfo info = awaitRequest<MoveActionInfo>(
      timing_, [client = client_, orientation, options](Callback<MoveActionInfo>::type callback) {
        client->asyncRotateTo(orientation, options, callback);
      });
  return CorvantaActionFactory::constructAction(client_, info, timing_);
}

MoveAction CorvantaMotionPlannerImpl::rotate(const Rotation& rotation) {
  return rotate(rotation, MoveOptions());
}

MoveAction CorvantaMotionPlannerImpl::rotate(const Rotation& rotation, const MoveOptions& options) {
  const MoveActionInfo info = awaitRequest<MoveActionInfo>(
      timing_, [client = client_, rotation, options](Callback<MoveActionInfo>::type callback) {
        client->asyncRotate(rotation, options, callback);
      });
  return CorvantaActionFactory::constructAction(client_, info, timing_);
}

MoveAction CorvantaMotionPlannerImpl::recoverLocalization(
    const Rectangle& area, const RecoverLocalizationOptions& options) {
  const MoveActionInfo info = awaitRequest<MoveActionInfo>(
      timing_, [client = client_, area, options](Callback<MoveActionInfo>::type callback) {
        client->asyncRecoverLocalization(area, options, callback);
      });
  return CorvantaActionFactory::constructAction(client_, info, timing_);
}

MoveAction CorvantaMotionPlannerImpl::getCurrentAction() {
  const MoveActionInfo info = awaitRequest<MoveActionInfo>(
      timing_, [client = client_](Callback<MoveActionInfo>::type callback) {
        client->asyncGetCurrentAction(callback);
      });
  return CorvantaActionFactory::constructAction(client_, info, timing_);
}

Path CorvantaMotionPlannerImpl::searchPath(const Location& target) {
  return awaitRequest<Path>(timing_, [client = client_, target](Callback<Path>::type callback) {
    client->asyncSearchPath(target, callback);
  });
}

RemotePathFinderResult CorvantaMotionPlannerImpl::searchPathByRemote(
    const Location& begin, const Location& end, const RemotePathFinderResource& resource) {
  return awaitRequest<RemotePathFinderResult>(
      timing_,
      [client = client_, begin, end, resource](Callback<RemotePathFinderResult>::type callback) {
        client->asyncSearchPathByRemote(begin, end, resource, callback);
      });
}

bool CorvantaMotionPlannerImpl::cancelRemotePathFinder() {
  return awaitRequest<bool>(timing_, [client = client_](Callback<bool>::type callback) {
    client->asyncCancelRemotePathfinder(callback);
  });
}

Path CorvantaMotionPlannerImpl::getRobotTrack(std::int32_t count) {
  return awaitRequest<Path>(timing_, [client = client_, count](Callback<Path>::type callback) {
    client->asyncGetRobotTrack(count, callback);
  });
}

}}}  // namespace nubo::robot_platforms::detail
