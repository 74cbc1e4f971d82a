/*
 * Holds the format rules for reading and writing composite maps: header layout, length-prefixed
 * strings, compression and grid geometry. Integers are stored little-endian, and strings carry a
 * 16-bit byte length. The memory readers take a cursor and an end and return the advanced cursor,
 * so calls chain through a record, while the stream helpers transfer the full size or raise. The
 * compression functions append to their output and cut it back to its old length when they raise.
 */
#include "nubo/robot_platforms/objects/composite_map_rw_impl_base.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include <boost/lexical_cast.hpp>

#include "system/util/rle.h"

namespace nubo { namespace robot_platforms { namespace objects {

namespace le = nubo::system::io::little_endian;

namespace detail {

// The location is filled in before the throw, because throw copies the object.
void raiseCompositeMapError(const char* errorName, const char* file, const char* operation,
                            int line) {
  CompositeMapException error(errorName);
  error.Init(file, operation, line);
  throw error;
}

}  // namespace detail

namespace {

const unsigned char kRleSentinel = 0x81;
const unsigned char kRleAlternate = 0x7F;
const unsigned int kRleGrowStep = 64;
const unsigned int kRleHeadroom = 16;
// Streams count in int; larger blocks are moved in several calls.
const std::size_t kMaxTransfer = 1u << 30;

}  // namespace

// Gives the constant storage; before C++17 any use that binds a reference to it would not link
// without this definition.
const std::size_t CompositeMapRwImplBase::kHeaderSize;
const unsigned char CompositeMapRwImplBase::s_tBwcmSignature[4] = {'B', 'W', 'C', 'M'};

// Writes 16 bytes, which the caller must provide. Going field by field keeps struct padding and
// the host's byte order out of the file: a layerCount of 3 becomes 03 00 00 00 at offset 12.
void CompositeMapRwImplBase::BwcmFileHeader::toBytes(unsigned char* out) const {
  std::memcpy(out, signature, 4);
  le::put16(out + 4, headerSize);
  le::put16(out + 6, version);
  le::put16(out + 8, requiredReaderVersion);
  le::put16(out + 10, version2);
  le::put32(out + 12, layerCount);
}

// The mirror of toBytes, with the same offsets; both must change together. It validates nothing,
// leaving the checks to the caller.
void CompositeMapRwImplBase::BwcmFileHeader::fromBytes(const unsigned char* in) {
  std::memcpy(signature, in, 4);
  headerSize = le::get16(in + 4);
  version = le::get16(in + 6);
  requiredReaderVersion = le::get16(in + 8);
  version2 = le::get16(in + 10);
  layerCount = le::get32(in + 12);
}

// A short read is an error and is not retried. A size of 0 never touches the stream or the buffer.
// On failure the buffer may already hold earlier blocks.
void CompositeMapRwImplBase::exactRead(void* buffer, std::size_t size,
                                       nubo::system::io::IStream& stream, const char* errorName) {
  unsigned char* out = static_cast<unsigned char*>(buffer);
  while (size > 0) {
    // The minimum is taken in size_t before the cast, so a large size is not truncated. A request
    // of 2.5 GiB becomes calls of 1, 1 and 0.5 GiB.
    const unsigned int n = static_cast<unsigned int>(std::min(size, kMaxTransfer));
    const int got = stream.read(out, n);
    if (got < 0 || static_cast<unsigned int>(got) != n) {
      NUBO_COMPOSITE_MAP_RAISE(errorName, "exactRead");
    }
    out += n;
    size -= n;
  }
}

// Blocks written before a failure stay in the stream; undoing them is up to the caller.
void CompositeMapRwImplBase::exactWrite(nubo::system::io::IStream& stream, const void* data,
                                        std::size_t size, const char* errorName) {
  const unsigned char* in = static_cast<const unsigned char*>(data);
  while (size > 0) {
    const unsigned int n = static_cast<unsigned int>(std::min(size, kMaxTransfer));
    const int put = stream.write(in, n);
    if (put < 0 || static_cast<unsigned int>(put) != n) {
      NUBO_COMPOSITE_MAP_RAISE(errorName, "exactWrite");
    }
    in += n;
    size -= n;
  }
}

// Only the signature is set. Sizes, versions and the layer count start at zero and have to be
// filled in before the header is written.
void CompositeMapRwImplBase::initBwcmFileHeader(BwcmFileHeader& header) {
  std::memset(&header, 0, sizeof header);
  std::memcpy(header.signature, s_tBwcmSignature, 4);
}

bool CompositeMapRwImplBase::checkBwcmSignature(const unsigned char* headerBytes) {
  return std::memcmp(headerBytes, s_tBwcmSignature, 4) == 0;
}

// A missing, empty or "no_compression" entry means plain bytes. The comparison is case-sensitive,
// so "RLE" is unsupported. That is returned and not raised, which lets the reader keep such a
// section undecoded.
CompositeMapRwImplBase::CompressType CompositeMapRwImplBase::getCompressType(
    const Metadata& metadata) {
  std::string compression;
  if (!metadata.tryGet("compression", compression)) return CompressTypeNone;
  if (compression.empty() || compression == "no_compression") return CompressTypeNone;
  if (compression == "rle") return CompressTypeRle;
  return CompressTypeUnsupported;
}

void CompositeMapRwImplBase::doCompressAppend(CompressType type, std::vector<unsigned char>& output,
                                              const unsigned char* data, std::size_t size) {
  if (type != CompressTypeRle) {
    NUBO_COMPOSITE_MAP_RAISE("CompressTypeNotSupported", "doCompressAppend");
  }
  // Keeps the sum with the headroom below from wrapping in unsigned int.
  if (size > UINT_MAX - kRleHeadroom) {
    NUBO_COMPOSITE_MAP_RAISE("failed to RLEEncode()", "doCompressAppend");
  }
  const std::size_t start = output.size();
  // For 1000 input bytes the room starts at 1016 and grows to 1080, then 1144, for as long as the
  // encoder asks for more.
  unsigned int room = static_cast<unsigned int>(size) + kRleHeadroom;
  output.resize(start + room);
  unsigned char sentinel = kRleSentinel;
  unsigned char alternate = kRleAlternate;
  unsigned int srcPos = 0;
  unsigned int dstPos = 0;
  for (;;) {
    unsigned int capacity = room;
    // The output address is taken anew in each round because resize may have moved the buffer.
    // srcPos and dstPos live outside the loop and carry the encoder's progress, while capacity is
    // reset to the whole room.
    const int result = RLEEncode(data, static_cast<unsigned int>(size), &output[start], &capacity,
                                 sentinel, alternate, srcPos, dstPos);
    if (result == 0) {
      output.resize(start + capacity);
      return;
    }
    // Only -1 leads to another round; any other non-zero result, or room that would wrap, restores
    // the output and raises.
    if (result != -1 || room > UINT_MAX - kRleGrowStep) {
      output.resize(start);
      NUBO_COMPOSITE_MAP_RAISE("failed to RLEEncode()", "doCompressAppend");
    }
    // The encoder keeps its progress: grow the room and continue.
    room += kRleGrowStep;
    output.resize(start + room);
  }
}

void CompositeMapRwImplBase::doDecompressAppend(CompressType type,
                                                std::vector<unsigned char>& output,
                                                const unsigned char* data, std::size_t size) {
  if (type != CompressTypeRle) {
    NUBO_COMPOSITE_MAP_RAISE("DecompressTypeNotSupported", "doDecompressAppend");
  }
  if (size > UINT_MAX) {
    NUBO_COMPOSITE_MAP_RAISE("failed to RLEDecode()", "doDecompressAppend");
  }
  const std::size_t start = output.size();
  // The decoder checks the stream before it reports the length it needs,
  // so the second size below is one the coded runs actually produce.
  const std::uint64_t twice = static_cast<std::uint64_t>(size) * 2u;
  // The first guess is twice the input, at least 16 and at most UINT_MAX: 3 bytes give 16, 100
  // give 200. The lower bound also keeps output[start] a valid element when the input is empty.
  unsigned int capacity = static_cast<unsigned int>(
      std::min<std::uint64_t>(std::max<std::uint64_t>(twice, 16u), UINT_MAX));
  output.resize(start + capacity);
  int result = RLEDecode(data, static_cast<unsigned int>(size), &output[start], &capacity);
  // A result of 1 means the guess was too small and capacity now holds the needed length, so a
  // second pass with that size has to succeed.
  if (result == 1) {
    output.resize(start + capacity);
    result = RLEDecode(data, static_cast<unsigned int>(size), &output[start], &capacity);
  }
  if (result != 0) {
    output.resize(start);
    NUBO_COMPOSITE_MAP_RAISE("failed to RLEDecode()", "doDecompressAppend");
  }
  // Trims the unused part of the guess, as capacity now holds the decoded length.
  output.resize(start + capacity);
}

namespace {

template <class T>
T metadataNumber(const Metadata& metadata, const char* key) {
  // A missing key counts as 0, but a present value that does not parse, even an empty one, raises
  // boost::bad_lexical_cast.
  std::string text;
  if (!metadata.tryGet(key, text)) return T(0);
  return boost::lexical_cast<T>(text);
}

}  // namespace

// Negative dimensions pass through here unchanged; cellsMatchDimension is where they are refused.
CompositeMapRwImplBase::GridGeometry CompositeMapRwImplBase::readGridGeometry(
    const Metadata& metadata) {
  GridGeometry geometry;
  geometry.originX = metadataNumber<double>(metadata, "origin_x");
  geometry.originY = metadataNumber<double>(metadata, "origin_y");
  geometry.width = metadataNumber<int>(metadata, "dimension_width");
  geometry.height = metadataNumber<int>(metadata, "dimension_height");
  geometry.resolutionX = metadataNumber<float>(metadata, "resolution_x");
  geometry.resolutionY = metadataNumber<float>(metadata, "resolution_y");
  return geometry;
}

bool CompositeMapRwImplBase::cellsMatchDimension(int width, int height, std::size_t cellCount) {
  if (width < 0 || height < 0) return false;
  // Multiplied in 64 bits: 65536 by 65536 would wrap to 0 in 32 bits and then match an empty body.
  const std::uint64_t cells = static_cast<std::uint64_t>(static_cast<unsigned int>(width)) *
                              static_cast<unsigned int>(height);
  return cells == cellCount;
}

void CompositeMapRwImplBase::serializeStrAppToMem(std::vector<unsigned char>& output,
                                                  const std::string& text) {
  // Checked before anything is appended, so an overlong string leaves the output as it was. The
  // limit is in bytes, not characters.
  if (text.size() > 0xFFFFu) {
    NUBO_COMPOSITE_MAP_RAISE("Utf8StringTooLong", "serializeStrAppToMem");
  }
  appendU16(output, static_cast<std::uint16_t>(text.size()));
  output.insert(output.end(), text.begin(), text.end());
}

const unsigned char* CompositeMapRwImplBase::deserializeStrFromMem(std::string& output,
                                                                   const unsigned char* cursor,
                                                                   const unsigned char* end) {
  if (static_cast<std::size_t>(end - cursor) < 2) {
    NUBO_COMPOSITE_MAP_RAISE("ReadUtf8StringLenFailed", "deserializeStrFromMem");
  }
  const std::size_t length = le::get16(cursor);
  cursor += 2;
  // Compares the length with the bytes left instead of forming cursor + length, which could point
  // outside the buffer. The output is assigned only after both checks.
  if (static_cast<std::size_t>(end - cursor) < length) {
    NUBO_COMPOSITE_MAP_RAISE("ReadUtf8StringContentFailed", "deserializeStrFromMem");
  }
  output.assign(reinterpret_cast<const char*>(cursor), length);
  return cursor + length;
}

void CompositeMapRwImplBase::deserializeStrFromStream(std::string& output,
                                                      nubo::system::io::IStream& stream) {
  unsigned char lengthBytes[2];
  exactRead(lengthBytes, 2, stream, "ReadUtf8StringLenFailed");
  const std::size_t length = le::get16(lengthBytes);
  // At most 65535 bytes: sizing the string before the read is cheap.
  output.resize(length);
  // Skipped for an empty string, which the resize has already produced.
  if (length > 0) exactRead(&output[0], length, stream, "ReadUtf8StringContentFailed");
}

}}}  // namespace nubo::robot_platforms::objects
