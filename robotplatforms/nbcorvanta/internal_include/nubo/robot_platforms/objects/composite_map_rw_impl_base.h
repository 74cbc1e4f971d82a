#ifndef NUBO_ROBOT_PLATFORMS_OBJECTS_COMPOSITE_MAP_RW_IMPL_BASE_H
#define NUBO_ROBOT_PLATFORMS_OBJECTS_COMPOSITE_MAP_RW_IMPL_BASE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "nubo/robot_platforms/objects/composite_map_exception.h"
#include "nubo/robot_platforms/objects/metadata.h"
#include "system/io/i_stream.h"
#include "system/io/little_endian.h"

// Raises a CompositeMapException whose message is the error name, recording
// this source file, the given operation name and this line.
#define NUBO_COMPOSITE_MAP_RAISE(errorName, operation)                                    \
  ::nubo::robot_platforms::objects::detail::raiseCompositeMapError((errorName), __FILE__, \
                                                                   (operation), __LINE__)

namespace nubo { namespace robot_platforms { namespace objects {

namespace detail {
[[noreturn]] void raiseCompositeMapError(const char* errorName, const char* file,
                                         const char* operation, int line);
}  // namespace detail

// What the composite map file writer and reader share: the header, the
// compression choice, the string form and the checked stream transfers.
//
// File layout (little-endian, nothing aligned): a 16-byte header, the file
// metadata block, then one section per layer. A metadata block is a uint16
// entry count and that many key/value string pairs; a string is a uint16
// length and its bytes. A section is a uint32 size (counting itself), the
// layer metadata block and the body.
class CompositeMapRwImplBase {
public:
  static const std::size_t kHeaderSize = 16;
  static const unsigned char s_tBwcmSignature[4];

  // The 16 header bytes, in file order.
  struct BwcmFileHeader {
    unsigned char signature[4];
    std::uint16_t headerSize;  // 16 + length of the file metadata block
    std::uint16_t version;
    std::uint16_t requiredReaderVersion;
    std::uint16_t version2;
    std::uint32_t layerCount;

    void toBytes(unsigned char* out) const;
    void fromBytes(const unsigned char* in);
  };

  enum CompressType {
    CompressTypeUnsupported = -1,
    CompressTypeNone = 0,
    CompressTypeRle = 1,
  };

  // One read (write) of exactly size bytes; anything else raises the error
  // name. Nothing happens for a size of 0.
  static void exactRead(void* buffer, std::size_t size, nubo::system::io::IStream& stream,
                        const char* errorName);
  static void exactWrite(nubo::system::io::IStream& stream, const void* data, std::size_t size,
                         const char* errorName);

  static void initBwcmFileHeader(BwcmFileHeader& header);
  static bool checkBwcmSignature(const unsigned char* headerBytes);

  // "compression" absent, "" or "no_compression": none; "rle": run-length;
  // anything else: unsupported.
  static CompressType getCompressType(const Metadata& metadata);

  // Appends the run-length form (sentinel 0x81, alternate 0x7F) of the data.
  static void doCompressAppend(CompressType type, std::vector<unsigned char>& output,
                               const unsigned char* data, std::size_t size);
  // Appends the decoded form of a run-length stream. A stream that declares
  // more bytes than its runs produce is refused before anything is sized.
  static void doDecompressAppend(CompressType type, std::vector<unsigned char>& output,
                                 const unsigned char* data, std::size_t size);

  // The grid geometry as the file keeps it in the layer metadata; absent
  // keys read as 0. A value that does not convert throws
  // boost::bad_lexical_cast.
  struct GridGeometry {
    double originX;
    double originY;
    int width;
    int height;
    float resolutionX;
    float resolutionY;
  };
  static GridGeometry readGridGeometry(const Metadata& metadata);
  // True when there is exactly one cell byte per cell of the dimension.
  static bool cellsMatchDimension(int width, int height, std::size_t cellCount);

  static void serializeStrAppToMem(std::vector<unsigned char>& output, const std::string& text);
  static const unsigned char* deserializeStrFromMem(std::string& output,
                                                    const unsigned char* cursor,
                                                    const unsigned char* end);
  static void deserializeStrFromStream(std::string& output, nubo::system::io::IStream& stream);

  // Reads one little-endian number (uint8, uint16, uint32 or float32) when
  // it fits before end, else raises the error name.
  template <class T>
  static const unsigned char* deserializeNumValFromMem_T(T& value, const unsigned char* cursor,
                                                         const unsigned char* end,
                                                         const char* errorName);

  static void appendU8(std::vector<unsigned char>& output, std::uint8_t value) {
    output.push_back(value);
  }
  static void appendU16(std::vector<unsigned char>& output, std::uint16_t value) {
    unsigned char bytes[2];
    nubo::system::io::little_endian::put16(bytes, value);
    output.insert(output.end(), bytes, bytes + 2);
  }
  static void appendU32(std::vector<unsigned char>& output, std::uint32_t value) {
    unsigned char bytes[4];
    nubo::system::io::little_endian::put32(bytes, value);
    output.insert(output.end(), bytes, bytes + 4);
  }
  static void appendF32(std::vector<unsigned char>& output, float value) {
    appendU32(output, nubo::system::io::little_endian::floatBits(value));
  }

protected:
  CompositeMapRwImplBase() {}
  ~CompositeMapRwImplBase() {}
};

namespace detail {

inline void decodeLittleEndian(std::uint8_t& value, const unsigned char* in) { value = in[0]; }
inline void decodeLittleEndian(std::uint16_t& value, const unsigned char* in) {
  value = nubo::system::io::little_endian::get16(in);
}
inline void decodeLittleEndian(std::uint32_t& value, const unsigned char* in) {
  value = nubo::system::io::little_endian::get32(in);
}
inline void decodeLittleEndian(float& value, const unsigned char* in) {
  value = nubo::system::io::little_endian::getFloat(in);
}

}  // namespace detail

template <class T>
const unsigned char* CompositeMapRwImplBase::deserializeNumValFromMem_T(T& value,
                                                                        const unsigned char* cursor,
                                                                        const unsigned char* end,
                                                                        const char* errorName) {
  if (static_cast<std::size_t>(end - cursor) < sizeof(T)) {
    NUBO_COMPOSITE_MAP_RAISE(errorName, "deserializeNumValFromMem_T");
  }
  detail::decodeLittleEndian(value, cursor);
  return cursor + sizeof(T);
}

}}}  // namespace nubo::robot_platforms::objects

#endif
