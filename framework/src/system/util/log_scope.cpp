#include "system/util/log_scope.h"

#include <set>

#include <boost/core/null_deleter.hpp>
#include <boost/thread/lock_guard.hpp>
#include <boost/thread/mutex.hpp>

#include "system/util/log.h"
#include "system/util/log_manager.h"

namespace nubo { namespace system { namespace util {

namespace {

// The table of logger names. Entries of a std::set never move, so a pointer to
// one stays valid for the life of the process. Table and mutex are leaked on
// purpose (no static destructor for a late log call to race with); they are
// created on first use, so scopes built during static initialisation of other
// units find them.
struct NameTable {
  boost::mutex mutex;
  std::set<std::string> names;
};

NameTable& nameTable() {
  static NameTable* const table = new NameTable();
  return *table;
}

const std::string* internName(const std::string& name) {
  NameTable& table = nameTable();
  boost::lock_guard<boost::mutex> lock(table.mutex);
  return &*table.names.insert(name).first;
}

}  // namespace

LogScope::LogScope(const std::string& source) : source_(internName(source)) {}

LogScope::~LogScope() {}

void LogScope::setSource(const std::string& source) {
  source_.store(internName(source), std::memory_order_release);
}

std::string LogScope::getSource() const { return *source_.load(std::memory_order_acquire); }

boost::shared_ptr<const std::string> LogScope::getSourcePtr() const {
  // The name lives as long as the process; the pointer owns nothing.
  return boost::shared_ptr<const std::string>(source_.load(std::memory_order_acquire),
                                              boost::null_deleter());
}

bool LogScope::passes(LogLevel level) const {
  return LogManager::defaultManager()->passes(*source_.load(std::memory_order_acquire), level);
}

void LogScope::vlog(LogLevel level, const char* format, va_list args) {
  const std::string* name = source_.load(std::memory_order_acquire);
  util::vlogFrom(*name, level, format, args);
}

void LogScope::log(LogLevel level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  vlog(level, format, args);
  va_end(args);
}

#define NUBO_LOG_SCOPE_LEVEL_FUNCTIONS(name, level)                                       \
  void LogScope::v##name(const char* format, va_list args) { vlog(level, format, args); } \
  void LogScope::name(const char* format, ...) {                                          \
    va_list args;                                                                         \
    va_start(args, format);                                                               \
    vlog(level, format, args);                                                            \
    va_end(args);                                                                         \
  }

NUBO_LOG_SCOPE_LEVEL_FUNCTIONS(debug_out, LogLevelDebug)
NUBO_LOG_SCOPE_LEVEL_FUNCTIONS(info_out, LogLevelInfo)
NUBO_LOG_SCOPE_LEVEL_FUNCTIONS(warn_out, LogLevelWarn)
NUBO_LOG_SCOPE_LEVEL_FUNCTIONS(error_out, LogLevelError)
NUBO_LOG_SCOPE_LEVEL_FUNCTIONS(fatal_out, LogLevelFatal)

#undef NUBO_LOG_SCOPE_LEVEL_FUNCTIONS

void LogScope::log(LogLevel level, std::unique_ptr<Json::Value>& payload) {
  const std::string* name = source_.load(std::memory_order_acquire);
  util::log(*name, level, payload);
}

}}}  // namespace nubo::system::util
