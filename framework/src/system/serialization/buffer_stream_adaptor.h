#ifndef NUBO_SYSTEM_SERIALIZATION_BUFFER_STREAM_ADAPTOR_H
#define NUBO_SYSTEM_SERIALIZATION_BUFFER_STREAM_ADAPTOR_H

#include <cstdint>
#include <vector>

#include "system/io/i_stream.h"

namespace nubo { namespace system { namespace serialization {

// A stream over a byte vector owned by the caller, which must outlive the
// adaptor. Reads start at the front and are all or nothing; writes append.
class BufferStreamAdaptor : public nubo::system::io::IStream {
public:
  explicit BufferStreamAdaptor(std::vector<unsigned char>* buffer);
  ~BufferStreamAdaptor() override;

  bool isOpen() const override { return true; }
  bool canRead() const override { return true; }
  bool canWrite() const override { return true; }
  bool canSeek() const override { return false; }
  void close() override {}
  bool endOfStream() override;
  // Copies `n` bytes and returns n, or returns 0 and copies nothing when fewer
  // than `n` bytes remain.
  int read(void* dst, unsigned int n) override;
  // Appends the bytes; the read position stays where it is.
  int write(const void* src, unsigned int n) override;
  std::int32_t tell() override { return static_cast<std::int32_t>(position_); }
  // Throws std::runtime_error "not supported".
  void seek(nubo::system::io::SeekType type, std::int32_t offset) override;

private:
  std::vector<unsigned char>* buffer_;
  std::uint32_t position_;
};

}}}  // namespace nubo::system::serialization

#endif
