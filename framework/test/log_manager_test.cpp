/*
 * Sends records through log managers into recording sinks and checks which ones arrive, where, in
 * what order and with what contents. LogManager::append applies the manager's level and source
 * lists, then hands the record to the sinks, and each sink's append filters again before append_
 * stores it. The first two tests check the layers below on their own: the dotted source matching
 * and a single sink's filter. Tests that need a manager build their own, so no state passes from
 * one to the next.
 */
#include "system/util/log_manager.h"

#include <functional>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/thread/lock_guard.hpp>
#include <boost/weak_ptr.hpp>
#include <gtest/gtest.h>

#include "system/util/log_appender.h"

namespace nubo { namespace system { namespace util {

// Reaches the manager's own filters and lock, which only the log
// configuration changes otherwise.
struct LogManagerTestAccess {
  // Replaces all three filters in one step under the lock; two empty lists clear both. Exclude
  // comes before include, and swapped arguments would still compile.
  static void setFilters(LogManager& manager, LogLevel level, std::vector<std::string> exclude,
                         std::vector<std::string> include) {
    boost::lock_guard<boost::mutex> lock(manager.mutex_);
    manager.level_ = level;
    manager.excludeSources_ = exclude;
    manager.includeSources_ = include;
  }
  // Probes with try_lock, which returns at once, so a sink can call it without hanging when the
  // mutex is held. The answer is a snapshot that holds only while no other thread uses the
  // manager.
  static bool isUnlocked(LogManager& manager) {
    if (!manager.mutex_.try_lock()) return false;
    manager.mutex_.unlock();
    return true;
  }
};

}}}  // namespace nubo::system::util

namespace util = nubo::system::util;
using util::LogAppender;
using util::LogData;
using util::LogLevel;
using util::LogManager;
using util::LogManagerTestAccess;

namespace {

typedef boost::shared_ptr<const LogData> Record;

// Keeps the records it is given (single-threaded tests only) and runs an
// optional hook for each.
class RecordingSink : public LogAppender {
public:
  explicit RecordingSink(LogLevel level, std::function<void(const Record&)> hook = nullptr)
      : LogAppender(level), hook_(hook) {}
  std::vector<Record> got;

  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const Record& r : got) out.push_back(r->stringOfLog);
    return out;
  }

protected:
  // Reached through append, after the sink's own filter has let the record pass. The record is
  // stored before the hook runs, so when a hook logs again the outer record stays ahead: "first",
  // then "nested" in SinksRunOutsideTheLock.
  void append_(const Record& data) override {
    got.push_back(data);
    if (hook_) hook_(data);
  }

private:
  std::function<void(const Record&)> hook_;
};

// Expected lists are written as (Texts{...}) in parentheses, because the preprocessor would
// otherwise split the braces at their commas into extra macro arguments.
typedef std::vector<std::string> Texts;

}  // namespace

// An entry covers a source that equals it or continues it with a dot. "nubo.system" has 11
// characters, so in "nubo.systemio.FileStream" the next one is 'i' and the match fails. An empty
// entry follows the same rule and is no wildcard: it covers "" and ".a" but not "a". An empty list
// covers nothing, not even the empty source.
TEST(LogSourceMatching, EntryCoversItselfAndDottedDescendants) {
  const struct {
    std::vector<std::string> entries;
    const char* source;
    bool covered;
  } cases[] = {
      {{"nubo.system"}, "nubo.system", true},
      {{"nubo.system"}, "nubo.system.io.FileStream", true},
      {{"nubo.system"}, "nubo.system.", true},
      {{"nubo.system"}, "nubo.systemio.FileStream", false},
      {{"nubo.system"}, "nubo.systems", false},
      {{"nubo.system"}, "nubo", false},
      {{"nubo.system"}, "xnubo.system", false},
      {{"nubo.system"}, "", false},
      {{""}, "", true},
      {{""}, ".a", true},
      {{""}, "a", false},
      {{""}, "nubo.system", false},
      {{}, "a", false},
      {{}, "", false},
      {{"a.b", "c"}, "c.d", true},
      {{"a.b", "c"}, "a.b.c", true},
      {{"a.b", "c"}, "a", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.covered, util::logSourceListCovers(c.entries, c.source))
        << "source \"" << c.source << "\"";
  }
}

TEST(LogAppenderFilter, IncludedSourcesPassLevelAndExcludes) {
  RecordingSink sink(util::LogLevelWarn);
  EXPECT_EQ(util::LogLevelWarn, sink.getLogLevel());
  EXPECT_TRUE(sink.excludeSources().empty());
  EXPECT_TRUE(sink.includeSources().empty());
  sink.excludeSources().push_back("nubo.system");
  sink.includeSources().push_back("nubo.system.io");

  EXPECT_TRUE(sink.isExcluded("a", util::LogLevelInfo));
  EXPECT_FALSE(sink.isExcluded("a", util::LogLevelWarn));
  EXPECT_TRUE(sink.isExcluded("nubo.system.x", util::LogLevelFatal));
  EXPECT_TRUE(sink.isIncluded("nubo.system.io.FileStream"));
  EXPECT_FALSE(sink.isIncluded("nubo.system"));

  // Against level warn, exclude "nubo.system" and include "nubo.system.io": "a" fails at info and
  // passes at warn; "nubo.system.x" is excluded even at fatal; the FileStream record passes at
  // debug because the include overrides both level and exclude; "nubo.system.iox" is not under the
  // include, since 'x' is not a dot, and so stays excluded.
  const struct {
    const char* source;
    LogLevel level;
  } records[] = {{"a", util::LogLevelInfo},
                 {"a", util::LogLevelWarn},
                 {"nubo.system.x", util::LogLevelFatal},
                 {"nubo.system.io.FileStream", util::LogLevelDebug},
                 {"nubo.system.iox", util::LogLevelError}};
  for (const auto& r : records) {
    sink.append(boost::make_shared<LogData>(r.source, r.level, r.source));
  }
  EXPECT_EQ((Texts{"a", "nubo.system.io.FileStream"}), sink.texts());

  sink.setLogLevel(util::LogLevelDebug);
  EXPECT_EQ(util::LogLevelDebug, sink.getLogLevel());
  EXPECT_FALSE(sink.isExcluded("a", util::LogLevelDebug));
}

TEST(LogManagerFilter, RecordNoSinkTakesIsDropped) {
  LogManager manager;
  // No sink: everything is excluded.
  for (int level = util::LogLevelDebug; level <= util::LogLevelFatal; ++level) {
    EXPECT_TRUE(manager.isExcluded("a", static_cast<LogLevel>(level)));
  }
  EXPECT_FALSE(manager.isIncluded("a"));

  auto warn = boost::make_shared<RecordingSink>(util::LogLevelWarn);
  manager.addAppender(warn);
  EXPECT_TRUE(manager.isExcluded("a", util::LogLevelInfo));
  EXPECT_FALSE(manager.isExcluded("a", util::LogLevelWarn));
  manager.append("a", util::LogLevelInfo, "info");
  manager.append("a", util::LogLevelWarn, "warn");
  EXPECT_EQ((Texts{"warn"}), warn->texts());

  // The manager's own level (info) holds even for a debug sink.
  auto debug = boost::make_shared<RecordingSink>(util::LogLevelDebug);
  manager.addAppender(debug);
  manager.append("a", util::LogLevelDebug, "debug");
  manager.append("a", util::LogLevelInfo, "info");
  EXPECT_EQ((Texts{"warn"}), warn->texts());
  EXPECT_EQ((Texts{"info"}), debug->texts());
}

TEST(LogManagerFilter, SinkIncludeReachesOnlyThatSink) {
  LogManager manager;
  auto including = boost::make_shared<RecordingSink>(util::LogLevelError);
  including->includeSources().push_back("nubo.robot_platforms");
  auto plain = boost::make_shared<RecordingSink>(util::LogLevelError);
  manager.addAppender(including);
  manager.addAppender(plain);

  const std::string source = "nubo.robot_platforms.CorvantaCorePlatform";
  EXPECT_TRUE(manager.isIncluded(source));
  // Both answers are true at once: the level excludes the record and the sink's include overrides
  // that. A caller that asked isExcluded alone would lose the record appended next.
  EXPECT_TRUE(manager.isExcluded(source, util::LogLevelDebug));
  manager.append(source, util::LogLevelDebug, "debug");
  manager.append("other", util::LogLevelDebug, "other");
  manager.append(source, util::LogLevelError, "error");
  EXPECT_EQ((Texts{"debug", "error"}), including->texts());
  EXPECT_EQ((Texts{"error"}), plain->texts());
}

TEST(LogManagerFilter, ManagerListsAndLevel) {
  LogManager manager;
  auto debug = boost::make_shared<RecordingSink>(util::LogLevelDebug);
  auto warn = boost::make_shared<RecordingSink>(util::LogLevelWarn);
  warn->includeSources().push_back("quiet.loud");
  manager.addAppender(debug);
  manager.addAppender(warn);
  LogManagerTestAccess::setFilters(manager, util::LogLevelInfo, {"quiet", "nubo.system"}, {"dbg"});

  // Included by the manager: passes below its level; each sink applies its own.
  manager.append("dbg.x", util::LogLevelDebug, "dbg");
  // Excluded by the manager, although both sinks would take it.
  manager.append("quiet.a", util::LogLevelError, "quiet");
  manager.append("nubo.system.io.FileStream", util::LogLevelError, "FileStream");
  manager.append("nubo.system", util::LogLevelError, "system");
  manager.append("nubo.systemx", util::LogLevelError, "systemx");
  // A sink's include passes the manager, and then every sink filters alone.
  manager.append("quiet.loud", util::LogLevelInfo, "loud");
  // "dbg" is a debug record, so the warn sink refuses it. "loud" is info, below warn, and reaches
  // that sink through its own include "quiet.loud"; the debug sink takes it by level.
  EXPECT_EQ((Texts{"dbg", "systemx", "loud"}), debug->texts());
  EXPECT_EQ((Texts{"systemx", "loud"}), warn->texts());

  // Empty lists drop the earlier exclusions, leaving the level to decide: warn is now stopped by
  // the manager although both sinks would take it.
  LogManagerTestAccess::setFilters(manager, util::LogLevelError, {}, {});
  manager.append("a", util::LogLevelWarn, "warn");
  manager.append("a", util::LogLevelError, "error");
  EXPECT_EQ((Texts{"dbg", "systemx", "loud", "error"}), debug->texts());
}

TEST(LogManagerDelivery, OneSharedRecordForEverySinkInOrder) {
  LogManager manager;
  std::vector<int> order;
  auto first = boost::make_shared<RecordingSink>(util::LogLevelDebug,
                                                 [&order](const Record&) { order.push_back(1); });
  auto second = boost::make_shared<RecordingSink>(util::LogLevelDebug,
                                                  [&order](const Record&) { order.push_back(2); });
  manager.addAppender(first);
  manager.addAppender(second);
  manager.addAppender(boost::shared_ptr<LogAppender>());  // ignored
  manager.append("s", util::LogLevelInfo, std::string("shared"));
  ASSERT_EQ(1u, first->got.size());
  ASSERT_EQ(1u, second->got.size());
  // Equal addresses show that the record is built once and shared, not copied for each sink.
  EXPECT_EQ(first->got[0].get(), second->got[0].get());
  EXPECT_EQ((std::vector<int>{1, 2}), order);

  // Added twice: twice per record; removing removes every entry.
  manager.addAppender(first);
  manager.append("s", util::LogLevelInfo, "twice");
  EXPECT_EQ((Texts{"shared", "twice", "twice"}), first->texts());
  manager.removeAppender(first);
  manager.append("s", util::LogLevelInfo, "gone");
  EXPECT_EQ(3u, first->got.size());
  EXPECT_EQ((Texts{"shared", "twice", "gone"}), second->texts());
  manager.removeAppender(first);  // not there: no effect
  manager.clearAppenders();
  manager.append("s", util::LogLevelInfo, "none");
  EXPECT_EQ(3u, second->got.size());
  EXPECT_TRUE(manager.isExcluded("s", util::LogLevelFatal));
}

TEST(LogManagerDelivery, TextAndJsonRecords) {
  LogManager manager;
  auto sink = boost::make_shared<RecordingSink>(util::LogLevelInfo);
  manager.addAppender(sink);

  manager.append("s", util::LogLevelInfo, "abcdef", 3u);
  // Null text, with or without a length, gives an empty record that is still delivered; the length
  // 4 is not read through the null pointer.
  manager.append("s", util::LogLevelInfo, static_cast<const char*>(nullptr));
  manager.append("s", util::LogLevelInfo, static_cast<const char*>(nullptr), 4u);
  manager.append("s", util::LogLevelInfo, std::string("a\0b", 3));
  EXPECT_EQ((Texts{"abc", "", "", std::string("a\0b", 3)}), sink->texts());
  for (const Record& r : sink->got) {
    EXPECT_FALSE(r->isJsonLog);
    EXPECT_EQ(LogData::s_spNullJsonLog.get(), r->jsonOfLog.get());
    EXPECT_EQ("s", r->logSource);
    EXPECT_EQ(util::LogLevelInfo, r->logLevel);
  }
  sink->got.clear();

  // The manager takes the JSON value through a reference to the caller's pointer and empties that
  // pointer only if it accepts the record, so the caller must test it before using it again.
  std::unique_ptr<Json::Value> payload = util::makeUniqueJsonLog();
  (*payload)["k"] = "v";
  manager.append("s", util::LogLevelDebug, payload);  // dropped: stays with the caller
  ASSERT_TRUE(payload);
  EXPECT_TRUE(sink->got.empty());
  const Json::Value* raw = payload.get();
  manager.append("s", util::LogLevelWarn, payload);
  EXPECT_FALSE(payload);
  ASSERT_EQ(1u, sink->got.size());
  EXPECT_TRUE(sink->got[0]->isJsonLog);
  EXPECT_EQ(raw, sink->got[0]->jsonOfLog.get());
  EXPECT_EQ("{\"k\":\"v\"}", sink->got[0]->stringOfLog);
  EXPECT_EQ(util::LogLevelWarn, sink->got[0]->logLevel);

  std::unique_ptr<Json::Value> empty;
  manager.append("s", util::LogLevelWarn, empty);
  EXPECT_EQ(1u, sink->got.size());
}

TEST(LogManagerDelivery, SinksRunOutsideTheLock) {
  LogManager manager;
  bool unlocked = false;
  // The hook runs again for the record it logs itself; without this flag it would recurse without
  // end.
  bool nested = false;
  // Declared before it is filled so that the hook can capture it by reference and find the
  // finished sink when it runs; a copy captured at creation would be empty.
  boost::shared_ptr<RecordingSink> self;
  self = boost::make_shared<RecordingSink>(util::LogLevelDebug, [&](const Record&) {
    if (nested) return;
    nested = true;
    unlocked = LogManagerTestAccess::isUnlocked(manager);
    if (!unlocked) return;                              // calling back would deadlock
    manager.append("s", util::LogLevelInfo, "nested");  // a sink that logs itself
    manager.removeAppender(self);
  });
  manager.addAppender(self);
  manager.append("s", util::LogLevelInfo, "first");
  manager.append("s", util::LogLevelInfo, "after removal");
  EXPECT_TRUE(unlocked) << "a sink was called with the manager's mutex held";
  EXPECT_EQ((Texts{"first", "nested"}), self->texts());
}

TEST(LogManagerDelivery, SinkRemovedDuringDeliveryStillGetsThatRecord) {
  LogManager manager;
  Texts seenByVictim;
  boost::weak_ptr<LogAppender> victim;
  // Has to be added first, so that it removes the victim while the same record is still on its way
  // there. On the second record victim.lock() gives an empty pointer, which removeAppender has to
  // accept.
  auto remover = boost::make_shared<RecordingSink>(
      util::LogLevelDebug, [&](const Record&) { manager.removeAppender(victim.lock()); });
  manager.addAppender(remover);
  {
    auto sink = boost::make_shared<RecordingSink>(
        util::LogLevelDebug, [&](const Record& r) { seenByVictim.push_back(r->stringOfLog); });
    victim = sink;
    manager.addAppender(sink);
  }  // from here on the manager holds the only reference

  manager.append("s", util::LogLevelInfo, "first");
  EXPECT_EQ((Texts{"first"}), seenByVictim);
  // The removal left the running delivery as the sink's last owner, and that reference has to be
  // gone once append returns.
  EXPECT_TRUE(victim.expired()) << "the removed sink outlived the delivery";
  manager.append("s", util::LogLevelInfo, "second");
  EXPECT_EQ((Texts{"first"}), seenByVictim);
  EXPECT_EQ((Texts{"first", "second"}), remover->texts());
}
