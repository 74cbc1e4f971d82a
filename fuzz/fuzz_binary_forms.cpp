// The binary stream forms of outside data: the map package, the bitmap and
// points forms of maps, laser scan point records, the diagnosis record
// family (lidar point vectors, log records, strings, byte blocks, numbers)
// and the stream operators under the map forms.
//
// Input: one choice byte, then the bytes of the stream. The low four bits of
// the choice name the form (modulo the number of forms); bit 7 makes the
// stream unable to seek (so that its length cannot be learnt in advance) and
// bit 6 makes every read deliver at most 4096 bytes.
//
// Properties:
// - a read never reads past the stream, never throws where the form reports
//   failure by its result (the stream operators throw std::runtime_error,
//   nothing else), and allocates nothing far beyond the bytes there are;
// - what was read writes back, and the written bytes read back to a value
//   that writes the same bytes again; where the form is exact (bitmap cells,
//   laser point records), the written bytes are the bytes read.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <Eigen/Core>

#include "core/laser_point.h"
#include "core/pose.h"
#include "features/location_provider/bitmap_map.h"
#include "features/location_provider/map.h"
#include "features/location_provider/points_map.h"
#include "features/map_package.h"
#include "features/system_resource/laser_point_records.h"
#include "fuzz_support.h"
#include "system/diagnosis/serialization/lidar_scan_point_serializer.h"
#include "system/diagnosis/serialization/log_data_serializer.h"
#include "system/diagnosis/serialization/serializer.h"
#include "system/io/i_stream.h"
#include "system/io/memory_read_stream.h"
#include "system/io/memory_write_stream.h"
#include "system/io/stream_operators.h"
#include "system/util/log_data.h"

namespace {

namespace io = nubo::system::io;
namespace lp = nubo::features::location_provider;
namespace sr = nubo::features::system_resource;
namespace ds = nubo::system::diagnosis::serialization;
using nubo::message::lidar::LidarScanPoint;
using nubo::robot_platforms::detail::objects::MapPackage;
typedef std::vector<unsigned char> Bytes;

const std::size_t kShortReadLimit = 4096;

// A read-only stream over bytes that can be told to refuse seeking (a
// stream whose length is unknown) and to deliver reads in pieces.
class InputStream : public io::IStream {
public:
  InputStream(const Bytes& bytes, bool seekable, bool shortReads)
      : inner_(bytes, io::MemoryReadStream::MemoryReadStreamFlagBorrow),
        seekable_(seekable),
        shortReads_(shortReads) {}

  bool isOpen() const override { return true; }
  bool canRead() const override { return true; }
  bool canWrite() const override { return false; }
  bool canSeek() const override { return seekable_; }
  void close() override {}
  bool endOfStream() override { return inner_.endOfStream(); }
  int read(void* dst, unsigned int n) override {
    if (shortReads_ && n > kShortReadLimit) n = kShortReadLimit;
    return inner_.read(dst, n);
  }
  int write(const void*, unsigned int) override { return -1; }
  std::int32_t tell() override { return seekable_ ? inner_.tell() : -1; }
  void seek(io::SeekType type, std::int32_t offset) override {
    if (!seekable_) throw std::runtime_error("Stream can not seek");
    inner_.seek(type, offset);
  }

  // Bytes read so far, whether or not the stream tells.
  std::int32_t consumed() { return inner_.tell(); }

private:
  io::MemoryReadStream inner_;
  bool seekable_;
  bool shortReads_;
};

struct Options {
  bool seekable;
  bool shortReads;
};

Bytes written(const io::MemoryWriteStream& stream) {
  return Bytes(stream.buffer(), stream.buffer() + stream.size());
}

// Reads a T from `bytes` with `read` (false: not read), writes it with
// `write` (false: cannot be written back, which `mayRefuseWrite` must
// allow), and checks that the writing reads back to the same writing.
// Returns the first writing, empty when there was none.
template <class T, class Read, class Write, class MayRefuse>
Bytes roundTrip(const char* name, const Bytes& bytes, const Options& options, Read read,
                Write write, MayRefuse mayRefuseWrite) {
  T first;
  bool ok = false;
  InputStream stream(bytes, options.seekable, options.shortReads);
  try {
    ok = read(stream, first);
  } catch (...) {
    nbfuzz::fail(__FILE__, __LINE__,
                 std::string(name) + ": reading threw " + nbfuzz::describeCurrentException());
  }
  FUZZ_CHECK(stream.consumed() >= 0 && static_cast<std::size_t>(stream.consumed()) <= bytes.size(),
             std::string(name) + ": read past the stream");
  if (!ok) return Bytes();

  io::MemoryWriteStream out(64);
  if (!write(out, first)) {
    FUZZ_CHECK(mayRefuseWrite(first), std::string(name) + ": a value read does not write back");
    return Bytes();
  }
  const Bytes once = written(out);

  T second;
  InputStream again(once, true, false);
  FUZZ_CHECK(read(again, second), std::string(name) + ": its own writing does not read back: " +
                                      nbfuzz::hex(once.data(), once.size()));
  FUZZ_CHECK(static_cast<std::size_t>(again.consumed()) == once.size(),
             std::string(name) + ": its own writing reads back shorter");
  io::MemoryWriteStream out2(64);
  FUZZ_CHECK(write(out2, second), std::string(name) + ": a value read back does not write");
  FUZZ_CHECK(written(out2) == once, std::string(name) + ": writing changed after a round trip");
  return once;
}

void mapPackage(const Bytes& bytes, const Options& options) {
  roundTrip<MapPackage>(
      "map package", bytes, options,
      [](io::IStream& s, MapPackage& p) { return p.readFromStream(s); },
      [](io::IStream& s, const MapPackage& p) { return p.writeToStream(s); },
      [](const MapPackage&) { return false; });
}

void bitmapForm(const Bytes& bytes, const Options& options) {
  const Bytes once = roundTrip<lp::Map>(
      "bitmap form", bytes, options, [](io::IStream& s, lp::Map& m) { return m.readFromStream(s); },
      [](io::IStream& s, const lp::Map& m) { return m.writeToStream(s); },
      [](const lp::Map&) { return false; });
  // Fixed fields and cells come back as they were.
  if (!once.empty()) {
    FUZZ_CHECK(
        once.size() <= bytes.size() && std::memcmp(once.data(), bytes.data(), once.size()) == 0,
        "bitmap form: the writing differs from the bytes read");
  }
}

void pointsForm(const Bytes& bytes, const Options& options) {
  roundTrip<lp::PointsMap>(
      "points form", bytes, options,
      [](io::IStream& s, lp::PointsMap& m) { return m.readFromStream(s); },
      [](io::IStream& s, const lp::PointsMap& m) { return m.writeToStream(s); },
      // The reader takes up to 65535 tags per point; the writer stops at 255.
      [](const lp::PointsMap& m) {
        for (unsigned int i = 0; i < m.size(); ++i) {
          if (m[i].tags.size() > 255) return true;
        }
        return false;
      });
}

void laserPointRecords(const Bytes& bytes, const Options&) {
  nubo::core::Pose pose;
  pose.x() = 1.5;
  const sr::LaserScan scan = sr::laserScanFromPointRecords(bytes, pose, 7u);
  const std::vector<nubo::core::LaserPoint>& points = scan.getLaserPoints();
  if (bytes.size() % sr::kLaserPointRecordSize != 0) {
    FUZZ_CHECK(points.empty() && !scan.getHasPose(), "laser records: a ragged image gave points");
    return;
  }
  FUZZ_CHECK(scan.getHasPose() && scan.getLaserPointsPose() == pose,
             "laser records: the pose was not kept");
  FUZZ_CHECK(points.size() == bytes.size() / sr::kLaserPointRecordSize,
             "laser records: wrong point count");
  Bytes out;
  sr::appendLaserPointRecords(points, out);
  FUZZ_CHECK(out.size() == bytes.size(), "laser records: written image has another size");
  for (std::size_t at = 0; at < out.size(); at += sr::kLaserPointRecordSize) {
    const bool valid = bytes[at + 8] != 0;
    FUZZ_CHECK(std::memcmp(&out[at], &bytes[at], 8) == 0 && out[at + 8] == (valid ? 1 : 0) &&
                   out[at + 9] == 0 && out[at + 10] == 0 && out[at + 11] == 0,
               "laser records: a record does not write back");
  }
}

template <class T>
bool diagnosisRead(io::IStream& s, T& value) {
  ds::Serializer<T>::read(s, value);
  return true;
}

template <class T>
bool diagnosisWrite(io::IStream& s, const T& value) {
  ds::Serializer<T>::write(s, value);
  return true;
}

void lidarPoints(const Bytes& bytes, const Options& options) {
  typedef std::vector<LidarScanPoint> Points;
  roundTrip<Points>("lidar point vector", bytes, options, &diagnosisRead<Points>,
                    &diagnosisWrite<Points>, [](const Points&) { return false; });
}

void lidarPoint(const Bytes& bytes, const Options& options) {
  roundTrip<LidarScanPoint>("lidar point", bytes, options, &diagnosisRead<LidarScanPoint>,
                            &diagnosisWrite<LidarScanPoint>,
                            [](const LidarScanPoint&) { return false; });
}

void diagnosisLogRecord(const Bytes& bytes, const Options& options) {
  typedef nubo::system::util::diagnosis::LogData Record;
  roundTrip<Record>("diagnosis log record", bytes, options, &diagnosisRead<Record>,
                    &diagnosisWrite<Record>, [](const Record&) { return false; });
}

// A record of every part kind of the diagnosis family, in one stream.
struct Parts {
  std::string text;
  std::vector<unsigned char> block;
  unsigned short u16 = 0;
  int i32 = 0;
  long long i64 = 0;
  double real = 0.0;
  bool flag = false;
  Eigen::Matrix<float, 3, 1> v3 = Eigen::Matrix<float, 3, 1>::Zero();
  Eigen::Matrix<int, 2, 1> v2 = Eigen::Matrix<int, 2, 1>::Zero();
};

bool readParts(io::IStream& s, Parts& p) {
  ds::Serializer<unsigned short>::read(s, p.u16);
  ds::Serializer<std::string>::read(s, p.text);
  ds::Serializer<int>::read(s, p.i32);
  ds::Serializer<std::vector<unsigned char> >::read(s, p.block);
  ds::Serializer<long long>::read(s, p.i64);
  ds::Serializer<double>::read(s, p.real);
  ds::Serializer<bool>::read(s, p.flag);
  ds::Serializer<Eigen::Matrix<float, 3, 1> >::read(s, p.v3);
  ds::Serializer<Eigen::Matrix<int, 2, 1> >::read(s, p.v2);
  return true;
}

bool writeParts(io::IStream& s, const Parts& p) {
  ds::Serializer<unsigned short>::write(s, p.u16);
  ds::Serializer<std::string>::write(s, p.text);
  ds::Serializer<int>::write(s, p.i32);
  ds::Serializer<std::vector<unsigned char> >::write(s, p.block);
  ds::Serializer<long long>::write(s, p.i64);
  ds::Serializer<double>::write(s, p.real);
  ds::Serializer<bool>::write(s, p.flag);
  ds::Serializer<Eigen::Matrix<float, 3, 1> >::write(s, p.v3);
  ds::Serializer<Eigen::Matrix<int, 2, 1> >::write(s, p.v2);
  return true;
}

void diagnosisParts(const Bytes& bytes, const Options& options) {
  roundTrip<Parts>("diagnosis parts", bytes, options, &readParts, &writeParts,
                   [](const Parts&) { return false; });
}

// The stream operators: counted blocks and strings between numbers. A short
// stream is std::runtime_error, and nothing else.
struct Operands {
  std::vector<unsigned char> block;
  std::string text;
  unsigned long long u64 = 0;
  float real = 0.0f;
  bool flag = false;
};

bool readOperands(io::IStream& s, Operands& o) {
  try {
    s >> o.flag >> o.block >> o.u64 >> o.text >> o.real;
    return true;
  } catch (const std::runtime_error&) {
    return false;
  }
}

bool writeOperands(io::IStream& s, const Operands& o) {
  s << o.flag << o.block << o.u64 << o.text << o.real;
  return true;
}

void streamOperators(const Bytes& bytes, const Options& options) {
  roundTrip<Operands>("stream operators", bytes, options, &readOperands, &writeOperands,
                      [](const Operands&) { return false; });
}

typedef void (*FormCheck)(const Bytes&, const Options&);

const FormCheck kForms[] = {
    &mapPackage, &bitmapForm,         &pointsForm,     &laserPointRecords, &lidarPoints,
    &lidarPoint, &diagnosisLogRecord, &diagnosisParts, &streamOperators,
};

const std::size_t kFormCount = sizeof kForms / sizeof kForms[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const nbfuzz::AllocationLimit allocations(size);
  nbfuzz::Input input(data, size);
  const std::uint8_t choice = input.byte();
  const Options options = {(choice & 0x80) == 0, (choice & 0x40) != 0};
  kForms[(choice & 0x0F) % kFormCount](input.restAsBytes(), options);
  return 0;
}
