// The controller client object over a real loopback connection: connecting,
// closing, destruction, requests made before, during and after the
// connection, completions on the right thread, and the blocking wait on top.

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/error.hpp>
#include <gtest/gtest.h>
#include <json/json.h>

#include "core/error_handler.h"
#include "core/exceptions.h"
#include "system/serialization/json/json_convert.h"
#include "system/util/async_synchronizer.h"
#include "tcp_client_test_support.h"

namespace {

using boost::system::error_code;
using nubo::core::Pose;
using nubo::robot_platforms::corvanta::Error;
using nubo::robot_platforms::detail::CorvantaErrorHandler;
using nubo::system::util::Void;
using nubo::testing::Completion;
using nubo::testing::ConnectedClientTest;
using nubo::testing::FakeController;
using nubo::testing::FakeReply;
using nubo::testing::parseJson;
using nubo::testing::recorder;
using nubo::testing::RefusingPort;
namespace json = nubo::system::serialization::json;

typedef nubo::robot_platforms::detail::CorvantaTcpClient Client;

const char* const kPoseText = R"({"x":1.5,"y":-2.5,"z":0.0,"yaw":0.5,"pitch":0.0,"roll":0.0})";

std::shared_ptr<Completion> newCompletion() { return std::make_shared<Completion>(); }

nubo::robot_platforms::detail::CorvantaTcpClient::ConnectCallback connectRecorder(
    const std::shared_ptr<Completion>& completion) {
  return [completion](const error_code& error) { completion->record(error, boost::any()); };
}

std::uint32_t requestIdOf(const Json::Value& request) {
  return json::toUInt(json::member(request, "request_id"));
}

std::string currentThreadName() {
  char name[32] = {0};
  pthread_getname_np(pthread_self(), name, sizeof name);
  return name;
}

// ---------------------------------------------------------------------------
// Connecting

TEST(CorvantaTcpClientTest, RequestMadeBeforeConnectingCompletesOnceConnected) {
  FakeController fake;
  fake.answer("getpose", parseJson(kPoseText));
  boost::shared_ptr<Client> client = boost::make_shared<Client>();

  const std::shared_ptr<Completion> pose = newCompletion();
  client->asyncGetPose(recorder<Pose>(pose));
  EXPECT_EQ(0, pose->calls());

  const std::shared_ptr<Completion> connected = newCompletion();
  client->asyncConnect(fake.host(), fake.port(), connectRecorder(connected));
  ASSERT_TRUE(connected->wait());
  EXPECT_FALSE(connected->error()) << connected->error().message();
  ASSERT_TRUE(pose->wait());
  EXPECT_FALSE(pose->error());
  EXPECT_EQ(1.5, pose->value<Pose>().x());
  EXPECT_EQ(0.5, pose->value<Pose>().yaw());
}

TEST(CorvantaTcpClientTest, SecondConnectIsRefusedAtOnceAndOpensNothing) {
  FakeController fake;
  boost::shared_ptr<Client> client = boost::make_shared<Client>();
  const std::shared_ptr<Completion> first = newCompletion();
  client->asyncConnect(fake.host(), fake.port(), connectRecorder(first));

  const std::shared_ptr<Completion> second = newCompletion();
  client->asyncConnect(fake.host(), fake.port(), connectRecorder(second));
  ASSERT_EQ(1, second->calls());
  EXPECT_EQ(std::this_thread::get_id(), second->thread());
  EXPECT_EQ(make_error_code(Error::AlreadyConnected), second->error());

  ASSERT_TRUE(first->wait());
  EXPECT_FALSE(first->error());
  EXPECT_EQ(1, first->calls());
  // Still one connection after a third attempt, once the first is up.
  const std::shared_ptr<Completion> third = newCompletion();
  client->asyncConnect(fake.host(), fake.port(), connectRecorder(third));
  EXPECT_EQ(make_error_code(Error::AlreadyConnected), third->error());
  ASSERT_TRUE(fake.waitForConnections(1));
  EXPECT_EQ(1u, fake.connections());
}

TEST(CorvantaTcpClientTest, RefusedConnectFailsTheRequestsMadeBeforeAndAfter) {
  RefusingPort refusing;
  boost::shared_ptr<Client> client = boost::make_shared<Client>();
  const std::shared_ptr<Completion> early = newCompletion();
  client->asyncSetPose(Pose(), recorder<bool>(early));

  const std::shared_ptr<Completion> connected = newCompletion();
  client->asyncConnect(refusing.host(), refusing.port(), connectRecorder(connected));
  ASSERT_TRUE(connected->wait());
  EXPECT_EQ(error_code(boost::asio::error::connection_refused), connected->error());
  ASSERT_TRUE(early->wait());
  EXPECT_EQ(connected->error(), early->error());
  EXPECT_FALSE(early->value<bool>());

  // Once failed, a request completes before the call returns, on this
  // thread, with the same error and the default value.
  const std::shared_ptr<Completion> late = newCompletion();
  client->asyncGetHomePose(recorder<boost::optional<Pose> >(late));
  ASSERT_EQ(1, late->calls());
  EXPECT_EQ(std::this_thread::get_id(), late->thread());
  EXPECT_EQ(connected->error(), late->error());
  EXPECT_FALSE(late->value<boost::optional<Pose> >());
  // Such a completion may itself start a request on the same client: no
  // lock of the client is held while it runs.
  const std::shared_ptr<Completion> nested = newCompletion();
  const boost::shared_ptr<Client> self = client;
  client->asyncWakeUp(
      [self, nested](const error_code&) { self->asyncWakeUp(recorder<Void>(nested)); });
  ASSERT_EQ(1, nested->calls());
  EXPECT_EQ(connected->error(), nested->error());
  EXPECT_FALSE(nested->hasValue());
}

// ---------------------------------------------------------------------------
// Closing and destruction

class CorvantaTcpClientConnectedTest : public ConnectedClientTest {};

TEST_F(CorvantaTcpClientConnectedTest, CloseFailsPendingAndLaterRequestsAndMayBeRepeated) {
  const std::shared_ptr<Completion> pending = newCompletion();
  client->asyncGetPose(recorder<Pose>(pending));  // the fake stays silent
  ASSERT_TRUE(fake.waitForRequests(1));

  client->close();
  client->close();
  ASSERT_TRUE(pending->wait());
  EXPECT_EQ(error_code(boost::asio::error::operation_aborted), pending->error());
  EXPECT_EQ(0.0, pending->value<Pose>().x());
  ASSERT_TRUE(fake.waitForDisconnects(1));

  const std::shared_ptr<Completion> later = newCompletion();
  client->asyncGetLocalizationQuality(recorder<int>(later));
  ASSERT_TRUE(later->wait());
  EXPECT_TRUE(later->error());
  EXPECT_EQ(0, later->value<int>());
  client->close();
  EXPECT_EQ(1u, fake.connections());
}

TEST_F(CorvantaTcpClientConnectedTest, DestroyingTheClientCompletesPendingRequestsFirst) {
  std::vector<std::shared_ptr<Completion> > pending;
  for (int i = 0; i < 3; ++i) {
    pending.push_back(newCompletion());
    client->asyncGetStage(static_cast<unsigned int>(i), recorder<std::string>(pending.back()));
  }
  ASSERT_TRUE(fake.waitForRequests(3));

  client.reset();  // returns once the connection's thread has ended
  for (const std::shared_ptr<Completion>& completion : pending) {
    EXPECT_EQ(1, completion->calls());
    EXPECT_EQ(error_code(boost::asio::error::operation_aborted), completion->error());
    EXPECT_EQ("", completion->value<std::string>());
  }
  EXPECT_TRUE(fake.waitForDisconnects(1));
}

// No thread ever ran for a client that was never connected: its destructor
// itself completes what was asked of it.
TEST(CorvantaTcpClientTest, DestroyingAClientNeverConnectedCompletesItsRequests) {
  boost::shared_ptr<Client> client = boost::make_shared<Client>();
  const std::shared_ptr<Completion> pose = newCompletion();
  client->asyncGetPose(recorder<Pose>(pose));
  EXPECT_EQ(0, pose->calls());

  client.reset();
  EXPECT_EQ(1, pose->calls());
  EXPECT_EQ(error_code(boost::asio::error::operation_aborted), pose->error());
}

// The last reference released inside a completion destroys the client on its
// own thread; that must neither hang nor end the process.
TEST_F(CorvantaTcpClientConnectedTest, ReleasedLastInsideItsOwnCompletion) {
  fake.answer("getpose", parseJson(kPoseText));
  struct Holder {
    std::mutex mutex;
    boost::shared_ptr<Client> client;
  };
  const std::shared_ptr<Holder> holder = std::make_shared<Holder>();
  holder->client = client;
  const std::shared_ptr<Completion> released = newCompletion();
  client->asyncGetPose([holder, released](const error_code& error, Pose) {
    boost::shared_ptr<Client> last;
    {
      std::lock_guard<std::mutex> lock(holder->mutex);
      last.swap(holder->client);
    }
    last.reset();  // the destructor runs here, on the client's thread
    released->record(error, boost::any());
  });
  client.reset();
  ASSERT_TRUE(released->wait());
  EXPECT_FALSE(released->error());
  EXPECT_TRUE(fake.waitForDisconnects(1));
}

// ---------------------------------------------------------------------------
// Completions

TEST_F(CorvantaTcpClientConnectedTest, RepliesCompleteOnTheClientThreadWhichMayRequestAgain) {
  fake.answer("getpose", parseJson(kPoseText));
  fake.answer("getlocalizationquality", Json::Value(42));
  const std::shared_ptr<Completion> quality = newCompletion();
  const std::shared_ptr<std::string> threadName = std::make_shared<std::string>();
  const boost::shared_ptr<Client> self = client;
  const std::shared_ptr<Completion> pose = newCompletion();
  client->asyncGetPose([=](const error_code& error, Pose value) {
    *threadName = currentThreadName();
    // No lock of the client is held here: a new request goes through.
    self->asyncGetLocalizationQuality(recorder<int>(quality));
    pose->record(error, boost::any(value));
  });
  ASSERT_TRUE(pose->wait());
  ASSERT_TRUE(quality->wait());
  EXPECT_EQ("TcpClient", *threadName);
  EXPECT_FALSE(quality->error());
  EXPECT_EQ(42, quality->value<int>());
}

TEST_F(CorvantaTcpClientConnectedTest, ConcurrentCallersEachGetTheirOwnReply) {
  // Each request is answered with its own parameter name.
  fake.respond("getsystemparameter", [](const Json::Value& request) {
    return FakeReply::result(request, json::member(json::member(request, "args"), "param"));
  });
  const int kThreads = 8;
  const int kPerThread = 25;
  std::vector<std::vector<std::shared_ptr<Completion> > > completions(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        completions[t].push_back(newCompletion());
        client->asyncGetSystemParameterVal("p" + std::to_string(t) + "." + std::to_string(i),
                                           recorder<std::string>(completions[t].back()));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::set<std::uint32_t> identifiers;
  ASSERT_TRUE(fake.waitForRequests(kThreads * kPerThread));
  for (const Json::Value& request : fake.requests()) identifiers.insert(requestIdOf(request));
  EXPECT_EQ(static_cast<std::size_t>(kThreads * kPerThread), identifiers.size());
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kPerThread; ++i) {
      const std::shared_ptr<Completion>& completion = completions[t][i];
      ASSERT_TRUE(completion->wait());
      EXPECT_FALSE(completion->error());
      EXPECT_EQ("p" + std::to_string(t) + "." + std::to_string(i),
                completion->value<std::string>());
      EXPECT_EQ(1, completion->calls());
    }
  }
}

// Identifiers of one client are consecutive; the first has its low half 0.
TEST_F(CorvantaTcpClientConnectedTest, IdentifiersCountUpFromARandomHighHalf) {
  for (int i = 0; i < 3; ++i) client->asyncWakeUp(recorder<Void>(newCompletion()));
  ASSERT_TRUE(fake.waitForRequests(3));
  const std::vector<Json::Value> requests = fake.requests();
  const std::uint32_t first = requestIdOf(requests[0]);
  EXPECT_EQ(0u, first & 0xFFFFu);
  EXPECT_EQ(static_cast<std::uint32_t>(first + 1u), requestIdOf(requests[1]));
  EXPECT_EQ(static_cast<std::uint32_t>(first + 2u), requestIdOf(requests[2]));
}

// A reply that does not decode ends that request alone.
TEST_F(CorvantaTcpClientConnectedTest, UndecodableReplyFailsOnlyItsRequest) {
  fake.answer("getpose", parseJson(R"({"x":"not a number"})"));
  fake.answer("getruntime", Json::Value(12));
  const std::shared_ptr<Completion> pose = newCompletion();
  client->asyncGetPose(recorder<Pose>(pose));
  ASSERT_TRUE(pose->wait());
  EXPECT_EQ(make_error_code(Error::ParseInvalid), pose->error());
  EXPECT_EQ(0.0, pose->value<Pose>().x());
  const std::shared_ptr<Completion> runTime = newCompletion();
  client->asyncGetRunTime(3u, recorder<int>(runTime));
  ASSERT_TRUE(runTime->wait());
  EXPECT_FALSE(runTime->error());
  EXPECT_EQ(12, runTime->value<int>());
}

// ---------------------------------------------------------------------------
// The blocking wait on top of the client, as the features use it

TEST_F(CorvantaTcpClientConnectedTest, BlockingWaitReturnsValuesAndThrowsReplyErrors) {
  fake.answer("getpose", parseJson(kPoseText));
  fake.answer("setpose", parseJson(R"({"code":0,"codestr":"unsupported_command"})"));
  fake.answer("getruntime", Json::Value("5"));
  fake.answer("cancelaction", parseJson(R"({"code":0,"codestr":"done"})"));
  const boost::shared_ptr<Client> c = client;

  const Pose pose = nubo::system::util::awaitFor<Pose, CorvantaErrorHandler>(
      30000,
      [c](nubo::robot_platforms::detail::Callback<Pose>::type done) { c->asyncGetPose(done); });
  EXPECT_EQ(-2.5, pose.y());
  EXPECT_THROW((nubo::system::util::awaitFor<bool, CorvantaErrorHandler>(
                   30000,
                   [c](nubo::robot_platforms::detail::Callback<bool>::type done) {
                     c->asyncSetPose(Pose(), done);
                   })),
               nubo::robot_platforms::UnsupportedCommandException);
  EXPECT_THROW((nubo::system::util::awaitFor<int, CorvantaErrorHandler>(
                   30000,
                   [c](nubo::robot_platforms::detail::Callback<int>::type done) {
                     c->asyncGetRunTime(1u, done);
                   })),
               nubo::robot_platforms::ParseInvalidException);
  nubo::system::util::awaitFor<Void, CorvantaErrorHandler>(
      30000,
      [c](nubo::robot_platforms::detail::Callback<Void>::type done) { c->asyncCancel(1u, done); });
  // Completed on the calling thread: no wait at all.
  EXPECT_THROW((nubo::system::util::awaitFor<int, CorvantaErrorHandler>(
                   30000,
                   [c](nubo::robot_platforms::detail::Callback<int>::type done) {
                     c->asyncGetBoardTemperature(done);
                   })),
               nubo::robot_platforms::UnsupportedCommandException);
}

}  // namespace
