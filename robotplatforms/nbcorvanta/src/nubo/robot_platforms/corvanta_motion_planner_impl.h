#ifndef NUBO_ROBOT_PLATFORMS_CORVANTA_MOTION_PLANNER_IMPL_H
#define NUBO_ROBOT_PLATFORMS_CORVANTA_MOTION_PLANNER_IMPL_H

#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "features/motion_planner/motion_planner_impl.h"
#include "nubo/robot_platforms/corvanta_request_timing.h"
#include "nubo/robot_platforms/tcp/corvanta_async_client.h"

namespace nubo { namespace robot_platforms { namespace detail {

// The motion feature over a transport client: every request operation is one
// request and a blocking wait; a move answers with the identity of the
// robot's action, which CorvantaActionFactory turns into the returned action
// (an empty action when the robot runs none). The shorter overloads send
// nothing themselves: they build their options or list and call the longer
// overload through the virtual interface (appending sets flag 1, milestone
// flag 2; no speed ratio; yaw 0).
//
// Arguments travel unchanged; nothing is cached, checked or logged. Failures
// reach the caller as the wait reports them (ConnectionTimeOutException
// "connection timeout" when no answer came in time, the exception of
// CorvantaErrorHandler for a failed request). No lock, no state besides the
// client. The sweep motion planner holds one as its inner planner, and the
// agent platform derives from this class.
class CorvantaMotionPlannerImpl : public nubo::features::detail::MotionPlannerImpl {
public:
  typedef nubo::features::detail::MotionPlannerImpl::Rectangle Rectangle;

  // Keeps the client; sends nothing (an empty client pointer:
  // InvalidArgumentsException "no transport client"). The actions it returns wait as
  // `timing` says, too.
  explicit CorvantaMotionPlannerImpl(boost::shared_ptr<CorvantaAsyncClient> client,
                                     const CorvantaRequestTiming& timing = CorvantaRequestTiming());
  ~CorvantaMotionPlannerImpl() override;

  // Do nothing; true.
  bool initialize() override;
  bool finalize() override;

  nubo::actions::MoveAction moveTo(const std::vector<nubo::core::Location>& locations,
                                   bool appending, bool isMilestone) override;
  nubo::actions::MoveAction moveTo(const nubo::core::Location& location, bool appending,
                                   bool isMilestone) override;
  nubo::actions::MoveAction moveTo(const std::vector<nubo::core::Location>& locations,
                                   const nubo::features::motion_planner::MoveOptions& options,
                                   float yaw) override;
  nubo::actions::MoveAction moveTo(const nubo::core::Location& location,
                                   const nubo::features::motion_planner::MoveOptions& options,
                                   float yaw) override;
  nubo::actions::MoveAction moveBy(const nubo::core::Direction& direction) override;
  nubo::actions::MoveAction moveBy(
      const nubo::core::Direction& direction,
      const nubo::features::motion_planner::MoveOptions& options) override;
  nubo::actions::MoveAction moveBy(
      float theta, const nubo::features::motion_planner::MoveOptions& options) override;
  nubo::actions::MoveAction rotateTo(const nubo::core::Rotation& orientation) override;
  nubo::actions::MoveAction rotateTo(
      const nubo::core::Rotation& orientation,
      const nubo::features::motion_planner::MoveOptions& options) override;
  nubo::actions::MoveAction rotate(const nubo::core::Rotation& rotation) override;
  nubo::actions::MoveAction rotate(
      const nubo::core::Rotation& rotation,
      const nubo::features::motion_planner::MoveOptions& options) override;
  nubo::actions::MoveAction recoverLocalization(
      const Rectangle& area,
      const nubo::features::motion_planner::RecoverLocalizationOptions& options) override;
  nubo::actions::MoveAction getCurrentAction() override;
  nubo::features::motion_planner::Path searchPath(const nubo::core::Location& target) override;
  nubo::features::motion_planner::RemotePathFinderResult searchPathByRemote(
      const nubo::core::Location& begin, const nubo::core::Location& end,
      const nubo::features::motion_planner::RemotePathFinderResource& resource) override;
  bool cancelRemotePathFinder() override;
  nubo::features::motion_planner::Path getRobotTrack(std::int32_t count) override;

protected:
  const boost::shared_ptr<CorvantaAsyncClient>& client() const { return client_; }
  const CorvantaRequestTiming& timing() const { return timing_; }

private:
  const boost::shared_ptr<CorvantaAsyncClient> client_;
  const CorvantaRequestTiming timing_;
};

}}}  // namespace nubo::robot_platforms::detail

#endif
