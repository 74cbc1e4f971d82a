// The REST client's frame against a fake agent on loopback: the operations
// the agent does not offer, closing with requests in flight and after, the
// certificate-authority setting, and the path pieces taken from arguments.

#include "nubo/robot_platforms/agent/corvanta_https_client.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "core/line.h"
#include "features/location_provider/bitmap_map.h"
#include "https_client_test_support.h"
#include "nubo/robot_platforms/agent/rest_path.h"
#include "sync_helpers.h"
#include "thread_count.h"

namespace {

using nubo::core::Line;
using nubo::core::Location;
using nubo::core::Point;
using nubo::core::Pose;
using nubo::system::util::Void;
using nubo::testing::Completion;
using nubo::testing::CompletionPtr;
using nubo::testing::FakeAgent;
using nubo::testing::FakeHttpReply;
using nubo::testing::Gate;
using nubo::testing::HttpsClient;
using nubo::testing::jsonAnswer;
using nubo::testing::Latch;
using nubo::testing::recorder;
using nubo::testing::SharedAgentTest;
namespace ap = nubo::features::artifact_provider;
namespace lp = nubo::features::location_provider;
namespace po = nubo::robot_platforms::detail::objects;
namespace rest_path = nubo::robot_platforms::detail::rest_path;

using nubo::robot_platforms::corvanta::Error;

// ---------------------------------------------------------------------------
// Paths, without sockets.

struct SegmentCase {
  const char* name;
  std::string text;
  std::string path;
};

void PrintTo(const SegmentCase& c, std::ostream* os) { *os << c.name; }

class ArgumentSegments : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(ArgumentSegments, EscapeEachPieceAndKeepTheSeparators) {
  EXPECT_EQ(GetParam().path, rest_path::argumentSegments(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ArgumentSegments,
    ::testing::Values(SegmentCase{"Plain", "odometry", "odometry"},
                      SegmentCase{"UnreservedStay", "Aa-0._z", "Aa-0._z"},
                      SegmentCase{"Separators", "sensors/2/flatten_depth_camera_scan",
                                  "sensors/2/flatten_depth_camera_scan"},
                      SegmentCase{"Empty", "", ""}, SegmentCase{"OnlySeparator", "/", "/"},
                      SegmentCase{"EmptyPieces", "a//b/", "a//b/"},
                      SegmentCase{"DotPieces", "./../x/..", "%2E/%2E%2E/x/%2E%2E"},
                      SegmentCase{"DotsInsideAPiece", ".../a..b/.c", ".../a..b/.c"},
                      SegmentCase{"QueryAndFragment", "a?b=1&c#d", "a%3Fb%3D1%26c%23d"},
                      SegmentCase{"BlanksAndPercent", "a b%20", "a%20b%2520"},
                      SegmentCase{"BackslashAndColon", "..\\x:y", "..%5Cx%3Ay"},
                      SegmentCase{"Bytes", std::string("\xC3\xA9\x00\x7F", 4), "%C3%A9%00%7F"}),
    [](const ::testing::TestParamInfo<SegmentCase>& info) { return std::string(info.param.name); });

TEST(RestPaths, LinesPathNamesTheUsageAndThePlural) {
  EXPECT_EQ("P/walls", rest_path::linesPath("P/", ap::ArtifactUsageVirtualWall, true));
  EXPECT_EQ("P/wall", rest_path::linesPath("P/", ap::ArtifactUsageVirtualWall, false));
  EXPECT_EQ("Ptrack", rest_path::linesPath("P", ap::ArtifactUsageVirtualTrack, false));
  EXPECT_EQ("Ptracks", rest_path::linesPath("P", ap::ArtifactUsageVirtualTrack, true));
  try {
    rest_path::linesPath("P", static_cast<ap::ArtifactUsage>(2), true);
    ADD_FAILURE() << "no exception";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ("usage", e.what());
  }
  EXPECT_EQ("/corvanta/a/b", rest_path::corvantaPath("a/b"));
}

// ---------------------------------------------------------------------------
// Against the fake agent.

class HttpsClientTest : public SharedAgentTest {
protected:
  // A client of its own, connected to the shared agent.
  static boost::shared_ptr<HttpsClient> newClient() {
    const boost::shared_ptr<HttpsClient> made =
        boost::make_shared<HttpsClient>(FakeAgent::caFile());
    made->fakeConnect(agent().host(), agent().port());
    return made;
  }

  // Sends a request that must arrive as the next one after `before`: proof
  // that nothing was sent in between.
  static void expectNothingSentSince(std::size_t before) {
    agent().answer("GET", "/corvanta/locationprovider/localizationquality", jsonAnswer("5"));
    const CompletionPtr probe = std::make_shared<Completion>();
    client().asyncGetLocalizationQuality(recorder<int>(probe));
    ASSERT_TRUE(probe->wait());
    ASSERT_TRUE(agent().waitForRequests(before + 1));
    const std::vector<nubo::testing::FakeHttpRequest> requests = agent().requests();
    ASSERT_EQ(before + 1, requests.size());
    EXPECT_EQ("/corvanta/locationprovider/localizationquality", requests.back().target);
  }
};

struct AtOnceCase {
  const char* name;
  std::function<void(HttpsClient&, const CompletionPtr&)> call;
  std::function<void(const Completion&)> expectDefault;
};

// The system resource record, internal events and firmware images are not
// the agent's: each completes before the call returns, on the calling thread,
// with "unsupported command" and the default value, and sends nothing.
TEST_F(HttpsClientTest, OperationsTheAgentLacksCompleteAtOnceAsUnsupported) {
  const std::vector<AtOnceCase> cases = {
      {"asyncGetSystemResource",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncGetSystemResource(recorder<po::SystemResourceInfo>(o));
       },
       [](const Completion& done) {
         const po::SystemResourceInfo info = done.value<po::SystemResourceInfo>();
         EXPECT_EQ(0, info.battery_percentage);
         EXPECT_FALSE(info.is_charging);
       }},
      {"asyncSendInternalEvent",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncSendInternalEvent(nubo::features::InternalEventMessage(4, Json::Value(1)),
                                  recorder<Void>(o));
       },
       [](const Completion& done) { EXPECT_FALSE(done.hasValue()); }},
      {"asyncStartFirmwareUpgrade",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncStartFirmwareUpgrade({0x7F, 0x45, 0x4C, 0x46}, recorder<Void>(o));
       },
       [](const Completion& done) { EXPECT_FALSE(done.hasValue()); }},
  };
  const std::size_t before = agent().requests().size();
  for (const AtOnceCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CompletionPtr completion = std::make_shared<Completion>();
    c.call(client(), completion);
    ASSERT_EQ(1, completion->calls());
    EXPECT_EQ(std::this_thread::get_id(), completion->thread());
    EXPECT_EQ(make_error_code(Error::UnsupportedCommand), completion->error());
    c.expectDefault(*completion);
  }
  expectNothingSentSince(before);
}

// No lock is held while they call back: the callback may use the client.
TEST_F(HttpsClientTest, AtOnceCompletionMayCallTheClientAgain) {
  const CompletionPtr inner = std::make_shared<Completion>();
  int outer = 0;
  client().asyncStartFirmwareUpgrade({1}, [&](const boost::system::error_code& error) {
    ++outer;
    EXPECT_EQ(make_error_code(Error::UnsupportedCommand), error);
    client().asyncGetSystemResource(recorder<po::SystemResourceInfo>(inner));
  });
  EXPECT_EQ(1, outer);
  EXPECT_EQ(1, inner->calls());
}

// Calibration and heartbeat do not exist on the agent: the calls throw,
// never call back and send nothing.
TEST_F(HttpsClientTest, CalibrationAndHeartbeatThrowUnauthorizedRequest) {
  const CompletionPtr completion = std::make_shared<Completion>();
  const std::vector<std::function<void()> > calls = {
      [&] {
        client().asyncStartCalibration(nubo::features::system_resource::CalibrationType(1),
                                       recorder<Void>(completion));
      },
      [&] { client().asyncStopCalibration(recorder<Void>(completion)); },
      [&] { client().asyncStartHeartBeat(5000, recorder<unsigned int>(completion)); },
      [&] { client().asyncRefreshHeartBeat(3u, recorder<Void>(completion)); },
      [&] { client().asyncStopHeartBeat(3u, recorder<Void>(completion)); },
  };
  const std::size_t before = agent().requests().size();
  for (std::size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(i);
    try {
      calls[i]();
      ADD_FAILURE() << "no exception";
    } catch (const nubo::robot_platforms::UnauthorizedRequestException& e) {
      EXPECT_EQ("", e.getMessage());
      EXPECT_EQ("UnauthorizedRequestException", e.getClassName());
    }
  }
  EXPECT_EQ(0, completion->calls());
  expectNothingSentSince(before);
}

// A usage other than walls and tracks has no path: the seven line
// operations throw from the call, send nothing and never call back.
TEST_F(HttpsClientTest, UnknownArtifactUsageThrowsAndSendsNothing) {
  const ap::ArtifactUsage unknown = static_cast<ap::ArtifactUsage>(2);
  const Line line(Point(0.5f, 1.5f), Point(2.5f, -3.5f), 7);
  const CompletionPtr completion = std::make_shared<Completion>();
  const std::vector<std::function<void()> > calls = {
      [&] { client().asyncGetLines(unknown, recorder<std::vector<Line> >(completion)); },
      [&] { client().asyncAddLine(unknown, line, recorder<bool>(completion)); },
      [&] { client().asyncAddLines(unknown, {line}, recorder<bool>(completion)); },
      [&] { client().asyncRemoveLineById(unknown, 1u, recorder<bool>(completion)); },
      [&] { client().asyncClearLines(unknown, recorder<bool>(completion)); },
      [&] { client().asyncMoveLine(unknown, line, recorder<bool>(completion)); },
      [&] { client().asyncMoveLines(unknown, {line}, recorder<bool>(completion)); },
  };
  const std::size_t before = agent().requests().size();
  for (std::size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(i);
    try {
      calls[i]();
      ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ("usage", e.what());
    }
  }
  EXPECT_EQ(0, completion->calls());
  expectNothingSentSince(before);
}

// Requests in flight when the client closes complete once each, with
// "connection fail", by the time close() returns; the agent's late answers
// change nothing.
TEST_F(HttpsClientTest, CloseCompletesRequestsInFlightOnce) {
  const std::shared_ptr<Gate> gate = std::make_shared<Gate>();
  agent().answer("GET", "/corvanta/hold/flag", jsonAnswer("true").waitFor(gate));
  agent().answer("GET", "/corvanta/hold/none", jsonAnswer("").waitFor(gate));
  agent().answer("GET", "/corvanta/hold/map", jsonAnswer("").waitFor(gate));
  boost::shared_ptr<HttpsClient> closing = newClient();
  const CompletionPtr flag = std::make_shared<Completion>();
  const CompletionPtr none = std::make_shared<Completion>();
  const CompletionPtr map = std::make_shared<Completion>();
  const std::size_t before = agent().requests().size();
  closing->asyncRequest<bool>("GET", "hold/flag", Json::Value(), recorder<bool>(flag));
  closing->asyncRequest<Void>("GET", "hold/none", Json::Value(), recorder<Void>(none));
  closing->asyncRequest<lp::Map>("GET", "hold/map", Json::Value(), recorder<lp::Map>(map));
  ASSERT_TRUE(agent().waitForRequests(before + 3));

  closing->close();
  for (const CompletionPtr& done : {flag, none, map}) {
    EXPECT_EQ(1, done->calls());
    EXPECT_EQ(make_error_code(Error::ConnectionFail), done->error());
  }
  EXPECT_FALSE(flag->value<bool>());
  EXPECT_FALSE(map->value<lp::Map>().getImpl());
  closing->close();  // a second close does nothing
  gate->open();
  closing.reset();
  for (const CompletionPtr& done : {flag, none, map}) EXPECT_EQ(1, done->calls());
}

// After close (twice) every operation completes at once, on the calling
// thread, with "connection fail", and nothing reaches the agent.
TEST_F(HttpsClientTest, RequestAfterCloseCompletesAtOnceWithConnectionFail) {
  const boost::shared_ptr<HttpsClient> closed = newClient();
  closed->close();
  closed->close();
  const std::size_t before = agent().requests().size();
  const CompletionPtr pose = std::make_shared<Completion>();
  closed->asyncGetPose(recorder<Pose>(pose));
  ASSERT_EQ(1, pose->calls());
  EXPECT_EQ(std::this_thread::get_id(), pose->thread());
  EXPECT_EQ(make_error_code(Error::ConnectionFail), pose->error());
  EXPECT_EQ(Pose(), pose->value<Pose>());
  const CompletionPtr wakeUp = std::make_shared<Completion>();
  closed->asyncWakeUp(recorder<Void>(wakeUp));
  ASSERT_EQ(1, wakeUp->calls());
  EXPECT_EQ(make_error_code(Error::ConnectionFail), wakeUp->error());
  const CompletionPtr setMap = std::make_shared<Completion>();
  lp::BitmapMap map = lp::BitmapMap::createMap();
  map.setMapData(0.0f, 0.0f, 1, 1, 0.05f, {7}, 0);
  closed->asyncSetMap(map, lp::MapTypeBitmap8Bit, lp::MapKindSweepMap, false,
                      recorder<bool>(setMap));
  ASSERT_EQ(1, setMap->calls());
  EXPECT_EQ(make_error_code(Error::ConnectionFail), setMap->error());
  expectNothingSentSince(before);
}

// Destroying the client does what close() does.
TEST_F(HttpsClientTest, DestructionCompletesRequestsInFlightOnce) {
  const std::shared_ptr<Gate> gate = std::make_shared<Gate>();
  agent().answer("GET", "/corvanta/locationprovider/pose", jsonAnswer("{}").waitFor(gate));
  boost::shared_ptr<HttpsClient> destroyed = newClient();
  const std::size_t before = agent().requests().size();
  const CompletionPtr pose = std::make_shared<Completion>();
  destroyed->asyncGetPose(recorder<Pose>(pose));
  ASSERT_TRUE(agent().waitForRequests(before + 1));
  destroyed.reset();
  EXPECT_EQ(1, pose->calls());
  EXPECT_EQ(make_error_code(Error::ConnectionFail), pose->error());
  gate->open();
}

// A callback that drops the last reference to the client destroys it on the
// transfer worker; that neither hangs nor loses the completion, and the
// worker, let go instead of joined, still ends and frees the connection.
TEST_F(HttpsClientTest, CallbackMayReleaseTheLastReference) {
  agent().answer("GET", "/corvanta/locationprovider/localizationquality", jsonAnswer("61"));
  const int baseline = nubo::testing::baselineThreads();
  boost::shared_ptr<HttpsClient> held = newClient();
  const boost::weak_ptr<HttpsClient> watch = held;
  HttpsClient& raw = *held;
  Latch done;
  int quality = 0;
  raw.asyncGetLocalizationQuality(
      [&done, &quality, held](const boost::system::error_code& error, int value) mutable {
        EXPECT_FALSE(error);
        quality = value;
        held.reset();
        done.count();
      });
  held.reset();
  ASSERT_TRUE(done.waitFor(1));
  EXPECT_EQ(61, quality);
  EXPECT_TRUE(nubo::testing::waitUntil([&watch] { return watch.expired(); }));
  // The worker and the agent's thread for its connection.
  EXPECT_TRUE(nubo::testing::threadsBackTo(baseline));
}

// Completions run with no lock held: a callback may start the next request.
TEST_F(HttpsClientTest, CallbackMayStartTheNextRequest) {
  agent().answer("GET", "/corvanta/locationprovider/localizationquality", jsonAnswer("61"));
  agent().answer("GET", "/corvanta/locationprovider/location", jsonAnswer(R"({"x":1.5,"y":2})"));
  const CompletionPtr location = std::make_shared<Completion>();
  client().asyncGetLocalizationQuality([location](const boost::system::error_code& error, int) {
    EXPECT_FALSE(error);
    client().asyncGetLocation(recorder<Location>(location));
  });
  ASSERT_TRUE(location->wait());
  EXPECT_FALSE(location->error());
  EXPECT_EQ(1.5, location->value<Location>().x());
}

// Operations from several threads at once each complete exactly once. Each
// may open a connection of its own, and every TLS set-up must end within the
// engine's 10 s connect time on the emulator too, where the fake agent's side
// of it is emulated as well: 40 at once, not more.
TEST_F(HttpsClientTest, ConcurrentRequestsCompleteOnceEach) {
  agent().answer("GET", "/corvanta/systemresource/batterypercentage", jsonAnswer("77"));
  const int kThreads = 4;
  const int kEach = 10;
  std::vector<CompletionPtr> completions;
  for (int i = 0; i < kThreads * kEach; ++i) completions.push_back(std::make_shared<Completion>());
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &completions] {
      for (int i = 0; i < kEach; ++i) {
        client().asyncGetBatteryPercentage(recorder<int>(completions[t * kEach + i]));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const CompletionPtr& done : completions) {
    ASSERT_TRUE(done->wait());
    EXPECT_EQ(1, done->calls());
    EXPECT_FALSE(done->error());
    EXPECT_EQ(77, done->value<int>());
  }
}

// The default constructor trusts the library-wide certificate-authority
// path; empty means libcurl's own store, which does not know the tests'
// authority.
TEST_F(HttpsClientTest, DefaultConstructorTrustsTheLibraryWideCaPath) {
  agent().answer("GET", "/corvanta/systemresource/batterypercentage", jsonAnswer("64"));
  HttpsClient::clearDefaultCaPath();
  EXPECT_EQ("", HttpsClient::defaultCaPath());
  for (const bool trusted : {true, false}) {
    SCOPED_TRACE(trusted ? "the tests' authority" : "libcurl's own store");
    HttpsClient::setDefaultCaPath(trusted ? FakeAgent::caFile() : "");
    EXPECT_EQ(trusted ? FakeAgent::caFile() : "", HttpsClient::defaultCaPath());
    const boost::shared_ptr<HttpsClient> made = boost::make_shared<HttpsClient>();
    made->fakeConnect(agent().host(), agent().port());
    const CompletionPtr percentage = std::make_shared<Completion>();
    made->asyncGetBatteryPercentage(recorder<int>(percentage));
    ASSERT_TRUE(percentage->wait());
    if (trusted) {
      EXPECT_FALSE(percentage->error());
      EXPECT_EQ(64, percentage->value<int>());
    } else {
      EXPECT_EQ(make_error_code(Error::ConnectionFail), percentage->error());
    }
  }
  HttpsClient::clearDefaultCaPath();
}

TEST_F(HttpsClientTest, AnAuthorityThatDidNotSignTheAgentFailsTheRequest) {
  agent().answer("GET", "/corvanta/systemresource/batterypercentage", jsonAnswer("64"));
  const boost::shared_ptr<HttpsClient> made =
      boost::make_shared<HttpsClient>(FakeAgent::otherCaFile());
  made->fakeConnect(agent().host(), agent().port());
  const CompletionPtr percentage = std::make_shared<Completion>();
  made->asyncGetBatteryPercentage(recorder<int>(percentage));
  ASSERT_TRUE(percentage->wait());
  EXPECT_EQ(make_error_code(Error::ConnectionFail), percentage->error());
  EXPECT_EQ(0, percentage->value<int>());
}

}  // namespace
