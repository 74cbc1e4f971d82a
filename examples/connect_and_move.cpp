// A first program: connects to a robot's controller, reads where the robot
// is, moves it half a metre along x, waits for the move to end and
// disconnects.
//
//   connect_and_move <controller address> [port, 1445 by default]
//
// Every operation is synchronous and reports a failure as an exception of
// namespace nubo::robot_platforms (core/exceptions.h), each with its class
// name and message.

#include <cstdlib>
#include <iostream>
#include <string>

#include "core/exceptions.h"
#include "nubo/robot_platforms/corvanta_core_platform.h"

namespace rp = nubo::robot_platforms;

// What an action's final status (from waitUntilDone) says.
const char* endText(nubo::core::ActionStatus status) {
  switch (status) {
    case nubo::core::ActionStatusFinished:
      return "finished";
    case nubo::core::ActionStatusStopped:
      return "stopped";
    default:
      return "failed";
  }
}

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: connect_and_move <controller address> [port]\n";
    return 2;
  }
  const std::string host = argv[1];
  const int port = argc > 2 ? std::atoi(argv[2]) : 1445;

  try {
    // Waits at most 10 s for the connection.
    rp::CorvantaCorePlatform robot = rp::CorvantaCorePlatform::connect(host, port, 10000);
    std::cout << "connected to " << host << ":" << port << ", SDK " << robot.getSDKVersion()
              << "\n";

    const nubo::core::Pose pose = robot.getPose();
    std::cout << "robot at x " << pose.x() << " m, y " << pose.y() << " m, facing " << pose.yaw()
              << " rad\n";

    // One target, not appended to a move under way, not a milestone.
    const nubo::core::Location target(pose.x() + 0.5, pose.y(), 0.0);
    nubo::actions::MoveAction move = robot.moveTo(target, false, false);
    std::cout << "move " << move.getActionId() << " started\n";

    // Asks for the action's status once a second until it has ended.
    const nubo::core::ActionStatus status = move.waitUntilDone();
    std::cout << "move ended: " << endText(status) << "\n";

    // Final: the connection ends for every copy of `robot` and every handle
    // taken from it, and later calls fail. It also ends when the last of
    // them is gone.
    robot.disconnect();
    return status == nubo::core::ActionStatusFinished ? EXIT_SUCCESS : EXIT_FAILURE;
  } catch (const rp::ConnectionFailException& e) {
    // Refused, unreachable, not resolved, or the connection was lost.
    std::cerr << "no connection: " << e.getMessage() << "\n";
  } catch (const rp::ConnectionTimeOutException& e) {
    // No connection within 10 s, or a request unanswered for 30 s.
    std::cerr << "no answer in time: " << e.getMessage() << "\n";
  } catch (const nubo::system::detail::ExceptionBase& e) {
    // Any other refusal or failure: every exception class of the library
    // derives from this one.
    std::cerr << e.getClassName() << ": " << e.getMessage() << "\n";
  } catch (const std::exception& e) {
    std::cerr << "failed: " << e.what() << "\n";
  }
  return EXIT_FAILURE;
}
