#ifndef NUBO_SYSTEM_DIAGNOSIS_SERIALIZATION_PLAIN_BLOCK_H
#define NUBO_SYSTEM_DIAGNOSIS_SERIALIZATION_PLAIN_BLOCK_H

#include <cstdint>
#include <stdexcept>

#include "system/io/bounded_read.h"
#include "system/io/i_stream.h"

// Byte blocks of the binary record form whose stated length came from the
// stream (internal to the record serializers).
namespace nubo {
  namespace system {
    namespace diagnosis {
      namespace serialization {
        namespace detail {

// Whether a block of `n` stated bytes may be sized at once: small blocks
// always, larger ones when a seekable stream shows it holds them.
inline bool readsAtOnce(nubo::system::io::IStream& stream, std::uint64_t n) {
  if (n <= nubo::system::io::detail::kDirectReadLimit) return true;
  const std::int64_t remaining = nubo::system::io::detail::remainingBytes(stream);
  return remaining >= 0 && static_cast<std::uint64_t>(remaining) >= n;
}

// Appends what the stream delivers of `n` stated bytes to `out`, which grows
// only with the bytes that arrive; returns how many did.
template <class Container>
std::uint64_t appendAvailable(nubo::system::io::IStream& stream, Container& out, std::uint64_t n) {
  const std::int64_t remaining = nubo::system::io::detail::remainingBytes(stream);
  if (remaining >= 0) {
    const std::uint64_t want =
        static_cast<std::uint64_t>(remaining) < n ? static_cast<std::uint64_t>(remaining) : n;
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(want));
    const int got = want > 0 ? stream.read(&out[start], static_cast<unsigned int>(want)) : 0;
    out.resize(start + (got > 0 ? static_cast<std::size_t>(got) : 0));
    return got > 0 ? static_cast<std::uint64_t>(got) : 0;
  }
  return nubo::system::io::detail::appendChunked(stream, out, n);
}

// Counts are unsigned 32-bit: a longer block has no form.
inline std::uint32_t blockCount(std::size_t size) {
  if (!nubo::system::io::detail::fitsUInt32(size)) {
    throw std::length_error("block too long for a 32-bit count");
  }
  return static_cast<std::uint32_t>(size);
}

}}}}}  // namespace nubo::system::diagnosis::serialization::detail

#endif
