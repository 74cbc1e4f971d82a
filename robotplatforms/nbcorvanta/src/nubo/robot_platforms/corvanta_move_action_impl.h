#ifndef NUBO_ROBOT_PLATFORMS_CORVANTA_MOVE_ACTION_IMPL_H
#define NUBO_ROBOT_PLATFORMS_CORVANTA_MOVE_ACTION_IMPL_H

#include <cstdint>
#include <string>

#include <boost/shared_ptr.hpp>

#include "features/actions/move_action_impl.h"
#include "nubo/robot_platforms/corvanta_request_timing.h"
#include "nubo/robot_platforms/tcp/corvanta_async_client.h"

namespace nubo { namespace robot_platforms { namespace detail {

// An action that the robot runs, named by its id: every query is one request
// on the client naming the id, and a blocking wait for the answer. Nothing
// changes after construction, so several threads may query one action at
// once; the action keeps the client alive and stays usable after the robot
// has finished it (after a disconnect its requests fail as the client
// reports).
class CorvantaMoveActionImpl : public nubo::actions::detail::MoveActionImpl {
public:
  // Keeps the client, id and name; sends nothing. An empty client pointer:
  // InvalidArgumentsException "no transport client".
  CorvantaMoveActionImpl(boost::shared_ptr<CorvantaAsyncClient> client, unsigned int actionId,
                         const std::string& actionName,
                         const CorvantaRequestTiming& timing = CorvantaRequestTiming());
  ~CorvantaMoveActionImpl() override;

  nubo::core::ActionStatus getStatus() override;
  std::string getStage() override;
  // Always 0.0; sends nothing.
  double getProgress() override;
  void cancel() override;
  // Asks for the status until it is finished, stopped or error, and returns
  // that status; waits the timing's poll interval (1 s) between two requests.
  // There is no limit on the rounds: a paused action keeps it waiting. The
  // exception of a failed request passes on at once, and the pause is an
  // interruption point of boost threads, so an interrupted thread leaves
  // with boost::thread_interrupted.
  nubo::core::ActionStatus waitUntilDone() override;
  // True exactly when the id is 0 (its requests are still sent).
  bool isEmpty() override;
  // The id, as the 32-bit integer of the action interface (the same bits).
  std::int32_t getActionId() override;
  std::string getActionName() override;
  std::string getReason() override;
  nubo::features::motion_planner::Path getRemainingPath() override;
  nubo::features::motion_planner::Path getRemainingMilestones() override;
  std::int32_t getRunTime() override;

  // The id as the robot gave it.
  unsigned int actionId() const { return actionId_; }

protected:
  const boost::shared_ptr<CorvantaAsyncClient>& client() const { return client_; }
  const CorvantaRequestTiming& timing() const { return timing_; }

private:
  const boost::shared_ptr<CorvantaAsyncClient> client_;
  const unsigned int actionId_;
  const std::string actionName_;
  const CorvantaRequestTiming timing_;
};

}}}  // namespace nubo::robot_platforms::detail

#endif
