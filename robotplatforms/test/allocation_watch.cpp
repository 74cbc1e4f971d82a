#include "allocation_watch.h"

#include <cstdlib>
#include <new>

namespace {
thread_local bool t_watching = false;
thread_local std::size_t t_largest = 0;
}  // namespace

namespace {

void* watchedAllocate(std::size_t size) {
  if (t_watching && size > t_largest) t_largest = size;
  for (;;) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p != nullptr) return p;
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

}  // namespace

// Defined in their own file so that no caller sees them inline. Every plain
// (not over-aligned) form is replaced, so that allocation and release always
// meet in malloc and free, also under the sanitizers' own replacements.
void* operator new(std::size_t size) { return watchedAllocate(size); }
void* operator new[](std::size_t size) { return watchedAllocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return watchedAllocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return watchedAllocate(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace allocation_watch {

AllocationWatch::AllocationWatch() {
  t_largest = 0;
  t_watching = true;
}

AllocationWatch::~AllocationWatch() { t_watching = false; }

std::size_t AllocationWatch::largest() const { return t_largest; }

}  // namespace allocation_watch
