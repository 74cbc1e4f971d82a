#ifndef NUBO_SYSTEM_UTIL_CONSOLE_LOG_APPENDER_H
#define NUBO_SYSTEM_UTIL_CONSOLE_LOG_APPENDER_H

#include <cstdio>

#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>

#include "system/util/log_appender.h"
#include "system/util/log_data.h"

namespace nubo { namespace system { namespace util {

// A log sink that prints one line per record, "[source] [TAG] text":
// debug and info records on the output stream, warn and above (and any value
// outside the scale) on the error stream. Lines are coloured by level when the
// terminal named by TERM is "linux", "screen" or "xterm"; that decision is made
// once per process, when the first console sink is constructed, and shared by
// all console sinks. The sink does not flush: buffering is the streams'.
class ConsoleLogAppender : public LogAppender {
public:
  // Prints on the standard output and the standard error.
  explicit ConsoleLogAppender(LogLevel level);
  // Prints on the given streams instead, which must outlive the sink; a
  // null stream drops the records meant for it.
  ConsoleLogAppender(LogLevel level, std::FILE* out, std::FILE* err);
  ~ConsoleLogAppender() override;

  ConsoleLogAppender(const ConsoleLogAppender&) = delete;
  ConsoleLogAppender& operator=(const ConsoleLogAppender&) = delete;

protected:
  void append_(const boost::shared_ptr<const LogData>& data) override;

private:
  boost::mutex mutex_;
  std::FILE* out_;
  std::FILE* err_;
};

}}}  // namespace nubo::system::util

#endif  // NUBO_SYSTEM_UTIL_CONSOLE_LOG_APPENDER_H
