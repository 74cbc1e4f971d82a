#ifndef NUBO_TESTING_LOG_CAPTURE_H
#define NUBO_TESTING_LOG_CAPTURE_H

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "system/util/log_appender.h"
#include "system/util/log_data.h"

namespace nubo { namespace testing {

// One record as a capture saw it.
struct CapturedLog {
  std::string source;
  system::util::LogLevel level;
  std::string text;  // stringOfLog: the compact JSON text for a JSON record
};

// A log sink that keeps every record it receives, for tests to read and wait
// on. Safe to use from any thread.
class LogCapture : public system::util::LogAppender {
public:
  typedef std::function<bool(const CapturedLog&)> Predicate;

  explicit LogCapture(system::util::LogLevel level = system::util::LogLevelDebug);

  // A copy of the records received so far, in arrival order.
  std::vector<CapturedLog> records() const;
  // The number of records received so far that match.
  std::size_t count(const Predicate& matches) const;
  // Waits until a record that matches has been received (also one received
  // before the call); false if none arrived within the timeout.
  bool waitFor(const Predicate& matches,
               std::chrono::milliseconds timeout = std::chrono::seconds(30)) const;
  void clear();

  // Predicates for the common cases.
  static Predicate from(const std::string& source);
  static Predicate with(const std::string& source, system::util::LogLevel level,
                        const std::string& text);

protected:
  void append_(const boost::shared_ptr<const system::util::LogData>& data) override;

private:
  mutable std::mutex mutex_;
  mutable std::condition_variable arrived_;
  std::vector<CapturedLog> records_;
};

// Adds a new LogCapture to the default log manager for the lifetime of this
// object and removes it on destruction. The capture takes records at `level`
// and above and, whatever their level, records of the sources in
// `includeSources` (each also covering its dotted descendants). The default
// manager itself drops records below info unless their source is included,
// so to see debug records name their sources here.
class ScopedLogCapture {
public:
  explicit ScopedLogCapture(system::util::LogLevel level = system::util::LogLevelDebug,
                            const std::vector<std::string>& includeSources = {});
  ~ScopedLogCapture();

  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

  LogCapture& operator*() const { return *capture_; }
  LogCapture* operator->() const { return capture_.get(); }
  const boost::shared_ptr<LogCapture>& sink() const { return capture_; }

private:
  boost::shared_ptr<LogCapture> capture_;
};

}}  // namespace nubo::testing

#endif
