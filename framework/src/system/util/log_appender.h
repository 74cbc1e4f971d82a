#ifndef NUBO_SYSTEM_UTIL_LOG_APPENDER_H
#define NUBO_SYSTEM_UTIL_LOG_APPENDER_H

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "system/util/log_data.h"

namespace nubo { namespace system { namespace util {

// True when some entry of `entries` covers `source`: the source equals the
// entry, or begins with the entry followed by ".". So "nubo.system" covers
// "nubo.system" and "nubo.system.io.FileStream" but not "nubo.systems".
bool logSourceListCovers(const std::vector<std::string>& entries, const std::string& source);

// Base of every log sink. A sink has a minimum level, a list of sources it
// refuses and a list of sources it takes whatever their level (each entry also
// covering its dotted descendants). The log manager calls append() from any
// logging thread, never while holding its own lock; append() filters and
// hands accepted records to append_(), which each sink implements and which
// must serialise its own output.
//
// The level and the lists are read without a lock: set them before the sink
// is added to a manager.
class LogAppender {
public:
  explicit LogAppender(LogLevel level);
  virtual ~LogAppender();

  LogAppender(const LogAppender&) = delete;
  LogAppender& operator=(const LogAppender&) = delete;

  LogLevel getLogLevel() const;
  void setLogLevel(LogLevel level);

  std::vector<std::string>& excludeSources();
  const std::vector<std::string>& excludeSources() const;
  std::vector<std::string>& includeSources();
  const std::vector<std::string>& includeSources() const;

  // True when the level is below the sink's level, or else when an exclude
  // entry covers the source.
  bool isExcluded(const std::string& source, LogLevel level) const;
  // True when an include entry covers the source.
  bool isIncluded(const std::string& source) const;

  // Passes the record to append_() unless it is excluded and not included:
  // an included source is taken below the sink's level and despite an
  // exclude entry.
  void append(const boost::shared_ptr<const LogData>& data);

protected:
  // Writes one accepted record; called only by append().
  virtual void append_(const boost::shared_ptr<const LogData>& data) = 0;

private:
  LogLevel level_;
  std::vector<std::string> excludeSources_;
  std::vector<std::string> includeSources_;
};

}}}  // namespace nubo::system::util

#endif
