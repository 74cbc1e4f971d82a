// The installed package seen from an application: its version, both
// platforms linked from the installed static libraries, the exceptions
// caught by their types, and a session with the fake controller that
// fake_controller_run plays (pose, a move, its status, the end).
//
//   nbsdk_consumer <fake controller address>
//
// Prints every failed check and exits 1 when there is one.

#include <algorithm>
#include <functional>
#include <iostream>
#include <string>

#include "core/exceptions.h"
#include "nubo/robot_platforms/agent/corvanta_agent_platform.h"
#include "nubo/robot_platforms/corvanta_core_platform.h"

namespace {

namespace rp = nubo::robot_platforms;

int failures = 0;

void check(bool ok, const std::string& what) {
  if (!ok) {
    std::cerr << "FAILED: " << what << "\n";
    ++failures;
  }
}

// Whether `call` throws an E, and nothing else.
template <class E>
bool throwsA(const std::function<void()>& call, const std::string& what) {
  try {
    call();
  } catch (const E&) {
    return true;
  } catch (const std::exception& e) {
    std::cerr << what << ": " << e.what() << "\n";
    return false;
  }
  std::cerr << what << ": nothing thrown\n";
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: nbsdk_consumer <fake controller address>\n";
    return 2;
  }
  const std::string host = argv[1];

  // The package's version is the SDK's: "<version>" or "<version>_<suffix>".
  const std::string packageVersion = NBSDK_PACKAGE_VERSION;
  const std::string sdkVersion = rp::CorvantaCorePlatform().getSDKVersion();
  const std::string suffix = sdkVersion.substr(std::min(packageVersion.size(), sdkVersion.size()));
  check(sdkVersion.compare(0, packageVersion.size(), packageVersion) == 0 &&
            (suffix.empty() || suffix[0] == '_'),
        "SDK version \"" + sdkVersion + "\" is package version " + packageVersion);
  // The agent platform comes from the same package (and brings the HTTPS
  // engine's libraries through it).
  check(rp::CorvantaAgentPlatform().getSDKVersion() == sdkVersion,
        "both platforms report one SDK version");

  // Nothing listens on the next port: refused at once.
  check(throwsA<rp::ConnectionFailException>(
            [&] { rp::CorvantaCorePlatform::connect(host, 1446, 10000); }, "connect to 1446"),
        "a refused connect throws ConnectionFailException");

  try {
    rp::CorvantaCorePlatform robot = rp::CorvantaCorePlatform::connect(host, 1445, 10000);
    const nubo::core::Pose pose = robot.getPose();
    check(pose.x() == 1.5 && pose.y() == -2.5 && pose.yaw() == 0.5, "the controller's pose");

    nubo::actions::MoveAction move =
        robot.moveTo(nubo::core::Location(pose.x() + 0.5, pose.y(), 0.0), false, false);
    check(move.getActionId() == 7, "the move's action id");
    check(move.waitUntilDone() == nubo::core::ActionStatusFinished, "the move finishes");

    check(throwsA<rp::UnsupportedCommandException>([&] { robot.getBatteryPercentage(); },
                                                   "getBatteryPercentage"),
          "a command the controller refuses throws UnsupportedCommandException");

    robot.disconnect();
    check(throwsA<rp::ConnectionFailException>([&] { robot.getPose(); }, "getPose after the end"),
          "after disconnect a request throws ConnectionFailException");
  } catch (const std::exception& e) {
    check(false, std::string("the session: ") + e.what());
  }

  if (failures == 0) std::cout << "nbsdk_consumer: every check passed (SDK " << sdkVersion << ")\n";
  return failures == 0 ? 0 : 1;
}
