// The agent transport against the fake agent (HTTPS on loopback).
//
// SequentialGet: sequential GET requests of a pose-sized JSON body through
//   the request layer (CorvantaHttpsConnection, one kept-alive TLS
//   connection), interleaved with the same request on libcurl's easy
//   interface with one reused handle (the baseline) and with a minimal
//   blocking TLS client writing the same request bytes and reading the
//   response (the server's own figure: what the fake agent can serve).
//   "ratio" is connection time over easy-handle time. Beside them the
//   machine's cost of a round trip to another thread and back, which the
//   request layer pays on top of the transfer (hand-off to the worker thread,
//   completion back to the caller), once with a caller that parks at once
//   and once with one that watches for the answer for up to 300 µs first
//   ("thread_round_trip_us", "thread_round_trip_spin_us");
//   "caller_cpu_us_per_call" is the calling thread's time on a CPU per
//   request through the connection.
// DelayedGet: sequential GET requests through the connection to the fake
//   agent answering each after 2 ms (a link with 2 ms round trips): time per
//   request and the time on a CPU per request of the calling thread and of
//   the whole process (the fake agent's threads included).
// Every benchmark gives the load average ("loadavg") as it ends.
// ConcurrentGet/N: N threads making sequential GET requests at once through
//   one connection; requests per second, and for N > 1 against N = 1.
// FacadeGetPose: sequential synchronous getPose through the agent platform
//   facade (CorvantaAgentPlatform: feature handle, REST client, decoder, the
//   blocking wait), interleaved with the easy-handle baseline fetching the
//   same path from the same fake agent; "ratio" is facade time over
//   easy-handle time.
// FacadeConcurrentGetPose/N: N threads calling getPose at once on one
//   facade; requests per second, and for N > 1 against N = 1.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>
#include <curl/curl.h>
#include <json/json.h>
#include <openssl/ssl.h>

#include "core/error_handler.h"
#include "fake_agent.h"
#include "proc_usage.h"
#include "nubo/robot_platforms/agent/corvanta_agent_platform.h"
#include "nubo/robot_platforms/agent/corvanta_https_client.h"
#include "nubo/robot_platforms/agent/corvanta_https_connection.h"
#include "system/util/async_synchronizer.h"

namespace {

using nubo::robot_platforms::detail::CorvantaErrorHandler;
using nubo::robot_platforms::detail::CorvantaHttpsConnection;
using nubo::robot_platforms::detail::CorvantaHttpsRequest;
using nubo::robot_platforms::detail::CorvantaHttpsResponse;
using nubo::testing::FakeAgent;
using nubo::testing::FakeHttpReply;
typedef std::chrono::steady_clock Clock;

const char* const kPath = "/corvanta/locationprovider/pose";
const char* const kAccept = "application/vnd.brenwix.cloud.version+json";

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

Json::Value pose() {
  Json::Value value(Json::objectValue);
  value["x"] = 1.2345678901234567;
  value["y"] = -3.5123456789012345;
  value["z"] = 0.0;
  value["yaw"] = 0.7512345678901234;
  value["pitch"] = 0.0;
  value["roll"] = 0.0;
  return value;
}

// One GET through the request layer of `c`, waited for with the library's
// blocking wait; gives the body size.
std::size_t getThrough(const boost::shared_ptr<CorvantaHttpsConnection>& c) {
  return nubo::system::util::awaitFor<std::size_t, CorvantaErrorHandler>(
      30000, [c](nubo::system::util::detail::await_types_<std::size_t>::callback done) {
        boost::shared_ptr<CorvantaHttpsRequest> request =
            boost::make_shared<CorvantaHttpsRequest>("GET", kPath);
        request->setHeader("Accept", std::string(kAccept));
        c->asyncRequest(
            request, [done](const boost::system::error_code& error, const CorvantaHttpsRequest&,
                            const CorvantaHttpsResponse& response) {
              // A transfer without a response would make the figures meaningless.
              if (response.getStatus().empty()) std::abort();
              done(error, response.getBody().size());
            });
      });
}

// One fake agent and one started connection for the whole program.
struct Loopback {
  Loopback() : connection(boost::make_shared<CorvantaHttpsConnection>(FakeAgent::caFile())) {
    agent.answer("GET", kPath, FakeHttpReply::json(pose()));
    connection->asyncConnect(agent.host(), agent.port());
    connection->start();
  }

  std::size_t get() { return getThrough(connection); }

  FakeAgent agent;
  boost::shared_ptr<CorvantaHttpsConnection> connection;
};

Loopback& loopback() {
  static Loopback* const instance = new Loopback();  // lives until exit
  return *instance;
}

// The agent platform facade over the same fake agent, for the whole program.
nubo::robot_platforms::CorvantaAgentPlatform& facade() {
  static nubo::robot_platforms::CorvantaAgentPlatform* const instance = [] {
    Loopback& lb = loopback();
    nubo::robot_platforms::detail::CorvantaHttpsClient::setDefaultCaPath(FakeAgent::caFile());
    return new nubo::robot_platforms::CorvantaAgentPlatform(
        nubo::robot_platforms::CorvantaAgentPlatform::connect(lb.agent.host(), lb.agent.port()));
  }();
  return *instance;
}

// One getPose through the facade; the pose's x, which a wrong answer would
// not give.
double facadeGetPose() {
  const double x = facade().getPose().x();
  if (x != pose()["x"].asDouble()) std::abort();
  return x;
}

std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* target) {
  static_cast<std::vector<unsigned char>*>(target)->insert(
      static_cast<std::vector<unsigned char>*>(target)->end(), data, data + size * count);
  return size * count;
}

std::size_t appendHead(char* data, std::size_t size, std::size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

// The baseline: libcurl's easy interface, one handle reused for every request
// (so one kept-alive connection), set up like the engine's transfers.
class EasyClient {
public:
  explicit EasyClient(const std::string& url) : easy_(curl_easy_init()), headers_(nullptr) {
    headers_ = curl_slist_append(headers_, (std::string("Accept: ") + kAccept).c_str());
    headers_ = curl_slist_append(headers_, "Expect:");
    curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy_, CURLOPT_CAINFO, FakeAgent::caFile().c_str());
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy_, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(easy_, CURLOPT_PROXY, "");
    curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, "GET");
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &appendHead);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, &head_);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &appendBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, &body_);
  }
  ~EasyClient() {
    curl_easy_cleanup(easy_);
    curl_slist_free_all(headers_);
  }

  std::size_t get() {
    head_.clear();
    body_.clear();
    if (curl_easy_perform(easy_) != CURLE_OK) std::abort();
    return body_.size();
  }

private:
  CURL* easy_;
  curl_slist* headers_;
  std::string head_;
  std::vector<unsigned char> body_;
};

// The server's own figure: a blocking TLS client over one connection that
// writes the request bytes and reads the response by its Content-Length.
class RawTlsClient {
public:
  RawTlsClient(const std::string& host, std::uint16_t port) : fd_(-1), ssl_(nullptr) {
    context_ = SSL_CTX_new(TLS_client_method());
    SSL_CTX_load_verify_locations(context_, FakeAgent::caFile().c_str(), nullptr);
    SSL_CTX_set_verify(context_, SSL_VERIFY_PEER, nullptr);
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address;
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    ::inet_pton(AF_INET, host.c_str(), &address.sin_addr);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      throw std::runtime_error("connect failed");
    }
    const int on = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    ssl_ = SSL_new(context_);
    SSL_set_fd(ssl_, fd_);
    if (SSL_connect(ssl_) != 1) throw std::runtime_error("TLS handshake failed");
    request_ = std::string("GET ") + kPath + " HTTP/1.1\r\nHost: " + host + ":" +
               std::to_string(port) + "\r\nAccept: " + kAccept + "\r\n\r\n";
  }
  ~RawTlsClient() {
    SSL_free(ssl_);
    ::close(fd_);
    SSL_CTX_free(context_);
  }

  std::size_t get() {
    if (SSL_write(ssl_, request_.data(), static_cast<int>(request_.size())) <= 0) std::abort();
    input_.clear();
    std::size_t headEnd = std::string::npos;
    std::size_t length = 0;
    char chunk[16384];
    for (;;) {
      if (headEnd == std::string::npos) {
        headEnd = input_.find("\r\n\r\n");
        if (headEnd != std::string::npos) {
          const std::size_t at = input_.find("Content-Length: ");
          length = std::strtoul(input_.c_str() + at + 16, nullptr, 10);
        }
      }
      if (headEnd != std::string::npos && input_.size() >= headEnd + 4 + length) return length;
      const int got = SSL_read(ssl_, chunk, sizeof chunk);
      if (got <= 0) std::abort();
      input_.append(chunk, static_cast<std::size_t>(got));
    }
  }

private:
  SSL_CTX* context_;
  int fd_;
  SSL* ssl_;
  std::string request_;
  std::string input_;
};

// The machine's own figure for what the engine adds to a request: a round
// trip to another thread and back (one wake-up each way), as the request's
// hand-off to the worker and its completion back to the caller.
// With a spin, the caller watches for the answer for up to that long before it
// parks.
class ThreadRoundTrip {
public:
  explicit ThreadRoundTrip(std::chrono::nanoseconds spin = std::chrono::nanoseconds(0))
      : spin_(spin), posted_(0), answered_(0), stop_(false), thread_([this] { run(); }) {}
  ~ThreadRoundTrip() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  void once() {
    std::unique_lock<std::mutex> lock(mutex_);
    const std::uint64_t ticket = ++posted_;
    lock.unlock();
    changed_.notify_all();
    if (spin_.count() > 0) {
      const Clock::time_point end = Clock::now() + spin_;
      while (answered_.load(std::memory_order_acquire) < ticket && Clock::now() < end) {
      }
    }
    lock.lock();
    changed_.wait(lock, [&] { return answered_.load() >= ticket; });
  }

private:
  void run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return stop_ || posted_ > answered_.load(); });
      if (stop_) return;
      answered_.store(posted_, std::memory_order_release);
      lock.unlock();
      changed_.notify_all();
      lock.lock();
    }
  }

  const std::chrono::nanoseconds spin_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t posted_;
  std::atomic<std::uint64_t> answered_;  // written under mutex_
  bool stop_;
  std::thread thread_;
};

void SequentialGet(benchmark::State& state) {
  Loopback& lb = loopback();
  EasyClient easy(lb.agent.url(kPath));
  RawTlsClient raw(lb.agent.host(), lb.agent.port());
  ThreadRoundTrip roundTrip;
  ThreadRoundTrip roundTripSpin(std::chrono::microseconds(300));
  for (int i = 0; i < 50; ++i) {  // warm every path up
    lb.get();
    easy.get();
    raw.get();
    roundTrip.once();
    roundTripSpin.once();
  }
  const std::size_t connectionsBefore = lb.agent.connections();
  double connectionSeconds = 0;
  double easySeconds = 0;
  double rawSeconds = 0;
  double roundTripSeconds = 0;
  double roundTripSpinSeconds = 0;
  double callerCpuSeconds = 0;
  for (auto _ : state) {
    const double cpuBefore = bench::threadCpuSeconds();
    const Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(lb.get());
    const double connection = secondsSince(start);
    callerCpuSeconds += bench::threadCpuSeconds() - cpuBefore;
    const Clock::time_point easyStart = Clock::now();
    benchmark::DoNotOptimize(easy.get());
    const double baseline = secondsSince(easyStart);
    const Clock::time_point rawStart = Clock::now();
    benchmark::DoNotOptimize(raw.get());
    rawSeconds += secondsSince(rawStart);
    const Clock::time_point roundTripStart = Clock::now();
    roundTrip.once();
    roundTripSeconds += secondsSince(roundTripStart);
    const Clock::time_point roundTripSpinStart = Clock::now();
    roundTripSpin.once();
    roundTripSpinSeconds += secondsSince(roundTripSpinStart);
    connectionSeconds += connection;
    easySeconds += baseline;
    state.SetIterationTime(connection);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["connection_us"] = connectionSeconds / n * 1e6;
  state.counters["easy_handle_us"] = easySeconds / n * 1e6;
  state.counters["raw_tls_us"] = rawSeconds / n * 1e6;
  state.counters["thread_round_trip_us"] = roundTripSeconds / n * 1e6;
  state.counters["thread_round_trip_spin_us"] = roundTripSpinSeconds / n * 1e6;
  state.counters["ratio"] = connectionSeconds / easySeconds;
  state.counters["caller_cpu_us_per_call"] = callerCpuSeconds / n * 1e6;
  state.counters["loadavg"] = bench::loadAverage();
  // Every path kept its one connection: no new ones during the timed loop.
  state.counters["new_connections"] =
      static_cast<double>(lb.agent.connections() - connectionsBefore);
}
BENCHMARK(SequentialGet)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void DelayedGet(benchmark::State& state) {
  FakeAgent agent;
  agent.answer("GET", kPath, FakeHttpReply::json(pose()).delay(std::chrono::milliseconds(2)));
  const boost::shared_ptr<CorvantaHttpsConnection> connection =
      boost::make_shared<CorvantaHttpsConnection>(FakeAgent::caFile());
  connection->asyncConnect(agent.host(), agent.port());
  connection->start();
  const auto get = [connection] { return getThrough(connection); };
  for (int i = 0; i < 5; ++i) get();
  bench::timeCallsOneAfterAnother(state, [&get] { benchmark::DoNotOptimize(get()); });
  connection->stop();
}
BENCHMARK(DelayedGet)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

double singleThreadRate = 0;

void ConcurrentGet(benchmark::State& state) {
  Loopback& lb = loopback();
  const int threads = static_cast<int>(state.range(0));
  const int perThread = 3200 / threads;
  std::int64_t requests = 0;
  double seconds = 0;
  const std::size_t connectionsBefore = lb.agent.connections();
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
      workers.emplace_back([&lb, perThread] {
        for (int i = 0; i < perThread; ++i) benchmark::DoNotOptimize(lb.get());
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
  state.counters["loadavg"] = bench::loadAverage();
  // TLS connections opened for this run (each costs a handshake).
  state.counters["new_connections"] =
      static_cast<double>(lb.agent.connections() - connectionsBefore);
  if (threads == 1) {
    singleThreadRate = rate;
  } else if (singleThreadRate > 0) {
    state.counters["vs_1_thread"] = rate / singleThreadRate;
  }
}
BENCHMARK(ConcurrentGet)
    ->Arg(1)
    ->Arg(16)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

void FacadeGetPose(benchmark::State& state) {
  Loopback& lb = loopback();
  EasyClient easy(lb.agent.url(kPath));
  for (int i = 0; i < 50; ++i) {  // warm both paths up
    facadeGetPose();
    easy.get();
  }
  const std::size_t connectionsBefore = lb.agent.connections();
  double facadeSeconds = 0;
  double easySeconds = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(facadeGetPose());
    const double call = secondsSince(start);
    const Clock::time_point easyStart = Clock::now();
    benchmark::DoNotOptimize(easy.get());
    easySeconds += secondsSince(easyStart);
    facadeSeconds += call;
    state.SetIterationTime(call);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["facade_us"] = facadeSeconds / n * 1e6;
  state.counters["loadavg"] = bench::loadAverage();
  state.counters["easy_handle_us"] = easySeconds / n * 1e6;
  state.counters["ratio"] = facadeSeconds / easySeconds;
  state.counters["new_connections"] =
      static_cast<double>(lb.agent.connections() - connectionsBefore);
}
BENCHMARK(FacadeGetPose)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

double facadeSingleThreadRate = 0;

void FacadeConcurrentGetPose(benchmark::State& state) {
  Loopback& lb = loopback();
  facadeGetPose();  // connected before the clock starts
  const int threads = static_cast<int>(state.range(0));
  const int perThread = 3200 / threads;
  std::int64_t requests = 0;
  double seconds = 0;
  const std::size_t connectionsBefore = lb.agent.connections();
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
      workers.emplace_back([perThread] {
        for (int i = 0; i < perThread; ++i) benchmark::DoNotOptimize(facadeGetPose());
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
  state.counters["new_connections"] =
      static_cast<double>(lb.agent.connections() - connectionsBefore);
  if (threads == 1) {
    facadeSingleThreadRate = rate;
  } else if (facadeSingleThreadRate > 0) {
    state.counters["vs_1_thread"] = rate / facadeSingleThreadRate;
  }
}
BENCHMARK(FacadeConcurrentGetPose)
    ->Arg(1)
    ->Arg(16)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
