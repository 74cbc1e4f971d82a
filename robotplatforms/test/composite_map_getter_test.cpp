/*
 * Runs CompositeMapGetter against a recording transport and checks the composite map, the errors
 * and the requests that result. Robot holds one scripted answer per item; install() routes the
 * transport's operations through itemOf() to those answers, on the calling thread or on the
 * transport's worker. TestCallback sets the wait budget, can cancel and notes progress. A test
 * first adjusts the Robot, installs it on the fixture's transport, then calls getCompositeMap().
 * Tests that hold an answer back with a Gate open it once the getter is gone and then wait for the
 * transport to become idle.
 */
#include <atomic>
#include <chrono>
#include <exception>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/system/error_code.hpp>
#include <gtest/gtest.h>

#include "core/error_code.h"
#include "core/exceptions.h"
#include "core/line.h"
#include "core/location.h"
#include "core/pose.h"
#include "core/rotation.h"
#include "features/location_provider/bitmap_map.h"
#include "features/location_provider/map.h"
#include "features/location_provider/points_map.h"
#include "nubo/robot_platforms/objects/composite_map.h"
#include "nubo/robot_platforms/objects/composite_map_getter.h"
#include "recording_transport.h"
#include "sync_helpers.h"
#include "system/exception_base.h"

namespace {

namespace lp = nubo::features::location_provider;
namespace ap = nubo::features::artifact_provider;
using boost::system::error_code;
using nubo::core::Line;
using nubo::core::Location;
using nubo::core::Point;
using nubo::core::Pose;
using nubo::core::Rotation;
using nubo::robot_platforms::corvanta::Error;
using nubo::robot_platforms::objects::CompositeMap;
using nubo::robot_platforms::objects::CompositeMapGetter;
using nubo::robot_platforms::objects::GridMapLayer;
using nubo::robot_platforms::objects::LineMapLayer;
using nubo::robot_platforms::objects::MapLayer;
using nubo::robot_platforms::objects::PointsMapLayer;
using nubo::robot_platforms::objects::PoseMapLayer;
using nubo::testing::CompletionThread;
using nubo::testing::Gate;
using nubo::testing::RecordedCall;
using nubo::testing::RecordingTransport;
using nubo::testing::Reply;
typedef RecordingTransport::Rectangle Rectangle;

// The six things the getter asks a robot for, in its order.
enum Item { KnownArea, ExploreMap, VirtualWalls, VirtualTracks, UwbMap, HomeDockPose };

// Indexed by Item, so the entries must stay in the enum's order. The tests compare them with the
// strings the getter passes to the progress callback.
const char* const kItemTexts[] = {"known area of explore map",
                                  "explore map",
                                  "virtual walls",
                                  "virtual tracks",
                                  "uwb map",
                                  "home dock pose"};

// Maps a recorded request back to its item. Two operations serve two items each and are told apart
// by argument 0: asyncGetMap with MapTypePoints is UwbMap and with any other type ExploreMap,
// asyncGetLines with the virtual track usage is VirtualTracks and otherwise VirtualWalls. Whatever
// is left counts as HomeDockPose, so a newly scripted operation needs its own branch here.
Item itemOf(const RecordedCall& call) {
  if (call.operation == "asyncGetKnownArea") return KnownArea;
  if (call.operation == "asyncGetMap") {
    return call.value<lp::MapType>(0) == lp::MapTypePoints ? UwbMap : ExploreMap;
  }
  if (call.operation == "asyncGetLines") {
    return call.value<ap::ArtifactUsage>(0) == ap::ArtifactUsageVirtualTrack ? VirtualTracks
                                                                             : VirtualWalls;
  }
  return HomeDockPose;
}

// A 3 x 2 grid with one byte per cell, hence six values, all different so that a reordering would
// show. The position values are exactly representable as floats, which lets the layer test compare
// the origin for equality; the resolution 0.05 is not.
lp::Map exploreMap() {
  lp::BitmapMap map = lp::BitmapMap::createMap();
  map.getMapPosition() = lp::Map::Vector2f(1.5f, -2.25f);
  map.getMapDimension() = lp::Map::Vector2i(3, 2);
  map.getMapResolution() = lp::Map::Vector2f(0.05f, 0.05f);
  map.getMapData() = {1, 2, 3, 4, 5, 6};
  return map;
}

lp::PointPDF point(unsigned int id, const Location& location, float cep,
                   std::vector<std::string> tags) {
  lp::PointPDF p;
  p.id = id;
  p.location = location;
  p.circularErrorProbability = cep;
  p.tags = std::move(tags);
  return p;
}

// Two points that differ in every field, one with tags and one without, so that swapped or merged
// points are noticed.
lp::Map uwbMap() {
  lp::PointsMap map = lp::PointsMap::createMap(42);
  map.resize(2);
  map[0] = point(5, Location(1, 2, 3), 0.5f, {"beacon", "north"});
  map[1] = point(9, Location(-4, 0.25, 0), 1.5f, {});
  return map;
}

// A scripted robot: one answer per item, a full robot to begin with.
struct Robot {
  std::map<Item, RecordingTransport::Script> answers;

  // Every item gets an answer here because the installed script looks items up with at(), which
  // throws for an item without one.
  Robot() {
    reply(KnownArea, Reply::success(Rectangle(-10.0f, -20.0f, 30.0f, 40.0f)));
    reply(ExploreMap, Reply::success(exploreMap()));
    // Three lines but two distinct ids: 7 appears twice to test replacement, and -1 tests how a
    // negative id turns into a key.
    reply(VirtualWalls,
          Reply::success(std::vector<Line>{
              Line(Point(1, 2), Point(3, 4), 7), Line(Point(0.5f, 0.5f), Point(1, 1), -1),
              Line(Point(5, 6), Point(7, 8), 7)}));  // replaces the first
    reply(VirtualTracks, Reply::success(std::vector<Line>{Line(Point(-1, -2), Point(-3, -4), 0)}));
    reply(UwbMap, Reply::success(uwbMap()));
    reply(HomeDockPose,
          Reply::success(boost::optional<Pose>(Pose(Location(1, 2, 0), Rotation(0.5, 0, 0)))));
  }

  // Replaces the item's previous answer. The lambda keeps its own copy of the reply, so the same
  // answer is given each time the item is requested, which a test that calls getCompositeMap()
  // twice relies on.
  void reply(Item item, const Reply& r) {
    answers[item] = [r](const RecordedCall&) { return r; };
  }

  // Takes a snapshot of the answers, so changes made to the Robot after this call have no effect
  // on the transport. In return the Robot may be a temporary, as in Robot().install(*transport),
  // even when the scripts run later on the worker thread.
  void install(RecordingTransport& transport,
               CompletionThread thread = CompletionThread::Caller) const {
    const std::map<Item, RecordingTransport::Script> scripts = answers;
    const RecordingTransport::Script script = [scripts](const RecordedCall& call) {
      return scripts.at(itemOf(call))(call);
    };
    // One shared script serves all four operations, since itemOf() works out the item from the
    // call itself.
    for (const char* op :
         {"asyncGetKnownArea", "asyncGetMap", "asyncGetLines", "asyncGetHomePose"}) {
      transport.setScript(op, script, thread);
    }
  }
};

// Records the progress calls; cancels when told to, from any thread.
class TestCallback : public CompositeMapGetter::ProgressCallbackBase {
public:
  // The time allowed per request is rounds times intervalMs, for example 3000 x 10 ms = 30 s.
  TestCallback(unsigned int rounds, unsigned int intervalMs)
      : ProgressCallbackBase(rounds, intervalMs) {}

  // Counts each check before reading the flag, so a check that reports a cancel is counted as
  // well.
  bool isCompositeMapGetterCancelRequested() const override {
    ++cancelChecks;
    return cancel.load();
  }
  void onCompositeMapGetterProgessItemInGetting(const std::string& item) override {
    items.push_back(item);
  }

  // Atomic because a scripted answer may set it on the transport's thread while the getter is
  // polling it on another.
  std::atomic<bool> cancel{false};
  // Mutable because the overridden check is const but still has to count.
  mutable std::atomic<int> cancelChecks{0};
  // A plain vector without locking; the tests read it after getCompositeMap() has returned.
  std::vector<std::string> items;
};

std::vector<std::string> usages(const CompositeMap& map) {
  std::vector<std::string> result;
  for (const auto& layer : map.maps()) result.push_back(layer->getUsage());
  return result;
}

std::vector<std::string> operations(const RecordingTransport& transport) {
  std::vector<std::string> result;
  for (const RecordedCall& call : transport.calls()) result.push_back(call.operation);
  return result;
}

// Rethrows the stored exception to learn its library class name. The pointer must not be null,
// because rethrowing a null exception_ptr is undefined; the caller asserts that first.
std::string classNameOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const nubo::system::detail::ExceptionBase& e) {
    return e.getClassName();
  } catch (...) {
    return "<not a library exception>";
  }
}

// A layer that holds nothing but its kind's type and its usage.
void expectBareLayer(const MapLayer& layer, const char* type) {
  EXPECT_EQ(type, layer.getType());
  // Compares the whole dictionary, so a leftover key such as origin_x or dimension_width fails the
  // check just as a missing one does.
  const std::map<std::string, std::string> expected = {{"type", type}, {"usage", layer.getUsage()}};
  EXPECT_EQ(expected, layer.metadata().dict());
  // The layer's dynamic type selects which contents must be empty. A pose layer ends in the
  // failure branch, because without a home pose the layer is expected to be absent rather than
  // bare.
  if (const auto* grid = dynamic_cast<const GridMapLayer*>(&layer)) {
    EXPECT_EQ(Location(), grid->getOrigin());
    EXPECT_EQ(Eigen::Vector2i(0, 0), grid->getDimension());
    EXPECT_EQ(Eigen::Vector2f(0, 0), grid->getResolution());
    EXPECT_TRUE(grid->mapData().empty());
  } else if (const auto* lines = dynamic_cast<const LineMapLayer*>(&layer)) {
    EXPECT_TRUE(lines->lines().empty());
  } else if (const auto* points = dynamic_cast<const PointsMapLayer*>(&layer)) {
    EXPECT_TRUE(points->points().empty());
  } else {
    ADD_FAILURE() << "unexpected layer kind for " << layer.getUsage();
  }
}

// The layers of a full robot in map order. There are five for six items, since the known area only
// feeds the map requests and yields no layer of its own.
const std::vector<std::string> kAllUsages = {"explore", "virtual_walls", "virtual_tracks",
                                             "pointsmap", "home_dock_pose"};

class CompositeMapGetterTest : public ::testing::Test {
protected:
  // Tests that loop replace this with a new transport on each pass, so that the recorded calls
  // start from none again.
  boost::shared_ptr<RecordingTransport> transport = boost::make_shared<RecordingTransport>();
  // Generous: 30 s per request; answered requests end their wait at once.
  TestCallback callback{3000, 10};

  // Uses whatever transport the fixture holds at the time of the call, so a replacement has to be
  // assigned before this. The callback is passed as a raw pointer and must outlive the getter;
  // null selects the default callback.
  CompositeMapGetter getter(CompositeMapGetter::ProgressCallbackBase* cb) {
    return CompositeMapGetter(CompositeMapGetter::argument_t(transport), cb);
  }
};

// 300 rounds of 100 ms make the 30 s.
TEST_F(CompositeMapGetterTest, DefaultCallbackWaitsThirtySecondsAndNeverCancels) {
  unsigned int rounds = 0, intervalMs = 0;
  CompositeMapGetter::s_defaultProgressCb.getWaitTimeForCompositeMapGetter(rounds, intervalMs);
  EXPECT_EQ(300u, rounds);
  EXPECT_EQ(100u, intervalMs);
  EXPECT_FALSE(CompositeMapGetter::s_defaultProgressCb.isCompositeMapGetterCancelRequested());
}

// A robot that answers everything, on the calling thread and on the
// transport's own thread; with the default callback and with one of ours.
TEST_F(CompositeMapGetterTest, FullRobotGivesFiveLayersInOrder) {
  for (const CompletionThread thread : {CompletionThread::Caller, CompletionThread::Worker}) {
    for (const bool withCallback : {false, true}) {
      SCOPED_TRACE(testing::Message() << "worker " << (thread == CompletionThread::Worker)
                                      << " callback " << withCallback);
      transport = boost::make_shared<RecordingTransport>();
      Robot().install(*transport, thread);
      // Declared before the getter so that it is destroyed after it.
      TestCallback cb(3000, 10);
      CompositeMapGetter g = getter(withCallback ? &cb : nullptr);

      const boost::shared_ptr<CompositeMap> map = g.getCompositeMap();
      ASSERT_TRUE(map);
      EXPECT_EQ(kAllUsages, usages(*map));
      EXPECT_TRUE(map->metadata().dict().empty());
      if (withCallback) {
        EXPECT_EQ(std::vector<std::string>(std::begin(kItemTexts), std::end(kItemTexts)), cb.items);
      }

      // Requests, one after another, the known area reused by both maps.
      EXPECT_EQ((std::vector<std::string>{"asyncGetKnownArea", "asyncGetMap", "asyncGetLines",
                                          "asyncGetLines", "asyncGetMap", "asyncGetHomePose"}),
                operations(*transport));
      // Taken before the second getCompositeMap() below, which sends six more requests and would
      // upset the count.
      const std::vector<RecordedCall> calls = transport->calls();
      ASSERT_EQ(6u, calls.size());
      EXPECT_EQ(lp::MapTypeBitmap8Bit, calls[0].value<lp::MapType>(0));
      EXPECT_EQ(lp::MapKindExploreMap, calls[0].value<lp::MapKind>(1));
      // Calls 1 and 4 are the explore map and the uwb map; both must carry the rectangle that call
      // 0 was answered with.
      for (const std::size_t i : {std::size_t(1), std::size_t(4)}) {
        const Rectangle area = calls[i].value<Rectangle>(1);
        EXPECT_EQ(-10.0f, area.x());
        EXPECT_EQ(-20.0f, area.y());
        EXPECT_EQ(30.0f, area.width());
        EXPECT_EQ(40.0f, area.height());
      }
      EXPECT_EQ(lp::MapTypeBitmap8Bit, calls[1].value<lp::MapType>(0));
      EXPECT_EQ(lp::MapKindExploreMap, calls[1].value<lp::MapKind>(2));
      EXPECT_EQ(ap::ArtifactUsageVirtualWall, calls[2].value<ap::ArtifactUsage>(0));
      EXPECT_EQ(ap::ArtifactUsageVirtualTrack, calls[3].value<ap::ArtifactUsage>(0));
      EXPECT_EQ(lp::MapTypePoints, calls[4].value<lp::MapType>(0));
      EXPECT_EQ(lp::MapKindUwbMap, calls[4].value<lp::MapKind>(2));

      // A second call starts from an empty map again.
      const boost::shared_ptr<CompositeMap> again = g.getCompositeMap();
      ASSERT_TRUE(again);
      // The first map is still held here, so the second cannot happen to reuse its address and the
      // pointers differ only if a new map was built.
      EXPECT_NE(map, again);
      EXPECT_EQ(kAllUsages, usages(*again));
    }
  }
}

TEST_F(CompositeMapGetterTest, LayerContentsFollowTheAnswers) {
  Robot().install(*transport);
  const boost::shared_ptr<CompositeMap> map = getter(&callback).getCompositeMap();
  ASSERT_TRUE(map);
  // Must stop the test on failure, as the code below indexes layers 0 to 4.
  ASSERT_EQ(5u, map->maps().size());
  for (const auto& layer : map->maps()) {
    EXPECT_EQ("", layer->getName());
    EXPECT_EQ(0u, layer->metadata().dict().count("name"));
  }

  const auto grid = boost::dynamic_pointer_cast<GridMapLayer>(map->maps()[0]);
  ASSERT_TRUE(grid);
  EXPECT_EQ(GridMapLayer::Type, grid->getType());
  EXPECT_EQ(Location(1.5, -2.25, 0), grid->getOrigin());
  EXPECT_EQ(Eigen::Vector2i(3, 2), grid->getDimension());
  EXPECT_EQ(Eigen::Vector2f(0.05f, 0.05f), grid->getResolution());
  EXPECT_EQ((std::vector<unsigned char>{1, 2, 3, 4, 5, 6}), grid->mapData());
  EXPECT_EQ("1.5", grid->metadata().get("origin_x"));
  EXPECT_EQ("-2.25", grid->metadata().get("origin_y"));
  EXPECT_EQ("3", grid->metadata().get("dimension_width"));
  EXPECT_EQ("2", grid->metadata().get("dimension_height"));
  // 0.05f is really 0.050000000745..., and nine significant digits of it give this text. The
  // metadata therefore keeps the float's precision instead of a rounded 0.05.
  EXPECT_EQ("0.0500000007", grid->metadata().get("resolution_x"));

  const auto walls = boost::dynamic_pointer_cast<LineMapLayer>(map->maps()[1]);
  ASSERT_TRUE(walls);
  EXPECT_EQ(LineMapLayer::Type, walls->getType());
  // Three lines were sent, but lines are keyed by the text of their id, so the two with id 7 share
  // one entry.
  ASSERT_EQ(2u, walls->lines().size());
  const auto& seven = walls->lines().at("7");  // the later of the two lines with id 7
  EXPECT_EQ("7", seven.name);
  EXPECT_EQ(Location(5, 6, 0), seven.start);
  EXPECT_EQ(Location(7, 8, 0), seven.end);
  EXPECT_TRUE(seven.metadata.dict().empty());
  // Id -1 is written as an unsigned 32-bit number: 2^32 - 1 = 4294967295.
  const auto& minusOne = walls->lines().at("4294967295");
  EXPECT_EQ("4294967295", minusOne.name);
  EXPECT_EQ(Location(0.5, 0.5, 0), minusOne.start);

  const auto tracks = boost::dynamic_pointer_cast<LineMapLayer>(map->maps()[2]);
  ASSERT_TRUE(tracks);
  ASSERT_EQ(1u, tracks->lines().size());
  // The end point shows that this layer got the tracks' answer and not the walls', although both
  // come from asyncGetLines.
  EXPECT_EQ(Location(-3, -4, 0), tracks->lines().at("0").end);

  const auto points = boost::dynamic_pointer_cast<PointsMapLayer>(map->maps()[3]);
  ASSERT_TRUE(points);
  EXPECT_EQ(PointsMapLayer::Type, points->getType());
  ASSERT_EQ(2u, points->points().size());
  EXPECT_EQ(5u, points->points()[0].id);
  EXPECT_EQ(Location(1, 2, 3), points->points()[0].location);
  EXPECT_EQ(0.5f, points->points()[0].circularErrorProbability);
  EXPECT_EQ((std::vector<std::string>{"beacon", "north"}), points->points()[0].tags);
  EXPECT_EQ(9u, points->points()[1].id);
  EXPECT_EQ(Location(-4, 0.25, 0), points->points()[1].location);

  const auto home = boost::dynamic_pointer_cast<PoseMapLayer>(map->maps()[4]);
  ASSERT_TRUE(home);
  EXPECT_EQ(PoseMapLayer::Type, home->getType());
  ASSERT_EQ(1u, home->poses().size());
  const auto& entry = home->poses().at("home_dock");
  EXPECT_EQ("home_dock", entry.name);
  EXPECT_TRUE(entry.tags.empty());
  EXPECT_EQ(Pose(Location(1, 2, 0), Rotation(0.5, 0, 0)), entry.pose);
  EXPECT_EQ(0u, entry.flags);
  EXPECT_TRUE(entry.metadata.dict().empty());
}

// An item the robot cannot give (error 7, HTTP 403, HTTP 404) or whose
// answer is empty or unsuitable: an empty layer or no layer, never an error.
TEST_F(CompositeMapGetterTest, UnavailableOrEmptyItemsLeaveAnEmptyLayerOrNone) {
  // One replaced answer in an otherwise full robot, with the layers that must remain.
  struct Case {
    const char* name;
    Item item;
    Reply reply;
    std::vector<std::string> usages;
    int bareLayer;  // index of the layer left empty, -1 for none
  };
  const std::vector<std::string> withoutPoints = {"explore", "virtual_walls", "virtual_tracks",
                                                  "home_dock_pose"};
  const std::vector<std::string> withoutHome = {"explore", "virtual_walls", "virtual_tracks",
                                                "pointsmap"};
  std::vector<Case> cases;
  for (const Error code : {Error::UnsupportedCommand, Error::HttpForbidden, Error::HttpNotFound}) {
    const Reply failure = Reply::failure(make_error_code(code));
    // A missing known area costs no layer. It changes the rectangle of both map requests instead,
    // which is checked at the end of the loop.
    cases.push_back({"known area", KnownArea, failure, kAllUsages, -1});
    cases.push_back({"explore map", ExploreMap, failure, kAllUsages, 0});
    cases.push_back({"virtual walls", VirtualWalls, failure, kAllUsages, 1});
    cases.push_back({"virtual tracks", VirtualTracks, failure, kAllUsages, 2});
    // The uwb map and the home dock pose drop their layer when unavailable, while the explore map,
    // walls and tracks keep an empty one in place.
    cases.push_back({"uwb map", UwbMap, failure, withoutPoints, -1});
    cases.push_back({"home dock pose", HomeDockPose, failure, withoutHome, -1});
  }
  cases.push_back({"explore map empty", ExploreMap, Reply::success(lp::Map()), kAllUsages, 0});
  cases.push_back({"no walls", VirtualWalls, Reply::success(std::vector<Line>()), kAllUsages, 1});
  cases.push_back({"uwb map empty", UwbMap, Reply::success(lp::Map()), withoutPoints, -1});
  cases.push_back({"uwb map is a bitmap", UwbMap, Reply::success(exploreMap()), withoutPoints, -1});
  // Unlike the two cases before it, this is a real points map that merely has no points, so the
  // layer stays and is empty.
  cases.push_back({"uwb map without points", UwbMap,
                   Reply::success(lp::Map(lp::PointsMap::createMap(1))), kAllUsages, 3});
  cases.push_back(
      {"no home pose", HomeDockPose, Reply::success(boost::optional<Pose>()), withoutHome, -1});

  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " error " << c.reply.error.value());
    transport = boost::make_shared<RecordingTransport>();
    Robot robot;
    robot.reply(c.item, c.reply);
    robot.install(*transport);

    // Starts non-empty to prove that a successful call clears the text.
    std::string errorText = "stale";
    const boost::shared_ptr<CompositeMap> map = getter(&callback).getCompositeMap(errorText);
    ASSERT_TRUE(map) << errorText;
    EXPECT_EQ("", errorText);
    EXPECT_EQ(c.usages, usages(*map));
    EXPECT_EQ(6u, transport->calls().size());  // every item was still asked for
    if (c.bareLayer >= 0) {
      const MapLayer& layer = *map->maps().at(c.bareLayer);
      // Indexes follow kAllUsages: 0 is the grid and 3 the points, while 1 and 2 are both line
      // layers. No case uses index 4.
      expectBareLayer(layer, c.bareLayer == 0   ? GridMapLayer::Type
                             : c.bareLayer == 3 ? PointsMapLayer::Type
                                                : LineMapLayer::Type);
    }
    // Without a known area both maps are requested with an all-zero rectangle, and the call goes
    // on.
    if (c.item == KnownArea) {
      for (const RecordedCall& call : transport->calls("asyncGetMap")) {
        const Rectangle area = call.value<Rectangle>(1);
        EXPECT_EQ(0.0f, area.x());
        EXPECT_EQ(0.0f, area.y());
        EXPECT_EQ(0.0f, area.width());
        EXPECT_EQ(0.0f, area.height());
      }
    }
  }
}

// Any other failure ends the call with its exception; later items are not
// asked for; the error-text form returns null and the description.
TEST_F(CompositeMapGetterTest, OtherFailuresEndTheCall) {
  struct Failure {
    error_code error;
    const char* exception;
  };
  // The last entry comes from the standard error category rather than the library's own, and must
  // end in the same exception as ConnectionLost.
  const std::vector<Failure> failures = {
      {make_error_code(Error::ConnectionLost), "ConnectionLostException"},
      {make_error_code(Error::RequestTimeout), "RequestTimeOutException"},
      {make_error_code(Error::OperationFail), "OperationFailException"},
      {make_error_code(Error::HttpUnauthorized), "HttpUnauthorizedException"},
      {make_error_code(Error::HttpInternalServerError), "HttpInternalServerErrorException"},
      {boost::system::errc::make_error_code(boost::system::errc::connection_reset),
       "ConnectionLostException"},
  };
  // Walks the enum as integers, which needs its values to run from 0 without gaps.
  for (int item = KnownArea; item <= HomeDockPose; ++item) {
    for (const Failure& f : failures) {
      SCOPED_TRACE(testing::Message() << kItemTexts[item] << ": " << f.exception);
      for (const bool errorTextForm : {false, true}) {
        transport = boost::make_shared<RecordingTransport>();
        Robot robot;
        robot.reply(static_cast<Item>(item), Reply::failure(f.error));
        robot.install(*transport);
        CompositeMapGetter g = getter(&callback);

        if (errorTextForm) {
          std::string errorText;
          EXPECT_FALSE(g.getCompositeMap(errorText));
          EXPECT_NE(std::string::npos, errorText.find(f.exception)) << errorText;
        } else {
          std::exception_ptr error;
          try {
            g.getCompositeMap();
          } catch (...) {
            error = std::current_exception();
          }
          ASSERT_TRUE(error);
          EXPECT_EQ(f.exception, classNameOf(error));
        }
        // Requests go out one by one in enum order, so a failure at item n leaves n + 1 calls. For
        // VirtualWalls, which is 2, these are the known area, the explore map and the walls.
        EXPECT_EQ(static_cast<std::size_t>(item) + 1, transport->calls().size());
      }
    }
  }
}

TEST_F(CompositeMapGetterTest, CancelBeforeStartSendsNothing) {
  Robot().install(*transport);
  callback.cancel = true;
  CompositeMapGetter g = getter(&callback);
  EXPECT_FALSE(g.getCompositeMap());
  std::string errorText;
  EXPECT_FALSE(g.getCompositeMap(errorText));
  EXPECT_EQ("canceled.", errorText);
  // Neither a request nor a progress call may happen, so the cancel check has to come before both.
  EXPECT_TRUE(transport->calls().empty());
  EXPECT_TRUE(callback.items.empty());
}

// Cancelled from the transport's thread while the walls request is
// outstanding: the wait gives up within a slice, the walls layer is left
// empty and the next check ends the call. The walls answer arrives after
// the getter is gone and must be dropped safely.
TEST_F(CompositeMapGetterTest, CancelWhileWaitingAbandonsTheRequest) {
  Robot robot;
  const auto gate = std::make_shared<Gate>();
  TestCallback* cb = &callback;
  // Runs on the worker thread. The flag is set before blocking on the gate, so the getter sees the
  // cancel while this request is still unanswered. The gate is captured as a shared_ptr and stays
  // valid for as long as the script does.
  robot.answers[VirtualWalls] = [gate, cb](const RecordedCall&) {
    cb->cancel = true;
    gate->wait();
    return Reply::success(std::vector<Line>{Line(Point(1, 2), Point(3, 4), 1)});
  };
  robot.install(*transport, CompletionThread::Worker);
  {
    std::string errorText;
    // The getter is a temporary and is destroyed at the end of this statement, well before the
    // gate opens.
    EXPECT_FALSE(getter(&callback).getCompositeMap(errorText));
    EXPECT_EQ("canceled.", errorText);
  }
  EXPECT_EQ((std::vector<std::string>{"asyncGetKnownArea", "asyncGetMap", "asyncGetLines"}),
            operations(*transport));
  EXPECT_EQ((std::vector<std::string>{kItemTexts[0], kItemTexts[1], kItemTexts[2]}),
            callback.items);
  // Opened only now, so that the walls answer finds no getter. Waiting for idle then lets the
  // worker finish before the test ends; with the gate shut it would stay blocked.
  gate->open();
  EXPECT_TRUE(transport->waitUntilIdle());
}

// A cancel seen while waiting for the last item still gives no map.
TEST_F(CompositeMapGetterTest, CancelDuringTheLastItemGivesNoMap) {
  Robot robot;
  TestCallback* cb = &callback;
  // Runs on the calling thread, inside the request itself. The check made before the last item has
  // therefore already passed, and only a later one can notice the cancel.
  robot.answers[HomeDockPose] = [cb](const RecordedCall&) {
    cb->cancel = true;
    return Reply::success(boost::optional<Pose>(Pose()));
  };
  robot.install(*transport);
  EXPECT_FALSE(getter(&callback).getCompositeMap());
  EXPECT_EQ(6u, transport->calls().size());
}

// The cancel check runs before each item, once per wait round and once at
// the end.
TEST_F(CompositeMapGetterTest, CancelIsCheckedOncePerRound) {
  Robot().install(*transport);
  ASSERT_TRUE(getter(&callback).getCompositeMap());
  // Each of the six items costs one check before it and one wait round, as its answer is already
  // there: 6 x 2 = 12, plus the final check gives 13.
  EXPECT_EQ(6 * 2 + 1, callback.cancelChecks.load());

  // An unanswered request: one check per round, then the time-out.
  transport->clearScript("asyncGetKnownArea");
  const auto gate = std::make_shared<Gate>();
  transport->setScript(
      "asyncGetKnownArea",
      [gate](const RecordedCall&) {
        gate->wait();
        return Reply::success();
      },
      CompletionThread::Worker);
  TestCallback three(3, 1);
  EXPECT_THROW(getter(&three).getCompositeMap(), nubo::robot_platforms::ConnectionTimeOutException);
  // One check before the known area and one in each of the three rounds; the time-out then leaves
  // by exception, so the final check is not reached.
  EXPECT_EQ(1 + 3, three.cancelChecks.load());
  gate->open();
  EXPECT_TRUE(transport->waitUntilIdle());
}

// With zero rounds there is no wait round in which to pick up an answer, so even one delivered
// during the request counts as timed out. The request itself is still sent, hence exactly one
// recorded operation.
TEST_F(CompositeMapGetterTest, ZeroRoundsTimesOutRightAfterTheFirstRequest) {
  Robot().install(*transport);  // answers at once, on the calling thread
  TestCallback zero(0, 100);
  EXPECT_THROW(getter(&zero).getCompositeMap(), nubo::robot_platforms::ConnectionTimeOutException);
  EXPECT_EQ(std::vector<std::string>{"asyncGetKnownArea"}, operations(*transport));
}

// The home pose is never answered in time: the call fails after rounds x
// intervalMs although five items were fetched. The answer comes later, on the
// transport's thread, after the getter has given up and been destroyed.
TEST_F(CompositeMapGetterTest, UnansweredRequestTimesOutAndItsLateAnswerIsDropped) {
  for (const bool errorTextForm : {false, true}) {
    SCOPED_TRACE(errorTextForm);
    transport = boost::make_shared<RecordingTransport>();
    Robot robot;
    const auto gate = std::make_shared<Gate>();
    robot.answers[HomeDockPose] = [gate](const RecordedCall&) {
      gate->wait();
      return Reply::success(boost::optional<Pose>(Pose()));
    };
    robot.install(*transport, CompletionThread::Worker);
    // Four rounds of 10 ms allow 40 ms per request. The five answered items have to arrive within
    // that too.
    TestCallback shortWait(4, 10);
    {
      CompositeMapGetter g = getter(&shortWait);
      const auto start = std::chrono::steady_clock::now();
      if (errorTextForm) {
        std::string errorText;
        EXPECT_FALSE(g.getCompositeMap(errorText));
        EXPECT_NE(std::string::npos,
                  errorText.find("ConnectionTimeOutException: connection timeout"))
            << errorText;
      } else {
        EXPECT_THROW(g.getCompositeMap(), nubo::robot_platforms::ConnectionTimeOutException);
      }
      // Only a lower bound is checked. Fetching the first five items adds to the time measured, so
      // a slow machine cannot break this comparison.
      EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40));
    }
    // All six requests were sent and all six items announced, which places the time-out at the
    // home dock pose and not earlier.
    EXPECT_EQ(6u, transport->calls().size());
    EXPECT_EQ(6u, shortWait.items.size());
    gate->open();
    EXPECT_TRUE(transport->waitUntilIdle());
  }
}

// A transport that answers later from its own thread, within the wait: the
// condition wait wakes on the completion instead of sleeping out the slices.
TEST_F(CompositeMapGetterTest, CompletionWakesTheWaitEarly) {
  Robot().install(*transport, CompletionThread::Worker);
  TestCallback oneLongSlice(1, 60000);  // one slice of a minute per request
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(getter(&oneLongSlice).getCompositeMap());
  // A wait that slept out its slice would need 60 s for the first request alone, so finishing all
  // six in under 30 s proves the early wake-up.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

// The transport pointer is null. Building the getter is accepted, and the failure appears when a
// map is requested: as an exception in one form, as a null map with the exception's name in the
// text in the other.
TEST_F(CompositeMapGetterTest, GetterWithoutClientFailsClearly) {
  CompositeMapGetter g(CompositeMapGetter::argument_t(boost::shared_ptr<RecordingTransport>()),
                       nullptr);
  EXPECT_THROW(g.getCompositeMap(), nubo::robot_platforms::OperationFailException);
  std::string errorText;
  EXPECT_FALSE(g.getCompositeMap(errorText));
  EXPECT_NE(std::string::npos, errorText.find("OperationFailException")) << errorText;
}

}  // namespace
