#include "system/util/file_log_appender.h"

#include <algorithm>
#include <exception>
#include <vector>

#include <boost/filesystem/operations.hpp>
#include <boost/filesystem/path.hpp>
#include <boost/system/error_code.hpp>
#include <boost/thread/lock_guard.hpp>

#include "system/util/clock.h"
#include "system/util/encrypted_log_writer.h"
#include "system/util/file_utils.h"
#include "system/util/log.h"
#include "system/util/log_level_tag.h"
#include "system/util/string_utils.h"

namespace nubo { namespace system { namespace util {

namespace {

// The sink reports its own failures under this source, through the default
// manager; the sink under construction is not among that manager's sinks.
const char kLogSource[] = "nubo.system.util.log";

// Makes sure the directory that is to hold path exists, creating it with all
// missing parents. A path without a directory part lives in the current
// directory, which needs no check. Fills parent for the warning.
bool ensureParentDirectory(const std::string& path, std::string& parent) {
  parent = boost::filesystem::path(path).parent_path().string();
  if (parent.empty()) {
    return true;
  }
  boost::system::error_code error;
  const boost::filesystem::file_status status = boost::filesystem::status(parent, error);
  if (!error && status.type() != boost::filesystem::file_not_found &&
      status.type() != boost::filesystem::status_error) {
    return true;
  }
  error.clear();
  boost::filesystem::create_directories(parent, error);
  return !error;
}

// The first name path.N (N = 1, 2, ...) under which no file exists.
std::string backupName(const std::string& path) {
  for (unsigned long long n = 1;; ++n) {
    std::string candidate = path + "." + std::to_string(n);
    if (!file_exists(candidate)) {
      return candidate;
    }
  }
}

}  // namespace

FileLogAppender::FileLogAppender(const std::string& path, LogLevel level, bool append,
                                 bool backupExisting, bool encrypt, const std::string& publicKeyPem)
    : LogAppender(level),
      path_(path),
      file_(nullptr),
      chunkLength_(EncryptedLogWriter::kChunkLength),
      encrypt_(encrypt) {
  open_(append, backupExisting, publicKeyPem);
}

FileLogAppender::FileLogAppender(const std::wstring& path, LogLevel level, bool byteOrderMark)
    : LogAppender(level),
      file_(nullptr),
      chunkLength_(EncryptedLogWriter::kChunkLength),
      encrypt_(false) {
  // The narrow path names the same file that file_open opens: both use the
  // UTF-8 form of the wide path.
  wcs_to_utf8(path_, path);
  std::string parent;
  if (!ensureParentDirectory(path_, parent)) {
    warn_out(kLogSource, "Failed to create log file path %s .", parent.c_str());
    return;
  }
  file_ = file_open(path, L"w+");
  if (file_ == nullptr) {
    warn_out(kLogSource, "Failed to open log file %s for append", path_.c_str());
    return;
  }
  std::fseek(file_, 0, SEEK_END);
  if (byteOrderMark) {
    static const unsigned char kBom[3] = {0xEF, 0xBB, 0xBF};
    std::fwrite(kBom, 1, sizeof kBom, file_);
    std::fflush(file_);
  }
}

void FileLogAppender::open_(bool append, bool backupExisting, const std::string& publicKeyPem) {
  if (encrypt_ && publicKeyPem.empty()) {
    // Lines sealed under no key could never be read: nothing is opened, and
    // a file already at the path stays as it is.
    warn_out(kLogSource, "no public key configured for encrypted log file %s", path_.c_str());
    return;
  }
  std::string parent;
  if (!ensureParentDirectory(path_, parent)) {
    warn_out(kLogSource, "Failed to create log file path %s .", parent.c_str());
    return;
  }

  if (!encrypt_ && append) {
    file_ = std::fopen(path_.c_str(), "a");
  } else {
    if (backupExisting) {
      // The existing file is only replaced once it has been moved away:
      // a failed move leaves it untouched and the sink unavailable.
      std::string target;
      bool moved = true;
      try {
        if (file_exists(path_)) {
          target = backupName(path_);
          moved = file_move(path_, target);
        }
      } catch (const std::exception&) {
        moved = false;
      }
      if (!moved) {
        warn_out(kLogSource, "Failed to back up log file %s to %s", path_.c_str(),
                 target.empty() ? "a numbered name" : target.c_str());
        return;
      }
    }
    file_ = std::fopen(path_.c_str(), encrypt_ ? "wb" : "w");
    if (file_ != nullptr && encrypt_ && !createAesKey_(publicKeyPem)) {
      // Lines under a key that the file does not hold could never be
      // read back; close the file instead of writing them.
      {
        boost::lock_guard<boost::mutex> lock(mutex_);
        std::fclose(file_);
        file_ = nullptr;
      }
      key_.reset();
      warn_out(kLogSource, "Failed to write the key block of log file %s", path_.c_str());
      return;
    }
  }
  if (file_ == nullptr) {
    warn_out(kLogSource, "Failed to open log file %s for append", path_.c_str());
  }
}

bool FileLogAppender::createAesKey_(const std::string& publicKeyPem) {
  boost::lock_guard<boost::mutex> lock(mutex_);
  try {
    key_.reset(new EncryptedLogWriter());
  } catch (const std::exception&) {
    key_.reset();
    return false;
  }
  const std::vector<unsigned char> block = key_->sealKey(publicKeyPem);
  if (block.empty() || file_ == nullptr) {
    return false;
  }
  return std::fwrite(block.data(), 1, block.size(), file_) == block.size() &&
         std::fflush(file_) == 0;
}

void FileLogAppender::encryptMessage_(const char* chunk, std::size_t size) {
  unsigned char block[EncryptedLogWriter::kChunkLength];
  if (!key_ || !key_->encryptChunk(chunk, size, block)) {
    return;
  }
  std::fwrite(block, 1, sizeof block, file_);
  std::fflush(file_);
}

FileLogAppender::~FileLogAppender() {
  {
    boost::lock_guard<boost::mutex> lock(mutex_);
    if (file_ != nullptr) {
      std::fclose(file_);
      file_ = nullptr;
    }
  }
  key_.reset();
}

bool FileLogAppender::isAvailable() const {
  boost::lock_guard<boost::mutex> lock(mutex_);
  return file_ != nullptr;
}

void FileLogAppender::append_(const boost::shared_ptr<const LogData>& data) {
  boost::lock_guard<boost::mutex> lock(mutex_);
  if (file_ == nullptr) {
    return;
  }
  const double seconds = static_cast<double>(high_resolution_clock::get_time_in_ms()) / 1000.0;
  const char* tag = logLevelTag(data->logLevel);
  if (!encrypt_) {
    std::fprintf(file_, "[%12.3f] [%s] [%s] %s\n", seconds, data->logSource.c_str(), tag,
                 data->stringOfLog.c_str());
    std::fflush(file_);
    return;
  }

  char prefix[255];
  std::snprintf(prefix, sizeof prefix, "[%12.3f] [%s] [%s] ", seconds, data->logSource.c_str(),
                tag);
  pending_.clear();
  pending_.append(prefix);
  pending_.append(data->stringOfLog);
  pending_.push_back('\n');
  // Cut the line into chunks; the last one is padded by encryptMessage_.
  for (std::size_t offset = 0; offset < pending_.size();) {
    const std::size_t size = std::min(chunkLength_, pending_.size() - offset);
    encryptMessage_(pending_.data() + offset, size);
    offset += size;
  }
  pending_.clear();
}

}}}  // namespace nubo::system::util
