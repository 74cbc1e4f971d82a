#ifndef NUBO_SYSTEM_UTIL_LOG_MANAGER_H
#define NUBO_SYSTEM_UTIL_LOG_MANAGER_H

#include <memory>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>
#include <json/json.h>

#include "system/util/log_appender.h"
#include "system/util/log_data.h"

namespace nubo { namespace system { namespace util {

struct LogConfig;
struct DiagnosisPublisherLogAppenderConfig;

// Routes log records to sinks. The manager filters a record by its own level
// and source lists and by whether any sink would take it; an accepted record
// is built once, as a shared LogData, and handed to every sink in the order
// the sinks were added (each sink then applies its own filter).
//
// The process-wide default manager, which the free log functions and every
// LogScope use, is created on first use with level info and no sinks, so the
// library is silent until the embedding code adds a sink.
//
// Thread safety: any thread may log at any time. The mutex guards the level,
// the lists and the sink list; it is held only while filtering and while
// copying the sink list, never while a sink runs, so a sink may itself log or
// add and remove sinks. A delivery holds its own references to the sinks, so
// removing a sink during a delivery is safe.
class LogManager {
public:
  // Level info, empty lists, no sinks.
  LogManager();
  ~LogManager();

  LogManager(const LogManager&) = delete;
  LogManager& operator=(const LogManager&) = delete;

  // The default manager, created on the first call unless one was installed
  // by initSetDefaultManager. It lives until the process ends.
  static boost::shared_ptr<LogManager> defaultManager();
  // Makes `manager` the default if no default exists yet (no log call and no
  // defaultManager() call has happened in this process); otherwise does
  // nothing. An empty pointer is ignored.
  static void initSetDefaultManager(boost::shared_ptr<LogManager> manager);

  // Adds the sink at the end of the list; a sink added twice receives every
  // record twice. An empty pointer is ignored.
  void addAppender(boost::shared_ptr<LogAppender> appender);
  // Removes every entry that points to the sink.
  void removeAppender(boost::shared_ptr<LogAppender> appender);
  void clearAppenders();

  // True when the level is below the manager's level, or a manager exclude
  // entry covers the source, or no sink would take the record.
  bool isExcluded(const std::string& source, LogLevel level);
  // True when a manager include entry or some sink's include entry covers the
  // source.
  bool isIncluded(const std::string& source);
  // Whether a record would pass the manager: the source is included or the
  // record is not excluded (both read under one lock).
  bool passes(const std::string& source, LogLevel level);

  // Builds one record and delivers it to every sink, if it passes the
  // manager: when the source is included or the record is not excluded.
  void append(const std::string& source, LogLevel level, const char* text, unsigned length);
  // A null text counts as empty.
  void append(const std::string& source, LogLevel level, const char* text);
  void append(const std::string& source, LogLevel level, const std::string& text);
  // Takes the payload only when the record passes; a dropped record (or an
  // empty payload) leaves the payload with the caller.
  void append(const std::string& source, LogLevel level, std::unique_ptr<Json::Value>& payload);

  // Configuration (log_config.h): add a debug-level console sink; add a
  // debug-level file sink that continues the file; replace the level, the lists
  // and all sinks; exchange only the diagnosis publisher sinks.
  void addConsoleAppender();
  void addFileAppender(const std::string& path);
  void configWith(const LogConfig& config, std::string name);
  void updateDiagnosisPublisherAppenders(
      const std::vector<DiagnosisPublisherLogAppenderConfig>& publishers,
      const std::vector<std::string>& keepTopics, std::string name);

private:
  friend struct LogManagerTestAccess;

  static void createManager_();
  static void initSetManager_(const boost::shared_ptr<LogManager>& manager);

  // Under mutex_: whether a record of this source and level passes.
  bool passesLocked_(const std::string& source, LogLevel level) const;
  bool isExcludedLocked_(const std::string& source, LogLevel level) const;
  bool isIncludedLocked_(const std::string& source) const;
  // Copies the sink list if the record passes; false when it does not.
  bool sinksFor_(const std::string& source, LogLevel level,
                 std::vector<boost::shared_ptr<LogAppender> >& sinks);
  static void deliver_(const std::vector<boost::shared_ptr<LogAppender> >& sinks,
                       const boost::shared_ptr<const LogData>& data);

  mutable boost::mutex mutex_;
  std::vector<boost::shared_ptr<LogAppender> > appenders_;
  LogLevel level_;
  std::vector<std::string> excludeSources_;
  std::vector<std::string> includeSources_;
};

}}}  // namespace nubo::system::util

#endif
