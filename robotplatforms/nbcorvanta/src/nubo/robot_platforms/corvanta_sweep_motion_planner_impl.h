#ifndef NUBO_ROBOT_PLATFORMS_CORVANTA_SWEEP_MOTION_PLANNER_IMPL_H
#define NUBO_ROBOT_PLATFORMS_CORVANTA_SWEEP_MOTION_PLANNER_IMPL_H

#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "features/motion_planner/sweep_motion_planner_impl.h"
#include "nubo/robot_platforms/corvanta_motion_planner_impl.h"
#include "nubo/robot_platforms/corvanta_request_timing.h"
#include "nubo/robot_platforms/tcp/corvanta_async_client.h"

namespace nubo { namespace robot_platforms { namespace detail {

// The motion feature of both platforms: the sweep motion planner. The plain
// motion operations are those of an inner CorvantaMotionPlannerImpl over the
// same client (the same requests, the same results); the sweep operations
// are one request each and a blocking wait. Sweeps return the robot's action
// narrowed to a sweep action, an empty SweepMoveAction when the robot's
// action is not a sweep; goHome returns the robot's action as it is. The
// single-region operations send a list of one.
//
// Arguments travel unchanged; failures reach the caller as the wait reports
// them. No lock, no state besides the client and the inner planner. The
// agent platform derives from this class.
class CorvantaSweepMotionPlannerImpl : public nubo::features::detail::SweepMotionPlannerImpl {
public:
  typedef nubo::features::detail::SweepMotionPlannerImpl::Rectangle Rectangle;

  // Keeps the client and builds the inner planner over it; sends nothing.
  // An empty client pointer: InvalidArgumentsException "no transport client".
  explicit CorvantaSweepMotionPlannerImpl(
      boost::shared_ptr<CorvantaAsyncClient> client,
      const CorvantaRequestTiming& timing = CorvantaRequestTiming());
  ~CorvantaSweepMotionPlannerImpl() override;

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

  nubo::actions::SweepMoveAction startSweep() override;
  nubo::actions::SweepMoveAction sweepSpot(const nubo::core::Location& location) override;
  nubo::actions::MoveAction goHome() override;
  float getSweepArea() override;
  // The region ids, then the numbers.
  nubo::actions::SweepMoveAction startRegionSweep(
      const std::vector<unsigned int>& ids, const std::vector<unsigned int>& numbers) override;
  void insertRegion(const nubo::features::Region& region) override;
  void insertRegions(const std::vector<nubo::features::Region>& regions) override;
  void removeRegion(unsigned int id) override;
  void removeRegions(const std::vector<unsigned int>& ids) override;
  void updateRegion(const nubo::features::Region& region) override;
  void updateRegions(const std::vector<nubo::features::Region>& regions) override;
  std::vector<nubo::features::Region> getRegions() override;
  std::vector<nubo::features::Region> getSweepingRegions() override;
  nubo::actions::SweepMoveAction startFollowPathSweep(
      const nubo::features::motion_planner::Path& path) override;
  nubo::features::motion_planner::Path getPaintedSweepPath() override;

protected:
  const boost::shared_ptr<CorvantaAsyncClient>& client() const { return client_; }
  const CorvantaRequestTiming& timing() const { return timing_; }

private:
  // The sweep action of the robot's answer `info`, or an empty handle.
  nubo::actions::SweepMoveAction sweepActionOf_(const objects::MoveActionInfo& info) const;
  void sendInsertRegions_(const std::vector<nubo::features::Region>& regions) const;
  void sendRemoveRegions_(const std::vector<unsigned int>& ids) const;
  void sendUpdateRegions_(const std::vector<nubo::features::Region>& regions) const;

  const boost::shared_ptr<CorvantaAsyncClient> client_;
  const boost::shared_ptr<CorvantaMotionPlannerImpl> inner_;
  const CorvantaRequestTiming timing_;
};

}}}  // namespace nubo::robot_platforms::detail

#endif
