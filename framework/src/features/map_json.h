#ifndef NUBO_FEATURES_MAP_JSON_H
#define NUBO_FEATURES_MAP_JSON_H

#include <json/json.h>

#include "features/eyeshot_map_desc.h"
#include "features/location_provider/bitmap_map.h"
#include "features/location_provider/map.h"
#include "features/location_provider/point_pdf.h"
#include "features/location_provider/points_map.h"
#include "features/sparse_grid_map_2d.h"
#include "system/serialization/json/serializer.h"

// JSON forms of maps, as both wire protocols carry them.
//
// Writers start from null and add members by key; readers look members up
// through the conversion layer, so a missing member reads as a zero value and
// conversion failures are std::runtime_error. The forms' own failures are
// std::invalid_argument("value"), raised only for cell data: a missing or
// malformed byte array, or bitmap cells that do not fill the map's grid.
namespace nubo { namespace system { namespace serialization { namespace json {

// {"id": <unsigned>, "location": {"x", "y"}, "circular_error_probability":
// <real>, "tags": [<string>...]}; "tags" is always written. The location
// reads back with z = 0.
template <>
struct Serializer<nubo::features::location_provider::PointPDF> {
  static Json::Value serialize(const nubo::features::location_provider::PointPDF& point);
  static nubo::features::location_provider::PointPDF deserialize(const Json::Value& value);
};

// Written as {"points": [<point>...]} ([] when there are none), without the
// time stamp; an empty handle gives null. Read into a new points map with
// the time stamp of "timestamp" (unsigned, 0 when missing) and the points of
// "points" when it is an array (no points otherwise).
template <>
struct Serializer<nubo::features::location_provider::PointsMap> {
  static Json::Value serialize(const nubo::features::location_provider::PointsMap& map);
  static nubo::features::location_provider::PointsMap deserialize(const Json::Value& value);
};

// {"real_x", "real_y": <real>, "dimension_x", "dimension_y": <integer>,
//  "resolution": <real>, "map_data": <byte array>}, without the time stamp;
// an empty handle gives null. Read into a new bitmap map, with the time stamp
// of "timestamp" (unsigned, 0 when missing). A missing or malformed
// "map_data", a negative dimension, or cells that do not number exactly
// width * height throw std::invalid_argument("value").
template <>
struct Serializer<nubo::features::location_provider::BitmapMap> {
  static Json::Value serialize(const nubo::features::location_provider::BitmapMap& map);
  static nubo::features::location_provider::BitmapMap deserialize(const Json::Value& value);
};

// The bitmap form plus "type": 0 for a bitmap map, the points form plus
// "type": 1 for a points map; null for an empty handle or another type. A
// document whose "type" reads as 1 is read as a points map, any other as a
// bitmap map.
template <>
struct Serializer<nubo::features::location_provider::Map> {
  static Json::Value serialize(const nubo::features::location_provider::Map& map);
  static nubo::features::location_provider::Map deserialize(const Json::Value& value);
};

// {"tiles": [{"x": <integer>, "y": <integer>, "tile": <byte array>}...],
//  "resolution": <real>}; "tiles" is always written, in the grid's iteration
// order. Reading stores each tile in index order (a later tile replaces an
// earlier one at the same coordinates) and pads a short tile with the unset
// value or cuts a long one to exactly one tile of cells. A "tiles" member that
// is not an array gives no tiles; a missing or malformed "tile" throws
// std::invalid_argument("value").
template <>
struct Serializer<nubo::robot_platforms::objects::SparseGridMap2D<unsigned char, 32> > {
  typedef nubo::robot_platforms::objects::SparseGridMap2D<unsigned char, 32> Grid;
  static Json::Value serialize(const Grid& grid);
  static Grid deserialize(const Json::Value& value);
};

// {"eyeshot_map": <bitmap map>, "map_pose": <pose>, "map_robot_pose": <the
// same pose>}. The pose is read from "map_pose" when present, else from
// "map_robot_pose" when present, else it is the zero pose; a missing
// "eyeshot_map" throws std::invalid_argument("value") (it has no cells).
template <>
struct Serializer<nubo::robot_platforms::objects::EyeshotMapDesc> {
  static Json::Value serialize(const nubo::robot_platforms::objects::EyeshotMapDesc& desc);
  static nubo::robot_platforms::objects::EyeshotMapDesc deserialize(const Json::Value& value);
};

}}}}  // namespace nubo::system::serialization::json

#endif
