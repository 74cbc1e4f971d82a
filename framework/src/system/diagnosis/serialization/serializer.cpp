#include "system/diagnosis/serialization/serializer.h"

#include <cstdint>
#include <type_traits>

#include "system/diagnosis/serialization/plain_block.h"
#include "system/io/little_endian.h"

namespace nubo { namespace system { namespace diagnosis { namespace serialization {

namespace io = nubo::system::io;
namespace le = nubo::system::io::little_endian;

namespace {

// Integers travel as the little-endian image of their unsigned counterpart.
// The read starts from the target's own image, so bytes that do not arrive
// leave the target's corresponding bytes as they were.
template <class T>
void writeInteger(io::IStream& stream, T value) {
  typedef typename std::make_unsigned<T>::type U;
  U u = static_cast<U>(value);
  unsigned char bytes[sizeof(T)];
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    bytes[i] = static_cast<unsigned char>(u & 0xFFu);
    u = static_cast<U>(u >> 8);
  }
  stream.write(bytes, sizeof bytes);
}

template <class T>
void readInteger(io::IStream& stream, T& value) {
  typedef typename std::make_unsigned<T>::type U;
  U u = static_cast<U>(value);
  unsigned char bytes[sizeof(T)];
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    bytes[i] = static_cast<unsigned char>(u & 0xFFu);
    u = static_cast<U>(u >> 8);
  }
  stream.read(bytes, sizeof bytes);
  u = 0;
  for (std::size_t i = sizeof(T); i-- > 0;) u = static_cast<U>((u << 8) | bytes[i]);
  value = static_cast<T>(u);
}

}  // namespace

#define NUBO_INTEGER_FORM(T)                                                              \
  void Serializer<T>::read(io::IStream& stream, T& value) { readInteger(stream, value); } \
  void Serializer<T>::write(io::IStream& stream, const T& value) { writeInteger(stream, value); }

NUBO_INTEGER_FORM(unsigned char)
NUBO_INTEGER_FORM(signed char)
NUBO_INTEGER_FORM(unsigned short)
NUBO_INTEGER_FORM(short)
NUBO_INTEGER_FORM(unsigned int)
NUBO_INTEGER_FORM(int)
NUBO_INTEGER_FORM(unsigned long long)
NUBO_INTEGER_FORM(long long)

#undef NUBO_INTEGER_FORM

void Serializer<float>::read(io::IStream& stream, float& value) {
  std::uint32_t bits = le::floatBits(value);
  readInteger(stream, bits);
  value = le::bitsToFloat(bits);
}

void Serializer<float>::write(io::IStream& stream, const float& value) {
  writeInteger(stream, le::floatBits(value));
}

void Serializer<double>::read(io::IStream& stream, double& value) {
  std::uint64_t bits = le::doubleBits(value);
  readInteger(stream, bits);
  value = le::bitsToDouble(bits);
}

void Serializer<double>::write(io::IStream& stream, const double& value) {
  writeInteger(stream, le::doubleBits(value));
}

void Serializer<bool>::read(io::IStream& stream, bool& value) {
  unsigned char byte = 0;
  stream.read(&byte, 1);
  value = byte != 0;
}

void Serializer<bool>::write(io::IStream& stream, const bool& value) {
  const unsigned char byte = value ? 1 : 0;
  stream.write(&byte, 1);
}

void Serializer<Eigen::Matrix<float, 3, 1> >::read(io::IStream& stream,
                                                   Eigen::Matrix<float, 3, 1>& value) {
  for (int i = 0; i < 3; ++i) Serializer<float>::read(stream, value[i]);
}

void Serializer<Eigen::Matrix<float, 3, 1> >::write(io::IStream& stream,
                                                    const Eigen::Matrix<float, 3, 1>& value) {
  for (int i = 0; i < 3; ++i) Serializer<float>::write(stream, value[i]);
}

void Serializer<Eigen::Matrix<float, 2, 1> >::read(io::IStream& stream,
                                                   Eigen::Matrix<float, 2, 1>& value) {
  for (int i = 0; i < 2; ++i) Serializer<float>::read(stream, value[i]);
}

void Serializer<Eigen::Matrix<float, 2, 1> >::write(io::IStream& stream,
                                                    const Eigen::Matrix<float, 2, 1>& value) {
  for (int i = 0; i < 2; ++i) Serializer<float>::write(stream, value[i]);
}

void Serializer<Eigen::Matrix<int, 2, 1> >::read(io::IStream& stream,
                                                 Eigen::Matrix<int, 2, 1>& value) {
  for (int i = 0; i < 2; ++i) Serializer<int>::read(stream, value[i]);
}

void Serializer<Eigen::Matrix<int, 2, 1> >::write(io::IStream& stream,
                                                  const Eigen::Matrix<int, 2, 1>& value) {
  for (int i = 0; i < 2; ++i) Serializer<int>::write(stream, value[i]);
}

void Serializer<std::string>::read(io::IStream& stream, std::string& value) {
  std::uint32_t n = 0;
  Serializer<unsigned int>::read(stream, n);
  if (detail::readsAtOnce(stream, n)) {
    // A buffer of n zero bytes: what the stream does not deliver stays zero.
    std::string buffer(n, '\0');
    if (n > 0) stream.read(&buffer[0], n);
    value.swap(buffer);
    return;
  }
  value.clear();
  detail::appendAvailable(stream, value, n);
}

void Serializer<std::string>::write(io::IStream& stream, const std::string& value) {
  const std::uint32_t n = detail::blockCount(value.size());
  Serializer<unsigned int>::write(stream, n);
  stream.write(value.data(), n);
}

void Serializer<std::vector<unsigned char> >::read(io::IStream& stream,
                                                   std::vector<unsigned char>& value) {
  std::uint32_t n = 0;
  Serializer<unsigned int>::read(stream, n);
  if (detail::readsAtOnce(stream, n)) {
    value.resize(n);
    if (n > 0) stream.read(value.data(), n);
    return;
  }
  value.clear();
  detail::appendAvailable(stream, value, n);
}

void Serializer<std::vector<unsigned char> >::write(io::IStream& stream,
                                                    const std::vector<unsigned char>& value) {
  const std::uint32_t n = detail::blockCount(value.size());
  Serializer<unsigned int>::write(stream, n);
  if (n != 0) stream.write(value.data(), n);
}

}}}}  // namespace nubo::system::diagnosis::serialization
