/*
 * Converts the layers of a composite map into the lines, explore map and points map that the
 * platform calls take, with the checks and failure texts around them. The templates behind
 * setCompositeMap call in here: checkExploreGrids runs before the first request, the conversions
 * as each layer is reached. Nothing here keeps state or sends a request itself.
 */
#include "nubo/robot_platforms/composite_map_application.h"

#include <limits>

#include "core/point.h"

namespace nubo { namespace robot_platforms { namespace detail {

namespace lp = nubo::features::location_provider;
namespace mo = nubo::robot_platforms::objects;

namespace {

// White space as the C locale's isspace knows it.
bool isCSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

std::int32_t lineIdOfName(const std::string& name) {
  std::string::size_type i = 0;
  while (i < name.size() && isCSpace(name[i])) {
    ++i;
  }
  bool negative = false;
  if (i < name.size() && (name[i] == '+' || name[i] == '-')) {
    negative = name[i] == '-';
    ++i;
  }
  // The magnitude, stopped at the first value beyond the range of the sign.
  const std::int64_t limit =
      negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
               : static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max());
  // 64 bits leave room for the one step past the limit before the clamp: "-2147483650" reaches
  // 2147483650, is cut to 2147483648 and returns as the lowest int.
  std::int64_t magnitude = 0;
  for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
    magnitude = magnitude * 10 + (name[i] - '0');
    if (magnitude >= limit) {
      magnitude = limit;
      break;
    }
  }
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::vector<nubo::core::Line> robotLinesOf(const mo::LineMapLayer& layer) {
  std::vector<nubo::core::Line> lines;
  lines.reserve(layer.lines().size());
  for (const auto& entry : layer.lines()) {
    const mo::Line& line = entry.second;
    // Ids follow the names alone: "12 north" gives 12, "3a" and "3b" both give 3, and "door" gives
    // 0.
    lines.push_back(nubo::core::Line(
        nubo::core::Point(static_cast<float>(line.start.x()), static_cast<float>(line.start.y())),
        nubo::core::Point(static_cast<float>(line.end.x()), static_cast<float>(line.end.y())),
        lineIdOfName(line.name)));
  }
  return lines;
}

bool gridCellsMatchDimension(const mo::GridMapLayer& layer) {
  const Eigen::Vector2i& dimension = layer.getDimension();
  // Tested before the casts, since a negative side would wrap to a huge unsigned value: -1 x -1
  // would multiply to 1 and match a layer of one cell.
  if (dimension.x() < 0 || dimension.y() < 0) {
    return false;
  }
  // Widened before multiplying, as 65536 x 65536 does not fit an int. A 0 x 0 layer without cells
  // matches.
  const std::uint64_t cells =
      static_cast<std::uint64_t>(dimension.x()) * static_cast<std::uint64_t>(dimension.y());
  return cells == static_cast<std::uint64_t>(layer.mapData().size());
}

void checkExploreGrids(const mo::CompositeMap& map) {
  for (const boost::shared_ptr<mo::MapLayer>& layer : map.maps()) {
    // The layers setGridMap sends: a grid object under the grid type text.
    if (!layer || layer->getType() != mo::GridMapLayer::Type) continue;
    const boost::shared_ptr<mo::GridMapLayer> grid =
        boost::dynamic_pointer_cast<mo::GridMapLayer>(layer);
    // Same class and usage test as in setGridMap, so a grid that would not be sent cannot stop the
    // application.
    if (grid && grid->getUsage() == "explore" && !gridCellsMatchDimension(*grid)) {
      throw OperationFailException("grid cells do not match the dimension of layer " +
                                   layerText(*grid));
    }
  }
}

lp::Map exploreMapOf(const mo::GridMapLayer& layer) {
  lp::BitmapMap map = lp::BitmapMap::createMap();
  const float x = static_cast<float>(layer.getOrigin().x());
  const float y = static_cast<float>(layer.getOrigin().y());
  const Eigen::Vector2i& dimension = layer.getDimension();
  const Eigen::Vector2f& resolution = layer.getResolution();
  map.getMapPosition() = lp::Map::Vector2f(x, y);
  map.getMapDimension() = dimension;
  map.getMapResolution() = resolution;
  // The area starts at the origin and spans cells times resolution: 200 x 100 cells at 0.05 cover
  // 10 x 5.
  map.getMapArea() = ApplicationRectangle(x, y, static_cast<float>(dimension.x()) * resolution.x(),
                                          static_cast<float>(dimension.y()) * resolution.y());
  map.getMapData() = layer.mapData();
  return map;
}

lp::Map pointsMapOf(const mo::PointsMapLayer& layer) {
  lp::PointsMap map = lp::PointsMap::createMap(0);
  const std::vector<lp::PointPDF>& points = layer.points();
  // Sized first, because the loop assigns to existing elements.
  map.resize(static_cast<unsigned int>(points.size()));
  for (unsigned int i = 0; i < points.size(); ++i) {
    map[i] = points[i];
  }
  return map;
}

// A layer named "hall" with usage "explore" reads "hall (explore)"; without a name it reads
// "explore".
std::string layerText(const mo::MapLayer& layer) {
  if (layer.getName().empty()) {
    return layer.getUsage();
  }
  return layer.getName() + " (" + layer.getUsage() + ")";
}

}}}  // namespace nubo::robot_platforms::detail
