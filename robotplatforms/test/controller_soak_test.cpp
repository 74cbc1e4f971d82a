// A soak of the controller connection: a misbehaving controller while 32
// threads send requests over one client, and connect / request / destroy
// cycles against a live controller, a refusing port and a stalled listener.
//
// NBSDK_SOAK_SECONDS sets each test's length (3 s by default, for CI);
// NBSDK_SOAK_SEED sets the seed of every random choice (printed by each run
// so that a failure can be replayed: the same seed makes the same choices,
// the controller's in the order the requests reach it; the threads' timing
// still varies from run to run).

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/error.hpp>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <gtest/gtest.h>
#include <json/json.h>

#include "chaos_controller.h"
#include "core/error_code.h"
#include "core/exceptions.h"
#include "core/pose.h"
#include "fake_controller.h"
#include "loopback_server.h"
#include "nubo/robot_platforms/corvanta_core_platform.h"
#include "nubo/robot_platforms/tcp/corvanta_tcp_client.h"
#include "nubo/robot_platforms/tcp/corvanta_tcp_connection.h"
#include "sync_helpers.h"
#include "thread_count.h"
#include "system/exception_base.h"

namespace {

using nubo::robot_platforms::CorvantaCorePlatform;
using nubo::robot_platforms::detail::CorvantaTcpClient;
using nubo::robot_platforms::detail::CorvantaTcpConnection;
using nubo::testing::ChaosController;
using nubo::testing::FakeController;
using nubo::testing::FakeReply;
using nubo::testing::RefusingPort;
using nubo::testing::StalledListener;
using nubo::testing::waitUntil;
namespace corvanta = nubo::robot_platforms::corvanta;

typedef boost::shared_ptr<CorvantaTcpClient> ClientPtr;
typedef std::chrono::steady_clock Clock;

const int kThreads = 32;
// Requests one thread keeps in flight at most.
const int kInFlightPerThread = 16;
// The bound of every call and every completion: far beyond what any of them
// needs (the longest, a silent request, lasts until its connection ends).
const std::chrono::milliseconds kCallBound(20000);
// A facade request waits 30 s for its answer; disconnect() ends it sooner.
const std::chrono::milliseconds kFacadeCallBound(40000);
// How long a connection of the chaos soak lives at most before it is ended.
const int kEpochMaxMs = 400;

// ---- Settings -------------------------------------------------------------------

struct SoakSettings {
  double seconds;
  std::uint32_t seed;
};

const SoakSettings& settings() {
  static const SoakSettings value = [] {
    SoakSettings s;
    s.seconds = 3.0;
    if (const char* text = std::getenv("NBSDK_SOAK_SECONDS")) s.seconds = std::atof(text);
    if (!(s.seconds > 0.0)) s.seconds = 3.0;
    if (const char* text = std::getenv("NBSDK_SOAK_SEED")) {
      s.seed = static_cast<std::uint32_t>(std::strtoul(text, nullptr, 0));
    } else {
      s.seed = std::random_device()();
    }
    return s;
  }();
  return value;
}

// The seed of one test: the run's seed mixed with the test's own number.
std::uint32_t testSeed(std::uint32_t salt) {
  const std::uint32_t seed = settings().seed;
  std::printf("soak: NBSDK_SOAK_SECONDS=%g NBSDK_SOAK_SEED=%u (set both to replay the run)\n",
              settings().seconds, seed);
  std::fflush(stdout);
  return seed * 2654435761u + salt;
}

Clock::duration soakLength() {
  return std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(settings().seconds));
}

// ---- Resources of the process ------------------------------------------------------

using nubo::testing::descriptorCount;

std::size_t threadCount() { return nubo::testing::directoryEntries("/proc/self/task"); }

struct Resources {
  std::size_t threads;
  std::size_t descriptors;
};

// The process's threads and descriptors once the runtime's own helpers
// exist: a first thread may start the thread sanitizer's, and the first
// connection (with a corrupt frame logged) starts whatever logging and the
// socket layer keep for good.
Resources baseline() {
  std::thread([] {}).join();
  {
    FakeController fake;
    fake.respondToOthers([](const Json::Value& request) {
      return FakeReply::raw("corrupt\r\n\r\n").then(FakeReply::result(request, Json::Value(1)));
    });
    // The boxes outlive the client, whose thread records into them.
    nubo::testing::CompletionBox<> connected;
    nubo::testing::CompletionBox<Json::Value> answered;
    const ClientPtr client = boost::make_shared<CorvantaTcpClient>();
    client->asyncConnect(fake.host(), fake.port(), connected.callback());
    EXPECT_TRUE(connected.wait());
    client->asyncDiagnosisRequest("warmup", Json::Value(), answered.callback());
    EXPECT_TRUE(answered.wait());
  }
  Resources r;
  r.threads = threadCount();
  r.descriptors = descriptorCount();
  return r;
}

// Waits (bounded) until the process is back to at most the baseline's
// threads and descriptors: threads detached by a client destroyed on its own
// thread end shortly after.
void expectBackTo(const Resources& before) {
  const bool back = waitUntil(
      [&] { return threadCount() <= before.threads && descriptorCount() <= before.descriptors; });
  EXPECT_TRUE(back) << "threads " << threadCount() << " (before " << before.threads
                    << "), descriptors " << descriptorCount() << " (before " << before.descriptors
                    << ")";
  std::printf("soak: threads %zu -> %zu, descriptors %zu -> %zu\n", before.threads, threadCount(),
              before.descriptors, descriptorCount());
}

// ---- Measurements ---------------------------------------------------------------------

// The largest of the durations recorded, in microseconds.
class Worst {
public:
  void record(Clock::duration d) {
    const std::int64_t us = std::chrono::duration_cast<std::chrono::microseconds>(d).count();
    std::int64_t seen = us_.load();
    while (us > seen && !us_.compare_exchange_weak(seen, us)) {
    }
  }
  std::int64_t microseconds() const { return us_.load(); }
  double milliseconds() const { return static_cast<double>(us_.load()) / 1000.0; }

private:
  std::atomic<std::int64_t> us_{0};
};

// The outcome of one asynchronous call: it must complete exactly once, within
// the bound.
struct Call {
  explicit Call(const Json::Value& args = Json::Value()) : started(Clock::now()), expected(args) {}
  const Clock::time_point started;
  const Json::Value expected;
  std::atomic<int> calls{0};
};

// The tallies of a soak, from every thread.
struct Tally {
  std::atomic<std::uint64_t> issued{0};
  std::atomic<std::uint64_t> completed{0};
  std::atomic<std::uint64_t> succeeded{0};
  std::atomic<std::uint64_t> failed{0};
  std::atomic<std::uint64_t> twice{0};       // completed more than once
  std::atomic<std::uint64_t> late{0};        // completed after the bound
  std::atomic<std::uint64_t> mismatched{0};  // succeeded with another request's result
  std::atomic<std::uint64_t> connects{0};
  std::atomic<std::uint64_t> connectsCompleted{0};
  std::atomic<std::uint64_t> destroyedInCompletion{0};
  Worst worstCompletion;
  Worst worstConnect;
  Worst worstDestroy;
  Worst worstCall;  // a synchronous call, start to return or throw

  // Records a completion of `call`; false when it is not the first.
  bool complete(Call& call, std::chrono::milliseconds bound) {
    const Clock::duration took = Clock::now() - call.started;
    if (call.calls.fetch_add(1) != 0) {
      ++twice;
      return false;
    }
    ++completed;
    worstCompletion.record(took);
    if (took > bound) ++late;
    return true;
  }
};

// A thread's allowance of requests in flight.
class Allowance {
public:
  explicit Allowance(int size) : size_(size), left_(size) {}
  // False when none came free within the bound.
  bool take(std::chrono::milliseconds bound) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!freed_.wait_for(lock, bound, [this] { return left_ > 0; })) return false;
    --left_;
    return true;
  }
  // Wakes the thread only when it may be waiting: for the first free
  // request, or for all of them (waitFull).
  void give() {
    bool wake;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++left_;
      wake = left_ == 1 || left_ == size_;
    }
    if (wake) freed_.notify_all();
  }
  bool waitFull(std::chrono::milliseconds bound) {
    std::unique_lock<std::mutex> lock(mutex_);
    return freed_.wait_for(lock, bound, [&] { return left_ == size_; });
  }

private:
  std::mutex mutex_;
  std::condition_variable freed_;
  const int size_;
  int left_;
};

// Whether an error ends the connection it came from (as opposed to an
// answer of the controller or a result that did not decode).
bool endsConnection(const boost::system::error_code& error) {
  if (!error) return false;
  if (error.category() != corvanta::error_category()) return true;
  return error == make_error_code(corvanta::Error::ConnectionLost) ||
         error == make_error_code(corvanta::Error::RequestTimeout);
}

// Whether `result` echoes `args` ({"thread": int, "n": int}); compared as
// numbers, since a number read back from text may change its JSON type.
bool sameEcho(const Json::Value& result, const Json::Value& args) {
  if (!result.isObject()) return false;
  const Json::Value& echo = result["echo"];
  return echo.isObject() && echo.size() == 2 && echo["thread"].isInt() && echo["n"].isInt() &&
         echo["thread"].asInt() == args["thread"].asInt() && echo["n"].asInt() == args["n"].asInt();
}

// The client the worker threads use now (none between connections), and
// the signal that the connection ended.
template <class Session>
class Slot {
public:
  // Returns the session's generation.
  std::uint64_t publish(const Session& session) {
    std::uint64_t generation;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      session_ = session;
      ended_ = false;
      generation = ++generation_;
    }
    changed_.notify_all();
    return generation;
  }
  void clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    session_ = Session();
  }
  void stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      session_ = Session();
      stopping_ = true;
    }
    changed_.notify_all();
  }
  // The session to use, a later one than `generation` when `next` (the
  // caller saw its connection end); an empty one when stopping (or none came
  // within the bound, which `timedOut` tells).
  Session take(bool& timedOut, std::uint64_t& generation, bool next) {
    std::unique_lock<std::mutex> lock(mutex_);
    timedOut = !changed_.wait_for(lock, kCallBound, [&] {
      return stopping_ || (present_() && (!next || generation_ > generation));
    });
    generation = generation_;
    return stopping_ ? Session() : session_;
  }
  // The connection of the session of `generation` ended; a late completion
  // of an earlier session's does not count.
  void signalEnded(std::uint64_t generation) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (generation != generation_) return;
      ended_ = true;
    }
    changed_.notify_all();
  }
  // Waits until the connection ended or `ms` passed (the random moment at
  // which the soak ends it itself).
  void waitEndedOr(int ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return ended_; });
  }

private:
  bool present_() const;

  std::mutex mutex_;
  std::condition_variable changed_;
  Session session_;
  bool ended_ = false;
  bool stopping_ = false;
  std::uint64_t generation_ = 0;
};

template <>
bool Slot<ClientPtr>::present_() const {
  return static_cast<bool>(session_);
}

struct PlatformSession {
  std::shared_ptr<CorvantaCorePlatform> platform;
};

template <>
bool Slot<PlatformSession>::present_() const {
  return static_cast<bool>(session_.platform);
}

void printTally(const char* name, const Tally& t) {
  std::printf(
      "soak %s: %llu requests issued, %llu completed (%llu succeeded, %llu failed); "
      "%llu connects; worst completion %.1f ms, worst synchronous call %.1f ms, worst connect "
      "%.1f ms, worst destruction %.1f ms; %llu clients destroyed inside a completion\n",
      name, static_cast<unsigned long long>(t.issued.load()),
      static_cast<unsigned long long>(t.completed.load()),
      static_cast<unsigned long long>(t.succeeded.load()),
      static_cast<unsigned long long>(t.failed.load()),
      static_cast<unsigned long long>(t.connects.load()), t.worstCompletion.milliseconds(),
      t.worstCall.milliseconds(), t.worstConnect.milliseconds(), t.worstDestroy.milliseconds(),
      static_cast<unsigned long long>(t.destroyedInCompletion.load()));
  std::fflush(stdout);
}

void printCounts(const ChaosController::Counts& c) {
  std::printf(
      "soak controller: %zu requests: %zu whole, %zu split, %zu with garbage, %zu silent, "
      "%zu delayed, %zu closes, %zu oversized frames\n",
      c.requests, c.whole, c.split, c.garbage, c.silence, c.delay, c.close, c.oversized);
  std::fflush(stdout);
}

// The slowest connect and destruction stayed within the bound.
void expectWithinBound(const Tally& t) {
  const double bound = static_cast<double>(kCallBound.count());
  EXPECT_LT(t.worstConnect.milliseconds(), bound) << "a connect took too long";
  EXPECT_LT(t.worstDestroy.milliseconds(), bound) << "a destruction took too long";
}

void expectClean(const Tally& t) {
  EXPECT_EQ(t.issued.load(), t.completed.load()) << "requests never completed";
  EXPECT_EQ(0u, t.twice.load()) << "requests completed twice";
  EXPECT_EQ(0u, t.late.load()) << "requests completed after " << kCallBound.count() << " ms";
  EXPECT_EQ(0u, t.mismatched.load()) << "requests completed with another request's result";
  EXPECT_EQ(t.connects.load(), t.connectsCompleted.load()) << "connects never completed";
  EXPECT_GT(t.succeeded.load(), 0u) << "no request ever succeeded";
  expectWithinBound(t);
}

std::size_t oversizedFrame() { return CorvantaTcpConnection::kDefaultMaxFrameSize + 64; }
std::size_t oversizedBudget() { return 1 + static_cast<std::size_t>(settings().seconds / 20); }

// A reference to a client that a completion releases, perhaps the last one:
// the client is then destroyed on the thread of that completion.
class Holder {
public:
  void hold(const ClientPtr& client) {
    std::lock_guard<std::mutex> lock(mutex_);
    client_ = client;
  }
  // Releases the reference (outside the lock); true when it was the last.
  bool release() {
    ClientPtr last;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      last.swap(client_);
    }
    const bool wasLast = last && last.use_count() == 1;
    last.reset();
    return wasLast;
  }
  bool empty() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return !client_;
  }

private:
  mutable std::mutex mutex_;
  ClientPtr client_;
};

// ---- Chaos: 32 threads over one client ------------------------------------------------------

// What one echo request needs: the client it is made on (weakly, for a
// follow-up made inside its completion) and where its outcome goes.
struct EchoContext {
  std::shared_ptr<Tally> tally;
  std::shared_ptr<Allowance> allowance;
  std::shared_ptr<std::atomic<bool> > sawEnd;
  Slot<ClientPtr>* slot;
  std::uint64_t generation;
};

// Sends one "soak_echo" request and checks its completion. With `followUp`,
// a completion that succeeded makes one more request on the same client from
// inside itself (on the client's thread), which may then hold the client's
// last reference; the allowance comes back with the last of the two.
void sendEcho(const ClientPtr& client, const EchoContext& context, int index, std::uint32_t n,
              bool followUp) {
  Json::Value args(Json::objectValue);
  args["thread"] = index;
  args["n"] = static_cast<int>(n);
  const std::shared_ptr<Call> call = std::make_shared<Call>(args);
  ++context.tally->issued;
  const boost::weak_ptr<CorvantaTcpClient> weak(client);
  client->asyncRequest<Json::Value>(
      "soak_echo", args,
      [call, context, weak, index, n, followUp](const boost::system::error_code& error,
                                                const Json::Value& result) {
        Tally& tally = *context.tally;
        if (!tally.complete(*call, kCallBound)) return;
        bool again = false;
        if (error) {
          ++tally.failed;
          if (endsConnection(error)) {
            *context.sawEnd = true;
            context.slot->signalEnded(context.generation);
          }
        } else if (!sameEcho(result, call->expected)) {
          ++tally.mismatched;
        } else {
          ++tally.succeeded;
          again = followUp;
        }
        if (again) {
          if (const ClientPtr same = weak.lock()) {
            sendEcho(same, context, index, n + 0x40000000u, false);
            return;
          }
        }
        context.allowance->give();
      });
}

// Sends "soak_echo" requests over whatever client the slot holds, at most
// kInFlightPerThread at a time; now and then one follows up from inside its
// completion, or the thread closes the client under the others.
void echoWorker(int index, std::uint32_t seed, Slot<ClientPtr>& slot,
                const std::shared_ptr<Tally>& tally, std::atomic<bool>& stuck) {
  std::mt19937 random(seed + static_cast<std::uint32_t>(index));
  EchoContext context;
  context.tally = tally;
  context.allowance = std::make_shared<Allowance>(kInFlightPerThread);
  // Set by a completion that saw the connection end: the thread then waits
  // for the next client instead of spinning on a failed one.
  context.sawEnd = std::make_shared<std::atomic<bool> >(false);
  context.slot = &slot;
  context.generation = 0;
  for (std::uint32_t n = 0;; ++n) {
    // The allowance first: a thread holds the client only while it makes a
    // request, never while it waits, so that the soak's own release of the
    // client is (often) the last.
    if (!context.allowance->take(kCallBound)) {
      stuck = true;
      break;
    }
    bool timedOut = false;
    ClientPtr client = slot.take(timedOut, context.generation, context.sawEnd->exchange(false));
    if (timedOut) stuck = true;
    if (!client) {
      context.allowance->give();
      break;
    }
    const std::uint32_t draw = random() % 4000;
    sendEcho(client, context, index, n, draw < 200);
    if (draw == 4000 - 1) client->close();
    client.reset();
  }
  if (!context.allowance->waitFull(kCallBound)) stuck = true;
}

// Ends the connection in one of the ways a user may, at the moment the
// caller chose: a client released by the soak (maybe the last reference,
// maybe not), closed first, or handed to a completion that releases it.
void endClient(ClientPtr& client, std::mt19937& random, const std::shared_ptr<Tally>& tally,
               std::vector<boost::weak_ptr<CorvantaTcpClient> >& handedOff) {
  switch (random() % 4) {
    case 0:
      break;
    case 1:
      client->close();
      break;
    case 2: {
      // The last reference lives in a request's completion, which runs on
      // the client's own thread once the close below (or an answer) ends it.
      const std::shared_ptr<Holder> holder = std::make_shared<Holder>();
      holder->hold(client);
      const std::shared_ptr<Call> call = std::make_shared<Call>();
      ++tally->issued;
      client->asyncRequest<Json::Value>(
          "soak_echo", Json::Value(),
          [holder, call, tally](const boost::system::error_code& error, const Json::Value&) {
            if (!tally->complete(*call, kCallBound)) return;
            ++(error ? tally->failed : tally->succeeded);
            if (holder->release()) ++tally->destroyedInCompletion;
          });
      // Without an answer the holder would keep the client for good: it is
      // closed now or at the next connection's end.
      if (random() % 2 == 0) {
        client->close();
      } else {
        handedOff.push_back(client);
      }
      break;
    }
    default:
      break;
  }
  const Clock::time_point start = Clock::now();
  client.reset();
  tally->worstDestroy.record(Clock::now() - start);
}

void closeHandedOff(std::vector<boost::weak_ptr<CorvantaTcpClient> >& handedOff) {
  for (std::size_t i = 0; i < handedOff.size(); ++i) {
    if (const ClientPtr client = handedOff[i].lock()) client->close();
  }
}

TEST(ControllerSoak, ChaosControllerWith32ThreadsOverOneClient) {
  const std::uint32_t seed = testSeed(1);
  const Resources before = baseline();
  const std::shared_ptr<Tally> tally = std::make_shared<Tally>();
  ChaosController::Counts counts;
  std::atomic<bool> stuck(false);
  {
    ChaosController chaos(seed, ChaosController::Odds(), oversizedFrame(), oversizedBudget());
    chaos.fake().keepRequests(false);
    std::mt19937 random(seed ^ 0x5eed5eedu);
    Slot<ClientPtr> slot;
    std::vector<std::thread> workers;
    for (int i = 0; i < kThreads; ++i) {
      workers.emplace_back(
          [i, seed, &slot, tally, &stuck] { echoWorker(i, seed, slot, tally, stuck); });
    }
    std::vector<boost::weak_ptr<CorvantaTcpClient> > handedOff;
    const Clock::time_point end = Clock::now() + soakLength();
    while (Clock::now() < end && !stuck) {
      ClientPtr client = boost::make_shared<CorvantaTcpClient>();
      const bool early = random() % 3 == 0;
      // Requests made before the connect are queued and written once it
      // succeeds.
      const std::shared_ptr<std::atomic<std::uint64_t> > generation =
          std::make_shared<std::atomic<std::uint64_t> >(0);
      if (early) *generation = slot.publish(client);
      const std::shared_ptr<Call> connect = std::make_shared<Call>();
      ++tally->connects;
      Slot<ClientPtr>* const signal = &slot;
      client->asyncConnect(
          chaos.host(), chaos.port(),
          [connect, tally, signal, generation](const boost::system::error_code& error) {
            if (connect->calls.fetch_add(1) != 0) {
              ++tally->twice;
              return;
            }
            ++tally->connectsCompleted;
            tally->worstConnect.record(Clock::now() - connect->started);
            if (error) signal->signalEnded(*generation);
          });
      if (!early) *generation = slot.publish(client);
      // Ended at once (while it connects), or after a while, or when it
      // failed by itself.
      const int lifeMs = random() % 8 == 0 ? 0 : static_cast<int>(random() % kEpochMaxMs);
      if (lifeMs > 0) slot.waitEndedOr(lifeMs);
      slot.clear();
      closeHandedOff(handedOff);
      endClient(client, random, tally, handedOff);
      handedOff.erase(
          std::remove_if(handedOff.begin(), handedOff.end(),
                         [](const boost::weak_ptr<CorvantaTcpClient>& w) { return w.expired(); }),
          handedOff.end());
    }
    slot.stop();
    closeHandedOff(handedOff);
    for (std::size_t i = 0; i < workers.size(); ++i) workers[i].join();
    EXPECT_TRUE(waitUntil([&] {
      closeHandedOff(handedOff);
      for (std::size_t i = 0; i < handedOff.size(); ++i) {
        if (!handedOff[i].expired()) return false;
      }
      return true;
    })) << "a client handed to a completion was never destroyed";
    EXPECT_TRUE(waitUntil([&] { return tally->issued.load() == tally->completed.load(); }));
    counts = chaos.counts();
  }
  EXPECT_FALSE(stuck) << "a thread waited longer than " << kCallBound.count()
                      << " ms for a completion";
  printTally("chaos/client", *tally);
  printCounts(counts);
  expectClean(*tally);
  expectBackTo(before);
}

// ---- Chaos: 32 threads over one facade ---------------------------------------------------------

const char* const kPoseText =
    R"({"x": 1.5, "y": -2.5, "z": 0.25, "yaw": 0.5, "pitch": 0.125, "roll": -0.75})";

Json::Value poseResult() {
  Json::Value value;
  Json::Reader().parse(kPoseText, value, false);
  return value;
}

TEST(ControllerSoak, ChaosControllerWith32ThreadsOverOneFacade) {
  const std::uint32_t seed = testSeed(2);
  const Resources before = baseline();
  const std::shared_ptr<Tally> tally = std::make_shared<Tally>();
  ChaosController::Counts counts;
  std::atomic<bool> stuck(false);
  std::atomic<std::uint64_t> wrongPoses(0);
  std::atomic<std::uint64_t> unexpected(0);
  {
    ChaosController::Odds odds;
    odds.oversized = 0;  // the client's soak covers them; each costs 64 MiB
    ChaosController chaos(seed, odds, 0, 0);
    chaos.fake().keepRequests(false);
    const Json::Value pose = poseResult();
    chaos.result("getpose", [pose](const Json::Value&) { return pose; });
    std::mt19937 random(seed ^ 0xfacade5u);
    Slot<PlatformSession> slot;
    std::vector<std::thread> workers;
    for (int i = 0; i < kThreads; ++i) {
      workers.emplace_back([&] {
        std::uint64_t generation = 0;
        bool ended = false;
        for (;;) {
          bool timedOut = false;
          PlatformSession session = slot.take(timedOut, generation, ended);
          if (timedOut) stuck = true;
          if (!session.platform) break;
          CorvantaCorePlatform platform = *session.platform;
          session.platform.reset();
          const Clock::time_point start = Clock::now();
          ++tally->issued;
          ended = false;
          try {
            const nubo::core::Pose got = platform.getPose();
            ++tally->succeeded;
            if (got.x() != 1.5 || got.roll() != -0.75) ++wrongPoses;
          } catch (const nubo::robot_platforms::ConnectionLostException&) {
            ended = true;
          } catch (const nubo::robot_platforms::RequestTimeOutException&) {
            ended = true;
          } catch (const nubo::robot_platforms::ConnectionTimeOutException&) {
            ended = true;
          } catch (const nubo::system::detail::ExceptionBase&) {
            // The other platform exceptions (an aborted or reset socket).
            ended = true;
          } catch (...) {
            ++unexpected;
          }
          const Clock::duration took = Clock::now() - start;
          ++tally->completed;
          if (ended) {
            ++tally->failed;
            slot.signalEnded(generation);
          }
          tally->worstCall.record(took);
          if (took > kFacadeCallBound) ++tally->late;
        }
      });
    }
    const Clock::time_point end = Clock::now() + soakLength();
    while (Clock::now() < end && !stuck) {
      PlatformSession session;
      const Clock::time_point start = Clock::now();
      ++tally->connects;
      try {
        session.platform = std::make_shared<CorvantaCorePlatform>(
            CorvantaCorePlatform::connect(chaos.host(), chaos.port(), 10000));
      } catch (const nubo::system::detail::ExceptionBase& e) {
        ADD_FAILURE() << "connect to the live controller failed: " << e.what();
      }
      ++tally->connectsCompleted;
      tally->worstConnect.record(Clock::now() - start);
      if (!session.platform) break;
      slot.publish(session);
      slot.waitEndedOr(static_cast<int>(random() % kEpochMaxMs));
      slot.clear();
      // Pending calls end with the connection; the last copy of the facade
      // (here or in a worker) destroys the client.
      const Clock::time_point closing = Clock::now();
      session.platform->disconnect();
      session.platform.reset();
      tally->worstDestroy.record(Clock::now() - closing);
    }
    slot.stop();
    for (std::size_t i = 0; i < workers.size(); ++i) workers[i].join();
    counts = chaos.counts();
  }
  EXPECT_FALSE(stuck) << "a thread waited longer than " << kCallBound.count() << " ms for a facade";
  printTally("chaos/facade", *tally);
  printCounts(counts);
  EXPECT_EQ(0u, wrongPoses.load());
  EXPECT_EQ(0u, unexpected.load()) << "a call threw something other than a platform exception";
  EXPECT_EQ(0u, tally->late.load())
      << "calls took longer than " << kFacadeCallBound.count() << " ms";
  EXPECT_GT(tally->succeeded.load(), 0u);
  expectWithinBound(*tally);
  expectBackTo(before);
}

// ---- Connect / request / destroy cycles ------------------------------------------------------

// The live controller is also reached by name ("localhost"), through the
// look-up thread, which a client destroyed meanwhile abandons. The closing
// peer accepts and at once shuts the connection down; the deaf one accepts
// and never reads, so that a large request fills the socket and stays
// unsent.
enum Target { LivePeer, LiveByName, RefusingPeer, StalledPeer, ClosingPeer, DeafPeer, kTargets };
const char* const kTargetNames[] = {"live",    "live by name", "refusing",
                                    "stalled", "closing",      "deaf"};

// Whether a request made on a connection to `target` ends by itself.
bool requestEnds(int target) { return target != StalledPeer && target != DeafPeer; }

bool isLive(Target target) { return target == LivePeer || target == LiveByName; }

// When the client goes: right after the connect starts, with a request
// pending, inside the connect's completion, inside a request's completion,
// after a request completed, after close(), with a request made before any
// connect (which then never starts), after a close() from another thread
// that races the connect and the request.
enum Moment {
  DuringConnect,
  RequestPending,
  InConnectCompletion,
  InRequestCompletion,
  AfterAnswer,
  AfterClose,
  NeverConnected,
  CloseRacingConnect,
  kMoments
};

TEST(ControllerSoak, ConnectRequestDestroyCycles) {
  const std::uint32_t seed = testSeed(3);
  const Resources before = baseline();
  const std::shared_ptr<Tally> tally = std::make_shared<Tally>();
  std::mt19937 random(seed);
  std::uint64_t cycles[kTargets] = {0, 0, 0, 0, 0, 0};
  std::uint64_t facadeCycles = 0;
  Worst worstFacadeConnect[kTargets];
  {
    FakeController live;
    live.keepRequests(false);
    live.respondToOthers([](const Json::Value& request) {
      Json::Value echo(Json::objectValue);
      echo["echo"] = request["args"];
      return FakeReply::result(request, echo);
    });
    live.answer("getpose", poseResult());
    RefusingPort refusing;
    StalledListener stalled;
    ASSERT_TRUE(stalled.stalled()) << "the stalled listener did not stall a connect";
    nubo::testing::LoopbackServer closing("127.0.0.1", 0);
    nubo::testing::LoopbackServer::Events closingEvents;
    closingEvents.accepted = [&closing](const nubo::testing::LoopbackServer::ConnectionPtr& c) {
      closing.drop(c);
    };
    closing.start(closingEvents, nubo::testing::LoopbackServer::Watch);
    // Its connections stay open, unread, until the server goes.
    nubo::testing::LoopbackServer deaf("127.0.0.1", 0);
    deaf.start(nubo::testing::LoopbackServer::Events(), nubo::testing::LoopbackServer::HandOff);
    const std::string hosts[kTargets] = {live.host(),    "localhost",    refusing.host(),
                                         stalled.host(), closing.host(), deaf.host()};
    const std::uint16_t ports[kTargets] = {live.port(),    live.port(),    refusing.port(),
                                           stalled.port(), closing.port(), deaf.port()};

    const Clock::time_point end = Clock::now() + soakLength();
    for (std::uint64_t cycle = 0; Clock::now() < end; ++cycle) {
      const Target target = static_cast<Target>(random() % kTargets);
      ++cycles[target];
      // (A facade request to the deaf peer would wait its full 30 s.)
      if (random() % 8 == 0 && target != DeafPeer) {
        // Through the facade: connect returns or throws within its time-out,
        // short for the stalled listener (which only times out) and long for
        // the others, so that a loaded machine does not turn them into
        // time-outs.
        ++facadeCycles;
        const int shortTimeoutMs = 100 + static_cast<int>(random() % 200);
        const int timeoutMs = target == StalledPeer ? shortTimeoutMs : 10000;
        const Clock::time_point start = Clock::now();
        try {
          CorvantaCorePlatform platform =
              CorvantaCorePlatform::connect(hosts[target], ports[target], timeoutMs);
          if (target == ClosingPeer) {
            // Connected, then the end of the stream: the request fails.
            EXPECT_THROW(platform.getPose(), nubo::system::detail::ExceptionBase);
          } else {
            EXPECT_TRUE(isLive(target)) << "connected to the " << kTargetNames[target] << " port";
            EXPECT_EQ(1.5, platform.getPose().x());
          }
          if (random() % 2 == 0) platform.disconnect();
        } catch (const nubo::robot_platforms::ConnectionTimeOutException&) {
          EXPECT_EQ(StalledPeer, target)
              << "connect timed out on the " << kTargetNames[target] << " port";
        } catch (const nubo::robot_platforms::ConnectionFailException&) {
          EXPECT_EQ(RefusingPeer, target)
              << "connect failed on the " << kTargetNames[target] << " port";
        }
        const Clock::duration took = Clock::now() - start;
        worstFacadeConnect[target].record(took);
        EXPECT_LT(took, std::chrono::milliseconds(timeoutMs) + kCallBound);
        continue;
      }

      const Moment moment = static_cast<Moment>(random() % kMoments);
      ClientPtr client = boost::make_shared<CorvantaTcpClient>();
      const std::shared_ptr<Holder> holder = std::make_shared<Holder>();
      const std::shared_ptr<Call> connect = std::make_shared<Call>();
      const std::shared_ptr<nubo::testing::Gate> connected =
          std::make_shared<nubo::testing::Gate>();
      // The other thread's close() starts with the connect.
      nubo::testing::Gate go;
      std::thread closer;
      if (moment == CloseRacingConnect) {
        const ClientPtr same = client;
        closer = std::thread([same, &go] {
          go.wait();
          same->close();
        });
      }
      if (moment == NeverConnected) {
        connected->open();
      } else {
        go.open();
        ++tally->connects;
        if (moment == InConnectCompletion) holder->hold(client);
        client->asyncConnect(hosts[target], ports[target],
                             [connect, tally, holder, connected](const boost::system::error_code&) {
                               if (connect->calls.fetch_add(1) != 0) {
                                 ++tally->twice;
                                 return;
                               }
                               ++tally->connectsCompleted;
                               tally->worstConnect.record(Clock::now() - connect->started);
                               if (holder->release()) ++tally->destroyedInCompletion;
                               connected->open();
                             });
      }
      const std::shared_ptr<Call> request = std::make_shared<Call>();
      const std::shared_ptr<nubo::testing::Gate> answered = std::make_shared<nubo::testing::Gate>();
      const bool sendRequest = moment != DuringConnect && moment != InConnectCompletion;
      if (sendRequest) {
        if (moment == InRequestCompletion) holder->hold(client);
        ++tally->issued;
        // To the deaf peer, up to 4 MiB: more than the socket takes unread.
        Json::Value args(Json::objectValue);
        if (target == DeafPeer && random() % 2 == 0) {
          args["blob"] = std::string(1 + random() % (4u << 20), 'b');
        }
        client->asyncRequest<Json::Value>(
            "soak_echo", args,
            [request, tally, holder, answered](const boost::system::error_code& error,
                                               const Json::Value&) {
              if (!tally->complete(*request, kCallBound)) return;
              ++(error ? tally->failed : tally->succeeded);
              if (holder->release()) ++tally->destroyedInCompletion;
              answered->open();
            });
      }
      switch (moment) {
        case AfterAnswer:
          // The live controller answers; the refusing and closing peers
          // fail the request; the others keep it until the end.
          if (requestEnds(target)) {
            EXPECT_TRUE(answered->wait(kCallBound));
          }
          break;
        case AfterClose:
          client->close();
          break;
        case InConnectCompletion:
          // The stalled listener never completes the connect: ended here.
          if (target == StalledPeer) client->close();
          break;
        case InRequestCompletion:
          if (!requestEnds(target)) client->close();
          break;
        default:
          break;
      }
      if (closer.joinable()) closer.join();
      const Clock::time_point start = Clock::now();
      client.reset();
      tally->worstDestroy.record(Clock::now() - start);
      // Whichever thread destroyed it, every completion has come by now or
      // comes soon (a client destroyed on its own thread).
      EXPECT_TRUE(connected->wait(kCallBound)) << kTargetNames[target] << " cycle " << cycle;
      if (sendRequest) {
        EXPECT_TRUE(answered->wait(kCallBound)) << kTargetNames[target];
      }
      EXPECT_TRUE(waitUntil([&] { return holder->empty(); }));
    }
  }
  std::printf(
      "soak cycles: %llu live, %llu live by name, %llu refusing, %llu stalled, %llu closing, "
      "%llu deaf (%llu of them through the facade); worst facade connect and request: live %.1f "
      "ms, by "
      "name %.1f ms, refusing %.1f ms, stalled %.1f ms, closing %.1f ms\n",
      static_cast<unsigned long long>(cycles[LivePeer]),
      static_cast<unsigned long long>(cycles[LiveByName]),
      static_cast<unsigned long long>(cycles[RefusingPeer]),
      static_cast<unsigned long long>(cycles[StalledPeer]),
      static_cast<unsigned long long>(cycles[ClosingPeer]),
      static_cast<unsigned long long>(cycles[DeafPeer]),
      static_cast<unsigned long long>(facadeCycles), worstFacadeConnect[LivePeer].milliseconds(),
      worstFacadeConnect[LiveByName].milliseconds(),
      worstFacadeConnect[RefusingPeer].milliseconds(),
      worstFacadeConnect[StalledPeer].milliseconds(),
      worstFacadeConnect[ClosingPeer].milliseconds());
  printTally("cycles", *tally);
  EXPECT_EQ(tally->issued.load(), tally->completed.load()) << "requests never completed";
  EXPECT_EQ(0u, tally->twice.load());
  EXPECT_EQ(0u, tally->late.load());
  EXPECT_EQ(tally->connects.load(), tally->connectsCompleted.load());
  expectWithinBound(*tally);
  expectBackTo(before);
}

}  // namespace
