// Publishing depth camera frames through the system resource feature: the
// cameras read from the robot configuration, the timing of a stream of
// frames, what is published and how it is thinned, over the recording
// transport and over the controller client.

#include "nubo/robot_platforms/corvanta_system_resource_impl.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <json/json.h>

#include "allocation_watch.h"
#include "system/message/message_forms.h"
#include "system/serialization/json/json_helpers.h"
#include "sync_helpers.h"
#include "system_feature_test_support.h"

namespace {

namespace dc = nubo::message::depth_camera;
namespace json = nubo::system::serialization::json;
using nubo::robot_platforms::detail::CorvantaSystemResourceImpl;
using nubo::testing::call;
using nubo::testing::callWith;
using nubo::testing::CompletionThread;
using nubo::testing::ConnectedClientTest;
using nubo::testing::ExpectedCall;
using nubo::testing::FeatureCase;
using nubo::testing::parseJson;
using nubo::testing::protocolError;
using nubo::testing::RecordingTransport;
using nubo::testing::Thrown;
using nubo::testing::thrownBy;
using nubo::testing::throws;

typedef CorvantaSystemResourceImpl Subject;
typedef FeatureCase<Subject> Case;
typedef std::vector<dc::LegacyFlattenDepthCameraScanPoint> LegacyScan;
typedef std::vector<dc::FlattenDepthCameraScanPoint> Scan;

// Both type names are compared character for character with the second argument of the publish
// request, the spelling deptch_camera included. Changing a string here alone makes every row that
// expects it fail.
const char kLegacyType[] = "nubo.message.deptch_camera.FlattenDepthCameraScan";
const char kLandmarkType[] = "nubo.message.deptch_camera.FlattenDepthCameraScanV2";

// One row, three columns at the yaws 0.5, 0 and -0.5 (90 degrees apart, so
// every column is kept), depths 1, 2 and 3.
dc::DepthCameraFrame simpleFrame() {
  // With both end columns on the edges of the field of view, the yaw step is (0.5 - -0.5) / (3 -
  // 1) = 0.5 rad. All three depths lie between the valid distances 0.1 and 5, so no column is lost
  // unless a test changes the data or the camera filters it.
  dc::DepthCameraFrame frame;
  frame.minValidDistance = 0.1f;
  frame.maxValidDistance = 5.0f;
  frame.minFovYaw = -0.5f;
  frame.maxFovYaw = 0.5f;
  frame.rows = 1;
  frame.cols = 3;
  frame.data = {1.0f, 2.0f, 3.0f};
  return frame;
}

// The simple frame's columns as the projection flattens them.
Scan simpleScan() {
  Scan scan(3);
  const float angles[] = {0.5f, 0.0f, -0.5f};
  for (int j = 0; j < 3; ++j) {
    scan[j].angle = angles[j];
    // The depth is measured along the optical axis, so the distance along the ray is depth /
    // cos(yaw): 1 / cos(0.5) is about 1.14, 2 / cos(0) is 2, and 3 / cos(-0.5) is about 3.42.
    scan[j].distance = static_cast<float>(j + 1) / std::cos(angles[j]);
  }
  return scan;
}

// Only distance and angle are carried over to the legacy point. Serializing through the same
// Serializer as the expected type keeps the expected data free of hand-written encoding, and an
// empty scan gives the form expected when no column survives.
Json::Value legacyForm(const Scan& scan) {
  LegacyScan legacy;
  for (const dc::FlattenDepthCameraScanPoint& p : scan) {
    dc::LegacyFlattenDepthCameraScanPoint q;
    q.distance = p.distance;
    q.angle = p.angle;
    legacy.push_back(q);
  }
  return json::Serializer<LegacyScan>::serialize(legacy);
}

std::string topicOf(int sensor) {
  return "sensors/" + std::to_string(sensor) + "/flatten_depth_camera_scan";
}

// The order topic, type, data is the argument order of asyncPublishSensorData. The tests further
// down that read argument(1) for the type and argument(2) for the data depend on the same order.
ExpectedCall published(int sensor, const std::string& type, const Json::Value& data) {
  Json::Value arguments(Json::arrayValue);
  arguments.append(topicOf(sensor));
  arguments.append(type);
  arguments.append(data);
  return callWith("asyncPublishSensorData", arguments);
}

// The simple frame of `sensor`, published without landmark mode.
ExpectedCall publishedSimple(int sensor) {
  return published(sensor, kLegacyType, legacyForm(simpleScan()));
}
// An empty publication is still a request with topic and type. That lets the rows tell a camera
// whose pixels were all dropped from a camera that was never published.
ExpectedCall publishedEmpty(int sensor) {
  return published(sensor, kLegacyType, legacyForm(Scan()));
}

const ExpectedCall kConfigCall = call("asyncGetRobotConfig");

// A robot configuration listing `sensors` (JSON text of the array's
// elements), with `extra` members at the top level.
std::string configWith(const std::string& sensors, const std::string& extra = "") {
  // The extra text is spliced in after the closing brace of base, so it must begin with a comma,
  // as in ,"landmark":{...}. The lidar member is present because a document without it counts as
  // unread.
  return R"({"lidar":{"installation_pose":{"x":0.1}},"base":{"sensors":[)" + sensors + "]}" +
         extra + "}";
}

const char kCamera2[] = R"({"type":"depth_camera","id":2})";

// Camera 2 with its filter (mounting height 0.5, pitch 0) and more members:
// every pixel of the simple frame then lies at the height 0.5.
std::string filteredCamera2(const std::string& more = "") {
  // As with configWith, the additional members must begin with a comma. No height band is given
  // here, so a row that adds none runs with the default band.
  return R"({"type":"depth_camera","id":2,"enable_use_filter":true,)"
         R"("installation_pose":{"z":0.5})" +
         more + "}";
}

// A frame of `sensor` at the clock reading `atMs`.
struct Frame {
  int sensor;
  std::uint64_t atMs;
};

// Feeds the frames in order, the clock reading each one's time.
void feed(Subject& s, const std::vector<Frame>& frames,
          const dc::DepthCameraFrame& frame = simpleFrame()) {
  // The clock stays installed in the subject after this function returns, so the reading is shared
  // with the lambda instead of being a local captured by reference.
  const std::shared_ptr<std::uint64_t> now = std::make_shared<std::uint64_t>(0);
  // Each call installs a new clock, but the time of the last frame lives in the subject.
  // Consecutive calls on one subject therefore continue the same stream, which the rows with
  // several feeds rely on.
  s.setClock([now] { return *now; });
  for (const Frame& f : frames) {
    *now = f.atMs;
    // An exception leaves the loop at once, so the frames after the failing one are not fed.
    s.publishDepthCamFrame(f.sensor, frame);
  }
}

// The robot configuration is `document`, sensor data requests succeed.
std::function<void(RecordingTransport&)> robotWith(const std::string& document) {
  // The document is captured by value because the function returned here runs later, when the row
  // is executed and the caller's string may be gone.
  return [document](RecordingTransport& t) {
    t.setReply("asyncGetRobotConfig", document, CompletionThread::Worker);
    t.setSuccess("asyncPublishSensorData", CompletionThread::Worker);
  };
}

// A row: the robot has `document`, the frames are fed, the calls are made.
Case feedCase(const std::string& name, const std::string& document,
              const std::vector<Frame>& frames, const std::vector<ExpectedCall>& calls,
              const Thrown& thrown = Thrown()) {
  // The frames are copied into the row for the same reason. With the default Thrown the row
  // expects that feeding ends without an exception.
  return Case{name, robotWith(document), [frames](Subject& s) { feed(s, frames); }, calls, thrown};
}

// ---------------------------------------------------------------------------
// Reading the configuration

std::vector<Case> configurationCases() {
  std::vector<Case> c;
  // This pair of frames recurs in most rows: the one at 5000 reads the configuration and starts
  // the stream, the one at 5100 follows within the window and is published. A single configuration
  // call shows that the second frame reuses what the first one read.
  c.push_back(feedCase("ListedCameraIsPublished", configWith(kCamera2), {{2, 5000}, {2, 5100}},
                       {kConfigCall, publishedSimple(2)}));
  // The entries cover a wrong type, a type that is a number, a missing id, a bare string, a
  // missing type and an entry wrapped in an array. One configuration call for six frames shows
  // that odd entries do not make the whole document unread.
  c.push_back(
      feedCase("EntriesThatAreNotDepthCamerasAreSkipped",
               configWith(R"({"type":"bumper","id":2},{"type":3,"id":3},{"type":"depth_camera"},)"
                          R"("depth_camera",{"id":4},[{"type":"depth_camera","id":5}])"),
               {{2, 5000}, {2, 5100}, {3, 5200}, {3, 5300}, {4, 5400}, {5, 5500}}, {kConfigCall}));
  // An empty sensor list is a completed reading, unlike a missing one: the second frame does not
  // ask again.
  c.push_back(
      feedCase("NoCameraListedIsReadOnce", configWith(""), {{2, 5000}, {2, 5100}}, {kConfigCall}));
  // The two entries differ in their filter, which reveals the one in force. The second would drop
  // every pixel, since 0.5 lies above its maximum of 0.2, so the full scan proves that the first
  // entry won. The next row swaps the order and expects empty data.
  c.push_back(feedCase(
      "FirstOfTwoEntriesWithOneIdStays",
      configWith(std::string(kCamera2) + "," + filteredCamera2(R"(,"max_filter_height":0.2)")),
      {{2, 5000}, {2, 5100}}, {kConfigCall, publishedSimple(2)}));
  c.push_back(feedCase("FirstOfTwoEntriesWithOneIdStaysFiltered",
                       configWith(filteredCamera2(R"(,"max_filter_height":0.2)") + "," + kCamera2),
                       {{2, 5000}, {2, 5100}}, {kConfigCall, publishedEmpty(2)}));

  // Documents without the expected shape: not read, fetched again.
  const struct {
    const char* name;
    std::string document;
  } unread[] = {
      {"NotJson", "{\"lidar\":"},
      {"RootIsAnArray", "[" + configWith(kCamera2) + "]"},
      {"NoLidar", R"({"base":{"sensors":[{"type":"depth_camera","id":2}]}})"},
      {"LidarIsNotAnObject", R"({"lidar":1,"base":{"sensors":[{"type":"depth_camera","id":2}]}})"},
      {"NoSensors", R"({"lidar":{},"base":{}})"},
      {"SensorsIsNotAnArray", R"({"lidar":{},"base":{"sensors":{"type":"depth_camera","id":2}}})"},
      {"LidarPoseIsText",
       R"({"lidar":{"installation_pose":"front"},"base":{"sensors":[{"type":"depth_camera","id":2}]}})"},
  };
  // Each frame asks for the configuration again and nothing is thrown or published. Two
  // configuration calls therefore mean that the first reading was not stored.
  for (const auto& row : unread) {
    c.push_back(feedCase(std::string("Unread") + row.name, row.document, {{2, 5000}, {2, 5100}},
                         {kConfigCall, kConfigCall}));
  }
  c.push_back(Case{"ReadingSucceedsOnALaterFrame",
                   [](RecordingTransport& t) {
                     // The script may be copied, so the count of served replies is shared between
                     // the copies.
                     const std::shared_ptr<int> served = std::make_shared<int>(0);
                     t.setScript("asyncGetRobotConfig",
                                 [served](const nubo::testing::RecordedCall&) {
                                   // The first reply is a valid document without the expected
                                   // members, the later ones list camera 2. The frame at 5000
                                   // finds nothing, the one at 5100 reads the camera and starts
                                   // the stream, and the one at 5200 is published. Had the unread
                                   // frame started the timing, 5100 would be published as well.
                                   return nubo::testing::Reply::success(
                                       std::string(++*served == 1 ? "{}" : configWith(kCamera2)));
                                 });
                     t.setSuccess("asyncPublishSensorData");
                   },
                   [](Subject& s) {
                     feed(s, {{2, 5000}, {2, 5100}, {2, 5200}});
                   },
                   {kConfigCall, kConfigCall, publishedSimple(2)},
                   {}});
  c.push_back(Case{"ConfigurationRequestFailureThrowsAndIsRetried",
                   [](RecordingTransport& t) {
                     t.setError("asyncGetRobotConfig", protocolError(3), CompletionThread::Worker);
                   },
                   [](Subject& s) {
                     // The first failure is caught and checked here, while the second is left to
                     // escape so that the row's own expectation checks it. The two configuration
                     // calls show that a failed request is not remembered as a reading.
                     const Thrown first = thrownBy([&] { feed(s, {{2, 5000}}); });
                     EXPECT_EQ("ConnectionLostException", first.type);
                     feed(s, {{2, 5100}});
                   },
                   {kConfigCall, kConfigCall},
                   throws("ConnectionLostException", "connection lost")});

  // Members that do not convert throw, and the configuration stays unread.
  const struct {
    // The id must be a number within int: the text "2" is refused although it looks like one, and
    // 3000000000 exceeds the largest 32-bit int, 2147483647. Heights are more lenient, since the
    // rows further down give them as text with a unit, but a container is refused there too.
    const char* name;
    std::string camera;
    const char* message;
  } unconvertible[] = {
      {"IdIsText", R"({"type":"depth_camera","id":"2"})", "Type is not convertible to int"},
      {"IdIsAnArray", R"({"type":"depth_camera","id":[2]})", "Type is not convertible to int"},
      {"IdIsAnObject", R"({"type":"depth_camera","id":{}})", "Type is not convertible to int"},
      {"IdBeyondInt", R"({"type":"depth_camera","id":3000000000})", "Value is out of int range"},
      {"HeightIsAnArray", R"({"type":"depth_camera","id":2,"min_filter_height":[1]})",
       "Type is not convertible to float"},
      {"HeightIsAnObject", R"({"type":"depth_camera","id":2,"max_filter_height":{}})",
       "Type is not convertible to float"},
      {"PoseComponentIsAnArray", R"({"type":"depth_camera","id":2,"installation_pose":{"z":[]}})",
       "Type is not convertible to float"},
  };
  for (const auto& row : unconvertible) {
    const std::string message = row.message;
    c.push_back(Case{std::string("Unconvertible") + row.name,
                     robotWith(configWith(row.camera)),
                     [message](Subject& s) {
                       const Thrown first = thrownBy([&] { feed(s, {{2, 5000}}); });
                       EXPECT_EQ("std::runtime_error", first.type);
                       EXPECT_EQ(message, first.message);
                       // This second failure escapes to the row's expectation. It has to be the
                       // same as the first, because the document is fetched and converted anew.
                       feed(s, {{2, 5100}});
                     },
                     {kConfigCall, kConfigCall},
                     throws("std::runtime_error", message)});
  }

  // Flags never fail; a container counts as true when it holds anything.
  // The filter shows: with it, a band up to 0.2 drops every pixel (0.5 high).
  c.push_back(feedCase("FilterFlagAsFilledArrayIsTrue",
                       configWith(R"({"type":"depth_camera","id":2,"enable_use_filter":[1],)"
                                  R"("installation_pose":{"z":0.5},"max_filter_height":0.2})"),
                       {{2, 5000}, {2, 5100}}, {kConfigCall, publishedEmpty(2)}));
  // The band would drop every pixel if the filter were on, so the full scan shows that the empty
  // object was read as false and the band was ignored.
  c.push_back(feedCase("FilterFlagAsEmptyObjectIsFalse",
                       configWith(R"({"type":"depth_camera","id":2,"enable_use_filter":{},)"
                                  R"("installation_pose":{"z":0.5},"max_filter_height":0.2})"),
                       {{2, 5000}, {2, 5100}}, {kConfigCall, publishedSimple(2)}));
  c.push_back(feedCase("FilterFlagAsTextIsTrue",
                       configWith(R"({"type":"depth_camera","id":2,"enable_use_filter":"yes",)"
                                  R"("installation_pose":{"z":0.5},"max_filter_height":0.2,)"
                                  R"("inversion":{"up":1}})"),
                       {{2, 5000}, {2, 5100}}, {kConfigCall, publishedEmpty(2)}));

  // The height band of a filtered camera.
  c.push_back(feedCase("DefaultBandKeepsTheMountingHeight", configWith(filteredCamera2()),
                       {{2, 5000}, {2, 5100}}, {kConfigCall, publishedSimple(2)}));
  // 40 cm is read as 0.4, below the pixels at 0.5, so they are all dropped. The row after it works
  // from the other side: a minimum of 60 cm, or 0.6, lies above them.
  c.push_back(feedCase("MaxHeightWithUnitBelowTheCamera",
                       configWith(filteredCamera2(R"(,"max_filter_height":"40 cm")")),
                       {{2, 5000}, {2, 5100}}, {kConfigCall, publishedEmpty(2)}));
  c.push_back(feedCase("MinHeightWithUnitAboveTheCamera",
                       configWith(filteredCamera2(R"(,"min_filter_height":"60 cm")")),
                       {{2, 5000}, {2, 5100}}, {kConfigCall, publishedEmpty(2)}));
  // Text without a number neither throws nor makes the document unread. The default minimum stays,
  // and the pixels at 0.5 are kept as in the row with the default band.
  c.push_back(feedCase("UnparsableMinHeightKeepsTheDefault",
                       configWith(filteredCamera2(R"(,"min_filter_height":"tall")")),
                       {{2, 5000}, {2, 5100}}, {kConfigCall, publishedSimple(2)}));
  // The mounting height accepts a unit as well: 2 m puts every pixel at 2.0, above the maximum of
  // 1.5.
  c.push_back(feedCase("MountingHeightWithUnitOutsideTheBand",
                       configWith(R"({"type":"depth_camera","id":2,"enable_use_filter":true,)"
                                  R"("installation_pose":{"z":"2 m"},"max_filter_height":1.5})"),
                       {{2, 5000}, {2, 5100}}, {kConfigCall, publishedEmpty(2)}));

  // Landmark mode: 16-byte points of the second data type.
  Scan landmarkScan = simpleScan();
  // The expected data goes through the serializer of the full point type, with the members that
  // simpleScan does not set left as the type initializes them. The legacy form would lose them.
  const Json::Value landmarkData = json::Serializer<Scan>::serialize(landmarkScan);
  c.push_back(feedCase(
      "LandmarkModePublishesTheSecondType",
      configWith(kCamera2,
                 R"(,"landmark":{"enable_use_new_depth_camera_landmark_generation_method":true})"),
      {{2, 5000}, {2, 5100}}, {kConfigCall, published(2, kLandmarkType, landmarkData)}));
  // The array holds a 0 and still counts as true, because a container is judged by whether it has
  // elements, not by their values. The plain number 0 in the next row is false.
  c.push_back(feedCase(
      "LandmarkFlagAsFilledArrayIsTrue",
      configWith(kCamera2,
                 R"(,"landmark":{"enable_use_new_depth_camera_landmark_generation_method":[0]})"),
      {{2, 5000}, {2, 5100}}, {kConfigCall, published(2, kLandmarkType, landmarkData)}));
  c.push_back(feedCase(
      "LandmarkFlagFalse",
      configWith(kCamera2,
                 R"(,"landmark":{"enable_use_new_depth_camera_landmark_generation_method":0})"),
      {{2, 5000}, {2, 5100}}, {kConfigCall, publishedSimple(2)}));
  // A landmark member of the wrong kind only leaves the mode off. The document still counts as
  // read, unlike one whose lidar member is not an object.
  c.push_back(feedCase("LandmarkThatIsNotAnObject", configWith(kCamera2, R"(,"landmark":true)"),
                       {{2, 5000}, {2, 5100}}, {kConfigCall, publishedSimple(2)}));
  return c;
}

// ---------------------------------------------------------------------------
// Timing, frames, topic

std::vector<Case> timingCases() {
  const std::string two = configWith(std::string(kCamera2) + R"(,{"type":"depth_camera","id":5})");
  std::vector<Case> c;
  c.push_back(feedCase("FirstFrameIsNeverPublished", two, {{2, 5000}}, {kConfigCall}));
  // The window is 1000 ms and includes its end: 6000 - 5000 = 1000 is published, while the next
  // row's 6001 - 5000 = 1001 is not. That late frame starts the stream anew, so 7001, again 1000
  // later, is published.
  c.push_back(feedCase("FrameExactlyAtTheWindowIsPublished", two, {{2, 5000}, {2, 6000}},
                       {kConfigCall, publishedSimple(2)}));
  c.push_back(feedCase("FrameBeyondTheWindowRestartsTheStream", two,
                       {{2, 5000}, {2, 6001}, {2, 7001}}, {kConfigCall, publishedSimple(2)}));
  // The last frame comes 1200 ms after the first but 400 ms after the one before it. It is
  // published only because each frame renews the time, so the window is measured from the previous
  // frame and not from the start.
  c.push_back(feedCase("SteadyStreamFromTheSecondFrameOn", two,
                       {{2, 5000}, {2, 5400}, {2, 5800}, {2, 6200}},
                       {kConfigCall, publishedSimple(2), publishedSimple(2), publishedSimple(2)}));
  // Camera 5 is published with its very first frame, because camera 2 started the stream 500 ms
  // earlier. The timing belongs to the subject, not to a single camera.
  c.push_back(feedCase("CamerasShareOneTiming", two, {{2, 5000}, {5, 5500}},
                       {kConfigCall, publishedSimple(5)}));
  // Had the unknown sensor renewed the time, the third frame would be
  // within the window.
  c.push_back(feedCase("UnknownSensorLeavesTheTiming", two, {{2, 5000}, {9, 5500}, {2, 6400}},
                       {kConfigCall}));
  c.push_back(feedCase("TopicNamesTheSensor", configWith(R"({"type":"depth_camera","id":12})"),
                       {{12, 5000}, {12, 5001}}, {kConfigCall, publishedSimple(12)}));
  // The readings are unsigned, so a plain 4000 - 5000 would wrap to a huge number instead of
  // giving -1000. The frame at 4000 has to count as outside the window and still renew the time,
  // so that 4500, 500 ms later, is published.
  c.push_back(feedCase("ClockGoingBackRestartsTheStream", two, {{2, 5000}, {2, 4000}, {2, 4500}},
                       {kConfigCall, publishedSimple(2)}));

  // Frames that are not a whole image: refused before any request, with
  // the timing untouched (had the short frame renewed the time, the last
  // frame would be within the window).
  const auto refused = [](int rows, int cols, std::size_t values) {
    // The values are all 1.0, a valid depth, so a refusal can only come from the shape of the
    // frame.
    dc::DepthCameraFrame frame = simpleFrame();
    frame.rows = rows;
    frame.cols = cols;
    frame.data.assign(values, 1.0f);
    return frame;
  };
  // In the third row 2 x 3 needs 6 values and only 5 are there. In the last one 65536 x 65536 is 2
  // to the power of 32, which becomes 0 in 32-bit arithmetic and would pass as covered by 16
  // values, so the product must be formed in a wider type.
  const struct {
    const char* name;
    dc::DepthCameraFrame frame;
    const char* message;
  } bad[] = {
      {"NoRows", refused(0, 3, 3), "depth camera frame: rows and columns must be positive"},
      {"NegativeColumns", refused(1, -3, 3),
       "depth camera frame: rows and columns must be positive"},
      {"FewerValuesThanPixels", refused(2, 3, 5),
       "depth camera frame: fewer values than rows x columns"},
      {"PixelCountBeyond32Bits", refused(65536, 65536, 16),
       "depth camera frame: fewer values than rows x columns"},
  };
  for (const auto& row : bad) {
    const dc::DepthCameraFrame frame = row.frame;
    const std::string message = row.message;
    // The empty list of calls is the point of this row: the frame is refused even before the
    // configuration is requested.
    c.push_back(Case{std::string("Refused") + row.name,
                     robotWith(configWith(kCamera2)),
                     [frame](Subject& s) { s.publishDepthCamFrame(2, frame); },
                     {},
                     throws("InvalidArgumentsException", message)});
    c.push_back(Case{std::string("RefusedKeepsTheTiming") + row.name,
                     robotWith(configWith(kCamera2)),
                     [frame, message](Subject& s) {
                       feed(s, {{2, 5000}});
                       const Thrown refusal = thrownBy([&] { feed(s, {{2, 5600}}, frame); });
                       EXPECT_EQ("InvalidArgumentsException", refusal.type);
                       EXPECT_EQ(message, refusal.message);
                       // 6400 is 1400 ms after the accepted frame and 800 ms after the refused
                       // one. No publication is expected, so the window must still be counted from
                       // 5000.
                       feed(s, {{2, 6400}});
                     },
                     {kConfigCall},
                     {}});
  }

  c.push_back(Case{"SensorDataFailureThrowsAfterRenewingTheTime",
                   [two](RecordingTransport& t) {
                     t.setReply("asyncGetRobotConfig", two);
                     t.setError("asyncPublishSensorData", protocolError(12),
                                CompletionThread::Worker);
                   },
                   [](Subject& s) {
                     // The frame at 5000 starts the stream and the one at 5500 reaches the failing
                     // request. 6400 is 900 ms after that frame but 1400 ms after the first, so
                     // the second publish request in the expected calls proves that the time was
                     // renewed before the failure.
                     const Thrown failure = thrownBy([&] { feed(s, {{2, 5000}, {2, 5500}}); });
                     EXPECT_EQ("OperationFailException", failure.type);
                     feed(s, {{2, 6400}});  // within the window of the failed frame
                   },
                   {kConfigCall, publishedSimple(2), publishedSimple(2)},
                   throws("OperationFailException", "operation fail")});
  c.push_back(Case{"ColumnsWithoutDepthPublishEmptyData",
                   robotWith(configWith(kCamera2)),
                   [](Subject& s) {
                     dc::DepthCameraFrame frame = simpleFrame();
                     // 0 and 0.05 lie below the minimum of 0.1 and 9 lies above the maximum of 5.
                     // The frame still leads to a request, with an empty list of points.
                     frame.data = {0.0f, 9.0f, 0.05f};  // none within the valid distances
                     feed(s, {{2, 5000}, {2, 5100}}, frame);
                   },
                   {kConfigCall, publishedEmpty(2)},
                   {}});
  return c;
}

// Both tables feed one parameterized suite, and gtest requires the generated names of a suite to
// be unique. A new row therefore needs a name that neither table uses yet.
std::vector<Case> cases() {
  std::vector<Case> all = configurationCases();
  for (const Case& c : timingCases()) all.push_back(c);
  return all;
}

class DepthCameraPublishingTable : public ::testing::TestWithParam<Case> {};

// The subject is built by a factory over the transport that the runner passes in, so the replies
// set up by a row and the calls it records belong to the same transport.
TEST_P(DepthCameraPublishingTable, Frames) {
  nubo::testing::runFeatureCase(GetParam(), [](const boost::shared_ptr<RecordingTransport>& t) {
    return boost::make_shared<Subject>(t);
  });
}

INSTANTIATE_TEST_SUITE_P(CorvantaSystemResourceImpl, DepthCameraPublishingTable,
                         ::testing::ValuesIn(cases()), nubo::testing::caseName<Subject>);

// ---------------------------------------------------------------------------
// Thinning of real-sized frames

class DepthCameraScanTest : public ::testing::Test {
protected:
  DepthCameraScanTest()
      : transport(boost::make_shared<RecordingTransport>()),
        resource(boost::make_shared<Subject>(transport)) {}

  // Publishes `frame` of camera 2 as the second frame of a stream under
  // `document`; the published data.
  Json::Value publish(const dc::DepthCameraFrame& frame, const std::string& document) {
    // The replies have to be in place before feeding, because the first frame already requests the
    // configuration.
    robotWith(document)(*transport);
    feed(*resource, {{2, 5000}, {2, 5100}}, frame);
    return transport->lastCall("asyncPublishSensorData").argument(2);
  }

  // The frame keeps one row and the yaw range of one radian, so the number of columns alone sets
  // the angular density. The data must grow with the columns or the frame would be refused.
  static dc::DepthCameraFrame wideFrame(int cols, float depth) {
    dc::DepthCameraFrame frame = simpleFrame();
    frame.cols = cols;
    frame.data.assign(static_cast<std::size_t>(cols), depth);
    return frame;
  }

  boost::shared_ptr<RecordingTransport> transport;
  boost::shared_ptr<Subject> resource;
};

TEST_F(DepthCameraScanTest, AboutOnePointPerDegreeIsKept) {
  // 640 columns over one radian: 11.15 columns per degree, so every 11th.
  const LegacyScan scan = json::Serializer<LegacyScan>::deserialize(
      publish(wideFrame(640, 1.0f), configWith(kCamera2)));
  ASSERT_EQ(59u, scan.size());  // columns 0, 11, ..., 638
  // 640 columns have 639 gaps between them, as the first and last lie on the edges of the range.
  // Column 638 is kept point number 58, since 58 x 11 = 638, and the next multiple, 649, is past
  // the end.
  const float columnStep = 1.0f / 639.0f;
  EXPECT_EQ(0.5f, scan[0].angle);
  EXPECT_NEAR(0.5f - 11 * columnStep, scan[1].angle, 1e-5);
  EXPECT_NEAR(0.5f - 638 * columnStep, scan[58].angle, 1e-5);
  EXPECT_NEAR(1.0f / std::cos(0.5f), scan[0].distance, 1e-6);
}

TEST_F(DepthCameraScanTest, ColumnsADegreeApartAreAllKept) {
  const LegacyScan scan =
      json::Serializer<LegacyScan>::deserialize(publish(wideFrame(80, 2.0f), configWith(kCamera2)));
  // One radian is about 57.3 degrees, so 79 gaps make about 1.38 columns per degree. The whole
  // step is 1 and no column is skipped.
  EXPECT_EQ(80u, scan.size());
}

TEST_F(DepthCameraScanTest, LandmarkScanKeepsGapRunsByTheirEnds) {
  // Columns 0-2 without depth, then 77 far columns; 80 columns over one
  // radian is one column per degree or more, so the step is 1.
  dc::DepthCameraFrame frame = wideFrame(80, 2.0f);
  frame.data[0] = frame.data[1] = frame.data[2] = 0.0f;
  const Scan scan = json::Serializer<Scan>::deserialize(publish(
      frame,
      configWith(kCamera2,
                 R"(,"landmark":{"enable_use_new_depth_camera_landmark_generation_method":1})")));
  // The gap of three columns shrinks to its first and last column, and the other 77 are all kept,
  // which makes 79 points. Without landmark mode, columns without depth leave no points at all.
  ASSERT_EQ(2u + 77u, scan.size());
  EXPECT_EQ(0.0f, scan[0].distance);
  EXPECT_EQ(0.5f, scan[0].angle);
  EXPECT_EQ(0.0f, scan[1].distance);  // the third column, the end of the gap
  EXPECT_LT(0.0f, scan[2].distance);
  EXPECT_EQ(kLandmarkType, transport->lastCall("asyncPublishSensorData").argument(1).asString());
}

TEST_F(DepthCameraScanTest, AFrameClaimingManyColumnsIsRefusedWithoutAllocating) {
  dc::DepthCameraFrame frame = simpleFrame();
  // One row of a hundred million columns with no data behind it. A buffer of one float per claimed
  // column would take about 400 MB, so the number of values has to be checked before anything is
  // sized by the columns.
  frame.cols = 100000000;
  frame.data.clear();
  robotWith(configWith(kCamera2))(*transport);
  std::size_t largest = 0;
  Thrown thrown;
  {
    allocation_watch::AllocationWatch watch;
    thrown = thrownBy([&] { resource->publishDepthCamFrame(2, frame); });
    // The figure is copied out while the watch still exists, and the watch covers only the
    // publishing call. The limit below is 1 MiB rather than zero, since creating the exception and
    // its text may allocate a little.
    largest = watch.largest();
  }
  EXPECT_EQ("InvalidArgumentsException", thrown.type);
  EXPECT_GT(std::size_t(1) << 20, largest);
  EXPECT_TRUE(transport->calls().empty());
}

// ---------------------------------------------------------------------------
// Threads

// Whether another thread can take the depth state lock (setClock takes
// it) while a request is under way; called from the transport's scripts.
class LockProbe {
public:
  explicit LockProbe(Subject* subject) : subject_(subject) {}
  // Destroying a std::thread that is still joinable ends the program, so whatever is left is
  // joined here. After an explicit joinAll the list is empty and this does nothing.
  ~LockProbe() { joinAll(); }

  void probe() {
    // The gate is shared because the other thread may open it after the wait has timed out and
    // this call has returned.
    const std::shared_ptr<nubo::testing::Gate> through = std::make_shared<nubo::testing::Gate>();
    Subject* const subject = subject_;
    std::thread other([subject, through] {
      subject->setClock([] { return std::uint64_t(5500); });
      through->open();
    });
    // Were the lock held across the request, the other thread would only
    // get through once the request ended: it is not waited for that long.
    const bool passed = through->wait(std::chrono::seconds(5));
    std::lock_guard<std::mutex> lock(mutex_);
    results_.push_back(passed);
    // The thread is kept for later instead of being joined here. If the lock were held across the
    // request, the thread would wait for the lock, its holder for the request, and the request for
    // this script: a join would hang where the timeout records a false.
    threads_.push_back(std::move(other));
  }
  std::vector<bool> results() {
    std::lock_guard<std::mutex> lock(mutex_);
    return results_;
  }
  void joinAll() {
    std::vector<std::thread> threads;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // The threads are moved out under the mutex and joined after it is released, so a probe that
      // finishes meanwhile can still record its result. A second call finds an empty list.
      threads.swap(threads_);
    }
    for (std::thread& t : threads) t.join();
  }

private:
  Subject* const subject_;
  std::mutex mutex_;
  std::vector<bool> results_;
  std::vector<std::thread> threads_;
};

TEST(DepthCameraPublishingThreadsTest, NoLockIsHeldAcrossTheRequests) {
  const boost::shared_ptr<RecordingTransport> transport = boost::make_shared<RecordingTransport>();
  const boost::shared_ptr<Subject> resource = boost::make_shared<Subject>(transport);
  resource->setClock([] { return std::uint64_t(5000); });
  const std::shared_ptr<LockProbe> probe = std::make_shared<LockProbe>(resource.get());
  // The reply is produced only after the probe has finished, so the request is still under way
  // while the other thread tries to set the clock.
  transport->setScript(
      "asyncGetRobotConfig",
      [probe](const nubo::testing::RecordedCall&) {
        probe->probe();
        return nubo::testing::Reply::success(configWith(kCamera2));
      },
      CompletionThread::Worker);
  transport->setScript(
      "asyncPublishSensorData",
      [probe](const nubo::testing::RecordedCall&) {
        probe->probe();
        return nubo::testing::Reply::success();
      },
      CompletionThread::Worker);

  // The probe sets the clock to 5500 during this call. The second frame reads 5500, which is
  // within 1000 ms whether the stream was started at 5000 or at 5500.
  resource->publishDepthCamFrame(2, simpleFrame());  // configuration; armed at 5000
  resource->publishDepthCamFrame(2, simpleFrame());  // the probe's clock: 5500, published
  ASSERT_TRUE(transport->waitUntilIdle());
  // The probe's threads use a raw pointer to the resource, and the scripts hold their own
  // references to the probe. Joining here ends that use while the resource certainly exists.
  probe->joinAll();
  EXPECT_EQ((std::vector<bool>{true, true}), probe->results());
  EXPECT_EQ(1u, transport->callCount("asyncGetRobotConfig"));
  EXPECT_EQ(1u, transport->callCount("asyncPublishSensorData"));
}

// Several feeding threads: the state stays consistent (the sanitizer legs
// watch the accesses), the configuration is read until one reading
// succeeded, and every frame but the first can be published.
TEST(DepthCameraPublishingThreadsTest, FeedingThreadsShareTheState) {
  const boost::shared_ptr<RecordingTransport> transport = boost::make_shared<RecordingTransport>();
  transport->setReply("asyncGetRobotConfig",
                      configWith(std::string(kCamera2) + R"(,{"type":"depth_camera","id":5})"),
                      CompletionThread::Worker);
  transport->setSuccess("asyncPublishSensorData", CompletionThread::Worker);
  const boost::shared_ptr<Subject> resource = boost::make_shared<Subject>(transport);
  // With a fixed clock the difference between two frames is always 0, so the order in which the
  // threads arrive cannot push a frame out of the window.
  resource->setClock([] { return std::uint64_t(5000); });

  const int kFrames = 20;
  std::vector<std::thread> feeders;
  // Two threads feed each camera, so both the same camera and different ones meet in the shared
  // state.
  for (const int sensor : {2, 5, 2, 5}) {
    feeders.emplace_back([resource, sensor] {
      for (int i = 0; i < kFrames; ++i) resource->publishDepthCamFrame(sensor, simpleFrame());
    });
  }
  for (std::thread& t : feeders) t.join();
  EXPECT_LE(1u, transport->callCount("asyncGetRobotConfig"));
  // Threads that arrive before the first reading is stored may each send a request of their own.
  // None needs a second one, as its own reading succeeds, so four threads give at most four.
  EXPECT_GE(4u, transport->callCount("asyncGetRobotConfig"));
  // 4 x 20 = 80 frames are fed and one of them starts the stream, which leaves 79 publications
  // whichever thread comes first.
  EXPECT_EQ(4u * kFrames - 1, transport->callCount("asyncPublishSensorData"));
}

// ---------------------------------------------------------------------------
// Over the controller client

class DepthCameraOverControllerTest : public ConnectedClientTest {};

TEST_F(DepthCameraOverControllerTest, ConfigurationOnceThenOneRequestPerPublishedFrame) {
  // The configuration is answered as a JSON string holding the document's text, not as a nested
  // object, so it still has to be parsed on the receiving side.
  fake.answer(
      "getrobotconfig",
      Json::Value(configWith(
          kCamera2,
          R"(,"landmark":{"enable_use_new_depth_camera_landmark_generation_method":true})")));
  fake.answer("publishsensordata", parseJson(R"({"code":1,"codestr":"done"})"));
  Subject resource(client);
  // The frame at 5000 starts the stream, 5100 and 5300 are published, and sensor 7 is not in the
  // configuration. With the one configuration request that makes three.
  feed(resource, {{2, 5000}, {2, 5100}, {7, 5200}, {2, 5300}});

  ASSERT_TRUE(fake.waitForRequests(3));
  const std::vector<Json::Value> requests = fake.requests();
  ASSERT_EQ(3u, requests.size());
  EXPECT_EQ("getrobotconfig", requests[0]["command"].asString());
  for (int i = 1; i < 3; ++i) {
    const Json::Value& request = requests[i];
    EXPECT_EQ("publishsensordata", request["command"].asString());
    EXPECT_EQ(topicOf(2), request["args"]["topic"].asString());
    EXPECT_EQ(kLandmarkType, request["args"]["datatype"].asString());
    const Scan scan = json::Serializer<Scan>::deserialize(request["args"]["data"]);
    ASSERT_EQ(3u, scan.size());
    // Exact comparison works here because the middle column's distance, 2 / cos(0) = 2, and the
    // last angle, -0.5, are both exact in binary floating point and survive the way through JSON
    // unchanged.
    EXPECT_EQ(simpleScan()[1].distance, scan[1].distance);
    EXPECT_EQ(-0.5f, scan[2].angle);
  }
}

}  // namespace
