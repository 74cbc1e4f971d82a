#ifndef NUBO_SYSTEM_UTIL_REQUEST_ID_H
#define NUBO_SYSTEM_UTIL_REQUEST_ID_H

#include <cstdint>

namespace nubo { namespace system { namespace util {

// The first request identifier of a new connection: the C library generator
// (srand48) is seeded with the steady clock's count of nanoseconds, and its
// next value (lrand48) is shifted left by 16 bits in unsigned 32-bit
// arithmetic, so its low 16 bits are 0. The connection then counts up from it,
// wrapping modulo 2 to the 32nd. The generator is seeded and read only here,
// under one lock, so connections made on several threads at once are safe.
std::uint32_t randomFirstRequestId();

}}}  // namespace nubo::system::util

#endif
