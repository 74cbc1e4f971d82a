// The location provider's and the artifact provider's REST operations
// against a fake agent on loopback: the request each one sends and what it
// delivers for a sample answer.

#include <string>
#include <vector>

#include <boost/optional.hpp>
#include <gtest/gtest.h>

#include "core/line.h"
#include "features/location_provider/bitmap_map.h"
#include "https_client_test_support.h"
#include "platform_samples_test_support.h"

namespace {

using nubo::core::Line;
using nubo::core::Location;
using nubo::core::Point;
using nubo::core::Pose;
using nubo::core::Rotation;
using nubo::testing::bytesText;
using nubo::testing::CompletionPtr;
using nubo::testing::delivers;
using nubo::testing::deliversFlag;
using nubo::testing::HttpsClient;
using nubo::testing::jsonAnswer;
using nubo::testing::LeBytes;
using nubo::testing::recorder;
using nubo::testing::RestCase;
using nubo::testing::RestOperationTest;
using namespace platform_samples;
namespace lp = nubo::features::location_provider;
namespace ap = nubo::features::artifact_provider;

// The matrix argument is Eigen::Vector2f with its default template arguments written out. The
// constructor calls below pass x, y, width and height in that order.
typedef nubo::core::detail::_Rectangle<Eigen::Matrix<float, 2, 1, 0, 2, 1> > Rectangle;

// Bodies are compared as text, so member order and number format matter. The members stand in
// alphabetical order, and the values are binary fractions that print without a long tail. The same
// text serves as an answer to parse and as a body to expect.
const std::string kPoseText = R"({"pitch":0.125,"roll":-0.75,"x":1.5,"y":-2.5,"yaw":0.5,"z":0.25})";

const std::string kLineAText = R"({"endp":{"x":2.5,"y":-3.5},"id":7,"startp":{"x":0.5,"y":1.5}})";
const std::string kLineBText = R"({"endp":{"x":4.0,"y":8.0},"id":9,"startp":{"x":-1.0,"y":0.25}})";
// Joined without spaces, as the list body is expected to be, from the two single-line texts that
// the one-line requests use on their own. A change to either line therefore reaches both forms.
const std::string kLinesText = "[" + kLineAText + "," + kLineBText + "]";

// Checks a map delivered by asyncGetMap against the values behind sampleMapBytes. The resolution
// is read from its first component.
void expectSampleMap(const lp::Map& map) {
  // A map without an implementation has nothing to read, so the fatal assertion leaves this
  // function before the getters are called.
  ASSERT_TRUE(map.getImpl());
  EXPECT_EQ(lp::MapTypeBitmap8Bit, map.getMapType());
  EXPECT_EQ(0.5f, map.getMapPosition()[0]);
  EXPECT_EQ(-1.5f, map.getMapPosition()[1]);
  EXPECT_EQ(3, map.getMapDimension()[0]);
  EXPECT_EQ(2, map.getMapDimension()[1]);
  EXPECT_EQ(0.25f, map.getMapResolution()[0]);
  EXPECT_EQ(kCells, map.getMapData());
}

void expectTwoLines(const std::vector<Line>& lines) {
  // Fatal, because the checks below index both elements and a shorter list would be read out of
  // bounds.
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ(0.5f, lines[0].startP().x());
  EXPECT_EQ(1.5f, lines[0].startP().y());
  EXPECT_EQ(2.5f, lines[0].endP().x());
  EXPECT_EQ(-3.5f, lines[0].endP().y());
  EXPECT_EQ(7, lines[0].id());
  EXPECT_EQ(-1.0f, lines[1].startP().x());
  EXPECT_EQ(8.0f, lines[1].endP().y());
  EXPECT_EQ(9, lines[1].id());
}

// Each row gives a name, the client call, the method, path and body the agent must receive, the
// answer it returns, and a check on what the callback got. An empty body text stands for a request
// without a body. To cover a new operation, add a row; the test body at the end stays the same.
std::vector<RestCase> locationCases() {
  std::vector<RestCase> cases;
  // Takes the row by value so that it can be written as a braced list at the call, then moves it
  // into the vector to spare copying its strings and function objects.
  const auto add = [&cases](RestCase c) { cases.push_back(std::move(c)); };

  add({"asyncGetLocation",
       [](HttpsClient& c, const CompletionPtr& o) { c.asyncGetLocation(recorder<Location>(o)); },
       "GET", "/corvanta/locationprovider/location", "",
       jsonAnswer(R"({"x":1.25,"y":-2.5,"z":9.0})"), delivers<Location>([](const Location& l) {
         EXPECT_EQ(1.25, l.x());
         EXPECT_EQ(-2.5, l.y());
         // The answer carries a z of 9.0, yet zero is expected: the location is read as a ground
         // point and its height is dropped.
         EXPECT_EQ(0.0, l.z());
       })});
  add({"asyncGetPose",
       [](HttpsClient& c, const CompletionPtr& o) { c.asyncGetPose(recorder<Pose>(o)); }, "GET",
       "/corvanta/locationprovider/pose", "", jsonAnswer(kPoseText),
       delivers<Pose>([](const Pose& p) { EXPECT_EQ(kPose, p); })});
  // The newline after the pose belongs to the body, here and in the other JSON requests, and the
  // comparison fails without it. The answer is a bare JSON true rather than an object.
  add({"asyncSetPose",
       [](HttpsClient& c, const CompletionPtr& o) { c.asyncSetPose(kPose, recorder<bool>(o)); },
       "POST", "/corvanta/locationprovider/pose", kPoseText + "\n", jsonAnswer("true"),
       deliversFlag(true)});
  add({"asyncGetLocalizationQuality",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncGetLocalizationQuality(recorder<int>(o));
       },
       "GET", "/corvanta/locationprovider/localizationquality", "", jsonAnswer("87"),
       delivers<int>([](const int& q) { EXPECT_EQ(87, q); })});
  add({"asyncGetAuxLocation",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncGetAuxLocation(recorder<lp::PointPDF>(o));
       },
       "GET", "/corvanta/locationprovider/auxlocation", "",
       jsonAnswer(R"({"id":3,"location":{"x":1.5,"y":2.5},"circular_error_probability":0.25,)"
                  R"("tags":["a","b"]})"),
       delivers<lp::PointPDF>([](const lp::PointPDF& p) {
         // The member names differ between the two sides: circular_error_probability in the answer
         // fills circularErrorProbability, and the nested location object supplies x and y.
         EXPECT_EQ(3u, p.id);
         EXPECT_EQ(1.5, p.location.x());
         EXPECT_EQ(2.5, p.location.y());
         EXPECT_EQ(0.25f, p.circularErrorProbability);
         EXPECT_EQ((std::vector<std::string>{"a", "b"}), p.tags);
       })});
  add({"asyncGetAuxLocalizationStatus",
       [](HttpsClient& c, const CompletionPtr& o) {
         // The source is built from the number 2 and travels as that number, inside an object and
         // in the body of a GET request. The answer repeats it, and the check casts it back to an
         // int.
         c.asyncGetAuxLocalizationStatus(lp::AuxLocalizationSource(2),
                                         recorder<lp::AuxLocalizationStatus>(o));
       },
       "GET", "/corvanta/locationprovider/aux_localization_status", "{\"source\":2}\n",
       jsonAnswer(R"({"source":2,"enableMapUpdate":true,"isSupported":true,)"
                  R"("secondsSinceLastReport":12})"),
       delivers<lp::AuxLocalizationStatus>([](const lp::AuxLocalizationStatus& s) {
         EXPECT_EQ(2, static_cast<int>(s.source));
         EXPECT_TRUE(s.enableMapUpdate);
         EXPECT_TRUE(s.isSupported);
         EXPECT_EQ(12, s.secondsSinceLastReport);
       })});
  add({"asyncGetHomePose",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncGetHomePose(recorder<boost::optional<Pose> >(o));
       },
       "GET", "/corvanta/locationprovider/homepose", "",
       jsonAnswer(R"({"x":2.5,"y":0.5,"yaw":1.5})"),
       delivers<boost::optional<Pose> >([](const boost::optional<Pose>& p) {
         // Stops the check before an empty optional is dereferenced. The answer leaves out z,
         // pitch and roll, so this row also shows that a pose with missing members is still
         // accepted.
         ASSERT_TRUE(p);
         EXPECT_EQ(2.5, p->x());
         EXPECT_EQ(0.5, p->y());
         EXPECT_EQ(1.5, p->yaw());
       })});
  // "No home pose" comes as an object whose optional member is false. It has to be delivered as an
  // empty optional, not as a pose of zeros at the origin.
  add({"asyncGetHomePose_NoneSet",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncGetHomePose(recorder<boost::optional<Pose> >(o));
       },
       "GET", "/corvanta/locationprovider/homepose", "", jsonAnswer(R"({"optional":false})"),
       delivers<boost::optional<Pose> >([](const boost::optional<Pose>& p) { EXPECT_FALSE(p); })});
  // The same pose as asyncSetPose, with another method on another path.
  add({"asyncSetHomePose",
       [](HttpsClient& c, const CompletionPtr& o) { c.asyncSetHomePose(kPose, recorder<bool>(o)); },
       "PUT", "/corvanta/locationprovider/sethomepose", kPoseText + "\n", jsonAnswer("1"),
       deliversFlag(true)});
  add({"asyncGetMapLocalization",
       [](HttpsClient& c, const CompletionPtr& o) { c.asyncGetMapLocalization(recorder<bool>(o)); },
       "GET", "/corvanta/locationprovider/maplocalization", "", jsonAnswer("false"),
       deliversFlag(false)});
  // A bare false is a body of its own: only null and empty containers are
  // left out.
  add({"asyncSetMapLocalization",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncSetMapLocalization(false, recorder<bool>(o));
       },
       "PUT", "/corvanta/locationprovider/maplocalization", "false\n", jsonAnswer("true"),
       deliversFlag(true)});
  add({"asyncGetMapUpdate",
       [](HttpsClient& c, const CompletionPtr& o) {
         // The kind alone is the body, a bare number with no object around it: MapKindSweepMap
         // goes out as 10.
         c.asyncGetMapUpdate(lp::MapKindSweepMap, recorder<bool>(o));
       },
       "GET", "/corvanta/locationprovider/mapupdate", "10\n", jsonAnswer("true"),
       deliversFlag(true)});
  add({"asyncSetMapUpdate",
       [](HttpsClient& c, const CompletionPtr& o) {
         // The setter needs two values, so unlike the getter on the same path it sends an object
         // with kind and value. The answer is the number 0, which must be read as false, just as
         // the 1 for asyncSetHomePose is read as true.
         c.asyncSetMapUpdate(true, lp::MapKindUwbMap, recorder<bool>(o));
       },
       "PUT", "/corvanta/locationprovider/mapupdate", "{\"kind\":20,\"value\":true}\n",
       jsonAnswer("0"), deliversFlag(false)});
  // The map comes back in its stream form, not as JSON.
  add({"asyncGetMap",
       [](HttpsClient& c, const CompletionPtr& o) {
         // The rectangle travels as an object with named members, so x 1.5, y 2.5, width 10 and
         // height 20 appear in alphabetical order. The body also has a partially member although
         // this call takes no such argument; false is expected there.
         c.asyncGetMap(lp::MapTypeBitmap8Bit, Rectangle(1.5f, 2.5f, 10.0f, 20.0f),
                       lp::MapKindSweepMap, recorder<lp::Map>(o));
       },
       "GET", "/corvanta/locationprovider/map",
       R"({"area":{"height":20.0,"width":10.0,"x":1.5,"y":2.5},"kind":10,"partially":false,)"
       R"("type":0})"
       "\n",
       jsonAnswer(sampleMapBytes()), delivers<lp::Map>(expectSampleMap)});
  // The one binary body: has-map and partial flags, type, kind, then the map.
  add({"asyncSetMap",
       [](HttpsClient& c, const CompletionPtr& o) {
         // The flag passed last in the call comes before type and kind in the header, so the order
         // of the arguments is no guide to the order of the bytes.
         c.asyncSetMap(sampleMap(), lp::MapTypeBitmap8Bit, lp::MapKindUwbMap, true,
                       recorder<bool>(o));
       },
       "POST", "/corvanta/locationprovider/map",
       [] {
         // Two flags of one byte and two 32-bit integers make ten bytes in front of the map: 1 and
         // 1 for the flags, 0 for the type, 20 for MapKindUwbMap.
         const std::vector<unsigned char> header = LeBytes().u8(1).u8(1).i32(0).i32(20).bytes();
         // Built from iterators because the header contains zero bytes; treated as a C string it
         // would end at the first of them.
         return std::string(header.begin(), header.end()) + sampleMapBytes();
       }(),
       jsonAnswer("true"), deliversFlag(true)});
  add({"asyncSetMapAndPose",
       [](HttpsClient& c, const CompletionPtr& o) {
         // The body is an array of two elements with the map first and the pose second, the
         // reverse of the argument order. Here the map goes as JSON, with its cells turned into
         // text by bytesText, while asyncSetMap sends the binary form.
         c.asyncSetMapAndPose(kPose, sampleMap(), lp::MapTypeBitmap8Bit, lp::MapKindExploreMap,
                              false, recorder<bool>(o));
       },
       "POST", "/corvanta/locationprovider/mapandpose",
       R"([{"kind":0,"map":{"dimension_x":3,"dimension_y":2,"map_data":")" + bytesText(kCells) +
           R"(","real_x":0.5,"real_y":-1.5,"resolution":0.25,"type":0},"partially":false,)"
           R"("type":0},)" +
           kPoseText + "]\n",
       jsonAnswer("true"), deliversFlag(true)});
  add({"asyncGetKnownArea",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncGetKnownArea(lp::MapTypeBitmap8Bit, lp::MapKindSweepMap, recorder<Rectangle>(o));
       },
       "GET", "/corvanta/locationprovider/knownarea",
       "{\"kind\":10,\"partially\":false,\"type\":0}\n",
       jsonAnswer(R"({"min_x":-1.5,"min_y":-2.5,"max_x":3.5,"max_y":4.5})"),
       delivers<Rectangle>([](const Rectangle& area) {
         // The answer gives two corners but the rectangle holds an origin and a size, so the
         // client has to subtract: 3.5 - (-1.5) is a width of 5, and 4.5 - (-2.5) is a height of
         // 7.
         EXPECT_EQ(-1.5f, area.x());
         EXPECT_EQ(-2.5f, area.y());
         EXPECT_EQ(5.0f, area.width());
         EXPECT_EQ(7.0f, area.height());
       })});
  add({"asyncClearMap",
       [](HttpsClient& c, const CompletionPtr& o) {
         // DELETE carries a body here. Without the 10 the request would not say which kind of map
         // to clear.
         c.asyncClearMap(lp::MapKindSweepMap, recorder<bool>(o));
       },
       "DELETE", "/corvanta/locationprovider/map", "10\n", jsonAnswer("true"), deliversFlag(true)});

  // Walls (usage 0) and tracks (usage 1): the path names the usage.
  add({"asyncGetLines_Walls",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncGetLines(ap::ArtifactUsageVirtualWall, recorder<std::vector<Line> >(o));
       },
       "GET", "/corvanta/artifactprovider/walls", "", jsonAnswer(kLinesText),
       delivers<std::vector<Line> >(expectTwoLines)});
  add({"asyncGetLines_Tracks",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncGetLines(ap::ArtifactUsageVirtualTrack, recorder<std::vector<Line> >(o));
       },
       "GET", "/corvanta/artifactprovider/tracks", "", jsonAnswer(kLinesText),
       delivers<std::vector<Line> >(expectTwoLines)});
  add({"asyncAddLine_Wall",
       [](HttpsClient& c, const CompletionPtr& o) {
         // A single line goes to the singular path as a plain object; asyncAddLines uses the
         // plural path and an array. Nothing in the body tells walls from tracks, so a wrong path
         // would change the wrong set.
         c.asyncAddLine(ap::ArtifactUsageVirtualWall, kLineA, recorder<bool>(o));
       },
       "PUT", "/corvanta/artifactprovider/wall", kLineAText + "\n", jsonAnswer("true"),
       deliversFlag(true)});
  add({"asyncAddLine_Track",
       [](HttpsClient& c, const CompletionPtr& o) {
         // The false in the answer has to reach the callback as a delivered value, not as an
         // error.
         c.asyncAddLine(ap::ArtifactUsageVirtualTrack, kLineB, recorder<bool>(o));
       },
       "PUT", "/corvanta/artifactprovider/track", kLineBText + "\n", jsonAnswer("false"),
       deliversFlag(false)});
  add({"asyncAddLines",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncAddLines(ap::ArtifactUsageVirtualWall, {kLineA, kLineB}, recorder<bool>(o));
       },
       "PUT", "/corvanta/artifactprovider/walls", kLinesText + "\n", jsonAnswer("true"),
       deliversFlag(true)});
  // No lines: an empty array, which sends no body at all.
  add({"asyncAddLines_None",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncAddLines(ap::ArtifactUsageVirtualTrack, {}, recorder<bool>(o));
       },
       "PUT", "/corvanta/artifactprovider/tracks", "", jsonAnswer("true"), deliversFlag(true)});
  add({"asyncRemoveLineById",
       [](HttpsClient& c, const CompletionPtr& o) {
         // The id is above 2147483647, the largest signed 32-bit value. If it passed through a
         // signed integer on the way it would come out as -294967296, so the body shows that it
         // stays unsigned.
         c.asyncRemoveLineById(ap::ArtifactUsageVirtualWall, 4000000000u, recorder<bool>(o));
       },
       "DELETE", "/corvanta/artifactprovider/wall", "4000000000\n", jsonAnswer("true"),
       deliversFlag(true)});
  add({"asyncClearLines",
       [](HttpsClient& c, const CompletionPtr& o) {
         // Clearing differs from removing one line in its plural path and its lack of a body; the
         // usage is carried by the path alone.
         c.asyncClearLines(ap::ArtifactUsageVirtualTrack, recorder<bool>(o));
       },
       "DELETE", "/corvanta/artifactprovider/tracks", "", jsonAnswer("true"), deliversFlag(true)});
  add({"asyncMoveLine",
       [](HttpsClient& c, const CompletionPtr& o) {
         // Moving sends the same method and the same line text as adding. Only the path, movewall
         // against wall, tells the two apart.
         c.asyncMoveLine(ap::ArtifactUsageVirtualWall, kLineA, recorder<bool>(o));
       },
       "PUT", "/corvanta/artifactprovider/movewall", kLineAText + "\n", jsonAnswer("true"),
       deliversFlag(true)});
  add({"asyncMoveLines",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncMoveLines(ap::ArtifactUsageVirtualTrack, {kLineA, kLineB}, recorder<bool>(o));
       },
       "PUT", "/corvanta/artifactprovider/movetracks", kLinesText + "\n", jsonAnswer("true"),
       deliversFlag(true)});
  add({"asyncMoveLines_None",
       [](HttpsClient& c, const CompletionPtr& o) {
         // As with adding, an empty list leaves the request without a body, and the request is
         // still sent and its answer delivered.
         c.asyncMoveLines(ap::ArtifactUsageVirtualWall, {}, recorder<bool>(o));
       },
       "PUT", "/corvanta/artifactprovider/movewalls", "", jsonAnswer("false"),
       deliversFlag(false)});
  return cases;
}

// Adds nothing to the base fixture; its own type gives these cases a suite name of their own,
// apart from other suites built on RestOperationTest.
class HttpsClientLocationTest : public RestOperationTest {};

TEST_P(HttpsClientLocationTest, SendsItsRequestAndDeliversTheAnswer) { runCase(GetParam()); }

// GoogleTest requires the generated names to be unique within the suite and made of letters,
// digits and underscores. The row names keep to that, which is why variants of one operation carry
// a suffix such as _Walls or _None.
INSTANTIATE_TEST_SUITE_P(Operations, HttpsClientLocationTest, ::testing::ValuesIn(locationCases()),
                         nubo::testing::restCaseName);

}  // namespace
