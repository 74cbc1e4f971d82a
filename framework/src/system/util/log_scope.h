#ifndef NUBO_SYSTEM_UTIL_LOG_SCOPE_H
#define NUBO_SYSTEM_UTIL_LOG_SCOPE_H

#include <atomic>
#include <cstdarg>
#include <memory>
#include <string>

#include <boost/shared_ptr.hpp>
#include <json/json.h>

#include "system/util/log_data.h"

namespace nubo { namespace system { namespace util {

// A named logger. Each component keeps one, usually as a static object of its
// unit, named by its dotted path ("nubo.system.io.FileStream"); records go to
// the default log manager under that name.
//
// A scope is safe to use from any thread and also while the process exits:
// names are kept in a process-wide table that is never freed, and the scope
// holds only an atomic pointer to its current name, so its destructor frees
// nothing that a late log call on another thread could still be reading.
// Renaming affects records issued after the change; each distinct name ever
// used stays in the table for the life of the process.
class LogScope {
public:
  explicit LogScope(const std::string& source);
  ~LogScope();

  LogScope(const LogScope&) = delete;
  LogScope& operator=(const LogScope&) = delete;

  void setSource(const std::string& source);
  std::string getSource() const;
  // The current name; it is never changed in place.
  boost::shared_ptr<const std::string> getSourcePtr() const;

  // Whether a record at `level` from this scope would pass the log manager
  // (see LogManager::passes); costs no allocation.
  bool passes(LogLevel level) const;

  void vlog(LogLevel level, const char* format, va_list args) __attribute__((format(printf, 3, 0)));
  void log(LogLevel level, const char* format, ...) __attribute__((format(printf, 3, 4)));

  void vdebug_out(const char* format, va_list args) __attribute__((format(printf, 2, 0)));
  void debug_out(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void vinfo_out(const char* format, va_list args) __attribute__((format(printf, 2, 0)));
  void info_out(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void vwarn_out(const char* format, va_list args) __attribute__((format(printf, 2, 0)));
  void warn_out(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void verror_out(const char* format, va_list args) __attribute__((format(printf, 2, 0)));
  void error_out(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void vfatal_out(const char* format, va_list args) __attribute__((format(printf, 2, 0)));
  void fatal_out(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // One JSON record; the payload is taken only when the record is accepted.
  void log(LogLevel level, std::unique_ptr<Json::Value>& payload);

private:
  std::atomic<const std::string*> source_;
};

}}}  // namespace nubo::system::util

#endif
