/*
 * Builds log managers from configurations, sends records through them and checks which console,
 * file and publisher sinks received them. Console output is seen by redirecting the process's
 * standard output, files are read back from the temporary directory, and published records are
 * read through subscriptions made with the shared diagnosis manager. A test subscribes before it
 * appends, and the same attempt shows whether a topic has a publisher. The default manager is
 * shared by the whole process, so its test resets it at the end.
 */
#include "system/util/log_config.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>
#include <json/json.h>

#include "log_capture.h"
#include "system/diagnosis/diagnosis_manager.h"
#include "system/message/topic_manager.h"
#include "system/serialization/json/json_convert.h"
#include "system/util/file_utils.h"
#include "system/util/log_manager.h"
#include "temp_dir_test.h"

namespace util = nubo::system::util;
namespace js = nubo::system::serialization::json;
using nubo::testing::LogCapture;
using nubo::testing::ScopedLogCapture;

namespace {

// Collects what is written to the standard output between start and stop.
class StdoutCapture {
public:
  StdoutCapture() : saved_(-1), file_(std::tmpfile()) {}
  ~StdoutCapture() {
    // Restores the standard output if a test leaves between start() and stop(). It must precede
    // fclose, since stop() also reads the file.
    stop();
    if (file_ != nullptr) {
      std::fclose(file_);
    }
  }
  void start() {
    // Text buffered earlier belongs to the real destination; without this flush it would be
    // written later, into the capture.
    std::fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    dup2(fileno(file_), STDOUT_FILENO);
  }
  std::string stop() {
    if (saved_ >= 0) {
      // Flushing has to come before dup2, or captured text still in the stream's buffer would go
      // to the real standard output.
      std::fflush(stdout);
      dup2(saved_, STDOUT_FILENO);
      close(saved_);
      saved_ = -1;
    }
    std::string text;
    // Both descriptors share one file offset, which the captured writes have moved to the end, so
    // reading without the rewind would find nothing. A repeated stop() returns the same text
    // again.
    std::rewind(file_);
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) {
      text.append(buffer, n);
    }
    return text;
  }

private:
  int saved_;
  std::FILE* file_;
};

// Counts overlapping matches, since the search resumes one character after the last hit: "aa" in
// "aaa" is found at 0 and at 1, which gives 2.
std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// True when this process holds an open descriptor for the file.
bool isOpenInThisProcess(const std::string& path) {
  // canonical throws when the file does not exist, so it must still be on disk. It also resolves
  // symbolic links, as the entries under /proc/self/fd name resolved absolute paths.
  const boost::filesystem::path wanted = boost::filesystem::canonical(path);
  boost::system::error_code error;
  for (boost::filesystem::directory_iterator it("/proc/self/fd", error), end; !error && it != end;
       it.increment(error)) {
    boost::system::error_code ignored;
    // Pipes and sockets read as names that match no file path, and an unreadable link gives an
    // empty path, so neither counts as a hit.
    if (boost::filesystem::read_symlink(it->path(), ignored) == wanted) {
      return true;
    }
  }
  return false;
}

class LogConfigTest : public nubo::testing::TempDirTest {
protected:
  LogConfigTest() : TempDirTest("log_config_test") {}

  // A name of this test's own: topics and factories are process-wide.
  static std::string unique(const std::string& part) {
    return std::string("log_config_test/") +
           ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/" + part;
  }

  static util::FileLogAppenderConfig fileConfig(const std::string& file, util::LogLevel level) {
    util::FileLogAppenderConfig config;
    config.path = file;
    config.level = level;
    config.append = true;
    return config;
  }

  static util::DiagnosisPublisherLogAppenderConfig publisherConfig(const std::string& topic,
                                                                   util::LogLevel level) {
    util::DiagnosisPublisherLogAppenderConfig config;
    config.topic = topic;
    config.level = level;
    return config;
  }

  static std::size_t lines(const std::string& file) { return util::read_all_lines(file).size(); }

  static Json::Value command(const std::string& name, const Json::Value& request) {
    return util::DiagnosisManager::sharedManager()->handleCommand(name, request);
  }

  // Subscribes to the topic through the diagnosis manager; -1 when the
  // topic has no publisher registered.
  static int subscribe(const std::string& topic) {
    Json::Value request;
    request["topic"] = topic;
    request["options"]["qos"] = "at_least_once";
    request["options"]["timeoutInSeconds"] = 300;
    const Json::Value reply = command("topic/subscribe", request);
    // A reply other than "success" becomes -1, so callers assert that the id is at least 0 before
    // they read with it.
    if (js::toString(js::member(reply, "result")) != "success") {
      return -1;
    }
    return js::toInt(js::member(js::member(reply, "response"), "subscriptionId"));
  }

  // The texts of the messages the subscription has not read yet.
  static std::vector<std::string> read(int subscription) {
    Json::Value request;
    request["subscriptionId"] = subscription;
    request["readMultipleMessages"] = true;
    request["timeoutInMs"] = 0;
    // Reading consumes: a message returned once does not come back, so a test can read after each
    // step and compare just what that step added.
    const Json::Value list = js::member(command("subscription/read", request), "response");
    std::vector<std::string> texts;
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
      texts.push_back(
          js::toString(js::member(js::member(js::element(list, i), "payload"), "logMessage")));
    }
    return texts;
  }
};

}  // namespace

TEST_F(LogConfigTest, ConfigWithReplacesLevelListsAndEverySink) {
  util::LogManager manager;
  util::LogConfig first;
  first.level = util::LogLevelDebug;
  first.console.level = util::LogLevelDebug;
  first.files.push_back(fileConfig(path("first.log"), util::LogLevelDebug));
  manager.configWith(first, "");

  StdoutCapture console;
  console.start();
  manager.append("nubo.test.Config", util::LogLevelDebug, "one");
  const std::string printedFirst = console.stop();
  EXPECT_EQ(occurrences(printedFirst, "[nubo.test.Config] [DBUG] one"), 1u) << printedFirst;
  EXPECT_EQ(lines(path("first.log")), 1u);
  // Finding the file open here gives the later EXPECT_FALSE its meaning: there was a descriptor
  // for the second configuration to close.
  EXPECT_TRUE(isOpenInThisProcess(path("first.log")));

  util::LogConfig second;
  second.level = util::LogLevelWarn;
  // A listed source covers the names below it: "nubo.included.Part" gets through at info although
  // the manager's level is warn.
  second.includeSources = {"nubo.included"};
  second.console.level = util::LogLevelWarn;
  util::FileLogAppenderConfig file = fileConfig(path("second.log"), util::LogLevelInfo);
  file.excludeSources = {"nubo.test.Quiet"};
  second.files.push_back(file);
  manager.configWith(second, "");
  // The first configuration's file sink is gone and its file closed.
  EXPECT_FALSE(isOpenInThisProcess(path("first.log")));

  StdoutCapture again;
  again.start();
  // The first record is info under a warn manager and from no included source, so it is dropped.
  // The second passes by the include list and the file's info level, but not the console's warn
  // level. The third passes the manager and is stopped by the file's exclude list. The fourth
  // reaches both sinks, so the file holds the second and the fourth.
  manager.append("nubo.test.Config", util::LogLevelInfo, "below the new level");
  manager.append("nubo.included.Part", util::LogLevelInfo, "included");
  manager.append("nubo.test.Quiet", util::LogLevelWarn, "excluded by the file");
  manager.append("nubo.test.Config", util::LogLevelWarn, "two");
  const std::string printedSecond = again.stop();
  EXPECT_EQ(printedSecond, "");  // warnings go to the standard error

  EXPECT_EQ(lines(path("first.log")), 1u);
  const std::vector<std::string> written = util::read_all_lines(path("second.log"));
  ASSERT_EQ(written.size(), 2u);
  EXPECT_NE(written[0].find("[nubo.included.Part] [INFO] included"), std::string::npos);
  EXPECT_NE(written[1].find("[nubo.test.Config] [WARN] two"), std::string::npos);
}

TEST_F(LogConfigTest, FileSettingsReachTheFileSinks) {
  ASSERT_TRUE(util::write_all_text(path("kept.log"), "earlier\n"));
  ASSERT_TRUE(util::write_all_text(path("continued.log"), "earlier\n"));
  util::LogManager manager;
  util::LogConfig config;
  config.console.level = util::LogLevelFatal;
  util::FileLogAppenderConfig backedUp = fileConfig(path("kept.log"), util::LogLevelInfo);
  // With append off and backup on, the old content moves to kept.log.1 and kept.log restarts with
  // one line. continued.log keeps its "earlier" line and gains one, which makes two.
  backedUp.append = false;
  backedUp.backupExisting = true;
  config.files.push_back(backedUp);
  config.files.push_back(fileConfig(path("continued.log"), util::LogLevelInfo));
  manager.configWith(config, "");
  manager.append("nubo.test.Config", util::LogLevelInfo, "now");

  EXPECT_EQ(util::read_all_text(path("kept.log.1")), "earlier\n");
  EXPECT_EQ(lines(path("kept.log")), 1u);
  EXPECT_EQ(lines(path("continued.log")), 2u);
}

TEST_F(LogConfigTest, PublishersFollowTheSettingsOrTheComponentName) {
  const std::string component = unique("component");
  const std::string debugTopic = unique("debug");
  const std::string warnTopic = unique("warn");
  util::LogConfig config;
  // The three blocks share this configuration. The first two need its publisher list empty and the
  // third fills it, so the order of the blocks matters.
  config.level = util::LogLevelDebug;
  config.console.level = util::LogLevelFatal;

  // No settings and no name: no publisher at all.
  {
    util::LogManager manager;
    manager.configWith(config, "");
    // The default topic is the component name followed by "/log_message"; with no name, this is
    // what would remain of it.
    EXPECT_EQ(subscribe("/log_message"), -1);
  }

  // No settings: one publisher at info on the component's topic.
  {
    util::LogManager manager;
    manager.configWith(config, component);
    const int subscription = subscribe(component + "/log_message");
    ASSERT_GE(subscription, 0);
    manager.append("nubo.test.Config", util::LogLevelDebug, "debug");
    manager.append("nubo.test.Config", util::LogLevelInfo, "info");
    EXPECT_EQ(read(subscription), std::vector<std::string>{"info"});
  }

  // Settings: one publisher each, with their levels and lists, and no
  // default one whatever the name.
  {
    const std::string otherComponent = unique("other");
    util::LogManager manager;
    config.publishers.push_back(publisherConfig(debugTopic, util::LogLevelDebug));
    config.publishers.push_back(publisherConfig(warnTopic, util::LogLevelWarn));
    config.publishers.back().includeSources = {"nubo.test.Loud"};
    manager.configWith(config, otherComponent);
    EXPECT_EQ(subscribe(otherComponent + "/log_message"), -1);
    const int debugSubscription = subscribe(debugTopic);
    const int warnSubscription = subscribe(warnTopic);
    ASSERT_GE(debugSubscription, 0);
    ASSERT_GE(warnSubscription, 0);
    manager.append("nubo.test.Config", util::LogLevelDebug, "debug");
    manager.append("nubo.test.Loud", util::LogLevelDebug, "loud");
    manager.append("nubo.test.Config", util::LogLevelWarn, "warn");
    // The debug topic gets the three records in order. The warn topic takes "loud" because its
    // source is included, drops "debug" for its level and takes "warn" at its own level.
    EXPECT_EQ(read(debugSubscription), (std::vector<std::string>{"debug", "loud", "warn"}));
    EXPECT_EQ(read(warnSubscription), (std::vector<std::string>{"loud", "warn"}));
  }
}

TEST_F(LogConfigTest, UpdateExchangesOnlyThePublisherSinks) {
  const std::string keptTopic = unique("kept");
  const std::string droppedTopic = unique("dropped");
  const std::string addedTopic = unique("added");
  util::LogManager manager;
  util::LogConfig config;
  config.console.level = util::LogLevelFatal;
  config.files.push_back(fileConfig(path("file.log"), util::LogLevelInfo));
  config.publishers.push_back(publisherConfig(keptTopic, util::LogLevelInfo));
  config.publishers.push_back(publisherConfig(droppedTopic, util::LogLevelInfo));
  manager.configWith(config, "");
  const int kept = subscribe(keptTopic);
  const int dropped = subscribe(droppedTopic);
  // No publisher has made this topic subscribable yet.
  const int added = subscribe(addedTopic);
  EXPECT_EQ(added, -1);

  // Keep one topic, drop the other, add a new one and a second sink on the
  // kept topic, which then publishes each record twice.
  manager.updateDiagnosisPublisherAppenders({publisherConfig(addedTopic, util::LogLevelInfo),
                                             publisherConfig(keptTopic, util::LogLevelInfo)},
                                            {keptTopic}, unique("ignored"));
  // The earlier attempt gave no usable id, so the test subscribes again now that the topic has a
  // publisher.
  const int addedNow = subscribe(addedTopic);
  ASSERT_GE(addedNow, 0);
  manager.append("nubo.test.Config", util::LogLevelInfo, "after update");
  // One copy comes from the kept sink and one from the new sink on the same topic; neither
  // replaces the other.
  EXPECT_EQ(read(kept), (std::vector<std::string>{"after update", "after update"}));
  EXPECT_EQ(read(dropped), std::vector<std::string>{});
  EXPECT_EQ(read(addedNow), std::vector<std::string>{"after update"});

  // An empty keep list removes every publisher; the file sink stays.
  manager.updateDiagnosisPublisherAppenders({}, {}, "");
  // The reads above emptied both queues, so empty results below mean that this record was not
  // published.
  manager.append("nubo.test.Config", util::LogLevelInfo, "publishers gone");
  EXPECT_EQ(read(kept), std::vector<std::string>{});
  EXPECT_EQ(read(addedNow), std::vector<std::string>{});
  const std::vector<std::string> written = util::read_all_lines(path("file.log"));
  ASSERT_EQ(written.size(), 2u);
  EXPECT_NE(written[1].find("publishers gone"), std::string::npos);
}

TEST_F(LogConfigTest, ConfiguringTheDefaultManagerWarnsThroughItsPreviousSinks) {
  const boost::shared_ptr<util::LogManager> manager = util::LogManager::defaultManager();
  // The capture has to be in place before configWith, because the warning travels through the
  // sinks the manager has then, not through those being built.
  ScopedLogCapture capture;
  util::LogConfig config;
  config.console.level = util::LogLevelFatal;
  config.console.excludeSources = {"nubo"};
  // A regular file stands where a directory is needed, so creating "sub" below it fails and
  // produces the warning.
  ASSERT_TRUE(util::write_all_text(path("not-a-directory"), "x"));
  config.files.push_back(fileConfig(path("not-a-directory/sub/x.log"), util::LogLevelInfo));
  config.publishers.push_back(publisherConfig(unique("default"), util::LogLevelInfo));
  // The file sink warns while the configuration is being built; with the
  // manager's lock held that warning would deadlock.
  manager->configWith(config, "");
  EXPECT_EQ(capture->count(LogCapture::with(
                "nubo.system.util.log", util::LogLevelWarn,
                "Failed to create log file path " + path("not-a-directory/sub") + " .")),
            1u);

  // Leave the default manager as a new one is: level info, no lists, no sinks.
  manager->configWith(util::LogConfig(), "");
  // Clearing comes last because configWith installs sinks of its own; in the other order they
  // would stay in the process-wide manager and affect later tests.
  manager->clearAppenders();
}

TEST_F(LogConfigTest, ConveniencesAddDebugLevelSinks) {
  // This line has to survive as the first one, which shows that addFileAppender with a path alone
  // appends.
  ASSERT_TRUE(util::write_all_text(path("convenient.log"), "earlier\n"));
  util::LogManager manager;
  manager.addFileAppender(path("convenient.log"));
  manager.addConsoleAppender();

  StdoutCapture console;
  console.start();
  // The manager itself stays at info.
  manager.append("nubo.test.Config", util::LogLevelDebug, "debug");
  manager.append("nubo.test.Config", util::LogLevelInfo, "info");
  const std::string printed = console.stop();
  EXPECT_EQ(occurrences(printed, "[nubo.test.Config] [INFO] info"), 1u) << printed;
  EXPECT_EQ(printed.find("debug"), std::string::npos);

  const std::vector<std::string> written = util::read_all_lines(path("convenient.log"));
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0], "earlier");
  EXPECT_NE(written[1].find("[nubo.test.Config] [INFO] info"), std::string::npos);
}
