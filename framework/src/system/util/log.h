#ifndef NUBO_SYSTEM_UTIL_LOG_H
#define NUBO_SYSTEM_UTIL_LOG_H

#include <cstdarg>
#include <memory>
#include <string>

#include <json/json.h>

#include "system/util/log_data.h"

// Free log functions: one record under the given source, through the default
// log manager. printf-style records are filtered before they are formatted,
// so a record that no sink takes costs no formatting; accepted text is cut at
// 65,535 characters. Nothing is reported to the caller.
namespace nubo { namespace system { namespace util {

void vlog(const char* source, LogLevel level, const char* format, va_list args)
    __attribute__((format(printf, 3, 0)));
// vlog for a source already held as a string (a LogScope's interned name):
// a record that passes no sink costs no allocation.
void vlogFrom(const std::string& source, LogLevel level, const char* format, va_list args)
    __attribute__((format(printf, 3, 0)));
void log(const char* source, LogLevel level, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

void vdebug_out(const char* source, const char* format, va_list args)
    __attribute__((format(printf, 2, 0)));
void debug_out(const char* source, const char* format, ...) __attribute__((format(printf, 2, 3)));
void vinfo_out(const char* source, const char* format, va_list args)
    __attribute__((format(printf, 2, 0)));
void info_out(const char* source, const char* format, ...) __attribute__((format(printf, 2, 3)));
void vwarn_out(const char* source, const char* format, va_list args)
    __attribute__((format(printf, 2, 0)));
void warn_out(const char* source, const char* format, ...) __attribute__((format(printf, 2, 3)));
void verror_out(const char* source, const char* format, va_list args)
    __attribute__((format(printf, 2, 0)));
void error_out(const char* source, const char* format, ...) __attribute__((format(printf, 2, 3)));
void vfatal_out(const char* source, const char* format, va_list args)
    __attribute__((format(printf, 2, 0)));
void fatal_out(const char* source, const char* format, ...) __attribute__((format(printf, 2, 3)));

// JSON records: the payload is taken only when the record is accepted; a
// dropped record leaves it with the caller.
void log(const std::string& source, LogLevel level, std::unique_ptr<Json::Value>& payload);
void debug_out(const std::string& source, std::unique_ptr<Json::Value>& payload);
void info_out(const std::string& source, std::unique_ptr<Json::Value>& payload);
void warn_out(const std::string& source, std::unique_ptr<Json::Value>& payload);
void error_out(const std::string& source, std::unique_ptr<Json::Value>& payload);
void fatal_out(const std::string& source, std::unique_ptr<Json::Value>& payload);

}}}  // namespace nubo::system::util

#endif
