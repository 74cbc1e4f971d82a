/*
 * Converts maps to and from their JSON forms, one pair of functions for each map type. The forms
 * nest: the eyeshot description contains a bitmap map, a points map is a list of points, and the
 * general map form picks the points or the bitmap form by its "type" member. Writers take the
 * cells through the map's implementation handle, so they test that handle first. Readers convert
 * the members they need and only then return the new object, so a failure reaches the caller as an
 * exception and no half-read map gets out.
 */
#include "features/map_json.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/core_json.h"
#include "system/serialization/json/json_convert.h"
#include "system/serialization/json/json_helpers.h"

namespace nubo { namespace system { namespace serialization { namespace json {

namespace {

namespace lp = nubo::features::location_provider;

typedef std::vector<unsigned char> Bytes;
typedef nubo::robot_platforms::objects::SparseGridMap2D<unsigned char, 32> Grid;

[[noreturn]] void badValue() { throw std::invalid_argument("value"); }

// The number of elements of an array member: 0 for null (a missing member);
// any other kind of value that is not an array fails the way an element
// lookup on it does.
Json::ArrayIndex arraySize(const Json::Value& v) {
  if (v.isNull()) return 0;
  element(v, 0);  // throws std::runtime_error for a value that is not an array
  return v.size();
}

// The bitmap form of any map implementation; for a points map this is its
// rasterised grid.
Json::Value bitmapForm(lp::detail::MapImpl& map) {
  // Works through the base implementation, so both BitmapMap and the general Map writer can share
  // it. The "type" member is left out here because only the Map writer adds one.
  const lp::Map::Vector2f position = map.getMapPosition();
  const lp::Map::Vector2i dimension = map.getMapDimension();
  const lp::Map::Vector2f resolution = map.getMapResolution();
  Json::Value value;
  value["real_x"] = static_cast<double>(position[0]);
  value["real_y"] = static_cast<double>(position[1]);
  value["dimension_x"] = dimension[0];
  value["dimension_y"] = dimension[1];
  // One number stands for both axes: the first component is written, and the bitmap reader passes
  // a single resolution to setMapData.
  value["resolution"] = static_cast<double>(resolution[0]);
  value["map_data"] = Serializer<Bytes>::serialize(map.getMapData());
  return value;
}

}  // namespace

// PointPDF

Json::Value Serializer<lp::PointPDF>::serialize(const lp::PointPDF& point) {
  Json::Value value;
  value["id"] = static_cast<unsigned int>(point.id);
  value["location"] = Serializer<nubo::core::Location>::serialize(point.location);
  value["circular_error_probability"] = static_cast<double>(point.circularErrorProbability);
  // Starts as an array rather than null, so a point without tags still writes [] for "tags".
  Json::Value tags(Json::arrayValue);
  for (const std::string& tag : point.tags) tags.append(tag);
  value["tags"] = tags;
  return value;
}

lp::PointPDF Serializer<lp::PointPDF>::deserialize(const Json::Value& value) {
  lp::PointPDF point;
  point.id = toUInt(member(value, "id"));
  point.location = Serializer<nubo::core::Location>::deserialize(member(value, "location"));
  point.circularErrorProbability = toFloat(member(value, "circular_error_probability"));
  const Json::Value& tags = member(value, "tags");
  // A "tags" member of the wrong kind, such as a number, fails the whole point here, while a
  // missing one gives a count of 0 and an empty list.
  const Json::ArrayIndex count = arraySize(tags);
  point.tags.reserve(count);
  for (Json::ArrayIndex i = 0; i < count; ++i) point.tags.push_back(toString(element(tags, i)));
  return point;
}

// PointsMap

Json::Value Serializer<lp::PointsMap>::serialize(const lp::PointsMap& map) {
  // Must come before size() and the indexing below, which need an implementation behind the
  // handle.
  if (!map.getImpl()) return Json::Value();
  Json::Value points(Json::arrayValue);
  const unsigned int count = map.size();
  for (unsigned int i = 0; i < count; ++i)
    points.append(Serializer<lp::PointPDF>::serialize(map[i]));
  Json::Value value;
  value["points"] = points;
  return value;
}

lp::PointsMap Serializer<lp::PointsMap>::deserialize(const Json::Value& value) {
  const unsigned long long timestamp = toUInt(member(value, "timestamp"));
  lp::PointsMap map = lp::PointsMap::createMap(timestamp);
  const Json::Value& points = member(value, "points");
  // More lenient than the tags of a point: a "points" member of the wrong kind is not an error and
  // leaves the new map as created.
  if (points.isArray()) {
    const Json::ArrayIndex count = points.size();
    // The map gets its full size first, because the loop assigns to existing slots by index
    // instead of appending.
    map.resize(count);
    for (Json::ArrayIndex i = 0; i < count; ++i) {
      map[i] = Serializer<lp::PointPDF>::deserialize(element(points, i));
    }
  }
  return map;
}

// BitmapMap

Json::Value Serializer<lp::BitmapMap>::serialize(const lp::BitmapMap& map) {
  if (!map.getImpl()) return Json::Value();
  return bitmapForm(*map.getImpl());
}

lp::BitmapMap Serializer<lp::BitmapMap>::deserialize(const Json::Value& value) {
  const int width = toInt(member(value, "dimension_x"));
  const int height = toInt(member(value, "dimension_y"));
  const float x = toFloat(member(value, "real_x"));
  const float y = toFloat(member(value, "real_y"));
  const float resolution = toFloat(member(value, "resolution"));
  Bytes cells = Serializer<Bytes>::deserialize(member(value, "map_data"));
  const unsigned long long timestamp = toUInt(member(value, "timestamp"));
  // Every reader of the cells indexes them by the dimension, so cells that do
  // not fill the grid exactly are refused, as they are from a stream.
  if (width < 0 || height < 0 ||
      static_cast<std::uint64_t>(cells.size()) !=
          static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height)) {
    // The sign tests are needed as well as the product: as unsigned 64-bit values, -2 times -3
    // wraps round to 6, so six cells would match. The widening comes before the multiplication
    // because 65536 by 65536 is 4294967296, which does not fit in 32 bits. A 4 by 3 map passes
    // with exactly 12 cells.
    badValue();
  }
  lp::BitmapMap map = lp::BitmapMap::createMap();
  // The cells are moved out here, so their count has to be checked before this call.
  map.setMapData(x, y, width, height, resolution, std::move(cells), timestamp);
  return map;
}

// Map

Json::Value Serializer<lp::Map>::serialize(const lp::Map& map) {
  if (!map.getImpl()) return Json::Value();
  switch (map.getMapType()) {
    case lp::MapTypeBitmap8Bit: {
      Json::Value value = bitmapForm(*map.getImpl());
      value["type"] = static_cast<int>(lp::MapTypeBitmap8Bit);
      return value;
    }
    case lp::MapTypePoints: {
      // The general handle is cast to a points handle to reach the single points; bitmapForm would
      // give only their rasterised grid.
      const lp::PointsMap points = lp::detail::map_caster<lp::PointsMap>::cast(map);
      if (!points.getImpl()) return Json::Value();  // claims to be points, holds none
      Json::Value value = Serializer<lp::PointsMap>::serialize(points);
      // Added after the points form is complete, so the nested writer needs no knowledge of
      // "type".
      value["type"] = static_cast<int>(lp::MapTypePoints);
      return value;
    }
  }
  return Json::Value();
}

lp::Map Serializer<lp::Map>::deserialize(const Json::Value& value) {
  const Json::Value& type = member(value, "type");
  // Only the points value is singled out. A missing type, 0 or an unlisted number such as 7 all go
  // to the bitmap reader, which then demands cells that fill the grid.
  if (!type.isNull() && toInt(type) == static_cast<int>(lp::MapTypePoints)) {
    return Serializer<lp::PointsMap>::deserialize(value);
  }
  return Serializer<lp::BitmapMap>::deserialize(value);
}

// SparseGridMap2D

Json::Value Serializer<Grid>::serialize(const Grid& grid) {
  Json::Value tiles(Json::arrayValue);
  for (const Grid::Tiles::value_type& entry : grid.tiles()) {
    Json::Value tile;
    tile["x"] = entry.first[0];
    tile["y"] = entry.first[1];
    tile["tile"] = Serializer<Bytes>::serialize(entry.second);
    tiles.append(tile);
  }
  Json::Value value;
  value["tiles"] = tiles;
  value["resolution"] = static_cast<double>(grid.resolution());
  return value;
}

Grid Serializer<Grid>::deserialize(const Json::Value& value) {
  // The grid is built with its resolution, so this member is converted first, and a bad one fails
  // the read even when there are no tiles.
  Grid grid(toFloat(member(value, "resolution")));
  const Json::Value& tiles = member(value, "tiles");
  if (!tiles.isArray()) return grid;
  for (Json::ArrayIndex i = 0; i < tiles.size(); ++i) {
    const Json::Value& entry = element(tiles, i);
    const int x = toInt(member(entry, "x"));
    const int y = toInt(member(entry, "y"));
    const Bytes bytes = Serializer<Bytes>::deserialize(member(entry, "tile"));
    // Exactly one tile of cells: padded with the unset value, or cut.
    Grid::Tile cells(Grid::kTileCells, grid.unsetValue());
    // The smaller of the two sizes bounds the copy on both sides: a tile three bytes short keeps
    // the unset value in its last three cells, and a longer one loses its tail.
    std::copy_n(bytes.begin(), std::min(bytes.size(), Grid::kTileCells), cells.begin());
    // Indexing creates the tile when its coordinates are new. The swap then puts the cells in
    // place, and any earlier contents are dropped with the local tile.
    grid.tiles()[Grid::TileIndex(x, y)].swap(cells);
  }
  return grid;
}

// EyeshotMapDesc

Json::Value Serializer<nubo::robot_platforms::objects::EyeshotMapDesc>::serialize(
    const nubo::robot_platforms::objects::EyeshotMapDesc& desc) {
  Json::Value value;
  value["eyeshot_map"] = Serializer<lp::BitmapMap>::serialize(desc.map);
  const Json::Value pose = Serializer<nubo::core::Pose>::serialize(desc.pose);
  value["map_pose"] = pose;
  value["map_robot_pose"] = pose;
  return value;
}

nubo::robot_platforms::objects::EyeshotMapDesc
Serializer<nubo::robot_platforms::objects::EyeshotMapDesc>::deserialize(const Json::Value& value) {
  nubo::robot_platforms::objects::EyeshotMapDesc desc;
  desc.map = Serializer<lp::BitmapMap>::deserialize(member(value, "eyeshot_map"));
  // Presence is tested explicitly because a missing member reads as zero values, which could not
  // be told from a real pose at the origin. When both members are there, "map_robot_pose" is not
  // looked at.
  if (hasMember(value, "map_pose")) {
    desc.pose = Serializer<nubo::core::Pose>::deserialize(member(value, "map_pose"));
  } else if (hasMember(value, "map_robot_pose")) {
    desc.pose = Serializer<nubo::core::Pose>::deserialize(member(value, "map_robot_pose"));
  }
  return desc;
}

}}}}  // namespace nubo::system::serialization::json
