/*
 * Turns the movement switch into blocking calls: each operation hands awaitRequest a lambda that
 * starts one asynchronous client request, and returns the bool that completes it.
 */
#include "nubo/robot_platforms/corvanta_movement_controller.h"

#include <utility>

namespace nubo { namespace robot_platforms {

using detail::Callback;

// The check runs while client_ is initialised, so an empty pointer throws before an object exists
// and neither operation has to test client_ again.
CorvantaMovementController::CorvantaMovementController(
    boost::shared_ptr<detail::CorvantaAsyncClient> client,
    const detail::CorvantaRequestTiming& timing)
    : client_(detail::checkedClient(std::move(client))), timing_(timing) {}

CorvantaMovementController::~CorvantaMovementController() {}

bool CorvantaMovementController::setMovementEnable(bool enable) {
  // The lambda holds copies of the client pointer and of enable, so it refers to nothing in this
  // object.
  return detail::awaitRequest<bool>(timing_,
                                    [client = client_, enable](Callback<bool>::type callback) {
                                      client->asyncSetMovementEnable(enable, callback);
                                    });
}

bool CorvantaMovementController::getMovementEnable() {
  return detail::awaitRequest<bool>(timing_, [client = client_](Callback<bool>::type callback) {
    client->asyncGetMovementEnable(callback);
  });
}

}}  // namespace nubo::robot_platforms
