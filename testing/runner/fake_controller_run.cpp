// Runs one program against a fake controller, for programs built outside the
// tree against the installed package (the consumer test, the example):
//
//   fake_controller_run <address> <program> [arguments...]
//
// Listens on <address>:1445, starts the program and answers what a first
// program asks: the pose, a move to targets, and the move's status (running
// once, then finished). Any other command is answered "unsupported_command".
// Exits 0 when the program exited 0 within two minutes and the controller saw
// a pose request, a move and a status request; 1 otherwise.

#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <atomic>
#include <cstring>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <json/json.h>

#include "core/action_status.h"
#include "core/core_json.h"
#include "core/pose.h"
#include "features/platform_objects.h"
#include "features/platform_objects_json.h"
#include "fake_controller.h"

extern char** environ;

namespace {

using nubo::testing::FakeController;
using nubo::testing::FakeReply;
namespace json = nubo::system::serialization::json;
namespace po = nubo::robot_platforms::detail::objects;

const char* const kMoveCommands[] = {"movetotargets", "moveto", "movewithappendtargets",
                                     "movewithappend"};

Json::Value unsupportedCommand() {
  Json::Value result(Json::objectValue);
  result["code"] = 0;
  result["codestr"] = "unsupported_command";
  return result;
}

// The command of a recorded request frame.
std::string commandOf(const Json::Value& request) {
  if (request.isObject() && request["command"].isString()) return request["command"].asString();
  return "(not a request)";
}

void script(FakeController& fake) {
  const nubo::core::Pose pose(nubo::core::Location(1.5, -2.5, 0.0),
                              nubo::core::Rotation(0.5, 0.0, 0.0));
  fake.answer("getpose", json::Serializer<nubo::core::Pose>::serialize(pose));
  const po::MoveActionInfo move(1, 7, "MoveAction", 1);
  for (const char* command : kMoveCommands) {
    fake.answer(command, json::Serializer<po::MoveActionInfo>::serialize(move));
  }
  auto statusCalls = std::make_shared<std::atomic<int>>(0);
  fake.respond("actionstatus", [statusCalls](const Json::Value& request) {
    const bool first = (*statusCalls)++ == 0;
    return FakeReply::result(
        request, json::Serializer<nubo::core::ActionStatus>::serialize(
                     first ? nubo::core::ActionStatusRunning : nubo::core::ActionStatusFinished));
  });
  fake.respondToOthers(
      [](const Json::Value& request) { return FakeReply::result(request, unsupportedCommand()); });
}

// Starts the program with SIGCHLD unblocked; -1 when it cannot be started.
pid_t start(char** argv) {
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  pid_t pid = -1;
  const int error = posix_spawnp(&pid, argv[0], nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) {
    std::cerr << "fake_controller_run: cannot start " << argv[0] << ": " << std::strerror(error)
              << "\n";
    return -1;
  }
  return pid;
}

// Waits for the program to end, at most `seconds`; its exit status, or -1
// when it was killed or did not end in time (it is killed then).
int waitFor(pid_t pid, const sigset_t& childSignal, int seconds) {
  timespec deadline;
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += seconds;
  for (;;) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      if (WIFEXITED(status)) return WEXITSTATUS(status);
      std::cerr << "fake_controller_run: the program ended by signal " << WTERMSIG(status) << "\n";
      return -1;
    }
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    timespec left;
    left.tv_sec = deadline.tv_sec - now.tv_sec;
    left.tv_nsec = deadline.tv_nsec - now.tv_nsec;
    if (left.tv_nsec < 0) {
      left.tv_nsec += 1000000000L;
      --left.tv_sec;
    }
    if (left.tv_sec < 0) break;
    // Returns on SIGCHLD (the program ended), an interruption or the deadline;
    // waitpid above tells which.
    sigtimedwait(&childSignal, nullptr, &left);
  }
  std::cerr << "fake_controller_run: the program did not end within " << seconds << " s\n";
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: fake_controller_run <address> <program> [arguments...]\n";
    return 2;
  }
  // Blocked before the controller's threads start, so that they inherit the
  // mask and the signal waits for sigtimedwait.
  sigset_t childSignal;
  sigemptyset(&childSignal);
  sigaddset(&childSignal, SIGCHLD);
  pthread_sigmask(SIG_BLOCK, &childSignal, nullptr);

  try {
    FakeController fake(argv[1], 1445);
    script(fake);
    std::cout << "fake controller on " << fake.host() << ":" << fake.port() << std::endl;

    const pid_t pid = start(argv + 2);
    if (pid < 0) return 1;
    const int exitStatus = waitFor(pid, childSignal, 120);

    std::set<std::string> seen;
    std::string sequence;
    for (const Json::Value& request : fake.requests()) {
      const std::string command = commandOf(request);
      seen.insert(command);
      sequence += (sequence.empty() ? "" : " ") + command;
    }
    std::cout << "fake controller: " << fake.connections()
              << " connection(s), requests: " << (sequence.empty() ? "none" : sequence)
              << std::endl;

    bool moved = false;
    for (const char* command : kMoveCommands) moved = moved || seen.count(command) != 0;
    std::vector<std::string> missing;
    if (seen.count("getpose") == 0) missing.push_back("pose request");
    if (!moved) missing.push_back("move to targets");
    if (seen.count("actionstatus") == 0) missing.push_back("action status request");
    for (const std::string& what : missing) {
      std::cerr << "fake_controller_run: the program sent no " << what << "\n";
    }
    if (exitStatus != 0) {
      std::cerr << "fake_controller_run: " << argv[2] << " failed (exit status " << exitStatus
                << ")\n";
    }
    return exitStatus == 0 && missing.empty() ? 0 : 1;
  } catch (const std::exception& e) {
    std::cerr << "fake_controller_run: " << e.what() << "\n";
    return 1;
  }
}
