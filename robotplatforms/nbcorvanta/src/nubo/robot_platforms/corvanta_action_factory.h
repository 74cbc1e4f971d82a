#ifndef NUBO_ROBOT_PLATFORMS_CORVANTA_ACTION_FACTORY_H
#define NUBO_ROBOT_PLATFORMS_CORVANTA_ACTION_FACTORY_H

#include <boost/shared_ptr.hpp>

#include "features/actions/move_action.h"
#include "features/platform_objects.h"
#include "nubo/robot_platforms/corvanta_request_timing.h"
#include "nubo/robot_platforms/tcp/corvanta_async_client.h"

namespace nubo { namespace robot_platforms {

class CorvantaCorePlatform;

namespace detail {

// Turns the identity of an action that the robot reports (id, name, type)
// into an action handle over the client, and back.
//
// By action type:
//   0                            the empty action (CorvantaEmptyActionImpl)
//   1 "MoveAction", 2 "RotateAction", 3 "BackHomeAction",
//   6 "KeypointsMoveAction", 7 "RecoverLocalizationAction"
//                                a move action with that name
//   4 "SweepAction", 5 "SweepSpotAction", 9 "SweepFollowPathAction",
//   10 "SweepRegionAction"       a sweep action with that name
// For these types the identity's own name plays no part. For type 8, or any
// other value, the identity's name decides: "SweepAction" gives a sweep
// action, any other non-empty name a move action of that name, and the empty
// name a handle without implementation (isEmpty() true, every other
// operation throws OperationFailException "empty handle").
class CorvantaActionFactory {
public:
  // The action of `info` over `client`; its requests wait as `timing` says.
  static nubo::actions::MoveAction constructAction(
      boost::shared_ptr<CorvantaAsyncClient> client, const objects::MoveActionInfo& info,
      const CorvantaRequestTiming& timing = CorvantaRequestTiming());

  // The action of `info` over the controller platform's TCP client. The
  // facade must hold a platform (one from connect, or a copy of one):
  // OperationFailException "empty handle" otherwise.
  static nubo::actions::MoveAction constructAction(CorvantaCorePlatform platform,
                                                   const objects::MoveActionInfo& info);

  // The identity of an action, without a request: id 0, empty name and type
  // 0 for a handle without implementation; otherwise the action's id and
  // name with the type found from the name ("RotateAction" 2,
  // "BackHomeAction" 3, "SweepAction" 4, "SweepSpotAction" 5,
  // "SweepRegionAction" 10, "SweepFollowPathAction" 9, "MoveAction" 1, any
  // other name 8, which constructAction maps back by the name). The time
  // stamp is 0.
  static objects::MoveActionInfo constructMoveActionInfo(nubo::actions::MoveAction action);

private:
  CorvantaActionFactory() = delete;
};

}  // namespace detail
}}  // namespace nubo::robot_platforms

#endif
