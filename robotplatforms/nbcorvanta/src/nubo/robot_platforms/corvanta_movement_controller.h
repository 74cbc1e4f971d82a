#ifndef NUBO_ROBOT_PLATFORMS_CORVANTA_MOVEMENT_CONTROLLER_H
#define NUBO_ROBOT_PLATFORMS_CORVANTA_MOVEMENT_CONTROLLER_H

#include <boost/shared_ptr.hpp>

#include "features/movement_controller/movement_controller.h"
#include "nubo/robot_platforms/corvanta_request_timing.h"
#include "nubo/robot_platforms/tcp/corvanta_async_client.h"

namespace nubo { namespace robot_platforms {

// The movement switch of a robot over a transport client: each operation is
// one request ("setmovementenable" / "getmovementenable" on the controller)
// and a blocking wait. Nothing is remembered: every call asks the robot.
// Failures reach the caller as the wait reports them
// (ConnectionTimeOutException "connection timeout" when no answer came in
// time, the exception of CorvantaErrorHandler for a failed request); false is
// the robot's answer. No lock: both operations may run on several threads at
// once.
class CorvantaMovementController : public nubo::features::MovementController {
public:
  // Keeps the client; sends nothing. An empty client pointer:
  // InvalidArgumentsException "no transport client".
  explicit CorvantaMovementController(
      boost::shared_ptr<detail::CorvantaAsyncClient> client,
      const detail::CorvantaRequestTiming& timing = detail::CorvantaRequestTiming());
  ~CorvantaMovementController() override;

  bool setMovementEnable(bool enable) override;
  bool getMovementEnable() override;

private:
  const boost::shared_ptr<detail::CorvantaAsyncClient> client_;
  const detail::CorvantaRequestTiming timing_;
};

}}  // namespace nubo::robot_platforms

#endif
