#ifndef NUBO_ROBOT_PLATFORMS_CORVANTA_SWEEP_ACTION_IMPL_H
#define NUBO_ROBOT_PLATFORMS_CORVANTA_SWEEP_ACTION_IMPL_H

#include <cstdint>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "features/actions/sweep_move_action_impl.h"
#include "nubo/robot_platforms/corvanta_move_action_impl.h"
#include "nubo/robot_platforms/corvanta_request_timing.h"
#include "nubo/robot_platforms/tcp/corvanta_async_client.h"

namespace nubo { namespace robot_platforms { namespace detail {

// A sweep that the robot runs, named by its id: the move action's queries
// (carried out by an inner CorvantaMoveActionImpl over the same client, id
// and name, waitUntilDone included) plus pause, resume and the sweep map,
// time and area, each one request and a blocking wait. The sweep map is
// always the robot's map of kind 10 (the sweep map). Nothing changes after
// construction.
class CorvantaSweepActionImpl : public nubo::actions::detail::SweepMoveActionImpl {
public:
  // Keeps the client, id and name; sends nothing. An empty client pointer:
  // InvalidArgumentsException "no transport client".
  CorvantaSweepActionImpl(boost::shared_ptr<CorvantaAsyncClient> client, unsigned int actionId,
                          const std::string& actionName,
                          const CorvantaRequestTiming& timing = CorvantaRequestTiming());
  ~CorvantaSweepActionImpl() override;

  nubo::core::ActionStatus getStatus() override;
  std::string getStage() override;
  double getProgress() override;
  void cancel() override;
  nubo::core::ActionStatus waitUntilDone() override;
  bool isEmpty() override;
  std::int32_t getActionId() override;
  std::string getActionName() override;
  std::string getReason() override;
  nubo::features::motion_planner::Path getRemainingPath() override;
  nubo::features::motion_planner::Path getRemainingMilestones() override;
  std::int32_t getRunTime() override;

  void pause() override;
  void resume() override;
  // One element, the 8-bit bitmap map; sends nothing.
  std::vector<nubo::features::location_provider::MapType> getAvailableSweepMaps() override;
  nubo::features::location_provider::Map getSweepMap(
      nubo::features::location_provider::MapType type, Rectangle area) override;
  Rectangle getSweepMapArea(nubo::features::location_provider::MapType type) override;
  std::int32_t getSweepTime() override;
  float getSweepArea() override;

protected:
  const boost::shared_ptr<CorvantaAsyncClient>& client() const { return client_; }
  unsigned int actionId() const { return inner_.actionId(); }
  const CorvantaRequestTiming& timing() const { return timing_; }

private:
  const boost::shared_ptr<CorvantaAsyncClient> client_;
  CorvantaMoveActionImpl inner_;
  const CorvantaRequestTiming timing_;
};

}}}  // namespace nubo::robot_platforms::detail

#endif
