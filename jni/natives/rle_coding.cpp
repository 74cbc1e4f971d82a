#include "natives/rle_coding.h"

#include <algorithm>

#include "system/util/rle.h"

namespace nubo { namespace jni {

bool encodePadded(const unsigned char* data, std::uint32_t size, std::vector<unsigned char>& out) {
  out.clear();
  std::uint64_t capacity = static_cast<std::uint64_t>(size) + 16u;
  if (capacity > kMaxJavaArrayLength) {
    return false;
  }
  out.resize(static_cast<std::size_t>(capacity), 0);
  unsigned char sentinel = 0x81;
  unsigned char alternate = 0x7F;
  unsigned int srcPos = 0;
  unsigned int dstPos = 0;
  for (;;) {
    unsigned int room = static_cast<unsigned int>(capacity);
    const int result =
        RLEEncode(data, size, out.data(), &room, sentinel, alternate, srcPos, dstPos);
    if (result == 0) {
      return true;
    }
    if (result != -1) {
      out.clear();
      return false;
    }
    // 64 bytes more, as the utility grows; the storage itself grows by half
    // so that the many small steps do not copy the buffer each time.
    capacity += 64u;
    if (capacity > kMaxJavaArrayLength) {
      out.clear();
      return false;
    }
    if (capacity > out.capacity()) {
      out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(
          kMaxJavaArrayLength, std::max(capacity, capacity + capacity / 2))));
    }
    out.resize(static_cast<std::size_t>(capacity), 0);
  }
}

bool decodeBounded(const unsigned char* data, std::uint32_t size, std::vector<unsigned char>& out) {
  out.clear();
  // Validates the form and learns its decoded length without writing.
  unsigned int length = 0;
  const int probe = RLEDecode(data, size, nullptr, &length);
  if (probe == 0) {
    return true;  // declares no bytes
  }
  if (probe != 1 || length > kMaxJavaArrayLength) {
    return false;
  }
  out.resize(length);
  unsigned int capacity = length;
  if (RLEDecode(data, size, out.data(), &capacity) != 0 || capacity != length) {
    out.clear();
    return false;
  }
  return true;
}

}}  // namespace nubo::jni
