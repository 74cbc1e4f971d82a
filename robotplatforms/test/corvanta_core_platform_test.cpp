// The controller platform against a fake controller on loopback: connecting
// and failing to connect, the features it hands out, what it creates, and
// how a connection ends.

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/error.hpp>
#include <boost/make_shared.hpp>
#include <boost/pointer_cast.hpp>
#include <boost/shared_ptr.hpp>
#include <gtest/gtest.h>
#include <json/json.h>

#include "core/error_code.h"
#include "fake_controller.h"
#include "motion_feature_test_support.h"
#include "nubo/robot_platforms/corvanta_action_factory.h"
#include "nubo/robot_platforms/corvanta_artifact_provider_impl.h"
#include "nubo/robot_platforms/corvanta_core_platform.h"
#include "nubo/robot_platforms/corvanta_core_platform_impl.h"
#include "nubo/robot_platforms/corvanta_diagnosis_provider.h"
#include "nubo/robot_platforms/corvanta_impact_sensor_impl.h"
#include "nubo/robot_platforms/corvanta_location_provider_impl.h"
#include "nubo/robot_platforms/corvanta_movement_controller.h"
#include "nubo/robot_platforms/corvanta_statistics_provider_impl.h"
#include "nubo/robot_platforms/corvanta_sweep_motion_planner_impl.h"
#include "nubo/robot_platforms/corvanta_system_resource_impl.h"
#include "nubo/robot_platforms/customer_log_receiver.h"
#include "nubo/robot_platforms/tcp/corvanta_tcp_client.h"
#include "platform_samples_test_support.h"
#include "sync_helpers.h"
#include "system_feature_test_support.h"
#include "thread_count.h"

namespace {

using nubo::core::Location;
using nubo::core::Pose;
using nubo::core::Rotation;
using nubo::robot_platforms::CorvantaCorePlatform;
using nubo::robot_platforms::CustomerLogReceiver;
using nubo::robot_platforms::corvanta::Error;
using nubo::robot_platforms::detail::CorvantaCorePlatformImpl;
using nubo::robot_platforms::detail::CorvantaTcpClient;
using nubo::system::util::Void;
using nubo::testing::baselineThreads;
using nubo::testing::FakeController;
using nubo::testing::FakeReply;
using nubo::testing::Gate;
using nubo::testing::jsonOf;
using nubo::testing::requestsOf;
using nubo::testing::threadsBackTo;
using nubo::testing::Thrown;
using nubo::testing::thrownBy;
using nubo::testing::throws;
namespace rp = nubo::robot_platforms::detail;

// The six values differ from one another and are exact binary fractions, so parsing the text
// yields the same numbers as the literals in kPose. Tests can compare poses with plain equality,
// and two swapped fields would show.
const char* const kPoseText =
    R"({"x": 1.5, "y": -2.5, "z": 0.25, "yaw": 0.5, "pitch": 0.125, "roll": -0.75})";
// Must change together with kPoseText: location takes x, y, z and rotation takes yaw, pitch, roll,
// in that order.
const Pose kPose(Location(1.5, -2.5, 0.25), Rotation(0.5, 0.125, -0.75));

// Yields null when the facade is empty or holds another kind of implementation. Callers here
// dereference the result unchecked, so pass a connected platform. The returned pointer also keeps
// the implementation alive while it is held.
boost::shared_ptr<CorvantaCorePlatformImpl> implOf(const CorvantaCorePlatform& platform) {
  return boost::dynamic_pointer_cast<CorvantaCorePlatformImpl>(platform.getImpl());
}

class ConnectedPlatformTest : public ::testing::Test {
protected:
  // The pose answer is in place before connecting, so a test may ask for the pose without further
  // set-up. An exception from connect fails the test here.
  void SetUp() override {
    fake.answer("getpose", jsonOf(kPoseText));
    platform = CorvantaCorePlatform::connect(fake.host(), fake.port(), 10000);
  }

  // Members are destroyed in reverse order, so the platform lets go of its connection while the
  // fake controller still exists. Swapping the two declarations would reverse that.
  FakeController fake;
  CorvantaCorePlatform platform;
};

// ---- Features -------------------------------------------------------------------

TEST_F(ConnectedPlatformTest, SixFeaturesInTheirOrderOverOneClient) {
  const std::vector<nubo::core::Feature> features = platform.getFeatures();
  // Has to be an assert: the table below has six rows, and both the loop and the fixed indices up
  // to 5 would run past an end if the count differed.
  ASSERT_EQ(6u, features.size());
  // The artifact provider reports the location provider's id: the kind of
  // each implementation tells them apart.
  const struct {
    const char* id;
    // A dynamic cast on the implementation answers the question; a null implementation gives
    // false, so a missing feature fails its row as well.
    std::function<bool(const nubo::core::Feature&)> isItsKind;
  } expected[] = {
      {"nubo.features.location_provider",
       [](const nubo::core::Feature& f) {
         return boost::dynamic_pointer_cast<rp::CorvantaArtifactProviderImpl>(f.getImpl()) !=
                nullptr;
       }},
      {"nubo.features.location_provider",
       [](const nubo::core::Feature& f) {
         return boost::dynamic_pointer_cast<rp::CorvantaLocationProviderImpl>(f.getImpl()) !=
                nullptr;
       }},
      {"nubo.features.sweep_motion_planner",
       [](const nubo::core::Feature& f) {
         return boost::dynamic_pointer_cast<rp::CorvantaSweepMotionPlannerImpl>(f.getImpl()) !=
                nullptr;
       }},
      {"nubo.features.system_resource",
       [](const nubo::core::Feature& f) {
         return boost::dynamic_pointer_cast<rp::CorvantaSystemResourceImpl>(f.getImpl()) != nullptr;
       }},
      {"nb.corvanta.features.impact_sensor",
       [](const nubo::core::Feature& f) {
         return boost::dynamic_pointer_cast<rp::CorvantaImpactSensorImpl>(f.getImpl()) != nullptr;
       }},
      {"nubo.features.statistics_provider",
       [](const nubo::core::Feature& f) {
         return boost::dynamic_pointer_cast<rp::CorvantaStatisticsProviderImpl>(f.getImpl()) !=
                nullptr;
       }},
  };
  for (std::size_t i = 0; i < features.size(); ++i) {
    SCOPED_TRACE("feature " + std::to_string(i));
    nubo::core::Feature feature = features[i];
    EXPECT_EQ(expected[i].id, feature.featureId());
    EXPECT_TRUE(expected[i].isItsKind(feature));
  }

  // The getters hand out the same implementations, call after call.
  EXPECT_EQ(features[0].getImpl(), platform.getArtifactProvider().getImpl());
  EXPECT_EQ(features[1].getImpl(), platform.getLocationProvider().getImpl());
  EXPECT_EQ(features[2].getImpl(), platform.getMotionPlanner().getImpl());
  EXPECT_EQ(features[3].getImpl(), platform.getSystemResource().getImpl());
  EXPECT_EQ(features[4].getImpl(), platform.getImpactSensor().getImpl());
  EXPECT_EQ(features[5].getImpl(), platform.getStatisticsProvider().getImpl());
  // Equal pointers from two calls mean the client is shared, not made anew for each caller.
  EXPECT_EQ(platform.getTcpClient(), platform.getTcpClient());
  EXPECT_EQ(features[0].getImpl(), implOf(platform)->getArtifactProvider().getImpl());

  // The sweep planner is the motion planner itself.
  const nubo::features::SweepMotionPlanner sweep = platform.getSweepMotionPlanner();
  // Two null pointers would compare equal below, so the check for a real implementation comes
  // first.
  ASSERT_TRUE(sweep.getImpl());
  // Cast to the base class so that the two pointers can be compared as the same object seen
  // through one type.
  EXPECT_EQ(boost::dynamic_pointer_cast<nubo::core::detail::FeatureImpl>(sweep.getImpl()),
            platform.getMotionPlanner().getImpl());
}

TEST_F(ConnectedPlatformTest, FeatureHandlesOutliveThePlatform) {
  nubo::features::LocationProvider location = platform.getLocationProvider();
  // A weak pointer does not hold the implementation, so it can show whether the facade's reference
  // was the last one. A shared pointer here would keep the platform alive and defeat the test.
  const boost::weak_ptr<nubo::core::detail::RobotPlatformImpl> impl = platform.getImpl();
  platform = CorvantaCorePlatform();
  EXPECT_TRUE(impl.expired());
  // The platform implementation is already gone, so the location feature must itself hold on to
  // what it needs to reach the controller. The count of one connection then shows that it used the
  // existing link.
  EXPECT_EQ(kPose, location.getPose());
  EXPECT_EQ(1u, fake.connections());
}

// ---- Connecting ---------------------------------------------------------------------

TEST(CorvantaCorePlatformConnect, ARefusedConnectionFailsWithTheErrorsText) {
  // Taken before anything is opened, so a thread left behind by the failed connect shows up as a
  // surplus at the end.
  const int baseline = baselineThreads();
  nubo::testing::RefusingPort refusing;
  const Thrown thrown =
      thrownBy([&] { CorvantaCorePlatform::connect(refusing.host(), refusing.port(), 10000); });
  EXPECT_EQ("ConnectionFailException", thrown.type);
  // The expected text is asked of the error code itself, because its wording comes from the
  // operating system and differs between platforms.
  EXPECT_EQ(boost::system::error_code(boost::asio::error::connection_refused).message(),
            thrown.message);
  EXPECT_TRUE(threadsBackTo(baseline));
}

TEST(CorvantaCorePlatformConnect, AStalledConnectionTimesOutAndLeavesNothingBehind) {
  const int baseline = baselineThreads();
  nubo::testing::StalledListener stalled;
  // If the listener could not bring about a stall, the connect might end some other way and the
  // timing checks would mean nothing.
  ASSERT_TRUE(stalled.stalled());
  const auto start = std::chrono::steady_clock::now();
  const Thrown thrown =
      thrownBy([&] { CorvantaCorePlatform::connect(stalled.host(), stalled.port(), 500); });
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ("ConnectionTimeOutException", thrown.type);
  EXPECT_EQ("connection timeout", thrown.message);
  // The time-out is 500 ms; the lower bound sits 50 ms below it, so slight timer imprecision
  // passes while an immediate failure does not.
  EXPECT_GE(waited, std::chrono::milliseconds(450));
  // About the time-out: releasing the platform does not wait for the
  // connect attempt (slack for the sanitizer and emulator legs).
  EXPECT_LT(waited, std::chrono::milliseconds(5000));
  EXPECT_TRUE(threadsBackTo(baseline));
}

TEST(CorvantaCorePlatformConnect, ConnectsOnceAndWorks) {
  FakeController fake;
  fake.answer("getpose", jsonOf(kPoseText));
  CorvantaCorePlatform platform = CorvantaCorePlatform::connect(fake.host(), fake.port(), 10000);
  EXPECT_EQ("2.6.6_rtm", platform.getSDKVersion());
  EXPECT_EQ(kPose, platform.getPose());
  // Still one after a request: the pose travelled over the connection that connect had opened.
  EXPECT_EQ(1u, fake.connections());
}

// A port outside 1 to 65535 is refused before any look-up; one inside is
// tried (nothing listens there: the connection is refused).
class ConnectPortTest : public ::testing::TestWithParam<platform_samples::PortCase> {};

TEST_P(ConnectPortTest, OnlyPortsOfOneTo65535AreTried) {
  const platform_samples::PortCase& row = GetParam();
  FakeController fake;
  // The row may derive its port from the one the fake listens on. That matters for values such as
  // p + 65536, which would become p if cut to 16 bits and would then reach the fake; the zero
  // connections at the end rule this out.
  const int port = row.portFor(fake.port());
  const Thrown thrown = thrownBy([&] { CorvantaCorePlatform::connect(fake.host(), port, 10000); });
  EXPECT_EQ("ConnectionFailException", thrown.type);
  // Both outcomes share one exception type, so the message alone tells a port that was tried from
  // one turned down beforehand.
  EXPECT_EQ(row.inRange
                ? boost::system::error_code(boost::asio::error::connection_refused).message()
                : platform_samples::connectRefusalText(port),
            thrown.message);
  EXPECT_EQ(0u, fake.connections());
}

INSTANTIATE_TEST_SUITE_P(CorvantaCorePlatformConnect, ConnectPortTest,
                         ::testing::ValuesIn(platform_samples::portCases()),
                         nubo::testing::RowName());

// The connection step reports every failure as one of the two exceptions
// that connect declares.
struct ConnectStepCase {
  std::string name;
  // Plays the part of the client's asynchronous connect: it receives the completion callback and
  // may call it, ignore it or throw.
  std::function<void(nubo::robot_platforms::detail::Callback<Void>::type)> start;
  int timeoutMs;
  // A default-constructed value stands for no exception, as in the connected row.
  Thrown thrown;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ConnectStepCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const ConnectStepCase& row, std::ostream* os) { *os << row.name; }

std::function<void(nubo::robot_platforms::detail::Callback<Void>::type)> completesWith(
    const boost::system::error_code& error) {
  // The error is captured by copy because the returned function outlives the argument, often a
  // temporary. The callback runs inside start itself, so the awaiting code must notice a
  // completion that arrived before it began to wait.
  return [error](nubo::robot_platforms::detail::Callback<Void>::type done) { done(error); };
}

// Three routes lead to the same time-out exception: no completion at all, and the two time-out
// codes. With RequestTimeout, for example, the callback delivers that code and the caller still
// sees "connection timeout". A reset is reported as "connection lost", whereas a refusal keeps the
// system's own text. The row without an answer uses a time-out of 0, so it costs no waiting.
std::vector<ConnectStepCase> connectStepCases() {
  return {
      {"connected", completesWith(boost::system::error_code()), 1000, Thrown()},
      {"no_answer_in_time", [](nubo::robot_platforms::detail::Callback<Void>::type) {}, 0,
       throws("ConnectionTimeOutException", "connection timeout")},
      {"connection_timeout_code", completesWith(make_error_code(Error::ConnectionTimeout)), 1000,
       throws("ConnectionTimeOutException", "connection timeout")},
      {"request_timeout_code", completesWith(make_error_code(Error::RequestTimeout)), 1000,
       throws("ConnectionTimeOutException", "connection timeout")},
      {"refused", completesWith(boost::asio::error::connection_refused), 1000,
       throws("ConnectionFailException",
              boost::system::error_code(boost::asio::error::connection_refused).message())},
      {"host_not_found", completesWith(boost::asio::error::host_not_found), 1000,
       throws("ConnectionFailException",
              boost::system::error_code(boost::asio::error::host_not_found).message())},
      {"connection_fail_code", completesWith(make_error_code(Error::ConnectionFail)), 1000,
       throws("ConnectionFailException", "connection fail")},
      {"connection_reset", completesWith(boost::asio::error::connection_reset), 1000,
       throws("ConnectionFailException", "connection lost")},
      {"already_connected", completesWith(make_error_code(Error::AlreadyConnected)), 1000,
       throws("ConnectionFailException", "already connected")},
      {"client_cannot_start_its_thread",
       [](nubo::robot_platforms::detail::Callback<Void>::type) {
         // Thrown from start, before any completion exists. The step must convert it and carry its
         // text over, since callers of connect are promised just the two declared exceptions.
         throw std::runtime_error("Resource temporarily unavailable");
       },
       1000, throws("ConnectionFailException", "Resource temporarily unavailable")},
  };
}

class ConnectStepTest : public ::testing::TestWithParam<ConnectStepCase> {};

TEST_P(ConnectStepTest, Outcome) {
  const ConnectStepCase& row = GetParam();
  // Drives the waiting step directly, without a socket, so each outcome can be produced at will.
  const Thrown thrown =
      thrownBy([&] { nubo::robot_platforms::detail::awaitConnection(row.timeoutMs, row.start); });
  EXPECT_EQ(row.thrown.type, thrown.type);
  EXPECT_EQ(row.thrown.message, thrown.message);
}

INSTANTIATE_TEST_SUITE_P(CorvantaCorePlatformConnect, ConnectStepTest,
                         ::testing::ValuesIn(connectStepCases()), nubo::testing::RowName());

// ---- Ending a connection ----------------------------------------------------------

TEST_F(ConnectedPlatformTest, DisconnectEndsRequestsWithoutReconnecting) {
  const nubo::features::LocationProvider before = platform.getLocationProvider();
  // Proves the link worked beforehand, and accounts for the single getpose request counted at the
  // end.
  EXPECT_EQ(kPose, platform.getPose());
  platform.disconnect();
  // The controller notices the closed connection on its own time, so wait for it before checking
  // what follows.
  ASSERT_TRUE(fake.waitForDisconnects(1));

  // Disconnecting ends the link but leaves the feature objects in place.
  EXPECT_EQ(before.getImpl(), platform.getLocationProvider().getImpl());
  const Thrown thrown = thrownBy([&] { platform.getPose(); });
  EXPECT_EQ("ConnectionFailException", thrown.type);
  EXPECT_EQ(boost::system::error_code(boost::asio::error::operation_aborted).message(),
            thrown.message);
  // A second disconnect must be harmless and must not bring the connection back.
  platform.disconnect();
  EXPECT_EQ("ConnectionFailException", thrownBy([&] { platform.getPose(); }).type);
  EXPECT_EQ(1u, fake.connections());
  // Just the request made before disconnecting arrived: the two later calls failed without sending
  // anything, and the connection count shows that neither dialled again.
  EXPECT_EQ(1u, requestsOf(fake, "getpose").size());
}

TEST_F(ConnectedPlatformTest, PeerClosingMidRequestFailsItAndEveryLaterOne) {
  // The controller closes the connection in place of a reply, so the request is pending when the
  // end of stream arrives.
  fake.respond("getlocation", [](const Json::Value&) { return FakeReply::close(); });
  const Thrown thrown = thrownBy([&] { platform.getLocation(); });
  EXPECT_EQ("ConnectionFailException", thrown.type);
  EXPECT_EQ(boost::system::error_code(boost::asio::error::eof).message(), thrown.message);
  // The later request gets the same text as the first: the reason the connection ended is kept and
  // handed on. After a local disconnect that text is the one for an aborted operation instead.
  EXPECT_EQ(thrown.message, thrownBy([&] { platform.getPose(); }).message);
  EXPECT_EQ(1u, fake.connections());
  EXPECT_TRUE(requestsOf(fake, "getpose").empty());
}

TEST_F(ConnectedPlatformTest, CopiesShareTheConnection) {
  CorvantaCorePlatform copy(platform);
  // Starts empty and is then assigned, so that assignment is covered as well as copy construction.
  CorvantaCorePlatform assigned;
  assigned = copy;
  platform = CorvantaCorePlatform();  // the original goes; its copies stay
  EXPECT_EQ(kPose, copy.getPose());
  EXPECT_EQ(kPose, assigned.getPose());
  assigned.disconnect();
  // The disconnect went through one copy and is felt through the other, because both refer to the
  // same implementation.
  EXPECT_EQ("ConnectionFailException", thrownBy([&] { copy.getPose(); }).type);
  EXPECT_EQ(1u, fake.connections());
}

// The last facade released inside a completion on the client's own thread
// takes the platform and the client with it there; that must neither hang
// nor end the process, and the connection ends.
TEST(CorvantaCorePlatformLifetime, LastFacadeDroppedInsideACompletion) {
  const int baseline = baselineThreads();
  {
    FakeController fake;
    // Holds back the reply until the test has given up its own reference to the client. Without it
    // the completion could run while that reference was still there, and the client would not be
    // released on its own thread.
    const std::shared_ptr<Gate> answer = std::make_shared<Gate>();
    fake.respond("getpose", [answer](const Json::Value& request) {
      return FakeReply().waitFor(answer).then(FakeReply::result(request, jsonOf(kPoseText)));
    });
    // Shared by the test thread and the client's thread; the completion empties the platform slot
    // under the mutex.
    struct Holder {
      std::mutex mutex;
      CorvantaCorePlatform platform;
    };
    const std::shared_ptr<Holder> holder = std::make_shared<Holder>();
    holder->platform = CorvantaCorePlatform::connect(fake.host(), fake.port(), 10000);
    const std::shared_ptr<nubo::testing::Gate> released = std::make_shared<nubo::testing::Gate>();
    {
      // Kept in a block of its own so that this reference ends before the answer is let through.
      // From then on the facade in the holder is what keeps the client alive.
      const boost::shared_ptr<CorvantaTcpClient> client = holder->platform.getTcpClient();
      client->asyncGetPose([holder, released](const boost::system::error_code&, Pose) {
        // Declared outside the block that takes the lock, so the mutex is free again by the time
        // the platform is destroyed. The swap leaves an empty facade in the holder.
        CorvantaCorePlatform last;
        {
          std::lock_guard<std::mutex> lock(holder->mutex);
          std::swap(last, holder->platform);
        }
        // `last` goes here, on the client's thread.
        released->open();
      });
    }
    // The request is now at the controller and its completion is pending, so opening the gate next
    // lets the completion run with no other client reference in the test.
    ASSERT_TRUE(fake.waitForRequests(1));
    answer->open();
    ASSERT_TRUE(released->wait());
    // The gate shows that the completion ran; the disconnect seen by the controller shows that the
    // client really went with the platform.
    EXPECT_TRUE(fake.waitForDisconnects(1));
  }
  // A thread cannot join itself, so the client's thread has to finish by its own means. Counting
  // after the inner block means that the fake and the holder are already destroyed.
  EXPECT_TRUE(threadsBackTo(baseline));
}

// ---- What the platform creates ------------------------------------------------------

TEST_F(ConnectedPlatformTest, CreatedObjectsAreNewEachTimeAndShareTheClient) {
  fake.answer("customer_log", jsonOf(R"({"result": "success", "resultCode": "Ok",
                                        "response": {"serviceUuid": "u1"}})"));
  // The provider unwraps the reply: the caller gets the inner response object, {"n": 3}, and not
  // the envelope around it.
  fake.answer("diagnosis", jsonOf(R"({"result": "success", "response": {"n": 3}})"));
  // A code of 1 is read as enabled, which is what getMovementEnable is expected to return below.
  fake.answer("getmovementenable", jsonOf(R"({"code": 1, "codestr": "done"})"));
  const boost::shared_ptr<CorvantaCorePlatformImpl> impl = implOf(platform);

  const boost::shared_ptr<CustomerLogReceiver> first = impl->createCustomerLogReceiver();
  // The static factory takes the facade and must give a working receiver just as the
  // implementation's own method does.
  const boost::shared_ptr<CustomerLogReceiver> second =
      CustomerLogReceiver::createCustomerLogReceiver(platform);
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  EXPECT_NE(first, second);
  nubo::robot_platforms::customer_log_message::ServerStatus status;
  EXPECT_EQ(nubo::robot_platforms::customer_log_message::ResultCodeOk,
            first->queryServerStatus(status));
  EXPECT_EQ(nubo::robot_platforms::customer_log_message::ResultCodeOk,
            second->queryServerStatus(status));
  // Each of the two receivers sent its own request, and both reached the same controller.
  EXPECT_EQ(2u, requestsOf(fake, "customer_log").size());

  const auto diagnosis = impl->createDiagnosisProvider();
  // The first provider is still held while the second is created, so its address cannot be reused
  // and unequal pointers really mean two objects. The movement controllers are compared the same
  // way.
  EXPECT_NE(diagnosis, impl->createDiagnosisProvider());
  EXPECT_EQ(jsonOf(R"({"n": 3})"), diagnosis->diagnosisRequest("stats", Json::Value()));
  const auto movement = impl->createMovementController();
  EXPECT_NE(movement, impl->createMovementController());
  EXPECT_TRUE(movement->getMovementEnable());
  EXPECT_EQ(1u, fake.connections());
}

// ---- An empty facade ------------------------------------------------------------------

TEST(CorvantaCorePlatformEmpty, OnlyTheVersionWorksAndNothingDereferencesNull) {
  CorvantaCorePlatform empty;
  EXPECT_EQ("2.6.6_rtm", empty.getSDKVersion());
  CorvantaCorePlatform copy(empty);
  copy = empty;
  // Signals an empty platform with a null pointer, unlike the operations below, which throw.
  EXPECT_FALSE(CustomerLogReceiver::createCustomerLogReceiver(empty));

  // Several rows pass empty arguments on purpose. The handle must be checked before the arguments:
  // an early return for an empty list of walls, or a complaint about the missing ssid, would hide
  // the expected exception.
  const std::vector<std::pair<std::string, std::function<void()> > > operations = {
      {"disconnect", [&] { empty.disconnect(); }},
      {"getFeatures", [&] { empty.getFeatures(); }},
      {"getTcpClient", [&] { empty.getTcpClient(); }},
      {"getSweepMotionPlanner", [&] { empty.getSweepMotionPlanner(); }},
      {"getPose", [&] { empty.getPose(); }},
      {"addWalls of none", [&] { empty.addWalls({}); }},
      {"configurateNetwork without ssid",
       [&] { empty.configurateNetwork(nubo::features::system_resource::NetworkMode(1), {}); }},
      {"startSweep", [&] { empty.startSweep(); }},
      {"getUpdateInfo", [&] { empty.getUpdateInfo(); }},
      {"getCompositeMap", [&] { empty.getCompositeMap(); }},
      {"setCompositeMap",
       [&] { empty.setCompositeMap(nubo::robot_platforms::objects::CompositeMap(), kPose); }},
      {"constructAction",
       [&] {
         // The factory is given the facade from outside, so the check for an empty one has to hold
         // on this path too.
         nubo::robot_platforms::detail::CorvantaActionFactory::constructAction(
             empty, nubo::robot_platforms::detail::objects::MoveActionInfo());
       }},
  };
  for (const auto& operation : operations) {
    SCOPED_TRACE(operation.first);
    // Both the type and the text are fixed, so an operation that failed for some other reason
    // would not pass.
    nubo::testing::expectPlatformException(operation.second, "OperationFailException",
                                           "empty handle");
  }
}

}  // namespace
