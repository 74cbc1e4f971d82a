#ifndef NUBO_TESTING_HEAP_IN_USE_H
#define NUBO_TESTING_HEAP_IN_USE_H

// The bytes the test process has allocated and not freed, for tests that must
// see the product let go of what it held: the sanitizers' allocator counts
// them under a sanitizer, the C library's (every arena, mapped chunks
// included) otherwise.

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Of the sanitizers' runtime (GCC ships no header that declares it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace nubo { namespace testing {

inline std::size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = ::mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

}}  // namespace nubo::testing

#endif
