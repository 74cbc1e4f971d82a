// What a reply of many small values costs on either transport: a 60 MiB
// well-formed reply of zeros (far within the 64 MiB frame and body limits,
// but some 3 GiB once parsed whole) fails as parse invalid, soon and without
// that memory, and a disconnect meanwhile is not held up by it.
//
// The client runs in a child process forked before the test makes a thread,
// so that its peak memory is its own; the fake peer runs in the test's
// process. Both read the same monotonic clock.

#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fake_agent.h"
#include "fake_controller.h"
#include "nubo/robot_platforms/agent/corvanta_agent_platform.h"
#include "nubo/robot_platforms/agent/corvanta_https_client.h"
#include "nubo/robot_platforms/corvanta_core_platform.h"
#include "process_status.h"
#include "system/serialization/json/json_convert.h"
#include "system_feature_test_support.h"

namespace {

using nubo::robot_platforms::CorvantaAgentPlatform;
using nubo::robot_platforms::CorvantaCorePlatform;
using nubo::robot_platforms::detail::CorvantaHttpsClient;
using nubo::testing::FakeAgent;
using nubo::testing::FakeController;
using nubo::testing::FakeHttpReply;
using nubo::testing::FakeReply;
using nubo::testing::Thrown;
using nubo::testing::thrownBy;
namespace json = nubo::system::serialization::json;
typedef std::chrono::steady_clock Clock;

const std::size_t kReplyBytes = 60u << 20;
const std::size_t kMiB = 1u << 20;

// The bounds: natively the reply is refused within 2 s of its last byte
// (some 0.1 s in fact) and a disconnect meanwhile returns within 1 s; the
// sanitizer and emulator legs are given more (the thread sanitizer's
// instrumented byte loops take some 8 s for the controller's reply). The
// reply costs at most 256 MiB beyond what the client held before it; under
// a sanitizer the resident figures hold its shadow memory and the
// quarantine of freed blocks, so there they are reported, not bounded.
#if defined(__SANITIZE_THREAD__)
const std::chrono::milliseconds kFailsWithin(60000);
const std::chrono::milliseconds kDisconnectsWithin(5000);
const bool kMemoryIsBounded = false;
#elif defined(__SANITIZE_ADDRESS__)
const std::chrono::milliseconds kFailsWithin(10000);
const std::chrono::milliseconds kDisconnectsWithin(5000);
const bool kMemoryIsBounded = false;
#elif defined(__arm__)  // under qemu-arm
const std::chrono::milliseconds kFailsWithin(10000);
const std::chrono::milliseconds kDisconnectsWithin(5000);
const bool kMemoryIsBounded = true;
#else
const std::chrono::milliseconds kFailsWithin(2000);
const std::chrono::milliseconds kDisconnectsWithin(1000);
const bool kMemoryIsBounded = true;
#endif
const std::size_t kCostsAtMost = 256u * kMiB;

// `head`, then "[0,0,...,0]" making the whole kReplyBytes long, then `tail`.
std::string zerosReply(const std::string& head, const std::string& tail) {
  std::string text;
  text.reserve(kReplyBytes);
  text += head;
  text += '[';
  while (text.size() + 2 + 1 + tail.size() < kReplyBytes) text += "0,";
  text += "0]";
  text += tail;
  return text;
}

long long nanosecondsOf(Clock::time_point at) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count();
}

// What the client saw: what its call threw, when, and its memory.
struct ClientReport {
  bool complete = false;
  std::string thrown;            // the exception's class name
  long long failedAt = 0;        // nanoseconds of the steady clock
  long long residentBefore = 0;  // bytes, before the request
  long long peakResident = 0;    // bytes, the process's peak
};

// A client in a child process: it waits for the peer's port, runs `call`
// against it and reports. The child is forked at construction, before the
// test starts a thread.
class ClientProcess {
public:
  typedef std::function<void(std::uint16_t port)> Call;

  explicit ClientProcess(const Call& call) : pid_(-1) {
    int toChild[2];
    int toParent[2];
    if (::pipe(toChild) != 0 || ::pipe(toParent) != 0) return;
    std::fflush(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(toChild[1]);
      ::close(toParent[0]);
      runChild_(toChild[0], toParent[1], call);
    }
    ::close(toChild[0]);
    ::close(toParent[1]);
    toChild_ = toChild[1];
    fromChild_ = toParent[0];
  }

  ~ClientProcess() {
    if (pid_ <= 0) return;
    ::close(toChild_);
    ::close(fromChild_);
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
    }
  }

  bool started() const { return pid_ > 0; }

  void start(std::uint16_t port) {
    const std::string line = std::to_string(port) + "\n";
    (void)!::write(toChild_, line.data(), line.size());
  }

  // The child's report, waited for at most `timeout`, and its exit.
  ClientReport report(std::chrono::milliseconds timeout) {
    ClientReport result;
    std::string text;
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
      const long long left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return result;
      pollfd ready{fromChild_, POLLIN, 0};
      const int polled = ::poll(&ready, 1, static_cast<int>(left));
      if (polled < 0 && errno == EINTR) continue;
      if (polled <= 0) return result;
      char buffer[256];
      const ssize_t got = ::read(fromChild_, buffer, sizeof buffer);
      if (got <= 0) break;
      text.append(buffer, static_cast<std::size_t>(got));
    }
    int status = 0;
    if (::waitpid(pid_, &status, 0) != pid_ || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      return result;
    }
    pid_ = -1;
    std::istringstream fields(text);
    result.complete = static_cast<bool>(fields >> result.thrown >> result.failedAt >>
                                        result.residentBefore >> result.peakResident);
    return result;
  }

private:
  [[noreturn]] static void runChild_(int in, int out, const Call& call) {
    std::string port;
    char c = 0;
    while (::read(in, &c, 1) == 1 && c != '\n') port += c;
    std::ostringstream report;
    try {
      const long long before = static_cast<long long>(nubo::testing::residentBytes());
      const Thrown thrown = thrownBy([&] { call(static_cast<std::uint16_t>(std::stoi(port))); });
      const long long failedAt = nanosecondsOf(Clock::now());
      report << (thrown.type.empty() ? "nothing" : thrown.type) << ' ' << failedAt << ' ' << before
             << ' ' << nubo::testing::peakResidentBytes() << '\n';
    } catch (...) {
      ::_exit(2);
    }
    const std::string text = report.str();
    const bool written =
        ::write(out, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::_exit(written ? 0 : 3);
  }

  pid_t pid_;
  int toChild_ = -1;
  int fromChild_ = -1;
};

void expectCheapFailure(const ClientReport& report, Clock::time_point lastByteSent) {
  ASSERT_TRUE(report.complete) << "the client process did not report";
  EXPECT_EQ("ParseInvalidException", report.thrown);
  const std::chrono::nanoseconds took(report.failedAt - nanosecondsOf(lastByteSent));
  const long long cost = report.peakResident - report.residentBefore;
  std::cout << "reply of " << kReplyBytes / kMiB << " MiB: failed "
            << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
            << " ms after its last byte was sent; peak resident " << report.peakResident / kMiB
            << " MiB, " << cost / static_cast<long long>(kMiB) << " MiB above the "
            << report.residentBefore / kMiB << " MiB before the request" << std::endl;
  EXPECT_LT(took, kFailsWithin);
  if (kMemoryIsBounded) {
    EXPECT_LT(cost, static_cast<long long>(kCostsAtMost));
  }
}

TEST(ReplyCost, ControllerReplyOfSixtyMebibytesOfZerosFailsAsParseInvalidSoonAndSmall) {
  ClientProcess client([](std::uint16_t port) {
    CorvantaCorePlatform platform = CorvantaCorePlatform::connect("127.0.0.1", port, 10000);
    try {
      platform.getPose();
    } catch (...) {
      platform.disconnect();
      throw;
    }
  });
  ASSERT_TRUE(client.started());
  FakeController fake;
  fake.respond("getpose", [](const Json::Value& request) {
    const std::string id = std::to_string(json::toUInt(json::member(request, "request_id")));
    return FakeReply::raw(zerosReply("{\"request_id\":" + id + ",\"result\":", "}") + "\r\n\r\n");
  });
  client.start(fake.port());
  ASSERT_TRUE(fake.waitForRequests(1, std::chrono::seconds(60)));
  ASSERT_TRUE(fake.waitForOutput(std::chrono::seconds(120)));
  const Clock::time_point sent = Clock::now();
  expectCheapFailure(client.report(std::chrono::seconds(120)), sent);
}

const char* const kPosePath = "/corvanta/locationprovider/pose";

FakeHttpReply zerosBody() {
  FakeHttpReply reply(200);
  reply.header("Content-Type", "application/json").body(zerosReply("", "")).closeAfter();
  return reply;
}

TEST(ReplyCost, AgentReplyOfSixtyMebibytesOfZerosFailsAsParseInvalidSoonAndSmall) {
  const std::string caFile = FakeAgent::caFile();
  ClientProcess client([&caFile](std::uint16_t port) {
    CorvantaHttpsClient::setDefaultCaPath(caFile);
    CorvantaAgentPlatform platform = CorvantaAgentPlatform::connect("127.0.0.1", port);
    try {
      platform.getPose();
    } catch (...) {
      platform.disconnect();
      throw;
    }
  });
  ASSERT_TRUE(client.started());
  FakeAgent agent;
  agent.answer("GET", kPosePath, zerosBody());
  client.start(agent.port());
  // The agent closes the connection once the whole reply is written.
  ASSERT_TRUE(agent.waitForRequests(1, std::chrono::seconds(60)));
  ASSERT_TRUE(agent.waitForDisconnects(1, std::chrono::seconds(120)));
  const Clock::time_point sent = Clock::now();
  expectCheapFailure(client.report(std::chrono::seconds(120)), sent);
}

TEST(ReplyCost, AgentDisconnectWhileSuchAReplyIsDecodedReturnsAtOnce) {
  CorvantaHttpsClient::setDefaultCaPath(FakeAgent::caFile());
  FakeAgent agent;
  agent.answer("GET", kPosePath, zerosBody());
  CorvantaAgentPlatform platform = CorvantaAgentPlatform::connect(agent.host(), agent.port());
  Thrown thrown;
  std::thread caller([&] { thrown = thrownBy([&] { platform.getPose(); }); });
  ASSERT_TRUE(agent.waitForDisconnects(1, std::chrono::seconds(120)));
  // The reply is in the client's hands now: it decodes it, or has.
  const Clock::time_point start = Clock::now();
  platform.disconnect();
  const Clock::duration took = Clock::now() - start;
  caller.join();
  std::cout << "disconnect took "
            << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms"
            << std::endl;
  EXPECT_LT(took, kDisconnectsWithin);
  // Refused, or ended by the disconnect if it came first.
  EXPECT_TRUE(thrown.type == "ParseInvalidException" || thrown.type == "ConnectionFailException")
      << thrown.type << ": " << thrown.message;
}

}  // namespace
