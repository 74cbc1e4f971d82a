/*
 * Builds a CompositeMap by asking the client for one item at a time and turning each answer into a
 * layer. Each item getter starts an asynchronous request with a fresh synchronizer and passes it
 * to waitAsyncResult_, which reports got, unavailable or canceled, or throws. The known area is
 * fetched first because both map requests are limited to it. The item getters treat a cancelled
 * wait like an unavailable item, so getCompositeMap has to ask the callback again, before each
 * item and once at the end, to tell the two apart.
 */
#include "nubo/robot_platforms/objects/composite_map_getter.h"

#include <climits>
#include <cstdint>
#include <exception>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/optional.hpp>
#include <boost/system/error_code.hpp>
#include <boost/thread/lock_types.hpp>
#include <boost/thread/mutex.hpp>

#include "core/exceptions.h"
#include "core/line.h"
#include "core/location.h"
#include "core/pose.h"
#include "features/location_provider/map.h"
#include "features/location_provider/points_map.h"
#include "nubo/robot_platforms/objects/grid_map_layer.h"
#include "nubo/robot_platforms/objects/line_map_layer.h"
#include "nubo/robot_platforms/objects/points_map_layer.h"
#include "nubo/robot_platforms/objects/pose_map_layer.h"
#include "system/util/string_utils.h"

namespace nubo { namespace robot_platforms { namespace objects {

namespace {

namespace lp = nubo::features::location_provider;
namespace ap = nubo::features::artifact_provider;
using nubo::robot_platforms::detail::CorvantaErrorHandler;
using nubo::system::util::AsyncSynchronizer;

// The item texts handed to the progress hook, in fetch order.
const char* const kItemKnownArea = "known area of explore map";
const char* const kItemExploreMap = "explore map";
const char* const kItemVirtualWalls = "virtual walls";
const char* const kItemVirtualTracks = "virtual tracks";
const char* const kItemUwbMap = "uwb map";
const char* const kItemHomeDockPose = "home dock pose";

// Serves as both the key and the entry name of the pose, so the two cannot drift apart.
const char* const kHomeDock = "home_dock";

// Each request gets its own synchronizer, so the late completion of a request already given up on
// cannot be taken for the answer to the next one.
template <class T>
boost::shared_ptr<AsyncSynchronizer<T, CorvantaErrorHandler> > newSync() {
  return boost::make_shared<AsyncSynchronizer<T, CorvantaErrorHandler> >();
}

}  // namespace

// ---- progress callback -----------------------------------------------------

CompositeMapGetter::ProgressCallbackBase CompositeMapGetter::s_defaultProgressCb(300, 100);

CompositeMapGetter::ProgressCallbackBase::~ProgressCallbackBase() {}

bool CompositeMapGetter::ProgressCallbackBase::isCompositeMapGetterCancelRequested() const {
  return false;
}

void CompositeMapGetter::ProgressCallbackBase::getWaitTimeForCompositeMapGetter(
    unsigned int& rounds, unsigned int& intervalMs) const {
  rounds = rounds_;
  intervalMs = intervalMs_;
}

void CompositeMapGetter::ProgressCallbackBase::onCompositeMapGetterProgessItemInGetting(
    const std::string&) {}

// ---- getter ----------------------------------------------------------------

CompositeMapGetter::CompositeMapGetter(const argument_t& argument, ProgressCallbackBase* callback)
    : argument_(argument), callback_(callback ? callback : &s_defaultProgressCb) {}

CompositeMapGetter::~CompositeMapGetter() { clearAll_(); }

// Gives up this getter's share of the client. The callback goes back to the default object instead
// of null because the other methods call through it unchecked.
void CompositeMapGetter::clearAll_() {
  callback_ = &s_defaultProgressCb;
  argument_.client.reset();
}

// Asks for cancellation before reporting, so an item that will not be requested is not announced.
// On false, getCompositeMap returns a null map at once.
bool CompositeMapGetter::checkAndSetItemInGetting_(const std::string& item) {
  if (callback_->isCompositeMapGetterCancelRequested()) {
    return false;
  }
  callback_->onCompositeMapGetterProgessItemInGetting(item);
  return true;
}

// Turns an asynchronous request into a blocking one. `out` is assigned only after the request
// completed without error; on a cancel, an unavailable item or an exception it keeps the caller's
// value.
template <class T>
CompositeMapGetter::AsyncResultWaitResult CompositeMapGetter::waitAsyncResult_(
    const boost::shared_ptr<AsyncSynchronizer<T, CorvantaErrorHandler> >& sync, T& out) {
  try {
    unsigned int rounds = 0;
    unsigned int intervalMs = 0;
    callback_->getWaitTimeForCompositeMapGetter(rounds, intervalMs);
    // The wait takes a signed count, so larger intervals are capped: 3000000000 would not fit an
    // int and becomes 2147483647.
    const int sliceMs =
        intervalMs > static_cast<unsigned int>(INT_MAX) ? INT_MAX : static_cast<int>(intervalMs);

    // One slice per round, cancellation checked before each. A slice ends
    // early when the completion arrives; a spurious wake-up does not end it.
    bool completed = false;
    boost::system::error_code error;
    // With 300 rounds of 100 ms, a completion during the third slice ends the loop after about 300
    // ms. Zero rounds skip the loop, and the request counts as timed out without being waited for.
    for (unsigned int round = 0; round < rounds && !completed; ++round) {
      if (callback_->isCompositeMapGetterCancelRequested()) {
        return AsyncResultWaitResultCanceled;
      }
      // The lock is taken anew for each slice and released at its end, so the cancel hook above
      // runs without the mutex held.
      boost::unique_lock<boost::mutex> lock(sync->mutex);
      completed = sync->waitCompletion(lock, sliceMs);
      if (completed) {
        error = sync->error;
      }
    }
    // This has to leave by exception: past this point the untouched error code would read as
    // success and an unfinished result would be copied.
    if (!completed) {
      CorvantaErrorHandler::timeout();
    }
    CorvantaErrorHandler::handle(error);
    // The synchronizer is final once completed: no lock needed to read it.
    out = sync->result;
    return AsyncResultWaitResultGot;
  } catch (const UnsupportedCommandException&) {
    // These three failures become a result instead of an exception, so one item the robot lacks
    // does not cost the whole map. Other exceptions pass through to the caller.
    return AsyncResultWaitResultUnavailable;
  } catch (const HttpForbiddenException&) {
    return AsyncResultWaitResultUnavailable;
  } catch (const HttpNotFoundException&) {
    return AsyncResultWaitResultUnavailable;
  }
}

CompositeMapGetter::Rectangle CompositeMapGetter::getKnownArea(lp::MapType mapType,
                                                               lp::MapKind mapKind) {
  const auto sync = newSync<Rectangle>();
  // The request is started outside waitAsyncResult_, so an exception thrown by this call itself is
  // not turned into "unavailable" but reaches the caller. The same holds for the other item
  // getters.
  argument_.client->asyncGetKnownArea(mapType, mapKind, sync->getCallback());
  Rectangle area;
  // Unavailable and cancelled both give a default rectangle. After a cancel the next check in
  // getCompositeMap stops the work, provided the callback keeps answering true.
  if (waitAsyncResult_(sync, area) != AsyncResultWaitResultGot) {
    return Rectangle();
  }
  return area;
}

boost::shared_ptr<MapLayer> CompositeMapGetter::getGridMapLayer(lp::MapKind mapKind,
                                                                const std::string& usage,
                                                                const Rectangle* area,
                                                                bool emptyOnFailure) {
  const boost::shared_ptr<GridMapLayer> layer = boost::make_shared<GridMapLayer>();
  // Type and usage are set before the request, so a layer returned empty on failure can still be
  // recognised.
  layer->setType(GridMapLayer::Type);
  layer->setUsage(usage);

  // A null area costs one more request, and that one asks for the explore map's area whatever
  // mapKind is. getCompositeMap passes its own area and so asks only once for both maps.
  const Rectangle mapArea =
      area ? *area : getKnownArea(lp::MapTypeBitmap8Bit, lp::MapKindExploreMap);
  const auto sync = newSync<lp::Map>();
  argument_.client->asyncGetMap(lp::MapTypeBitmap8Bit, mapArea, mapKind, sync->getCallback());
  lp::Map map;
  // An answer that arrived but holds no map is treated as a failure, before the accessors below
  // are used.
  if (waitAsyncResult_(sync, map) != AsyncResultWaitResultGot || !map.getImpl()) {
    return emptyOnFailure ? layer : boost::shared_ptr<MapLayer>();
  }

  const lp::Map::Vector2f& position = map.getMapPosition();
  // The map position has only x and y, so the origin is placed at height zero.
  layer->setOrigin(nubo::core::Location(position.x(), position.y(), 0.0));
  layer->setDimension(map.getMapDimension());
  layer->setResolution(map.getMapResolution());
  layer->mapData() = map.getMapData();
  return layer;
}

boost::shared_ptr<MapLayer> CompositeMapGetter::getLineMapLayer(ap::ArtifactUsage artifactUsage,
                                                                const std::string& usage,
                                                                bool emptyOnFailure) {
  const boost::shared_ptr<LineMapLayer> layer = boost::make_shared<LineMapLayer>();
  layer->setType(LineMapLayer::Type);
  layer->setUsage(usage);

  const auto sync = newSync<std::vector<nubo::core::Line> >();
  argument_.client->asyncGetLines(artifactUsage, sync->getCallback());
  std::vector<nubo::core::Line> received;
  if (waitAsyncResult_(sync, received) != AsyncResultWaitResultGot) {
    return emptyOnFailure ? layer : boost::shared_ptr<MapLayer>();
  }

  // Lines are keyed by their id text: ids 7, 9, 7 leave two entries, with "7" holding the third
  // line. The layer can therefore have fewer lines than were received.
  for (const nubo::core::Line& source : received) {
    Line line;
    // The robot's id, read as unsigned 32 bits: -1 becomes "4294967295".
    line.name = nubo::system::util::to_string(
        static_cast<unsigned int>(static_cast<std::uint32_t>(source.id())));
    line.start = nubo::core::Location(source.startP().x(), source.startP().y(), 0.0);
    line.end = nubo::core::Location(source.endP().x(), source.endP().y(), 0.0);
    // A later line with the same id replaces the earlier one.
    layer->lines()[line.name] = line;
  }
  return layer;
}

boost::shared_ptr<MapLayer> CompositeMapGetter::getPointsMapLayer(lp::MapKind mapKind,
                                                                  const std::string& usage,
                                                                  const Rectangle* area,
                                                                  bool emptyOnFailure) {
  const boost::shared_ptr<PointsMapLayer> layer = boost::make_shared<PointsMapLayer>();
  layer->setType(PointsMapLayer::Type);
  layer->setUsage(usage);

  const Rectangle mapArea =
      area ? *area : getKnownArea(lp::MapTypeBitmap8Bit, lp::MapKindExploreMap);
  const auto sync = newSync<lp::Map>();
  argument_.client->asyncGetMap(lp::MapTypePoints, mapArea, mapKind, sync->getCallback());
  lp::Map map;
  const bool got = waitAsyncResult_(sync, map) == AsyncResultWaitResultGot && map.getImpl();
  lp::PointsMap points;
  if (got) {
    points = lp::detail::map_caster<lp::PointsMap>::cast(map);
  }
  // `points` is still empty if the wait failed or the answer held no map, so this one check covers
  // those cases and a cast that yields no points map.
  if (!points.getImpl()) {
    return emptyOnFailure ? layer : boost::shared_ptr<MapLayer>();
  }

  const unsigned int count = points.size();
  layer->points().reserve(count);
  for (unsigned int i = 0; i < count; ++i) {
    layer->points().push_back(points[i]);
  }
  return layer;
}

boost::shared_ptr<MapLayer> CompositeMapGetter::getHomeDockPoseMapLayer() {
  const boost::shared_ptr<PoseMapLayer> layer = boost::make_shared<PoseMapLayer>();
  layer->setType(PoseMapLayer::Type);
  layer->setUsage("home_dock_pose");

  const auto sync = newSync<boost::optional<nubo::core::Pose> >();
  argument_.client->asyncGetHomePose(sync->getCallback());
  boost::optional<nubo::core::Pose> pose;
  // There are two ways to have no dock: the request is unavailable or cancelled, or it succeeds
  // with an empty optional. Both give a null layer, which getCompositeMap leaves out.
  if (waitAsyncResult_(sync, pose) != AsyncResultWaitResultGot || !pose) {
    return boost::shared_ptr<MapLayer>();
  }

  PoseEntry entry;
  entry.name = kHomeDock;
  entry.pose = *pose;
  layer->poses()[kHomeDock] = entry;
  return layer;
}

boost::shared_ptr<CompositeMap> CompositeMapGetter::getCompositeMap() {
  // Checked before the first item, so the callback hears nothing from a getter without a client.
  if (!argument_.client) {
    OperationFailException error("composite map getter has no client");
    error.Init(__FILE__, __func__, __LINE__);
    throw error;
  }

  const boost::shared_ptr<CompositeMap> map = boost::make_shared<CompositeMap>();
  CompositeMap::Layers& layers = map->maps();

  if (!checkAndSetItemInGetting_(kItemKnownArea)) {
    return boost::shared_ptr<CompositeMap>();
  }
  // If the area is unavailable, this is a default rectangle and the map requests below are still
  // sent with it.
  const Rectangle area = getKnownArea(lp::MapTypeBitmap8Bit, lp::MapKindExploreMap);

  if (!checkAndSetItemInGetting_(kItemExploreMap)) {
    return boost::shared_ptr<CompositeMap>();
  }
  // Added without a null check, which is sound only because the last argument is true; with false,
  // a failed request would put a null pointer in the list. The two line layers below rely on the
  // same.
  layers.push_back(getGridMapLayer(lp::MapKindExploreMap, "explore", &area, true));

  if (!checkAndSetItemInGetting_(kItemVirtualWalls)) {
    return boost::shared_ptr<CompositeMap>();
  }
  layers.push_back(getLineMapLayer(ap::ArtifactUsageVirtualWall, "virtual_walls", true));

  if (!checkAndSetItemInGetting_(kItemVirtualTracks)) {
    return boost::shared_ptr<CompositeMap>();
  }
  layers.push_back(getLineMapLayer(ap::ArtifactUsageVirtualTrack, "virtual_tracks", true));

  if (!checkAndSetItemInGetting_(kItemUwbMap)) {
    return boost::shared_ptr<CompositeMap>();
  }
  // Here a failure gives null and no layer. Later positions then shift: the home dock is at index
  // 4 after a points layer but at index 3 without one, so look layers up by usage, not by index.
  const boost::shared_ptr<MapLayer> points =
      getPointsMapLayer(lp::MapKindUwbMap, "pointsmap", &area, false);
  if (points) {
    layers.push_back(points);
  }

  if (!checkAndSetItemInGetting_(kItemHomeDockPose)) {
    return boost::shared_ptr<CompositeMap>();
  }
  const boost::shared_ptr<MapLayer> homeDock = getHomeDockPoseMapLayer();
  if (homeDock) {
    layers.push_back(homeDock);
  }

  // A cancel during the last waits ended those items early: report it
  // rather than hand out a partial map.
  if (callback_->isCompositeMapGetterCancelRequested()) {
    return boost::shared_ptr<CompositeMap>();
  }
  return map;
}

boost::shared_ptr<CompositeMap> CompositeMapGetter::getCompositeMap(std::string& errorText) {
  errorText.clear();
  try {
    const boost::shared_ptr<CompositeMap> map = getCompositeMap();
    // The throwing overload returns null only for a cancel, so no other cause has to be told apart
    // here.
    if (!map) {
      errorText = "canceled.";
    }
    return map;
  } catch (const std::exception& e) {
    errorText = e.what();
  } catch (...) {
    errorText = "unknown exception.";
  }
  return boost::shared_ptr<CompositeMap>();
}

}}}  // namespace nubo::robot_platforms::objects
