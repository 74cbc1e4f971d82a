#ifndef NUBO_SYSTEM_IO_BOUNDED_READ_H
#define NUBO_SYSTEM_IO_BOUNDED_READ_H

#include <cstddef>
#include <cstdint>

#include "system/io/i_stream.h"

// Reading a byte block whose length came from the stream itself. The length
// cannot be trusted: a few crafted bytes may state gigabytes. Blocks up to
// kDirectReadLimit are sized at once (that much is cheap). Longer ones are
// sized only when a seekable stream shows that the bytes are there; on other
// streams they are read in chunks, so that memory grows with the bytes that
// actually arrive and not with the stated length.
namespace nubo { namespace system { namespace io { namespace detail {

const std::uint32_t kDirectReadLimit = 1u << 20;
const std::uint32_t kReadChunk = 1u << 16;

// Whether a size fits the unsigned 32-bit counts of the stream forms. Taking
// the size as 64-bit keeps the test meaningful (and quiet) where size_t is 32
// bits.
inline bool fitsUInt32(std::uint64_t size) { return size <= UINT32_MAX; }

// The bytes from the position to the end of a seekable stream; -1 when the
// stream cannot seek or cannot tell. The position is left where it was.
std::int64_t remainingBytes(IStream& stream);

// Appends up to `n` bytes to `out` by plain reads of at most kReadChunk bytes,
// stopping at the first short read. `out` ends with exactly the bytes that
// the reads reported; returns how many were appended.
template <class Container>
std::uint64_t appendChunked(IStream& stream, Container& out, std::uint64_t n) {
  const std::size_t start = out.size();
  std::uint64_t done = 0;
  while (done < n) {
    const std::uint64_t left = n - done;
    const unsigned int chunk = left < kReadChunk ? static_cast<unsigned int>(left) : kReadChunk;
    const std::size_t at = start + static_cast<std::size_t>(done);
    out.resize(at + chunk);
    const int got = stream.read(&out[at], chunk);
    if (got > 0) done += static_cast<unsigned int>(got);
    if (got < 0 || static_cast<unsigned int>(got) != chunk) break;
  }
  out.resize(start + static_cast<std::size_t>(done));
  return done;
}

}}}}  // namespace nubo::system::io::detail

#endif
