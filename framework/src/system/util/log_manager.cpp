/*
 * Sets up the process-wide default manager and takes log records through a filter stage and a
 * delivery stage. An append call first has sinksFor_ check the filter and copy the sink list under
 * the mutex, then builds the record and lets deliver_ run the sinks with no lock held. The methods
 * ending in Locked_ read the level and the lists without locking, so their caller must hold
 * mutex_, which is not recursive. defaultManager and initSetDefaultManager share one once-flag, so
 * whichever runs first decides the default.
 */
#include "system/util/log_manager.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include <boost/make_shared.hpp>
#include <boost/thread/lock_guard.hpp>

namespace nubo { namespace system { namespace util {

namespace {

// The default manager, set once under the once-flag and then only read. It is
// never destroyed: threads may still log while the process exits, and a
// static destructor would race with them. The standard once-flag rests on
// pthread_once, whose ordering the thread sanitizer sees; Boost's runs inside
// its own library, where the sanitizer cannot see it and reports the first
// concurrent use as a race.
std::once_flag g_defaultOnce;
boost::shared_ptr<LogManager>* g_defaultManager = nullptr;

}  // namespace

LogManager::LogManager() : level_(LogLevelInfo) {}

LogManager::~LogManager() {}

void LogManager::createManager_() { initSetManager_(boost::make_shared<LogManager>()); }

// Both callers run this inside call_once, so the pointer is written once and needs no lock of its
// own.
void LogManager::initSetManager_(const boost::shared_ptr<LogManager>& manager) {
  g_defaultManager = new boost::shared_ptr<LogManager>(manager);
}

boost::shared_ptr<LogManager> LogManager::defaultManager() {
  std::call_once(g_defaultOnce, &LogManager::createManager_);
  return *g_defaultManager;
}

void LogManager::initSetDefaultManager(boost::shared_ptr<LogManager> manager) {
  // Tested before the once-flag is touched: an empty pointer that used up the flag would be what
  // defaultManager hands out from then on.
  if (!manager) return;
  std::call_once(g_defaultOnce, [&manager]() { initSetManager_(manager); });
}

void LogManager::addAppender(boost::shared_ptr<LogAppender> appender) {
  if (!appender) return;
  boost::lock_guard<boost::mutex> lock(mutex_);
  appenders_.push_back(appender);
}

void LogManager::removeAppender(boost::shared_ptr<LogAppender> appender) {
  std::vector<boost::shared_ptr<LogAppender> > removed;
  {
    boost::lock_guard<boost::mutex> lock(mutex_);
    // Keeps the remaining sinks in delivery order and gathers the matches intact at the end;
    // std::remove_if would leave that tail unspecified, and it is still needed for `removed`.
    // Removing A from A, B, A gives B, A, A with `keep` at index 1.
    std::vector<boost::shared_ptr<LogAppender> >::iterator keep = std::stable_partition(
        appenders_.begin(), appenders_.end(),
        [&appender](const boost::shared_ptr<LogAppender>& entry) { return entry != appender; });
    removed.assign(keep, appenders_.end());
    appenders_.erase(keep, appenders_.end());
  }
  // `removed` goes out of scope here, outside the lock: a sink whose last
  // reference this was is destroyed without the manager's mutex held.
}

void LogManager::clearAppenders() {
  std::vector<boost::shared_ptr<LogAppender> > removed;
  {
    boost::lock_guard<boost::mutex> lock(mutex_);
    // The old sinks move to the local vector, which outlives the lock, so their destructors run
    // after the mutex is released.
    removed.swap(appenders_);
  }
}

bool LogManager::isExcluded(const std::string& source, LogLevel level) {
  boost::lock_guard<boost::mutex> lock(mutex_);
  return isExcludedLocked_(source, level);
}

bool LogManager::isIncluded(const std::string& source) {
  boost::lock_guard<boost::mutex> lock(mutex_);
  return isIncludedLocked_(source);
}

bool LogManager::passes(const std::string& source, LogLevel level) {
  boost::lock_guard<boost::mutex> lock(mutex_);
  return passesLocked_(source, level);
}

// With no sinks the loop finds no taker and the record counts as excluded. At manager level warn
// (2), an info record (1) is excluded before any sink is asked.
bool LogManager::isExcludedLocked_(const std::string& source, LogLevel level) const {
  if (level < level_) return true;
  if (logSourceListCovers(excludeSources_, source)) return true;
  for (std::vector<boost::shared_ptr<LogAppender> >::const_iterator it = appenders_.begin();
       it != appenders_.end(); ++it) {
    // Sink filters run with mutex_ held, so they must not call back into this manager.
    if (!(*it)->isExcluded(source, level)) return false;
  }
  return true;
}

bool LogManager::isIncludedLocked_(const std::string& source) const {
  if (logSourceListCovers(includeSources_, source)) return true;
  for (std::vector<boost::shared_ptr<LogAppender> >::const_iterator it = appenders_.begin();
       it != appenders_.end(); ++it) {
    if ((*it)->isIncluded(source)) return true;
  }
  return false;
}

bool LogManager::passesLocked_(const std::string& source, LogLevel level) const {
  // Inclusion wins over both level and exclude list: a debug record from an included source passes
  // even at manager level error.
  return isIncludedLocked_(source) || !isExcludedLocked_(source, level);
}

bool LogManager::sinksFor_(const std::string& source, LogLevel level,
                           std::vector<boost::shared_ptr<LogAppender> >& sinks) {
  boost::lock_guard<boost::mutex> lock(mutex_);
  if (!passesLocked_(source, level)) return false;
  sinks = appenders_;
  // A source on the manager's own include list passes even without sinks; false here spares the
  // caller building a record nobody receives.
  return !sinks.empty();
}

void LogManager::deliver_(const std::vector<boost::shared_ptr<LogAppender> >& sinks,
                          const boost::shared_ptr<const LogData>& data) {
  for (std::vector<boost::shared_ptr<LogAppender> >::const_iterator it = sinks.begin();
       it != sinks.end(); ++it) {
    (*it)->append(data);
  }
}

void LogManager::append(const std::string& source, LogLevel level, const char* text,
                        unsigned length) {
  std::vector<boost::shared_ptr<LogAppender> > sinks;
  if (!sinksFor_(source, level, sinks)) return;
  // Built only after the filter, so a dropped record costs no copy of its text.
  deliver_(sinks, boost::make_shared<LogData>(source, level, text, length));
}

void LogManager::append(const std::string& source, LogLevel level, const char* text) {
  std::vector<boost::shared_ptr<LogAppender> > sinks;
  if (!sinksFor_(source, level, sinks)) return;
  deliver_(sinks, boost::make_shared<LogData>(source, level, text));
}

void LogManager::append(const std::string& source, LogLevel level, const std::string& text) {
  std::vector<boost::shared_ptr<LogAppender> > sinks;
  if (!sinksFor_(source, level, sinks)) return;
  deliver_(sinks, boost::make_shared<LogData>(source, level, text));
}

void LogManager::append(const std::string& source, LogLevel level,
                        std::unique_ptr<Json::Value>& payload) {
  // The LogData constructor throws for an empty payload, so that case ends here.
  if (!payload) return;
  std::vector<boost::shared_ptr<LogAppender> > sinks;
  if (!sinksFor_(source, level, sinks)) return;
  // The payload is passed on by reference, and the constructor empties the caller's pointer only
  // at this point.
  deliver_(sinks, boost::make_shared<LogData>(source, level, payload));
}

}}}  // namespace nubo::system::util
