#ifndef NUBO_SYSTEM_IO_MEMORY_WRITE_STREAM_H
#define NUBO_SYSTEM_IO_MEMORY_WRITE_STREAM_H

#include <cstdint>
#include <string>
#include <vector>

#include "system/io/i_stream.h"

namespace nubo { namespace system { namespace io {

// A growable in-memory sink. The storage vector's length is the capacity; bytes
// past the written ones are zero. Grows by half its capacity (at least to 512
// bytes) so that many small writes copy each byte a bounded number of times.
class MemoryWriteStream : public IStream {
public:
  explicit MemoryWriteStream(std::uint32_t initialCapacity);
  ~MemoryWriteStream() override;

  bool isOpen() const override { return true; }
  bool canRead() const override { return false; }
  bool canWrite() const override { return true; }
  bool canSeek() const override { return false; }
  void close() override {}
  bool endOfStream() override { return true; }
  int read(void*, unsigned int) override { return -1; }
  int write(const void* src, unsigned int n) override;
  std::int32_t tell() override { return static_cast<std::int32_t>(size_); }
  // Throws std::runtime_error "not supported".
  void seek(SeekType type, std::int32_t offset) override;

  std::uint32_t size() const { return size_; }
  const unsigned char* buffer() const { return storage_.data(); }
  // The storage itself: only its first size() bytes are content.
  const std::vector<unsigned char>& asByteVector() const { return storage_; }

  // One write call on `target` with the bytes written so far; returns that
  // call's result so that the caller can check it.
  int writeTo(IStream& target) const;

  // Writes the bytes written so far to the file at `path`, replacing it as a
  // whole through ReplacingFile: a failed save leaves the previous file as it
  // was, a saved one is on the storage, a symbolic link at `path` is written
  // through and the file keeps its permission bits. False when the file
  // cannot be replaced (nothing is logged then, as when it cannot be opened)
  // or when writing it fails (warned "failed to write to file %s with error:
  // %08x" with the path and the errno).
  bool writeToFile(const std::string& path) const;

private:
  std::vector<unsigned char> storage_;
  std::uint32_t size_;
};

}}}  // namespace nubo::system::io

#endif
