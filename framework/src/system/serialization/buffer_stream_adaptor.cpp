/*
 * Reads and writes share one vector: a read copies from a private position and advances it, while
 * a write grows the tail, so appended bytes become readable through the same object.
 */
#include "system/serialization/buffer_stream_adaptor.h"

#include <cstring>
#include <stdexcept>

namespace nubo { namespace system { namespace serialization {

BufferStreamAdaptor::BufferStreamAdaptor(std::vector<unsigned char>* buffer)
    : buffer_(buffer), position_(0) {}

BufferStreamAdaptor::~BufferStreamAdaptor() {}

bool BufferStreamAdaptor::endOfStream() { return position_ >= buffer_->size(); }

int BufferStreamAdaptor::read(void* dst, unsigned int n) {
  if (n == 0) return 0;
  const std::size_t size = buffer_->size();
  // The caller may have shrunk the vector below the read position.
  const std::size_t remaining = position_ < size ? size - position_ : 0;
  // With 3 bytes left, a read of 4 returns 0 and keeps the position, so a smaller read still
  // works.
  if (remaining < n) return 0;
  std::memcpy(dst, buffer_->data() + position_, n);
  position_ += n;
  return static_cast<int>(n);
}

int BufferStreamAdaptor::write(const void* src, unsigned int n) {
  if (n == 0) return 0;
  const unsigned char* in = static_cast<const unsigned char*>(src);
  // src must not point into this same vector.
  buffer_->insert(buffer_->end(), in, in + n);
  return static_cast<int>(n);
}

void BufferStreamAdaptor::seek(nubo::system::io::SeekType, std::int32_t) {
  throw std::runtime_error("not supported");
}

}}}  // namespace nubo::system::serialization
