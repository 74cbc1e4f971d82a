#include "system/io/i_stream.h"

#include <stdexcept>

namespace nubo { namespace system { namespace io {

IStream::~IStream() {}

void IStream::exactRead(void* dst, unsigned int n) {
  if (n == 0) return;
  if (dst == nullptr) throw std::runtime_error("can not exactly read stream to NULL");
  const int got = read(dst, n);
  if (got < 0 || static_cast<unsigned int>(got) != n) {
    throw std::runtime_error("failed to exactly read stream to buffer");
  }
}

void IStream::exactWrite(const void* src, unsigned int n) {
  if (n == 0) return;
  if (src == nullptr) throw std::runtime_error("can not exactly write NULL to stream");
  const int put = write(src, n);
  if (put < 0 || static_cast<unsigned int>(put) != n) {
    throw std::runtime_error("failed to exactly write buffer to stream");
  }
}

}}}  // namespace nubo::system::io
