#include "nubo/robot_platforms/corvanta_empty_action_impl.h"

#include <utility>
#include <vector>

#include "nubo/robot_platforms/sweep_stage.h"

namespace nubo { namespace robot_platforms { namespace detail {

using nubo::core::ActionStatus;
using nubo::features::motion_planner::Path;

CorvantaEmptyActionImpl::CorvantaEmptyActionImpl(boost::shared_ptr<CorvantaAsyncClient> client)
    : client_(std::move(client)) {}

CorvantaEmptyActionImpl::~CorvantaEmptyActionImpl() {}

ActionStatus CorvantaEmptyActionImpl::getStatus() { return nubo::core::ActionStatusFinished; }

std::string CorvantaEmptyActionImpl::getStage() { return SweepStage::complete; }

double CorvantaEmptyActionImpl::getProgress() { return 0.0; }

void CorvantaEmptyActionImpl::cancel() {}

ActionStatus CorvantaEmptyActionImpl::waitUntilDone() { return nubo::core::ActionStatusFinished; }

bool CorvantaEmptyActionImpl::isEmpty() { return true; }

std::int32_t CorvantaEmptyActionImpl::getActionId() { return 0; }

std::string CorvantaEmptyActionImpl::getActionName() { return std::string(); }

std::string CorvantaEmptyActionImpl::getReason() { return std::string(); }

Path CorvantaEmptyActionImpl::getRemainingPath() {
  return Path(std::vector<nubo::core::Location>());
}

Path CorvantaEmptyActionImpl::getRemainingMilestones() {
  return Path(std::vector<nubo::core::Location>());
}

std::int32_t CorvantaEmptyActionImpl::getRunTime() { return 0; }

}}}  // namespace nubo::robot_platforms::detail
