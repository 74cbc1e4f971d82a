#include "system/io/file_stream.h"

#include <climits>
#include <stdexcept>

#include "system/util/file_utils.h"
#include "system/util/log_scope.h"
#include "system/util/string_utils.h"

namespace nubo { namespace system { namespace io {

namespace {

nubo::system::util::LogScope s_log("nubo.system.io.FileStream");

const char* narrowMode(OpenFileMode mode) {
  switch (mode) {
    case OpenFileModeRead:
      return "rb";
    case OpenFileModeWrite:
      return "wb";
    case OpenFileModeReadWrite:
      return "rb+";
  }
  return nullptr;
}

const wchar_t* wideMode(OpenFileMode mode) {
  switch (mode) {
    case OpenFileModeRead:
      return L"rb";
    case OpenFileModeWrite:
      return L"wb";
    case OpenFileModeReadWrite:
      return L"rb+";
  }
  return nullptr;
}

// Positions are signed 32-bit; a file position beyond that range (or a failed
// ftell) is kept within it.
std::int32_t toPosition(long position) {
  if (position > INT32_MAX) return INT32_MAX;
  if (position < -1) return -1;
  return static_cast<std::int32_t>(position);
}

}  // namespace

FileStream::FileStream()
    : open_(false),
      readable_(false),
      writable_(false),
      fileSize_(0),
      file_(nullptr),
      lastOp_(LastOpNone) {}

FileStream::~FileStream() { close(); }

bool FileStream::open(const std::string& path, OpenFileMode mode) {
  close();
  path_ = path;
  const char* m = narrowMode(mode);
  if (m == nullptr) return false;
  // A stream read from is a file named by the caller: refused at once unless
  // it is a regular file, where a FIFO would block the open.
  return finishOpen_(mode == OpenFileModeRead ? nubo::system::util::file_open_regular(path)
                                              : std::fopen(path.c_str(), m),
                     mode);
}

bool FileStream::open(const std::wstring& path, OpenFileMode mode) {
  close();
  nubo::system::util::wcs_to_utf8(path_, path);
  const wchar_t* m = wideMode(mode);
  if (m == nullptr) return false;
  return finishOpen_(mode == OpenFileModeRead ? nubo::system::util::file_open_regular(path_)
                                              : nubo::system::util::file_open(path, m),
                     mode);
}

bool FileStream::finishOpen_(std::FILE* file, OpenFileMode mode) {
  if (file == nullptr) return false;
  file_ = file;
  open_ = true;
  readable_ = mode == OpenFileModeRead || mode == OpenFileModeReadWrite;
  writable_ = mode == OpenFileModeWrite || mode == OpenFileModeReadWrite;
  fileSize_ = 0;
  lastOp_ = LastOpNone;
  if (readable_) {
    std::fseek(file_, 0, SEEK_END);
    fileSize_ = toPosition(std::ftell(file_));
    std::fseek(file_, 0, SEEK_SET);
  }
  return true;
}

void FileStream::close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  open_ = false;
  readable_ = false;
  writable_ = false;
  fileSize_ = 0;
  lastOp_ = LastOpNone;
}

// stdio requires a positioning call between output and input on one file
// (and between input and output); a zero seek from the current position is
// one and moves nothing.
void FileStream::switchTo_(LastOp op) {
  if (lastOp_ != LastOpNone && lastOp_ != op) std::fseek(file_, 0, SEEK_CUR);
  lastOp_ = op;
}

bool FileStream::endOfStream() {
  if (!readable_) return true;
  const long position = std::ftell(file_);
  if (writable_) {
    std::fseek(file_, 0, SEEK_END);
    fileSize_ = toPosition(std::ftell(file_));
    std::fseek(file_, position, SEEK_SET);
    lastOp_ = LastOpNone;
  }
  return toPosition(position) >= fileSize_;
}

int FileStream::read(void* dst, unsigned int n) {
  if (!readable_) return -1;
  if (n == 0) return 0;
  switchTo_(LastOpRead);
  unsigned char* out = static_cast<unsigned char*>(dst);
  std::size_t done = 0;
  while (done < n) {
    const std::size_t got = std::fread(out + done, 1, n - done, file_);
    if (got == 0) {
      s_log.warn_out("read file %s reach end of file", path_.c_str());
      return 0;
    }
    done += got;
  }
  return static_cast<int>(n);
}

int FileStream::write(const void* src, unsigned int n) {
  if (!writable_) return -1;
  if (n == 0) return 0;
  switchTo_(LastOpWrite);
  const unsigned char* in = static_cast<const unsigned char*>(src);
  std::size_t done = 0;
  while (done < n) {
    const std::size_t put = std::fwrite(in + done, 1, n - done, file_);
    if (put == 0) {
      s_log.warn_out("failed to write to file %s, error %08x", path_.c_str(),
                     static_cast<unsigned int>(put));
      return 0;
    }
    done += put;
  }
  return static_cast<int>(n);
}

std::int32_t FileStream::tell() {
  if (!canSeek()) throw std::runtime_error("Stream can not seek");
  return toPosition(std::ftell(file_));
}

void FileStream::seek(SeekType type, std::int32_t offset) {
  if (!canSeek()) throw std::runtime_error("Stream can not seek");
  int origin;
  switch (type) {
    case SeekTypeBegin:
      origin = SEEK_SET;
      break;
    case SeekTypeEnd:
      origin = SEEK_END;
      break;
    case SeekTypeCurrent:
      origin = SEEK_CUR;
      break;
    default:
      throw std::invalid_argument("type");
  }
  std::fseek(file_, offset, origin);
  lastOp_ = LastOpNone;
}

bool FileStream::flush() {
  if (!writable_) throw std::runtime_error("Stream can not write");
  const int flushed = std::fflush(file_);
  if (flushed != 0 || std::ferror(file_)) {
    s_log.warn_out("failed to write to file %s, error %08x", path_.c_str(),
                   static_cast<unsigned int>(flushed));
    return false;
  }
  return true;
}

}}}  // namespace nubo::system::io
