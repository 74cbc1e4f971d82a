// The agent platform beyond its single operations: connect and disconnect,
// the implementation's features, unreachable agents, time-outs, scheduled
// tasks on an agent that keeps them, a firmware update followed to its end,
// a composite map read and applied back, and actions made over the platform.

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/pointer_cast.hpp>
#include <boost/shared_ptr.hpp>
#include <gtest/gtest.h>
#include <json/json.h>

#include "fake_agent.h"
#include "fake_agent_services.h"
#include "features/location_provider/bitmap_map.h"
#include "features/map_json.h"
#include "loopback_server.h"
#include "motion_feature_test_support.h"
#include "nubo/robot_platforms/agent/corvanta_agent_platform.h"
#include "nubo/robot_platforms/agent/corvanta_agent_platform_impl.h"
#include "nubo/robot_platforms/agent/corvanta_agent_system_resource_impl.h"
#include "nubo/robot_platforms/agent/corvanta_https_client.h"
#include "nubo/robot_platforms/agent/corvanta_https_connection.h"
#include "nubo/robot_platforms/corvanta_action_factory.h"
#include "nubo/robot_platforms/corvanta_core_platform.h"
#include "system/serialization/json/json_convert.h"
#include "fake_controller.h"
#include "nubo/robot_platforms/objects/grid_map_layer.h"
#include "nubo/robot_platforms/objects/line_map_layer.h"
#include "nubo/robot_platforms/objects/pose_map_layer.h"
#include "platform_samples_test_support.h"
#include "system/io/memory_write_stream.h"
#include "heap_in_use.h"
#include "map_stream_support.h"
#include "silent_name_server.h"
#include "sync_helpers.h"
#include "thread_count.h"
#include "system_feature_test_support.h"

namespace {

using nubo::core::Location;
using nubo::core::Pose;
using nubo::core::Rotation;
using nubo::robot_platforms::CorvantaAgentPlatform;
using nubo::robot_platforms::detail::CorvantaActionFactory;
using nubo::robot_platforms::detail::CorvantaAgentPlatformImpl;
using nubo::robot_platforms::detail::CorvantaAgentSystemResourceImpl;
using nubo::robot_platforms::detail::CorvantaHttpsClient;
using nubo::robot_platforms::detail::CorvantaRequestTiming;
using nubo::testing::baselineThreads;
using nubo::testing::descriptorCount;
using nubo::testing::FakeAgent;
using nubo::testing::FakeFirmwareUpdate;
using nubo::testing::FakeHttpReply;
using nubo::testing::FakeHttpRequest;
using nubo::testing::FakeTaskList;
using nubo::testing::Gate;
using nubo::testing::heapInUse;
using nubo::testing::jsonOf;
using nubo::testing::sameJson;
using nubo::testing::SilentNameServer;
using nubo::testing::threadCount;
using nubo::testing::threadsBackTo;
using nubo::testing::Thrown;
using nubo::testing::thrownBy;
using nubo::testing::waitUntil;
namespace lp = nubo::features::location_provider;
namespace mo = nubo::robot_platforms::objects;
namespace po = nubo::robot_platforms::detail::objects;
// The steady clock cannot be set back or forward, so the time limits checked below hold even if
// the system time changes during a run.
typedef std::chrono::steady_clock Clock;

// kPoseText and kPose are one pose in its wire form and its object form and must change together.
// Its numbers are exact binary fractions (0.125 is 1/8), so a pose that went through the text
// compares equal without a tolerance.
const char* const kPoseText = R"({"x":1.5,"y":-2.5,"z":0.25,"yaw":0.5,"pitch":0.125,"roll":-0.75})";
const Pose kPose(Location(1.5, -2.5, 0.25), Rotation(0.5, 0.125, -0.75));
const char* const kPosePath = "/corvanta/locationprovider/pose";

// Goes out as JSON whatever the text holds, the binary map of exploreMapBytes included. The body
// keeps the string's full length, so bytes of zero inside it are sent too.
FakeHttpReply answer(const std::string& text, int status = 200) {
  FakeHttpReply reply(status);
  reply.header("Content-Type", "application/json").body(text);
  return reply;
}

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The certificate path set here is library-wide state and stays set after the test. A test that
// depends on another path has to clear it first, as AgentTrustTest does.
class AgentPlatformTest : public ::testing::Test {
protected:
  void SetUp() override { CorvantaHttpsClient::setDefaultCaPath(FakeAgent::caFile()); }

  // A platform over `agent` whose requests wait `timeoutMs`.
  static CorvantaAgentPlatform platformWaiting(const FakeAgent& agent, int timeoutMs) {
    // Connecting by host and port, as the other tests do, gives no say over the request timing. So
    // the implementation is built first with its own timing, its client is pointed at the agent,
    // and the platform is then wrapped around it.
    const boost::shared_ptr<CorvantaAgentPlatformImpl> impl =
        boost::make_shared<CorvantaAgentPlatformImpl>(
            CorvantaRequestTiming(timeoutMs, boost::chrono::milliseconds(50)));
    impl->getHttpsClient()->fakeConnect(agent.host(), agent.port());
    return CorvantaAgentPlatform(impl);
  }

  // The recorded requests are copied once, so both iterators belong to the same vector even if the
  // agent records more meanwhile. `from` must not exceed the number recorded: with 6 requests
  // before a call and 14 after it, requestsFrom(6) gives the 8 that the call sent.
  std::vector<FakeHttpRequest> requestsFrom(std::size_t from) const {
    const std::vector<FakeHttpRequest> all = agent.requests();
    return std::vector<FakeHttpRequest>(all.begin() + static_cast<std::ptrdiff_t>(from), all.end());
  }

  // GoogleTest builds a new fixture for each test, so the request and connection counts start from
  // nothing every time. As a member the agent also outlives the platforms that a test body
  // creates.
  FakeAgent agent;
};

// ---- Whom the platform trusts --------------------------------------------------------

// The agent's certificate authority as an application supplies it: the
// environment variable, read at each connection, unless the library-wide
// setter names one.
class AgentTrustTest : public ::testing::Test {
protected:
  // The setter's path and the environment variable both belong to the whole process. They are
  // cleared beforehand because AgentPlatformTest leaves a path set, and afterwards so that this
  // test's values do not reach the next one.
  void SetUp() override { neither(); }
  void TearDown() override { neither(); }

  static void neither() {
    CorvantaHttpsClient::clearDefaultCaPath();
    ::unsetenv(kCaVariable);
  }

  // What a pose read over a new connection throws (nothing when it is read).
  Thrown poseOverANewConnection() {
    // The authority takes effect when a connection is made, so each call uses a platform of its
    // own; one kept from an earlier call could still hold a connection made under the earlier
    // authority. Since connect sends nothing, a trust failure shows in getPose.
    CorvantaAgentPlatform platform = CorvantaAgentPlatform::connect(agent.host(), agent.port());
    const Thrown thrown = thrownBy([&] { EXPECT_EQ(kPose, platform.getPose()); });
    platform.disconnect();
    return thrown;
  }

  static constexpr const char* kCaVariable = "NBSDK_CA_PATH";
  FakeAgent agent;
};

TEST_F(AgentTrustTest, TheEnvironmentNamesTheAgentsAuthorityAndTheSetterTakesPrecedence) {
  // One good pose reply serves every step below, so the outcomes differ only by the authority in
  // force at the time.
  agent.answer("GET", kPosePath, answer(kPoseText));
  // Wrapped in a string so that the text is compared, not two pointers. The tests spell the
  // variable's name out themselves, and a renamed library constant fails here.
  EXPECT_EQ(std::string(kCaVariable),
            nubo::robot_platforms::detail::CorvantaHttpsConnection::kCaPathEnvironment);
  // Neither: libcurl's own store, which does not know the tests' authority.
  EXPECT_EQ("ConnectionFailException", poseOverANewConnection().type);

  ASSERT_EQ(0, ::setenv(kCaVariable, FakeAgent::caFile().c_str(), 1));
  // The library reports the variable's value directly, before any connection is made with it.
  EXPECT_EQ(FakeAgent::caFile(), CorvantaHttpsClient::defaultCaPath());
  EXPECT_EQ("", poseOverANewConnection().type);

  // Read again for the next connection.
  ASSERT_EQ(0, ::setenv(kCaVariable, FakeAgent::otherCaFile().c_str(), 1));
  EXPECT_EQ("ConnectionFailException", poseOverANewConnection().type);
  ASSERT_EQ(0, ::setenv(kCaVariable, "", 1));
  EXPECT_EQ("", CorvantaHttpsClient::defaultCaPath());
  EXPECT_EQ("ConnectionFailException", poseOverANewConnection().type);

  // The setter wins over the variable, also with the empty path (libcurl's
  // store), until it is cleared.
  ASSERT_EQ(0, ::setenv(kCaVariable, FakeAgent::otherCaFile().c_str(), 1));
  CorvantaHttpsClient::setDefaultCaPath(FakeAgent::caFile());
  EXPECT_EQ("", poseOverANewConnection().type);
  // The roles are now swapped: the variable names the right authority and the setter does not. The
  // failure that follows shows that the library does not fall back to the variable, and once the
  // setter is cleared the same variable works without being set again.
  ASSERT_EQ(0, ::setenv(kCaVariable, FakeAgent::caFile().c_str(), 1));
  CorvantaHttpsClient::setDefaultCaPath("");
  EXPECT_EQ("ConnectionFailException", poseOverANewConnection().type);
  CorvantaHttpsClient::clearDefaultCaPath();
  EXPECT_EQ("", poseOverANewConnection().type);
}

// ---- The implementation -----------------------------------------------------------

TEST_F(AgentPlatformTest, BuildingTheImplementationSendsNothingAndStartsNoThread) {
  // Taken before the implementation exists, so whatever the fixture already runs is in the count
  // and only threads started by the constructor would add to it.
  const int baseline = baselineThreads();
  {
    // The inner block destroys the implementation before the agent's counts are checked, so a
    // connection or request made while it is torn down would show as well.
    CorvantaAgentPlatformImpl impl;
    EXPECT_EQ(baseline, threadCount());
    const std::vector<nubo::core::Feature> features = impl.getFeatures();
    // The loop below runs to features.size() and indexes `ids`, which has six entries. A longer
    // list must stop the test here rather than read past the array.
    ASSERT_EQ(6u, features.size());
    // The artifact provider reports the location provider's id, as on the
    // controller platform.
    const char* const ids[] = {
        "nubo.features.location_provider",    "nubo.features.location_provider",
        "nubo.features.sweep_motion_planner", "nubo.features.system_resource",
        "nb.corvanta.features.impact_sensor", "nubo.features.statistics_provider"};
    for (std::size_t i = 0; i < features.size(); ++i) {
      nubo::core::Feature feature = features[i];
      EXPECT_EQ(ids[i], feature.featureId()) << i;
    }
    // Each element shares the member's implementation.
    EXPECT_EQ(impl.getLocationProvider().getImpl(), features[1].getImpl());
    // The cast gives null for any other implementation, so this tells the agent's own system
    // resource from a general one, which the feature id alone does not show.
    EXPECT_TRUE(boost::dynamic_pointer_cast<CorvantaAgentSystemResourceImpl>(
        impl.getSystemResource().getImpl()));
  }
  EXPECT_EQ(0u, agent.connections());
  EXPECT_EQ(0u, agent.requests().size());
}

TEST_F(AgentPlatformTest, ConnectSendsNothingAndDisconnectJoinsTheWorker) {
  const int baseline = baselineThreads();
  agent.answer("GET", kPosePath, answer(kPoseText));
  CorvantaAgentPlatform platform = CorvantaAgentPlatform::connect(agent.host(), agent.port());
  EXPECT_EQ(0u, agent.requests().size());
  // Counted before the first request on purpose: once the client has a connection, the fake agent
  // serves it on a thread in this same process, and the difference would no longer be the worker
  // alone.
  EXPECT_EQ(baseline + 1, threadCount()) << "one transfer worker";
  EXPECT_EQ(kPose, platform.getPose());
  EXPECT_EQ(1u, agent.requests().size());
  platform.disconnect();
  // The worker is gone (and the fake agent's thread for the connection ends
  // once the client has closed it).
  EXPECT_TRUE(threadsBackTo(baseline));
}

TEST_F(AgentPlatformTest, TheSweepPlannerIsThereAndItsOperationsAreSent) {
  // The reply describes the action that the agent has started. Its id, 5, is what the action
  // returned by startSweep must carry.
  agent.answer("POST", "/corvanta/motionplanner/sweepaction",
               answer(R"({"timestamp":1,"id":5,"action_name":"SweepAction","action_type":4})"));
  CorvantaAgentPlatform platform = CorvantaAgentPlatform::connect(agent.host(), agent.port());
  nubo::core::Feature planner = platform.getMotionPlanner();
  EXPECT_EQ("nubo.features.sweep_motion_planner", planner.featureId());
  nubo::features::SweepMotionPlanner sweep = platform.getSweepMotionPlanner();
  ASSERT_TRUE(sweep.getImpl());
  // The general motion planner and the sweep planner are two handles over one implementation, so
  // the pointers are compared and not just the ids.
  EXPECT_EQ(planner.getImpl(), sweep.getImpl());
  EXPECT_EQ(5, platform.startSweep().getActionId());
}

TEST_F(AgentPlatformTest, CopiesShareOnePlatformAndOneDisconnect) {
  agent.answer("GET", kPosePath, answer(kPoseText));
  CorvantaAgentPlatform first = CorvantaAgentPlatform::connect(agent.host(), agent.port());
  // Starts as an empty handle and shares the first platform's implementation only through the
  // assignment, so this covers assigning a copy as well as using one.
  CorvantaAgentPlatform second;
  second = first;
  EXPECT_EQ(first.getHttpsClient(), second.getHttpsClient());
  EXPECT_EQ(kPose, second.getPose());
  first.disconnect();
  // The disconnect was made through the other copy. The request count stays at 1, so this call
  // fails on the client's side without reaching the agent.
  const Thrown thrown = thrownBy([&] { second.getPose(); });
  EXPECT_EQ("ConnectionFailException", thrown.type);
  EXPECT_EQ(1u, agent.requests().size());
}

TEST_F(AgentPlatformTest, AFeatureTakenOutOutlivesThePlatformAndKeepsItsClient) {
  agent.answer("GET", kPosePath, answer(kPoseText));
  nubo::features::LocationProvider location;
  {
    CorvantaAgentPlatform platform = CorvantaAgentPlatform::connect(agent.host(), agent.port());
    // The platform goes out of scope without a disconnect. The feature must hold the client
    // itself, or the pose read after the block would have nothing to send with.
    location = platform.getLocationProvider();
  }
  EXPECT_EQ(kPose, location.getPose());
  EXPECT_EQ(1u, agent.requests().size());
}

// ---- The agent's system resource --------------------------------------------------

TEST_F(AgentPlatformTest, InitializeAndFinalizeSendNothing) {
  CorvantaAgentPlatform platform = CorvantaAgentPlatform::connect(agent.host(), agent.port());
  const boost::shared_ptr<nubo::robot_platforms::detail::CorvantaAsyncClient> client =
      platform.getHttpsClient();
  // Built over the platform's own client, so anything that initialize or finalize sent would reach
  // this agent and show in its request count.
  CorvantaAgentSystemResourceImpl resource(client);
  EXPECT_TRUE(resource.initialize());
  EXPECT_TRUE(resource.finalize());
  EXPECT_EQ(0u, agent.requests().size());
}

TEST_F(AgentPlatformTest, AnAgentThatNeverAnswersTimesEveryKindOfRequestOut) {
  // Shared with the handler, which captures the pointer by value, so the gate exists for as long
  // as a reply may be waiting on it.
  const std::shared_ptr<Gate> gate = std::make_shared<Gate>();
  agent.respondToOthers([gate](const FakeHttpRequest&) { return answer("1").waitFor(gate); });
  CorvantaAgentPlatform platform = platformWaiting(agent, 200);
  // The calls enter through different layers (the agent's own overrides, inherited operations, the
  // facade, a feature), and all must report a time-out with the same type and text. They run one
  // after another, so seven waits of 200 ms make about 1.4 s.
  const std::vector<std::pair<std::string, std::function<void()> > > calls = {
      {"getBatteryPercentage (the agent's own)", [&] { platform.getBatteryPercentage(); }},
      {"getTAVVersion (the agent's own)", [&] { platform.getTAVVersion(); }},
      {"getPowerStatus (inherited)", [&] { platform.getPowerStatus(); }},
      {"getScheduledTasks (the facade's)", [&] { platform.getScheduledTasks(); }},
      {"addScheduledTask (the implementation's)",
       [&] { platform.addScheduledTask(po::ScheduledTask()); }},
      {"getFirmwareUpdateProgress", [&] { platform.getFirmwareUpdateProgress(); }},
      {"getPose (a feature's)", [&] { platform.getPose(); }},
  };
  for (const auto& call : calls) {
    const Thrown thrown = thrownBy(call.second);
    EXPECT_EQ("ConnectionTimeOutException", thrown.type) << call.first;
    EXPECT_EQ("connection timeout", thrown.message) << call.first;
  }
  // Lets the replies that are still held back finish before the fixture destroys the agent. Only
  // EXPECT checks come before this line, so a failed one does not skip it.
  gate->open();
}

// ---- Unreachable agents -----------------------------------------------------------

TEST_F(AgentPlatformTest, ARefusedPortFailsTheFirstRequestAtOnce) {
  nubo::testing::RefusingPort refusing;
  const Clock::time_point start = Clock::now();
  CorvantaAgentPlatform platform = CorvantaAgentPlatform::connect(refusing.host(), refusing.port());
  EXPECT_LT(secondsSince(start), 1.0) << "connect waits for nothing";
  // Timed apart from connect, because the refusal is met only when the first request opens a
  // connection. The 5 s limit lies below the 10 s allowed for connecting, so a refusal that was
  // merely waited out would fail the test.
  const Clock::time_point first = Clock::now();
  const Thrown thrown = thrownBy([&] { platform.getPose(); });
  const double took = secondsSince(first);
  EXPECT_EQ("ConnectionFailException", thrown.type);
  EXPECT_EQ("connection fail", thrown.message);
  EXPECT_LT(took, 5.0);
  std::printf("refused port: the first request failed after %.3f s\n", took);
}

// connect records an endpoint without trying it: a port outside 1 to 65535
// is refused there, before anything is built or sent.
class AgentConnectPortTest : public ::testing::TestWithParam<platform_samples::PortCase> {};

// The fixture names no certificate authority and needs none, because connect alone makes no TLS
// connection. The agent must see no request whether the port is accepted or refused.
TEST_P(AgentConnectPortTest, OnlyPortsOfOneTo65535AreRecorded) {
  const platform_samples::PortCase& row = GetParam();
  FakeAgent agent;
  const int port = row.portFor(agent.port());
  const Thrown thrown = thrownBy([&] { CorvantaAgentPlatform::connect(agent.host(), port); });
  if (row.inRange) {
    EXPECT_EQ("", thrown.type) << thrown.message;
  } else {
    EXPECT_EQ("ConnectionFailException", thrown.type);
    EXPECT_EQ(platform_samples::connectRefusalText(port), thrown.message);
  }
  EXPECT_TRUE(agent.requests().empty());
}

INSTANTIATE_TEST_SUITE_P(CorvantaAgentPlatformConnect, AgentConnectPortTest,
                         ::testing::ValuesIn(platform_samples::portCases()),
                         nubo::testing::RowName());

TEST_F(AgentPlatformTest, ASilentHostFailsTheFirstRequestWithinTheConnectTime) {
  nubo::testing::StalledListener stalled;
  // A precondition of the timing below: if the listener still accepted connections, the request
  // would go on to the TLS handshake and the connect time would not be what is measured.
  ASSERT_TRUE(stalled.stalled());
  CorvantaAgentPlatform platform = CorvantaAgentPlatform::connect(stalled.host(), stalled.port());
  const Clock::time_point first = Clock::now();
  const Thrown thrown = thrownBy([&] { platform.getBatteryPercentage(); });
  const double took = secondsSince(first);
  // The transfer gives up connecting after 10 s, well within the 30 s wait.
  EXPECT_EQ("ConnectionFailException", thrown.type);
  EXPECT_EQ("connection fail", thrown.message);
  // The lower bound shows that the client really waited for the connection and was not refused.
  // The upper bound shows that the 10 s connect limit ended the call, not the 30 s request wait,
  // which is also why the type is a connection failure and not a time-out.
  EXPECT_GE(took, 9.0);
  EXPECT_LT(took, 25.0);
  std::printf("silent host: the first request failed after %.3f s\n", took);
}

TEST_F(AgentPlatformTest, DisconnectDuringAStuckNameLookUpReturnsAtOnce) {
  SilentNameServer silent;
  agent.answer("GET", kPosePath, answer(kPoseText));
  CorvantaAgentPlatform platform =
      CorvantaAgentPlatform::connect(SilentNameServer::host(), agent.port());
  Thrown thrown;
  Clock::time_point returned;
  // The pose read blocks on its own thread so that this one can disconnect meanwhile. `thrown` and
  // `returned` are written there without a lock and may be read here only after the join.
  std::thread caller([&] {
    thrown = thrownBy([&] { platform.getPose(); });
    returned = Clock::now();
  });
  ASSERT_TRUE(silent.waitForLookups(1));
  // The clock starts once the name server has seen the look-up, so disconnect is known to meet a
  // request that is stuck in it. Both limits below count from this moment: one for disconnect
  // itself, one for the blocked pose read.
  const Clock::time_point disconnecting = Clock::now();
  platform.disconnect();
  const double took = secondsSince(disconnecting);
  caller.join();
  EXPECT_LT(took, 1.0);
  EXPECT_LT(std::chrono::duration<double>(returned - disconnecting).count(), 1.0);
  EXPECT_EQ("ConnectionFailException", thrown.type);
  // The name was never resolved, so no connection to the agent can have been opened.
  EXPECT_EQ(0u, agent.connections());
  std::printf("disconnect during a stuck look-up took %.3f s\n", took);
}

TEST_F(AgentPlatformTest, CallsThatGaveUpLeaveNoSocketOrMemoryBehind) {
  // The agent sends 4 MiB of a 32 MiB body, then nothing more.
  const std::size_t kSent = 4u * 1024u * 1024u;
  FakeHttpReply stalling(200);
  stalling.header("Content-Length", std::to_string(8 * kSent))
      .body(std::string(kSent, '0'))
      .stallAfter(kSent);
  // Two replies serve five reads: the first answers the call that sets everything up, and the
  // stalling one answers the four that must give up.
  agent.answerInTurn("GET", kPosePath, {answer(kPoseText), stalling});
  // A wait long enough for the first call, which sets the connection and
  // the TLS library up, on the emulator too.
  CorvantaAgentPlatform platform = platformWaiting(agent, 2000);
  EXPECT_EQ(kPose, platform.getPose());
  // Both readings are taken after a call that succeeded, so the open connection and what the TLS
  // library keeps are part of the baseline and do not look like a leak later.
  const std::size_t descriptors = descriptorCount();
  const std::size_t heap = heapInUse();
  const int kCalls = 4;
  std::atomic<int> timedOut(0);
  std::vector<std::thread> callers;
  for (int i = 0; i < kCalls; ++i) {
    callers.emplace_back([&] {
      if (thrownBy([&] { platform.getPose(); }).type == "ConnectionTimeOutException") ++timedOut;
    });
  }
  for (std::thread& caller : callers) caller.join();
  const Clock::time_point returned = Clock::now();
  std::printf(
      "%d calls that gave up: %zu more descriptors and %.1f MiB more heap as they returned\n",
      kCalls, descriptorCount() - descriptors,
      (static_cast<double>(heapInUse()) - static_cast<double>(heap)) / (1024.0 * 1024.0));
  EXPECT_EQ(kCalls, timedOut.load());
  // One good read and four that gave up make 5 requests. Waiting for all of them shows that each
  // call got as far as the agent and did not time out before it was sent.
  EXPECT_TRUE(agent.waitForRequests(1 + kCalls));
  // Room for ordinary heap noise, yet well below what one abandoned call may have received: a
  // single 4 MiB body left behind is four times the slack.
  const std::size_t slack = 1024u * 1024u;
  // The callers return before their transfers are necessarily cleaned up, so both values are
  // polled. Descriptors come first and then the heap, and `took` covers the two waits together.
  const bool back = waitUntil([&] { return descriptorCount() <= descriptors; }) &&
                    waitUntil([&] { return heapInUse() <= heap + slack; });
  const double took = secondsSince(returned);
  EXPECT_TRUE(back) << "descriptors " << descriptorCount() << " (before " << descriptors
                    << "), heap " << heapInUse() << " (before " << heap << ")";
  EXPECT_LT(took, 5.0);
  std::printf("%d calls that gave up: descriptors and heap back %.3f s after the last returned\n",
              kCalls, took);
}

// ---- Scheduled tasks and firmware update ------------------------------------------

po::ScheduledTask taskAt(int year, int month, int day, int hour, int minute,
                         const std::string& text) {
  // The id is not set here because the agent gives it out: the first task added below comes back
  // with id 1, the second with id 2.
  po::ScheduledTask task;
  task.year = year;
  task.month = month;
  task.day = day;
  task.hour = hour;
  task.minute = minute;
  task.maxWorkMinute = 30;
  task.enabled = true;
  task.repeat = 127;
  task.task = text;
  return task;
}

TEST_F(AgentPlatformTest, ScheduledTasksAreAddedReadChangedAndDeleted) {
  // The list keeps its tasks between requests, so each step below works on what the earlier ones
  // left, and their order matters.
  FakeTaskList list(agent);
  CorvantaAgentPlatform platform = CorvantaAgentPlatform::connect(agent.host(), agent.port());
  EXPECT_TRUE(platform.getScheduledTasks().empty());

  EXPECT_TRUE(platform.addScheduledTask(taskAt(2027, 1, 2, 8, 30, "sweep")));
  EXPECT_TRUE(platform.addScheduledTask(taskAt(2027, 12, 31, 23, 59, "mop")));
  // Sent in the text form the agent reads: UTC, seconds 00.
  ASSERT_EQ(2u, list.tasks().size());
  // The date is put together from the separate fields with zeros filled in: 2027, 1, 2, 8, 30
  // becomes 2027-01-02T08:30:00Z.
  EXPECT_EQ("2027-01-02T08:30:00Z", list.tasks()[0]["startDate"].asString());
  EXPECT_EQ("2027-12-31T23:59:00Z", list.tasks()[1]["startDate"].asString());

  std::vector<po::ScheduledTask> tasks = platform.getScheduledTasks();
  ASSERT_EQ(2u, tasks.size());
  EXPECT_EQ(1, tasks[0].id);
  EXPECT_EQ("sweep", tasks[0].task);
  EXPECT_EQ(2, tasks[1].id);
  EXPECT_EQ(12, tasks[1].month);
  EXPECT_EQ(59, tasks[1].minute);

  // The agent keeps seconds: they are dropped on the way back.
  list.dateSeconds(42);
  // A copy of the task as read, so it keeps id 2, by which the agent finds the entry. Only the
  // hour and the flag change: 23:59 becomes 06:59, and the 42 seconds in the stored text come from
  // the agent.
  po::ScheduledTask changed = tasks[1];
  changed.hour = 6;
  changed.enabled = false;
  const po::ScheduledTask stored = platform.updateScheduledTask(changed);
  EXPECT_EQ("2027-12-31T06:59:42Z", list.tasks()[1]["startDate"].asString());
  EXPECT_EQ(2, stored.id);
  EXPECT_EQ(6, stored.hour);
  EXPECT_EQ(59, stored.minute);
  EXPECT_FALSE(stored.enabled);

  const po::ScheduledTask one = platform.getScheduledTask(2);
  EXPECT_EQ(2027, one.year);
  EXPECT_EQ(31, one.day);
  EXPECT_EQ(6, one.hour);
  EXPECT_EQ("mop", one.task);

  // Deleting the first task does not renumber the rest: the remaining one is now at position 0 but
  // still has id 2.
  EXPECT_TRUE(platform.deleteScheduledTask(1));
  tasks = platform.getScheduledTasks();
  ASSERT_EQ(1u, tasks.size());
  EXPECT_EQ(2, tasks[0].id);

  // An id the agent does not know: its 404 is an error, for a delete and for
  // a read alike.
  for (const std::function<void()>& call : std::vector<std::function<void()> >{
           [&] { platform.deleteScheduledTask(1); }, [&] { platform.getScheduledTask(99); }}) {
    // Task 1 was already deleted above, so a repeated delete throws and does not just return
    // false.
    const Thrown thrown = thrownBy(call);
    EXPECT_EQ("HttpNotFoundException", thrown.type);
    EXPECT_EQ("not found", thrown.message);
  }
}

TEST_F(AgentPlatformTest, AFirmwareUpdateIsStartedAndFollowedToItsEnd) {
  FakeFirmwareUpdate firmware(agent);
  firmware.setInfo(
      jsonOf(R"({"current_version":"2.0.1","new_version":"2.1.0",)"
             R"("new_version_change_log":"faster","new_version_release_date":"2027-02-01"})"));
  // Each progress read reports the next entry. The total of 4 checked below is the number of
  // entries, not the highest step number, which is 3.
  firmware.setSteps(
      {{1, "download", 50}, {1, "download", 100}, {2, "flash", 30}, {3, "verify", 100}});
  CorvantaAgentPlatform platform = CorvantaAgentPlatform::connect(agent.host(), agent.port());

  const po::UpdateInfo info = platform.getUpdateInfo();
  EXPECT_EQ("2.0.1", info.current_version);
  EXPECT_EQ("2.1.0", info.new_version);
  EXPECT_EQ(0, platform.getFirmwareUpdateProgress().status) << "nothing runs yet";

  EXPECT_TRUE(platform.startFirmwareUpdate());
  EXPECT_FALSE(platform.startFirmwareUpdate()) << "one already runs";
  std::vector<std::string> seen;
  po::UpdateProgress progress;
  // The bound keeps the test from looping forever if the status never leaves 1.
  for (int reads = 0; reads < 10; ++reads) {
    progress = platform.getFirmwareUpdateProgress();
    EXPECT_EQ(4u, progress.total_steps);
    // Recorded before the status is looked at, because the read that reports the end also carries
    // the last step. Three reads come with status 1 and the fourth, "verify 3 100", with status 2,
    // so `seen` has four entries.
    seen.push_back(progress.current_step_name + " " + std::to_string(progress.current_step) + " " +
                   std::to_string(progress.current_step_progress));
    if (progress.status != 1) break;
  }
  EXPECT_EQ(2, progress.status);
  EXPECT_EQ(
      (std::vector<std::string>{"download 1 50", "download 1 100", "flash 2 30", "verify 3 100"}),
      seen);
  // Counted before the last start below. The start that was turned down while an update ran is not
  // part of it.
  EXPECT_EQ(1u, firmware.starts());
  EXPECT_TRUE(platform.startFirmwareUpdate()) << "a new one after the end";
}

// ---- Composite maps ---------------------------------------------------------------

std::string exploreMapBytes() {
  // 40 by 30 gives 1200 cells. The cast keeps the low byte of i * 7, so cell 36 holds 252 and cell
  // 37 holds 3 (259 - 256). Shifted or dropped cells therefore show up in the comparison, which
  // they would not in a uniform grid.
  std::vector<unsigned char> cells(40 * 30);
  for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<unsigned char>(i * 7);
  // Little-endian, in this order: origin x and y, width and height in cells, cell size, byte
  // count, cells. That is 24 bytes before the cells and 1224 in all. At 0.5 a cell, 40 by 30 cells
  // cover 20 by 15, the same area that kKnownArea states, so the two must be changed together.
  const std::vector<unsigned char> bytes = nubo::testing::LeBytes()
                                               .f32(-10.0f)
                                               .f32(-20.0f)
                                               .i32(40)
                                               .i32(30)
                                               .f32(0.5f)
                                               .u32(static_cast<std::uint32_t>(cells.size()))
                                               .raw(cells)
                                               .bytes();
  return std::string(bytes.begin(), bytes.end());
}

const char* const kWallsText = R"([{"id":7,"startp":{"x":0.5,"y":1.5},"endp":{"x":2.5,"y":-3.5}},)"
                               R"({"id":9,"startp":{"x":-1.0,"y":0.25},"endp":{"x":4.0,"y":8.0}}])";
const char* const kTracksText =
    R"([{"id":3,"startp":{"x":-1.0,"y":-2.0},"endp":{"x":-3.0,"y":-4.0}}])";
const char* const kKnownArea = R"({"x":-10.0,"y":-20.0,"width":20.0,"height":15.0})";

// Whether a barrier of the agent platform has already kept its area in this
// process (the tests below are the only ones that run one).
bool agentAreaKept = false;

// Shortens each request to its method and the path after the prefix, so "GET
// /corvanta/locationprovider/map" becomes "GET locationprovider/map". The first ten characters are
// cut without being compared, so it suits only paths under that prefix.
std::vector<std::string> routesOf(const std::vector<FakeHttpRequest>& requests) {
  std::vector<std::string> routes;
  for (const FakeHttpRequest& request : requests) {
    routes.push_back(request.method + " " +
                     request.path().substr(std::string("/corvanta/").size()));
  }
  return routes;
}

TEST_F(AgentPlatformTest, ACompositeMapIsReadAndAppliedBack) {
  const std::string explore = exploreMapBytes();
  agent.answer("GET", "/corvanta/locationprovider/knownarea", answer(kKnownArea));
  // The explore map in its stream form; the agent has no UWB points map.
  agent.respond("GET", "/corvanta/locationprovider/map", [explore](const FakeHttpRequest& request) {
    // Both map reads use this one route and differ only by the type in the request body. The 404
    // for the second must count as a map the agent does not have, not as a failure of the whole
    // read.
    return request.json()["type"].asInt() == 0 ? answer(explore) : answer("", 404);
  });
  agent.answer("GET", "/corvanta/artifactprovider/walls", answer(kWallsText));
  agent.answer("GET", "/corvanta/artifactprovider/tracks", answer(kTracksText));
  agent.answer("GET", "/corvanta/locationprovider/homepose",
               answer(R"({"x":2.5,"y":0.5,"z":0,"yaw":1.5,"pitch":0,"roll":0})"));
  for (const char* route :
       {"POST locationprovider/pose", "POST locationprovider/map", "DELETE artifactprovider/walls",
        "PUT artifactprovider/walls", "DELETE artifactprovider/tracks",
        "PUT artifactprovider/tracks", "PUT locationprovider/sethomepose"}) {
    const std::string text = route;
    // Splits at the first blank: "POST locationprovider/pose" gives the method from the 4
    // characters before it and the path from position 5 on.
    const std::string::size_type blank = text.find(' ');
    agent.answer(text.substr(0, blank), "/corvanta/" + text.substr(blank + 1), answer("true"));
  }
  CorvantaAgentPlatform platform = CorvantaAgentPlatform::connect(agent.host(), agent.port());

  const mo::CompositeMap read = platform.getCompositeMap();
  EXPECT_EQ((std::vector<std::string>{"GET locationprovider/knownarea", "GET locationprovider/map",
                                      "GET artifactprovider/walls", "GET artifactprovider/tracks",
                                      "GET locationprovider/map", "GET locationprovider/homepose"}),
            routesOf(agent.requests()));
  // Six requests give four layers: the known area adds none, and the second map read was answered
  // with 404. The test stops here on another count because the first layer is taken by index
  // below.
  ASSERT_EQ(4u, read.maps().size()) << "explore, walls, tracks, home dock";
  const boost::shared_ptr<mo::GridMapLayer> grid =
      boost::dynamic_pointer_cast<mo::GridMapLayer>(read.maps()[0]);
  ASSERT_TRUE(grid);
  EXPECT_EQ(40, grid->getDimension().x());

  // Marks where the reads end, so that only what setCompositeMap sends is looked at.
  const std::size_t before = agent.requests().size();
  platform.setCompositeMap(read, kPose);
  std::vector<FakeHttpRequest> applied = requestsFrom(before);
  std::vector<std::string> routes = routesOf(applied);
  // The agent platform's own barrier area: asked for by its first barrier in
  // the process only.
  if (!agentAreaKept) {
    // Guards the index below: with fewer than two routes, size() - 2 would wrap round to a huge
    // number.
    ASSERT_LE(2u, routes.size());
    EXPECT_EQ("GET locationprovider/knownarea", routes[routes.size() - 2]);
    // The area request comes just before the closing map read. It is taken out of both lists
    // alike, so nine requests become eight, the map read ends at index 7, and the indexes into
    // `applied` below hold whether or not the area was asked for.
    routes.erase(routes.end() - 2);
    applied.erase(applied.end() - 2);
    agentAreaKept = true;
  }
  // The order is part of the check: the pose goes first, each kind of line is deleted before the
  // new ones are put, and the map read of the barrier comes last. It must hold before `applied` is
  // indexed up to 7.
  ASSERT_EQ(
      (std::vector<std::string>{"POST locationprovider/pose", "POST locationprovider/map",
                                "DELETE artifactprovider/walls", "PUT artifactprovider/walls",
                                "DELETE artifactprovider/tracks", "PUT artifactprovider/tracks",
                                "PUT locationprovider/sethomepose", "GET locationprovider/map"}),
      routes);
  EXPECT_TRUE(sameJson(jsonOf(kPoseText), applied[0].json()));
  // The explore grid goes back in the map package's stream form: has-map and
  // partial flags, type 0, kind 0, then the map as it came.
  const std::vector<unsigned char> header =
      nubo::testing::LeBytes().u8(1).u8(0).i32(0).i32(0).bytes();
  // The header is 1 + 1 + 4 + 4 = 10 bytes, followed by the 1224 bytes that the agent sent
  // earlier. Comparing the whole body shows that reading the map into a layer and writing it back
  // changes no byte.
  EXPECT_EQ(std::string(header.begin(), header.end()) + explore, applied[1].body);
  EXPECT_TRUE(sameJson(jsonOf(kWallsText), applied[3].json()));
  EXPECT_TRUE(sameJson(jsonOf(kTracksText), applied[5].json()));
  EXPECT_TRUE(sameJson(jsonOf(R"({"x":2.5,"y":0.5,"z":0,"yaw":1.5,"pitch":0,"roll":0})"),
                       applied[6].json()));
  EXPECT_EQ(0, applied[7].json()["type"].asInt());
  EXPECT_EQ(0, applied[7].json()["kind"].asInt());

  // A second application reuses the area and asks nothing more.
  const std::size_t second = agent.requests().size();
  // Whether or not the first application had to ask for the area, it is kept by now, so this one
  // sends the eight requests only.
  platform.setCompositeMap(read, kPose);
  const std::vector<std::string> again = routesOf(requestsFrom(second));
  EXPECT_EQ(8u, again.size());
  for (const std::string& route : again) EXPECT_NE("GET locationprovider/knownarea", route);
}

TEST_F(AgentPlatformTest, TheAgentPlatformKeepsABarrierAreaOfItsOwn) {
  // A controller platform's application keeps the controller's area ...
  nubo::testing::FakeController controller;
  controller.answer("setpose", jsonOf(R"({"code":1,"codestr":"done"})"));
  controller.answer("getknownarea", jsonOf(R"({"x":1.0,"y":2.0,"width":3.0,"height":4.0})"));
  lp::BitmapMap grid = lp::BitmapMap::createMap();
  // The smallest grid there can be, one cell, is enough for the controller's barrier to read back.
  grid.setMapData(0.0f, 0.0f, 1, 1, 0.5f, {7}, 0);
  controller.answer("getmapdata",
                    nubo::system::serialization::json::Serializer<lp::Map>::serialize(grid));
  nubo::robot_platforms::CorvantaCorePlatform core =
      nubo::robot_platforms::CorvantaCorePlatform::connect(controller.host(), controller.port(),
                                                           10000);
  // Without layers there is nothing to upload, so only the pose and the barrier are sent, on
  // either platform.
  const mo::CompositeMap empty;
  core.setCompositeMap(empty, kPose);
  // The map read as the last command shows that the controller's barrier ran to its end, so the
  // controller's area is already kept when the agent platform starts.
  EXPECT_EQ("getmapdata",
            nubo::system::serialization::json::toString(controller.requests().back()["command"]));

  // ... and the agent platform's first barrier still asks the agent for its own.
  agent.answer("POST", kPosePath, answer("true"));
  agent.answer("GET", "/corvanta/locationprovider/knownarea", answer(kKnownArea));
  agent.answer("GET", "/corvanta/locationprovider/map", answer(exploreMapBytes()));
  CorvantaAgentPlatform platform = CorvantaAgentPlatform::connect(agent.host(), agent.port());
  platform.setCompositeMap(empty, kPose);
  std::vector<std::string> expected = {"POST locationprovider/pose", "GET locationprovider/map"};
  // The flag is asked rather than assumed, so this test passes alone and both before and after the
  // composite map test. If the area is not kept yet, its request stands between the pose and the
  // map read, at index 1.
  if (!agentAreaKept) expected.insert(expected.begin() + 1, "GET locationprovider/knownarea");
  EXPECT_EQ(expected, routesOf(agent.requests()));
  agentAreaKept = true;
}

TEST_F(AgentPlatformTest, ARefusedPoseAppliesNothing) {
  // The request itself succeeds with status 200 and the refusal is in the body. It must become an
  // exception that ends the call, so that neither an upload nor the barrier follows the pose.
  agent.answer("POST", kPosePath, answer("false"));
  CorvantaAgentPlatform platform = CorvantaAgentPlatform::connect(agent.host(), agent.port());
  mo::CompositeMap map;
  nubo::testing::expectPlatformException([&] { platform.setCompositeMap(map, kPose); },
                                         "OperationFailException", "set pose refused");
  EXPECT_EQ((std::vector<std::string>{"POST locationprovider/pose"}), routesOf(agent.requests()));
}

TEST_F(AgentPlatformTest, AMalformedExploreGridAppliesNothing) {
  agent.answer("POST", kPosePath, answer("true"));
  CorvantaAgentPlatform platform = CorvantaAgentPlatform::connect(agent.host(), agent.port());
  const boost::shared_ptr<mo::GridMapLayer> grid = boost::make_shared<mo::GridMapLayer>();
  grid->setType(mo::GridMapLayer::Type);
  grid->setUsage("explore");
  grid->setDimension(Eigen::Vector2i(4, 3));
  // A grid of 4 by 3 needs 12 cells and gets 11. The mismatch has to be found before anything is
  // sent: the agent would accept the pose, yet it must see no request at all.
  grid->mapData().assign(11, 7);
  const mo::CompositeMap map(mo::Metadata(), {grid});
  nubo::testing::expectPlatformException(
      [&] { platform.setCompositeMap(map, kPose); }, "OperationFailException",
      "grid cells do not match the dimension of layer explore");
  EXPECT_TRUE(agent.requests().empty());
}

// ---- Actions over the platform ----------------------------------------------------

TEST_F(AgentPlatformTest, AnActionMadeOverThePlatformAsksTheAgent) {
  agent.answer("GET", "/corvanta/action/status", answer(R"({"code":1})"));
  CorvantaAgentPlatform platform = CorvantaAgentPlatform::connect(agent.host(), agent.port());
  po::MoveActionInfo info;
  info.id = 77;
  info.action_name = "MoveAction";
  info.action_type = 1;
  // Making the action sends nothing, as its id comes from `info`. Only getStatus asks the agent,
  // with the id 77 in the request body, which is why exactly one request is expected below.
  nubo::actions::MoveAction action = CorvantaActionFactory::constructAction(platform, info);
  ASSERT_FALSE(action.isEmpty());
  EXPECT_EQ(77, action.getActionId());
  EXPECT_EQ(nubo::core::ActionStatus(1), action.getStatus());
  const std::vector<FakeHttpRequest> requests = agent.requests();
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ("/corvanta/action/status", requests[0].path());
  EXPECT_TRUE(sameJson(jsonOf(R"({"id":77})"), requests[0].json()));

  // A platform that was never connected is turned down while the action is being made, not at its
  // first use.
  const Thrown thrown =
      thrownBy([&] { CorvantaActionFactory::constructAction(CorvantaAgentPlatform(), info); });
  EXPECT_EQ("OperationFailException", thrown.type);
  EXPECT_EQ("empty handle", thrown.message);
}

// ---- Many callers -----------------------------------------------------------------

TEST_F(AgentPlatformTest, ManyThreadsShareOnePlatform) {
  agent.answer("GET", kPosePath, answer(kPoseText));
  agent.answer("GET", "/corvanta/systemresource/batterypercentage", answer("64"));
  CorvantaAgentPlatform platform = CorvantaAgentPlatform::connect(agent.host(), agent.port());
  std::atomic<int> good(0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    // The platform and the counter are shared by reference, which holds because every thread is
    // joined before they go out of scope. `t` is captured by value because the loop goes on
    // changing it.
    threads.emplace_back([&platform, &good, t] {
      CorvantaAgentPlatform mine = platform;  // each thread its own copy
      for (int i = 0; i < 10; ++i) {
        // Even threads read the pose and odd ones the battery level over the same client, so a
        // reply handed to the wrong caller would not be counted as good.
        if (t % 2 == 0 ? mine.getPose() == kPose : mine.getBatteryPercentage() == 64) ++good;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(80, good.load());
  // 8 threads with 10 calls each make 80, so no call was dropped and none was sent twice.
  EXPECT_EQ(80u, agent.requests().size());
}

}  // namespace
