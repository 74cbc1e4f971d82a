// The controller client against a fast loopback server.
//
// The server (FastServer below) answers every request at once: one thread per
// connection reads whatever requests are available, answers each without a
// JSON parse and writes the answers of one read in one batch, with Nagle off.
// It is not the test fixture (the fake controller records and scripts every
// frame, which makes it slower than the client it would measure). Its own
// figures are printed beside the client's: the raw client's round trip next
// to the machine's plain loopback round trip (a one-byte echo), and 16 raw
// connections against one, so that a slow server would show.
//
// GetPoseRoundTrip: sequential synchronous getPose through the client and the
//   blocking wait, interleaved with the same exchange by a minimal blocking
//   socket client (same bytes out, same reply in, same server) and by the
//   hand-off reference: the raw socket read by a thread of its own that hands
//   each reply to the caller through a condition variable, as the client's
//   input/output thread does, once with a caller that parks at once and once
//   with one that watches its flag for up to 300 µs first ("handoff_us",
//   "handoff_spin_us"); "ratio" is client time over raw-socket time;
//   "io_switches_per_call" the context switches of the client's
//   input/output thread per call; "caller_cpu_us_per_call" the calling
//   thread's time on a CPU per client call.
// DelayedGetPose: sequential getPose against the fake controller answering
//   each request after 2 ms (a link with 2 ms round trips): time per call and
//   the time on a CPU per call of the calling thread, of the client's
//   input/output thread and of the whole process (the fake controller's
//   threads included).
// ConcurrentGetPose/N: N threads making synchronous getPose calls at once
//   over one connection; requests per second, and for N > 1 against N = 1.
// RawConcurrentGetPose/N: the same with N raw connections, one per thread.
// GetMapRoundTrip/bytes: a getMap whose reply holds that many cells, through
//   the client and the blocking wait, interleaved with the same exchange by
//   the raw socket (no parsing) and with a JsonCpp parse of the same reply
//   text alone; "overhead_vs_parse" is (client - raw) / parse per cell byte.
// GetMapDecode/bytes: the client's decoding of the same reply frame (JSON
//   parse, envelope, map form with base64 and run-length decoding), against
//   memcpy of the same frame bytes, interleaved.
//
// The cells look random (the worst case of the run-length coding), so a
// reply frame is about 4/3 of the cells; 47 MiB of cells is the largest map
// whose frame stays below the client's 64 MiB frame limit.
//
// The C library hands blocks above its mapping threshold (which adapts, up
// to 32 MiB) out as fresh mappings and unmaps them when freed, so only the
// large sizes would pay first-touch page faults on every iteration while the
// small ones reuse warm heap memory. To
// compare like with like, the program keeps every block in the heap
// (mallopt below); run with NBSDK_BENCH_COLD_HEAP=1 to keep the C library's
// defaults.

#include <arpa/inet.h>
#include <dirent.h>
#include <malloc.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>
#include <json/json.h>

#include "core/core_json.h"
#include "fake_controller.h"
#include "proc_usage.h"
#include "core/error_handler.h"
#include "features/location_provider/bitmap_map.h"
#include "features/map_json.h"
#include "nubo/robot_platforms/tcp/corvanta_tcp_client.h"
#include "nubo/robot_platforms/tcp/corvanta_tcp_message.h"
#include "nubo/robot_platforms/tcp/response_handler.h"
#include "system/serialization/json/json_convert.h"
#include "system/util/async_synchronizer.h"

namespace {

using nubo::core::Pose;
using nubo::robot_platforms::detail::Callback;
using nubo::robot_platforms::detail::CorvantaErrorHandler;
using nubo::robot_platforms::detail::CorvantaTcpClient;
namespace json = nubo::system::serialization::json;
namespace lp = nubo::features::location_provider;
typedef std::chrono::steady_clock Clock;
typedef nubo::core::detail::_Rectangle<Eigen::Matrix<float, 2, 1, 0, 2, 1> > Rectangle;

const char* const kTerminator = "\r\n\r\n";
const char* const kPoseText =
    "{\"pitch\":0.0,\"roll\":0.0,\"x\":1.25,\"y\":-3.5,\"yaw\":0.75,\"z\":0.0}";

// See the note at the top.
const bool kWarmHeap = [] {
  const char* cold = std::getenv("NBSDK_BENCH_COLD_HEAP");
  if (cold != nullptr && cold[0] == '1') return false;
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  return true;
}();

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void writeAll(int fd, const char* data, std::size_t size) {
  while (size != 0) {
    const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n <= 0) throw std::runtime_error("send failed");
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

int connectTo(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  sockaddr_in address;
  std::memset(&address, 0, sizeof address);
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    throw std::runtime_error("connect failed");
  }
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return fd;
}

// A listening socket on 127.0.0.1 and a port of the system's choosing, with
// one thread per accepted connection running `serve(fd)`. The threads end
// with the process.
class LoopbackListener {
public:
  template <class Serve>
  explicit LoopbackListener(Serve serve) : fd_(::socket(AF_INET, SOCK_STREAM, 0)), port_(0) {
    if (fd_ < 0) throw std::runtime_error("socket failed");
    sockaddr_in address;
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd_, 64) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      throw std::runtime_error("listen failed");
    }
    port_ = ntohs(address.sin_port);
    const int listening = fd_;
    std::thread([listening, serve] {
      for (;;) {
        const int fd = ::accept(listening, nullptr, nullptr);
        if (fd < 0) return;
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        std::thread([fd, serve] {
          try {
            serve(fd);
          } catch (const std::exception&) {
          }
          ::close(fd);
        }).detach();
      }
    }).detach();
  }
  std::uint16_t port() const { return port_; }

private:
  int fd_;
  std::uint16_t port_;
};

// The controller stand-in: answers "getpose" with a fixed pose and
// "getmapdata" with the map reply set last, at once, in batches.
class FastServer {
public:
  FastServer() : listener_([this](int fd) { serve(fd); }) {}

  std::uint16_t port() const { return listener_.port(); }
  const std::string& host() const { return host_; }

  // The reply text after "request_id": N of every getmapdata answer.
  void setMapTail(const std::shared_ptr<const std::string>& tail) {
    std::lock_guard<std::mutex> lock(mutex_);
    mapTail_ = tail;
  }

private:
  void serve(int fd) {
    std::vector<char> chunk(1 << 20);
    std::string input;
    std::string output;
    for (;;) {
      const ssize_t n = ::recv(fd, chunk.data(), chunk.size(), 0);
      if (n <= 0) return;
      input.append(chunk.data(), static_cast<std::size_t>(n));
      std::size_t from = 0;
      output.clear();
      for (;;) {
        const std::size_t at = input.find(kTerminator, from);
        if (at == std::string::npos) break;
        answer(input, from, at, output, fd);
        from = at + 4;
      }
      input.erase(0, from);
      if (!output.empty()) writeAll(fd, output.data(), output.size());
    }
  }

  // Appends the answer to the request in input[from, end) to `output`;
  // a large answer is written at once.
  void answer(const std::string& input, std::size_t from, std::size_t end, std::string& output,
              int fd) {
    static const std::string kId = "\"request_id\":";
    static const std::string kCommand = "\"command\":\"";
    const std::size_t id = input.rfind(kId, end);
    const std::size_t command = input.rfind(kCommand, end);
    if (id == std::string::npos || id < from || command == std::string::npos || command < from) {
      return;
    }
    std::size_t idEnd = id + kId.size();
    while (idEnd < end && input[idEnd] >= '0' && input[idEnd] <= '9') ++idEnd;
    output += "{\"request_id\":";
    output.append(input, id + kId.size(), idEnd - id - kId.size());
    const std::size_t name = command + kCommand.size();
    if (input.compare(name, 11, "getmapdata\"") == 0) {
      std::shared_ptr<const std::string> tail;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        tail = mapTail_;
      }
      writeAll(fd, output.data(), output.size());
      output.clear();
      if (tail) writeAll(fd, tail->data(), tail->size());
      return;
    }
    output += ",\"result\":";
    output += kPoseText;
    output += "}\r\n\r\n";
  }

  const std::string host_ = "127.0.0.1";
  std::mutex mutex_;
  std::shared_ptr<const std::string> mapTail_;
  LoopbackListener listener_;  // last: its threads use the fields above
};

// The machine's plain loopback round trip: one byte out, one byte back.
class EchoServer {
public:
  EchoServer()
      : listener_([](int fd) {
          char byte;
          while (::recv(fd, &byte, 1, 0) == 1) writeAll(fd, &byte, 1);
        }) {}
  std::uint16_t port() const { return listener_.port(); }

private:
  LoopbackListener listener_;
};

// What the client's input/output threads (named "TcpClient") have done so
// far, from /proc: context switches (voluntary or not) and time on a CPU.
struct IoThreadUsage {
  long switches = 0;
  double cpuSeconds = 0;
};

IoThreadUsage ioThreadUsage() {
  IoThreadUsage usage;
  DIR* tasks = ::opendir("/proc/self/task");
  if (tasks == nullptr) return usage;
  while (dirent* entry = ::readdir(tasks)) {
    if (entry->d_name[0] == '.') continue;
    const std::string dir = std::string("/proc/self/task/") + entry->d_name;
    std::ifstream comm(dir + "/comm");
    std::string name;
    std::getline(comm, name);
    if (name != "TcpClient") continue;
    std::ifstream status(dir + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.find("ctxt_switches:") != std::string::npos) {
        usage.switches += std::atol(line.c_str() + line.find(':') + 1);
      }
    }
    usage.cpuSeconds += bench::cpuSecondsOf(dir);
  }
  ::closedir(tasks);
  return usage;
}

long ioThreadSwitches() { return ioThreadUsage().switches; }

// One fast server and one connected client for the whole program.
struct Loopback {
  Loopback() : client(boost::make_shared<CorvantaTcpClient>()) {
    const boost::shared_ptr<CorvantaTcpClient> c = client;
    nubo::system::util::awaitFor<nubo::system::util::Void, CorvantaErrorHandler>(
        10000, [c, this](Callback<nubo::system::util::Void>::type done) {
          c->asyncConnect(server.host(), server.port(), done);
        });
  }

  Pose getPose() {
    const boost::shared_ptr<CorvantaTcpClient> c = client;
    return nubo::system::util::awaitFor<Pose, CorvantaErrorHandler>(
        30000, [c](Callback<Pose>::type done) { c->asyncGetPose(done); });
  }

  FastServer server;
  EchoServer echo;
  boost::shared_ptr<CorvantaTcpClient> client;
};

Loopback& loopback() {
  static Loopback* const instance = new Loopback();  // lives until exit
  return *instance;
}

// The baseline: a blocking socket that writes exactly the client's request
// frame and reads the reply frame, without parsing it.
class RawSocketClient {
public:
  explicit RawSocketClient(std::uint16_t port)
      : fd_(connectTo(port)), nextId_(1), chunk_(1 << 20) {}
  ~RawSocketClient() { ::close(fd_); }

  // One getpose exchange; returns the reply's size.
  std::size_t getPose() { return exchange("getpose", "null"); }

  // Writes one request frame and reads the reply frame; returns its size.
  std::size_t exchange(const std::string& command, const std::string& args) {
    const std::string request = "{\"args\":" + args + ",\"command\":\"" + command +
                                "\",\"request_id\":" + std::to_string(nextId_++) + "}\n" +
                                kTerminator;
    writeAll(fd_, request.data(), request.size());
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

// The hand-off reference: the raw client's exchange, but the reply is read by
// a thread of its own, which hands it to the caller through a condition
// variable (one wake-up per reply), as the client's input/output thread
// does. With a spin, the caller watches the count of replies for up to that
// long before it parks.
class HandOffClient {
public:
  HandOffClient(std::uint16_t port, std::chrono::nanoseconds spin)
      : fd_(connectTo(port)),
        spin_(spin),
        nextId_(1),
        answered_(0),
        sleeping_(false),
        reader_([this] { read(); }) {}
  ~HandOffClient() {
    ::shutdown(fd_, SHUT_RDWR);
    reader_.join();
    ::close(fd_);
  }

  void getPose() {
    const std::uint64_t ticket = nextId_;
    const std::string request = "{\"args\":null,\"command\":\"getpose\",\"request_id\":" +
                                std::to_string(nextId_++) + "}\n" + kTerminator;
    writeAll(fd_, request.data(), request.size());
    if (spin_.count() > 0) {
      const Clock::time_point end = Clock::now() + spin_;
      while (answered_.load(std::memory_order_acquire) < ticket && Clock::now() < end) {
      }
    }
    std::unique_lock<std::mutex> lock(mutex_);
    sleeping_ = true;
    answered_changed_.wait(lock, [&] { return answered_.load() >= ticket; });
    sleeping_ = false;
  }

private:
  void read() {
    std::vector<char> chunk(1 << 16);
    std::string input;
    for (;;) {
      const ssize_t n = ::recv(fd_, chunk.data(), chunk.size(), 0);
      if (n <= 0) return;
      input.append(chunk.data(), static_cast<std::size_t>(n));
      std::size_t from = 0;
      std::uint64_t frames = 0;
      for (;;) {
        const std::size_t at = input.find(kTerminator, from);
        if (at == std::string::npos) break;
        ++frames;
        from = at + 4;
      }
      input.erase(0, from);
      if (frames == 0) continue;
      bool wake = false;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        answered_.fetch_add(frames, std::memory_order_release);
        wake = sleeping_;
      }
      if (wake) answered_changed_.notify_all();
    }
  }

  int fd_;
  const std::chrono::nanoseconds spin_;
  std::uint64_t nextId_;
  std::atomic<std::uint64_t> answered_;
  bool sleeping_;  // mutex_
  std::mutex mutex_;
  std::condition_variable answered_changed_;
  std::thread reader_;
};

// One byte to the echo server and back.
double echoRoundTrip(int fd) {
  const Clock::time_point start = Clock::now();
  char byte = 'e';
  writeAll(fd, &byte, 1);
  if (::recv(fd, &byte, 1, 0) != 1) throw std::runtime_error("echo failed");
  return secondsSince(start);
}

void GetPoseRoundTrip(benchmark::State& state) {
  Loopback& lb = loopback();
  RawSocketClient raw(lb.server.port());
  HandOffClient handOff(lb.server.port(), std::chrono::nanoseconds(0));
  HandOffClient handOffSpin(lb.server.port(), std::chrono::microseconds(300));
  const int echo = connectTo(lb.echo.port());
  for (int i = 0; i < 50; ++i) {  // warm every path up
    lb.getPose();
    raw.getPose();
    handOff.getPose();
    handOffSpin.getPose();
    echoRoundTrip(echo);
  }
  double clientSeconds = 0;
  double rawSeconds = 0;
  double handOffSeconds = 0;
  double handOffSpinSeconds = 0;
  double echoSeconds = 0;
  double callerCpuSeconds = 0;
  long switches = 0;
  const IoThreadUsage startUsage = ioThreadUsage();
  for (auto _ : state) {
    const long before = ioThreadSwitches();
    const double cpuBefore = bench::threadCpuSeconds();
    const Clock::time_point start = Clock::now();
    const Pose pose = lb.getPose();
    const double client = secondsSince(start);
    callerCpuSeconds += bench::threadCpuSeconds() - cpuBefore;
    switches += ioThreadSwitches() - before;
    benchmark::DoNotOptimize(pose);
    const Clock::time_point rawStart = Clock::now();
    benchmark::DoNotOptimize(raw.getPose());
    const double baseline = secondsSince(rawStart);
    const Clock::time_point handOffStart = Clock::now();
    handOff.getPose();
    handOffSeconds += secondsSince(handOffStart);
    const Clock::time_point handOffSpinStart = Clock::now();
    handOffSpin.getPose();
    handOffSpinSeconds += secondsSince(handOffSpinStart);
    echoSeconds += echoRoundTrip(echo);
    clientSeconds += client;
    rawSeconds += baseline;
    state.SetIterationTime(client);
  }
  ::close(echo);
  const double n = static_cast<double>(state.iterations());
  state.counters["client_us"] = clientSeconds / n * 1e6;
  state.counters["raw_socket_us"] = rawSeconds / n * 1e6;
  state.counters["handoff_us"] = handOffSeconds / n * 1e6;
  state.counters["handoff_spin_us"] = handOffSpinSeconds / n * 1e6;
  state.counters["handoff_ratio"] = handOffSeconds / rawSeconds;
  state.counters["handoff_spin_ratio"] = handOffSpinSeconds / rawSeconds;
  state.counters["loopback_echo_us"] = echoSeconds / n * 1e6;
  state.counters["ratio"] = clientSeconds / rawSeconds;
  state.counters["caller_cpu_us_per_call"] = callerCpuSeconds / n * 1e6;
  state.counters["loadavg"] = bench::loadAverage();
  state.counters["io_switches_per_call"] = static_cast<double>(switches) / n;
  // The thread's time on a CPU during the loop is its own work for the calls.
  state.counters["io_cpu_us_per_call"] =
      (ioThreadUsage().cpuSeconds - startUsage.cpuSeconds) / n * 1e6;
}
BENCHMARK(GetPoseRoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void DelayedGetPose(benchmark::State& state) {
  nubo::testing::FakeController controller;
  Json::Value pose;
  Json::Reader().parse(kPoseText, pose);
  controller.keepRequests(false);
  controller.respond("getpose", [pose](const Json::Value& request) {
    return nubo::testing::FakeReply()
        .delay(std::chrono::milliseconds(2))
        .then(nubo::testing::FakeReply::result(request, pose));
  });
  const boost::shared_ptr<CorvantaTcpClient> c = boost::make_shared<CorvantaTcpClient>();
  nubo::system::util::awaitFor<nubo::system::util::Void, CorvantaErrorHandler>(
      10000, [c, &controller](Callback<nubo::system::util::Void>::type done) {
        c->asyncConnect(controller.host(), controller.port(), done);
      });
  const auto getPose = [c] {
    return nubo::system::util::awaitFor<Pose, CorvantaErrorHandler>(
        30000, [c](Callback<Pose>::type done) { c->asyncGetPose(done); });
  };
  for (int i = 0; i < 5; ++i) getPose();
  // The client's own input/output thread is the newest "TcpClient"; the
  // program's other client is counted before and after alike.
  const IoThreadUsage ioBefore = ioThreadUsage();
  bench::timeCallsOneAfterAnother(state, [&getPose] { benchmark::DoNotOptimize(getPose()); });
  state.counters["io_cpu_us_per_call"] = (ioThreadUsage().cpuSeconds - ioBefore.cpuSeconds) /
                                         static_cast<double>(state.iterations()) * 1e6;
  c->close();
}
BENCHMARK(DelayedGetPose)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

double singleThreadRate = 0;
double rawSingleRate = 0;

// Runs `call` perThread times on each of `threads` threads; requests per second.
template <class Call>
double runThreads(benchmark::State& state, int threads, Call call) {
  const int perThread = 6400 / threads;
  std::int64_t requests = 0;
  double seconds = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
      workers.emplace_back([&call, t, perThread] {
        for (int i = 0; i < perThread; ++i) call(t);
      });
    }
    for (std::thread& worker : workers) worker.join();
    const double elapsed = secondsSince(start);
    state.SetIterationTime(elapsed);
    seconds += elapsed;
    requests += static_cast<std::int64_t>(threads) * perThread;
  }
  state.SetItemsProcessed(requests);
  return static_cast<double>(requests) / seconds;
}

void ConcurrentGetPose(benchmark::State& state) {
  Loopback& lb = loopback();
  const int threads = static_cast<int>(state.range(0));
  const IoThreadUsage before = ioThreadUsage();
  const Clock::time_point start = Clock::now();
  const double rate =
      runThreads(state, threads, [&lb](int) { benchmark::DoNotOptimize(lb.getPose()); });
  const double elapsed = secondsSince(start);
  const IoThreadUsage after = ioThreadUsage();
  state.counters["requests_per_s"] = rate;
  // How busy the input/output thread was, and how often it slept, per request.
  state.counters["io_busy"] = (after.cpuSeconds - before.cpuSeconds) / elapsed;
  state.counters["io_switches_per_request"] =
      static_cast<double>(after.switches - before.switches) / (rate * elapsed);
  state.counters["loadavg"] = bench::loadAverage();
  if (threads == 1) {
    singleThreadRate = rate;
  } else if (singleThreadRate > 0) {
    state.counters["vs_1_thread"] = rate / singleThreadRate;
  }
}
BENCHMARK(ConcurrentGetPose)
    ->Arg(1)
    ->Arg(16)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

void RawConcurrentGetPose(benchmark::State& state) {
  Loopback& lb = loopback();
  const int threads = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<RawSocketClient> > raws;
  for (int t = 0; t < threads; ++t) raws.emplace_back(new RawSocketClient(lb.server.port()));
  const double rate =
      runThreads(state, threads, [&raws](int t) { benchmark::DoNotOptimize(raws[t]->getPose()); });
  state.counters["requests_per_s"] = rate;
  state.counters["loadavg"] = bench::loadAverage();
  if (threads == 1) {
    rawSingleRate = rate;
  } else if (rawSingleRate > 0) {
    state.counters["vs_1_connection"] = rate / rawSingleRate;
  }
}
BENCHMARK(RawConcurrentGetPose)
    ->Arg(1)
    ->Arg(16)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// The "result" of a getmapdata reply with `cells` bytes of cells whose values
// look random (the worst case for the run-length coding), as compact text.
std::string mapResultText(std::size_t cells) {
  std::vector<unsigned char> data(cells);
  std::uint32_t state = 2463534242u;
  for (std::size_t i = 0; i < cells; ++i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    data[i] = static_cast<unsigned char>(state >> 24);
  }
  const int width = 1024;
  const int height = static_cast<int>(cells / 1024);
  lp::BitmapMap map = lp::BitmapMap::createMap();
  map.setMapData(-10.0f, -20.0f, width, height, 0.05f, data, 7);
  std::string text = Json::FastWriter().write(json::Serializer<lp::Map>::serialize(map));
  if (!text.empty() && text[text.size() - 1] == '\n') text.resize(text.size() - 1);
  return text;
}

void GetMapRoundTrip(benchmark::State& state) {
  Loopback& lb = loopback();
  const std::size_t cells = static_cast<std::size_t>(state.range(0));
  const std::shared_ptr<const std::string> tail = std::make_shared<const std::string>(
      ",\"result\":" + mapResultText(cells) + "}" + kTerminator);
  lb.server.setMapTail(tail);
  const std::string frame = "{\"request_id\":5" + tail->substr(0, tail->size() - 4);
  const boost::shared_ptr<CorvantaTcpClient> c = lb.client;
  RawSocketClient raw(lb.server.port());
  double clientSeconds = 0;
  double rawSeconds = 0;
  double parseSeconds = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const lp::Map map = nubo::system::util::awaitFor<lp::Map, CorvantaErrorHandler>(
        30000, [c](Callback<lp::Map>::type done) {
          c->asyncGetMap(lp::MapTypeBitmap8Bit, Rectangle(), lp::MapKindExploreMap, done);
        });
    const double client = secondsSince(start);
    if (map.getMapData().size() != cells) state.SkipWithError("wrong cell count");
    const Clock::time_point rawStart = Clock::now();
    benchmark::DoNotOptimize(
        raw.exchange("getmapdata", "{\"kind\":0,\"partially\":false,\"type\":0}"));
    rawSeconds += secondsSince(rawStart);
    {
      const Clock::time_point parseStart = Clock::now();
      Json::Value value;
      Json::Reader reader;
      if (!reader.parse(frame.data(), frame.data() + frame.size(), value, false)) {
        state.SkipWithError("frame does not parse");
      }
      parseSeconds += secondsSince(parseStart);
    }
    clientSeconds += client;
    state.SetIterationTime(client);
  }
  const double n = static_cast<double>(state.iterations());
  const double perCell = n * static_cast<double>(cells);
  state.SetBytesProcessed(static_cast<std::int64_t>(cells) * state.iterations());
  state.counters["raw_socket_ns_per_cell_byte"] = rawSeconds / perCell * 1e9;
  state.counters["parse_ns_per_cell_byte"] = parseSeconds / perCell * 1e9;
  state.counters["overhead_vs_parse"] = (clientSeconds - rawSeconds) / parseSeconds;
  state.counters["frame_bytes"] = static_cast<double>(tail->size());
  state.counters["warm_heap"] = kWarmHeap ? 1 : 0;
  state.counters["ns_per_cell_byte"] = clientSeconds / perCell * 1e9;
}
BENCHMARK(GetMapRoundTrip)
    ->Arg(1 << 20)
    ->Arg(8 << 20)
    ->Arg(32 << 20)
    ->Arg(47 << 20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

void GetMapDecode(benchmark::State& state) {
  namespace detail = nubo::robot_platforms::detail;
  const std::size_t cells = static_cast<std::size_t>(state.range(0));
  const std::string frame = "{\"request_id\":5,\"result\":" + mapResultText(cells) + "}";
  std::vector<char> copy(frame.size());
  double parseSeconds = 0;
  double formSeconds = 0;
  double copySeconds = 0;
  for (auto _ : state) {
    // What the connection and the decoder do with one received frame:
    // copy it out of the stream buffer, parse it, read the envelope, and
    // decode the map form (base64, then run-length coding).
    const Clock::time_point start = Clock::now();
    const std::string text(frame);
    Json::Value value;
    Json::Reader reader;
    if (!reader.parse(text.data(), text.data() + text.size(), value, false)) {
      state.SkipWithError("frame does not parse");
      break;
    }
    const double parsed = secondsSince(start);
    const Clock::time_point formStart = Clock::now();
    const boost::shared_ptr<detail::CorvantaTcpResponse> response =
        json::Serializer<boost::shared_ptr<detail::CorvantaTcpResponse> >::deserialize(value);
    lp::Map map;
    boost::system::error_code error;
    nubo::robot_platforms::tcp_handle::detail::response_handler_<lp::Map>::handle(
        [&](const boost::system::error_code& e, lp::Map m) {
          error = e;
          map = m;
        },
        boost::system::error_code(), detail::CorvantaTcpRequest("getmapdata"), *response);
    const double formed = secondsSince(formStart);
    if (error || map.getMapData().size() != cells) state.SkipWithError("decode failed");

    const Clock::time_point copyStart = Clock::now();
    std::memcpy(copy.data(), frame.data(), frame.size());
    benchmark::ClobberMemory();
    const double copied = secondsSince(copyStart);
    parseSeconds += parsed;
    formSeconds += formed;
    copySeconds += copied;
    state.SetIterationTime(parsed + formed);
  }
  const double perCell = static_cast<double>(state.iterations()) * static_cast<double>(cells);
  state.SetBytesProcessed(static_cast<std::int64_t>(frame.size()) * state.iterations());
  state.counters["ns_per_cell_byte"] = (parseSeconds + formSeconds) / perCell * 1e9;
  state.counters["parse_ns_per_cell_byte"] = parseSeconds / perCell * 1e9;
  state.counters["form_ns_per_cell_byte"] = formSeconds / perCell * 1e9;
  state.counters["memcpy_ns_per_cell_byte"] = copySeconds / perCell * 1e9;
  state.counters["vs_memcpy"] = (parseSeconds + formSeconds) / copySeconds;
  state.counters["warm_heap"] = kWarmHeap ? 1 : 0;
}
BENCHMARK(GetMapDecode)
    ->Arg(1 << 20)
    ->Arg(8 << 20)
    ->Arg(32 << 20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
