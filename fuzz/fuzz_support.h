#ifndef NBSDK_FUZZ_FUZZ_SUPPORT_H
#define NBSDK_FUZZ_FUZZ_SUPPORT_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <typeinfo>
#include <vector>

#include <sanitizer/allocator_interface.h>

// Support shared by the fuzz targets: reading choices off the front of the
// input, and reporting a broken property as a crash (libFuzzer then saves the
// input as the reproducer).
namespace nbfuzz {

// Prints what broke and aborts, which libFuzzer reports as a crash with the
// input that caused it.
[[noreturn]] inline void fail(const char* file, int line, const std::string& what) {
  std::fprintf(stderr, "\n==== fuzz property broken at %s:%d\n==== %s\n", file, line, what.c_str());
  std::fflush(stderr);
  std::abort();
}

// The dynamic type and text of the exception being handled, for reports.
inline std::string describeCurrentException() {
  try {
    throw;
  } catch (const std::exception& e) {
    return std::string(typeid(e).name()) + ": " + e.what();
  } catch (...) {
    return "an exception of unknown type";
  }
}

// Reads the input from the front: a few choice bytes, then the payload.
// Reading past the end gives zeros and an empty payload, so every input is
// a valid one.
class Input {
public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size), pos_(0) {}

  std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }

  std::uint16_t u16() {
    const std::uint16_t low = byte();
    return static_cast<std::uint16_t>(low | (static_cast<std::uint16_t>(byte()) << 8));
  }

  std::uint32_t u32() {
    const std::uint32_t low = u16();
    return low | (static_cast<std::uint32_t>(u16()) << 16);
  }

  const std::uint8_t* rest() const { return data_ + pos_; }
  std::size_t restSize() const { return size_ - pos_; }
  std::string restAsString() const {
    return std::string(reinterpret_cast<const char*>(rest()), restSize());
  }
  std::vector<unsigned char> restAsBytes() const {
    return std::vector<unsigned char>(rest(), rest() + restSize());
  }

private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_;
};

// A small deterministic generator for choices derived from one input byte
// (xorshift32; a zero seed is mapped to a fixed non-zero state).
class Choices {
public:
  explicit Choices(std::uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {
    if (state_ == 0) state_ = 1;
  }
  std::uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // A value from 1 to limit.
  std::size_t upTo(std::size_t limit) { return 1 + next() % limit; }

private:
  std::uint32_t state_;
};

// What one input may allocate must stay near its size. The largest single
// allocation may be kAllocationAllowance plus kAllocationFactor bytes per
// input byte: the allowance covers the blocks that the stream forms size at
// once whatever the stated length (up to 1 MiB), the factor the run-length
// coding, whose three-byte runs stand for up to 255 bytes. The bytes held at
// any one time may be kLiveFactor times that (copies of a decoded value, its
// writing, the value read back). The run as a whole is bounded by libFuzzer's
// -malloc_limit_mb and -rss_limit_mb.
const std::size_t kAllocationAllowance = 2u << 20;
const std::size_t kAllocationFactor = 128;
const std::size_t kLiveFactor = 8;

namespace detail {

struct AllocationCounts {
  bool watching = false;
  std::size_t largest = 0;  // the largest single allocation
  std::size_t live = 0;     // bytes allocated and not yet freed
  std::size_t peak = 0;     // the most bytes live at once
};

inline AllocationCounts& allocationCounts() {
  static AllocationCounts counts;
  return counts;
}

inline void onMalloc(const volatile void*, std::size_t size) {
  AllocationCounts& counts = allocationCounts();
  if (!counts.watching) return;
  if (size > counts.largest) counts.largest = size;
  counts.live += size;
  if (counts.live > counts.peak) counts.peak = counts.live;
}

inline void onFree(const volatile void* pointer) {
  AllocationCounts& counts = allocationCounts();
  if (!counts.watching || pointer == nullptr || !__sanitizer_get_ownership(pointer)) return;
  const std::size_t size = __sanitizer_get_allocated_size(pointer);
  // Memory of an earlier input may be freed during this one.
  counts.live = size < counts.live ? counts.live - size : 0;
}

}  // namespace detail

// Watches the allocations of one input from construction to destruction and
// fails when one of them, or the bytes held at once, went far beyond the
// input's size. Targets are single-threaded.
class AllocationLimit {
public:
  explicit AllocationLimit(std::size_t inputSize) : limit_(allowedAllocation(inputSize)) {
    static const int installed =
        __sanitizer_install_malloc_and_free_hooks(&detail::onMalloc, &detail::onFree);
    (void)installed;
    detail::allocationCounts() = detail::AllocationCounts();
    detail::allocationCounts().watching = true;
  }
  ~AllocationLimit() {
    detail::AllocationCounts& counts = detail::allocationCounts();
    counts.watching = false;
    if (counts.largest > limit_) {
      fail(__FILE__, __LINE__,
           "an allocation of " + std::to_string(counts.largest) + " bytes for an input allowing " +
               std::to_string(limit_));
    }
    if (counts.peak > kLiveFactor * limit_) {
      fail(__FILE__, __LINE__,
           std::to_string(counts.peak) + " bytes held at once for an input allowing " +
               std::to_string(kLiveFactor * limit_));
    }
  }
  AllocationLimit(const AllocationLimit&) = delete;
  AllocationLimit& operator=(const AllocationLimit&) = delete;

  static std::size_t allowedAllocation(std::size_t inputSize) {
    return kAllocationAllowance + kAllocationFactor * inputSize;
  }

private:
  std::size_t limit_;
};

// Bitwise float equality, so that a NaN read back equals the NaN written.
inline bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
inline bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
// Equal values, or both NaN (of any payload).
inline bool sameNumber(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

inline std::string hex(const std::uint8_t* data, std::size_t size, std::size_t limit = 64) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < size && i < limit; ++i) {
    out += digits[data[i] >> 4];
    out += digits[data[i] & 15];
  }
  if (size > limit) out += "...";
  return out;
}

}  // namespace nbfuzz

#define FUZZ_CHECK(condition, what)                                          \
  do {                                                                       \
    if (!(condition)) ::nbfuzz::fail(__FILE__, __LINE__, std::string(what)); \
  } while (false)

#endif
