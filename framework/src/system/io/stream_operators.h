#ifndef NUBO_SYSTEM_IO_STREAM_OPERATORS_H
#define NUBO_SYSTEM_IO_STREAM_OPERATORS_H

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "system/io/i_stream.h"

// The binary form of primitives, strings and byte vectors on any stream:
// little-endian, no alignment or padding. Stored map files and map packages
// are built from these forms. Every operator transfers exactly through
// exactRead / exactWrite and throws std::runtime_error when it cannot.
//
//   bool                  1 byte, 1 or 0; any non-zero byte reads as true
//   char types            1 byte
//   (unsigned) short      2 bytes
//   (unsigned) int        4 bytes
//   (unsigned) long long  8 bytes
//   float, double         IEEE 754, 4 and 8 bytes
//   byte vector, string   unsigned 32-bit count n, then the n bytes
namespace nubo { namespace system { namespace io {

IStream& operator<<(IStream& stream, bool value);
IStream& operator<<(IStream& stream, char value);
IStream& operator<<(IStream& stream, unsigned char value);
IStream& operator<<(IStream& stream, signed char value);
IStream& operator<<(IStream& stream, unsigned short value);
IStream& operator<<(IStream& stream, short value);
IStream& operator<<(IStream& stream, unsigned int value);
IStream& operator<<(IStream& stream, int value);
IStream& operator<<(IStream& stream, unsigned long long value);
IStream& operator<<(IStream& stream, long long value);
IStream& operator<<(IStream& stream, float value);
IStream& operator<<(IStream& stream, double value);
IStream& operator<<(IStream& stream, const std::vector<unsigned char>& value);
IStream& operator<<(IStream& stream, const std::string& value);
// A character pointer would otherwise silently become the bool form.
IStream& operator<<(IStream& stream, const char* value) = delete;

IStream& operator>>(IStream& stream, bool& value);
IStream& operator>>(IStream& stream, char& value);
IStream& operator>>(IStream& stream, unsigned char& value);
IStream& operator>>(IStream& stream, signed char& value);
IStream& operator>>(IStream& stream, unsigned short& value);
IStream& operator>>(IStream& stream, short& value);
IStream& operator>>(IStream& stream, unsigned int& value);
IStream& operator>>(IStream& stream, int& value);
IStream& operator>>(IStream& stream, unsigned long long& value);
IStream& operator>>(IStream& stream, long long& value);
IStream& operator>>(IStream& stream, float& value);
IStream& operator>>(IStream& stream, double& value);
// The target is resized to the count read and filled by one exact read. A
// count beyond the bytes the stream holds fails with "failed to exactly read
// stream to buffer" before anything of that size is allocated.
IStream& operator>>(IStream& stream, std::vector<unsigned char>& value);
IStream& operator>>(IStream& stream, std::string& value);

// std::int64_t and std::uint64_t are long on some 64-bit hosts and long long
// elsewhere: either way they take the 8-byte form. A plain long has no form,
// since its width differs between hosts.
template <class T>
typename std::enable_if<
    (std::is_same<T, std::int64_t>::value || std::is_same<T, std::uint64_t>::value) &&
        !std::is_same<T, long long>::value && !std::is_same<T, unsigned long long>::value,
    IStream&>::type
operator<<(IStream& stream, T value) {
  typedef
      typename std::conditional<std::is_signed<T>::value, long long, unsigned long long>::type Wide;
  return stream << static_cast<Wide>(value);
}

template <class T>
typename std::enable_if<
    (std::is_same<T, std::int64_t>::value || std::is_same<T, std::uint64_t>::value) &&
        !std::is_same<T, long long>::value && !std::is_same<T, unsigned long long>::value,
    IStream&>::type
operator>>(IStream& stream, T& value) {
  typedef
      typename std::conditional<std::is_signed<T>::value, long long, unsigned long long>::type Wide;
  Wide wide = 0;
  stream >> wide;
  value = static_cast<T>(wide);
  return stream;
}

}}}  // namespace nubo::system::io

#endif
