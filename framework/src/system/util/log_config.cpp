#include "system/util/log_config.h"

#include <algorithm>
#include <utility>

#include <boost/make_shared.hpp>
#include <boost/thread/lock_guard.hpp>

#include "system/util/console_log_appender.h"
#include "system/util/diagnosis_publisher_log_appender.h"
#include "system/util/file_log_appender.h"
#include "system/util/log_manager.h"

namespace nubo { namespace system { namespace util {

namespace {

typedef std::vector<boost::shared_ptr<LogAppender> > AppenderList;

// Topic of the publisher that a named component gets when its configuration
// names none.
const char kDefaultTopicSuffix[] = "/log_message";

void copyLists(LogAppender& sink, const std::vector<std::string>& excludeSources,
               const std::vector<std::string>& includeSources) {
  sink.excludeSources() = excludeSources;
  sink.includeSources() = includeSources;
}

// The publisher sinks of a configuration: one per setting, or, with no
// settings, one at info on the component's default topic (none for an empty
// name). Building a sink registers its topic with the diagnosis manager and
// creates the topic, which takes their locks; this runs before the log
// manager's lock is taken, so the locks never nest and nothing that might log
// on the way can block on the log manager.
AppenderList makePublisherAppenders(
    const std::vector<DiagnosisPublisherLogAppenderConfig>& publishers, const std::string& name) {
  AppenderList sinks;
  if (publishers.empty()) {
    if (!name.empty()) {
      sinks.push_back(boost::make_shared<DiagnosisPublisherLogAppender>(name + kDefaultTopicSuffix,
                                                                        LogLevelInfo));
    }
    return sinks;
  }
  sinks.reserve(publishers.size());
  for (const DiagnosisPublisherLogAppenderConfig& publisher : publishers) {
    boost::shared_ptr<DiagnosisPublisherLogAppender> sink =
        boost::make_shared<DiagnosisPublisherLogAppender>(publisher.topic, publisher.level);
    copyLists(*sink, publisher.excludeSources, publisher.includeSources);
    sinks.push_back(sink);
  }
  return sinks;
}

// Whether a publisher sink on this topic is to be removed: every one when keep
// is empty, otherwise those whose topic is not in keep.
bool removesPublisher(const DiagnosisPublisherLogAppender& sink,
                      const std::vector<std::string>& keepTopics) {
  return keepTopics.empty() ||
         std::find(keepTopics.begin(), keepTopics.end(), sink.topic()) == keepTopics.end();
}

}  // namespace

void LogManager::addConsoleAppender() {
  addAppender(boost::make_shared<ConsoleLogAppender>(LogLevelDebug));
}

void LogManager::addFileAppender(const std::string& path) {
  addAppender(boost::make_shared<FileLogAppender>(path, LogLevelDebug, true, false, false));
}

void LogManager::configWith(const LogConfig& config, std::string name) {
  // Every sink is built, and every file opened, before the lock is taken: a
  // file sink's warning then goes through this manager's previous sinks, and
  // a failure here leaves the manager as it was.
  AppenderList sinks;
  sinks.reserve(1 + config.files.size() + std::max<std::size_t>(config.publishers.size(), 1));
  boost::shared_ptr<ConsoleLogAppender> console =
      boost::make_shared<ConsoleLogAppender>(config.console.level);
  copyLists(*console, config.console.excludeSources, config.console.includeSources);
  sinks.push_back(console);
  for (const FileLogAppenderConfig& file : config.files) {
    boost::shared_ptr<FileLogAppender> sink = boost::make_shared<FileLogAppender>(
        file.path, file.level, file.append, file.backupExisting, file.encrypt, file.publicKeyPem);
    copyLists(*sink, file.excludeSources, file.includeSources);
    sinks.push_back(sink);
  }
  const AppenderList publishers = makePublisherAppenders(config.publishers, name);
  sinks.insert(sinks.end(), publishers.begin(), publishers.end());
  std::vector<std::string> excludeSources = config.excludeSources;
  std::vector<std::string> includeSources = config.includeSources;

  {
    boost::lock_guard<boost::mutex> lock(mutex_);
    level_ = config.level;
    excludeSources_.swap(excludeSources);
    includeSources_.swap(includeSources);
    appenders_.swap(sinks);
  }
  // sinks now holds the previous sinks; they are released here, outside the
  // lock, or later by a delivery that still holds them.
}

void LogManager::updateDiagnosisPublisherAppenders(
    const std::vector<DiagnosisPublisherLogAppenderConfig>& publishers,
    const std::vector<std::string>& keepTopics, std::string name) {
  const AppenderList added = makePublisherAppenders(publishers, name);
  AppenderList next;
  {
    boost::lock_guard<boost::mutex> lock(mutex_);
    next.reserve(appenders_.size() + added.size());
    for (const boost::shared_ptr<LogAppender>& sink : appenders_) {
      const DiagnosisPublisherLogAppender* publisher =
          dynamic_cast<const DiagnosisPublisherLogAppender*>(sink.get());
      if (publisher == nullptr || !removesPublisher(*publisher, keepTopics)) {
        next.push_back(sink);
      }
    }
    next.insert(next.end(), added.begin(), added.end());
    appenders_.swap(next);
  }
  // next now holds the previous list; removed sinks are released here.
}

}}}  // namespace nubo::system::util
