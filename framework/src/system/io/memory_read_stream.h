#ifndef NUBO_SYSTEM_IO_MEMORY_READ_STREAM_H
#define NUBO_SYSTEM_IO_MEMORY_READ_STREAM_H

#include <cstdint>
#include <vector>

#include "system/io/i_stream.h"

namespace nubo { namespace system { namespace io {

// A seekable reader over a byte buffer, which it copies, borrows or takes
// over, as the flag given at construction says.
class MemoryReadStream : public IStream {
public:
  enum MemoryReadStreamFlag : std::int32_t {
    MemoryReadStreamFlagCopy = 0,            // copies the bytes into own storage
    MemoryReadStreamFlagBorrow = 1,          // reads the caller's bytes in place, never releases
    MemoryReadStreamFlagOwnFree = 2,         // reads in place, releases with free()
    MemoryReadStreamFlagOwnDeleteArray = 3,  // reads in place, releases with delete[]
  };

  // `buffer` holds at least `size` bytes. With the two owning flags it must
  // come from malloc or new[] respectively; a borrowed buffer must outlive the
  // stream.
  MemoryReadStream(const unsigned char* buffer, std::uint32_t size, MemoryReadStreamFlag flag);
  // Copy copies the vector's bytes; any other flag reads them in place (the
  // vector must outlive the stream) and never releases them.
  MemoryReadStream(const std::vector<unsigned char>& bytes, MemoryReadStreamFlag flag);
  // Takes over the caller's bytes as own storage.
  explicit MemoryReadStream(std::vector<unsigned char>&& bytes);
  ~MemoryReadStream() override;

  MemoryReadStream(const MemoryReadStream&) = delete;
  MemoryReadStream& operator=(const MemoryReadStream&) = delete;

  bool isOpen() const override { return true; }
  bool canRead() const override { return true; }
  bool canWrite() const override { return false; }
  bool canSeek() const override { return true; }
  void close() override {}
  bool endOfStream() override { return position_ >= size_; }
  int read(void* dst, unsigned int n) override;
  int write(const void*, unsigned int) override { return -1; }
  std::int32_t tell() override { return static_cast<std::int32_t>(position_); }
  // Begin: offset; End: size - offset (a positive offset counts back from the
  // end); Current: position + offset; any other type leaves the position. The
  // target is clamped to [0, size].
  void seek(SeekType type, std::int32_t offset) override;

  std::uint32_t size() const { return size_; }
  const unsigned char* buffer() const { return buffer_; }

private:
  void setSize_(std::size_t size);

  MemoryReadStreamFlag flag_;
  bool copied_;
  const unsigned char* buffer_;
  std::uint32_t size_;
  std::vector<unsigned char> own_;
  std::uint32_t position_;
};

}}}  // namespace nubo::system::io

#endif
