/*
 * Checks how map values turn into JSON and back: points maps, bitmaps, a map handle that holds
 * either kind, sparse grids and eyeshot descriptions. The ValueEq specializations at the top
 * define equality by content, small builders make values and their expected documents, and the
 * tests feed both into tables of named cases. Writing and reading are tested apart because they
 * are not mirror images: the writer drops time stamps and a point's z, while the reader accepts a
 * time stamp, pads or cuts tiles and fills in missing members. The round trips therefore use
 * values that lose nothing on the way.
 */
#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <json/json.h>

#include "core/core_json.h"
#include "features/map_json.h"
#include "json_form_cases.h"
#include "system/serialization/json/json_helpers.h"
#include "system/util/base64.h"

namespace js = nubo::system::serialization::json;
namespace nt = nubo::testing;
namespace lp = nubo::features::location_provider;
using nt::byteArray;
using nt::oversizedStream;
using nt::parseJson;
using nt::ReadError;
using nubo::core::Location;
using nubo::core::Pose;
using nubo::core::Rotation;
using nubo::robot_platforms::objects::EyeshotMapDesc;
using Bytes = std::vector<unsigned char>;
using Grid = nubo::robot_platforms::objects::SparseGridMap2D<unsigned char, 32>;

namespace nubo { namespace testing {

// Compares the error probability with plain == and no tolerance, so a case passes only if the
// reader yields the same float. Tags must match in order as well as in content.
template <>
struct ValueEq<lp::PointPDF> {
  static bool equal(const lp::PointPDF& a, const lp::PointPDF& b) {
    return a.id == b.id && a.location == b.location &&
           a.circularErrorProbability == b.circularErrorProbability && a.tags == b.tags;
  }
};
// Includes the time stamp in the comparison, although the writer leaves it out. A points map with
// a nonzero stamp can thus be an expected read result but cannot survive a round trip.
template <>
struct ValueEq<lp::PointsMap> {
  static bool equal(const lp::PointsMap& a, const lp::PointsMap& b) {
    // An empty handle equals only another empty handle, so it differs from a map that exists but
    // holds no points. Returning here also keeps the accessors below from being called on an empty
    // handle.
    if (!a.getImpl() || !b.getImpl()) return !a.getImpl() && !b.getImpl();
    if (a.getMapTimestamp() != b.getMapTimestamp() || a.size() != b.size()) return false;
    // The sizes were found equal above, so one index is valid for both maps.
    for (unsigned int i = 0; i < a.size(); ++i)
      if (!ValueEq<lp::PointPDF>::equal(a[i], b[i])) return false;
    return true;
  }
};
template <>
struct ValueEq<lp::BitmapMap> {
  static bool equal(const lp::BitmapMap& a, const lp::BitmapMap& b) {
    if (!a.getImpl() || !b.getImpl()) return !a.getImpl() && !b.getImpl();
    // Dimensions and cells are compared separately, since a 3 x 2 and a 2 x 3 bitmap can hold the
    // same six bytes.
    return a.getMapType() == b.getMapType() && a.getMapPosition() == b.getMapPosition() &&
           a.getMapDimension() == b.getMapDimension() &&
           a.getMapResolution() == b.getMapResolution() && a.getMapData() == b.getMapData() &&
           a.getMapTimestamp() == b.getMapTimestamp();
  }
};
template <>
struct ValueEq<lp::Map> {
  static bool equal(const lp::Map& a, const lp::Map& b) {
    if (!a.getImpl() || !b.getImpl()) return !a.getImpl() && !b.getImpl();
    // The kinds must agree before any cast, because the branch below looks at the type of a alone
    // and then casts both handles to it.
    if (a.getMapType() != b.getMapType()) return false;
    if (a.getMapType() == lp::MapTypePoints)
      return ValueEq<lp::PointsMap>::equal(lp::detail::map_caster<lp::PointsMap>::cast(a),
                                           lp::detail::map_caster<lp::PointsMap>::cast(b));
    // Whatever is not a points map is compared as a bitmap, which matches the reader cases where a
    // missing or unknown type gives a bitmap.
    return ValueEq<lp::BitmapMap>::equal(lp::detail::map_caster<lp::BitmapMap>::cast(a),
                                         lp::detail::map_caster<lp::BitmapMap>::cast(b));
  }
};
template <>
struct ValueEq<Grid> {
  // Tiles are compared with their stored length, so a tile of three bytes is not equal to the same
  // three bytes padded to a full tile. The reader cases rely on this to see the padding.
  static bool equal(const Grid& a, const Grid& b) {
    return a.resolution() == b.resolution() && a.unsetValue() == b.unsetValue() &&
           a.tiles() == b.tiles();
  }
};
template <>
struct ValueEq<EyeshotMapDesc> {
  // The map is a handle, so it goes through the content comparison above instead of its own
  // operator.
  static bool equal(const EyeshotMapDesc& a, const EyeshotMapDesc& b) {
    return ValueEq<lp::BitmapMap>::equal(a.map, b.map) && a.pose == b.pose;
  }
};

}}  // namespace nubo::testing

namespace {

lp::PointPDF point(unsigned int id, const Location& location, float cep,
                   const std::vector<std::string>& tags) {
  lp::PointPDF p;
  p.id = id;
  p.location = location;
  p.circularErrorProbability = cep;
  p.tags = tags;
  return p;
}

lp::PointsMap pointsMap(unsigned long long timestamp, const std::vector<lp::PointPDF>& points) {
  lp::PointsMap map = lp::PointsMap::createMap(timestamp);
  // The map must be resized before the loop, which assigns to existing elements by index and does
  // not append.
  map.resize(static_cast<unsigned int>(points.size()));
  for (unsigned int i = 0; i < points.size(); ++i) map[i] = points[i];
  return map;
}

// Builds a bitmap handle that is not empty even for 0 x 0 with no cells, which the tests keep
// apart from a default lp::BitmapMap(). For reads and round trips, callers pass width times height
// cells, such as 6 for 3 x 2.
lp::BitmapMap bitmap(float x, float y, int width, int height, float resolution, const Bytes& cells,
                     unsigned long long timestamp) {
  lp::BitmapMap map = lp::BitmapMap::createMap();
  map.setMapData(x, y, width, height, resolution, cells, timestamp);
  return map;
}

Grid grid(float resolution, const std::vector<std::tuple<int, int, Bytes> >& tiles) {
  Grid g(resolution);
  // Tiles are stored directly in the container, with whatever length the caller gives, so writer
  // cases can use tiles of three bytes or none. A repeated index would overwrite the earlier tile.
  for (const auto& t : tiles)
    g.tiles()[Grid::TileIndex(std::get<0>(t), std::get<1>(t))] = std::get<2>(t);
  return g;
}

const Bytes kCells = {0, 255, 7, 7, 7, 7};  // a 3 x 2 grid
// The z of 3 is there to be lost: the written document has no z, and reading it back is expected
// to give z = 0.
const lp::PointPDF kPoint = point(7, Location(1, 2, 3), 0.5f, {});
// The id lies above 2147483647, so passing it through a signed 32-bit integer would spoil it. The
// empty tag must be kept as an element, and z is already 0, so this point can make a round trip.
const lp::PointPDF kTaggedPoint = point(4000000000u, Location(-0.25, 8, 0), 1.5f, {"dock", ""});
// These components are sums of powers of two and so exact in binary, which keeps rounding out of
// the pose comparisons.
const Pose kPose(Location(1.5, -2.25, 3), Rotation(0.5, -0.125, 4));

// The point's document, with the id as the unsigned JSON integer the writer
// makes.
Json::Value pointJson(unsigned int id, const std::string& rest) {
  Json::Value v = parseJson(rest);
  v["id"] = id;
  return v;
}

// Has no z member although kPoint has z = 3; the writer case compares the two directly.
const Json::Value kPointJson = pointJson(
    7, R"({"location": {"x": 1.0, "y": 2.0}, "circular_error_probability": 0.5, "tags": []})");
const Json::Value kTaggedPointJson = pointJson(4000000000u, R"({"location": {"x": -0.25, "y": 8.0},
                               "circular_error_probability": 1.5, "tags": ["dock", ""]})");

// The common starting document for bitmap cases. It has neither "timestamp" nor "type", so that
// tests can add them, or replace a valid member with a bad one, through withMember.
Json::Value bitmapJson() {
  Json::Value v = parseJson(R"({"real_x": -1.5, "real_y": 2.0, "dimension_x": 3,
                                "dimension_y": 2, "resolution": 0.25})");
  v["map_data"] = byteArray(kCells);
  return v;
}

// Takes the document by value, so the caller's copy stays unchanged and calls can be nested to set
// several members. An existing key is replaced, and a null document becomes an object on its first
// assignment.
Json::Value withMember(Json::Value v, const char* key, const Json::Value& member) {
  v[key] = member;
  return v;
}

Json::Value pointsJson(const std::vector<Json::Value>& points) {
  // Starting from an explicit array makes an empty list come out as [] and not as null.
  Json::Value list(Json::arrayValue);
  for (const Json::Value& p : points) list.append(p);
  return withMember(Json::Value(), "points", list);
}

Json::Value tileJson(int x, int y, const Json::Value& tile) {
  Json::Value v;
  v["x"] = x;
  v["y"] = y;
  v["tile"] = tile;
  return v;
}

// The resolution is a Json::Value so that each case picks its number type, for example the integer
// 1 or a widened float.
Json::Value gridJson(const std::vector<Json::Value>& tiles, const Json::Value& resolution) {
  Json::Value list(Json::arrayValue);
  for (const Json::Value& t : tiles) list.append(t);
  Json::Value v;
  v["tiles"] = list;
  v["resolution"] = resolution;
  return v;
}

Bytes filled(size_t n, unsigned char first) {
  // The filler is nonzero so that padding shows: after filled(1000, 9) is read, the bytes from
  // index 1000 on must be 0. The first byte tells tiles apart, and the check below allows n = 0.
  Bytes b(n, 0x5A);
  if (n > 0) b[0] = first;
  return b;
}

// A whole tile whose first cell is `first`, every other cell unset.
Bytes tileStartingWith(unsigned char first) {
  Bytes b(Grid::kTileCells, 0);
  b[0] = first;
  return b;
}

}  // namespace

TEST(MapJsonTest, Writers) {
  // The stamp of 99 would show up as an extra member if the writer stopped leaving it out.
  const lp::BitmapMap kBitmap = bitmap(-1.5f, 2, 3, 2, 0.25f, kCells, 99);
  // The expected pose comes from the Pose serializer itself, so the eyeshot case checks where the
  // pose is placed and not how it is formatted.
  const Json::Value poseJson = js::Serializer<Pose>::serialize(kPose);
  // An empty handle is written as null, while a points map without points is written as an object
  // with an empty list. The map handle adds "type", 0 for a bitmap and 1 for points, to the
  // members of the map it holds. A tile is written at its stored length, three bytes here, without
  // padding. The expected resolution is 0.05f widened to double, about 0.0500000007, because
  // comparing with the double literal 0.05 would fail.
  nt::runWriteCases({
      nt::writes("point drops z, writes no tags as []", kPoint, kPointJson),
      nt::writes("point with tags", kTaggedPoint, kTaggedPointJson),
      nt::writes("points map without its time stamp", pointsMap(9, {kPoint, kTaggedPoint}),
                 pointsJson({kPointJson, kTaggedPointJson})),
      nt::writes("points map without points", pointsMap(9, {}), pointsJson({})),
      nt::writes("empty points handle", lp::PointsMap(), Json::Value()),
      nt::writes("bitmap without its time stamp", kBitmap, bitmapJson()),
      nt::writes("empty bitmap handle", lp::BitmapMap(), Json::Value()),
      nt::writes("map of a bitmap", lp::Map(kBitmap), withMember(bitmapJson(), "type", 0)),
      nt::writes("map of points writes the points, not the grid", lp::Map(pointsMap(9, {kPoint})),
                 withMember(pointsJson({kPointJson}), "type", 1)),
      nt::writes("empty map handle", lp::Map(), Json::Value()),
      nt::writes("grid with one tile", grid(0.05f, {std::make_tuple(-1, 2, Bytes{1, 2, 3})}),
                 gridJson({tileJson(-1, 2, byteArray({1, 2, 3}))}, static_cast<double>(0.05f))),
      nt::writes("grid without tiles", Grid(0.5f), gridJson({}, 0.5)),
      nt::writes("eyeshot writes its pose twice", EyeshotMapDesc(kBitmap, kPose),
                 withMember(withMember(withMember(Json::Value(), "eyeshot_map", bitmapJson()),
                                       "map_pose", poseJson),
                            "map_robot_pose", poseJson)),
  });
}

TEST(MapJsonTest, GridWritesEveryTile) {
  // Tiles come in the container's order; compare them as a set.
  const Grid g = grid(1, {std::make_tuple(0, 0, Bytes{1}), std::make_tuple(5, -3, Bytes{2, 2}),
                          std::make_tuple(-7, 9, Bytes())});
  const Json::Value written = js::Serializer<Grid>::serialize(g);
  // Stops the test here if there is no array, since the loop and the size check below depend on
  // it.
  ASSERT_TRUE(written["tiles"].isArray());
  std::set<std::string> tiles;
  // Each tile becomes text so that it can be kept in an ordered set. The JSON library sorts object
  // keys, so equal tiles give equal text.
  for (const Json::Value& t : written["tiles"]) tiles.insert(Json::FastWriter().write(t));
  const std::set<std::string> expected = {
      Json::FastWriter().write(tileJson(0, 0, byteArray({1}))),
      Json::FastWriter().write(tileJson(5, -3, byteArray({2, 2}))),
      Json::FastWriter().write(tileJson(-7, 9, Json::Value(""))),
  };
  EXPECT_EQ(tiles, expected);
  // The set hides duplicates, so this count is what catches a tile written twice.
  EXPECT_EQ(written["tiles"].size(), 3u);
}

TEST(MapJsonTest, Readers) {
  // The largest unsigned 32-bit value: zero-extended to 64 bits it stays 4294967295, while sign
  // extension would give 18446744073709551615.
  const Json::Value timestamped = withMember(bitmapJson(), "timestamp", 4294967295u);
  // A bitmap needs exactly width times height cells: 3 x 2 needs 6, so 5 bytes fail, and so do 6
  // bytes once dimension_y is 1. Width -3 and height -2 also multiply to 6, so the signs have to
  // be checked apart from the product. Absent or undecodable cells give InvalidValue, whereas a
  // wrongly typed id, tag, dimension or map type gives Library. A map type of 1.5 is cut to 1 and
  // selects a points map. Absent scalars read as zero, but an absent "map_data" is an error even
  // with dimension_x 0.
  nt::runReadCases({
      nt::reads("point reads z as 0", pointJson(7, R"({"location": {"x": 1, "y": 2, "z": 3},
                                 "circular_error_probability": 0.5, "tags": []})"),
                point(7, Location(1, 2, 0), 0.5f, {})),
      nt::reads("point with tags", kTaggedPointJson, kTaggedPoint),
      nt::reads("point from nothing", parseJson("{}"), lp::PointPDF()),
      nt::reads("point probability narrowed to float",
                parseJson(R"({"circular_error_probability": 0.1})"),
                point(0, Location(), 0.1f, {})),
      nt::readFails<lp::PointPDF>("point tags not an array", parseJson(R"({"tags": "dock"})"),
                                  ReadError::Library),
      nt::readFails<lp::PointPDF>("point tag a number", parseJson(R"({"tags": [1]})"),
                                  ReadError::Library),
      nt::readFails<lp::PointPDF>("point id negative", parseJson(R"({"id": -1})"),
                                  ReadError::Library),

      nt::reads("points map",
                withMember(pointsJson({kPointJson, kTaggedPointJson}), "timestamp", 3),
                pointsMap(3, {point(7, Location(1, 2, 0), 0.5f, {}), kTaggedPoint})),
      nt::reads("points not an array give no points",
                parseJson(R"({"timestamp": 5, "points": {}})"), pointsMap(5, {})),
      nt::reads("points map time stamp zero-extended",
                withMember(pointsJson({}), "timestamp", 4294967295u), pointsMap(4294967295u, {})),
      nt::reads("points map from nothing", parseJson("{}"), pointsMap(0, {})),

      nt::reads("bitmap without time stamp", bitmapJson(),
                bitmap(-1.5f, 2, 3, 2, 0.25f, kCells, 0)),
      nt::reads("bitmap time stamp zero-extended", timestamped,
                bitmap(-1.5f, 2, 3, 2, 0.25f, kCells, 4294967295u)),
      nt::readsWhere<lp::BitmapMap>("bitmap resolution and area from one real", bitmapJson(),
                                    [](const lp::BitmapMap& m) {
                                      // The document holds a single resolution, which has to reach
                                      // both axes.
                                      EXPECT_EQ(m.getMapResolution(),
                                                lp::Map::Vector2f(0.25f, 0.25f));
                                      // The area is cells times resolution: 3 * 0.25 = 0.75 wide
                                      // and 2 * 0.25 = 0.5 high, both exact in float.
                                      EXPECT_EQ(m.getMapArea().width(), 0.75f);
                                      EXPECT_EQ(m.getMapArea().height(), 0.5f);
                                      EXPECT_EQ(m.getMapType(), lp::MapTypeBitmap8Bit);
                                    }),
      nt::reads("bitmap of no cells", parseJson(R"({"map_data": ""})"),
                bitmap(0, 0, 0, 0, 0, {}, 0)),
      nt::readFails<lp::BitmapMap>("bitmap without cells", parseJson(R"({"dimension_x": 0})"),
                                   ReadError::InvalidValue),
      nt::readFails<lp::BitmapMap>("bitmap cells a number", withMember(bitmapJson(), "map_data", 3),
                                   ReadError::InvalidValue),
      nt::readFails<lp::BitmapMap>("bitmap cells not base64",
                                   withMember(bitmapJson(), "map_data", "@@@@"),
                                   ReadError::InvalidValue),
      nt::readFails<lp::BitmapMap>("bitmap cells an oversized stream",
                                   withMember(bitmapJson(), "map_data", oversizedStream()),
                                   ReadError::InvalidValue),
      nt::readFails<lp::BitmapMap>("bitmap with a cell too few",
                                   withMember(bitmapJson(), "map_data", byteArray({1, 2, 3, 4, 5})),
                                   ReadError::InvalidValue),
      nt::readFails<lp::BitmapMap>("bitmap with a cell too many",
                                   withMember(bitmapJson(), "dimension_y", 1),
                                   ReadError::InvalidValue),
      nt::readFails<lp::BitmapMap>(
          "bitmap of negative width",
          withMember(withMember(bitmapJson(), "dimension_x", -3), "dimension_y", -2),
          ReadError::InvalidValue),
      nt::readFails<lp::BitmapMap>("bitmap dimension a string",
                                   withMember(bitmapJson(), "dimension_x", "3"),
                                   ReadError::Library),

      nt::reads("map without type is a bitmap", bitmapJson(),
                lp::Map(bitmap(-1.5f, 2, 3, 2, 0.25f, kCells, 0))),
      nt::reads("map of null type is a bitmap", withMember(bitmapJson(), "type", Json::Value()),
                lp::Map(bitmap(-1.5f, 2, 3, 2, 0.25f, kCells, 0))),
      nt::reads("map of an unknown type is a bitmap", withMember(bitmapJson(), "type", 2),
                lp::Map(bitmap(-1.5f, 2, 3, 2, 0.25f, kCells, 0))),
      nt::reads("map of type 1 is a points map", parseJson(R"({"type": 1, "points": []})"),
                lp::Map(pointsMap(0, {}))),
      nt::reads("map type read by the integer rules", parseJson(R"({"type": 1.5, "timestamp": 2})"),
                lp::Map(pointsMap(2, {}))),
      nt::readFails<lp::Map>("map of type 0 needs cells", parseJson(R"({"type": 0, "points": []})"),
                             ReadError::InvalidValue),
      nt::readFails<lp::Map>("map type a string", parseJson(R"({"type": "1"})"),
                             ReadError::Library),

      nt::readsWhere<Grid>("short tile padded with zeros",
                           gridJson({tileJson(1, -1, byteArray(filled(1000, 9)))}, 0.1),
                           [](const Grid& g) {
                             // The document holds the double 0.1, so this passes only after
                             // narrowing to float.
                             EXPECT_EQ(g.resolution(), 0.1f);
                             // Must stop the case on failure, because at() below throws if the
                             // tile is not there.
                             ASSERT_EQ(g.tiles().size(), 1u);
                             const Grid::Tile& t = g.tiles().at(Grid::TileIndex(1, -1));
                             Bytes expected = filled(1000, 9);
                             // A tile has 32 * 32 = 1024 cells, so the 1000 bytes given are
                             // followed by 24 zeros. The next case covers the other side, where
                             // 2000 bytes are cut to the first 1024.
                             expected.resize(1024, 0);
                             EXPECT_EQ(t, expected);
                           }),
      nt::reads("long tile cut", gridJson({tileJson(0, 0, byteArray(filled(2000, 3)))}, 1),
                grid(1, {std::make_tuple(0, 0, filled(1024, 3))})),
      nt::reads("later tile at the same place wins",
                gridJson({tileJson(2, 2, byteArray({1})), tileJson(4, 2, byteArray({4})),
                          tileJson(2, 2, byteArray({2}))},
                         1),
                grid(1, {std::make_tuple(2, 2, tileStartingWith(2)),
                         std::make_tuple(4, 2, tileStartingWith(4))})),
      nt::reads("tiles not an array give no tiles", parseJson(R"({"tiles": {}, "resolution": 2})"),
                Grid(2)),
      nt::reads("grid from nothing", parseJson("{}"), Grid(0)),
      nt::readFails<Grid>("tile without cells", parseJson(R"({"tiles": [{"x": 1, "y": 1}]})"),
                          ReadError::InvalidValue),
      nt::readFails<Grid>("tile an oversized stream",
                          gridJson({tileJson(0, 0, oversizedStream())}, 1),
                          ReadError::InvalidValue),
      nt::readFails<Grid>("tile element not an object", parseJson(R"({"tiles": [3]})"),
                          ReadError::Library),

      nt::reads("eyeshot pose from the robot pose alone",
                withMember(withMember(Json::Value(), "eyeshot_map", bitmapJson()), "map_robot_pose",
                           js::Serializer<Pose>::serialize(kPose)),
                EyeshotMapDesc(bitmap(-1.5f, 2, 3, 2, 0.25f, kCells, 0), kPose)),
      nt::reads("eyeshot map pose wins",
                withMember(withMember(withMember(Json::Value(), "eyeshot_map", bitmapJson()),
                                      "map_robot_pose", js::Serializer<Pose>::serialize(kPose)),
                           "map_pose", parseJson(R"({"x": 4})")),
                EyeshotMapDesc(bitmap(-1.5f, 2, 3, 2, 0.25f, kCells, 0), Pose(Location(4, 0, 0)))),
      nt::reads("eyeshot without poses", withMember(Json::Value(), "eyeshot_map", bitmapJson()),
                EyeshotMapDesc(bitmap(-1.5f, 2, 3, 2, 0.25f, kCells, 0), Pose())),
      nt::readFails<EyeshotMapDesc>("eyeshot without map",
                                    withMember(Json::Value(), "map_pose", parseJson("{}")),
                                    ReadError::InvalidValue),
  });
}

TEST(MapJsonTest, RoundTrips) {
  // 0.1f, -3e-8f and 0.05f have no exact binary form, so the JSON text must carry enough digits to
  // give back the same floats. The time stamp is 0 because the writer drops it and the reader then
  // fills in 0.
  const lp::BitmapMap kBitmap = bitmap(0.1f, -3e-8f, 3, 2, 0.05f, kCells, 0);
  // The values sit at the edges of their types: 3.4e38f is close to the largest float, and the
  // tile indices are the smallest and largest 32-bit int. The smallest is spelled -2147483647 - 1
  // because 2147483648 does not fit in an int before the minus is applied. Grid tiles are a full
  // 1024 bytes, since the reader would pad a shorter one and the comparison would fail.
  nt::runRoundTrips({
      nt::roundTrip("point", kTaggedPoint),
      nt::roundTrip("points map",
                    pointsMap(0, {kTaggedPoint, point(1, Location(0.1, 0.2, 0), 3.4e38f, {"a"})})),
      nt::roundTrip("bitmap", kBitmap),
      nt::roundTrip("empty bitmap", bitmap(0, 0, 0, 0, 0, {}, 0)),
      nt::roundTrip("map of a bitmap", lp::Map(kBitmap)),
      nt::roundTrip("map of points", lp::Map(pointsMap(0, {kTaggedPoint}))),
      nt::roundTrip("grid",
                    grid(0.05f, {std::make_tuple(-2147483647 - 1, 2147483647, filled(1024, 1)),
                                 std::make_tuple(0, 0, filled(1024, 2))})),
      nt::roundTrip("eyeshot", EyeshotMapDesc(kBitmap, kPose)),
  });
}
