#ifndef NUBO_SYSTEM_UTIL_FILE_LOG_APPENDER_H
#define NUBO_SYSTEM_UTIL_FILE_LOG_APPENDER_H

#include <cstdio>
#include <memory>
#include <string>

#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>

#include "system/util/log_appender.h"
#include "system/util/log_data.h"

namespace nubo { namespace system { namespace util {

class EncryptedLogWriter;

// A log sink that appends one time-stamped line per record to a file:
//   "[%12.3f] [source] [TAG] text\n"
// with the seconds of the monotonic clock. The file is either plain text or
// encrypted (see EncryptedLogWriter): an encrypted file starts with a key block
// sealed by an RSA public key and holds the lines as AES-encrypted 256-byte
// blocks, so only the holder of the matching private key can read it.
//
// The file is opened by the constructor and stays open until destruction; a
// sink whose file could not be opened warns once and drops every record.
class FileLogAppender : public LogAppender {
public:
  // Opens path. With encrypt off and append on, an existing file is
  // continued. Otherwise a new file is started: with backupExisting on, an
  // existing file is first moved to path.N for the first N under which no
  // file exists (if that move fails the existing file is left as it is and
  // the sink stays unavailable). An encrypted file always starts anew with a
  // new key sealed by publicKeyPem (PEM text of an RSA public key, whose
  // private half reads the file); if its key block cannot be written the
  // sink closes the file and stays unavailable. There is no built-in key:
  // encrypting without publicKeyPem warns "no public key configured for
  // encrypted log file %s" and leaves the sink unavailable, with an existing
  // file at the path untouched.
  FileLogAppender(const std::string& path, LogLevel level, bool append, bool backupExisting,
                  bool encrypt, const std::string& publicKeyPem = std::string());

  // Starts a new plain file at a wide path (truncating an existing one),
  // optionally beginning with the UTF-8 byte-order mark.
  FileLogAppender(const std::wstring& path, LogLevel level, bool byteOrderMark);

  ~FileLogAppender() override;

  FileLogAppender(const FileLogAppender&) = delete;
  FileLogAppender& operator=(const FileLogAppender&) = delete;

  // True while the file is open.
  bool isAvailable() const;

protected:
  void append_(const boost::shared_ptr<const LogData>& data) override;

private:
  void open_(bool append, bool backupExisting, const std::string& publicKeyPem);
  bool createAesKey_(const std::string& publicKeyPem);
  void encryptMessage_(const char* chunk, std::size_t size);

  std::string path_;
  std::FILE* file_;
  mutable boost::mutex mutex_;
  std::unique_ptr<EncryptedLogWriter> key_;
  const std::size_t chunkLength_;
  std::string pending_;
  const bool encrypt_;
};

}}}  // namespace nubo::system::util

#endif  // NUBO_SYSTEM_UTIL_FILE_LOG_APPENDER_H
