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

// The largest single allocation made while one input runs must stay near the
// input's size: at most kAllocationAllowance plus kAllocationFactor bytes per
// input byte. The allowance covers the blocks that the stream forms size at
// once whatever the stated length (up to 1 MiB); the factor covers the
// run-length coding, whose three-byte runs stand for up to 255 bytes. The
// run as a whole is bounded by libFuzzer's -malloc_limit_mb and -rss_limit_mb.
const std::size_t kAllocationAllowance = 2u << 20;
const std::size_t kAllocationFactor = 128;

namespace detail {

inline std::size_t& largestAllocation() {
  static std::size_t largest = 0;
  return largest;
}

inline bool& watchingAllocations() {
  static bool watching = false;
  return watching;
}

inline void onMalloc(const volatile void*, std::size_t size) {
  if (watchingAllocations() && size > largestAllocation()) largestAllocation() = size;
}

inline void onFree(const volatile void*) {}

}  // namespace detail

// Watches the allocations of one input from construction to destruction and
// fails when one was far beyond the input's size. Targets are single-threaded.
class AllocationLimit {
public:
  explicit AllocationLimit(std::size_t inputSize) : limit_(allowedAllocation(inputSize)) {
    static const int installed =
        __sanitizer_install_malloc_and_free_hooks(&detail::onMalloc, &detail::onFree);
    (void)installed;
    detail::largestAllocation() = 0;
    detail::watchingAllocations() = true;
  }
  ~AllocationLimit() {
    detail::watchingAllocations() = false;
    const std::size_t largest = detail::largestAllocation();
    if (largest > limit_) {
      fail(__FILE__, __LINE__,
           "an allocation of " + std::to_string(largest) + " bytes for an input allowing " +
               std::to_string(limit_));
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
