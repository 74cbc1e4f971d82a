/*
 * Joins two sets of operations behind one planner: plain motion is forwarded to inner_, and sweep,
 * home and region operations send their own requests through client_. A request that starts a
 * sweep completes with a MoveActionInfo, which the action factory turns into an action handle and
 * sweepActionOf_ then narrows. Region edits pass through three private send functions shared by
 * the single and list forms. The client and timing given to the constructor serve both halves.
 */
#include "nubo/robot_platforms/corvanta_sweep_motion_planner_impl.h"

#include <utility>

#include <boost/make_shared.hpp>

#include "nubo/robot_platforms/corvanta_action_factory.h"

namespace nubo { namespace robot_platforms { namespace detail {

using nubo::actions::MoveAction;
using nubo::actions::SweepMoveAction;
using nubo::core::Direction;
using nubo::core::Location;
using nubo::core::Rotation;
using nubo::features::Region;
using nubo::features::motion_planner::MoveOptions;
using nubo::features::motion_planner::Path;
using nubo::features::motion_planner::RecoverLocalizationOptions;
using nubo::features::motion_planner::RemotePathFinderResource;
using nubo::features::motion_planner::RemotePathFinderResult;
using nubo::system::util::Void;
using objects::MoveActionInfo;

// client_ must stay declared before inner_: the parameter has been moved from by the time the
// inner planner is built, so that planner takes the checked member instead.
CorvantaSweepMotionPlannerImpl::CorvantaSweepMotionPlannerImpl(
    boost::shared_ptr<CorvantaAsyncClient> client, const CorvantaRequestTiming& timing)
    : client_(checkedClient(std::move(client))),
      inner_(boost::make_shared<CorvantaMotionPlannerImpl>(client_, timing)),
      timing_(timing) {}

CorvantaSweepMotionPlannerImpl::~CorvantaSweepMotionPlannerImpl() {}

bool CorvantaSweepMotionPlannerImpl::initialize() { return true; }

bool CorvantaSweepMotionPlannerImpl::finalize() { return true; }

// ---- The plain motion operations: the inner planner's ----------------------

MoveAction CorvantaSweepMotionPlannerImpl::moveTo(const std::vector<Location>& locations,
                                                  bool appending, bool isMilestone) {
  return inner_->moveTo(locations, appending, isMilestone);
}

MoveAction CorvantaSweepMotionPlannerImpl::moveTo(const Location& location, bool appending,
                                                  bool isMilestone) {
  // A single location goes to the inner planner's own single-location overload; it is not wrapped
  // into a list here, as the region operations do.
  return inner_->moveTo(location, appending, isMilestone);
}

MoveAction CorvantaSweepMotionPlannerImpl::moveTo(const std::vector<Location>& locations,
                                                  const MoveOptions& options, float yaw) {
  return inner_->moveTo(locations, options, yaw);
}

MoveAction CorvantaSweepMotionPlannerImpl::moveTo(const Location& location,
                                                  const MoveOptions& options, float yaw) {
  return inner_->moveTo(location, options, yaw);
}

MoveAction CorvantaSweepMotionPlannerImpl::moveBy(const Direction& direction) {
  // The form without options calls the matching inner overload and makes up no MoveOptions here,
  // so what applies in their absence is decided in one place, the inner planner.
  return inner_->moveBy(direction);
}

MoveAction CorvantaSweepMotionPlannerImpl::moveBy(const Direction& direction,
                                                  const MoveOptions& options) {
  return inner_->moveBy(direction, options);
}

MoveAction CorvantaSweepMotionPlannerImpl::moveBy(float theta, const MoveOptions& options) {
  return inner_->moveBy(theta, options);
}

MoveAction CorvantaSweepMotionPlannerImpl::rotateTo(const Rotation& orientation) {
  return inner_->rotateTo(orientation);
}

MoveAction CorvantaSweepMotionPlannerImpl::rotateTo(const Rotation& orientation,
                                                    const MoveOptions& options) {
  return inner_->rotateTo(orientation, options);
}

MoveAction CorvantaSweepMotionPlannerImpl::rotate(const Rotation& rotation) {
  return inner_->rotate(rotation);
}

MoveAction CorvantaSweepMotionPlannerImpl::rotate(const Rotation& rotation,
                                                  const MoveOptions& options) {
  return inner_->rotate(rotation, options);
}

MoveAction CorvantaSweepMotionPlannerImpl::recoverLocalization(
    const Rectangle& area, const RecoverLocalizationOptions& options) {
  return inner_->recoverLocalization(area, options);
}

// The handle is not narrowed: while a sweep is running the caller still gets a MoveAction, and has
// to cast it to reach pause, resume or the sweep map.
MoveAction CorvantaSweepMotionPlannerImpl::getCurrentAction() { return inner_->getCurrentAction(); }

Path CorvantaSweepMotionPlannerImpl::searchPath(const Location& target) {
  return inner_->searchPath(target);
}

RemotePathFinderResult CorvantaSweepMotionPlannerImpl::searchPathByRemote(
    const Location& begin, const Location& end, const RemotePathFinderResource& resource) {
  return inner_->searchPathByRemote(begin, end, resource);
}

bool CorvantaSweepMotionPlannerImpl::cancelRemotePathFinder() {
  return inner_->cancelRemotePathFinder();
}

Path CorvantaSweepMotionPlannerImpl::getRobotTrack(std::int32_t count) {
  return inner_->getRobotTrack(count);
}

// ---- The sweep operations ---------------------------------------------------

SweepMoveAction CorvantaSweepMotionPlannerImpl::sweepActionOf_(const MoveActionInfo& info) const {
  // The factory is given this planner's client and timing, so that the handle can send its later
  // requests over the same connection with the same bounds.
  MoveAction action = CorvantaActionFactory::constructAction(client_, info, timing_);
  // The cast concerns the handle only. The robot has already accepted the request by now, and an
  // empty result cancels nothing: the action it reported may still be running.
  return nubo::core::detail::action_caster<SweepMoveAction>::cast(action);
}

SweepMoveAction CorvantaSweepMotionPlannerImpl::startSweep() {
  // The wait is the argument, so it finishes first, and an exception from it leaves before any
  // handle is built. Nothing here sends a cancel after a failed wait, so a time-out does not prove
  // that the robot did not start sweeping.
  return sweepActionOf_(awaitRequest<MoveActionInfo>(
      timing_, [client = client_](Callback<MoveActionInfo>::type callback) {
        client->asyncStartSweep(callback);
      }));
}

SweepMoveAction CorvantaSweepMotionPlannerImpl::sweepSpot(const Location& location) {
  // The location is copied into the lambda, so the operation does not depend on the caller's
  // reference.
  return sweepActionOf_(awaitRequest<MoveActionInfo>(
      timing_, [client = client_, location](Callback<MoveActionInfo>::type callback) {
        client->asyncSweepSpot(location, callback);
      }));
}

MoveAction CorvantaSweepMotionPlannerImpl::goHome() {
  const MoveActionInfo info = awaitRequest<MoveActionInfo>(
      timing_, [client = client_](Callback<MoveActionInfo>::type callback) {
        client->asyncGoHome(callback);
      });
  // Goes to the factory directly instead of through sweepActionOf_, because narrowing would give
  // an empty handle for a journey home that is not a sweep.
  return CorvantaActionFactory::constructAction(client_, info, timing_);
}

float CorvantaSweepMotionPlannerImpl::getSweepArea() {
  // No action id is sent, so the call needs no sweep handle; the sweep action's method of the same
  // name asks by id.
  return awaitRequest<float>(timing_, [client = client_](Callback<float>::type callback) {
    client->asyncGetSweepArea(callback);
  });
}

SweepMoveAction CorvantaSweepMotionPlannerImpl::startRegionSweep(
    const std::vector<unsigned int>& ids, const std::vector<unsigned int>& numbers) {
  // Both lists have the same type, so swapping them would still compile; keep ids before numbers
  // here and in the client call. They are copied into the lambda and sent as given, empty lists
  // included.
  return sweepActionOf_(awaitRequest<MoveActionInfo>(
      timing_, [client = client_, ids, numbers](Callback<MoveActionInfo>::type callback) {
        client->asyncStartRegionSweep(ids, numbers, callback);
      }));
}

// The single-region forms send the list request themselves, with a list of
// one: the robot sees the same command as for a list of one.

void CorvantaSweepMotionPlannerImpl::insertRegion(const Region& region) {
  // Calls the private send function rather than insertRegions, which is virtual: a derived class
  // that overrides insertRegions does not thereby change insertRegion. The remove and update pairs
  // are built the same way.
  sendInsertRegions_(std::vector<Region>(1, region));
}

void CorvantaSweepMotionPlannerImpl::insertRegions(const std::vector<Region>& regions) {
  sendInsertRegions_(regions);
}

void CorvantaSweepMotionPlannerImpl::removeRegion(unsigned int id) {
  // The parentheses matter: for id 7 they build the list {7}, one element of value 7. With braces
  // it would be {1, 7}, and region 1 would be removed as well.
  sendRemoveRegions_(std::vector<unsigned int>(1, id));
}

void CorvantaSweepMotionPlannerImpl::removeRegions(const std::vector<unsigned int>& ids) {
  sendRemoveRegions_(ids);
}

void CorvantaSweepMotionPlannerImpl::updateRegion(const Region& region) {
  sendUpdateRegions_(std::vector<Region>(1, region));
}

void CorvantaSweepMotionPlannerImpl::updateRegions(const std::vector<Region>& regions) {
  sendUpdateRegions_(regions);
}

void CorvantaSweepMotionPlannerImpl::sendInsertRegions_(const std::vector<Region>& regions) const {
  // The list is captured by value, so the operation has its own copy even when the argument is the
  // temporary built by insertRegion. An empty list is sent too; there is no shortcut that skips
  // the request.
  awaitRequest<Void>(timing_, [client = client_, regions](Callback<Void>::type callback) {
    client->asyncInsertRegions(regions, callback);
  });
}

void CorvantaSweepMotionPlannerImpl::sendRemoveRegions_(
    const std::vector<unsigned int>& ids) const {
  // One request carries all the ids, so there is one wait and one outcome for the whole list; a
  // failure does not tell the caller which id caused it.
  awaitRequest<Void>(timing_, [client = client_, ids](Callback<Void>::type callback) {
    client->asyncRemoveRegions(ids, callback);
  });
}

void CorvantaSweepMotionPlannerImpl::sendUpdateRegions_(const std::vector<Region>& regions) const {
  // The regions are sent whole, as the caller filled them in; nothing is read back from the robot
  // or merged here before the update.
  awaitRequest<Void>(timing_, [client = client_, regions](Callback<Void>::type callback) {
    client->asyncUpdateRegions(regions, callback);
  });
}

std::vector<Region> CorvantaSweepMotionPlannerImpl::getRegions() {
  // The result is the robot's answer at this moment and is not kept, so later edits by
  // insertRegions or removeRegions show only in a new call.
  return awaitRequest<std::vector<Region> >(
      timing_, [client = client_](Callback<std::vector<Region> >::type callback) {
        client->asyncGetRegions(callback);
      });
}

std::vector<Region> CorvantaSweepMotionPlannerImpl::getSweepingRegions() {
  return awaitRequest<std::vector<Region> >(
      timing_, [client = client_](Callback<std::vector<Region> >::type callback) {
        // Has the same result type as getRegions but uses a different request; mixing up the two
        // client calls would compile without complaint.
        client->asyncGetSweepingRegions(callback);
      });
}

SweepMoveAction CorvantaSweepMotionPlannerImpl::startFollowPathSweep(const Path& path) {
  // Takes the same way as startSweep, with the path copied into the lambda; the result may
  // likewise be an empty handle.
  return sweepActionOf_(awaitRequest<MoveActionInfo>(
      timing_, [client = client_, path](Callback<MoveActionInfo>::type callback) {
        client->asyncStartFollowPathSweep(path, callback);
      }));
}

Path CorvantaSweepMotionPlannerImpl::getPaintedSweepPath() {
  // Returns a plain Path by value, a copy that does not follow the robot's further progress; call
  // again for a newer one.
  return awaitRequest<Path>(timing_, [client = client_](Callback<Path>::type callback) {
    client->asyncGetPaintedSweepPath(callback);
  });
}

}}}  // namespace nubo::robot_platforms::detail
