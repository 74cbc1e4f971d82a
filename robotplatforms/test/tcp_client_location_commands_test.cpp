// The location provider's and the artifact provider's commands of the
// controller client: maps, poses, localization, the home pose, and virtual
// walls and tracks.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <json/json.h>

#include "tcp_client_commands_test_support.h"

namespace tcp_commands_test {

// Builds the table of map, pose, localization and line requests and runs each row against a fake
// controller that answers with the row's own result. A row ties a client call to the command and
// args it must put on the wire, the reply, and a check of what the callback receives. Rows are
// collected in order, named at the end and turned into parameterized tests by the instantiation
// below. The stored calls run after the builder has returned, so they must not refer to its
// locals. A last test covers line operations that throw instead of sending.
std::vector<CommandCase> locationCommandCases() {
  using J = Json::Value;
  CaseList add;
  const J doneTrue = parseJson(kDoneTrue);

  // Maps, poses and localization.
  {
    J result = sampleMapForm();
    result["type"] = 0;
    result["timestamp"] = 9;
    add(
        "asyncGetMap",
        [](Client& c, const CompletionPtr& o) {
          // The caller passes no partial flag, yet the request must carry "partially" as false.
          // The rectangle goes out as origin and size, so 10.0 and 20.0 are not a far corner.
          c.asyncGetMap(lp::MapTypeBitmap8Bit, Rectangle(1.5f, 2.5f, 10.0f, 20.0f),
                        lp::MapKindSweepMap, recorder<lp::Map>(o));
        },
        "getmapdata",
        parseJson(R"({"type":0,"kind":10,"partially":false,)"
                  R"("area":{"x":1.5,"y":2.5,"width":10.0,"height":20.0}})"),
        result, delivers<lp::Map>([](const lp::Map& map) {
          EXPECT_EQ(lp::MapTypeBitmap8Bit, map.getMapType());
          EXPECT_EQ(3, map.getMapDimension()[0]);
          EXPECT_EQ(2, map.getMapDimension()[1]);
          EXPECT_EQ(0.5f, map.getMapPosition()[0]);
          EXPECT_EQ(-1.5f, map.getMapPosition()[1]);
          EXPECT_EQ(9u, map.getMapTimestamp());
          EXPECT_EQ(kCells, map.getMapData());
        }));
  }
  {
    // Two rows use this package. The first keeps its own copy with kind 20 and partially true, so
    // the edits further down do not reach it.
    J package = parseJson(R"({"type":0,"kind":20,"partially":true})");
    package["map"] = sampleMapForm();
    package["map"]["type"] = 0;
    add(
        "asyncSetMap",
        [](Client& c, const CompletionPtr& o) {
          c.asyncSetMap(sampleMap(), lp::MapTypeBitmap8Bit, lp::MapKindUwbMap, true,
                        recorder<bool>(o));
        },
        "setmapdata", package, doneTrue, deliversFlag(true));
    J pair(Json::arrayValue);
    package["partially"] = false;
    package["kind"] = 0;
    // Append copies the package, so kind and partially must be changed before this line. The array
    // holds the map package first and the pose second, the reverse of the call's arguments.
    pair.append(package);
    pair.append(parseJson(kPoseText));
    add(
        "asyncSetMapAndPose",
        [](Client& c, const CompletionPtr& o) {
          c.asyncSetMapAndPose(kPose, sampleMap(), lp::MapTypeBitmap8Bit, lp::MapKindExploreMap,
                               false, recorder<bool>(o));
        },
        "setmapandpose", pair, parseJson(kDoneFalse), deliversFlag(false));
  }
  // The reply gives two corners, but the caller gets origin and size: width is 3.5 - (-1.5) = 5.0
  // and height is 4.5 - (-2.5) = 7.0.
  add(
      "asyncGetKnownArea",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetKnownArea(lp::MapTypeBitmap8Bit, lp::MapKindSweepMap, recorder<Rectangle>(o));
      },
      "getknownarea", parseJson(R"({"type":0,"kind":10,"partially":false})"),
      parseJson(R"({"min_x":-1.5,"min_y":-2.5,"max_x":3.5,"max_y":4.5})"),
      delivers<Rectangle>([](const Rectangle& area) {
        EXPECT_EQ(-1.5f, area.x());
        EXPECT_EQ(-2.5f, area.y());
        EXPECT_EQ(5.0f, area.width());
        EXPECT_EQ(7.0f, area.height());
      }));
  // The args are the bare kind number, not an object as in getupdate. The reply has no codestr;
  // code 1 alone must be enough for true.
  add(
      "asyncClearMap",
      [](Client& c, const CompletionPtr& o) {
        c.asyncClearMap(lp::MapKindSweepMap, recorder<bool>(o));
      },
      "clearmap", J(10), parseJson(R"({"code":1})"), deliversFlag(true));
  // The z of 9.0 in the reply must be dropped: the location delivered has z 0.0.
  add(
      "asyncGetLocation",
      [](Client& c, const CompletionPtr& o) { c.asyncGetLocation(recorder<Location>(o)); },
      "getlocation", kNull, parseJson(R"({"x":1.25,"y":-2.5,"z":9.0})"),
      delivers<Location>([](const Location& l) {
        EXPECT_EQ(1.25, l.x());
        EXPECT_EQ(-2.5, l.y());
        EXPECT_EQ(0.0, l.z());
      }));
  // The six values all differ, so mixing up two fields, such as pitch and roll, fails the row.
  add(
      "asyncGetPose", [](Client& c, const CompletionPtr& o) { c.asyncGetPose(recorder<Pose>(o)); },
      "getpose", kNull, parseJson(kPoseText), delivers<Pose>([](const Pose& p) {
        EXPECT_EQ(1.5, p.x());
        EXPECT_EQ(-2.5, p.y());
        EXPECT_EQ(0.25, p.z());
        EXPECT_EQ(0.5, p.yaw());
        EXPECT_EQ(0.125, p.pitch());
        EXPECT_EQ(-0.75, p.roll());
      }));
  // Code 0 has two meanings. With codestr "done" it delivers a plain false, as in
  // asyncGetMapUpdate; with "invalid_arguments" it must become an error, and the flag passed along
  // is still false.
  add(
      "asyncSetPose",
      [](Client& c, const CompletionPtr& o) { c.asyncSetPose(kPose, recorder<bool>(o)); },
      "setpose", parseJson(kPoseText), parseJson(R"({"code":0,"codestr":"invalid_arguments"})"),
      fails<bool>(Error::InvalidArguments, [](const bool& flag) { EXPECT_FALSE(flag); }));
  add(
      "asyncGetMapLocalization",
      [](Client& c, const CompletionPtr& o) { c.asyncGetMapLocalization(recorder<bool>(o)); },
      "getlocalization", kNull, doneTrue, deliversFlag(true));
  add(
      "asyncSetMapLocalization",
      [](Client& c, const CompletionPtr& o) { c.asyncSetMapLocalization(true, recorder<bool>(o)); },
      "setlocalization", parseJson(R"({"value":true})"), parseJson(R"({"code":1})"),
      deliversFlag(true));
  add(
      "asyncGetMapUpdate",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetMapUpdate(lp::MapKindSweepMap, recorder<bool>(o));
      },
      "getupdate", parseJson(R"({"kind":10})"), parseJson(kDoneFalse), deliversFlag(false));
  // The setting sent is false and the flag delivered is true: the flag reports the reply's code,
  // not the setting.
  add(
      "asyncSetMapUpdate",
      [](Client& c, const CompletionPtr& o) {
        c.asyncSetMapUpdate(false, lp::MapKindUwbMap, recorder<bool>(o));
      },
      "setupdate", parseJson(R"({"value":false,"kind":20})"), doneTrue, deliversFlag(true));
  add(
      "asyncGetLocalizationQuality",
      [](Client& c, const CompletionPtr& o) { c.asyncGetLocalizationQuality(recorder<int>(o)); },
      "getlocalizationquality", kNull, J(87),
      delivers<int>([](const int& q) { EXPECT_EQ(87, q); }));
  add(
      "asyncGetAuxLocation",
      [](Client& c, const CompletionPtr& o) { c.asyncGetAuxLocation(recorder<lp::PointPDF>(o)); },
      "getauxlocation", kNull,
      parseJson(R"({"id":3,"location":{"x":1.5,"y":2.5},"circular_error_probability":0.25,)"
                R"("tags":["a","b"]})"),
      delivers<lp::PointPDF>([](const lp::PointPDF& p) {
        EXPECT_EQ(3u, p.id);
        EXPECT_EQ(1.5, p.location.x());
        EXPECT_EQ(2.5, p.location.y());
        EXPECT_EQ(0.25f, p.circularErrorProbability);
        EXPECT_EQ((std::vector<std::string>{"a", "b"}), p.tags);
      }));
  // The "optional" member stands beside the pose's own members, with no nested object. ASSERT_TRUE
  // leaves the check when the optional is empty, before anything dereferences it.
  add(
      "asyncGetHomePose",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetHomePose(recorder<boost::optional<Pose> >(o));
      },
      "gethomepose", kNull, parseJson(R"({"optional":true,"x":2.5,"y":0.5,"yaw":1.5})"),
      delivers<boost::optional<Pose> >([](const boost::optional<Pose>& p) {
        ASSERT_TRUE(p);
        EXPECT_EQ(2.5, p->x());
        EXPECT_EQ(0.5, p->y());
        EXPECT_EQ(1.5, p->yaw());
      }));
  add(
      "asyncSetHomePose",
      [](Client& c, const CompletionPtr& o) { c.asyncSetHomePose(kPose, recorder<bool>(o)); },
      "sethomepose", parseJson(kPoseText), doneTrue, deliversFlag(true));
  add(
      "asyncGetAuxLocalizationStatus",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetAuxLocalizationStatus(lp::AuxLocalizationSource(2),
                                        recorder<lp::AuxLocalizationStatus>(o));
      },
      "getauxlocalizationstatus", parseJson(R"({"source":2})"),
      parseJson(R"({"source":2,"enableMapUpdate":true,"isSupported":true,)"
                R"("secondsSinceLastReport":12})"),
      delivers<lp::AuxLocalizationStatus>([](const lp::AuxLocalizationStatus& s) {
        EXPECT_EQ(2, static_cast<int>(s.source));
        EXPECT_TRUE(s.enableMapUpdate);
        EXPECT_TRUE(s.isSupported);
        EXPECT_EQ(12, s.secondsSinceLastReport);
      }));

  // Walls (usage 0) and tracks (usage 1).
  {
    J reply(Json::objectValue);
    reply["lines"] = linesText();
    // Serves both the wall and the track row. The size check comes first because ASSERT_EQ leaves
    // the lambda, so a short list is never indexed. Ids 7 and 9 in this order show that the wire
    // order is kept.
    const auto expectLines = [](const std::vector<Line>& lines) {
      ASSERT_EQ(2u, lines.size());
      EXPECT_EQ(0.5f, lines[0].startP().x());
      EXPECT_EQ(-3.5f, lines[0].endP().y());
      EXPECT_EQ(7, lines[0].id());
      EXPECT_EQ(8.0f, lines[1].endP().y());
      EXPECT_EQ(9, lines[1].id());
    };
    // Walls have a command of their own without args, so only its name shows the usage. Tracks use
    // getlines and name the usage in the args; asyncClearLines splits the same way.
    add(
        "asyncGetLines",
        [](Client& c, const CompletionPtr& o) {
          c.asyncGetLines(ap::ArtifactUsageVirtualWall, recorder<std::vector<Line> >(o));
        },
        "getwalls", kNull, reply, delivers<std::vector<Line> >(expectLines));
    add(
        "asyncGetLines",
        [](Client& c, const CompletionPtr& o) {
          c.asyncGetLines(ap::ArtifactUsageVirtualTrack, recorder<std::vector<Line> >(o));
        },
        "getlines", parseJson(R"({"usage":"virtual_track"})"), reply,
        delivers<std::vector<Line> >(expectLines));
  }
  // Adding and removing have a command per usage, hence this table. Moving shares moveline and
  // movelines, where only the "usage" text in the args tells the two apart.
  const struct {
    ap::ArtifactUsage usage;
    const char* name;
    const char* addOne;
    const char* addMany;
    const char* removeOne;
  } usages[] = {
      {ap::ArtifactUsageVirtualWall, "virtual_wall", "addwall", "addwalls", "clearwallbyid"},
      {ap::ArtifactUsageVirtualTrack, "virtual_track", "addline", "addlines", "removelinebyid"},
  };
  for (const auto& u : usages) {
    // Copied so that the lambdas capture it by value. A reference to u would dangle, because the
    // array is gone when the calls run.
    const ap::ArtifactUsage usage = u.usage;
    J one(Json::objectValue);
    one["usage"] = u.name;
    one["line"] = lineText(kLineA);
    J many(Json::objectValue);
    many["usage"] = u.name;
    many["lines"] = linesText();
    J byId(Json::objectValue);
    byId["usage"] = u.name;
    // 4000000000 is above 2147483647, the largest signed 32-bit value, so an id that passed
    // through such an int would go out negative and fail the row.
    byId["id"] = 4000000000u;
    add(
        "asyncAddLine",
        [usage](Client& c, const CompletionPtr& o) {
          c.asyncAddLine(usage, kLineA, recorder<bool>(o));
        },
        u.addOne, one, doneTrue, deliversFlag(true));
    add(
        "asyncAddLines",
        [usage](Client& c, const CompletionPtr& o) {
          c.asyncAddLines(usage, {kLineA, kLineB}, recorder<bool>(o));
        },
        u.addMany, many, doneTrue, deliversFlag(true));
    add(
        "asyncRemoveLineById",
        [usage](Client& c, const CompletionPtr& o) {
          c.asyncRemoveLineById(usage, 4000000000u, recorder<bool>(o));
        },
        u.removeOne, byId, doneTrue, deliversFlag(true));
    // Operation and command both repeat on the second pass, so the two rows are named
    // MoveLine_moveline and MoveLine_moveline_2.
    add(
        "asyncMoveLine",
        [usage](Client& c, const CompletionPtr& o) {
          c.asyncMoveLine(usage, kLineA, recorder<bool>(o));
        },
        "moveline", one, doneTrue, deliversFlag(true));
    add(
        "asyncMoveLines",
        [usage](Client& c, const CompletionPtr& o) {
          c.asyncMoveLines(usage, {kLineA, kLineB}, recorder<bool>(o));
        },
        "movelines", many, parseJson(kDoneFalse), deliversFlag(false));
  }
  add(
      "asyncClearLines",
      [](Client& c, const CompletionPtr& o) {
        c.asyncClearLines(ap::ArtifactUsageVirtualWall, recorder<bool>(o));
      },
      "clearwalls", kNull, doneTrue, deliversFlag(true));
  add(
      "asyncClearLines",
      [](Client& c, const CompletionPtr& o) {
        c.asyncClearLines(ap::ArtifactUsageVirtualTrack, recorder<bool>(o));
      },
      "clearlines", parseJson(R"({"usage":"virtual_track"})"), doneTrue, deliversFlag(true));
  // Naming waits for the last row, because the command is appended only where an operation has
  // several rows: asyncGetPose becomes GetPose, but the wall row of asyncGetLines becomes
  // GetLines_getwalls.
  return add.named();
}

}  // namespace tcp_commands_test

namespace {

using namespace tcp_commands_test;

// GoogleTest requires the names from rowName to be unique here and to hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Location, CorvantaTcpClientCommandRowTest,
                         ::testing::ValuesIn(locationCommandCases()), rowName);

// A usage other than walls and tracks has no wire form: the seven line
// operations throw from the call, send nothing and never call back.
TEST_F(CorvantaTcpClientCommandsTest, UnknownArtifactUsageThrowsAndSendsNothing) {
  const ap::ArtifactUsage unknown = static_cast<ap::ArtifactUsage>(2);
  // One completion serves all seven calls, so a single count at the end shows whether any of them
  // called back.
  const std::shared_ptr<Completion> completion = std::make_shared<Completion>();
  const std::vector<std::function<void()> > calls = {
      [&] { client->asyncGetLines(unknown, recorder<std::vector<Line> >(completion)); },
      [&] { client->asyncAddLine(unknown, kLineA, recorder<bool>(completion)); },
      [&] { client->asyncAddLines(unknown, {kLineA}, recorder<bool>(completion)); },
      [&] { client->asyncRemoveLineById(unknown, 1u, recorder<bool>(completion)); },
      [&] { client->asyncClearLines(unknown, recorder<bool>(completion)); },
      [&] { client->asyncMoveLine(unknown, kLineA, recorder<bool>(completion)); },
      [&] { client->asyncMoveLines(unknown, {kLineA}, recorder<bool>(completion)); },
  };
  for (std::size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(i);
    try {
      calls[i]();
      // Reached only if the call returned. ADD_FAILURE does not end the test, so the remaining
      // operations are still tried, and the trace gives the index that failed.
      ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ("value", e.what());
    }
  }
  // The next request is the first one on the wire, and nothing called back.
  answerWith(parseJson(kDoneTrue));
  const std::shared_ptr<Completion> after = std::make_shared<Completion>();
  client->asyncClearLines(ap::ArtifactUsageVirtualWall, recorder<bool>(after));
  ASSERT_TRUE(after->wait());
  // Read after the wait, when the controller has answered: a request sent earlier on this
  // connection would make the count larger than 1. The check also guards the index below.
  ASSERT_EQ(1u, fake.requests().size());
  EXPECT_EQ("clearwalls", json::toString(json::member(fake.requests()[0], "command")));
  EXPECT_EQ(0, completion->calls());
}

}  // namespace
