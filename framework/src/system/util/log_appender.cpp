/*
 * Decides whether a sink takes a record, by level and by dotted source name. append() tests the
 * include list first, then the level and the exclude list, and hands what remains to the sink's
 * append_().
 */
#include "system/util/log_appender.h"

namespace nubo { namespace system { namespace util {

namespace {

bool covers(const std::string& entry, const std::string& source) {
  if (source.size() < entry.size()) return false;
  if (source.compare(0, entry.size(), entry) != 0) return false;
  // The size test above keeps this index in range. For the entry "nubo.system" (11 characters),
  // "nubo.systems" has 's' at index 11 and is refused. An empty entry is no wildcard: it covers
  // just an empty source or one starting with a dot.
  return source.size() == entry.size() || source[entry.size()] == '.';
}

}  // namespace

bool logSourceListCovers(const std::vector<std::string>& entries, const std::string& source) {
  for (std::vector<std::string>::const_iterator it = entries.begin(); it != entries.end(); ++it) {
    if (covers(*it, source)) return true;
  }
  return false;
}

LogAppender::LogAppender(LogLevel level) : level_(level) {}

LogAppender::~LogAppender() {}

LogLevel LogAppender::getLogLevel() const { return level_; }

void LogAppender::setLogLevel(LogLevel level) { level_ = level; }

std::vector<std::string>& LogAppender::excludeSources() { return excludeSources_; }

const std::vector<std::string>& LogAppender::excludeSources() const { return excludeSources_; }

std::vector<std::string>& LogAppender::includeSources() { return includeSources_; }

const std::vector<std::string>& LogAppender::includeSources() const { return includeSources_; }

bool LogAppender::isExcluded(const std::string& source, LogLevel level) const {
  if (level < level_) return true;
  return logSourceListCovers(excludeSources_, source);
}

bool LogAppender::isIncluded(const std::string& source) const {
  return logSourceListCovers(includeSources_, source);
}

void LogAppender::append(const boost::shared_ptr<const LogData>& data) {
  if (!data) return;
  // With no include entries, the level and the exclude list alone decide.
  if (!isIncluded(data->logSource) && isExcluded(data->logSource, data->logLevel)) return;
  append_(data);
}

}}}  // namespace nubo::system::util
