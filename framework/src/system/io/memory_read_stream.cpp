#include "system/io/memory_read_stream.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "system/io/bounded_read.h"

namespace nubo { namespace system { namespace io {

MemoryReadStream::MemoryReadStream(const unsigned char* buffer, std::uint32_t size,
                                   MemoryReadStreamFlag flag)
    : flag_(flag), copied_(false), buffer_(nullptr), size_(size), position_(0) {
  if (flag == MemoryReadStreamFlagCopy) {
    copied_ = true;
    if (size > 0) {
      own_.assign(buffer, buffer + size);
      buffer_ = own_.data();
    }
  } else {
    buffer_ = buffer;
  }
}

MemoryReadStream::MemoryReadStream(const std::vector<unsigned char>& bytes,
                                   MemoryReadStreamFlag flag)
    : flag_(flag == MemoryReadStreamFlagCopy ? MemoryReadStreamFlagCopy
                                             : MemoryReadStreamFlagBorrow),
      copied_(flag == MemoryReadStreamFlagCopy),
      buffer_(nullptr),
      size_(0),
      position_(0) {
  // A vector's storage belongs to the vector: the stream never releases it,
  // whatever flag it was given, so only copy and borrow are kept.
  setSize_(bytes.size());
  if (copied_) {
    if (size_ > 0) {
      own_.assign(bytes.begin(), bytes.end());
      buffer_ = own_.data();
    }
  } else {
    buffer_ = bytes.data();
  }
}

MemoryReadStream::MemoryReadStream(std::vector<unsigned char>&& bytes)
    : flag_(MemoryReadStreamFlagCopy), copied_(true), buffer_(nullptr), size_(0), position_(0) {
  setSize_(bytes.size());
  own_ = std::move(bytes);
  if (size_ > 0) buffer_ = own_.data();
}

MemoryReadStream::~MemoryReadStream() {
  if (copied_) return;
  if (flag_ == MemoryReadStreamFlagOwnFree) {
    std::free(const_cast<unsigned char*>(buffer_));
  } else if (flag_ == MemoryReadStreamFlagOwnDeleteArray) {
    delete[] buffer_;
  }
}

void MemoryReadStream::setSize_(std::size_t size) {
  // Sizes and positions are unsigned 32-bit: a larger buffer cannot be read.
  if (!detail::fitsUInt32(size)) {
    throw std::length_error("MemoryReadStream: buffer too large");
  }
  size_ = static_cast<std::uint32_t>(size);
}

int MemoryReadStream::read(void* dst, unsigned int n) {
  const std::uint32_t k = n < size_ - position_ ? n : size_ - position_;
  if (k > 0) std::memcpy(dst, buffer_ + position_, k);
  position_ += k;
  return static_cast<int>(k);
}

void MemoryReadStream::seek(SeekType type, std::int32_t offset) {
  std::int64_t target;
  switch (type) {
    case SeekTypeBegin:
      target = offset;
      break;
    case SeekTypeEnd:
      target = static_cast<std::int64_t>(size_) - offset;
      break;
    case SeekTypeCurrent:
      target = static_cast<std::int64_t>(position_) + offset;
      break;
    default:
      return;
  }
  if (target < 0) target = 0;
  if (target > static_cast<std::int64_t>(size_)) target = size_;
  position_ = static_cast<std::uint32_t>(target);
}

}}}  // namespace nubo::system::io
