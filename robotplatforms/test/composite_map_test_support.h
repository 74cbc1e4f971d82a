/*
 * Supplies the composite map tests with hand-made file bytes, misbehaving streams and sample
 * layers. FileBytes appends little-endian fields and returns itself, so calls chain in file order:
 * a header first, then one section per layer. Sizes are computed by building the metadata in a
 * second FileBytes, but can be overridden to make malformed files. The stream classes each refuse
 * or throw at a chosen point, and the make functions return new layers whose contents depend only
 * on their arguments, so results can be compared exactly.
 */
#ifndef NUBO_ROBOTPLATFORMS_TEST_COMPOSITE_MAP_TEST_SUPPORT_H
#define NUBO_ROBOTPLATFORMS_TEST_COMPOSITE_MAP_TEST_SUPPORT_H

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>

#include "map_stream_support.h"
#include "nubo/robot_platforms/objects/composite_map.h"
#include "system/io/i_stream.h"
#include "system/io/memory_read_stream.h"
#include "system/io/memory_write_stream.h"

namespace composite_map_test {

typedef std::vector<unsigned char> Bytes;
namespace objects = nubo::robot_platforms::objects;

// Builds composite map file bytes by hand, field by field.
class FileBytes {
public:
  FileBytes& u8(std::uint8_t v) {
    bytes_.push_back(v);
    return *this;
  }
  FileBytes& u16(std::uint16_t v) {
    // Low byte first: 0x1234 is stored as 34 12.
    bytes_.push_back(static_cast<unsigned char>(v & 0xFF));
    bytes_.push_back(static_cast<unsigned char>(v >> 8));
    return *this;
  }
  FileBytes& u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
    return *this;
  }
  FileBytes& f32(float f) {
    std::uint32_t bits;
    // Copies the bit pattern without breaking the aliasing rules. With IEEE floats 1.0f is
    // 0x3F800000 and is stored as 00 00 80 3F.
    std::memcpy(&bits, &f, 4);
    return u32(bits);
  }
  FileBytes& raw(const std::string& text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
  }
  FileBytes& raw(const Bytes& more) {
    bytes_.insert(bytes_.end(), more.begin(), more.end());
    return *this;
  }
  FileBytes& str(const std::string& text) {
    // The length prefix has 16 bits, so the text may have at most 65535 bytes. "ab" becomes 02 00
    // 61 62, with no terminating zero.
    u16(static_cast<std::uint16_t>(text.size()));
    return raw(text);
  }
  // A metadata block with the pairs in the given order.
  FileBytes& meta(const std::vector<std::pair<std::string, std::string> >& pairs) {
    // Pairs are written as given, neither sorted nor checked, so repeated keys can be produced as
    // well.
    u16(static_cast<std::uint16_t>(pairs.size()));
    for (size_t i = 0; i < pairs.size(); ++i) str(pairs[i].first).str(pairs[i].second);
    return *this;
  }
  // Header with a file metadata block; the header size is computed unless
  // given.
  FileBytes& header(std::uint32_t layers,
                    const std::vector<std::pair<std::string, std::string> >& fileMeta = {},
                    std::uint16_t readerVersion = 1, int headerSize = -1) {
    FileBytes block;
    block.meta(fileMeta);
    raw("BWCM");
    // 16 is the fixed part: 4 signature bytes, 2 for this size, three 16-bit fields and the 32-bit
    // layer count. Empty metadata adds its 2-byte pair count, giving 18. A given size of 0 or more
    // is written instead, even when it is wrong.
    u16(static_cast<std::uint16_t>(headerSize >= 0 ? headerSize : 16 + block.size()));
    u16(1).u16(readerVersion).u16(1).u32(layers);
    return raw(block.bytes());
  }
  // A section with its size computed from the metadata and body, unless a
  // size is given.
  FileBytes& section(const std::vector<std::pair<std::string, std::string> >& layerMeta,
                     const Bytes& body, std::int64_t size = -1) {
    FileBytes block;
    block.meta(layerMeta);
    // The size includes its own 4 bytes: empty metadata (2) and a 3-byte body give 9. The
    // parameter is 64 bits wide so that -1 can mean "compute" while the full 32-bit range stays
    // available.
    u32(static_cast<std::uint32_t>(size >= 0 ? size : 4 + block.size() + body.size()));
    raw(block.bytes());
    return raw(body);
  }

  // The reference lives as long as the builder. After a chain on a temporary the result must be
  // copied within the same statement.
  const Bytes& bytes() const { return bytes_; }
  size_t size() const { return bytes_.size(); }

private:
  Bytes bytes_;
};

// The bytes a memory write stream holds.
inline Bytes contentOf(const nubo::system::io::MemoryWriteStream& stream) {
  // Makes a copy, so later writes to the stream do not change the result.
  return Bytes(stream.buffer(), stream.buffer() + stream.size());
}

// A write-only stream that takes the first `okWrites` write calls and
// refuses every later one (returns 0), recording what it took.
class FailingWriteStream : public nubo::testing::WriteOnlyStream {
public:
  explicit FailingWriteStream(int okWrites) : okWrites_(okWrites), calls_(0) {}
  int write(const void* src, unsigned int n) override {
    // Refused calls are counted too. With okWrites of 2 the first two calls succeed, the third
    // returns 0, and calls() is then 3.
    if (calls_++ >= okWrites_) return 0;
    const unsigned char* p = static_cast<const unsigned char*>(src);
    taken_.insert(taken_.end(), p, p + n);
    return static_cast<int>(n);
  }
  // A refused write adds nothing to taken_, so the position does not move.
  std::int32_t tell() override { return static_cast<std::int32_t>(taken_.size()); }

  int calls() const { return calls_; }
  const Bytes& taken() const { return taken_; }

private:
  int okWrites_;
  int calls_;
  Bytes taken_;
};

// A read stream over bytes that tells its position but cannot seek, as a
// pipe or socket would.
class UnseekableReadStream : public nubo::system::io::IStream {
public:
  // The inner stream is created with the borrow flag, so keep the given bytes alive and unchanged
  // while this stream is in use.
  explicit UnseekableReadStream(const Bytes& bytes)
      : inner_(bytes, nubo::system::io::MemoryReadStream::MemoryReadStreamFlagBorrow) {}
  bool isOpen() const override { return true; }
  bool canRead() const override { return true; }
  bool canWrite() const override { return false; }
  bool canSeek() const override { return false; }
  void close() override {}
  bool endOfStream() override { return inner_.endOfStream(); }
  int read(void* dst, unsigned int n) override { return inner_.read(dst, n); }
  int write(const void*, unsigned int) override { return -1; }
  std::int32_t tell() override { return inner_.tell(); }
  // Throws instead of ignoring the call, so code that seeks without asking canSeek() fails
  // visibly.
  void seek(nubo::system::io::SeekType, std::int32_t) override {
    throw std::runtime_error("cannot seek");
  }

private:
  nubo::system::io::MemoryReadStream inner_;
};

// A stream whose every read and write throws the given value.
template <class E>
class ThrowingStream : public nubo::system::io::IStream {
public:
  explicit ThrowingStream(E error) : error_(error) {}
  bool isOpen() const override { return true; }
  // Reading and writing are both reported as possible, so callers get past their capability checks
  // and meet the exception in read or write itself.
  bool canRead() const override { return true; }
  bool canWrite() const override { return true; }
  bool canSeek() const override { return false; }
  void close() override {}
  bool endOfStream() override { return true; }
  // Throws a copy of the stored value with static type E, so repeated calls throw the same thing.
  int read(void*, unsigned int) override { throw error_; }
  int write(const void*, unsigned int) override { throw error_; }
  std::int32_t tell() override { return 0; }
  void seek(nubo::system::io::SeekType, std::int32_t) override {}

private:
  E error_;
};

// Layers of every kind, with a few entries each.
inline boost::shared_ptr<objects::GridMapLayer> makeGrid(int width, int height) {
  boost::shared_ptr<objects::GridMapLayer> grid = boost::make_shared<objects::GridMapLayer>();
  grid->setType(objects::GridMapLayer::Type);
  grid->setName("explore map");
  grid->setUsage("explore");
  grid->setOrigin(nubo::core::Location(-12.25, 3.5, 0.0));
  grid->setDimension(Eigen::Vector2i(width, height));
  grid->setResolution(Eigen::Vector2f(0.05f, 0.05f));
  for (int i = 0; i < width * height; ++i) {
    // Runs of a few values with a noisy stretch, as in an occupancy map.
    grid->mapData().push_back(static_cast<unsigned char>(i % 97 < 60 ? 0x81 : (i * 7) & 0xFF));
  }
  return grid;
}

inline boost::shared_ptr<objects::LineMapLayer> makeLines(size_t count) {
  boost::shared_ptr<objects::LineMapLayer> layer = boost::make_shared<objects::LineMapLayer>();
  layer->setType(objects::LineMapLayer::Type);
  layer->setUsage("virtual_walls");
  for (size_t i = 0; i < count; ++i) {
    objects::Line line;
    // Names count from "1" and serve as the keys too, so they are unique within the layer.
    line.name = std::to_string(i + 1);
    line.start = nubo::core::Location(0.1 * i, -2.5, 0.0);
    line.end = nubo::core::Location(1.5, 0.25 * i, 0.0);
    // Lines at even indexes get metadata, so two or more lines cover both the filled and the empty
    // case. With four, these are "1" and "3".
    if (i % 2 == 0) line.metadata.set("colour", "red");
    layer->lines()[line.name] = line;
  }
  return layer;
}

inline boost::shared_ptr<objects::PoseMapLayer> makePoses() {
  boost::shared_ptr<objects::PoseMapLayer> layer = boost::make_shared<objects::PoseMapLayer>();
  layer->setType(objects::PoseMapLayer::Type);
  layer->setUsage("home_dock_pose");
  objects::PoseEntry dock;
  dock.name = "home_dock";
  dock.pose.x() = 1.25;
  dock.pose.y() = -0.5;
  dock.pose.yaw() = 3.0;
  dock.flags = 0xA5;
  // The empty second tag checks that a string of length zero is kept and not dropped.
  dock.tags = {"dock", ""};
  dock.metadata.set("k", "v");
  layer->poses()["home_dock"] = dock;
  objects::PoseEntry other;
  other.name = "charger";
  // The key differs from the entry's name on purpose of contrast with "home_dock", where both
  // agree. Apart from the name, this entry keeps its default values.
  layer->poses()["a_charger"] = other;
  return layer;
}

inline boost::shared_ptr<objects::PointsMapLayer> makePoints(size_t count) {
  boost::shared_ptr<objects::PointsMapLayer> layer = boost::make_shared<objects::PointsMapLayer>();
  layer->setType(objects::PointsMapLayer::Type);
  layer->setUsage("pointsmap");
  for (size_t i = 0; i < count; ++i) {
    nubo::features::location_provider::PointPDF point;
    point.id = static_cast<unsigned int>(1000 + i);
    // For i = 0 the product -1.0 * i is -0.0, which compares equal to 0.0 but has its sign bit
    // set.
    point.location = nubo::core::Location(0.5 * i, -1.0 * i, 0.0);
    point.circularErrorProbability = 0.125f;
    // Points 0, 3, 6 and so on are tagged. With a count of 3 that is just the point with id 1000.
    if (i % 3 == 0) point.tags = {"uwb", "anchor"};
    layer->points().push_back(point);
  }
  return layer;
}

inline boost::shared_ptr<objects::UnknownMapLayer> makeUnknown() {
  boost::shared_ptr<objects::UnknownMapLayer> layer =
      boost::make_shared<objects::UnknownMapLayer>();
  layer->setType("vnd.other/thing");
  layer->metadata().set("count", "77");
  // The body contains a zero byte, so it has to be carried by length and not as a C string.
  layer->rawBody() = Bytes{0x52, 0x4C, 0x45, 0x00, 0x81, 0x81, 0x81};
  return layer;
}

}  // namespace composite_map_test

#endif
