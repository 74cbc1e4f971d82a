#ifndef NUBO_ROBOTPLATFORMS_TEST_ALLOCATION_WATCH_H
#define NUBO_ROBOTPLATFORMS_TEST_ALLOCATION_WATCH_H

#include <cstddef>

namespace allocation_watch {

// While an AllocationWatch lives, the largest single operator new request
// made on its thread is recorded, so that a test can show that some code
// never allocates what its input merely declares. All allocations of the
// test binary pass through a replacement of operator new that forwards to
// malloc and does nothing else outside a watch.
class AllocationWatch {
public:
  AllocationWatch();
  ~AllocationWatch();
  AllocationWatch(const AllocationWatch&) = delete;
  AllocationWatch& operator=(const AllocationWatch&) = delete;

  std::size_t largest() const;
};

}  // namespace allocation_watch

#endif
