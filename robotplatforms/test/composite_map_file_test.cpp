/*
 * Checks the composite map file format from both sides: the bytes the writer puts out, the map the
 * reader gives back, and the error each reports for input it refuses. The helpers save and load
 * run a map through a fresh writer or reader over a memory stream, while loadError and saveError
 * turn the expected exceptions into strings that tests compare. Expected files are put together by
 * hand with FileBytes, so a mistake shared by reader and writer still shows. Two case tables feed
 * the round-trip and malformed-file tests. The last test sends cut, oversized and randomly damaged
 * files through one reader under a limit on allocation.
 */
#include <random>
#include <string>
#include <vector>

#include <boost/lexical_cast.hpp>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "allocation_watch.h"
#include "composite_map_test_support.h"
#include "nubo/robot_platforms/objects/composite_map_reader_impl.h"
#include "nubo/robot_platforms/objects/composite_map_writer_impl.h"

namespace {

using namespace composite_map_test;
using namespace nubo::robot_platforms::objects;
using nubo::system::io::MemoryReadStream;
using nubo::system::io::MemoryWriteStream;

// A vector and not a map, so that a hand-made section can hold its keys in a chosen file order and
// can repeat them.
typedef std::vector<std::pair<std::string, std::string> > Pairs;

using allocation_watch::AllocationWatch;

// Exceptions from the writer pass through and fail the calling test. Tests that expect a refusal
// go through saveError instead.
Bytes save(const CompositeMap& map) {
  MemoryWriteStream stream(0);
  CompositeMapWriterImpl writer;
  writer.saveToStream(stream, map);
  return contentOf(stream);
}

// The stream borrows the bytes and ends with this call, so a temporary argument, as in
// load(save(map)), lives long enough.
boost::shared_ptr<CompositeMap> load(const Bytes& bytes) {
  MemoryReadStream stream(bytes, MemoryReadStream::MemoryReadStreamFlagBorrow);
  CompositeMapReaderImpl reader;
  return reader.loadFromStream(stream);
}

// The error name of a failed load, "bad_lexical_cast" for a conversion
// failure, "" for a successful load.
std::string loadError(CompositeMapReaderImpl& reader, const Bytes& bytes) {
  MemoryReadStream stream(bytes, MemoryReadStream::MemoryReadStreamFlagBorrow);
  // An exception of another type is not caught here. It leaves the helper and fails the running
  // test, so an unforeseen kind of failure cannot pass for one of the named errors.
  try {
    reader.loadFromStream(stream);
  } catch (const CompositeMapException& e) {
    return e.getMessage();
  } catch (const boost::bad_lexical_cast&) {
    return "bad_lexical_cast";
  }
  return "";
}

// Uses a new reader for each call. The overload with a reader argument lets a test carry one
// reader through many failures.
std::string loadError(const Bytes& bytes) {
  CompositeMapReaderImpl reader;
  return loadError(reader, bytes);
}

// The error name of a failed save and what reached the stream.
std::string saveError(const CompositeMap& map, Bytes* written = nullptr) {
  MemoryWriteStream stream(0);
  CompositeMapWriterImpl writer;
  std::string error;
  try {
    writer.saveToStream(stream, map);
  } catch (const CompositeMapException& e) {
    error = e.getMessage();
  } catch (const boost::bad_lexical_cast&) {
    error = "bad_lexical_cast";
  }
  // Filled in after the handlers, so the bytes written before a failure are reported too. Tests
  // use this to tell a refusal ahead of the first write from a failure halfway through.
  if (written != nullptr) *written = contentOf(stream);
  return error;
}

// Gives a file with empty file metadata and a layer count of 1, so the layer's section runs to the
// end of the file.
CompositeMap mapOf(const boost::shared_ptr<MapLayer>& layer) {
  return CompositeMap(Metadata(), CompositeMap::Layers(1, layer));
}

// These strings are also the values stored under the metadata key "type", which decides how a
// section is read and written. Hand-made sections therefore have to spell them out.
const std::string kGrid = GridMapLayer::Type;
const std::string kLines = LineMapLayer::Type;
const std::string kPoses = PoseMapLayer::Type;
const std::string kPoints = PointsMapLayer::Type;

// Gives the value a coordinate has after a trip through the file. 0.1 becomes 0.10000000149011612,
// while 2.5 stays 2.5 because float holds it exactly. Comparing a loaded coordinate with the
// unrounded double would fail for values like 0.1.
double asFloat(double v) { return static_cast<double>(static_cast<float>(v)); }

// ---- byte-exact forms ---------------------------------------------------------

TEST(CompositeMapFileFormat, EmptyMapIsEighteenBytes) {
  // Numbers are little-endian. After the four signature bytes come the header size 0x0012 = 18,
  // three 16-bit version words, the 32-bit layer count at offset 12 and the 16-bit metadata entry
  // count at offset 16. The header size covers the file metadata as well, so it grows with each
  // entry.
  const Bytes expected = {'B',  'W',  'C',  'M',  0x12, 0x00, 0x01, 0x00, 0x01,
                          0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  const Bytes bytes = save(CompositeMap());
  EXPECT_EQ(expected, bytes);
  const boost::shared_ptr<CompositeMap> map = load(bytes);
  ASSERT_TRUE(map);
  EXPECT_TRUE(map->metadata().dict().empty());
  EXPECT_TRUE(map->maps().empty());
}

TEST(CompositeMapFileFormat, PointsSectionPutsAddedCountFirst) {
  // One point record: the id 7 in four bytes, then the floats 1.0 (00 00 80 3F), 2.0 (00 00 00 40)
  // and 0.5 (00 00 00 3F), and a tag count of 0 in one byte. That makes 4 + 12 + 1 = 17 bytes; z
  // has no place in it.
  const Bytes body = {0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F, 0x00,
                      0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x3F, 0x00};
  boost::shared_ptr<PointsMapLayer> layer = boost::make_shared<PointsMapLayer>();
  layer->metadata().set("type", kPoints);
  // Set after "type" but expected before it, because metadata is written in key order. The added
  // "count" is the exception: it goes ahead of "alpha" although it sorts after it.
  layer->metadata().set("alpha", "x");
  nubo::features::location_provider::PointPDF point;
  point.id = 7;
  point.location = nubo::core::Location(1.0, 2.0, 0.0);
  point.circularErrorProbability = 0.5f;
  layer->points().push_back(point);

  EXPECT_EQ(FileBytes()
                .header(1)
                .section({{"count", "1"}, {"alpha", "x"}, {"type", kPoints}}, body)
                .bytes(),
            save(mapOf(layer)));

  // A "count" already present keeps its place in key order.
  layer->metadata().set("count", "99");
  EXPECT_EQ(FileBytes()
                .header(1)
                .section({{"alpha", "x"}, {"count", "1"}, {"type", kPoints}}, body)
                .bytes(),
            save(mapOf(layer)));
  EXPECT_EQ("99", layer->metadata().get("count"));  // the map is not changed
}

TEST(CompositeMapFileFormat, RleGridWithoutCellsIsTheBareRleHeader) {
  boost::shared_ptr<GridMapLayer> grid = makeGrid(0, 0);
  grid->metadata().set("compression", "rle");
  const Bytes bytes = save(mapOf(grid));
  // The only section ends the file, so its body is the last nine bytes: the five signature bytes
  // and a 32-bit decoded length of 0. Even a grid with no cells gets this header, since an empty
  // body would not decode.
  const Bytes tail(bytes.end() - 9, bytes.end());
  EXPECT_EQ((Bytes{'R', 'L', 'E', 0x81, 0x7F, 0, 0, 0, 0}), tail);
  const boost::shared_ptr<CompositeMap> map = load(bytes);
  ASSERT_EQ(1u, map->maps().size());
  EXPECT_TRUE(boost::dynamic_pointer_cast<GridMapLayer>(map->maps()[0])->mapData().empty());
}

// ---- round trips ------------------------------------------------------------------

enum Kind { KindGrid, KindLines, KindPoses, KindPoints, KindUnknown };

// One combination of layer kind and compression setting. Null and "" are separate cases: with null
// the key is missing, with "" it is present and empty.
struct RoundTripCase {
  Kind kind;
  const char* compression;  // null: no "compression" key
};

// GoogleTest finds this function by argument type and uses it to show the parameter of a failing
// case, for example "grid/rle" or "poses/(absent)".
void PrintTo(const RoundTripCase& c, std::ostream* os) {
  // Indexed by Kind, so the names must stay in the order of the enumerators.
  static const char* names[] = {"grid", "lines", "poses", "points", "unknown"};
  *os << names[c.kind] << "/" << (c.compression ? c.compression : "(absent)");
}

class CompositeMapRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

boost::shared_ptr<MapLayer> makeLayer(Kind kind) {
  // There is no default label, so a compiler that checks switches over enums can point out a new
  // Kind that has no layer here.
  switch (kind) {
    case KindGrid:
      return makeGrid(40, 25);
    case KindLines:
      return makeLines(12);
    case KindPoses:
      return makePoses();
    case KindPoints:
      return makePoints(9);
    case KindUnknown:
      return makeUnknown();
  }
  // Reached only for a value outside the enumerators. A caller that uses the result without a
  // check would then dereference a null pointer.
  return boost::shared_ptr<MapLayer>();
}

// Picks the comparison by the class of the original and then requires the loaded layer to be of
// the same class. The ASSERT macros need a void function, and a failed one leaves only this
// function: the calling test runs on with the failure recorded.
void expectSameLayer(const MapLayer& original, const MapLayer& loaded) {
  EXPECT_EQ(original.getName(), loaded.getName());
  EXPECT_EQ(original.getUsage(), loaded.getUsage());
  EXPECT_EQ(original.getType(), loaded.getType());
  // "count" is removed on reading; nothing else changes.
  EXPECT_EQ(original.metadata().dict(), loaded.metadata().dict());

  if (const GridMapLayer* grid = dynamic_cast<const GridMapLayer*>(&original)) {
    const GridMapLayer* back = dynamic_cast<const GridMapLayer*>(&loaded);
    ASSERT_NE(nullptr, back);
    // Grid geometry is kept as text in the metadata and not as float32 in the body, so it is
    // compared directly, without asFloat.
    EXPECT_EQ(grid->getOrigin().x(), back->getOrigin().x());
    EXPECT_EQ(grid->getOrigin().y(), back->getOrigin().y());
    EXPECT_EQ(grid->getDimension(), back->getDimension());
    EXPECT_EQ(grid->getResolution(), back->getResolution());
    EXPECT_EQ(grid->mapData(), back->mapData());
  } else if (const LineMapLayer* lines = dynamic_cast<const LineMapLayer*>(&original)) {
    const LineMapLayer* back = dynamic_cast<const LineMapLayer*>(&loaded);
    ASSERT_NE(nullptr, back);
    // Equal sizes, together with finding each original by name, show that no entry was lost and
    // none was added. This works because names are unique in a layer that can be saved.
    ASSERT_EQ(lines->lines().size(), back->lines().size());
    for (const auto& kv : lines->lines()) {
      // Looked up by the name inside the entry and not by kv.first. The file stores just the name,
      // so a key that differed from it in the original map is not restored.
      const auto it = back->lines().find(kv.second.name);
      ASSERT_NE(back->lines().end(), it);
      EXPECT_EQ(kv.second.name, it->second.name);
      EXPECT_EQ(asFloat(kv.second.start.x()), it->second.start.x());
      EXPECT_EQ(asFloat(kv.second.start.y()), it->second.start.y());
      EXPECT_EQ(asFloat(kv.second.end.x()), it->second.end.x());
      EXPECT_EQ(asFloat(kv.second.end.y()), it->second.end.y());
      EXPECT_EQ(kv.second.metadata.dict(), it->second.metadata.dict());
    }
  } else if (const PoseMapLayer* poses = dynamic_cast<const PoseMapLayer*>(&original)) {
    const PoseMapLayer* back = dynamic_cast<const PoseMapLayer*>(&loaded);
    ASSERT_NE(nullptr, back);
    ASSERT_EQ(poses->poses().size(), back->poses().size());
    for (const auto& kv : poses->poses()) {
      // Entries come back under their own names.
      const auto it = back->poses().find(kv.second.name);
      ASSERT_NE(back->poses().end(), it);
      EXPECT_EQ(kv.second.tags, it->second.tags);
      EXPECT_EQ(asFloat(kv.second.pose.x()), it->second.pose.x());
      EXPECT_EQ(asFloat(kv.second.pose.y()), it->second.pose.y());
      // Of the angles only yaw is compared, since pitch and roll are not stored.
      EXPECT_EQ(asFloat(kv.second.pose.yaw()), it->second.pose.yaw());
      EXPECT_EQ(kv.second.flags, it->second.flags);
      EXPECT_EQ(kv.second.metadata.dict(), it->second.metadata.dict());
    }
  } else if (const PointsMapLayer* points = dynamic_cast<const PointsMapLayer*>(&original)) {
    const PointsMapLayer* back = dynamic_cast<const PointsMapLayer*>(&loaded);
    ASSERT_NE(nullptr, back);
    ASSERT_EQ(points->points().size(), back->points().size());
    // Points form a list without names, so they are compared by position. This also checks that
    // their order is kept.
    for (size_t i = 0; i < points->points().size(); ++i) {
      const auto& a = points->points()[i];
      const auto& b = back->points()[i];
      EXPECT_EQ(a.id, b.id);
      EXPECT_EQ(asFloat(a.location.x()), b.location.x());
      EXPECT_EQ(asFloat(a.location.y()), b.location.y());
      EXPECT_EQ(a.circularErrorProbability, b.circularErrorProbability);
      EXPECT_EQ(a.tags, b.tags);
    }
  } else {
    const UnknownMapLayer* unknown = dynamic_cast<const UnknownMapLayer*>(&original);
    const UnknownMapLayer* back = dynamic_cast<const UnknownMapLayer*>(&loaded);
    ASSERT_NE(nullptr, unknown);
    ASSERT_NE(nullptr, back);
    // The raw body is all that can be compared, because the content of an unknown type is not
    // interpreted.
    EXPECT_EQ(unknown->rawBody(), back->rawBody());
  }
}

TEST_P(CompositeMapRoundTrip, LayerComesBackAsItWasWritten) {
  const RoundTripCase& c = GetParam();
  boost::shared_ptr<MapLayer> layer = makeLayer(c.kind);
  if (c.compression != nullptr) layer->metadata().set("compression", c.compression);
  CompositeMap map = mapOf(layer);
  map.metadata().set("map_name", "office");
  // A key of length zero is valid in the format and must survive like any other.
  map.metadata().set("", "empty key");

  const Bytes bytes = save(map);
  const boost::shared_ptr<CompositeMap> back = load(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(map.metadata().dict(), back->metadata().dict());
  ASSERT_EQ(1u, back->maps().size());
  expectSameLayer(*layer, *back->maps()[0]);

  // Saving what was read gives the same bytes again.
  EXPECT_EQ(bytes, save(*back));

  // "rle" codes the body of every kind but the unknown one.
  layer->metadata().dict().erase("compression");
  const Bytes plain = save(map);
  // The null check has to come first: building a std::string from a null pointer is undefined, and
  // && stops before it.
  const bool coded = c.compression != nullptr && std::string(c.compression) == "rle";
  const Bytes rleHeader = {'R', 'L', 'E', 0x81, 0x7F};
  const bool hasRle =
      std::search(bytes.begin(), bytes.end(), rleHeader.begin(), rleHeader.end()) != bytes.end();
  // For a layer of unknown type "compression" is plain metadata. Its body is copied as it stands
  // even when the value is "rle", so no run-length header may appear for it.
  EXPECT_EQ(coded && c.kind != KindUnknown, hasRle);
}

// Crosses the five kinds with the four compression settings, which gives 20 cases.
std::vector<RoundTripCase> roundTripCases() {
  std::vector<RoundTripCase> cases;
  const char* compressions[] = {nullptr, "", "no_compression", "rle"};
  // Counts with an int because an enum has no ++ of its own. This needs the enumerators to be
  // contiguous, with KindGrid first and KindUnknown last; a kind added after KindUnknown would be
  // skipped.
  for (int kind = KindGrid; kind <= KindUnknown; ++kind) {
    for (const char* compression : compressions) {
      cases.push_back(RoundTripCase{static_cast<Kind>(kind), compression});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, CompositeMapRoundTrip, ::testing::ValuesIn(roundTripCases()));

TEST(CompositeMapFileFormat, CoordinatesTravelAsFloat32WithoutZ) {
  boost::shared_ptr<LineMapLayer> lines = makeLines(0);
  Line line;
  line.name = "w";
  // 0.1 is chosen because float cannot hold it exactly, so the rounding is visible. The nonzero z
  // values show that z is dropped and not merely zero from the start.
  line.start = nubo::core::Location(0.1, 1.0, 3.0);
  line.end = nubo::core::Location(2.0, 0.1, -4.0);
  lines->lines()["w"] = line;
  boost::shared_ptr<PoseMapLayer> poses = makePoses();
  // A reference into the layer's own map, so the three assignments below change the entry that
  // gets saved. Each sets a part of the pose that the record has no field for.
  PoseEntry& dock = poses->poses()["home_dock"];
  dock.pose.z() = 5.0;
  dock.pose.pitch() = 0.5;
  dock.pose.roll() = 0.25;

  CompositeMap map;
  map.maps() = {lines, poses};
  const boost::shared_ptr<CompositeMap> back = load(save(map));
  const Line& l = boost::dynamic_pointer_cast<LineMapLayer>(back->maps()[0])->lines().at("w");
  // This literal is the float nearest to 0.1, widened back to double. A file that stored doubles
  // would give 0.1 here and fail.
  EXPECT_EQ(0.10000000149011612, l.start.x());
  EXPECT_EQ(0.0, l.start.z());
  EXPECT_EQ(0.0, l.end.z());
  const PoseEntry& p =
      boost::dynamic_pointer_cast<PoseMapLayer>(back->maps()[1])->poses().at("home_dock");
  EXPECT_EQ(0.0, p.pose.z());
  EXPECT_EQ(0.0, p.pose.pitch());
  EXPECT_EQ(0.0, p.pose.roll());
}

TEST(CompositeMapFileFormat, UnknownLayerKeepsBodyAndCollapsesDuplicateKeys) {
  // The bytes include values such as 0x81 and 0x7F, which also occur in the run-length header, so
  // a reader that tried to interpret them would be noticed.
  const Bytes body = {0x00, 0xFF, 0x81, 0x7F, 0x52};
  const Bytes file =
      FileBytes()
          .header(1)
          .section({{"zeta", "1"}, {"alpha", "2"}, {"zeta", "3"}, {"type", "x/y"}}, body)
          .bytes();
  const boost::shared_ptr<CompositeMap> map = load(file);
  boost::shared_ptr<UnknownMapLayer> layer =
      boost::dynamic_pointer_cast<UnknownMapLayer>(map->maps()[0]);
  ASSERT_TRUE(layer);
  EXPECT_EQ(body, layer->rawBody());
  EXPECT_EQ("x/y", layer->getType());
  // Of two entries with the same key the first one wins: "1" is kept and "3" is dropped. The file
  // saved from this map therefore has three entries, in key order, and differs from the one that
  // was loaded.
  EXPECT_EQ("1", layer->metadata().get("zeta"));
  EXPECT_EQ(
      FileBytes().header(1).section({{"alpha", "2"}, {"type", "x/y"}, {"zeta", "1"}}, body).bytes(),
      save(*map));
}

TEST(CompositeMapFileFormat, GridWithUnsupportedCompressionReadsAsUnknownAndCannotBeWrittenBack) {
  const Bytes body = {1, 2, 3};
  const Bytes file =
      FileBytes().header(1).section({{"compression", "zip"}, {"type", kGrid}}, body).bytes();
  // The reader does not fail on a compression it does not know. It keeps the body untouched in an
  // UnknownMapLayer, while the type still says grid.
  const boost::shared_ptr<CompositeMap> map = load(file);
  boost::shared_ptr<UnknownMapLayer> layer =
      boost::dynamic_pointer_cast<UnknownMapLayer>(map->maps()[0]);
  ASSERT_TRUE(layer);
  EXPECT_EQ(body, layer->rawBody());
  EXPECT_EQ(kGrid, layer->getType());
  // The writer goes by the type, which asks for a GridMapLayer, and the object is not one. So a
  // map that loads without error cannot always be saved again.
  EXPECT_EQ("DownCastToGridMapLayerFailed", saveError(*map));

  // Writing a grid layer with an unsupported compression is refused too.
  boost::shared_ptr<GridMapLayer> grid = makeGrid(2, 2);
  grid->metadata().set("compression", "zip");
  EXPECT_EQ("CompressTypeNotSupported", saveError(mapOf(grid)));
}

TEST(CompositeMapFileFormat, GridWithoutGeometryGainsZeroGeometryKeys) {
  // An empty body is accepted because missing dimensions count as 0, and 0 x 0 needs no cells.
  // With a single cell the same metadata is refused, as one of the malformed cases shows.
  const boost::shared_ptr<CompositeMap> map =
      load(FileBytes().header(1).section({{"type", kGrid}}, Bytes()).bytes());
  boost::shared_ptr<GridMapLayer> grid = boost::dynamic_pointer_cast<GridMapLayer>(map->maps()[0]);
  ASSERT_TRUE(grid);
  EXPECT_EQ(0.0, grid->getOrigin().x());
  EXPECT_EQ(Eigen::Vector2i(0, 0), grid->getDimension());
  EXPECT_EQ(Eigen::Vector2f(0, 0), grid->getResolution());
  const Metadata::Dict expected = {
      {"dimension_height", "0"}, {"dimension_width", "0"}, {"origin_x", "0"}, {"origin_y", "0"},
      {"resolution_x", "0"},     {"resolution_y", "0"},    {"type", kGrid}};
  // The six geometry keys were not in the file. Reading adds them, so the metadata of such a grid
  // is larger after a load than it was on disk.
  EXPECT_EQ(expected, grid->metadata().dict());
}

// ---- limits of the format --------------------------------------------------------

TEST(CompositeMapFileFormat, FieldWidthLimits) {
  // File metadata of 65519 bytes gives the largest header size.
  CompositeMap map;
  // The header size is a 16-bit field and counts the 16 fixed bytes too, which leaves 65535 - 16 =
  // 65519 for metadata. From that go 2 bytes for the entry count, 3 for the key (2 for its length
  // and 1 for "k") and 2 for the length of the value, so the value may have 65512 bytes.
  map.metadata().set("k", std::string(65519 - 2 - 3 - 2, 'v'));
  Bytes bytes = save(map);
  EXPECT_EQ(0xFF, bytes[4]);
  EXPECT_EQ(0xFF, bytes[5]);
  EXPECT_EQ(map.metadata().dict(), load(bytes)->metadata().dict());
  // One byte more would need a header size of 65536, which no longer fits in 16 bits. The writer
  // must notice before writing, or the size would wrap to 0.
  map.metadata().set("k", std::string(65519 - 2 - 3 - 2 + 1, 'v'));
  Bytes written;
  EXPECT_EQ("BwcmFileHeaderSizeTooLarge", saveError(map, &written));
  EXPECT_TRUE(written.empty());

  // Strings hold at most 65535 bytes.
  boost::shared_ptr<LineMapLayer> lines = makeLines(1);
  // Only the name changes, while the key in this map stays as it was. The loaded map is keyed by
  // name, so there the long string turns up as the key.
  lines->lines().begin()->second.name = std::string(65535, 'n');
  EXPECT_EQ(65535u, boost::dynamic_pointer_cast<LineMapLayer>(load(save(mapOf(lines)))->maps()[0])
                        ->lines()
                        .begin()
                        ->first.size());
  lines->lines().begin()->second.name = std::string(65536, 'n');
  EXPECT_EQ("Utf8StringTooLong", saveError(mapOf(lines)));

  // At most 255 tags.
  boost::shared_ptr<PoseMapLayer> poses = makePoses();
  // The tag count is a single byte, so 255 is the largest number it can state; a 256th tag would
  // wrap it to 0.
  poses->poses()["home_dock"].tags.assign(255, "t");
  EXPECT_EQ(255u, boost::dynamic_pointer_cast<PoseMapLayer>(load(save(mapOf(poses)))->maps()[0])
                      ->poses()
                      .at("home_dock")
                      .tags.size());
  poses->poses()["home_dock"].tags.push_back("t");
  EXPECT_EQ("TooManyTagsInOnePoseEntry", saveError(mapOf(poses)));
  boost::shared_ptr<PointsMapLayer> points = makePoints(1);
  points->points()[0].tags.assign(255, "t");
  EXPECT_EQ("", saveError(mapOf(points)));
  points->points()[0].tags.push_back("t");
  EXPECT_EQ("TooManyTagsInOnePointPdfEntry", saveError(mapOf(points)));

  // At most 65535 metadata entries, the added "count" included.
  boost::shared_ptr<LineMapLayer> crowded = makeLines(0);
  // The loop stops on the size of the dictionary and not on i, because the layer starts out with
  // metadata of its own. At 65535 entries the added "count" makes 65536, one too many for the
  // 16-bit entry count.
  for (int i = 0; crowded->metadata().dict().size() < 65535; ++i) {
    crowded->metadata().set("k" + std::to_string(i), "");
  }
  EXPECT_EQ("MetadataTooManyEntries", saveError(mapOf(crowded)));
  // Leaves 65534 entries, so that "count" brings the total to exactly 65535, the largest that
  // fits.
  crowded->metadata().dict().erase("k0");
  EXPECT_EQ("", saveError(mapOf(crowded)));
  CompositeMap full;
  // File metadata gets no added "count", so it takes 65536 entries of its own to pass the limit.
  // Their bytes would also exceed the largest header, yet the entry count is the error reported.
  for (int i = 0; full.metadata().dict().size() < 65536; ++i) {
    full.metadata().set(std::to_string(i), "");
  }
  EXPECT_EQ("MetadataTooManyEntries", saveError(full));
}

// ---- what the writer refuses ---------------------------------------------------

TEST(CompositeMapFileFormat, WriterRefusesUnloadableMapsBeforeWritingAnything) {
  boost::shared_ptr<LineMapLayer> lines = makeLines(3);
  // The map keys "extra" and "2" differ, but both entries carry the same name. The file has no
  // place for the keys, and a reader would refuse the second record as a duplicate.
  lines->lines()["extra"] = lines->lines()["2"];  // a second line named "2"
  boost::shared_ptr<PoseMapLayer> poses = makePoses();
  poses->poses()["z"] = poses->poses()["home_dock"];
  boost::shared_ptr<GridMapLayer> tooMany = makeGrid(3, 3);
  // Ten cells for a 3 x 3 grid; the grid below has eight. Together they check that the sizes must
  // be equal, not merely large enough.
  tooMany->mapData().push_back(0);
  boost::shared_ptr<GridMapLayer> tooFew = makeGrid(3, 3);
  tooFew->mapData().pop_back();
  boost::shared_ptr<GridMapLayer> negative = makeGrid(0, 0);
  // The product -2 * -3 is 6 and matches the six cells assigned next, so comparing the product
  // alone would let this grid through. The sign has to be checked as well.
  negative->setDimension(Eigen::Vector2i(-2, -3));
  negative->mapData().assign(6, 0);
  boost::shared_ptr<GridMapLayer> badText = makeGrid(1, 1);
  badText->metadata().set("origin_x", "left");

  const struct {
    boost::shared_ptr<MapLayer> layer;
    const char* error;
  } cases[] = {
      {lines, "LineNameInLineMapDuplicated"},         {poses, "PoseEntryNameInPoseMapDuplicated"},
      {tooMany, "GridMapDataSizeNotMatchDimension"},  {tooFew, "GridMapDataSizeNotMatchDimension"},
      {negative, "GridMapDataSizeNotMatchDimension"}, {badText, "bad_lexical_cast"},
  };
  for (const auto& c : cases) {
    // The refused layer comes second: not even the header is written.
    CompositeMap map;
    map.maps() = {makeGrid(2, 2), c.layer};
    Bytes written;
    EXPECT_EQ(c.error, saveError(map, &written));
    EXPECT_TRUE(written.empty()) << c.error;
  }
}

TEST(CompositeMapFileFormat, NullLayerFailsAfterEarlierSections) {
  CompositeMap map;
  // The null layer comes second, so that a complete section stands before it. Unlike the layers in
  // the test above, it is not noticed before writing starts; the failure comes when its own
  // section is due.
  map.maps() = {makeGrid(2, 2), boost::shared_ptr<MapLayer>()};
  Bytes written;
  EXPECT_EQ("DownCastToUnknownMapLayerFailed", saveError(map, &written));
  Bytes expected = save(mapOf(makeGrid(2, 2)));
  // The header was written with the full layer count of 2 before the failure, while the reference
  // file holds one layer. Offset 12 is the low byte of that count; apart from it the two are
  // equal.
  expected[12] = 2;  // the layer count
  EXPECT_EQ(expected, written);
  // The file left behind promises a second section that is not there, so loading it fails instead
  // of giving a shorter map.
  EXPECT_EQ("ReadMapSectionSizeFailed", loadError(written));

  // A layer whose class does not fit its type.
  boost::shared_ptr<MapLayer> plain = boost::make_shared<MapLayer>();
  EXPECT_EQ("DownCastToUnknownMapLayerFailed", saveError(mapOf(plain)));
  boost::shared_ptr<MapLayer> lines = makeLines(1);
  // The type can be changed without changing the class of the object. The writer chooses by type
  // and checks the cast, so each mismatch gives the error for the class that the type asks for.
  lines->setType(kPoints);
  EXPECT_EQ("DownCastToPointsMapLayerFailed", saveError(mapOf(lines)));
  lines->setType(kPoses);
  EXPECT_EQ("DownCastToPoseMapLayerFailed", saveError(mapOf(lines)));
  boost::shared_ptr<MapLayer> grid = makeGrid(1, 1);
  grid->setType(kLines);
  EXPECT_EQ("DownCastToLineMapLayerFailed", saveError(mapOf(grid)));
}

TEST(CompositeMapFileFormat, EveryWriteIsChecked) {
  // One layer leads to five writes: the fixed header, the file metadata, then the size, the
  // metadata and the body of the section. The error names below follow that order, so errors[ok]
  // belongs to the first write that fails.
  CompositeMap map = mapOf(makeLines(2));
  map.metadata().set("a", "b");
  const char* errors[] = {"WriteBwcmFileHeaderFailed", "WriteBwcmFileHeadMetadataFailed",
                          "WriteMapSectionSizeFailed", "WriteMapSectionMetadataFailed",
                          "WriteMapBodyFailed"};
  // Lets ok writes succeed and the next one fail. With ok = 2 the header and file metadata go
  // through and the section size fails.
  for (int ok = 0; ok < 5; ++ok) {
    FailingWriteStream stream(ok);
    CompositeMapWriterImpl writer;
    try {
      writer.saveToStream(stream, map);
      ADD_FAILURE() << "no failure after " << ok << " writes";
    } catch (const CompositeMapException& e) {
      EXPECT_EQ(errors[ok], e.getMessage());
    }
    EXPECT_EQ(ok + 1, stream.calls());  // nothing is written after the failure
  }
  // With five writes allowed nothing fails. This shows that there is no sixth write the loop has
  // missed.
  FailingWriteStream stream(5);
  CompositeMapWriterImpl writer;
  writer.saveToStream(stream, map);
  EXPECT_EQ(save(map), stream.taken());
}

// ---- malformed files ---------------------------------------------------------------

struct MalformedCase {
  // Shown with a failed comparison, since many cases share one error name and could not be told
  // apart by it.
  std::string label;
  Bytes bytes;
  std::string error;  // "" when the file loads
};

// For a one-letter name this gives 21 bytes: 3 for the name, 16 for the four coordinates and 2 for
// the entry count of the empty metadata. The cut offsets in malformedCases rely on this layout.
Bytes lineRecord(const std::string& name) {
  return FileBytes().str(name).f32(1).f32(2).f32(3).f32(4).meta({}).bytes();
}

// With a one-letter name, 22 bytes: the name in 3, the tag count in 1, the tag "t" in 3, x, y and
// yaw in 12, the flags in 1 and the metadata count in 2.
Bytes poseRecord(const std::string& name) {
  return FileBytes().str(name).u8(1).str("t").f32(1).f32(2).f32(3).u8(9).meta({}).bytes();
}

// Always 20 bytes: the id in 4, the three floats in 12, the tag count in 1 and the tag "t" in 3. A
// point has no metadata of its own.
Bytes pointRecord() { return FileBytes().u32(5).f32(1).f32(2).f32(0.5f).u8(1).str("t").bytes(); }

Bytes oneSection(const Pairs& meta, const Bytes& body) {
  return FileBytes().header(1).section(meta, body).bytes();
}

// Takes a copy, so the caller's bytes stay whole. The length must not exceed the size, because
// resize would then add zero bytes instead of cutting.
Bytes cut(Bytes bytes, size_t length) {
  bytes.resize(length);
  return bytes;
}

// Codes the body with the same routine class the writer builds on, so cases that need a
// well-formed run-length body do not depend on a hand-made coding.
Bytes rleOf(const Bytes& plain) {
  std::vector<unsigned char> out;
  CompositeMapRwImplBase::doCompressAppend(CompositeMapRwImplBase::CompressTypeRle, out,
                                           plain.data(), plain.size());
  return out;
}

std::vector<MalformedCase> malformedCases() {
  // An 18-byte file without layers. Cut to 16 bytes it loses just the metadata entry count, and
  // several cases below put their own count and strings in that place.
  const Bytes empty = FileBytes().header(0).bytes();
  Bytes wrongSignature = empty;
  wrongSignature[0] = 'X';
  Bytes anyVersionWords = empty;
  // Offsets 6, 7, 10 and 11 are two of the three version words, and the reader accepts any value
  // in them. The word at offsets 8 and 9 is left alone: it is the required reader version, and a 2
  // there is refused.
  anyVersionWords[6] = anyVersionWords[7] = anyVersionWords[10] = anyVersionWords[11] = 0xFF;
  Bytes trailing = FileBytes().header(1).section({{"k", "v"}}, Bytes{1}).bytes();
  // One byte after the declared sections. The reader stops once it has read as many layers as the
  // header states, so the byte does not matter.
  trailing.push_back(0xEE);

  // The values sit close to a limit. Section size 9 is less than the 4 + 2 + 3 + 3 = 12 bytes that
  // the size field and the entry "a" = "b" take up. A count of 4294967296 is one more than 32 bits
  // can hold, and "-1" ends in the same error. A count of 0 makes the reader ignore an
  // uncompressed body, but a run-length body is still decoded and may fail. A grid of -1 by -1 has
  // a product of 1 and one cell, and is still refused.
  std::vector<MalformedCase> cases = {
      {"empty file", Bytes(), "ReadBwcmFileHeaderFailed"},
      {"15 header bytes", cut(empty, 15), "ReadBwcmFileHeaderFailed"},
      {"wrong signature", wrongSignature, "BwcmFileHeaderWrongSignature"},
      {"reader version 2", FileBytes().header(0, {}, 2).bytes(), "BwcmFileReaderVersionTooLow"},
      {"any version words", anyVersionWords, ""},
      {"header size 17", FileBytes().header(0, {}, 1, 17).bytes(),
       "BwcmFileHeaderSizeNotConsistent"},
      {"header size 19", FileBytes().header(0, {}, 1, 19).bytes(),
       "BwcmFileHeaderSizeNotConsistent"},
      {"no metadata count", cut(empty, 16), "ReadMetadataEntryCntFailed"},
      {"metadata key length cut", FileBytes().raw(cut(empty, 16)).u16(1).u8(3).bytes(),
       "ReadUtf8StringLenFailed"},
      {"metadata key cut", FileBytes().raw(cut(empty, 16)).u16(1).u16(3).raw("ab").bytes(),
       "ReadUtf8StringContentFailed"},
      {"fewer sections than declared", FileBytes().header(2).section({}, Bytes()).bytes(),
       "ReadMapSectionSizeFailed"},
      {"section size cut", FileBytes().header(1).u16(9).bytes(), "ReadMapSectionSizeFailed"},
      {"section size below its metadata",
       FileBytes().header(1).section({{"a", "b"}}, Bytes(), 9).bytes(),
       "CalcMapBodySizeInFileWrong"},
      {"section past the end", FileBytes().header(1).section({}, Bytes{1, 2}, 20).bytes(),
       "ReadMapBodyFailed"},
      {"huge section size", FileBytes().header(1).section({}, Bytes{1, 2}, 0xFFFFFFFFu).bytes(),
       "ReadMapBodyFailed"},
      {"layer metadata cut", FileBytes().header(1).u32(50).u16(1).str("k").bytes(),
       "ReadUtf8StringLenFailed"},
      {"bytes after the last section", trailing, ""},
      {"lines without count", oneSection({{"type", kLines}}, Bytes()),
       "LinesCountOfLineMapNotFoundInMetadata"},
      {"poses without count", oneSection({{"type", kPoses}}, Bytes()),
       "PoseEntryCountOfPoseMapNotFoundInMetadata"},
      {"points without count", oneSection({{"type", kPoints}}, Bytes()),
       "PointEntryCountOfPointMapNotFoundInMetadata"},
      {"line count 2^32", oneSection({{"count", "4294967296"}, {"type", kLines}}, Bytes()),
       "LinesCountOfLineMapTooLargeForSizeT"},
      {"pose count -1", oneSection({{"count", "-1"}, {"type", kPoses}}, Bytes()),
       "PoseEntryCountOfPoseMapTooLargeForSizeT"},
      {"point count 2^32", oneSection({{"count", "4294967296"}, {"type", kPoints}}, Bytes()),
       "PointEntryCountOfPointMapTooLargeForSizeT"},
      {"count not a number", oneSection({{"count", "many"}, {"type", kLines}}, Bytes()),
       "bad_lexical_cast"},
      {"count 0 ignores the body", oneSection({{"count", "0"}, {"type", kPoints}}, Bytes{1, 2, 3}),
       ""},
      {"count 0 rle lines decode their body",
       oneSection({{"compression", "rle"}, {"count", "0"}, {"type", kLines}}, Bytes{1, 2, 3}),
       "failed to RLEDecode()"},
      {"count 0 rle poses decode their body",
       oneSection({{"compression", "rle"}, {"count", "0"}, {"type", kPoses}}, Bytes()),
       "failed to RLEDecode()"},
      {"count 0 rle points decode their body",
       oneSection({{"compression", "rle"}, {"count", "0"}, {"type", kPoints}},
                  FileBytes().raw("RLE").u8(0x81).u8(0x7F).u32(40).u8(1).bytes()),
       "failed to RLEDecode()"},
      {"count 0 rle body that decodes",
       oneSection({{"compression", "rle"}, {"count", "0"}, {"type", kPoints}}, rleOf(Bytes{7})),
       ""},
      {"duplicate line names",
       oneSection({{"count", "2"}, {"type", kLines}},
                  FileBytes().raw(lineRecord("a")).raw(lineRecord("a")).bytes()),
       "LineNameInLineMapDuplicated"},
      {"duplicate pose names",
       oneSection({{"count", "2"}, {"type", kPoses}},
                  FileBytes().raw(poseRecord("p")).raw(poseRecord("p")).bytes()),
       "PoseEntryNameInPoseMapDuplicated"},
      {"fewer points than count", oneSection({{"count", "2"}, {"type", kPoints}}, pointRecord()),
       "ReadPointIdOfPointEntryFailed"},
      {"rle body shorter than its header",
       oneSection({{"compression", "rle"}, {"count", "1"}, {"type", kPoints}},
                  Bytes{'R', 'L', 'E'}),
       "failed to RLEDecode()"},
      {"rle body without signature",
       oneSection({{"compression", "rle"}, {"type", kGrid}}, Bytes(12, 0)),
       "failed to RLEDecode()"},
      {"rle length beyond its runs",
       oneSection({{"compression", "rle"}, {"type", kGrid}},
                  FileBytes().raw("RLE").u8(0x81).u8(0x7F).u32(1000).u8(1).u8(2).u8(3).bytes()),
       "failed to RLEDecode()"},
      {"rle length 2^32-1",
       oneSection({{"compression", "rle"}, {"type", kGrid}},
                  FileBytes().raw("RLE").u8(0x81).u8(0x7F).u32(0xFFFFFFFFu).bytes()),
       "failed to RLEDecode()"},
      {"grid cells short of the dimension",
       oneSection({{"dimension_height", "2"}, {"dimension_width", "2"}, {"type", kGrid}},
                  Bytes(3, 0)),
       "GridMapDataSizeNotMatchDimension"},
      {"rle grid cells beyond the dimension",
       oneSection({{"compression", "rle"},
                   {"dimension_height", "2"},
                   {"dimension_width", "2"},
                   {"type", kGrid}},
                  rleOf(Bytes(5, 0))),
       "GridMapDataSizeNotMatchDimension"},
      {"grid cells without dimension", oneSection({{"type", kGrid}}, Bytes(1, 0)),
       "GridMapDataSizeNotMatchDimension"},
      {"grid of negative dimension",
       oneSection({{"dimension_height", "-1"}, {"dimension_width", "-1"}, {"type", kGrid}},
                  Bytes(1, 0)),
       "GridMapDataSizeNotMatchDimension"},
      {"grid geometry not a number",
       oneSection({{"resolution_x", "fine"}, {"type", kGrid}}, Bytes()), "bad_lexical_cast"},
      {"exact rle grid",
       oneSection({{"compression", "rle"},
                   {"dimension_height", "2"},
                   {"dimension_width", "3"},
                   {"type", kGrid}},
                  rleOf(Bytes(6, 0x81))),
       ""},
  };

  // Records cut at each of their fields.
  const Bytes line = lineRecord("n");
  // Each number is how many bytes of the 21-byte record are kept, and the name is that of the
  // first field which is then incomplete. A cut at 7 keeps the name (3) and the start x (4), so
  // the start y is missing. Cuts at 0 and 1 both break the two-byte name length.
  const std::pair<size_t, const char*> lineCuts[] = {
      {0, "ReadUtf8StringLenFailed"},     {1, "ReadUtf8StringLenFailed"},
      {2, "ReadUtf8StringContentFailed"}, {3, "ReadStartXOfLineFailed"},
      {7, "ReadStartYOfLineFailed"},      {11, "ReadEndXOfLineFailed"},
      {15, "ReadEndYOfLineFailed"},       {19, "ReadMetadataEntryCntFailed"},
      {20, "ReadMetadataEntryCntFailed"}};
  // The cut is made before the section is built, so the section size matches the shortened body.
  // The failure therefore comes from parsing the record and not from reading the body.
  for (const auto& c : lineCuts) {
    cases.push_back({"line record cut at " + std::to_string(c.first),
                     oneSection({{"count", "1"}, {"type", kLines}}, cut(line, c.first)), c.second});
  }
  const Bytes pose = poseRecord("p");
  // Offsets into the 22-byte record. The name cuts are left out because the line record covers
  // them; at 3 the tag count is missing, at 4 the length of the tag and at 6 its text.
  const std::pair<size_t, const char*> poseCuts[] = {
      {3, "ReadTagCntOfPoseEntryFailed"}, {4, "ReadUtf8StringLenFailed"},
      {6, "ReadUtf8StringContentFailed"}, {7, "ReadPoseXInPoseEntryFailed"},
      {11, "ReadPoseYInPoseEntryFailed"}, {15, "ReadPoseYawInPoseEntryFailed"},
      {19, "ReadFlagsOfPoseEntryFailed"}, {20, "ReadMetadataEntryCntFailed"}};
  for (const auto& c : poseCuts) {
    cases.push_back({"pose record cut at " + std::to_string(c.first),
                     oneSection({{"count", "1"}, {"type", kPoses}}, cut(pose, c.first)), c.second});
  }
  const Bytes point = pointRecord();
  // Offsets into the 20-byte record. A point starts with its id, so an empty body fails on the id
  // and not on a string length.
  const std::pair<size_t, const char*> pointCuts[] = {
      {0, "ReadPointIdOfPointEntryFailed"},
      {4, "ReadPointXInPointEntryFailed"},
      {8, "ReadPointYInPointEntryFailed"},
      {12, "ReadPointCircularErrorProbabilityInPointEntryFailed"},
      {16, "ReadTagCntOfPointEntryFailed"},
      {17, "ReadUtf8StringLenFailed"},
      {19, "ReadUtf8StringContentFailed"}};
  for (const auto& c : pointCuts) {
    cases.push_back({"point record cut at " + std::to_string(c.first),
                     oneSection({{"count", "1"}, {"type", kPoints}}, cut(point, c.first)),
                     c.second});
  }
  return cases;
}

TEST(CompositeMapFileFormat, MalformedFilesGiveTheirErrorNames) {
  CompositeMapReaderImpl reader;  // one reader: each failure leaves it usable
  for (const MalformedCase& c : malformedCases()) {
    EXPECT_EQ(c.error, loadError(reader, c.bytes)) << c.label;
  }
}

TEST(CompositeMapFileFormat, CountIsRemovedOnlyFromEntryLayers) {
  CompositeMap map;
  // The unknown layer goes last, so the loop can check the first three and the final line the
  // fourth.
  map.maps() = {makeLines(2), makePoses(), makePoints(2), makeUnknown()};
  const boost::shared_ptr<CompositeMap> back = load(save(map));
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(0u, back->maps()[i]->metadata().dict().count("count")) << i;
  }
  // In a layer of unknown type "count" belongs to the layer itself. The reader does not use it
  // there, and removing it would lose data on the next save.
  EXPECT_EQ("77", back->maps()[3]->metadata().get("count"));
}

// ---- hostile files -------------------------------------------------------------------

// Loads the bytes and checks that the reader fails (or succeeds) only in
// the ways the format defines, without allocating far beyond what the file
// holds. Returns whether the load succeeded.
bool loadHostile(CompositeMapReaderImpl& reader, const Bytes& bytes) {
  // Decoded run-length data may be 85 times its coded size; nothing else
  // grows beyond the file, apart from the fixed small-block limit.
  const std::size_t bound = std::max<std::size_t>(256 * 1024, 100 * bytes.size());
  // The bound is 262144 bytes for files of up to 2621 bytes, and 100 times the file size above
  // that. The stream is made before the watch starts, so only what the load allocates is measured.
  MemoryReadStream stream(bytes, MemoryReadStream::MemoryReadStreamFlagBorrow);
  bool loaded = false;
  std::size_t largest = 0;
  {
    // The watch has its own block, so that the checks and the text of their messages come after it
    // has ended and do not count.
    AllocationWatch watch;
    try {
      // The two expected exception types are caught before std::exception and ignored. The order
      // matters, because bad_lexical_cast derives from std::exception. Anything else that ends up
      // in the last handler, such as std::bad_alloc from a huge request, is recorded as a failure.
      loaded = static_cast<bool>(reader.loadFromStream(stream));
    } catch (const CompositeMapException&) {
    } catch (const boost::bad_lexical_cast&) {
    } catch (const std::exception& e) {
      ADD_FAILURE() << "unexpected exception: " << e.what();
    }
    // Copied out while the watch still exists, because the check below runs after its block has
    // closed.
    largest = watch.largest();
  }
  EXPECT_LE(largest, bound) << "file of " << bytes.size() << " bytes";
  return loaded;
}

// Mixes run-length and plain bodies and covers each layer kind, so that cuts and random damage can
// reach the parsing code of all of them.
Bytes sampleFile() {
  boost::shared_ptr<GridMapLayer> grid = makeGrid(16, 8);
  grid->metadata().set("compression", "rle");
  boost::shared_ptr<LineMapLayer> lines = makeLines(3);
  lines->metadata().set("compression", "rle");
  CompositeMap map;
  map.metadata().set("name", "sample");
  map.maps() = {grid, lines, makePoses(), makePoints(4), makeUnknown(), makeGrid(4, 4)};
  return save(map);
}

TEST(CompositeMapFileFormat, HostileFilesFailCleanly) {
  CompositeMapReaderImpl reader;
  const Bytes valid = sampleFile();
  ASSERT_TRUE(loadHostile(reader, valid));

  // Every proper prefix, so every section boundary, fails.
  for (size_t length = 0; length < valid.size(); ++length) {
    // The header states six layers and each section states its size, so a shortened file always
    // lacks something that was announced.
    EXPECT_FALSE(loadHostile(reader, cut(valid, length))) << length;
  }

  // Declared counts and sizes far beyond the bytes.
  const std::vector<Bytes> huge = {
      FileBytes().header(0xFFFFFFFFu).section({}, Bytes{1}).bytes(),
      FileBytes().header(1).section({}, Bytes(70000, 1), 0xFFFFFFF0u).bytes(),
      FileBytes().header(1).section({}, Bytes{1}, 0x7FFFFFFFu).bytes(),
      oneSection({{"count", "4294967295"}, {"type", kLines}}, lineRecord("a")),
      oneSection({{"count", "4294967295"}, {"type", kPoints}}, pointRecord()),
      oneSection({{"count", "4294967295"}, {"type", kPoses}}, poseRecord("p")),
      oneSection(
          {{"compression", "rle"}, {"type", kGrid}},
          FileBytes().raw("RLE").u8(0x81).u8(0x7F).u32(0xFFFFFFFFu).u8(0x81).u8(255).u8(1).bytes()),
      FileBytes()
          .raw(cut(FileBytes().header(0).bytes(), 16))
          .u16(0xFFFF)
          .u16(0xFFFF)
          .raw("x")
          .bytes(),
      oneSection({{"count", "1"}, {"type", kPoses}},
                 FileBytes().str("p").u8(255).u16(0xFFFF).bytes()),
  };
  // The counts of 4294967295 in this table still fit in 32 bits, so unlike 4294967296 they pass
  // the range check. The reader must then run out of records without having reserved memory for
  // the declared number.
  for (size_t i = 0; i < huge.size(); ++i) {
    EXPECT_FALSE(loadHostile(reader, huge[i])) << i;
  }

  // Random damage to the valid file and random bytes, from a fixed seed.
  std::mt19937 random(20240611u);
  // The generator is used directly with %, without the distribution classes. The output of mt19937
  // is fixed by the standard while that of the distributions is not, so a failing round can be
  // repeated with another library.
  for (int round = 0; round < 3000; ++round) {
    Bytes damaged = valid;
    const int flips = 1 + static_cast<int>(random() % 8);
    for (int f = 0; f < flips; ++f) {
      const size_t at = random() % damaged.size();
      // The second condition keeps the four-byte write inside the file. Near the end the
      // single-byte change is used instead.
      if (random() % 4 == 0 && at + 4 <= damaged.size()) {
        // A size-like field gets a large value.
        const std::uint32_t value = random() | 0x80000000u;
        // Stored low byte first, as the format does. The top bit is set, so the number is at least
        // 2147483648 if it lands on a 32-bit size or count.
        for (int b = 0; b < 4; ++b) damaged[at + b] = static_cast<unsigned char>(value >> (8 * b));
      } else {
        damaged[at] = static_cast<unsigned char>(random());
      }
    }
    // Cuts about one file in five as well. The new length is below the old one and may be 0; the
    // modulo is valid because the file is not empty before this step.
    if (random() % 5 == 0) damaged.resize(random() % damaged.size());
    // The result is not checked, since damage to an ignored field such as a version word still
    // leaves a file that loads. What counts are the exception types and the allocation bound
    // inside the helper.
    loadHostile(reader, damaged);
  }
  for (int round = 0; round < 500; ++round) {
    // Between 0 and 299 bytes, so the empty file can occur here too.
    Bytes noise(random() % 300);
    for (unsigned char& b : noise) b = static_cast<unsigned char>(random());
    // Pure noise would nearly always stop at the signature. Half of the rounds therefore get the
    // 16 fixed bytes of a real header with one to four layers, and the noise after them is read as
    // the metadata count and what follows.
    if (round % 2 == 0 && noise.size() >= 16) {
      const Bytes head = FileBytes().header(1 + random() % 4).bytes();
      std::copy(head.begin(), head.begin() + 16, noise.begin());
    }
    loadHostile(reader, noise);
  }

  // A stream that cannot seek cannot show its length up front: large bodies
  // are then read as they arrive.
  const Bytes bigGrid = save(mapOf(makeGrid(400, 300)));
  {
    // A grid of 400 x 300 has 120000 cells, a large body that the reader must still collect
    // completely and without a known stream length.
    UnseekableReadStream stream(bigGrid);
    const boost::shared_ptr<CompositeMap> map = reader.loadFromStream(stream);
    EXPECT_EQ(400u * 300u,
              boost::dynamic_pointer_cast<GridMapLayer>(map->maps()[0])->mapData().size());
  }
  {
    // The section claims nearly 4 GiB but brings 100000 bytes. With no stream length to compare
    // against, the reader finds out only when the data ends.
    const Bytes hugeSection =
        FileBytes().header(1).section({}, Bytes(100000, 1), 0xFFFFFFF0u).bytes();
    UnseekableReadStream stream(hugeSection);
    AllocationWatch watch;
    EXPECT_THROW(reader.loadFromStream(stream), CompositeMapException);
    // The file has 18 + 4 + 2 + 100000 = 100024 bytes, so the limit is about 400 kB. That leaves
    // room for a buffer that grows in steps, but not for one sized after the declared length.
    EXPECT_LE(watch.largest(), 4u * hugeSection.size());
  }

  // The reader is still sound afterwards.
  EXPECT_EQ(valid, save(*load(valid)));
  // The same reader object has been through all the failures above, so this load shows that none
  // of them left state behind that spoils a later one.
  EXPECT_TRUE(loadHostile(reader, valid));
}

}  // namespace
