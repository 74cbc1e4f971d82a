/*
 * Checks the location provider at three levels: a table of single requests, separate tests on a
 * recording transport, and exchanges with a fake controller over TCP. Each table row pairs a
 * transport method with its expected JSON arguments, a prepared reply and a lambda that makes the
 * call and checks the result; makeProvider builds the provider for it. The separate tests cover
 * what a row does not show, such as local answers and output left untouched. Replies must be set
 * before the call, since the provider blocks until an outcome arrives. kPose serves throughout as
 * the pose sent and received.
 */
#include <chrono>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>
#include <gtest/gtest.h>
#include <json/json.h>

#include "core/core_json.h"
#include "features/location_provider/bitmap_map.h"
#include "features/location_provider/location_provider.h"
#include "features/map_json.h"
#include "features/motion_json.h"
#include "motion_feature_test_support.h"
#include "nubo/robot_platforms/corvanta_location_provider_impl.h"
#include "tcp_client_test_support.h"

namespace {

using nubo::core::Location;
using nubo::core::Pose;
using nubo::core::Rotation;
using nubo::features::detail::LocationProviderImpl;
using nubo::features::location_provider::AuxLocalizationSource;
using nubo::features::location_provider::AuxLocalizationStatus;
using nubo::features::location_provider::BitmapMap;
using nubo::features::location_provider::Map;
using nubo::features::location_provider::MapKindExploreMap;
using nubo::features::location_provider::MapKindSweepMap;
using nubo::features::location_provider::MapKindUwbMap;
using nubo::features::location_provider::MapType;
using nubo::features::location_provider::MapTypeBitmap8Bit;
using nubo::features::location_provider::MapTypePoints;
using nubo::features::location_provider::PointPDF;
using nubo::robot_platforms::detail::CorvantaAsyncClient;
using nubo::robot_platforms::detail::CorvantaLocationProviderImpl;
using nubo::robot_platforms::detail::CorvantaRequestTiming;
using nubo::testing::compactJson;
using nubo::testing::jsonOf;
using nubo::testing::onlyArgumentsOf;
using nubo::testing::RecordedCall;
using nubo::testing::RecordingTransport;
using nubo::testing::Reply;
using nubo::testing::RequestRow;

typedef LocationProviderImpl::Rectangle Rectangle;
typedef RequestRow<LocationProviderImpl> Row;
namespace json = nubo::system::serialization::json;

// The six numbers all differ, so two swapped fields would show up. Each has an exact binary form
// and passes through JSON without rounding, which lets the tests compare poses with plain
// equality.
const Pose kPose(Location(1.5, -2.25, 0.5), Rotation(0.75, 0.125, -0.5));

// A small bitmap map, passed by the caller and by the robot.
Map aMap() {
  BitmapMap map = BitmapMap::createMap();
  // Two cells by one, so the data below holds two bytes; change the dimension and the data
  // together.
  map.getMapDimension() = Map::Vector2i(2, 1);
  map.getMapData() = {7, 9};
  return map;
}

// The array is taken by value, so the caller's JSON is not changed. For setMap, [null, 0, 10,
// true] becomes the same list with the map in place of null.
Json::Value withFirst(Json::Value array, const Json::Value& first) {
  array[0] = first;
  return array;
}

// The recorded map argument is the caller's map itself, not a copy of it.
std::function<void(const RecordedCall&)> passesMap(const Map& map, std::size_t index) {
  // The lambda keeps its own Map handle, so it can outlive rows(). It compares implementation
  // pointers, so a deep copy with the same bytes would fail.
  return [map, index](const RecordedCall& call) {
    EXPECT_EQ(map.getImpl(), call.value<Map>(index).getImpl());
  };
}

std::vector<Row> rows() {
  // Two maps with the same content come from separate calls, so the pointer checks ask for one
  // particular map and not just for equal cells.
  const Map callerMap = aMap();
  const Map robotMap = aMap();
  // The expected JSON comes from the library's own serializer. The rows therefore check that the
  // right map is sent in the right place, not how a map is written.
  const Json::Value mapJson = json::Serializer<Map>::serialize(callerMap);
  PointPDF point;
  point.id = 4;
  point.location = Location(3.0, 4.0, 0.0);
  point.circularErrorProbability = 0.25f;
  point.tags = {"beacon"};
  AuxLocalizationStatus status;
  // The source is made from the plain number 3, the same number the request is expected to carry
  // as its argument.
  status.source = AuxLocalizationSource(3);
  status.isSupported = true;
  status.secondsSinceLastReport = 12;

  // The first two elements are placeholders, filled in by the next two lines. The rest must match
  // the call below: 0 for MapTypeBitmap8Bit, 10 for MapKindSweepMap, and false for the last
  // argument.
  Json::Value setMapAndPoseArgs = jsonOf(R"([{}, null, 0, 10, false])");
  setMapAndPoseArgs[0] = json::Serializer<Pose>::serialize(kPose);
  setMapAndPoseArgs[1] = mapJson;

  // The fields of a row are its name, the transport method, the expected arguments, the reply and
  // the call with its checks. Some rows add a check of the recorded arguments, for what JSON
  // cannot show, such as the identity of a map.
  return nubo::testing::numberRows<LocationProviderImpl>({
      {"getMap", "asyncGetMap",
       jsonOf(R"([1, {"x": 1.5, "y": 2.5, "width": 3.0, "height": 4.0}, 20])"),
       Reply::success(robotMap),
       [robotMap](LocationProviderImpl& p) {
         // The map returned must be the robot's own object. The enum values go out as numbers:
         // MapTypePoints as 1 and MapKindUwbMap as 20.
         EXPECT_EQ(
             robotMap.getImpl(),
             p.getMap(MapTypePoints, Rectangle(1.5f, 2.5f, 3.0f, 4.0f), MapKindUwbMap).getImpl());
       }},
      {"setMap", "asyncSetMap", withFirst(jsonOf(R"([null, 0, 10, true])"), mapJson),
       Reply::success(true),
       [callerMap](LocationProviderImpl& p) {
         EXPECT_TRUE(p.setMap(callerMap, MapTypeBitmap8Bit, MapKindSweepMap, true));
       },
       passesMap(callerMap, 0)},
      {"setMapAndPose", "asyncSetMapAndPose", setMapAndPoseArgs, Reply::success(false),
       [callerMap](LocationProviderImpl& p) {
         // A false from the robot is handed back as a plain result, not as an exception. The pose
         // comes first here, so the map is looked up at index 1.
         EXPECT_FALSE(p.setMapAndPose(kPose, callerMap, MapTypeBitmap8Bit, MapKindSweepMap, false));
       },
       passesMap(callerMap, 1)},
      {"getKnownArea", "asyncGetKnownArea", jsonOf("[0, 10]"),
       Reply::success(Rectangle(-1.0f, -2.0f, 8.0f, 6.5f)),
       [](LocationProviderImpl& p) {
         // Four different values, two of them negative, would reveal a swapped or clamped side.
         const Rectangle area = p.getKnownArea(MapTypeBitmap8Bit, MapKindSweepMap);
         EXPECT_EQ(-1.0f, area.x());
         EXPECT_EQ(-2.0f, area.y());
         EXPECT_EQ(8.0f, area.width());
         EXPECT_EQ(6.5f, area.height());
       }},
      {"clearMapOfKind10", "asyncClearMap", jsonOf("[10]"), Reply::success(true),
       [](LocationProviderImpl& p) { EXPECT_TRUE(p.clearMap(MapKindSweepMap)); }},
      {"getLocation", "asyncGetLocation", jsonOf("[]"), Reply::success(Location(1.0, 2.0, 3.0)),
       [](LocationProviderImpl& p) { EXPECT_EQ(Location(1.0, 2.0, 3.0), p.getLocation()); }},
      {"getPose", "asyncGetPose", jsonOf("[]"), Reply::success(kPose),
       [](LocationProviderImpl& p) { EXPECT_EQ(kPose, p.getPose()); }},
      {"setPose", "asyncSetPose",
       jsonOf(R"([{"x": 1.5, "y": -2.25, "z": 0.5, "yaw": 0.75, "pitch": 0.125, "roll": -0.5}])"),
       Reply::success(true), [](LocationProviderImpl& p) { EXPECT_TRUE(p.setPose(kPose)); },
       [](const RecordedCall& call) { EXPECT_EQ(kPose, call.value<Pose>(0)); }},
      {"getMapLocalization", "asyncGetMapLocalization", jsonOf("[]"), Reply::success(true),
       [](LocationProviderImpl& p) { EXPECT_TRUE(p.getMapLocalization()); }},
      {"setMapLocalizationOff", "asyncSetMapLocalization", jsonOf("[false]"), Reply::success(true),
       [](LocationProviderImpl& p) { EXPECT_TRUE(p.setMapLocalization(false)); }},
      {"getMapUpdate", "asyncGetMapUpdate", jsonOf("[20]"), Reply::success(false),
       [](LocationProviderImpl& p) { EXPECT_FALSE(p.getMapUpdate(MapKindUwbMap)); }},
      {"setMapUpdate", "asyncSetMapUpdate", jsonOf("[true, 10]"), Reply::success(true),
       [](LocationProviderImpl& p) { EXPECT_TRUE(p.setMapUpdate(true, MapKindSweepMap)); }},
      // The robot's number as it comes: no scaling, no clamping.
      {"getLocalizationQuality", "asyncGetLocalizationQuality", jsonOf("[]"), Reply::success(-170),
       [](LocationProviderImpl& p) { EXPECT_EQ(-170, p.getLocalizationQuality()); }},
      {"getAuxLocation", "asyncGetAuxLocation", jsonOf("[]"), Reply::success(point),
       [point](LocationProviderImpl& p) {
         // The fields are compared one by one, so a field added to PointPDF needs its own line
         // here and a value in the set-up above.
         const PointPDF got = p.getAuxLocation();
         EXPECT_EQ(point.id, got.id);
         EXPECT_EQ(point.location, got.location);
         EXPECT_EQ(point.circularErrorProbability, got.circularErrorProbability);
         EXPECT_EQ(point.tags, got.tags);
       }},
      {"getHomePose", "asyncGetHomePose", jsonOf("[]"),
       Reply::success(boost::optional<Pose>(kPose)),
       [](LocationProviderImpl& p) {
         // The transport replies with an optional pose, which the provider splits into a bool and
         // an output argument. The pose starts out as default, so equality with kPose shows it was
         // filled in.
         Pose pose;
         EXPECT_TRUE(p.getHomePose(pose));
         EXPECT_EQ(kPose, pose);
       }},
      {"setHomePose", "asyncSetHomePose",
       jsonOf(R"([{"x": 1.5, "y": -2.25, "z": 0.5, "yaw": 0.75, "pitch": 0.125, "roll": -0.5}])"),
       Reply::success(false), [](LocationProviderImpl& p) { EXPECT_FALSE(p.setHomePose(kPose)); }},
      {"getAuxLocalizationStatus", "asyncGetAuxLocalizationStatus", jsonOf("[3]"),
       Reply::success(status),
       [status](LocationProviderImpl& p) {
         const AuxLocalizationStatus got = p.getAuxLocalizationStatus(AuxLocalizationSource(3));
         EXPECT_EQ(status.source, got.source);
         EXPECT_EQ(status.isSupported, got.isSupported);
         EXPECT_EQ(status.enableMapUpdate, got.enableMapUpdate);
         EXPECT_EQ(status.secondsSinceLastReport, got.secondsSinceLastReport);
       }},
  });
}

// Has the form runRequestRow takes as a factory: the client and the request timing are chosen by
// the runner, and the provider comes back as its base interface.
boost::shared_ptr<LocationProviderImpl> makeProvider(
    const boost::shared_ptr<CorvantaAsyncClient>& client, const CorvantaRequestTiming& timing) {
  return boost::make_shared<CorvantaLocationProviderImpl>(client, timing);
}

class LocationProviderRequestTest : public ::testing::TestWithParam<Row> {};

TEST_P(LocationProviderRequestTest, OneRequestAndItsOutcome) {
  nubo::testing::runRequestRow<LocationProviderImpl>(GetParam(), makeProvider);
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, LocationProviderRequestTest, ::testing::ValuesIn(rows()),
                         nubo::testing::RowName());

class LocationProviderTest : public ::testing::Test {
protected:
  // The order of these members matters: they are initialised as declared, and the provider is
  // built on the transport. GoogleTest creates a new fixture for each test, so recorded calls do
  // not carry over.
  boost::shared_ptr<RecordingTransport> transport = boost::make_shared<RecordingTransport>();
  boost::shared_ptr<CorvantaLocationProviderImpl> provider =
      boost::make_shared<CorvantaLocationProviderImpl>(transport);
};

// Identity, the local answers and the handle's clearMap() send nothing.
TEST_F(LocationProviderTest, IdentityAndLocalAnswersSendNothing) {
  EXPECT_EQ("nubo.features.location_provider", provider->featureId());
  EXPECT_EQ("Location provider provides robot pose and environment maps", provider->description());
  EXPECT_TRUE(provider->dependencies().empty());
  EXPECT_TRUE(provider->initialize());
  EXPECT_TRUE(provider->finalize());
  // The list is fixed on this side and names the 8-bit bitmap alone. It does not limit getMap,
  // whose table row sends MapTypePoints all the same.
  EXPECT_EQ(std::vector<MapType>{MapTypeBitmap8Bit}, provider->getAvailableMaps());
  // Has to stay last, as it covers all the calls above it.
  EXPECT_TRUE(transport->calls().empty());
}

TEST_F(LocationProviderTest, HandleClearMapWithoutKindClearsTheExploreMap) {
  transport->setReply("asyncClearMap", true);
  // The public handle wraps the same provider, so a call on it ends up in this fixture's
  // transport, where the kind it filled in can be read back.
  nubo::features::LocationProvider handle(provider);
  EXPECT_TRUE(handle.clearMap());
  // Stops the test if nothing was recorded, since lastCall below needs a call to look at.
  ASSERT_EQ(1u, transport->callCount("asyncClearMap"));
  EXPECT_EQ(
      MapKindExploreMap,
      transport->lastCall("asyncClearMap").value<nubo::features::location_provider::MapKind>(0));
}

// Without a home pose the answer is false and the caller's pose stays as
// it was, also when the robot's reply is late (worker thread).
TEST_F(LocationProviderTest, MissingHomePoseLeavesThePoseAlone) {
  for (const auto thread :
       {nubo::testing::CompletionThread::Caller, nubo::testing::CompletionThread::Worker}) {
    transport->setReply("asyncGetHomePose", boost::optional<Pose>(), thread);
    // Starts from a pose that is not the default, so resetting the output would be noticed as well
    // as overwriting it. It is set afresh for each thread.
    Pose pose = kPose;
    EXPECT_FALSE(provider->getHomePose(pose));
    EXPECT_EQ(kPose, pose);
  }
}

// A failed home-pose request throws and leaves the caller's pose alone.
TEST_F(LocationProviderTest, FailedHomePoseRequestLeavesThePoseAlone) {
  // Error 3 of this category must reach the caller as ConnectionLostException. Returning false
  // instead would look the same as having no home pose.
  transport->setError(
      "asyncGetHomePose",
      boost::system::error_code(3, nubo::robot_platforms::corvanta::error_category()));
  Pose pose = kPose;
  EXPECT_THROW(provider->getHomePose(pose), nubo::robot_platforms::ConnectionLostException);
  EXPECT_EQ(kPose, pose);
}

// ---- Over the controller's TCP client ----------------------------------------

class LocationProviderOverTcpTest : public nubo::testing::ConnectedClientTest {
protected:
  // This initialiser runs after the base class constructor but before any SetUp(), so the client
  // has to be ready by then.
  boost::shared_ptr<CorvantaLocationProviderImpl> provider =
      boost::make_shared<CorvantaLocationProviderImpl>(client);
};

TEST_F(LocationProviderOverTcpTest, RequestsRepliesFailuresAndTimeOut) {
  // One answer for each command that should get one. "getlocalizationquality" is left out, because
  // the time-out further down depends on the silence.
  fake.answer("getpose", jsonOf(R"({"x": 1.5, "y": -2.25, "z": 0.5, "yaw": 0.75, "pitch": 0.125,
                                    "roll": -0.5})"));
  fake.answer("setpose", jsonOf(R"({"code": 1, "codestr": "done"})"));
  fake.answer("clearmap", jsonOf(R"({"code": 0, "codestr": "done"})"));
  // This is how a missing optional value looks on the wire; the provider turns it into false and
  // leaves the pose alone.
  fake.answer("gethomepose", jsonOf(R"({"optional": false})"));
  // Code 0 again, but with a text other than "done": this one is a failure and has to throw,
  // unlike the clearmap answer.
  fake.answer("getlocalization", jsonOf(R"({"code": 0, "codestr": "unsupported_command"})"));

  EXPECT_EQ(kPose, provider->getPose());
  EXPECT_TRUE(provider->setPose(kPose));
  EXPECT_EQ(compactJson(jsonOf(R"({"x": 1.5, "y": -2.25, "z": 0.5, "yaw": 0.75, "pitch": 0.125,
                                   "roll": -0.5})")),
            compactJson(onlyArgumentsOf(fake, "setpose")));
  // "code" 0 with "done": the robot's false, not a failure.
  EXPECT_FALSE(provider->clearMap(MapKindSweepMap));
  // A single argument travels bare, as the number 10, without an array or object around it.
  EXPECT_EQ(Json::Value(10), onlyArgumentsOf(fake, "clearmap"));
  Pose pose = kPose;
  EXPECT_FALSE(provider->getHomePose(pose));
  EXPECT_EQ(kPose, pose);
  nubo::testing::expectPlatformException([&] { provider->getMapLocalization(); },
                                         "UnsupportedCommandException", "unsupported command");

  // An unanswered request, with a short time-out.
  const auto impatient =
      boost::make_shared<CorvantaLocationProviderImpl>(client, nubo::testing::shortTiming());
  nubo::testing::expectPlatformException([&] { impatient->getLocalizationQuality(); },
                                         "ConnectionTimeOutException", "connection timeout");
  // One request on record means that the provider did not send it again after the time-out.
  EXPECT_EQ(1u, nubo::testing::requestsOf(fake, "getlocalizationquality").size());
  // The connection is still good afterwards.
  EXPECT_EQ(kPose, provider->getPose());
}

// The library's own time-out: a robot that does not answer is given 30 s.
// The one test that waits that long.
TEST_F(LocationProviderOverTcpTest, UnansweredRequestTimesOutAfterThirtySeconds) {
  // The steady clock does not jump when the system time is changed, so the bounds below measure
  // real waiting.
  const auto start = std::chrono::steady_clock::now();
  nubo::testing::expectPlatformException([&] { provider->getLocation(); },
                                         "ConnectionTimeOutException", "connection timeout");
  const auto waited = std::chrono::steady_clock::now() - start;
  // The lower bound catches a limit that is too short. The upper one leaves room for a slow
  // machine, yet a second full wait would reach 30 + 30 = 60 seconds and fail.
  EXPECT_GE(waited, std::chrono::milliseconds(30000));
  EXPECT_LT(waited, std::chrono::milliseconds(60000));
  // The long wait belongs to a single request; nothing was sent again in the meantime.
  EXPECT_EQ(1u, nubo::testing::requestsOf(fake, "getlocation").size());
}

}  // namespace
