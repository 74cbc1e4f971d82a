/*
 * Exercises bitmap maps and points maps through their handles: the byte form of each in both
 * directions, the sharing of one implementation between copies, and the refusal of malformed
 * input. A points map also offers a bitmap view of itself, a grid that the getters build on demand
 * from the points and then keep. Because of that, the order of calls matters in these tests:
 * element access makes the next getter rebuild the grid, while resize alone does not. The grid
 * covers each point's disc plus a margin of one cell per side, and the expected sizes follow from
 * that.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "features/location_provider/bitmap_map.h"
#include "features/location_provider/map.h"
#include "features/location_provider/points_map.h"
#include "log_capture.h"
#include "map_stream_support.h"
#include "system/io/memory_read_stream.h"
#include "system/io/memory_write_stream.h"

namespace lp = nubo::features::location_provider;
namespace io = nubo::system::io;
using lp::BitmapMap;
using lp::Map;
using lp::PointPDF;
using lp::PointsMap;
using nubo::testing::ForwardOnlyReadStream;
using nubo::testing::LeBytes;
using nubo::testing::writtenBytes;
using Bytes = std::vector<unsigned char>;

namespace {

io::MemoryReadStream readerOf(const Bytes& bytes) {
  return io::MemoryReadStream(bytes, io::MemoryReadStream::MemoryReadStreamFlagCopy);
}

// The cell count is taken from the cells and not from width times height, so a test can build a
// form whose count and dimensions disagree.
Bytes bitmapForm(float x, float y, int width, int height, float resolution, const Bytes& cells) {
  return LeBytes()
      .f32(x)
      .f32(y)
      .i32(width)
      .i32(height)
      .f32(resolution)
      .u32(static_cast<std::uint32_t>(cells.size()))
      .raw(cells)
      .bytes();
}

// The resize must come first, since indexing past the size throws. Writing through map[i] also
// leaves the grid due for building, so the first getter called by a test sees these points.
PointsMap pointsMapWith(const std::vector<PointPDF>& points) {
  PointsMap map = PointsMap::createMap(5);
  map.resize(static_cast<unsigned int>(points.size()));
  for (unsigned int i = 0; i < points.size(); ++i) map[i] = points[i];
  return map;
}

PointPDF pointAt(double x, double y, float radius) {
  PointPDF p;
  p.location = nubo::core::Location(x, y, 0.0);
  p.circularErrorProbability = radius;
  return p;
}

// Cells are stored row by row: in a grid 6 wide, column 2 of row 3 is at index 3 * 6 + 2 = 20.
// There is no range check, so the caller keeps cx and cy within the dimensions.
unsigned char cellAt(const Map& map, int cx, int cy) {
  return map.getMapData()[static_cast<std::size_t>(cy) * map.getMapDimension()[0] + cx];
}

}  // namespace

// A default Map has no implementation behind it. Writing then reports false, the area getter
// throws, and a successful read gives the handle a bitmap implementation.
TEST(MapsTest, EmptyMapWritesNothingAndReadingGivesItABitmap) {
  Map map;
  io::MemoryWriteStream out(16);
  EXPECT_FALSE(map.writeToStream(out));
  EXPECT_EQ(0u, out.size());
  EXPECT_THROW(map.getMapArea(), nubo::robot_platforms::OperationFailException);

  io::MemoryReadStream in = readerOf(bitmapForm(1.0f, 2.0f, 1, 1, 0.5f, Bytes{9}));
  ASSERT_TRUE(map.readFromStream(in));
  EXPECT_EQ(lp::MapTypeBitmap8Bit, map.getMapType());
  EXPECT_FALSE(lp::detail::map_caster<BitmapMap>::cast(map).getImpl() == nullptr);
  EXPECT_EQ(Bytes{9}, map.getMapData());
}

TEST(MapsTest, BitmapFormBytesAndRoundTrip) {
  BitmapMap map = BitmapMap::createMap();
  EXPECT_EQ(0, map.getMapFormat());
  map.setMapData(1.5f, -2.0f, 2, 1, 0.05f, Bytes{0x11, 0xFE}, 1234);
  // 16 is only a starting size: the form written below takes 26 bytes, so the stream has to grow.
  io::MemoryWriteStream out(16);
  ASSERT_TRUE(map.writeToStream(out));
  const Bytes expected = bitmapForm(1.5f, -2.0f, 2, 1, 0.05f, Bytes{0x11, 0xFE});
  ASSERT_EQ(26u, expected.size());
  EXPECT_EQ(expected, writtenBytes(out));

  // Reading into an existing map keeps its time stamp: it is not in the form.
  BitmapMap back = BitmapMap::createMap();
  // Corner, dimension and resolution all differ from the form about to be read, so each value
  // checked below must have come from the stream.
  back.setMapData(9.0f, 9.0f, 0, 0, 1.0f, Bytes(), 777);
  io::MemoryReadStream in = readerOf(writtenBytes(out));
  ASSERT_TRUE(back.readFromStream(in));
  EXPECT_EQ(1.5f, back.getMapPosition()[0]);
  EXPECT_EQ(-2.0f, back.getMapPosition()[1]);
  EXPECT_EQ(2, back.getMapDimension()[0]);
  EXPECT_EQ(1, back.getMapDimension()[1]);
  EXPECT_EQ(0.05f, back.getMapResolution()[0]);
  EXPECT_EQ(0.05f, back.getMapResolution()[1]);
  EXPECT_EQ(1.5f, back.getMapArea().x());
  EXPECT_EQ(-2.0f, back.getMapArea().y());
  // Two cells of 0.05 m. Doubling a float changes only its exponent, so 2 * 0.05f is exactly 0.1f
  // and an exact comparison holds.
  EXPECT_EQ(0.1f, back.getMapArea().width());
  EXPECT_EQ(0.05f, back.getMapArea().height());
  EXPECT_EQ(777u, back.getMapTimestamp());
  EXPECT_EQ((Bytes{0x11, 0xFE}), back.getMapData());
}

TEST(MapsTest, BitmapClearKeepsCornerAndResolution) {
  BitmapMap map = BitmapMap::createMap();
  map.setMapData(1.0f, 2.0f, 2, 2, 0.5f, Bytes(4, 7), 99);
  Map shared = map;  // copies share the map
  // The map is cleared through one handle and looked at through the other, which also shows that
  // clear empties the shared implementation instead of giving this handle a new one.
  map.clear();
  EXPECT_EQ(0, shared.getMapDimension()[0]);
  EXPECT_EQ(0, shared.getMapDimension()[1]);
  EXPECT_EQ(0.0f, shared.getMapArea().width());
  EXPECT_EQ(0.0f, shared.getMapArea().height());
  EXPECT_EQ(1.0f, shared.getMapArea().x());
  EXPECT_EQ(2.0f, shared.getMapPosition()[1]);
  EXPECT_EQ(0.5f, shared.getMapResolution()[0]);
  EXPECT_EQ(0u, shared.getMapTimestamp());
  EXPECT_TRUE(shared.getMapData().empty());
}

TEST(MapsTest, CasterSharesOrGivesEmpty) {
  Map bitmap = BitmapMap::createMap();
  Map points = PointsMap::createMap(3);
  EXPECT_TRUE(lp::detail::map_caster<PointsMap>::cast(bitmap).getImpl() == nullptr);
  EXPECT_TRUE(lp::detail::map_caster<BitmapMap>::cast(points).getImpl() == nullptr);
  EXPECT_TRUE(lp::detail::map_caster<PointsMap>::cast(Map()).getImpl() == nullptr);
  // A failed cast does not throw by itself. The empty handle it returns throws once an operation
  // needs an implementation, so callers check getImpl() first.
  EXPECT_THROW(BitmapMap(lp::detail::map_caster<BitmapMap>::cast(points)).clear(),
               nubo::robot_platforms::OperationFailException);

  PointsMap cast = lp::detail::map_caster<PointsMap>::cast(points);
  ASSERT_TRUE(cast.getImpl() == points.getImpl());
  // Changes made through the cast handle must be visible through a fresh cast of the original,
  // since both point to the same implementation.
  cast.resize(2);
  cast[1].id = 42;
  EXPECT_EQ(2u, lp::detail::map_caster<PointsMap>::cast(points).size());
  EXPECT_EQ(42u, lp::detail::map_caster<PointsMap>::cast(points)[1].id);
  EXPECT_EQ(lp::MapTypePoints, points.getMapType());
  // With two elements the last valid index is 1; the access is checked, unlike that of a plain
  // vector.
  EXPECT_THROW(cast[2], std::out_of_range);
}

// The disc reaches from -0.1 to 0.1, and a cell of 0.05 on each side makes 0.3, or 6 cells,
// starting at -0.15. Cell centres are then at -0.125, -0.075, -0.025 and so on. Cell (1, 2) lies
// about 0.079 from the point and is lit; corner (1, 1) lies about 0.106 away, beyond the radius,
// and stays 0. The inner 4 x 4 square without its corners leaves 12 cells.
TEST(MapsTest, SmallDiscRasterisesToTwelveCells) {
  PointsMap map = pointsMapWith({pointAt(0.0, 0.0, 0.1f)});
  ASSERT_EQ(6, map.getMapDimension()[0]);
  ASSERT_EQ(6, map.getMapDimension()[1]);
  EXPECT_NEAR(-0.15f, map.getMapPosition()[0], 1e-6);
  EXPECT_NEAR(-0.15f, map.getMapPosition()[1], 1e-6);
  EXPECT_EQ(map.getMapArea().x(), map.getMapPosition()[0]);
  EXPECT_NEAR(0.3f, map.getMapArea().width(), 1e-6);
  EXPECT_NEAR(0.3f, map.getMapArea().height(), 1e-6);
  ASSERT_EQ(36u, map.getMapData().size());
  for (int cy = 0; cy < 6; ++cy) {
    for (int cx = 0; cx < 6; ++cx) {
      const bool inSquare = cx >= 1 && cx <= 4 && cy >= 1 && cy <= 4;
      const bool corner = (cx == 1 || cx == 4) && (cy == 1 || cy == 4);
      EXPECT_EQ(inSquare && !corner ? 255 : 0, cellAt(map, cx, cy)) << cx << "," << cy;
    }
  }
}

// Pins the exact range of cells that is examined for a disc. The width is 1.0 plus two margins of
// 0.05, which is 22 cells starting at -0.55. Low and high side are not treated alike: column 1,
// centred at -0.475, is lit, while column 20, centred at 0.475, stays 0. A change to the loop
// bounds of the rasteriser shows up here first, as the small disc does not reveal this difference.
TEST(MapsTest, LargeDiscIsCutOnItsHighSide) {
  PointsMap map = pointsMapWith({pointAt(0.0, 0.0, 0.5f)});
  ASSERT_EQ(22, map.getMapDimension()[0]);
  ASSERT_EQ(22, map.getMapDimension()[1]);
  int lit = 0;
  int expectedLit = 0;
  for (int cy = 0; cy < 22; ++cy) {
    for (int cx = 0; cx < 22; ++cx) {
      if (cellAt(map, cx, cy) == 255) ++lit;
      // Cell centres relative to the point, on the ideal grid; the
      // examined columns and rows are 1 to 19.
      const double dx = -0.525 + 0.05 * cx;
      const double dy = -0.525 + 0.05 * cy;
      // No cell centre lies exactly on the circle, so rounding in the grid's float arithmetic
      // should not tip a cell, and the small tolerance does not change the expected count.
      if (cx >= 1 && cx <= 19 && cy >= 1 && cy <= 19 && dx * dx + dy * dy <= 0.25 - 1e-9) {
        ++expectedLit;
      }
      // The point sits in the middle and both axes use the same resolution, so swapping column and
      // row must give the same cell.
      EXPECT_EQ(cellAt(map, cx, cy), cellAt(map, cy, cx)) << cx << "," << cy;
    }
  }
  EXPECT_EQ(expectedLit, lit);
  // Column 20's centre lies within 0.5 of the point, yet it is not examined.
  EXPECT_EQ(0, cellAt(map, 20, 10));
  EXPECT_EQ(0, cellAt(map, 10, 20));
  EXPECT_EQ(255, cellAt(map, 19, 10));
  EXPECT_EQ(255, cellAt(map, 1, 10));
}

// In x the discs span -0.1 to 1.1, which with margins is 1.3 m or 26 cells; in y they span -0.1 to
// 0.6, which gives 0.8 m or 16 cells.
TEST(MapsTest, TwoDistantPointsShareOneGridWithMargin) {
  PointsMap map = pointsMapWith({pointAt(0.0, 0.0, 0.1f), pointAt(1.0, 0.5, 0.1f)});
  const int width = map.getMapDimension()[0];
  const int height = map.getMapDimension()[1];
  EXPECT_EQ(26, width);
  EXPECT_EQ(16, height);
  EXPECT_NEAR(-0.15, map.getMapPosition()[0], 1e-6);
  EXPECT_NEAR(-0.15, map.getMapPosition()[1], 1e-6);
  // The cells next to each point are covered.
  EXPECT_EQ(255, cellAt(map, 2, 2));
  // The centre of this cell is at -0.15 + 22.5 * 0.05 = 0.975 and -0.15 + 12.5 * 0.05 = 0.475,
  // which is 0.025 from the second point on each axis.
  EXPECT_EQ(255, cellAt(map, 22, 12));
  // The margin must stay unlit on all four edges, whichever point defines the edge.
  for (int cx = 0; cx < width; ++cx) {
    EXPECT_EQ(0, cellAt(map, cx, 0));
    EXPECT_EQ(0, cellAt(map, cx, height - 1));
  }
  for (int cy = 0; cy < height; ++cy) {
    EXPECT_EQ(0, cellAt(map, 0, cy));
    EXPECT_EQ(0, cellAt(map, width - 1, cy));
  }
}

TEST(MapsTest, GridFollowsChangesOfThePoints) {
  PointsMap map = PointsMap::createMap(1);
  // No points: no grid, and the grid stays stale.
  EXPECT_EQ(0, map.getMapDimension()[0]);
  EXPECT_TRUE(map.getMapData().empty());
  map.resize(1);                           // resize leaves the flag alone: still stale, so rebuilt
  EXPECT_EQ(2, map.getMapDimension()[0]);  // a point of radius 0: 0.1 wide

  // Now up to date: a resize alone does not rebuild it ...
  map.resize(2);
  EXPECT_EQ(2, map.getMapDimension()[0]);
  // ... but element access does.
  map[1] = pointAt(1.0, 0.0, 0.1f);
  // The first point has radius 0, so the extent runs from 0 to 1.1; with margins that is 1.2 m, or
  // 24 cells.
  EXPECT_EQ(24, map.getMapDimension()[0]);

  const Map& asMap = map;
  EXPECT_EQ(24, asMap.getMapDimension()[0]);
  map.clear();
  EXPECT_EQ(0u, map.size());
  EXPECT_EQ(0, map.getMapDimension()[0]);
  EXPECT_EQ(0u, map.getMapTimestamp());
  EXPECT_EQ(0.05f, map.getMapResolution()[0]);
}

// Each case would break the size computation in its own way: division by zero, values that do not
// fit an int, a cell product too large for 32 bits (about 100006 squared), or NaN, which makes
// comparisons false. The getters have to answer with a grid of 0 x 0 in all of them.
TEST(MapsTest, UnusableResolutionOrPointsGiveAnEmptyGrid) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    float resolution;
    std::vector<PointPDF> points;
  };
  const std::vector<Case> cases = {
      {"zero resolution", 0.0f, {pointAt(0, 0, 0.1f)}},
      {"negative resolution", -0.05f, {pointAt(0, 0, 0.1f)}},
      {"NaN resolution", nan, {pointAt(0, 0, 0.1f)}},
      {"infinite resolution", inf, {pointAt(0, 0, 0.1f)}},
      {"tiny resolution", 1e-30f, {pointAt(0, 0, 0.1f)}},
      {"width beyond int", 0.05f, {pointAt(-1e30, 0, 0.1f), pointAt(1e30, 0, 0.1f)}},
      {"cells beyond 32 bits", 0.05f, {pointAt(0, 0, 0.1f), pointAt(5000, 5000, 0.1f)}},
      {"NaN location", 0.05f, {pointAt(std::nan(""), 0, 0.1f)}},
      {"infinite radius", 0.05f, {pointAt(0, 0, inf)}},
      {"negative radius", 0.05f, {pointAt(0, 0, -1.0f)}},
  };
  for (const Case& c : cases) {
    PointsMap map = pointsMapWith(c.points);
    // The getter returns a reference that can be written to. Setting it here works because no
    // getter has built the grid yet since the points were stored.
    map.getMapResolution() = Map::Vector2f(c.resolution, c.resolution);
    EXPECT_EQ(0, map.getMapDimension()[0]) << c.name;
    EXPECT_EQ(0, map.getMapDimension()[1]) << c.name;
    EXPECT_TRUE(map.getMapData().empty()) << c.name;
    io::MemoryWriteStream out(64);
    // The qualified call goes past the points form of PointsMap and writes the bitmap form. An
    // empty grid is still a valid bitmap, so this succeeds, unlike writing an empty handle.
    EXPECT_TRUE(map.Map::writeToStream(out)) << c.name;
  }
}

// One stray point 500 m away used to make the getters build a grid of
// 10006 x 10006 cells (100 MB); beyond 2^26 cells the grid is empty instead,
// with one warning that names the extent.
TEST(MapsTest, GridBeyondTheBoundIsEmptyWithAWarning) {
  ASSERT_EQ(1ull << 26, lp::detail::PointsMapImpl::kMaxGridCells);
  // Must exist before the first getter runs, because the warning is logged while the grid is being
  // built.
  nubo::testing::ScopedLogCapture capture;
  // The extent is 500 m plus 0.2 for the discs and 0.1 for the margins: 500.3 / 0.05 = 10006 cells
  // per side, or 100120036 in total, above the bound of 67108864.
  PointsMap stray = pointsMapWith({pointAt(0, 0, 0.1f), pointAt(500, 500, 0.1f)});
  EXPECT_EQ(0, stray.getMapDimension()[0]);
  EXPECT_EQ(0, stray.getMapDimension()[1]);
  EXPECT_TRUE(stray.getMapData().empty());
  EXPECT_EQ(0.0f, stray.getMapArea().width());
  const std::string warning =
      "points map grid of 10006 x 10006 cells (500.300 m x 500.300 m) exceeds 67108864 cells; "
      "the grid is left empty";
  // Four getters have met the stale grid by now, yet just one warning is expected. The extra
  // output on failure shows the last captured record, with a guard because back() on an empty
  // vector is undefined.
  EXPECT_EQ(1u, capture->count(
                    nubo::testing::LogCapture::with("nubo.features.location_provider.PointsMap",
                                                    nubo::system::util::LogLevelWarn, warning)))
      << (capture->records().empty() ? std::string() : capture->records().back().text);

  // The grid stays stale: once the stray point is moved back, it is built.
  stray[1] = pointAt(1.0, 0.5, 0.1f);
  EXPECT_EQ(26, stray.getMapDimension()[0]);
  EXPECT_EQ(16, stray.getMapDimension()[1]);

  // A long narrow strip within the bound is still built.
  PointsMap strip = pointsMapWith({pointAt(0, 0, 0.1f), pointAt(500, 0, 0.1f)});
  // As long as the stray grid, but only 6 cells high: 60036 cells. The bound is on the product,
  // not on either side.
  EXPECT_EQ(10006, strip.getMapDimension()[0]);
  EXPECT_EQ(6, strip.getMapDimension()[1]);
  EXPECT_EQ(10006u * 6u, strip.getMapData().size());
  // Counts whatever this logger has said, so neither the rebuilt grid nor the strip may have added
  // a record.
  EXPECT_EQ(1u, capture->count(
                    nubo::testing::LogCapture::from("nubo.features.location_provider.PointsMap")));
}

// The form has a 16-byte head (time stamp, resolution, count) and then, for each point, 18 bytes
// plus 2 bytes and the text for each tag. Coordinates are doubles in memory but 32-bit floats in
// the form; the values used here fit a float exactly, so they can be compared without a tolerance.
TEST(MapsTest, PointsFormBytesAndRoundTrip) {
  PointsMap map = PointsMap::createMap(0x0102030405060708ULL);
  map.resize(2);
  map[0].id = 7;
  map[0].location = nubo::core::Location(1.25, -0.5, 3.0);
  map[0].circularErrorProbability = 0.25f;
  map[0].tags = {"ab", ""};
  map[1].id = 8;
  io::MemoryWriteStream out(64);
  ASSERT_TRUE(map.writeToStream(out));
  const Bytes expected = LeBytes()
                             .u64(0x0102030405060708ULL)
                             .f32(0.05f)
                             .u32(2)
                             .u32(7)
                             .f32(1.25f)
                             .f32(-0.5f)
                             .f32(0.25f)
                             .u16(2)
                             .u16(2)
                             .raw("ab")
                             .u16(0)
                             .u32(8)
                             .f32(0.0f)
                             .f32(0.0f)
                             .f32(0.0f)
                             .u16(0)
                             .bytes();
  EXPECT_EQ(expected, writtenBytes(out));

  // An existing points map is cleared before reading.
  PointsMap back = PointsMap::createMap(1);
  // Five points before the read and two after it show that points are replaced, not appended.
  back.resize(5);
  io::MemoryReadStream in = readerOf(expected);
  ASSERT_TRUE(back.readFromStream(in));
  EXPECT_EQ(0x0102030405060708ULL, back.getMapTimestamp());
  ASSERT_EQ(2u, back.size());
  EXPECT_EQ(7u, back[0].id);
  EXPECT_EQ(1.25, back[0].location.x());
  EXPECT_EQ(-0.5, back[0].location.y());
  // The point was written with z = 3.0, but z is not part of the form, so it comes back as 0.
  EXPECT_EQ(0.0, back[0].location.z());
  EXPECT_EQ(0.25f, back[0].circularErrorProbability);
  EXPECT_EQ((std::vector<std::string>{"ab", ""}), back[0].tags);
  EXPECT_TRUE(back[1].tags.empty());

  // An empty handle receives a new points map.
  PointsMap fresh;
  io::MemoryReadStream again = readerOf(expected);
  ASSERT_TRUE(fresh.readFromStream(again));
  EXPECT_EQ(2u, fresh.size());
}

TEST(MapsTest, PointsWriterLimitsTags) {
  struct Case {
    std::size_t tags;
    std::size_t tagBytes;
    bool ok;
  };
  // Sits on both sides of each limit. A tag's length has to fit its 16-bit field, so 65535 is the
  // longest; the number of tags is held to 255 although its field is also 16 bits wide.
  const Case cases[] = {{255, 1, true}, {256, 1, false}, {1, 65535, true}, {1, 65536, false}};
  for (const Case& c : cases) {
    PointsMap map = PointsMap::createMap(0);
    map.resize(1);
    map[0].tags.assign(c.tags, std::string(c.tagBytes, 'x'));
    io::MemoryWriteStream out(64);
    EXPECT_EQ(c.ok, map.writeToStream(out)) << c.tags << " tags of " << c.tagBytes;
    if (c.ok && c.tags == 255) {
      // The tag count sits after time stamp, resolution, count, id, x, y, CEP.
      const Bytes bytes = writtenBytes(out);
      // The fields before the tag count take 8 + 4 + 4 + 4 + 4 + 4 + 4 = 32 bytes, so it occupies
      // bytes 32 and 33, low byte first.
      ASSERT_GT(bytes.size(), 33u);
      EXPECT_EQ(0xFF, bytes[32]);
      EXPECT_EQ(0x00, bytes[33]);
    }
  }
}

TEST(MapsTest, PointsStreamOperationsRefuseOtherMaps) {
  io::MemoryWriteStream out(8);
  EXPECT_FALSE(PointsMap().writeToStream(out));
  EXPECT_EQ(0u, out.size());

  // A points handle constructed over a bitmap implementation cannot exist
  // through the caster; build one through the base to check the refusal.
  struct Handle : PointsMap {
    explicit Handle(const boost::shared_ptr<lp::detail::MapImpl>& impl) { impl_ = impl; }
  };
  Handle mismatched(boost::shared_ptr<lp::detail::MapImpl>(new lp::detail::BitmapMapImpl()));
  EXPECT_FALSE(mismatched.writeToStream(out));
  // A complete points form with no points, so the refusal below can only come from the type of the
  // implementation and not from the bytes.
  const Bytes form = LeBytes().u64(1).f32(0.05f).u32(0).bytes();
  io::MemoryReadStream in = readerOf(form);
  EXPECT_FALSE(mismatched.readFromStream(in));
  EXPECT_EQ(0, in.tell());  // nothing was read
}

// Malformed input of both forms: every reader fails cleanly, allocates
// nothing for counts that the bytes cannot back, and a bitmap map keeps its
// earlier values.
TEST(MapsTest, MalformedBitmapFormsAreRefused) {
  const Bytes good = bitmapForm(1.0f, 2.0f, 3, 2, 0.5f, Bytes(6, 1));
  struct Case {
    const char* name;
    Bytes bytes;
  };
  // Several entries are chosen to pass a weaker check. -2 times -2 is 4 and four cells follow;
  // 65536 times 65536 wraps to 0 in 32 bits and the count is 0; 65536 times 65535 is 0xFFFF0000,
  // which equals the count, but only four bytes follow. Signs, a wide product and the bytes really
  // present must therefore each be checked.
  std::vector<Case> cases = {
      {"negative width", bitmapForm(0, 0, -1, 0, 1.0f, Bytes())},
      {"negative height", bitmapForm(0, 0, 0, -3, 1.0f, Bytes())},
      {"negative both, cells match product", bitmapForm(0, 0, -2, -2, 1.0f, Bytes(4, 0))},
      {"too few cells", bitmapForm(0, 0, 3, 2, 1.0f, Bytes(5, 0))},
      {"too many cells", bitmapForm(0, 0, 3, 2, 1.0f, Bytes(7, 0))},
      {"product beyond 32 bits", bitmapForm(0, 0, 65536, 65536, 1.0f, Bytes())},
      {"huge count",
       LeBytes().f32(0).f32(0).i32(65536).i32(65535).f32(1).u32(0xFFFF0000u).u32(0).bytes()},
      {"count beyond bytes", LeBytes()
                                 .f32(0)
                                 .f32(0)
                                 .i32(2048)
                                 .i32(1024)
                                 .f32(1)
                                 .u32(2048u * 1024u)
                                 .raw(Bytes(100, 0))
                                 .bytes()},
  };
  // Cuts the valid form at each length from 0 to one byte short, so a read that fails in any field
  // or in the cells is covered.
  for (std::size_t n = 0; n < good.size(); ++n) {
    cases.push_back({"truncated", Bytes(good.begin(), good.begin() + n)});
  }
  for (const Case& c : cases) {
    // Runs each case over both kinds of stream, as the answer may not depend on which of them
    // delivers the bytes.
    for (int forwardOnly = 0; forwardOnly < 2; ++forwardOnly) {
      BitmapMap map = BitmapMap::createMap();
      map.setMapData(5.0f, 6.0f, 1, 1, 0.25f, Bytes{3}, 11);
      io::MemoryReadStream seekable = readerOf(c.bytes);
      ForwardOnlyReadStream plain(c.bytes);
      // The cast gives both branches the common base type; two different stream classes would not
      // otherwise combine in one conditional expression. The reference binds to the chosen stream,
      // and the other is left unread.
      io::IStream& in = forwardOnly ? static_cast<io::IStream&>(plain) : seekable;
      EXPECT_FALSE(map.readFromStream(in)) << c.name << " " << c.bytes.size();
      // The reader has to hold its values back until the whole form is accepted, since even a cut
      // in the last cell must leave the earlier map in place.
      EXPECT_EQ(5.0f, map.getMapPosition()[0]) << c.name;
      EXPECT_EQ(1, map.getMapDimension()[0]) << c.name;
      EXPECT_EQ(0.25f, map.getMapArea().width()) << c.name;
      EXPECT_EQ(Bytes{3}, map.getMapData()) << c.name;
    }
  }
  // Well-formed maps stay accepted, empty ones included.
  for (const Bytes& ok :
       {good, bitmapForm(0, 0, 0, 0, 1.0f, Bytes()), bitmapForm(0, 0, 0, 7, 1.0f, Bytes())}) {
    // A dimension of 0 by 7 is accepted because its product, 0, matches the count; an empty map
    // need not be 0 in both directions.
    Map map;
    ForwardOnlyReadStream in(ok);
    EXPECT_TRUE(map.readFromStream(in));
  }
}

TEST(MapsTest, MalformedPointsFormsAreRefused) {
  const Bytes good = LeBytes()
                         .u64(9)
                         .f32(0.05f)
                         .u32(2)
                         .u32(1)
                         .f32(1)
                         .f32(2)
                         .f32(0.5f)
                         .u16(1)
                         .u16(3)
                         .raw("tag")
                         .u32(2)
                         .f32(3)
                         .f32(4)
                         .f32(0.5f)
                         .u16(0)
                         .bytes();
  // Counts that the bytes cannot back, at each level: points without any data, a million points
  // with 17 bytes (one short of the smallest point), 65535 tags with none following, and a tag of
  // 65535 bytes with five present.
  std::vector<Bytes> cases = {
      LeBytes().u64(9).f32(0.05f).u32(0xFFFFFFFFu).bytes(),
      LeBytes().u64(9).f32(0.05f).u32(1000000).raw(Bytes(17, 0)).bytes(),
      LeBytes().u64(9).f32(0.05f).u32(1).u32(1).f32(1).f32(2).f32(0.5f).u16(0xFFFF).bytes(),
      LeBytes()
          .u64(9)
          .f32(0.05f)
          .u32(1)
          .u32(1)
          .f32(1)
          .f32(2)
          .f32(0.5f)
          .u16(1)
          .u16(0xFFFF)
          .raw("short")
          .bytes(),
  };
  for (std::size_t n = 0; n < good.size(); ++n)
    cases.push_back(Bytes(good.begin(), good.begin() + n));
  for (const Bytes& bytes : cases) {
    for (int forwardOnly = 0; forwardOnly < 2; ++forwardOnly) {
      PointsMap map = PointsMap::createMap(1);
      io::MemoryReadStream seekable = readerOf(bytes);
      ForwardOnlyReadStream plain(bytes);
      io::IStream& in = forwardOnly ? static_cast<io::IStream&>(plain) : seekable;
      EXPECT_FALSE(map.readFromStream(in)) << bytes.size();
      // A refused points form may leave points behind, unlike a bitmap, but not more than the two
      // that the valid form holds.
      EXPECT_LE(map.size(), 2u);
    }
  }
  // A stream cut inside the second point keeps the first one, read completely.
  PointsMap map = PointsMap::createMap(1);
  // The last point takes 18 bytes, so dropping 3 removes its tag count and one byte of its radius.
  // The time stamp and the first point, already read, stay in the map.
  ForwardOnlyReadStream cut(Bytes(good.begin(), good.end() - 3));
  EXPECT_FALSE(map.readFromStream(cut));
  ASSERT_EQ(1u, map.size());
  EXPECT_EQ((std::vector<std::string>{"tag"}), map[0].tags);
  EXPECT_EQ(9u, map.getMapTimestamp());
}

TEST(MapsTest, RandomBytesNeverBreakTheReaders) {
  std::mt19937 random(20240611u);
  for (int round = 0; round < 2000; ++round) {
    Bytes bytes(random() % 64);
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(random());
    // Small counts now and then, so that the readers get past their headers.
    if (bytes.size() >= 24 && round % 2 == 0) {
      // Bytes 20 to 23 are the cell count of the bitmap form and 8 to 11 its width, so this sets a
      // count below 8 and a width of 1.
      bytes[20] = static_cast<unsigned char>(bytes.size() % 8);
      bytes[21] = bytes[22] = bytes[23] = 0;
      bytes[8] = 1;
      bytes[9] = bytes[10] = bytes[11] = 0;
    }
    Map map;
    io::MemoryReadStream in = readerOf(bytes);
    if (map.readFromStream(in)) {
      EXPECT_EQ(static_cast<std::size_t>(map.getMapDimension()[0]) * map.getMapDimension()[1],
                map.getMapData().size());
    }
    PointsMap points;
    io::MemoryReadStream in2 = readerOf(bytes);
    // The result is ignored on purpose: after a refusal the map may still hold the points read so
    // far, and the checks below must hold for those too.
    points.readFromStream(in2);
    // A point takes at least 18 bytes, so more points than this would mean that the reader made
    // some up or kept them from a count alone.
    EXPECT_LE(points.size(), bytes.size() / 18);
    // The grid of whatever was read matches its dimension (checked where
    // the points are close enough for a small grid).
    bool small = points.getMapResolution()[0] >= 0.01f || !(points.getMapResolution()[0] > 0);
    for (unsigned int i = 0; i < points.size(); ++i) {
      // The cast picks the const operator[], as the points are only looked at here. A NaN
      // coordinate fails the comparison below and the round is skipped.
      const PointPDF& p = static_cast<const PointsMap&>(points)[i];
      small = small && std::fabs(p.location.x()) < 10 && std::fabs(p.location.y()) < 10 &&
              std::fabs(p.circularErrorProbability) < 10;
    }
    // With the limits above the extent is at most about 40 m at 0.01 m per cell, near 4000 x 4000
    // cells, so the grid stays affordable.
    if (!small) continue;
    EXPECT_EQ(static_cast<std::uint64_t>(points.getMapDimension()[0]) *
                  static_cast<std::uint64_t>(points.getMapDimension()[1]),
              points.getMapData().size());
  }
}
