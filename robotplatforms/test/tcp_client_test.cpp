// The generic TCP client engine against real loopback sockets.

#include "system/util/tcp_client.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/error.hpp>
#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>
#include <gtest/gtest.h>
#include <json/json.h>

#include "fake_controller.h"
#include "stuck_lookup.h"
#include "sync_helpers.h"
#include "system/serialization/json/json_convert.h"

namespace {

using nubo::testing::FakeController;
using nubo::testing::FakeReply;
using nubo::testing::Gate;
using nubo::testing::kGenerousWait;
using nubo::testing::Latch;
using nubo::testing::RefusingPort;
using nubo::testing::StalledListener;
using nubo::testing::StuckLookup;
namespace json = nubo::system::serialization::json;

// Declared ahead because the two types need each other: Engine takes the handler as a template
// argument, while the handler's base class is nested in Engine.
class RecordingHandler;
typedef nubo::system::util::TcpClient<RecordingHandler, 4096> Engine;

// One handler callback as the client stored it. `error` stays default-constructed, which means
// success, for callbacks that carry no error code.
struct Event {
  std::string name;
  boost::system::error_code error;
};

// An engine that records the events its handler sees and can queue bytes.
class TestClient : public Engine {
public:
  // Runs on whichever thread drops the last reference, and before the members and the Engine base
  // are torn down. A test woken by the hook therefore cannot assume that the engine's own
  // destructor has finished.
  ~TestClient() override {
    if (onDestroyed) onDestroyed();
  }

  // Stores the event and wakes the waiters before it calls the hook, so waitForEvent can return
  // while the hook still blocks. The hook is copied under the lock and called without it. A hook
  // may therefore block or call events() and count() without deadlocking on mutex_.
  void record(const std::string& name, const boost::system::error_code& error = {}) {
    std::function<void(const Event&)> hook;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      events_.push_back(Event{name, error});
      hook = onEvent;
    }
    changed_.notify_all();
    if (hook) hook(Event{name, error});
  }

  // The hook comes first and outside the lock. When it throws, no byte is stored and the exception
  // travels on into the engine, which is what AnExceptionInAHandlerFailsTheClient relies on.
  void received(const std::uint8_t* data, unsigned int size) {
    if (onReceive) onReceive();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      receivedBytes_.append(reinterpret_cast<const char*>(data), size);
    }
    changed_.notify_all();
  }

  // Returns true at once when the event was recorded before the call, since the predicate looks at
  // the whole history. For the same reason a second wait for the same name does not wait for a
  // second event; use count() to tell one from two. Returns false when the timeout runs out.
  bool waitForEvent(const std::string& name, std::chrono::milliseconds timeout = kGenerousWait) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return count_(name) > 0; });
  }

  // `size` is the total since the client was made, not the number of new bytes. After
  // connectedTo() it includes the one byte received there.
  bool waitForBytes(std::size_t size) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, kGenerousWait, [&] { return receivedBytes_.size() >= size; });
  }

  // Hands out a copy, so a test can index it while the input/output thread goes on appending.
  std::vector<Event> events() {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
  }

  std::size_t count(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    return count_(name);
  }

  std::string receivedBytes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return receivedBytes_;
  }

  // Inserts the block under one hold of the transmit lock, so blocks queued by several threads
  // cannot mix their bytes in pendingBuffer_. The lock is released before the transmit is started.
  void queue(const std::string& bytes) {
    {
      boost::lock_guard<boost::mutex> guard(transmitLock_);
      pendingBuffer_.insert(pendingBuffer_.end(), bytes.begin(), bytes.end());
    }
    startTransmit_();
  }

  // Queues and writes on the calling thread where no write is in flight.
  void queueAndWrite(const std::string& bytes) {
    queueAndWrite_(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }

  // Takes the lock because a test may install this hook while the client is already running and
  // recording.
  void setOnEvent(const std::function<void(const Event&)>& hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    onEvent = hook;
  }

  // Set before connecting; called on the input/output thread.
  std::function<void()> onReceive;
  // Read only by the destructor, so it can still be set after connecting, as long as the caller
  // holds a reference.
  std::function<void()> onDestroyed;

private:
  std::function<void(const Event&)> onEvent;  // guarded by mutex_

  // The caller must hold mutex_. The wait predicates run with it held, so they use this function;
  // the public count() would lock the same non-recursive mutex twice.
  std::size_t count_(const std::string& name) const {
    std::size_t n = 0;
    for (const Event& e : events_) n += e.name == name ? 1 : 0;
    return n;
  }

  std::mutex mutex_;
  // Shared by the waits for events and for bytes, hence notify_all: a single wake-up could reach a
  // thread waiting for the other kind.
  std::condition_variable changed_;
  std::vector<Event> events_;
  std::string receivedBytes_;
};

// Holds no state: each callback is turned into a name, with its error where there is one, and
// recorded in the client it was called for. The tests wait for and count these exact strings, so a
// renamed event makes a wait time out and lets a check for zero occurrences pass unnoticed.
class RecordingHandler : public Engine::EmptyTcpClientHandler {
public:
  void onHostResolved(const Engine::client_pointer& c, Engine::endpoint_iterator) override {
    of(c)->record("resolved");
  }
  void onHostResolveFailure(const Engine::client_pointer& c,
                            const boost::system::error_code& e) override {
    of(c)->record("resolveFailure", e);
  }
  void onConnected(const Engine::client_pointer& c, Engine::endpoint_iterator) override {
    of(c)->record("connected");
  }
  void onConnectionFailure(const Engine::client_pointer& c,
                           const boost::system::error_code& e) override {
    of(c)->record("connectionFailure", e);
  }
  void onSendError(const Engine::client_pointer& c, const boost::system::error_code& e) override {
    of(c)->record("sendError", e);
  }
  void onSendComplete(const Engine::client_pointer& c) override { of(c)->record("sendComplete"); }
  void onReceiveError(const Engine::client_pointer& c,
                      const boost::system::error_code& e) override {
    of(c)->record("receiveError", e);
  }
  void onReceiveComplete(const Engine::client_pointer& c, const std::uint8_t* data,
                         unsigned int size) override {
    of(c)->received(data, size);
  }
  void onConnectionClosed(const Engine::client_pointer& c) override { of(c)->record("closed"); }

private:
  // The cast is unchecked. It holds because the clients in these tests are created as TestClient.
  // The result is a plain pointer and must not outlive the `c` it came from.
  static TestClient* of(const Engine::client_pointer& c) {
    return static_cast<TestClient*>(c.get());
  }
};

// Returns a client whose receive loop has already delivered one byte, so a later stop or close
// hits a pending receive and not the connect phase. Failures are reported with EXPECT because
// gtest's ASSERT macros need a function returning void; the client is returned even then.
boost::shared_ptr<TestClient> connectedTo(FakeController& fake) {
  boost::shared_ptr<TestClient> client = boost::make_shared<TestClient>();
  EXPECT_TRUE(client->connect(fake.host(), fake.port()));
  client->start();
  EXPECT_TRUE(client->waitForEvent("connected"));
  EXPECT_TRUE(fake.waitForConnections(1));
  // Once a byte has come in, the receive loop runs.
  fake.send(FakeReply::raw("!"));
  EXPECT_TRUE(client->waitForBytes(1));
  return client;
}

// Walks the normal life of a client: connect, send, receive, stop. It also checks that a second
// connect is refused and leaves the existing connection usable.
TEST(TcpClientTest, ConnectsOnceAndExchangesBytes) {
  FakeController fake;
  boost::shared_ptr<TestClient> client = connectedTo(fake);
  EXPECT_EQ(Engine::StateConnected, client->state());
  EXPECT_FALSE(client->connect(fake.host(), fake.port()));
  client->start();  // a second start adds no thread

  const std::vector<Event> events = client->events();
  // Fatal, because the next two lines index the first two events. Their positions prove that the
  // resolution is reported before the connection.
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ("resolved", events[0].name);
  EXPECT_EQ("connected", events[1].name);

  client->queue("{\"n\":1}\r\n\r\n");
  ASSERT_TRUE(fake.waitForRequests(1));
  EXPECT_EQ(Json::Value(1), fake.requests()[0]["n"]);
  ASSERT_TRUE(client->waitForEvent("sendComplete"));

  fake.send(FakeReply::raw("hello ").write("world"));
  // Twelve bytes: the "!" from connectedTo(), six of "hello " and five of "world". The fake writes
  // the text in two parts, so it may arrive in one receive or several.
  ASSERT_TRUE(client->waitForBytes(12));
  EXPECT_EQ("!hello world", client->receivedBytes());
  // Still one: neither the refused connect nor the second start opened another socket.
  EXPECT_EQ(1u, fake.connections());

  client->stop();
  EXPECT_TRUE(client->tryJoinFor(30000));
}

TEST(TcpClientTest, QueuedBlocksStayWholeAndInOrder) {
  FakeController fake;
  boost::shared_ptr<TestClient> client = connectedTo(fake);

  // A block larger than the socket buffers goes out in several partial sends;
  // what is queued after it must not overtake it.
  Json::Value big;
  big["big"] = std::string(4 * 1024 * 1024, 'b');
  client->queue(Json::FastWriter().write(big) + "\r\n\r\n");
  // Four threads with 50 blocks each give 200 small blocks, 201 with the big one. The big one is
  // queued before the threads exist, so it must arrive first.
  const int kThreads = 4;
  const int kBlocks = 50;
  std::vector<std::thread> senders;
  for (int t = 0; t < kThreads; ++t) {
    senders.emplace_back([&client, t] {
      for (int i = 0; i < kBlocks; ++i) {
        Json::Value block;
        block["t"] = t;
        block["i"] = i;
        client->queue(Json::FastWriter().write(block) + "\r\n\r\n");
      }
    });
  }
  for (std::thread& s : senders) s.join();

  ASSERT_TRUE(fake.waitForRequests(1 + kThreads * kBlocks));
  const std::vector<Json::Value> got = fake.requests();
  // An exact count, so a block sent twice fails here just as a lost one does.
  ASSERT_EQ(static_cast<std::size_t>(1 + kThreads * kBlocks), got.size());
  EXPECT_EQ(big, got[0]);
  // next[t] is the index expected from thread t. Threads may interleave freely, but each one's own
  // blocks must arrive in order. After blocks 0 and 1 of thread 2, next[2] is 2, and a block with
  // i = 3 arriving now would fail.
  std::vector<int> next(kThreads, 0);
  for (std::size_t k = 1; k < got.size(); ++k) {
    ASSERT_TRUE(got[k].isObject()) << "block " << k << " was torn";
    const int t = json::toInt(json::member(got[k], "t"));
    // Both bounds are fatal checks because t indexes `next` right after them.
    ASSERT_GE(t, 0);
    ASSERT_LT(t, kThreads);
    EXPECT_EQ(next[t], json::toInt(json::member(got[k], "i")));
    ++next[t];
  }
  client->stop();
  EXPECT_TRUE(client->tryJoinFor(30000));
}

TEST(TcpClientTest, RefusedEndpointFailsOnceAndTheThreadEnds) {
  RefusingPort refusing;
  boost::shared_ptr<TestClient> client = boost::make_shared<TestClient>();
  ASSERT_TRUE(client->connect(refusing.host(), refusing.port()));
  client->start();
  // Joining first means the input/output thread has ended, so the counts below are final.
  ASSERT_TRUE(client->tryJoinFor(30000));
  EXPECT_EQ(1u, client->count("connectionFailure"));
  EXPECT_EQ(0u, client->count("connected"));
  const std::vector<Event> events = client->events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(boost::asio::error::connection_refused, events.back().error);
  EXPECT_EQ(Engine::StateFailed, client->state());
  // A failed client cannot be used again: connect is refused after a failure just as it is after a
  // success.
  EXPECT_FALSE(client->connect(refusing.host(), refusing.port()));
}

TEST(TcpClientTest, UnresolvableServiceFailsResolution) {
  boost::shared_ptr<TestClient> client = boost::make_shared<TestClient>();
  ASSERT_TRUE(client->connect("127.0.0.1", -1));  // "-1" names no service
  client->start();
  ASSERT_TRUE(client->tryJoinFor(30000));
  ASSERT_EQ(1u, client->count("resolveFailure"));
  // Only the presence of an error is checked, not which one. The index is valid because the count
  // above was a fatal check.
  EXPECT_TRUE(client->events()[0].error);
  EXPECT_EQ(0u, client->count("resolved"));
  EXPECT_EQ(Engine::StateFailed, client->state());
}

// The peer's close ends the receive with eof and the thread with it. It is not reported as
// "closed", and the state stays StateConnected, so state() alone does not tell whether the peer is
// still there.
TEST(TcpClientTest, PeerClosingIsEndOfFile) {
  FakeController fake;
  boost::shared_ptr<TestClient> client = connectedTo(fake);
  fake.closeConnections();
  ASSERT_TRUE(client->waitForEvent("receiveError"));
  EXPECT_EQ(boost::asio::error::eof, client->events().back().error);
  EXPECT_TRUE(client->tryJoinFor(30000));
  EXPECT_EQ(0u, client->count("closed"));
  EXPECT_EQ(Engine::StateConnected, client->state());
}

// A local stop also surfaces as a receive error, but as operation_aborted, which tells it apart
// from the peer's eof.
TEST(TcpClientTest, StopWhileConnectedAbortsTheReceive) {
  FakeController fake;
  boost::shared_ptr<TestClient> client = connectedTo(fake);
  client->stop();
  ASSERT_TRUE(client->waitForEvent("receiveError"));
  EXPECT_EQ(boost::asio::error::operation_aborted, client->events().back().error);
  EXPECT_TRUE(client->tryJoinFor(30000));
  EXPECT_TRUE(fake.waitForDisconnects(1));
  client->stop();  // again: nothing happens
  EXPECT_EQ(1u, client->count("receiveError"));
}

// The stop falls between connect and start, so no thread has run yet. The abort is kept until
// start() runs the thread, which then reports the resolution as aborted instead of connecting.
TEST(TcpClientTest, StopBeforeTheResolutionCompletesConnectsNothing) {
  FakeController fake;
  boost::shared_ptr<TestClient> client = boost::make_shared<TestClient>();
  ASSERT_TRUE(client->connect(fake.host(), fake.port()));
  client->stop();
  client->start();
  ASSERT_TRUE(client->tryJoinFor(30000));
  ASSERT_EQ(1u, client->count("resolveFailure"));
  EXPECT_EQ(boost::asio::error::operation_aborted, client->events()[0].error);
  EXPECT_EQ(0u, client->count("connected"));
  EXPECT_EQ(0u, fake.connections());
}

TEST(TcpClientTest, StopAfterStopConnectsNothingEither) {
  FakeController fake;
  boost::shared_ptr<TestClient> client = boost::make_shared<TestClient>();
  client->stop();
  // Accepted even after the stop. The caller learns of the failure through the handler, not from
  // this return value.
  ASSERT_TRUE(client->connect(fake.host(), fake.port()));
  client->start();
  ASSERT_TRUE(client->tryJoinFor(30000));
  EXPECT_EQ(1u, client->count("resolveFailure"));
  EXPECT_EQ(0u, fake.connections());
}

TEST(TcpClientTest, StopDuringAConnectAttemptEndsIt) {
  StalledListener stalled;
  // Precondition: a listener that still accepted would let the connect succeed, and the test would
  // no longer stop it halfway.
  ASSERT_TRUE(stalled.stalled());
  boost::shared_ptr<TestClient> client = boost::make_shared<TestClient>();
  ASSERT_TRUE(client->connect(stalled.host(), stalled.port()));
  client->start();
  // Places the stop inside the connect attempt. A stop during the resolution would be reported as
  // resolveFailure instead.
  ASSERT_TRUE(client->waitForEvent("resolved"));
  client->stop();
  ASSERT_TRUE(client->waitForEvent("connectionFailure"));
  EXPECT_EQ(boost::asio::error::operation_aborted, client->events().back().error);
  EXPECT_TRUE(client->tryJoinFor(30000));
  EXPECT_EQ(0u, client->count("connected"));
  EXPECT_EQ(Engine::StateFailed, client->state());
}

// Results are kept in flags until the output capture has ended. A fatal check in between would
// return from the test and leave standard output captured for the tests after it.
TEST(TcpClientTest, AnExceptionInAHandlerFailsTheClient) {
  FakeController fake;
  boost::shared_ptr<TestClient> client = boost::make_shared<TestClient>();
  client->onReceive = [] { throw std::runtime_error("handler bug"); };
  ::testing::internal::CaptureStdout();
  const bool connected = client->connect(fake.host(), fake.port());
  client->start();
  const bool sawConnected = client->waitForEvent("connected") && fake.waitForConnections(1);
  fake.send(FakeReply::raw("x"));
  const bool sawError = client->waitForEvent("receiveError");
  const bool ended = client->tryJoinFor(30000);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  ASSERT_TRUE(connected);
  ASSERT_TRUE(sawConnected);
  ASSERT_TRUE(sawError);
  EXPECT_TRUE(ended);
  EXPECT_NE(std::string::npos, printed.find("TCP client IO error in tcp client\n"));
  const std::vector<Event> events = client->events();
  EXPECT_EQ(boost::asio::error::connection_aborted, events.back().error);
  // The failure is reported once, although it began inside the handler's own receive callback.
  EXPECT_EQ(1u, client->count("receiveError"));
  EXPECT_TRUE(fake.waitForDisconnects(1));
}

TEST(TcpClientTest, ReleasedLastOnItsOwnThreadItDetachesInsteadOfJoining) {
  FakeController fake;
  // `released` holds the client's thread inside its last event; `destroyed` tells this thread that
  // the destructor has run.
  Gate released;
  Gate destroyed;
  std::thread::id destroyedOn;  // set before `destroyed` opens
  boost::weak_ptr<TestClient> watch;
  {
    boost::shared_ptr<TestClient> client = connectedTo(fake);
    watch = client;
    client->onDestroyed = [&] {
      destroyedOn = std::this_thread::get_id();
      destroyed.open();
    };
    // The aborted receive's event holds the client until this test has let
    // go of it, so the last reference ends on the client's own thread.
    client->setOnEvent([&](const Event& e) {
      // Other events pass, so only the final one is held back.
      if (e.name != "receiveError") return;
      released.wait();
    });
    client->stop();
  }
  released.open();
  ASSERT_TRUE(destroyed.wait());
  // The destructor ran on another thread than this one. Joining there would mean a thread waiting
  // for itself, hence the detach.
  EXPECT_NE(std::this_thread::get_id(), destroyedOn);
  EXPECT_TRUE(watch.expired());
}

// Blocks written by their callers, from several threads, and one larger
// than the socket takes at once, which the input/output thread finishes.
TEST(TcpClientTest, BlocksWrittenByTheirCallersStayWholeAndInOrder) {
  FakeController fake;
  boost::shared_ptr<TestClient> client = connectedTo(fake);
  Json::Value big;
  big["big"] = std::string(8 * 1024 * 1024, 'b');
  const int kThreads = 4;
  const int kBlocks = 100;
  std::vector<std::thread> senders;
  for (int t = 0; t < kThreads; ++t) {
    senders.emplace_back([&client, &big, t] {
      for (int i = 0; i < kBlocks; ++i) {
        Json::Value block;
        block["t"] = t;
        block["i"] = i;
        // Thread 0 writes the big block just before its own block 50. It has then written 0 to 49,
        // so next[0] must be 50 when the big one arrives.
        if (t == 0 && i == kBlocks / 2)
          client->queueAndWrite(Json::FastWriter().write(big) + "\r\n\r\n");
        client->queueAndWrite(Json::FastWriter().write(block) + "\r\n\r\n");
      }
    });
  }
  for (std::thread& s : senders) s.join();

  // 401 blocks: four times 100 and the big one.
  const std::size_t total = 1 + kThreads * kBlocks;
  ASSERT_TRUE(fake.waitForRequests(total));
  const std::vector<Json::Value> got = fake.requests();
  ASSERT_EQ(total, got.size());
  std::vector<int> next(kThreads, 0);
  bool sawBig = false;
  for (const Json::Value& block : got) {
    if (block == big) {
      EXPECT_EQ(kBlocks / 2, next[0]);  // after thread 0's earlier blocks, before its later ones
      sawBig = true;
      continue;
    }
    ASSERT_TRUE(block.isObject()) << "a block was torn";
    const int t = json::toInt(json::member(block, "t"));
    ASSERT_GE(t, 0);
    ASSERT_LT(t, kThreads);
    EXPECT_EQ(next[t], json::toInt(json::member(block, "i")));
    ++next[t];
  }
  EXPECT_TRUE(sawBig);
  // A write that the socket takes only in part must not be reported as an error.
  EXPECT_EQ(0u, client->count("sendError"));
  client->stop();
  EXPECT_TRUE(client->tryJoinFor(30000));
}

// Stopping while callers write without a lock: every caller returns, the
// socket is closed once, and nothing is written after the stop returns.
TEST(TcpClientTest, StopWhileCallersWriteEndsEveryWrite) {
  FakeController fake;
  boost::shared_ptr<TestClient> client = connectedTo(fake);
  std::atomic<bool> go(true);
  Latch started;
  std::vector<std::thread> senders;
  for (int t = 0; t < 4; ++t) {
    senders.emplace_back([&client, &go, &started] {
      const std::string block = std::string(16 * 1024, 'w') + "\r\n\r\n";
      started.count();
      // The bound ends the loop even if `go` were never cleared: 2000 blocks of 16388 bytes are
      // about 33 MB for each thread.
      for (int i = 0; i < 2000 && go; ++i) client->queueAndWrite(block);
    });
  }
  // Waits until all four senders are about to write, so the stop meets running callers.
  ASSERT_TRUE(started.waitFor(4));
  client->stop();
  // Cleared only after the stop has returned, so callers may still write to a client that is
  // already stopped.
  go = false;
  for (std::thread& s : senders) s.join();
  EXPECT_TRUE(fake.waitForDisconnects(1));
  EXPECT_TRUE(client->tryJoinFor(30000));
  // Four writers and a stop still produce a single receive error.
  EXPECT_EQ(1u, client->count("receiveError"));
}

Engine::endpoint_list endpointsOf(FakeController& fake) {
  return nubo::testing::numericEndpoints(fake.host(), fake.port());
}

typedef std::chrono::steady_clock SteadyClock;

// Rounds down to whole milliseconds. The steady clock keeps the measurement free of changes to the
// system time.
std::chrono::milliseconds since(SteadyClock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start);
}

TEST(TcpClientTest, StopAndDestructionDoNotWaitForAStuckLookup) {
  FakeController fake;
  // Shared with the look-up function, because the blocked look-up outlives the client.
  const std::shared_ptr<StuckLookup> stuck = std::make_shared<StuckLookup>();
  boost::shared_ptr<TestClient> client = boost::make_shared<TestClient>();
  // Had the look-up come back, it would have connected.
  client->setHostLookup(StuckLookup::of(stuck, endpointsOf(fake)));
  ASSERT_TRUE(client->connect("controller.invalid", fake.port()));
  client->start();
  ASSERT_TRUE(stuck->entered.waitFor(1));

  const SteadyClock::time_point stopped = SteadyClock::now();
  client->stop();
  ASSERT_TRUE(client->waitForEvent("resolveFailure", std::chrono::milliseconds(1000)));
  EXPECT_GT(std::chrono::milliseconds(1000), since(stopped));
  EXPECT_EQ(boost::asio::error::operation_aborted, client->events().back().error);
  EXPECT_TRUE(client->tryJoinFor(1000));
  EXPECT_EQ(Engine::StateFailed, client->state());

  const SteadyClock::time_point destroying = SteadyClock::now();
  // Expiry right after the reset shows that the blocked look-up holds no reference that would keep
  // the client alive.
  boost::weak_ptr<TestClient> watch = client;
  client.reset();
  EXPECT_TRUE(watch.expired());
  EXPECT_GT(std::chrono::milliseconds(1000), since(destroying));

  // The result that finally comes finds nobody and connects nothing.
  EXPECT_EQ(0u, stuck->left.value());
  stuck->release.open();
  ASSERT_TRUE(stuck->left.waitFor(1));
  EXPECT_EQ(0u, fake.connections());
}

TEST(TcpClientTest, DestroyingAClientThatIsStillLookingUpReturnsAtOnce) {
  const std::shared_ptr<StuckLookup> stuck = std::make_shared<StuckLookup>();
  {
    boost::shared_ptr<TestClient> client = boost::make_shared<TestClient>();
    client->setHostLookup(StuckLookup::of(stuck));
    ASSERT_TRUE(client->connect("controller.invalid", 1445));
    client->start();
    ASSERT_TRUE(stuck->entered.waitFor(1));
    const SteadyClock::time_point destroying = SteadyClock::now();
    client->stop();
    // This join has no time limit. It can return before the look-up is released only if the
    // client's thread does not wait for it.
    client->join();
    client.reset();
    EXPECT_GT(std::chrono::milliseconds(1000), since(destroying));
  }
  // Lets the blocked look-up finish before the test ends.
  stuck->release.open();
  ASSERT_TRUE(stuck->left.waitFor(1));
}

TEST(TcpClientTest, OnlyHostNamesAreLookedUp) {
  FakeController fake;
  // Shared and atomic, because the look-up need not run on the test's thread and its function
  // keeps its own copy of the pointer.
  std::shared_ptr<std::atomic<int> > lookups = std::make_shared<std::atomic<int> >(0);
  const Engine::endpoint_list endpoints = endpointsOf(fake);
  const Engine::HostLookup counting = [lookups, endpoints](const std::string& host,
                                                           const std::string& service,
                                                           boost::system::error_code&) {
    ++*lookups;
    EXPECT_EQ("controller.test", host);
    // The port reaches the look-up as decimal text.
    EXPECT_EQ(std::to_string(endpoints.begin()->endpoint().port()), service);
    return endpoints;
  };

  boost::shared_ptr<TestClient> numeric = boost::make_shared<TestClient>();
  numeric->setHostLookup(counting);
  ASSERT_TRUE(numeric->connect(fake.host(), fake.port()));
  numeric->start();
  ASSERT_TRUE(numeric->waitForEvent("connected"));
  // A numeric address connects without calling the look-up.
  EXPECT_EQ(0, lookups->load());

  boost::shared_ptr<TestClient> named = boost::make_shared<TestClient>();
  named->setHostLookup(counting);
  ASSERT_TRUE(named->connect("controller.test", fake.port()));
  named->start();
  ASSERT_TRUE(named->waitForEvent("connected"));
  EXPECT_EQ(1, lookups->load());
  EXPECT_TRUE(fake.waitForConnections(2));

  numeric->stop();
  named->stop();
  EXPECT_TRUE(numeric->tryJoinFor(30000));
  EXPECT_TRUE(named->tryJoinFor(30000));
}

}  // namespace
