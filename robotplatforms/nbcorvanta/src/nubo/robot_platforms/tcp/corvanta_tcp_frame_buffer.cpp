#include "nubo/robot_platforms/tcp/corvanta_tcp_frame_buffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace nubo { namespace robot_platforms { namespace detail {

namespace {

const std::size_t kTerminatorSize = 4;
const std::uint8_t kTerminator[kTerminatorSize] = {0x0D, 0x0A, 0x0D, 0x0A};

// Capacity kept between frames. A large reply (a map of tens of MiB) would
// otherwise leave its whole buffer allocated for the life of the connection.
const std::size_t kRetainedCapacity = 1u << 20;

// The first terminator that starts in [from, from + size), or null.
const std::uint8_t* findTerminator(const std::uint8_t* from, std::size_t size) {
  const std::uint8_t* const end = from + size;
  const std::uint8_t* p = from;
  while (end - p >= static_cast<std::ptrdiff_t>(kTerminatorSize)) {
    // A terminator starts at a CR with three more bytes after it.
    const void* found = std::memchr(p, 0x0D, static_cast<std::size_t>(end - p) - 3);
    if (found == nullptr) return nullptr;
    p = static_cast<const std::uint8_t*>(found);
    if (std::memcmp(p, kTerminator, kTerminatorSize) == 0) return p;
    ++p;
  }
  return nullptr;
}

// Where the unscanned part of `size` unterminated bytes starts: a terminator
// may still start in the last three of them.
std::size_t certainText(std::size_t size) {
  return size >= kTerminatorSize - 1 ? size - (kTerminatorSize - 1) : 0;
}

// Makes room for `size` bytes in `buffer` with a capacity of exactly that
// (the string's own growth would double it, up to twice a frame's limit).
void reserveExactly(std::string& buffer, std::size_t size) {
  if (size <= buffer.capacity()) return;
  std::string grown;
  grown.reserve(size);
  grown.append(buffer);
  grown.swap(buffer);
}

}  // namespace

CorvantaTcpFrameBuffer::CorvantaTcpFrameBuffer() : scanFrom_(0) {}

bool CorvantaTcpFrameBuffer::append(const std::uint8_t* data, std::size_t size,
                                    std::size_t maxFrameSize, std::vector<std::string>& frames) {
  const std::uint8_t* p = data;
  const std::uint8_t* const end = data + size;

  if (!buffer_.empty()) {
    // The buffered frame ends at the first terminator that starts at or
    // after scanFrom_: in the buffer's last bytes (split across receives),
    // or inside the new bytes.
    const std::size_t held = buffer_.size();
    const std::uint8_t* const tail = reinterpret_cast<const std::uint8_t*>(buffer_.data());
    std::size_t at = held + size;  // none yet
    for (std::size_t i = scanFrom_; i < held && at == held + size; ++i) {
      if (held - i + size < kTerminatorSize) break;
      bool match = true;
      for (std::size_t k = 0; k < kTerminatorSize && match; ++k) {
        const std::size_t j = i + k;
        const std::uint8_t b = j < held ? tail[j] : data[j - held];
        match = b == kTerminator[k];
      }
      if (match) at = i;
    }
    if (at == held + size) {
      const std::uint8_t* found = findTerminator(data, size);
      if (found == nullptr) return keepTail_(data, size, maxFrameSize);
      at = held + static_cast<std::size_t>(found - data);
    }
    if (at > maxFrameSize) {
      clear();
      return false;
    }
    // The frame is the buffered text plus the new bytes before the
    // terminator; the buffer itself becomes the frame.
    if (at > held) {
      reserveExactly(buffer_, at);
      buffer_.append(reinterpret_cast<const char*>(data), at - held);
    } else {
      buffer_.resize(at);
    }
    frames.push_back(std::string());
    frames.back().swap(buffer_);
    scanFrom_ = 0;
    p = data + (at + kTerminatorSize - held);
  }

  // Frames that lie whole in the new bytes are cut from them in place.
  for (;;) {
    const std::uint8_t* found = findTerminator(p, static_cast<std::size_t>(end - p));
    if (found == nullptr) break;
    if (static_cast<std::size_t>(found - p) > maxFrameSize) {
      clear();
      return false;
    }
    frames.push_back(std::string(reinterpret_cast<const char*>(p), found - p));
    p = found + kTerminatorSize;
  }
  return keepTail_(p, static_cast<std::size_t>(end - p), maxFrameSize);
}

bool CorvantaTcpFrameBuffer::keepTail_(const std::uint8_t* data, std::size_t size,
                                       std::size_t maxFrameSize) {
  // The bytes before the last three are frame text for certain; refused
  // before they are kept once they exceed the limit.
  const std::size_t total = buffer_.size() + size;
  if (certainText(total) > maxFrameSize) {
    clear();
    return false;
  }
  if (total == 0) {
    if (buffer_.capacity() > kRetainedCapacity) std::string().swap(buffer_);
    scanFrom_ = 0;
    return true;
  }
  if (total > buffer_.capacity()) {
    // Grows geometrically, but never beyond what a frame of the limit
    // needs: the limit and a partial terminator.
    const std::size_t most =
        maxFrameSize <= SIZE_MAX - kTerminatorSize ? maxFrameSize + kTerminatorSize : SIZE_MAX;
    reserveExactly(buffer_, std::max(total, std::min(buffer_.capacity() * 2, most)));
  }
  buffer_.append(reinterpret_cast<const char*>(data), size);
  scanFrom_ = certainText(total);
  return true;
}

std::size_t CorvantaTcpFrameBuffer::buffered() const { return buffer_.size(); }

std::size_t CorvantaTcpFrameBuffer::capacity() const { return buffer_.capacity(); }

void CorvantaTcpFrameBuffer::clear() {
  std::string().swap(buffer_);
  scanFrom_ = 0;
}

}}}  // namespace nubo::robot_platforms::detail
