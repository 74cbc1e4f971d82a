// The controller platform facade against a fake controller on loopback.
//
// FacadeGetPose: sequential synchronous getPose through CorvantaCorePlatform
//   (facade, location provider, blocking wait, TCP client), interleaved in
//   the same loop with the same exchange through the TCP client and the
//   blocking wait alone, and by a minimal blocking socket client (same bytes
//   out, same reply in, same server). "ratio" is facade time over raw-socket
//   time, "client_ratio" client time over raw-socket time.
// LoopbackEcho: one byte to an echoing thread over loopback TCP and back,
//   the machine's own round trip, so that a slow fake controller shows as a
//   raw-socket time well above it.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>
#include <json/json.h>

#include "core/error_handler.h"
#include "fake_controller.h"
#include "nubo/robot_platforms/corvanta_core_platform.h"
#include "nubo/robot_platforms/tcp/corvanta_tcp_client.h"
#include "system/util/async_synchronizer.h"

namespace {

using nubo::core::Pose;
using nubo::robot_platforms::CorvantaCorePlatform;
using nubo::robot_platforms::detail::Callback;
using nubo::robot_platforms::detail::CorvantaErrorHandler;
using nubo::robot_platforms::detail::CorvantaTcpClient;
using nubo::testing::FakeController;
typedef std::chrono::steady_clock Clock;

const char* const kTerminator = "\r\n\r\n";

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

Json::Value poseResult() {
  Json::Value pose(Json::objectValue);
  pose["x"] = 1.25;
  pose["y"] = -3.5;
  pose["z"] = 0.0;
  pose["yaw"] = 0.75;
  pose["pitch"] = 0.0;
  pose["roll"] = 0.0;
  return pose;
}

// One fake controller, one connected facade and one client of its own for
// the whole program.
struct Loopback {
  Loopback() {
    fake.answer("getpose", poseResult());
    platform = CorvantaCorePlatform::connect(fake.host(), fake.port(), 10000);
    client = boost::make_shared<CorvantaTcpClient>();
    const boost::shared_ptr<CorvantaTcpClient> c = client;
    nubo::system::util::awaitFor<nubo::system::util::Void, CorvantaErrorHandler>(
        10000, [c, this](Callback<nubo::system::util::Void>::type done) {
          c->asyncConnect(fake.host(), fake.port(), done);
        });
  }

  Pose clientGetPose() {
    const boost::shared_ptr<CorvantaTcpClient> c = client;
    return nubo::system::util::awaitFor<Pose, CorvantaErrorHandler>(
        30000, [c](Callback<Pose>::type done) { c->asyncGetPose(done); });
  }

  FakeController fake;
  CorvantaCorePlatform platform;
  boost::shared_ptr<CorvantaTcpClient> client;
};

Loopback& loopback() {
  static Loopback* const instance = new Loopback();  // lives until exit
  return *instance;
}

int connectedSocket(const std::string& host, std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  sockaddr_in address;
  std::memset(&address, 0, sizeof address);
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  ::inet_pton(AF_INET, host.c_str(), &address.sin_addr);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    throw std::runtime_error("connect failed");
  }
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return fd;
}

// The baseline: a blocking socket that writes exactly the client's request
// frame and reads the reply frame, without parsing it.
class RawSocketClient {
public:
  RawSocketClient(const std::string& host, std::uint16_t port)
      : fd_(connectedSocket(host, port)), nextId_(1), chunk_(65536) {}
  ~RawSocketClient() { ::close(fd_); }

  // One getpose exchange; returns the reply's size.
  std::size_t getPose() {
    const std::string request =
        "{\"args\":null,\"command\":\"getpose\",\"request_id\":" + std::to_string(nextId_++) +
        "}\n" + kTerminator;
    for (std::size_t sent = 0; sent < request.size();) {
      const ssize_t n = ::send(fd_, request.data() + sent, request.size() - sent, 0);
      if (n <= 0) throw std::runtime_error("send failed");
      sent += static_cast<std::size_t>(n);
    }
    input_.clear();
    std::size_t scanFrom = 0;
    for (;;) {
      const std::size_t at = input_.find(kTerminator, scanFrom);
      if (at != std::string::npos) return at;
      scanFrom = input_.size() >= 3 ? input_.size() - 3 : 0;
      const ssize_t n = ::recv(fd_, chunk_.data(), chunk_.size(), 0);
      if (n <= 0) throw std::runtime_error("recv failed");
      input_.append(chunk_.data(), static_cast<std::size_t>(n));
    }
  }

private:
  int fd_;
  std::uint32_t nextId_;
  std::vector<char> chunk_;
  std::string input_;
};

void FacadeGetPose(benchmark::State& state) {
  Loopback& lb = loopback();
  RawSocketClient raw(lb.fake.host(), lb.fake.port());
  // Warm every path up.
  lb.platform.getPose();
  lb.clientGetPose();
  raw.getPose();
  double facadeSeconds = 0;
  double clientSeconds = 0;
  double rawSeconds = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(lb.platform.getPose());
    const double facade = secondsSince(start);
    const Clock::time_point clientStart = Clock::now();
    benchmark::DoNotOptimize(lb.clientGetPose());
    const double client = secondsSince(clientStart);
    const Clock::time_point rawStart = Clock::now();
    benchmark::DoNotOptimize(raw.getPose());
    const double baseline = secondsSince(rawStart);
    facadeSeconds += facade;
    clientSeconds += client;
    rawSeconds += baseline;
    state.SetIterationTime(facade);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["facade_us"] = facadeSeconds / n * 1e6;
  state.counters["client_us"] = clientSeconds / n * 1e6;
  state.counters["raw_socket_us"] = rawSeconds / n * 1e6;
  state.counters["ratio"] = facadeSeconds / rawSeconds;
  state.counters["client_ratio"] = clientSeconds / rawSeconds;
}
BENCHMARK(FacadeGetPose)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// A thread that echoes every byte it receives on one accepted connection.
class EchoServer {
public:
  EchoServer() : listenFd_(::socket(AF_INET, SOCK_STREAM, 0)), port_(0) {
    sockaddr_in address;
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_port = 0;
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    socklen_t length = sizeof address;
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listenFd_, 1) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      throw std::runtime_error("echo server failed");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] {
      const int fd = ::accept(listenFd_, nullptr, nullptr);
      if (fd < 0) return;
      const int on = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      char byte;
      while (::recv(fd, &byte, 1, 0) == 1 && ::send(fd, &byte, 1, 0) == 1) {
      }
      ::close(fd);
    });
  }
  ~EchoServer() {
    thread_.join();
    ::close(listenFd_);
  }
  std::uint16_t port() const { return port_; }

private:
  int listenFd_;
  std::uint16_t port_;
  std::thread thread_;
};

void LoopbackEcho(benchmark::State& state) {
  EchoServer server;
  const int fd = connectedSocket("127.0.0.1", server.port());
  char byte = 'x';
  double seconds = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    if (::send(fd, &byte, 1, 0) != 1 || ::recv(fd, &byte, 1, 0) != 1) {
      state.SkipWithError("echo failed");
      break;
    }
    const double elapsed = secondsSince(start);
    seconds += elapsed;
    state.SetIterationTime(elapsed);
  }
  ::close(fd);  // ends the echo thread
  state.counters["round_trip_us"] = seconds / static_cast<double>(state.iterations()) * 1e6;
}
BENCHMARK(LoopbackEcho)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
