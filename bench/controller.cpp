// The controller client against a fake controller on loopback.
//
// GetPoseRoundTrip: sequential synchronous getPose through the client and the
//   blocking wait, interleaved with the same exchange by a minimal blocking
//   socket client (same bytes out, same reply in, same server); "ratio" is
//   client time over raw-socket time.
// ConcurrentGetPose/N: N threads making synchronous getPose calls at once
//   over one connection; requests per second, and for N > 1 against N = 1.
// GetMapRoundTrip/bytes: a getMap whose reply holds that many cells, through
//   the client and the blocking wait, interleaved with the same exchange by
//   the raw socket (no parsing); time per cell byte of each.
// GetMapDecode/bytes: the client's decoding of the same reply frame (JSON
//   parse, envelope, map form with base64 and run-length decoding), against
//   memcpy of the same frame bytes, interleaved.
//
// The C library hands blocks above its mapping threshold (which adapts, up
// to 32 MiB) out as fresh mappings and unmaps them when freed, so only the
// large sizes would pay first-touch page faults on every iteration while the
// small ones reuse warm heap memory. To
// compare like with like, the program keeps every block in the heap
// (mallopt below); run with NBSDK_BENCH_COLD_HEAP=1 to keep the C library's
// defaults.

#include <arpa/inet.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>
#include <json/json.h>

#include "core/core_json.h"
#include "core/error_handler.h"
#include "fake_controller.h"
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
using nubo::testing::FakeController;
using nubo::testing::FakeReply;
namespace json = nubo::system::serialization::json;
namespace lp = nubo::features::location_provider;
typedef std::chrono::steady_clock Clock;
typedef nubo::core::detail::_Rectangle<Eigen::Matrix<float, 2, 1, 0, 2, 1> > Rectangle;

const char* const kTerminator = "\r\n\r\n";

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

// One fake controller and one connected client for the whole program.
struct Loopback {
  Loopback() : client(boost::make_shared<CorvantaTcpClient>()) {
    fake.answer("getpose", poseResult());
    const boost::shared_ptr<CorvantaTcpClient> c = client;
    nubo::system::util::awaitFor<nubo::system::util::Void, CorvantaErrorHandler>(
        10000, [c, this](Callback<nubo::system::util::Void>::type done) {
          c->asyncConnect(fake.host(), fake.port(), done);
        });
  }

  Pose getPose() {
    const boost::shared_ptr<CorvantaTcpClient> c = client;
    return nubo::system::util::awaitFor<Pose, CorvantaErrorHandler>(
        30000, [c](Callback<Pose>::type done) { c->asyncGetPose(done); });
  }

  FakeController fake;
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
  RawSocketClient(const std::string& host, std::uint16_t port)
      : fd_(-1), nextId_(1), chunk_(1024000) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) throw std::runtime_error("socket failed");
    sockaddr_in address;
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    ::inet_pton(AF_INET, host.c_str(), &address.sin_addr);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      ::close(fd_);
      throw std::runtime_error("connect failed");
    }
  }
  ~RawSocketClient() { ::close(fd_); }

  // One getpose exchange; returns the reply's size.
  std::size_t getPose() { return exchange("getpose", "null"); }

  // Writes one request frame and reads the reply frame; returns its size.
  std::size_t exchange(const std::string& command, const std::string& args) {
    const std::string request = "{\"args\":" + args + ",\"command\":\"" + command +
                                "\",\"request_id\":" + std::to_string(nextId_++) + "}\n" +
                                kTerminator;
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

void GetPoseRoundTrip(benchmark::State& state) {
  Loopback& lb = loopback();
  RawSocketClient raw(lb.fake.host(), lb.fake.port());
  lb.getPose();  // warm both paths up
  raw.getPose();
  double clientSeconds = 0;
  double rawSeconds = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const Pose pose = lb.getPose();
    const double client = secondsSince(start);
    benchmark::DoNotOptimize(pose);
    const Clock::time_point rawStart = Clock::now();
    benchmark::DoNotOptimize(raw.getPose());
    const double baseline = secondsSince(rawStart);
    clientSeconds += client;
    rawSeconds += baseline;
    state.SetIterationTime(client);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["client_us"] = clientSeconds / n * 1e6;
  state.counters["raw_socket_us"] = rawSeconds / n * 1e6;
  state.counters["ratio"] = clientSeconds / rawSeconds;
}
BENCHMARK(GetPoseRoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

double singleThreadRate = 0;

void ConcurrentGetPose(benchmark::State& state) {
  Loopback& lb = loopback();
  const int threads = static_cast<int>(state.range(0));
  const int perThread = 3200 / threads;
  std::int64_t requests = 0;
  double seconds = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
      workers.emplace_back([&lb, perThread] {
        for (int i = 0; i < perThread; ++i) benchmark::DoNotOptimize(lb.getPose());
      });
    }
    for (std::thread& worker : workers) worker.join();
    const double elapsed = secondsSince(start);
    state.SetIterationTime(elapsed);
    seconds += elapsed;
    requests += static_cast<std::int64_t>(threads) * perThread;
  }
  const double rate = static_cast<double>(requests) / seconds;
  state.SetItemsProcessed(requests);
  state.counters["requests_per_s"] = rate;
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
  lb.fake.respond("getmapdata", [tail](const Json::Value& request) {
    return FakeReply::raw(
        "{\"request_id\":" + std::to_string(json::toUInt(json::member(request, "request_id"))) +
        *tail);
  });
  const boost::shared_ptr<CorvantaTcpClient> c = lb.client;
  RawSocketClient raw(lb.fake.host(), lb.fake.port());
  double clientSeconds = 0;
  double rawSeconds = 0;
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
    clientSeconds += client;
    state.SetIterationTime(client);
  }
  const double n = static_cast<double>(state.iterations());
  const double perCell = n * static_cast<double>(cells);
  state.SetBytesProcessed(static_cast<std::int64_t>(cells) * state.iterations());
  state.counters["raw_socket_ns_per_cell_byte"] = rawSeconds / perCell * 1e9;
  state.counters["frame_bytes"] = static_cast<double>(tail->size());
  state.counters["warm_heap"] = kWarmHeap ? 1 : 0;
  state.counters["ns_per_cell_byte"] = clientSeconds / perCell * 1e9;
}
BENCHMARK(GetMapRoundTrip)
    ->Arg(1 << 20)
    ->Arg(8 << 20)
    ->Arg(32 << 20)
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
