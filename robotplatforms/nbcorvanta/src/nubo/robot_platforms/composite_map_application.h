#ifndef NUBO_ROBOT_PLATFORMS_COMPOSITE_MAP_APPLICATION_H
#define NUBO_ROBOT_PLATFORMS_COMPOSITE_MAP_APPLICATION_H

// Applying a composite map to a robot, once for both platform facades: the
// rules are function templates over the platform class P, which calls back
// into P's own operations:
//   bool setPose(const Pose&)
//   bool setMap(const Map&, MapType, MapKind, bool partially)
//   Rectangle getKnownArea(MapType, MapKind)
//   Map getMap(MapType, Rectangle, MapKind)
//   bool setHomePose(Pose)
//   bool clearWalls()            bool addWalls(const std::vector<Line>&)
//   bool clearLines(ArtifactUsage)
//   bool addLines(ArtifactUsage, const std::vector<Line>&)
//
// setCompositeMap sets the pose, applies every layer the robot understands
// in the map's list order (not by kind), then makes one map request as a
// barrier: it returns once the robot has answered a request sent after all
// of the application's requests. The layers, by type text and usage:
//   grid "explore"            the explore map (kind 0), its geometry from
//                             the layer's fields
//   line "virtual_walls"      clear the walls, then add the layer's lines
//   line "virtual_tracks"     clear the tracks, then add the layer's lines
//   points "pointsmap"        the UWB points map (kind 20, partial)
//   pose "home_dock_pose"     the home pose from the entry "home_dock"
// Anything else, a null entry and a layer whose object is not of the class
// its type text names are skipped without a request. A line's id is the
// number its name starts with, as atoi reads it, clamped to the int range.
//
// Failures (nothing applied before one is undone):
// - an explore grid whose cell count is not its width x height cannot be
//   applied: OperationFailException naming the layer, found before anything
//   is sent, so that the robot receives no part of such a map;
// - the robot refuses the pose: OperationFailException "set pose refused",
//   nothing else is sent;
// - the robot refuses the explore grid (setMap false) or the walls (addWalls
//   false): OperationFailException naming the layer; a false from
//   clearWalls only skips adding the walls;
// - exceptions of the pose, the grid and the walls pass to the caller and
//   end the application there;
// - the tracks, the points map and an unsupported home pose are optional on
//   a robot: their failures are dropped and the application goes on;
// - the barrier tries again after OperationFailException, at most
//   kCompositeMapBarrierTries times in all with kCompositeMapBarrierPause
//   between two tries, then lets the last one through; any other exception
//   passes at once.
//
// The barrier's area is the robot's known explore area, asked for once per
// process and platform class (the first barrier that gets one keeps it; a
// failed request keeps nothing, so the next barrier asks again) and reused
// by every later application, on any robot. While one thread fetches it,
// other threads entering the barrier for the same class wait for it.
// Otherwise the templates keep no state and run on the calling thread.

#include <chrono>
#include <cstdint>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include <boost/pointer_cast.hpp>
#include <boost/shared_ptr.hpp>

#include "core/exceptions.h"
#include "core/line.h"
#include "core/pose.h"
#include "core/rectangle.h"
#include "features/artifact_provider/artifact_usage.h"
#include "features/location_provider/bitmap_map.h"
#include "features/location_provider/map.h"
#include "features/location_provider/map_types.h"
#include "features/location_provider/points_map.h"
#include "nubo/robot_platforms/objects/composite_map.h"

namespace nubo { namespace robot_platforms {

// How often the barrier asks before an operation failure reaches the caller,
// and how long it pauses between two tries.
const int kCompositeMapBarrierTries = 10;
const std::chrono::milliseconds kCompositeMapBarrierPause(200);

// The barrier's pause between two tries for platform class P. A
// specialisation may observe or replace it (tests do, so as not to sleep).
template <class P>
struct CompositeMapBarrierPause {
  static void pause(std::chrono::milliseconds length) { std::this_thread::sleep_for(length); }
};

namespace detail {

typedef nubo::core::detail::_Rectangle<Eigen::Matrix<float, 2, 1, 0, 2, 1> > ApplicationRectangle;

// The id a line's name gives: leading white space skipped, an optional sign,
// the decimal digits up to the first other character (0 without any), and a
// number beyond the int range clamped to it.
std::int32_t lineIdOfName(const std::string& name);

// The layer's lines as the robot takes them, in key order: the id from each
// line's name, the points as floats; z and metadata are dropped.
std::vector<nubo::core::Line> robotLinesOf(
    const nubo::robot_platforms::objects::LineMapLayer& layer);

// Whether the layer holds exactly width x height cells.
bool gridCellsMatchDimension(const nubo::robot_platforms::objects::GridMapLayer& layer);

// OperationFailException naming the first explore grid of the map whose
// cells do not match its dimension; nothing for a map without one.
void checkExploreGrids(const nubo::robot_platforms::objects::CompositeMap& map);

// The explore map of a grid layer: position, dimension, resolution, area
// and a copy of the cells.
nubo::features::location_provider::Map exploreMapOf(
    const nubo::robot_platforms::objects::GridMapLayer& layer);

// The points map of a points layer (time stamp 0).
nubo::features::location_provider::Map pointsMapOf(
    const nubo::robot_platforms::objects::PointsMapLayer& layer);

// How failure texts name a layer: its usage, with its name when it has one.
std::string layerText(const nubo::robot_platforms::objects::MapLayer& layer);

}  // namespace detail

template <class P>
void setGridMap(P* platform, boost::shared_ptr<objects::MapLayer> layer);
template <class P>
void setLineMap(P* platform, boost::shared_ptr<objects::MapLayer> layer);
template <class P>
void setPoseMapLayer(P* platform, boost::shared_ptr<objects::MapLayer> layer);
template <class P>
void setPointsMap(P* platform, boost::shared_ptr<objects::MapLayer> layer);
template <class P>
void waitingUntilDone(P* platform);

// The entry point: see the top of this file.
template <class P>
void setCompositeMap(P* platform, const objects::CompositeMap& map, const nubo::core::Pose& pose) {
  detail::checkExploreGrids(map);
  if (!platform->setPose(pose)) {
    throw OperationFailException("set pose refused");
  }
  for (const boost::shared_ptr<objects::MapLayer>& layer : map.maps()) {
    if (!layer) {
      continue;
    }
    const std::string& type = layer->getType();
    if (type == objects::GridMapLayer::Type) {
      setGridMap<P>(platform, layer);
    } else if (type == objects::LineMapLayer::Type) {
      setLineMap<P>(platform, layer);
    } else if (type == objects::PoseMapLayer::Type) {
      setPoseMapLayer<P>(platform, layer);
    } else if (type == objects::PointsMapLayer::Type) {
      setPointsMap<P>(platform, layer);
    }
  }
  waitingUntilDone<P>(platform);
}

template <class P>
void setGridMap(P* platform, boost::shared_ptr<objects::MapLayer> layer) {
  const boost::shared_ptr<objects::GridMapLayer> grid =
      boost::dynamic_pointer_cast<objects::GridMapLayer>(layer);
  if (!grid || grid->getUsage() != "explore") {
    return;
  }
  if (!platform->setMap(detail::exploreMapOf(*grid),
                        nubo::features::location_provider::MapTypeBitmap8Bit,
                        nubo::features::location_provider::MapKindExploreMap, false)) {
    throw OperationFailException("set map refused for layer " + detail::layerText(*grid));
  }
}

template <class P>
void setLineMap(P* platform, boost::shared_ptr<objects::MapLayer> layer) {
  const boost::shared_ptr<objects::LineMapLayer> lines =
      boost::dynamic_pointer_cast<objects::LineMapLayer>(layer);
  if (!lines) {
    return;
  }
  const std::string& usage = lines->getUsage();
  if (usage == "virtual_walls") {
    const std::vector<nubo::core::Line> walls = detail::robotLinesOf(*lines);
    if (platform->clearWalls() && !platform->addWalls(walls)) {
      throw OperationFailException("add walls refused for layer " + detail::layerText(*lines));
    }
  } else if (usage == "virtual_tracks") {
    const std::vector<nubo::core::Line> tracks = detail::robotLinesOf(*lines);
    try {
      if (platform->clearLines(nubo::features::artifact_provider::ArtifactUsageVirtualTrack)) {
        platform->addLines(nubo::features::artifact_provider::ArtifactUsageVirtualTrack, tracks);
      }
    } catch (const std::exception&) {
      // Tracks are optional on a robot: the application goes on.
    }
  }
}

template <class P>
void setPoseMapLayer(P* platform, boost::shared_ptr<objects::MapLayer> layer) {
  const boost::shared_ptr<objects::PoseMapLayer> poses =
      boost::dynamic_pointer_cast<objects::PoseMapLayer>(layer);
  if (!poses || poses->getUsage() != "home_dock_pose") {
    return;
  }
  const auto entry = poses->poses().find("home_dock");
  if (entry == poses->poses().end()) {
    return;
  }
  try {
    platform->setHomePose(entry->second.pose);
  } catch (const UnsupportedCommandException&) {
    // A robot without a home pose: the application goes on.
  }
}

template <class P>
void setPointsMap(P* platform, boost::shared_ptr<objects::MapLayer> layer) {
  const boost::shared_ptr<objects::PointsMapLayer> points =
      boost::dynamic_pointer_cast<objects::PointsMapLayer>(layer);
  if (!points || points->getUsage() != "pointsmap") {
    return;
  }
  const nubo::features::location_provider::Map map = detail::pointsMapOf(*points);
  try {
    platform->setMap(map, nubo::features::location_provider::MapTypePoints,
                     nubo::features::location_provider::MapKindUwbMap, true);
  } catch (const std::exception&) {
    // A robot without a UWB map: the application goes on.
  }
}

template <class P>
void waitingUntilDone(P* platform) {
  for (int attempt = 1;; ++attempt) {
    try {
      // Filled by the first barrier of the process for P that gets an
      // answer; a throw leaves it empty for the next one.
      static const detail::ApplicationRectangle area =
          platform->getKnownArea(nubo::features::location_provider::MapTypeBitmap8Bit,
                                 nubo::features::location_provider::MapKindExploreMap);
      platform->getMap(nubo::features::location_provider::MapTypeBitmap8Bit, area,
                       nubo::features::location_provider::MapKindExploreMap);
      return;
    } catch (const OperationFailException&) {
      if (attempt >= kCompositeMapBarrierTries) {
        throw;
      }
    }
    CompositeMapBarrierPause<P>::pause(kCompositeMapBarrierPause);
  }
}

}}  // namespace nubo::robot_platforms

#endif
