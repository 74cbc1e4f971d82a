#ifndef NUBO_SYSTEM_IO_FILE_STREAM_H
#define NUBO_SYSTEM_IO_FILE_STREAM_H

#include <cstdint>
#include <cstdio>
#include <string>

#include "system/io/i_stream.h"

namespace nubo { namespace system { namespace io {

// A file through stdio. Read and write failures are logged at warn level
// under "nubo.system.io.FileStream" and reported by the call's result.
class FileStream : public IStream {
public:
  FileStream();
  ~FileStream() override;

  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  // Closes the current file, then opens `path`. Read: existing regular file,
  // "rb" (nubo::system::util::file_open_regular: a FIFO, socket, device or
  // directory is refused without blocking); Write: create or truncate, "wb";
  // ReadWrite: existing file, "rb+". Any other mode, or a failed open,
  // returns false with the stream closed.
  bool open(const std::string& path, OpenFileMode mode);
  // The same for a wide path, which is converted to UTF-8 for the open.
  bool open(const std::wstring& path, OpenFileMode mode);

  bool isOpen() const override { return open_; }
  bool canRead() const override { return readable_; }
  bool canWrite() const override { return writable_; }
  bool canSeek() const override { return open_; }
  void close() override;
  bool endOfStream() override;
  int read(void* dst, unsigned int n) override;
  int write(const void* src, unsigned int n) override;
  // Both throw std::runtime_error "Stream can not seek" on a closed stream;
  // seek throws std::invalid_argument "type" for an unknown type.
  std::int32_t tell() override;
  void seek(SeekType type, std::int32_t offset) override;

  // Pushes buffered output to the file; throws std::runtime_error "Stream can
  // not write" when the stream is not writable. Returns false when the
  // buffered bytes could not be written (for example, a full disk).
  bool flush();

private:
  enum LastOp { LastOpNone, LastOpRead, LastOpWrite };

  bool finishOpen_(std::FILE* file, OpenFileMode mode);
  void switchTo_(LastOp op);

  std::string path_;
  bool open_;
  bool readable_;
  bool writable_;
  std::int32_t fileSize_;
  std::FILE* file_;
  LastOp lastOp_;
};

}}}  // namespace nubo::system::io

#endif
