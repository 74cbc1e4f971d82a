#ifndef NUBO_ROBOT_PLATFORMS_CORVANTA_EMPTY_ACTION_IMPL_H
#define NUBO_ROBOT_PLATFORMS_CORVANTA_EMPTY_ACTION_IMPL_H

#include <cstdint>
#include <string>

#include <boost/shared_ptr.hpp>

#include "features/actions/move_action_impl.h"
#include "nubo/robot_platforms/tcp/corvanta_async_client.h"

namespace nubo { namespace robot_platforms { namespace detail {

// The action that stands for "no action" (the robot runs none): every query
// answers a constant at once and nothing is sent. Status and waitUntilDone
// give 2 (finished), the stage "ActionComplete", id 0, empty texts and paths,
// run time 0; isEmpty is true and cancel does nothing.
class CorvantaEmptyActionImpl : public nubo::actions::detail::MoveActionImpl {
public:
  // Keeps the client for its life without using it.
  explicit CorvantaEmptyActionImpl(boost::shared_ptr<CorvantaAsyncClient> client);
  ~CorvantaEmptyActionImpl() override;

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

private:
  const boost::shared_ptr<CorvantaAsyncClient> client_;
};

}}}  // namespace nubo::robot_platforms::detail

#endif
