/*
 * Pins down the byte layout that the diagnosis serializers write, and how they read it back from
 * complete, truncated and misleading input. The helpers turn a value into bytes and bytes into a
 * value, so most tests compare byte lists directly. Reading starts from a prefilled value where it
 * matters which parts a short input leaves alone. The hostile input tests state counts far beyond
 * the bytes present and check that memory stays bounded and nothing throws, on two kinds of
 * stream.
 */
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <Eigen/Core>
#include <gtest/gtest.h>

#include "system/diagnosis/serialization/lidar_scan_point_serializer.h"
#include "system/diagnosis/serialization/log_data_serializer.h"
#include "system/diagnosis/serialization/serializer.h"
#include "system/io/memory_read_stream.h"
#include "system/io/memory_write_stream.h"
#include "system/serialization/buffer_stream_adaptor.h"

namespace ds = nubo::system::diagnosis::serialization;
using nubo::message::lidar::LidarScanPoint;
using nubo::system::io::MemoryReadStream;
using nubo::system::io::MemoryWriteStream;
using nubo::system::serialization::BufferStreamAdaptor;
using nubo::system::util::diagnosis::LogData;
using Bytes = std::vector<unsigned char>;
using Points = std::vector<LidarScanPoint>;
using Vec3f = Eigen::Matrix<float, 3, 1>;
using Vec2f = Eigen::Matrix<float, 2, 1>;
using Vec2i = Eigen::Matrix<int, 2, 1>;

namespace {

// Serializes into a fresh stream and copies the bytes out, since the stream's buffer cannot be
// used once the function returns.
template <class T>
Bytes formOf(const T& value) {
  MemoryWriteStream out(0);
  ds::Serializer<T>::write(out, value);
  return Bytes(out.buffer(), out.buffer() + out.size());
}

// Reads over `start`, so a caller can choose the old content and see what a short input leaves of
// it. `bytes` outlives the stream, which matters because the stream is told to borrow it.
template <class T>
T readFrom(const Bytes& bytes, T start = T()) {
  MemoryReadStream in(bytes, MemoryReadStream::MemoryReadStreamFlagBorrow);
  ds::Serializer<T>::read(in, start);
  return start;
}

LidarScanPoint point(float distance, float angle, bool valid) {
  LidarScanPoint p;
  p.distance = distance;
  p.angle = angle;
  p.valid = valid;
  return p;
}

// Puts a four-byte count, low byte first, before `tail`: 5 becomes 05 00 00 00. The count is not
// compared with the size of `tail`, so tests can state more elements than follow.
Bytes withCount(std::uint32_t count, const Bytes& tail) {
  Bytes bytes(4 + tail.size());
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(count >> (8 * i));
  std::copy(tail.begin(), tail.end(), bytes.begin() + 4);
  return bytes;
}

}  // namespace

TEST(BinaryRecordTest, PrimitiveLayouts) {
  // The type is spelled out because it selects the serializer; a plain literal such as -2 would be
  // deduced as int and take four bytes.
  EXPECT_EQ(formOf<unsigned char>(0xAB), (Bytes{0xAB}));
  EXPECT_EQ(formOf<signed char>(-1), (Bytes{0xFF}));
  // Numbers are stored with the low byte first, so 0x1234 becomes 34 12.
  EXPECT_EQ(formOf<unsigned short>(0x1234), (Bytes{0x34, 0x12}));
  EXPECT_EQ(formOf<short>(-2), (Bytes{0xFE, 0xFF}));
  EXPECT_EQ(formOf<unsigned int>(0x01020304u), (Bytes{4, 3, 2, 1}));
  EXPECT_EQ(formOf<int>(INT32_MIN), (Bytes{0, 0, 0, 0x80}));
  EXPECT_EQ(formOf<unsigned long long>(0x0102030405060708ull), (Bytes{8, 7, 6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(formOf<long long>(-1), Bytes(8, 0xFF));
  // The bits of -1.5f are 0xBFC00000, which gives 00 00 C0 BF in this order.
  EXPECT_EQ(formOf<float>(-1.5f), (Bytes{0x00, 0x00, 0xC0, 0xBF}));
  EXPECT_EQ(formOf<double>(0.5), (Bytes{0, 0, 0, 0, 0, 0, 0xE0, 0x3F}));
  EXPECT_EQ(formOf<bool>(true), (Bytes{1}));
  EXPECT_EQ(formOf<bool>(false), (Bytes{0}));
  // Fixed-size vectors are just their elements in order, 12 bytes for three floats, with no count
  // in front. Strings and byte vectors below start with a four-byte count.
  EXPECT_EQ(formOf(Vec3f(1.0f, -2.0f, 0.0f)), (Bytes{0, 0, 0x80, 0x3F, 0, 0, 0, 0xC0, 0, 0, 0, 0}));
  EXPECT_EQ(formOf(Vec2f(0.5f, 1.0f)), (Bytes{0, 0, 0, 0x3F, 0, 0, 0x80, 0x3F}));
  EXPECT_EQ(formOf(Vec2i(1, -1)), (Bytes{1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(formOf(std::string("ab")), (Bytes{2, 0, 0, 0, 'a', 'b'}));
  EXPECT_EQ(formOf(Bytes{}), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(formOf(Bytes{7, 8}), (Bytes{2, 0, 0, 0, 7, 8}));
}

TEST(BinaryRecordTest, ValuesRoundTrip) {
  EXPECT_EQ(readFrom<long long>(formOf<long long>(INT64_MIN)), INT64_MIN);
  EXPECT_EQ(readFrom<unsigned short>(formOf<unsigned short>(65535)), 65535);
  EXPECT_EQ(readFrom<double>(formOf<double>(-1e300)), -1e300);
  EXPECT_EQ(readFrom<Vec3f>(formOf(Vec3f(1.25f, 2.5f, -3.75f))), Vec3f(1.25f, 2.5f, -3.75f));
  EXPECT_EQ(readFrom<Vec2i>(formOf(Vec2i(INT32_MAX, -7))), Vec2i(INT32_MAX, -7));
  // The explicit length of 10 keeps the zero byte and what follows it in the string.
  const std::string text("nul\0inside", 10);
  EXPECT_EQ(readFrom<std::string>(formOf(text)), text);
  EXPECT_EQ(readFrom<Bytes>(formOf(Bytes{1, 2, 3})), (Bytes{1, 2, 3}));
  // A byte other than 0 and 1 must still read as true.
  EXPECT_TRUE(readFrom<bool>(Bytes{0x40}));
}

TEST(BinaryRecordTest, ShortInputKeepsWhatDidNotArrive) {
  // Numbers keep the bytes that were not delivered, little end first.
  EXPECT_EQ(readFrom<unsigned int>(Bytes{0xAA, 0xBB}, 0x11223344u), 0x1122BBAAu);
  EXPECT_EQ(readFrom<float>(Bytes{}, 2.5f), 2.5f);
  // Unlike the numbers, a bool does not keep its old value: with no byte present, true becomes
  // false.
  EXPECT_FALSE(readFrom<bool>(Bytes{}, true));
  // The four bytes fill the first element with 1.0; the second finds nothing and stays 8.0.
  EXPECT_EQ(readFrom<Vec2f>(Bytes{0, 0, 0x80, 0x3F}, Vec2f(7.0f, 8.0f)), Vec2f(1.0f, 8.0f));
  // A string of 5 stated bytes with 2 present: the 2, then 3 zero bytes.
  EXPECT_EQ(readFrom<std::string>(withCount(5, {'a', 'b'}), "previous"),
            std::string("ab\0\0\0", 5));
  // A byte vector is resized: new bytes are zero, old ones stay unless overwritten.
  EXPECT_EQ(readFrom<Bytes>(withCount(5, {1, 2}), Bytes{9, 9, 9}), (Bytes{1, 2, 9, 0, 0}));
}

TEST(BinaryRecordTest, LogDataLayout) {
  LogData record;
  record.logSource = "a";
  record.logLevel = nubo::system::util::LogLevelWarn;
  // Ten bytes in all: the count 1 and 'a', one byte for the level (Warn is 2), then the count 0 of
  // an empty message.
  EXPECT_EQ(formOf(record), (Bytes{1, 0, 0, 0, 0x61, 2, 0, 0, 0, 0}));

  record.logSource = "nubo.system";
  // 0x104 is cut to its low byte 0x04, which reads back as Fatal.
  record.logLevel = static_cast<nubo::system::util::LogLevel>(0x104);  // only the low byte
  record.logMessage = "disk full";
  const LogData back = readFrom<LogData>(formOf(record));
  EXPECT_EQ(back.logSource, "nubo.system");
  EXPECT_EQ(back.logLevel, nubo::system::util::LogLevelFatal);
  EXPECT_EQ(back.logMessage, "disk full");

  LogData start;
  start.logLevel = nubo::system::util::LogLevelError;
  // The input ends right after the source, so the level Error set in `start` must not survive.
  const LogData cut = readFrom<LogData>(Bytes{1, 0, 0, 0, 'x'}, start);
  EXPECT_EQ(cut.logSource, "x");
  EXPECT_EQ(cut.logLevel, nubo::system::util::LogLevelDebug);  // level byte missing: 0
  EXPECT_EQ(cut.logMessage, "");
}

TEST(BinaryRecordTest, LidarPointLayouts) {
  // A single point is distance, angle and a validity byte, 9 bytes. A list of points uses another
  // layout, checked below.
  EXPECT_EQ(formOf(point(1.0f, 0.5f, true)), (Bytes{0, 0, 0x80, 0x3F, 0, 0, 0, 0x3F, 1}));
  EXPECT_EQ(formOf(Points()), (Bytes{0, 0, 0, 0}));
  EXPECT_TRUE(readFrom<Points>(Bytes{0, 0, 0, 0}, Points(3)).empty());

  const Points three = {point(1.5f, 0.0f, true), point(9.0f, 0.5f, false), point(2.0f, 1.0f, true)};
  // A list is written as columns: the count, one validity bit for each point, all angles, then the
  // distances of the valid points only. The first point takes the lowest bit, so points 0 and 2
  // give binary 101, or 0x05. The total is 4 + 1 + 12 + 8 = 25 bytes.
  const Bytes expected = {3,    0, 0,    0,      // count
                          0x05,                  // bitmap: points 0 and 2 valid
                          0,    0, 0,    0,      // angle 0.0
                          0,    0, 0,    0x3F,   // angle 0.5
                          0,    0, 0x80, 0x3F,   // angle 1.0
                          0,    0, 0xC0, 0x3F,   // distance 1.5
                          0,    0, 0,    0x40};  // distance 2.0
  EXPECT_EQ(formOf(three), expected);
  const Points back = readFrom<Points>(expected);
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0].distance, 1.5f);
  EXPECT_TRUE(back[0].valid);
  EXPECT_EQ(back[1].distance, 0.0f);  // invalid: the written 9.0 is not carried
  EXPECT_EQ(back[1].angle, 0.5f);
  EXPECT_FALSE(back[1].valid);
  EXPECT_EQ(back[2].distance, 2.0f);
  EXPECT_EQ(back[2].angle, 1.0f);

  // Nine points need a second bitmap byte, whose lowest bit belongs to the ninth. The size is 4 +
  // 2 + 9 * 4 = 42 bytes, and 46 when that point is valid and brings its distance.
  for (bool ninthValid : {false, true}) {
    Points nine(9, point(1.0f, 0.0f, false));
    nine[8].valid = ninthValid;
    const Bytes form = formOf(nine);
    ASSERT_EQ(form.size(), 4u + 2 + 36 + (ninthValid ? 4 : 0));
    EXPECT_EQ(form[4], 0x00);
    EXPECT_EQ(form[5], ninthValid ? 0x01 : 0x00);
    EXPECT_EQ(readFrom<Points>(form)[8].valid, ninthValid);
  }
}

// ---- hostile input -----------------------------------------------------------------

TEST(BinaryRecordHostileInputTest, HugeCountsAllocateOnlyWhatArrives) {
  const Bytes inputs[] = {
      withCount(0xFFFFFFFFu, {}), withCount(0xFFFFFFFFu, Bytes(40, 0xFF)),
      withCount(0x7FFFFFFFu, Bytes(3, 1)),
      withCount((1u << 20) + 10, Bytes(1u << 20, 'q')),  // long and short by 10
  };
  for (const Bytes& input : inputs) {
    SCOPED_TRACE(input.size());
    // Allows 2 MiB beyond the input itself. Reserving the stated 4294967295 elements up front
    // would break this limit by far.
    const std::size_t bound = input.size() + (2u << 20);
    for (int kind = 0; kind < 2; ++kind) {
      // Seekable and non-seekable streams.
      Bytes copy = input;
      BufferStreamAdaptor adaptor(&copy);
      MemoryReadStream memory(input, MemoryReadStream::MemoryReadStreamFlagBorrow);
      nubo::system::io::IStream& in =
          kind == 0 ? static_cast<nubo::system::io::IStream&>(memory) : adaptor;
      // The four reads share one stream, so each goes on where the one before stopped, and the
      // later ones may find little or nothing left.
      std::string s;
      ds::Serializer<std::string>::read(in, s);
      EXPECT_LE(s.capacity(), bound);
      Bytes v;
      ds::Serializer<Bytes>::read(in, v);
      EXPECT_LE(v.capacity(), bound);
      Points p;
      ds::Serializer<Points>::read(in, p);
      // Capacity counts points, so it is multiplied by their size to compare bytes with bytes.
      EXPECT_LE(p.capacity() * sizeof(LidarScanPoint), bound);
      LogData record;
      ds::Serializer<LogData>::read(in, record);
      EXPECT_LE(record.logSource.capacity() + record.logMessage.capacity(), bound);
    }
  }
  // Past 1 MiB a short string keeps what arrived and gets no zero tail.
  const std::string cut = readFrom<std::string>(withCount((1u << 20) + 10, Bytes(1u << 20, 'q')));
  EXPECT_EQ(cut, std::string(1u << 20, 'q'));
  // A huge lidar count whose bitmap and angles are missing gives no points.
  EXPECT_TRUE(readFrom<Points>(withCount(0xFFFFFFFFu, Bytes(64, 0xFF)), Points(2)).empty());
}

TEST(BinaryRecordHostileInputTest, LargeVectorsReadWhenTheBytesAreThere) {
  Points many(70000);
  // Every third point, starting with the first, is invalid. The distances are multiples of 0.25 up
  // to 17499.75, which a float holds exactly, so they can be compared with == after the round
  // trip.
  for (std::size_t i = 0; i < many.size(); ++i) {
    many[i] = point(static_cast<float>(i) * 0.25f, static_cast<float>(i % 360), i % 3 != 0);
  }
  const Bytes form = formOf(many);
  for (int kind = 0; kind < 2; ++kind) {
    Bytes copy = form;
    BufferStreamAdaptor adaptor(&copy);
    MemoryReadStream memory(form, MemoryReadStream::MemoryReadStreamFlagBorrow);
    nubo::system::io::IStream& in =
        kind == 0 ? static_cast<nubo::system::io::IStream&>(memory) : adaptor;
    Points back;
    ds::Serializer<Points>::read(in, back);
    // Stops the test on a wrong size, because the loop below indexes `back` up to the size of
    // `many`.
    ASSERT_EQ(back.size(), many.size());
    for (std::size_t i = 0; i < many.size(); ++i) {
      ASSERT_EQ(back[i].valid, many[i].valid) << i;
      ASSERT_EQ(back[i].angle, many[i].angle) << i;
      // Invalid points come back with distance 0, since their distance is not in the bytes.
      ASSERT_EQ(back[i].distance, many[i].valid ? many[i].distance : 0.0f) << i;
    }
  }
  // 3 MiB, well past the 1 MiB mark that matters for short strings above. With all bytes present
  // the vector must arrive whole.
  Bytes big(3u << 20, 0x5A);
  EXPECT_EQ(readFrom<Bytes>(formOf(big)), big);
}

TEST(BinaryRecordHostileInputTest, RandomBytesNeverThrow) {
  // The fixed seed makes all 3000 rounds repeatable.
  std::mt19937 random(777u);
  for (int round = 0; round < 3000; ++round) {
    Bytes input(random() % 80);
    for (unsigned char& b : input) b = static_cast<unsigned char>(random());
    // Byte 3 is the highest byte of the first count, so the stated length becomes at least
    // 0xFF000000, though at most 79 bytes exist.
    if (round % 4 == 0 && input.size() >= 4) input[3] = 0xFF;  // a huge first count
    MemoryReadStream in(input, MemoryReadStream::MemoryReadStreamFlagBorrow);
    LogData record;
    Points points;
    // Both reads use the same stream, so the points are parsed from whatever the log record has
    // left over.
    EXPECT_NO_THROW({
      ds::Serializer<LogData>::read(in, record);
      ds::Serializer<Points>::read(in, points);
    });
    EXPECT_LE(record.logSource.capacity(), (1u << 20) + 64);
    EXPECT_LE(points.size(), 65536u);
  }
}
