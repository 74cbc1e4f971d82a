/*
 * Turns primitives, strings and byte vectors into bytes on an IStream and back. Each operator
 * reduces its value to a byte, an unsigned integer of the same width or a counted block, and hands
 * it to the helpers in the unnamed namespace, which move it with exactWrite and exactRead. The two
 * directions mirror each other, so a change to one form needs the same change on the other side. A
 * failed transfer leaves by exception, and nothing here rewinds the stream.
 */
#include "system/io/stream_operators.h"

#include <cstdint>
#include <stdexcept>

#include "system/io/bounded_read.h"
#include "system/io/little_endian.h"

namespace nubo { namespace system { namespace io {

namespace le = little_endian;

namespace {

void writeByte(IStream& stream, unsigned char byte) { stream.exactWrite(&byte, 1); }

unsigned char readByte(IStream& stream) {
  unsigned char byte = 0;
  stream.exactRead(&byte, 1);
  return byte;
}

void write16(IStream& stream, std::uint16_t v) {
  unsigned char bytes[2];
  le::put16(bytes, v);
  stream.exactWrite(bytes, sizeof bytes);
}

void write32(IStream& stream, std::uint32_t v) {
  unsigned char bytes[4];
  le::put32(bytes, v);
  stream.exactWrite(bytes, sizeof bytes);
}

void write64(IStream& stream, std::uint64_t v) {
  unsigned char bytes[8];
  le::put64(bytes, v);
  stream.exactWrite(bytes, sizeof bytes);
}

std::uint16_t read16(IStream& stream) {
  unsigned char bytes[2];
  // Left uninitialised on purpose: exactRead either fills the whole array or throws, so the
  // decoding never sees stale bytes.
  stream.exactRead(bytes, sizeof bytes);
  return le::get16(bytes);
}

std::uint32_t read32(IStream& stream) {
  unsigned char bytes[4];
  stream.exactRead(bytes, sizeof bytes);
  return le::get32(bytes);
}

std::uint64_t read64(IStream& stream) {
  unsigned char bytes[8];
  stream.exactRead(bytes, sizeof bytes);
  return le::get64(bytes);
}

// Counts are unsigned 32-bit: a longer block has no form.
std::uint32_t blockCount(std::size_t size) {
  // Checked before the cast, which would wrap: a size of 4294967301 would be stored as count 5,
  // and a reader would take the remaining bytes for the next values.
  if (!detail::fitsUInt32(size)) {
    throw std::length_error("block too long for a 32-bit count");
  }
  return static_cast<std::uint32_t>(size);
}

template <class Container>
void writeBlock(IStream& stream, const Container& value) {
  // The count is checked before the first write, so a block that is too long throws with the
  // stream untouched.
  const std::uint32_t n = blockCount(value.size());
  write32(stream, n);
  // An empty block is just its four count bytes; data() of an empty vector may be null and is not
  // passed on.
  if (n > 0) stream.exactWrite(value.data(), n);
}

// Reads the count and then the bytes into `value`. The count is checked
// against the bytes that are really there before a large target is sized.
template <class Container>
void readBlock(IStream& stream, Container& value) {
  const std::uint32_t n = read32(stream);
  if (n > detail::kDirectReadLimit) {
    const std::int64_t remaining = detail::remainingBytes(stream);
    // A negative result means unknown, not too few. The comparison is done in 64 bits, so counts
    // above INT32_MAX compare correctly. `value` still has its old content when this throws.
    if (remaining >= 0 && remaining < n) {
      throw std::runtime_error("failed to exactly read stream to buffer");
    }
    if (remaining < 0) {
      // The stream cannot tell what it holds: let the target grow with the
      // bytes that arrive.
      value.clear();
      // `value` is already cleared here, so a shortage on this path loses the old content.
      if (detail::appendChunked(stream, value, n) != n) {
        throw std::runtime_error("failed to exactly read stream to buffer");
      }
      return;
    }
  }
  value.resize(n);
  // Indexing gives a writable pointer for both the vector and the string; the guard is needed
  // because an empty vector has no element 0.
  if (n > 0) stream.exactRead(&value[0], n);
}

}  // namespace

IStream& operator<<(IStream& stream, bool value) {
  writeByte(stream, value ? 1 : 0);
  return stream;
}
IStream& operator<<(IStream& stream, char value) {
  writeByte(stream, static_cast<unsigned char>(value));
  return stream;
}
IStream& operator<<(IStream& stream, unsigned char value) {
  writeByte(stream, value);
  return stream;
}
IStream& operator<<(IStream& stream, signed char value) {
  writeByte(stream, static_cast<unsigned char>(value));
  return stream;
}
IStream& operator<<(IStream& stream, unsigned short value) {
  write16(stream, value);
  return stream;
}
IStream& operator<<(IStream& stream, short value) {
  // The conversion is modulo 65536: -2 becomes 0xFFFE and goes out as the bytes FE FF.
  write16(stream, static_cast<std::uint16_t>(value));
  return stream;
}
IStream& operator<<(IStream& stream, unsigned int value) {
  write32(stream, value);
  return stream;
}
IStream& operator<<(IStream& stream, int value) {
  write32(stream, static_cast<std::uint32_t>(value));
  return stream;
}
IStream& operator<<(IStream& stream, unsigned long long value) {
  write64(stream, value);
  return stream;
}
IStream& operator<<(IStream& stream, long long value) {
  write64(stream, static_cast<std::uint64_t>(value));
  return stream;
}
IStream& operator<<(IStream& stream, float value) {
  // The bit pattern is stored, not a rounded number: 1.0f is 0x3F800000, written as 00 00 80 3F.
  write32(stream, le::floatBits(value));
  return stream;
}
IStream& operator<<(IStream& stream, double value) {
  write64(stream, le::doubleBits(value));
  return stream;
}
IStream& operator<<(IStream& stream, const std::vector<unsigned char>& value) {
  writeBlock(stream, value);
  return stream;
}
IStream& operator<<(IStream& stream, const std::string& value) {
  writeBlock(stream, value);
  return stream;
}

IStream& operator>>(IStream& stream, bool& value) {
  // The assignment comes after the read, so `value` is unchanged if the read throws.
  value = readByte(stream) != 0;
  return stream;
}
IStream& operator>>(IStream& stream, char& value) {
  value = static_cast<char>(readByte(stream));
  return stream;
}
IStream& operator>>(IStream& stream, unsigned char& value) {
  value = readByte(stream);
  return stream;
}
IStream& operator>>(IStream& stream, signed char& value) {
  value = static_cast<signed char>(readByte(stream));
  return stream;
}
IStream& operator>>(IStream& stream, unsigned short& value) {
  value = read16(stream);
  return stream;
}
IStream& operator>>(IStream& stream, short& value) {
  // Reverses the cast made when writing: 0xFFFE becomes -2 again.
  value = static_cast<short>(read16(stream));
  return stream;
}
IStream& operator>>(IStream& stream, unsigned int& value) {
  value = read32(stream);
  return stream;
}
IStream& operator>>(IStream& stream, int& value) {
  value = static_cast<int>(read32(stream));
  return stream;
}
IStream& operator>>(IStream& stream, unsigned long long& value) {
  value = read64(stream);
  return stream;
}
IStream& operator>>(IStream& stream, long long& value) {
  value = static_cast<long long>(read64(stream));
  return stream;
}
IStream& operator>>(IStream& stream, float& value) {
  value = le::bitsToFloat(read32(stream));
  return stream;
}
IStream& operator>>(IStream& stream, double& value) {
  value = le::bitsToDouble(read64(stream));
  return stream;
}
IStream& operator>>(IStream& stream, std::vector<unsigned char>& value) {
  readBlock(stream, value);
  return stream;
}
IStream& operator>>(IStream& stream, std::string& value) {
  readBlock(stream, value);
  return stream;
}

}}}  // namespace nubo::system::io
