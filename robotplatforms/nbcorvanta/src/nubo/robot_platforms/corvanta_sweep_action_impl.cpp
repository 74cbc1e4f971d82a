/*
 * Represents one running sweep by delegation: the general action queries go to inner_, while the
 * sweep's own operations send their requests straight through client_. Both sides share one client
 * and hold equal copies of the timing, and the action id is stored in inner_ alone. The map
 * requests carry no id; pause, resume, sweep time and sweep area do.
 */
#include "nubo/robot_platforms/corvanta_sweep_action_impl.h"

#include <utility>

namespace nubo { namespace robot_platforms { namespace detail {

using nubo::core::ActionStatus;
using nubo::features::location_provider::Map;
using nubo::features::location_provider::MapKind;
using nubo::features::location_provider::MapType;
using nubo::features::motion_planner::Path;
using nubo::system::util::Void;

// The parameter is moved from in the first initialiser, so inner_ has to be built from client_.
// This relies on client_ being declared before inner_ in the class, since members are initialised
// in declaration order, not in the order written here.
CorvantaSweepActionImpl::CorvantaSweepActionImpl(boost::shared_ptr<CorvantaAsyncClient> client,
                                                 unsigned int actionId,
                                                 const std::string& actionName,
                                                 const CorvantaRequestTiming& timing)
    : client_(checkedClient(std::move(client))),
      inner_(client_, actionId, actionName, timing),
      timing_(timing) {}

CorvantaSweepActionImpl::~CorvantaSweepActionImpl() {}

ActionStatus CorvantaSweepActionImpl::getStatus() { return inner_.getStatus(); }

std::string CorvantaSweepActionImpl::getStage() { return inner_.getStage(); }

double CorvantaSweepActionImpl::getProgress() { return inner_.getProgress(); }

void CorvantaSweepActionImpl::cancel() { inner_.cancel(); }

// The polling loop runs in inner_ with its own copy of the timing, so this call blocks across many
// requests, unlike the single wait of the sweep operations below.
ActionStatus CorvantaSweepActionImpl::waitUntilDone() { return inner_.waitUntilDone(); }

bool CorvantaSweepActionImpl::isEmpty() { return inner_.isEmpty(); }

std::int32_t CorvantaSweepActionImpl::getActionId() { return inner_.getActionId(); }

std::string CorvantaSweepActionImpl::getActionName() { return inner_.getActionName(); }

std::string CorvantaSweepActionImpl::getReason() { return inner_.getReason(); }

Path CorvantaSweepActionImpl::getRemainingPath() { return inner_.getRemainingPath(); }

Path CorvantaSweepActionImpl::getRemainingMilestones() { return inner_.getRemainingMilestones(); }

std::int32_t CorvantaSweepActionImpl::getRunTime() { return inner_.getRunTime(); }

void CorvantaSweepActionImpl::pause() {
  // The id is read when the lambda is created and held by value. Void means that completion
  // carries no data: a normal return tells that the request succeeded, and the action's status has
  // to be asked for with getStatus.
  awaitRequest<Void>(timing_, [client = client_, id = actionId()](Callback<Void>::type callback) {
    client->asyncPause(id, callback);
  });
}

void CorvantaSweepActionImpl::resume() {
  awaitRequest<Void>(timing_, [client = client_, id = actionId()](Callback<Void>::type callback) {
    client->asyncResume(id, callback);
  });
}

std::vector<MapType> CorvantaSweepActionImpl::getAvailableSweepMaps() {
  return std::vector<MapType>(1, nubo::features::location_provider::MapTypeBitmap8Bit);
}

Map CorvantaSweepActionImpl::getSweepMap(MapType type, Rectangle area) {
  // The request names a map type, an area and the sweep map kind, but no action id, so two sweep
  // actions over one client ask for the same map.
  return awaitRequest<Map>(timing_, [client = client_, type, area](Callback<Map>::type callback) {
    client->asyncGetMap(type, area, nubo::features::location_provider::MapKindSweepMap, callback);
  });
}

CorvantaSweepActionImpl::Rectangle CorvantaSweepActionImpl::getSweepMapArea(MapType type) {
  return awaitRequest<Rectangle>(timing_, [client = client_,
                                           type](Callback<Rectangle>::type callback) {
    // Must name the same map kind as getSweepMap, or the area returned here would not describe the
    // map fetched there.
    client->asyncGetKnownArea(type, nubo::features::location_provider::MapKindSweepMap, callback);
  });
}

std::int32_t CorvantaSweepActionImpl::getSweepTime() {
  return awaitRequest<int>(timing_,
                           [client = client_, id = actionId()](Callback<int>::type callback) {
                             client->asyncGetSweepTimeById(id, callback);
                           });
}

float CorvantaSweepActionImpl::getSweepArea() {
  // Asks for the area of this action by its id, whereas the sweep motion planner's getSweepArea
  // sends a request without an id.
  return awaitRequest<float>(timing_,
                             [client = client_, id = actionId()](Callback<float>::type callback) {
                               client->asyncGetSweepAreaById(id, callback);
                             });
}

}}}  // namespace nubo::robot_platforms::detail
