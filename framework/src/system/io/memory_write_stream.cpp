#include "system/io/memory_write_stream.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "system/util/log_scope.h"

namespace nubo { namespace system { namespace io {

namespace {

nubo::system::util::LogScope s_log("nubo.system.io.MemoryWriteStream");

const std::uint32_t kMinGrowth = 512;

// Creates a new file next to `path` under a name no other writer uses and
// opens it for writing; null when that is not possible.
std::FILE* openTemporaryBeside(const std::string& path, std::string& tempPath) {
  static std::atomic<unsigned int> counter(0);
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = path + "." + std::to_string(static_cast<long long>(::getpid())) + "." +
               std::to_string(counter.fetch_add(1)) + ".tmp";
    const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
      ::close(fd);
      ::unlink(tempPath.c_str());
    }
    return file;
  }
  return nullptr;
}

}  // namespace

MemoryWriteStream::MemoryWriteStream(std::uint32_t initialCapacity)
    : storage_(initialCapacity, 0), size_(0) {}

MemoryWriteStream::~MemoryWriteStream() {}

int MemoryWriteStream::write(const void* src, unsigned int n) {
  if (n == 0) return 0;
  // The size is an unsigned 32-bit count: refuse what it cannot hold.
  const std::uint64_t needed = static_cast<std::uint64_t>(size_) + n;
  if (needed > UINT32_MAX) return -1;
  const std::uint64_t capacity = storage_.size();
  if (needed > capacity) {
    std::uint64_t c = capacity < kMinGrowth ? kMinGrowth : capacity;
    while (c < needed) c += c / 2;
    if (c > UINT32_MAX) c = UINT32_MAX;
    storage_.resize(static_cast<std::size_t>(c), 0);
  }
  std::memcpy(storage_.data() + size_, src, n);
  size_ += n;
  return static_cast<int>(n);
}

void MemoryWriteStream::seek(SeekType, std::int32_t) { throw std::runtime_error("not supported"); }

int MemoryWriteStream::writeTo(IStream& target) const {
  return target.write(storage_.data(), size_);
}

bool MemoryWriteStream::writeToFile(const std::string& path) const {
  std::string tempPath;
  std::FILE* file = openTemporaryBeside(path, tempPath);
  if (file == nullptr) return false;

  bool ok = true;
  std::size_t done = 0;
  while (done < size_) {
    const std::size_t put = std::fwrite(storage_.data() + done, 1, size_ - done, file);
    if (put == 0) {
      s_log.warn_out("failed to write to file %s with error: %08x", path.c_str(),
                     static_cast<unsigned int>(put));
      ok = false;
      break;
    }
    done += put;
  }
  // Buffered bytes reach the file only at the flush: a full disk shows here.
  if (ok) {
    const int flushed = std::fflush(file);
    if (flushed != 0 || std::ferror(file)) {
      s_log.warn_out("failed to write to file %s with error: %08x", path.c_str(),
                     static_cast<unsigned int>(flushed));
      ok = false;
    }
  }
  if (std::fclose(file) != 0) ok = false;
  if (ok && std::rename(tempPath.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) ::unlink(tempPath.c_str());
  return ok;
}

}}}  // namespace nubo::system::io
