/*
 * Feeds log records to the default log manager. The printf-style functions, plain and per level,
 * all end in vlogFrom, which asks the manager whether the record passes, formats it into a stack
 * buffer and appends it. JSON payloads skip that path and go straight to the manager's own append.
 */
#include "system/util/log.h"

#include <cstdio>

#include <boost/shared_ptr.hpp>

#include "system/util/log_manager.h"

namespace nubo { namespace system { namespace util {

namespace {

// Room for 65,535 characters and the terminating zero.
const unsigned kFormatBufferSize = 65536;

}  // namespace

void vlog(const char* source, LogLevel level, const char* format, va_list args) {
  vlogFrom(std::string(source ? source : ""), level, format, args);
}

void vlogFrom(const std::string& name, LogLevel level, const char* format, va_list args) {
  const boost::shared_ptr<LogManager> manager = LogManager::defaultManager();
  if (!manager->passes(name, level)) return;

  // Takes 64 KiB of the calling thread's stack, so a thread that logs needs at least that much to
  // spare.
  char buffer[kFormatBufferSize];
  // vsnprintf returns the length the whole text would need, not what it stored, hence the clamp
  // below: a 70,000-character message gives 70,000 but is appended with length 65,535. A negative
  // result, a formatting error, leaves length 0 and the record is still appended.
  const int written = std::vsnprintf(buffer, sizeof buffer, format ? format : "", args);
  buffer[kFormatBufferSize - 1] = '\0';
  unsigned length = 0;
  if (written > 0) {
    length = static_cast<unsigned>(written) < kFormatBufferSize - 1 ? static_cast<unsigned>(written)
                                                                    : kFormatBufferSize - 1;
  }
  manager->append(name, level, buffer, length);
}

void log(const char* source, LogLevel level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  vlog(source, level, format, args);
  va_end(args);
}

// The variadic form calls vlog, not log, because a started va_list cannot be passed on through
// "...".
#define NUBO_LOG_LEVEL_FUNCTIONS(name, level)                                   \
  void v##name(const char* source, const char* format, va_list args) {          \
    vlog(source, level, format, args);                                          \
  }                                                                             \
  void name(const char* source, const char* format, ...) {                      \
    va_list args;                                                               \
    va_start(args, format);                                                     \
    vlog(source, level, format, args);                                          \
    va_end(args);                                                               \
  }                                                                             \
  void name(const std::string& source, std::unique_ptr<Json::Value>& payload) { \
    log(source, level, payload);                                                \
  }

NUBO_LOG_LEVEL_FUNCTIONS(debug_out, LogLevelDebug)
NUBO_LOG_LEVEL_FUNCTIONS(info_out, LogLevelInfo)
NUBO_LOG_LEVEL_FUNCTIONS(warn_out, LogLevelWarn)
NUBO_LOG_LEVEL_FUNCTIONS(error_out, LogLevelError)
NUBO_LOG_LEVEL_FUNCTIONS(fatal_out, LogLevelFatal)

#undef NUBO_LOG_LEVEL_FUNCTIONS

void log(const std::string& source, LogLevel level, std::unique_ptr<Json::Value>& payload) {
  LogManager::defaultManager()->append(source, level, payload);
}

}}}  // namespace nubo::system::util
