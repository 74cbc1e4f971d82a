#include "system/diagnosis/serialization/lidar_scan_point_serializer.h"

#include <cstdint>

#include "system/diagnosis/serialization/plain_block.h"
#include "system/io/little_endian.h"

namespace nubo { namespace system { namespace diagnosis { namespace serialization {

namespace io = nubo::system::io;
namespace le = nubo::system::io::little_endian;
using nubo::message::lidar::LidarScanPoint;

namespace {

// Up to this many points the target is sized straight from the stated count
// (at most 768 KiB of points).
const std::uint32_t kDirectPointLimit = 65536;

void readSmall(io::IStream& stream, std::vector<LidarScanPoint>& value, std::uint32_t n) {
  value.resize(n);
  if (n == 0) return;
  unsigned char bits = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    if (i % 8 == 0) {
      bits = 0;
      stream.read(&bits, 1);
    }
    value[i].valid = ((bits >> (i % 8)) & 1u) != 0;
  }
  for (std::uint32_t i = 0; i < n; ++i) Serializer<float>::read(stream, value[i].angle);
  for (std::uint32_t i = 0; i < n; ++i) {
    if (value[i].valid) {
      Serializer<float>::read(stream, value[i].distance);
    } else {
      value[i].distance = 0.0f;
    }
  }
}

// A large stated count: the bitmap and the angles are read first, into
// buffers that grow with the bytes that arrive, and the points are made only
// once they are all there.
void readLarge(io::IStream& stream, std::vector<LidarScanPoint>& value, std::uint32_t n) {
  const std::uint64_t bitmapBytes = (static_cast<std::uint64_t>(n) + 7) / 8;
  const std::uint64_t angleBytes = static_cast<std::uint64_t>(n) * 4;
  std::vector<unsigned char> bitmap;
  std::vector<unsigned char> angles;
  if (detail::appendAvailable(stream, bitmap, bitmapBytes) != bitmapBytes ||
      detail::appendAvailable(stream, angles, angleBytes) != angleBytes) {
    value.clear();
    return;
  }
  value.resize(n);
  std::uint64_t validCount = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    value[i].valid = ((bitmap[i / 8] >> (i % 8)) & 1u) != 0;
    value[i].angle = le::getFloat(&angles[static_cast<std::size_t>(i) * 4]);
    if (value[i].valid) ++validCount;
  }
  std::vector<unsigned char>().swap(angles);
  std::vector<unsigned char> distances;
  const std::uint64_t got = detail::appendAvailable(stream, distances, validCount * 4);
  std::uint64_t at = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    if (!value[i].valid) {
      value[i].distance = 0.0f;
    } else {
      // A distance that does not arrive keeps the point's previous value.
      if (at + 4 <= got) value[i].distance = le::getFloat(&distances[at]);
      at += 4;
    }
  }
}

}  // namespace

void Serializer<LidarScanPoint>::read(io::IStream& stream, LidarScanPoint& value) {
  Serializer<float>::read(stream, value.distance);
  Serializer<float>::read(stream, value.angle);
  Serializer<bool>::read(stream, value.valid);
}

void Serializer<LidarScanPoint>::write(io::IStream& stream, const LidarScanPoint& value) {
  Serializer<float>::write(stream, value.distance);
  Serializer<float>::write(stream, value.angle);
  Serializer<bool>::write(stream, value.valid);
}

void Serializer<std::vector<LidarScanPoint> >::read(io::IStream& stream,
                                                    std::vector<LidarScanPoint>& value) {
  std::uint32_t n = 0;
  Serializer<unsigned int>::read(stream, n);
  if (n <= kDirectPointLimit) {
    readSmall(stream, value, n);
  } else {
    readLarge(stream, value, n);
  }
}

void Serializer<std::vector<LidarScanPoint> >::write(io::IStream& stream,
                                                     const std::vector<LidarScanPoint>& value) {
  const std::uint32_t n = detail::blockCount(value.size());
  std::size_t validCount = 0;
  for (const LidarScanPoint& p : value) validCount += p.valid ? 1 : 0;
  // The whole form is built in memory and written at once.
  std::vector<unsigned char> bytes(4 + (static_cast<std::size_t>(n) + 7) / 8 +
                                   4 * static_cast<std::size_t>(n) + 4 * validCount);
  unsigned char* out = bytes.data();
  le::put32(out, n);
  out += 4;
  if (n == 0) {
    stream.write(bytes.data(), 4);
    return;
  }
  for (std::size_t i = 0; i < n; i += 8) {
    unsigned char bits = 0;
    for (std::size_t j = i; j < i + 8 && j < n; ++j) {
      if (value[j].valid) bits = static_cast<unsigned char>(bits | (1u << (j - i)));
    }
    *out++ = bits;
  }
  for (const LidarScanPoint& p : value) {
    le::putFloat(out, p.angle);
    out += 4;
  }
  for (const LidarScanPoint& p : value) {
    if (!p.valid) continue;
    le::putFloat(out, p.distance);
    out += 4;
  }
  stream.write(bytes.data(), detail::blockCount(bytes.size()));
}

}}}}  // namespace nubo::system::diagnosis::serialization
