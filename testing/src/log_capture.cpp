/*
 * Stores log records in memory so that tests can query them or block until one arrives. Records
 * from the default log manager end up in append_, which copies them under the mutex and wakes the
 * threads in waitFor. ScopedLogCapture ties a capture's registration with that manager to its own
 * lifetime.
 */
#include "log_capture.h"

#include <algorithm>

#include <boost/make_shared.hpp>

#include "system/util/log_manager.h"

namespace nubo { namespace testing {

using system::util::LogData;
using system::util::LogLevel;
using system::util::LogManager;

LogCapture::LogCapture(LogLevel level) : LogAppender(level) {}

void LogCapture::append_(const boost::shared_ptr<const LogData>& data) {
  CapturedLog record{data->logSource, data->logLevel, data->stringOfLog};
  {
    std::lock_guard<std::mutex> lock(mutex_);
    records_.push_back(std::move(record));
  }
  arrived_.notify_all();
}

std::vector<CapturedLog> LogCapture::records() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return records_;
}

// The predicate runs with the mutex held, here and in waitFor, so it must not call back into the
// same capture.
std::size_t LogCapture::count(const Predicate& matches) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<std::size_t>(std::count_if(records_.begin(), records_.end(), matches));
}

bool LogCapture::waitFor(const Predicate& matches, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  // Each wake-up looks only at the records that arrived since the last look.
  std::size_t seen = 0;
  return arrived_.wait_for(lock, timeout, [this, &matches, &seen]() {
    // With seen at 5, a clear and 2 new records give size 2, so the scan restarts at 0 instead of
    // past the end.
    if (records_.size() < seen) seen = 0;  // cleared meanwhile
    const bool found = std::any_of(records_.begin() + seen, records_.end(), matches);
    seen = records_.size();
    return found;
  });
}

void LogCapture::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  records_.clear();
}

// Compares the whole name, so a record of "a.b" does not match from("a").
LogCapture::Predicate LogCapture::from(const std::string& source) {
  return [source](const CapturedLog& record) { return record.source == source; };
}

LogCapture::Predicate LogCapture::with(const std::string& source, LogLevel level,
                                       const std::string& text) {
  return [source, level, text](const CapturedLog& record) {
    return record.source == source && record.level == level && record.text == text;
  };
}

ScopedLogCapture::ScopedLogCapture(LogLevel level, const std::vector<std::string>& includeSources)
    : capture_(boost::make_shared<LogCapture>(level)) {
  // Set before registration, so that no record arrives while the source list is still unset.
  capture_->includeSources() = includeSources;
  LogManager::defaultManager()->addAppender(capture_);
}

ScopedLogCapture::~ScopedLogCapture() { LogManager::defaultManager()->removeAppender(capture_); }

}}  // namespace nubo::testing
