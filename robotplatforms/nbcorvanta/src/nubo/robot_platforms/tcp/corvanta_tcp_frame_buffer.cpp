#include "nubo/robot_platforms/tcp/corvanta_tcp_frame_buffer.h"

#include <cstring>

namespace nubo { namespace robot_platforms { namespace detail {

namespace {

const std::size_t kTerminatorSize = 4;

// Capacity kept between frames. A large reply (a map of tens of MiB) would
// otherwise leave its whole buffer allocated for the life of the connection.
const std::size_t kRetainedCapacity = 1u << 20;

bool isTerminatorAt(const std::uint8_t* p) {
  return p[0] == 0x0D && p[1] == 0x0A && p[2] == 0x0D && p[3] == 0x0A;
}

}  // namespace

CorvantaTcpFrameBuffer::CorvantaTcpFrameBuffer() : scanFrom_(0) {}

bool CorvantaTcpFrameBuffer::append(const std::uint8_t* data, std::size_t size,
                                    std::size_t maxFrameSize, std::vector<std::string>& frames) {
  if (size != 0) buffer_.insert(buffer_.end(), data, data + size);
  const std::uint8_t* const base = buffer_.data();
  const std::size_t length = buffer_.size();

  std::size_t frameStart = 0;  // start of the frame being cut
  std::size_t scan = scanFrom_;
  while (length - scan >= kTerminatorSize) {
    // A terminator starts at a CR with three more bytes after it.
    const std::size_t last = length - kTerminatorSize;  // last possible start
    const void* found = std::memchr(base + scan, 0x0D, last - scan + 1);
    if (found == nullptr) {
      scan = last + 1;
      break;
    }
    const std::size_t at = static_cast<const std::uint8_t*>(found) - base;
    if (!isTerminatorAt(base + at)) {
      scan = at + 1;
      continue;
    }
    if (at - frameStart > maxFrameSize) {
      clear();
      return false;
    }
    frames.push_back(
        std::string(reinterpret_cast<const char*>(base + frameStart), at - frameStart));
    frameStart = at + kTerminatorSize;
    scan = frameStart;
  }

  if (frameStart == length) {
    if (buffer_.capacity() > kRetainedCapacity) {
      std::vector<std::uint8_t>().swap(buffer_);
    } else {
      buffer_.clear();
    }
    scanFrom_ = 0;
  } else if (frameStart > 0) {
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(frameStart));
    if (buffer_.capacity() > kRetainedCapacity && buffer_.size() < buffer_.capacity() / 4) {
      buffer_.shrink_to_fit();
    }
    scanFrom_ = scan - frameStart;
  } else {
    scanFrom_ = scan;
  }
  // The bytes before scanFrom_ are frame text for certain.
  if (scanFrom_ > maxFrameSize) {
    clear();
    return false;
  }
  return true;
}

std::size_t CorvantaTcpFrameBuffer::buffered() const { return buffer_.size(); }

std::size_t CorvantaTcpFrameBuffer::capacity() const { return buffer_.capacity(); }

void CorvantaTcpFrameBuffer::clear() {
  std::vector<std::uint8_t>().swap(buffer_);
  scanFrom_ = 0;
}

}}}  // namespace nubo::robot_platforms::detail
