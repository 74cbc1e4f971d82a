/*
 * Checks MapPackage, which wraps an optional map with two flags, a type, a kind and an area, by
 * building packages and passing them through memory streams. The byte form starts with a ten-byte
 * header (two flag bytes, then type and kind as 32-bit values) and goes on with the map's bitmap
 * form when there is a map. Expected bytes are put together by hand from the helpers, so writer
 * and reader are each held to fixed bytes and not just to each other.
 */
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "features/location_provider/bitmap_map.h"
#include "features/location_provider/points_map.h"
#include "features/map_package.h"
#include "map_stream_support.h"
#include "system/io/memory_read_stream.h"
#include "system/io/memory_write_stream.h"

namespace lp = nubo::features::location_provider;
namespace io = nubo::system::io;
using nubo::robot_platforms::detail::objects::MapPackage;
using nubo::testing::LeBytes;
using nubo::testing::writtenBytes;
using Bytes = std::vector<unsigned char>;

namespace {

// Callers pass temporaries, such as the result of concat, that are gone before the stream is read,
// so the stream is asked to copy the bytes.
io::MemoryReadStream readerOf(const Bytes& bytes) {
  return io::MemoryReadStream(bytes, io::MemoryReadStream::MemoryReadStreamFlagCopy);
}

Bytes header(unsigned hasMap, unsigned partially, std::int32_t type, std::int32_t kind) {
  return LeBytes().u8(hasMap).u8(partially).i32(type).i32(kind).bytes();
}

// 24 bytes of fields (corner, width, height, resolution, cell count) and two cells make 26 bytes.
Bytes bitmap2x1() {
  return LeBytes().f32(1.5f).f32(-2.0f).i32(2).i32(1).f32(0.05f).u32(2).u8(0x11).u8(0xFE).bytes();
}

Bytes concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A write stream that accepts `capacity` bytes and then fails.
class ShortWriteStream : public nubo::testing::WriteOnlyStream {
public:
  explicit ShortWriteStream(unsigned int capacity) : left_(capacity) {}
  int write(const void*, unsigned int n) override {
    // All or nothing: a write that does not fit uses up no capacity. With 5 left, two writes of 1
    // leave 3, and a following write of 4 returns -1.
    if (n > left_) return -1;
    left_ -= n;
    return static_cast<int>(n);
  }
  std::int32_t tell() override { return 0; }

private:
  unsigned int left_;
};

}  // namespace

TEST(MapPackageTest, ConstructorsSetFlagsAndArea) {
  const MapPackage::Rectangle area(1.0f, 2.0f, 3.0f, 4.0f);
  const MapPackage request(lp::MapTypeBitmap8Bit, area, lp::MapKindSweepMap);
  EXPECT_FALSE(request.hasMap());
  EXPECT_FALSE(request.partially());
  EXPECT_EQ(3.0f, request.area().width());
  EXPECT_EQ(lp::MapKindSweepMap, request.kind());
  EXPECT_TRUE(request.map().getImpl() == nullptr);

  const MapPackage plain(lp::MapTypePoints, lp::MapKindUwbMap);
  EXPECT_EQ(lp::MapTypePoints, plain.type());
  EXPECT_EQ(0.0f, plain.area().height());

  lp::BitmapMap map = lp::BitmapMap::createMap();
  const MapPackage carrying(map, lp::MapTypeBitmap8Bit, lp::MapKindExploreMap, true);
  EXPECT_TRUE(carrying.hasMap());
  EXPECT_TRUE(carrying.partially());
  EXPECT_TRUE(carrying.map().getImpl() == map.getImpl());  // shared, not copied
  EXPECT_EQ(0.0f, carrying.area().width());
}

TEST(MapPackageTest, RequestWritesTenBytesAndGivesFalse) {
  const MapPackage request(lp::MapTypeBitmap8Bit, lp::MapKindExploreMap);
  io::MemoryWriteStream out(16);
  // False means here that no map was written, not that the stream failed: the ten header bytes are
  // still there, all 0 because both flags are off and this type and kind have the value 0.
  EXPECT_FALSE(request.writeToStream(out));
  EXPECT_EQ(Bytes(10, 0), writtenBytes(out));
}

TEST(MapPackageTest, MapPackageBytesAndRoundTrip) {
  lp::BitmapMap map = lp::BitmapMap::createMap();
  map.setMapData(1.5f, -2.0f, 2, 1, 0.05f, Bytes{0x11, 0xFE}, 5);
  const MapPackage package(map, lp::MapTypeBitmap8Bit, lp::MapKindSweepMap, true);
  io::MemoryWriteStream out(64);
  ASSERT_TRUE(package.writeToStream(out));
  // The time stamp 5 given to setMapData has no place in these bytes; the size is 10 for the
  // header plus 26 for the map.
  const Bytes expected = concat(LeBytes().u8(1).u8(1).u32(0).u32(0x0A).bytes(), bitmap2x1());
  ASSERT_EQ(36u, expected.size());
  EXPECT_EQ(expected, writtenBytes(out));

  MapPackage back;
  io::MemoryReadStream in = readerOf(expected);
  ASSERT_TRUE(back.readFromStream(in));
  EXPECT_TRUE(back.hasMap());
  EXPECT_TRUE(back.partially());
  EXPECT_EQ(lp::MapTypeBitmap8Bit, back.type());
  EXPECT_EQ(lp::MapKindSweepMap, back.kind());
  // The package hands out a base Map, and the caster gives an empty handle when the map is not a
  // bitmap, hence the null check before the getters.
  const lp::BitmapMap read = lp::detail::map_caster<lp::BitmapMap>::cast(back.map());
  ASSERT_FALSE(read.getImpl() == nullptr);
  EXPECT_EQ(1.5f, read.getMapPosition()[0]);
  EXPECT_EQ(-2.0f, read.getMapPosition()[1]);
  EXPECT_EQ(2, read.getMapDimension()[0]);
  EXPECT_EQ(1, read.getMapDimension()[1]);
  EXPECT_EQ(0.05f, read.getMapResolution()[0]);
  EXPECT_EQ((Bytes{0x11, 0xFE}), read.getMapData());
}

TEST(MapPackageTest, ReaderRefusesOtherTypesAndKinds) {
  struct Case {
    std::int32_t type;
    std::int32_t kind;
    bool ok;
  };
  const Case cases[] = {{0, 0, true},   {0, 10, true},  {1, 0, false},  {0, 20, false},
                        {0, 30, false}, {0, -1, false}, {-1, 0, false}, {2, 10, false}};
  for (const Case& c : cases) {
    // Starting from kind 10 lets a refused kind be told from a stored one: after {0, 20} the kind
    // must still read 10.
    MapPackage package(lp::MapTypeBitmap8Bit, lp::MapKindSweepMap);
    io::MemoryReadStream in = readerOf(concat(header(1, 1, c.type, c.kind), bitmap2x1()));
    EXPECT_EQ(c.ok, package.readFromStream(in)) << c.type << "/" << c.kind;
    // The flags are read before any refusal; the type stays stored when
    // only the kind is refused.
    EXPECT_TRUE(package.hasMap());
    EXPECT_TRUE(package.partially());
    if (c.type == 0) {
      EXPECT_EQ(lp::MapTypeBitmap8Bit, package.type());
      EXPECT_EQ(c.ok ? c.kind : 10, static_cast<std::int32_t>(package.kind()));
    }
    // A refused header must leave the package without a map, even though valid map bytes follow
    // it.
    EXPECT_EQ(c.ok, package.map().getImpl() != nullptr);
  }
}

TEST(MapPackageTest, PointsMapTravelsAsItsGrid) {
  lp::PointsMap points = lp::PointsMap::createMap(3);
  points.resize(1);
  points[0].circularErrorProbability = 0.1f;
  const MapPackage package(points, lp::MapTypeBitmap8Bit, lp::MapKindExploreMap, false);
  io::MemoryWriteStream out(128);
  ASSERT_TRUE(package.writeToStream(out));
  // Header 10, bitmap fields 24, then 36 cells, because one point of radius 0.1 fills a 6 x 6 grid
  // at the default resolution of 0.05.
  EXPECT_EQ(10u + 24u + 36u, out.size());

  MapPackage back;
  io::MemoryReadStream in = readerOf(writtenBytes(out));
  ASSERT_TRUE(back.readFromStream(in));
  EXPECT_EQ(lp::MapTypeBitmap8Bit, back.map().getMapType());
  EXPECT_EQ(6, back.map().getMapDimension()[0]);
  EXPECT_EQ(points.getMapData(), back.map().getMapData());
}

TEST(MapPackageTest, StreamFailures) {
  // A failing stream within the header reaches the caller; within the map
  // it is false.
  lp::BitmapMap map = lp::BitmapMap::createMap();
  map.setMapData(0, 0, 2, 1, 1.0f, Bytes{1, 2}, 0);
  const MapPackage package(map, lp::MapTypeBitmap8Bit, lp::MapKindExploreMap, false);
  ShortWriteStream inHeader(5);
  EXPECT_THROW(package.writeToStream(inHeader), std::runtime_error);
  // The header takes 10 of the 14 bytes, and the 26 bytes of the map cannot fit in the 4 that
  // remain.
  ShortWriteStream inMap(14);
  EXPECT_FALSE(package.writeToStream(inMap));

  const Bytes good = concat(header(1, 0, 0, 0), bitmap2x1());
  std::vector<Bytes> cases;
  for (std::size_t n = 0; n < good.size(); ++n)
    cases.push_back(Bytes(good.begin(), good.begin() + n));
  // -1 times -1 is 1, which matches the single cell sent, so a check of the product alone would
  // accept this form.
  cases.push_back(concat(header(1, 0, 0, 0),
                         LeBytes().f32(0).f32(0).i32(-1).i32(-1).f32(1).u32(1).u8(0).bytes()));
  // Announces 0xFFFFFFF0 cells and sends none; a reader that allocated by the count alone would
  // ask for almost 4 GiB.
  cases.push_back(concat(header(1, 0, 0, 0),
                         LeBytes().f32(0).f32(0).i32(4).i32(4).f32(1).u32(0xFFFFFFF0u).bytes()));
  // The fixed seed gives the same 500 inputs on each run, so a failure can be repeated.
  std::mt19937 random(7u);
  for (int i = 0; i < 500; ++i) {
    Bytes noise(random() % 48);
    for (unsigned char& b : noise) b = static_cast<unsigned char>(random());
    cases.push_back(concat(header(1, 0, 0, 10), noise));
  }
  for (const Bytes& bytes : cases) {
    MapPackage back;
    io::MemoryReadStream in = readerOf(bytes);
    if (back.readFromStream(in)) {
      const lp::Map& m = back.map();
      EXPECT_EQ(static_cast<std::size_t>(m.getMapDimension()[0]) * m.getMapDimension()[1],
                m.getMapData().size());
    } else {
      EXPECT_NE(good, bytes);
    }
  }
}
