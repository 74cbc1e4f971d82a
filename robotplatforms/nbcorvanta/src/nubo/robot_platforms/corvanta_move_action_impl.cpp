#include "nubo/robot_platforms/corvanta_move_action_impl.h"

#include <utility>

#include <boost/thread/thread.hpp>

namespace nubo { namespace robot_platforms { namespace detail {

using nubo::core::ActionStatus;
using nubo::features::motion_planner::Path;
using nubo::system::util::Void;

CorvantaMoveActionImpl::CorvantaMoveActionImpl(boost::shared_ptr<CorvantaAsyncClient> client,
                                               unsigned int actionId, const std::string& actionName,
                                               const CorvantaRequestTiming& timing)
    : client_(checkedClient(std::move(client))),
      actionId_(actionId),
      actionName_(actionName),
      timing_(timing) {}

CorvantaMoveActionImpl::~CorvantaMoveActionImpl() {}

ActionStatus CorvantaMoveActionImpl::getStatus() {
  return awaitRequest<ActionStatus>(
      timing_, [client = client_, id = actionId_](Callback<ActionStatus>::type callback) {
        client->asyncGetStatus(id, callback);
      });
}

std::string CorvantaMoveActionImpl::getStage() {
  return awaitRequest<std::string>(
      timing_, [client = client_, id = actionId_](Callback<std::string>::type callback) {
        client->asyncGetStage(id, callback);
      });
}

double CorvantaMoveActionImpl::getProgress() { return 0.0; }

void CorvantaMoveActionImpl::cancel() {
  awaitRequest<Void>(timing_, [client = client_, id = actionId_](Callback<Void>::type callback) {
    client->asyncCancel(id, callback);
  });
}

ActionStatus CorvantaMoveActionImpl::waitUntilDone() {
  for (;;) {
    const ActionStatus status = getStatus();
    if (status == nubo::core::ActionStatusFinished || status == nubo::core::ActionStatusStopped ||
        status == nubo::core::ActionStatusError) {
      return status;
    }
    boost::this_thread::sleep_for(timing_.statusPollInterval);
  }
}

bool CorvantaMoveActionImpl::isEmpty() { return actionId_ == 0; }

std::int32_t CorvantaMoveActionImpl::getActionId() { return static_cast<std::int32_t>(actionId_); }

std::string CorvantaMoveActionImpl::getActionName() { return actionName_; }

std::string CorvantaMoveActionImpl::getReason() {
  return awaitRequest<std::string>(
      timing_, [client = client_, id = actionId_](Callback<std::string>::type callback) {
        client->asyncGetActionReason(id, callback);
      });
}

Path CorvantaMoveActionImpl::getRemainingPath() {
  return awaitRequest<Path>(timing_,
                            [client = client_, id = actionId_](Callback<Path>::type callback) {
                              client->asyncGetRemainingPath(id, callback);
                            });
}

Path CorvantaMoveActionImpl::getRemainingMilestones() {
  return awaitRequest<Path>(timing_,
                            [client = client_, id = actionId_](Callback<Path>::type callback) {
                              client->asyncGetRemainingMilestones(id, callback);
                            });
}

std::int32_t CorvantaMoveActionImpl::getRunTime() {
  return awaitRequest<int>(timing_,
                           [client = client_, id = actionId_](Callback<int>::type callback) {
                             client->asyncGetRunTime(id, callback);
                           });
}

}}}  // namespace nubo::robot_platforms::detail
