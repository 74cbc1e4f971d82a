#include "nubo/robot_platforms/objects/composite_map_writer.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "nubo/robot_platforms/objects/composite_map_error_text.h"
#include "nubo/robot_platforms/objects/composite_map_writer_impl.h"
#include "system/io/file_stream.h"
#include "system/util/string_utils.h"

namespace nubo { namespace robot_platforms { namespace objects {

namespace {

const char kOpenFailed[] = "failed to open output file";

// The directory part of a path, "." when there is none.
std::string directoryOf(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A new file beside the target that takes the target's place on commit. Until
// then the target is untouched; a file that is not committed is removed.
class ReplacingFile {
public:
  explicit ReplacingFile(const std::string& target) : target_(target), committed_(false) {}

  ~ReplacingFile() {
    if (tempPath_.empty() || committed_) return;
    stream_.close();
    ::unlink(tempPath_.c_str());
  }

  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // False when the target could not have been opened for writing (a
  // directory, a file without write permission) or the new file cannot be
  // created.
  bool open() {
    // A symbolic link is followed, as writing through it would: the file it
    // names is replaced, the link stays.
    struct stat linkStat;
    if (::lstat(target_.c_str(), &linkStat) == 0 && S_ISLNK(linkStat.st_mode)) {
      char* resolved = ::realpath(target_.c_str(), nullptr);
      if (resolved != nullptr) {
        target_ = resolved;
        std::free(resolved);
      }
    }
    struct stat targetStat;
    const bool exists = ::stat(target_.c_str(), &targetStat) == 0;
    if (exists && (S_ISDIR(targetStat.st_mode) || ::access(target_.c_str(), W_OK) != 0)) {
      return false;
    }
    std::string directory = directoryOf(target_);
    if (directory[directory.size() - 1] != '/') directory += '/';
    static std::atomic<unsigned int> s_counter(0);
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::string candidate = directory + ".composite_map." +
                                    std::to_string(static_cast<long long>(::getpid())) + "." +
                                    std::to_string(s_counter.fetch_add(1)) + ".tmp";
      const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0) {
        if (errno == EEXIST) continue;
        return false;
      }
      // The replacement keeps the permissions of the file it replaces.
      if (exists && S_ISREG(targetStat.st_mode)) ::fchmod(fd, targetStat.st_mode & 07777);
      ::close(fd);
      tempPath_ = candidate;
      if (!stream_.open(tempPath_, nubo::system::io::OpenFileModeWrite)) {
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
        return false;
      }
      return true;
    }
    return false;
  }

  nubo::system::io::FileStream& stream() { return stream_; }

  // Pushes the bytes to the file, closes it and renames it over the target.
  void commit() {
    const std::int32_t written = stream_.tell();
    if (!stream_.flush()) {
      NUBO_COMPOSITE_MAP_RAISE("failed to flush output file", "saveFile");
    }
    stream_.close();
    // The stream's close reports nothing; the file must hold every byte.
    struct stat tempStat;
    if (::stat(tempPath_.c_str(), &tempStat) != 0 ||
        (written < INT32_MAX && tempStat.st_size != static_cast<off_t>(written))) {
      NUBO_COMPOSITE_MAP_RAISE("failed to close output file", "saveFile");
    }
    if (std::rename(tempPath_.c_str(), target_.c_str()) != 0) {
      NUBO_COMPOSITE_MAP_RAISE("failed to replace output file", "saveFile");
    }
    committed_ = true;
  }

private:
  std::string target_;
  std::string tempPath_;
  nubo::system::io::FileStream stream_;
  bool committed_;
};

}  // namespace

CompositeMapWriter::CompositeMapWriter() : impl_(new CompositeMapWriterImpl()) {}

CompositeMapWriter::~CompositeMapWriter() {}

bool CompositeMapWriter::saveFileReplacing_(const std::string& path, const CompositeMap& map) {
  ReplacingFile file(path);
  if (!file.open()) return false;
  impl_->saveToStream(file.stream(), map);
  file.commit();
  return true;
}

void CompositeMapWriter::saveFile(const std::string& path, const CompositeMap& map) {
  if (!saveFileReplacing_(path, map)) {
    NUBO_COMPOSITE_MAP_RAISE(kOpenFailed, "saveFile");
  }
}

void CompositeMapWriter::saveFile(const std::wstring& path, const CompositeMap& map) {
  std::string narrow;
  if (!nubo::system::util::wcs_to_utf8(narrow, path)) {
    NUBO_COMPOSITE_MAP_RAISE(kOpenFailed, "saveFile");
  }
  saveFile(narrow, map);
}

void CompositeMapWriter::saveStream(nubo::system::io::IStream& stream, const CompositeMap& map) {
  impl_->saveToStream(stream, map);
}

bool CompositeMapWriter::saveFile(std::string& errorText, const std::string& path,
                                  const CompositeMap& map) {
  bool opened = true;
  const bool saved =
      detail::runWithErrorText(errorText, [&]() { opened = saveFileReplacing_(path, map); });
  if (!opened) {
    errorText = kOpenFailed;
    return false;
  }
  return saved;
}

bool CompositeMapWriter::saveFile(std::string& errorText, const std::wstring& path,
                                  const CompositeMap& map) {
  std::string narrow;
  if (!nubo::system::util::wcs_to_utf8(narrow, path)) {
    errorText = kOpenFailed;
    return false;
  }
  return saveFile(errorText, narrow, map);
}

bool CompositeMapWriter::saveStream(std::string& errorText, nubo::system::io::IStream& stream,
                                    const CompositeMap& map) {
  return doSaveToStream_(errorText, stream, map);
}

bool CompositeMapWriter::doSaveToStream_(std::string& errorText, nubo::system::io::IStream& stream,
                                         const CompositeMap& map) {
  return detail::runWithErrorText(errorText, [&]() { impl_->saveToStream(stream, map); });
}

}}}  // namespace nubo::robot_platforms::objects
