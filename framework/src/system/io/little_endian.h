#ifndef NUBO_SYSTEM_IO_LITTLE_ENDIAN_H
#define NUBO_SYSTEM_IO_LITTLE_ENDIAN_H

#include <cstdint>
#include <cstring>
#include <limits>

// Little-endian byte images of fixed-width values, built by shifts of
// unsigned values so that they are the same on every host. Floating-point
// values travel as the bits of their IEEE 754 representation.
namespace nubo { namespace system { namespace io { namespace little_endian {

static_assert(std::numeric_limits<float>::is_iec559 && sizeof(float) == 4,
              "float must be IEEE 754 single precision");
static_assert(std::numeric_limits<double>::is_iec559 && sizeof(double) == 8,
              "double must be IEEE 754 double precision");

inline void put16(unsigned char* out, std::uint16_t v) {
  out[0] = static_cast<unsigned char>(v & 0xFFu);
  out[1] = static_cast<unsigned char>((v >> 8) & 0xFFu);
}

inline void put32(unsigned char* out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFFu);
}

inline void put64(unsigned char* out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFFu);
}

inline std::uint16_t get16(const unsigned char* in) {
  return static_cast<std::uint16_t>(static_cast<unsigned int>(in[0]) |
                                    (static_cast<unsigned int>(in[1]) << 8));
}

inline std::uint32_t get32(const unsigned char* in) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | in[i];
  return v;
}

inline std::uint64_t get64(const unsigned char* in) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | in[i];
  return v;
}

inline std::uint32_t floatBits(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

inline float bitsToFloat(std::uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

inline std::uint64_t doubleBits(double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return bits;
}

inline double bitsToDouble(std::uint64_t bits) {
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

inline void putFloat(unsigned char* out, float f) { put32(out, floatBits(f)); }
inline float getFloat(const unsigned char* in) { return bitsToFloat(get32(in)); }
inline void putDouble(unsigned char* out, double d) { put64(out, doubleBits(d)); }
inline double getDouble(const unsigned char* in) { return bitsToDouble(get64(in)); }

}}}}  // namespace nubo::system::io::little_endian

#endif
