#ifndef NUBO_SYSTEM_IO_I_STREAM_H
#define NUBO_SYSTEM_IO_I_STREAM_H

#include <cstdint>

namespace nubo { namespace system { namespace io {

// Origin of a seek offset.
enum SeekType : std::int32_t {
  SeekTypeBegin = 0,    // offset counted from the start
  SeekTypeEnd = 1,      // offset relative to the end (each stream states its sign)
  SeekTypeCurrent = 2,  // offset added to the current position
};

// How FileStream::open opens a file.
enum OpenFileMode : std::int32_t {
  OpenFileModeRead = 1,       // existing file, read only
  OpenFileModeWrite = 2,      // create or truncate, write only
  OpenFileModeReadWrite = 3,  // existing file, read and write
};

// The library's one abstraction for reading and writing bytes. Sizes and
// counts are unsigned 32-bit, positions and offsets signed 32-bit.
class IStream {
public:
  virtual ~IStream();

  virtual bool isOpen() const = 0;
  virtual bool canRead() const = 0;
  virtual bool canWrite() const = 0;
  virtual bool canSeek() const = 0;
  virtual void close() = 0;
  virtual bool endOfStream() = 0;
  // Reads up to `n` bytes; the number read, or -1 when the stream cannot read.
  virtual int read(void* dst, unsigned int n) = 0;
  // Writes `n` bytes; the number written, or -1 when the stream cannot write.
  virtual int write(const void* src, unsigned int n) = 0;
  virtual std::int32_t tell() = 0;
  virtual void seek(SeekType type, std::int32_t offset) = 0;

  // Transfer exactly `n` bytes with one read/write call, or throw
  // std::runtime_error. n == 0 returns at once without calling the stream.
  void exactRead(void* dst, unsigned int n);
  void exactWrite(const void* src, unsigned int n);
};

}}}  // namespace nubo::system::io

#endif
