#include "system/io/replacing_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace nubo { namespace system { namespace io {

namespace {

// Small writes are gathered up to this size; larger ones go straight through.
const std::size_t kBufferSize = 64 * 1024;
// One write call moves at most this much (a count that every ssize_t holds).
const std::size_t kMaxWriteCall = 1u << 30;
// As the kernel does when it resolves a path.
const int kMaxLinkHops = 40;
const char kTempSuffix[] = ".nbsdk-tmp";
// Longest file name that every file system of the platform takes.
const std::size_t kMaxNameLength = 255;

// The directory part of a path, including its final '/'; empty when the path
// has none.
std::string directoryPrefix(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string lastComponent(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The directory that holds the entry named by path, for open().
std::string directoryToOpen(const std::string& path) {
  const std::string prefix = directoryPrefix(path);
  return prefix.empty() ? std::string(".") : prefix;
}

// 64-bit FNV-1a of the bytes, as 16 hexadecimal digits.
std::string hashText(const std::string& bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (std::string::size_type i = 0; i < bytes.size(); ++i) {
    hash ^= static_cast<unsigned char>(bytes[i]);
    hash *= 1099511628211ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// Replaces path by the path that its chain of symbolic links leads to, which
// need not exist. False, with errno set, when a link cannot be read or the
// chain is too long.
bool followSymbolicLinks(std::string& path) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    std::vector<char> text(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    ssize_t length;
    for (;;) {
      length = ::readlink(path.c_str(), text.data(), text.size());
      if (length < 0) return false;
      if (static_cast<std::size_t>(length) < text.size()) break;
      text.resize(text.size() * 2);  // the link changed meanwhile
    }
    const std::string link(text.data(), static_cast<std::size_t>(length));
    if (link.empty()) {
      errno = ENOENT;
      return false;
    }
    path = link[0] == '/' ? link : directoryPrefix(path) + link;
  }
  errno = ELOOP;
  return false;
}

bool writeFully(int fd, const unsigned char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t put = ::write(fd, data, std::min(size, kMaxWriteCall));
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (put == 0) {
      errno = EIO;
      return false;
    }
    data += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

// fsync, where a file system that cannot sync (EINVAL) counts as synced.
bool syncDescriptor(int fd) {
  for (;;) {
    if (::fsync(fd) == 0) return true;
    if (errno == EINTR) continue;
    return errno == EINVAL;
  }
}

}  // namespace

ReplacingFile::ReplacingFile(const std::string& target) : ReplacingFile(target, Options()) {}

ReplacingFile::ReplacingFile(const std::string& target, const Options& options)
    : target_(target),
      options_(options),
      fd_(-1),
      directoryFd_(-1),
      committed_(false),
      failedStep_(StepNone),
      errno_(0),
      written_(0) {}

ReplacingFile::~ReplacingFile() { discard(); }

std::string ReplacingFile::temporaryPathFor(const std::string& path) {
  const std::string name = lastComponent(path);
  std::string tempName = "." + name + kTempSuffix;
  if (tempName.size() > kMaxNameLength) {
    // Room for the hash that keeps long names apart: "." prefix "." hash suffix.
    const std::size_t keep = kMaxNameLength - 2 - 16 - (sizeof kTempSuffix - 1);
    tempName = "." + name.substr(0, keep) + "." + hashText(name) + kTempSuffix;
  }
  return directoryPrefix(path) + tempName;
}

bool ReplacingFile::fail_(Step step, int error) {
  if (failedStep_ == StepNone) {
    failedStep_ = step;
    errno_ = error;
  }
  return false;
}

bool ReplacingFile::open() {
  // One save per object; a second call changes nothing.
  if (fd_ >= 0 || committed_ || !tempPath_.empty() || failedStep_ != StepNone) return false;
  resolved_ = target_;
  if (lastComponent(resolved_).empty()) return fail_(StepOpen, EISDIR);
  if (options_.followLinks && !followSymbolicLinks(resolved_)) return fail_(StepOpen, errno);
  if (lastComponent(resolved_).empty()) return fail_(StepOpen, EISDIR);

  // What is replaced: with links followed, the file itself; otherwise the
  // directory entry, which may be a link.
  struct stat st;
  const int statResult =
      options_.followLinks ? ::stat(resolved_.c_str(), &st) : ::lstat(resolved_.c_str(), &st);
  int keptMode = -1;
  if (statResult == 0) {
    if (S_ISDIR(st.st_mode)) return fail_(StepOpen, EISDIR);
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return fail_(StepOpen, EINVAL);
    if (options_.requireWritableTarget && ::access(resolved_.c_str(), W_OK) != 0) {
      return fail_(StepOpen, errno);
    }
    if (S_ISREG(st.st_mode)) keptMode = static_cast<int>(st.st_mode & 07777);
  } else if (errno != ENOENT) {
    return fail_(StepOpen, errno);
  }

  directoryFd_ = ::open(directoryToOpen(resolved_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directoryFd_ < 0) return fail_(StepOpen, errno);
  // Blocks while another save into this directory runs. A file system
  // without locks leaves the saves unserialised.
  while (::flock(directoryFd_, LOCK_EX) != 0 && errno == EINTR) {
  }

  // Holding the lock, a temporary file that exists was left by a killed save.
  tempPath_ = temporaryPathFor(resolved_);
  ::unlink(tempPath_.c_str());
  fd_ = ::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd_ < 0) {
    const int error = errno;
    tempPath_.clear();
    release_();
    return fail_(StepOpen, error);
  }
  const int mode = options_.mode >= 0 ? (options_.mode & 07777) : keptMode;
  // A file system without permission bits refuses or ignores this.
  if (mode >= 0) (void)::fchmod(fd_, static_cast<mode_t>(mode));
  buffer_.reserve(kBufferSize);
  return true;
}

bool ReplacingFile::flushBuffer_() {
  if (buffer_.empty()) return true;
  const bool ok = writeFully(fd_, buffer_.data(), buffer_.size());
  const int error = errno;
  buffer_.clear();
  return ok || fail_(StepWrite, error);
}

bool ReplacingFile::misuse_() {
  // Before open() nothing is recorded, so that the object can still be opened.
  if (tempPath_.empty() && !committed_) return false;
  return fail_(StepState, EBADF);
}

bool ReplacingFile::writeAll(const void* data, std::size_t size) {
  if (fd_ < 0) return misuse_();
  if (failedStep_ != StepNone) return false;
  if (size == 0) return true;
  if (data == nullptr) return fail_(StepWrite, EFAULT);
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  if (size > kBufferSize - buffer_.size()) {
    if (!flushBuffer_()) return false;
    if (size >= kBufferSize) {
      if (!writeFully(fd_, bytes, size)) return fail_(StepWrite, errno);
      written_ += size;
      return true;
    }
  }
  buffer_.insert(buffer_.end(), bytes, bytes + size);
  written_ += size;
  return true;
}

int ReplacingFile::write(const void* src, unsigned int n) {
  if (n > static_cast<unsigned int>(std::numeric_limits<int>::max())) {
    fail_(StepWrite, EFBIG);
    return -1;
  }
  return writeAll(src, n) ? static_cast<int>(n) : -1;
}

std::int32_t ReplacingFile::tell() {
  return static_cast<std::int32_t>(
      std::min<std::uint64_t>(written_, std::numeric_limits<std::int32_t>::max()));
}

void ReplacingFile::seek(SeekType, std::int32_t) { throw std::runtime_error("not supported"); }

bool ReplacingFile::commit() {
  if (fd_ < 0) return misuse_();
  if (failedStep_ != StepNone || !flushBuffer_()) {
    discard();
    return false;
  }
  if (!syncDescriptor(fd_)) {
    fail_(StepSync, errno);
    discard();
    return false;
  }
  const int fd = fd_;
  fd_ = -1;
  // Linux releases the descriptor also when close reports EINTR.
  if (::close(fd) != 0 && errno != EINTR) {
    fail_(StepClose, errno);
    ::unlink(tempPath_.c_str());
    release_();
    return false;
  }
  if (::rename(tempPath_.c_str(), resolved_.c_str()) != 0) {
    fail_(StepRename, errno);
    ::unlink(tempPath_.c_str());
    release_();
    return false;
  }
  committed_ = true;
  if (!syncDescriptor(directoryFd_)) fail_(StepSyncDirectory, errno);
  release_();
  return failedStep_ == StepNone;
}

void ReplacingFile::discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
    if (!committed_) ::unlink(tempPath_.c_str());
  }
  buffer_.clear();
  release_();
}

void ReplacingFile::release_() {
  if (directoryFd_ >= 0) {
    ::close(directoryFd_);  // also releases the lock
    directoryFd_ = -1;
  }
}

}}}  // namespace nubo::system::io
