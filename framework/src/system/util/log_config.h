#ifndef NUBO_SYSTEM_UTIL_LOG_CONFIG_H
#define NUBO_SYSTEM_UTIL_LOG_CONFIG_H

#include <string>
#include <vector>

#include "system/util/file_log_appender.h"
#include "system/util/log_data.h"

namespace nubo { namespace system { namespace util {

// Settings of the one console sink of a configuration.
struct ConsoleLogAppenderConfig {
  LogLevel level = LogLevelInfo;
  std::vector<std::string> excludeSources;
  std::vector<std::string> includeSources;
};

// Settings of one file sink; append, backupExisting and encrypt have the
// meaning of the FileLogAppender constructor. publicKeyPem (PEM text of an
// RSA public key) seals the keys of encrypted files; an encrypting sink
// without one stays unavailable.
struct FileLogAppenderConfig {
  LogLevel level = LogLevelInfo;
  std::vector<std::string> excludeSources;
  std::vector<std::string> includeSources;
  std::string path;
  bool append = false;
  bool backupExisting = false;
  bool encrypt = false;
  std::string publicKeyPem;
};

// Settings of one diagnosis publisher sink.
struct DiagnosisPublisherLogAppenderConfig {
  LogLevel level = LogLevelInfo;
  std::vector<std::string> excludeSources;
  std::vector<std::string> includeSources;
  std::string topic;
};

// A whole logging configuration for LogManager::configWith: the manager's own
// filters, then its sinks.
struct LogConfig {
  LogLevel level = LogLevelInfo;
  std::vector<std::string> excludeSources;
  std::vector<std::string> includeSources;
  ConsoleLogAppenderConfig console;
  std::vector<FileLogAppenderConfig> files;
  std::vector<DiagnosisPublisherLogAppenderConfig> publishers;
};

}}}  // namespace nubo::system::util

#endif  // NUBO_SYSTEM_UTIL_LOG_CONFIG_H
