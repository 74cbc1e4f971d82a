// The free log functions, LogScope and the default log manager.
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>
#include <gtest/gtest.h>

#include "log_capture.h"
#include "system/util/log.h"
#include "system/util/log_manager.h"
#include "system/util/log_scope.h"

namespace util = nubo::system::util;
using nubo::testing::CapturedLog;
using nubo::testing::LogCapture;
using nubo::testing::ScopedLogCapture;
using util::LogLevel;
using util::LogManager;
using util::LogScope;

namespace {

// Selects by plain text prefix, not by dotted name: "test.scope" selects "test.scope.a" but would
// select "test.scopes" too. A source shorter than the prefix compares unequal and is left out.
std::vector<CapturedLog> recordsFrom(const LogCapture& capture, const std::string& prefix) {
  std::vector<CapturedLog> out;
  for (const CapturedLog& r : capture.records()) {
    if (r.source.compare(0, prefix.size(), prefix) == 0) out.push_back(r);
  }
  return out;
}

// The size is asserted first because the loop indexes both lists by want's size. A failed ASSERT
// leaves just this helper, so the calling test goes on after it.
void expectRecords(const std::vector<CapturedLog>& got, const std::vector<CapturedLog>& want) {
  ASSERT_EQ(want.size(), got.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(want[i].source, got[i].source) << i;
    EXPECT_EQ(want[i].level, got[i].level) << i;
    EXPECT_EQ(want[i].text, got[i].text) << i;
  }
}

// Lets the compiler check the arguments: 3 is the position of the format string, 4 that of the
// first variable argument. GCC does not accept the attribute here on a definition, hence the
// separate declaration.
void viaVlog(const char* source, LogLevel level, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void viaVlog(const char* source, LogLevel level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  util::vlog(source, level, format, args);
  va_end(args);
}

void viaVwarn(const char* source, const char* format, ...) __attribute__((format(printf, 2, 3)));
void viaVwarn(const char* source, const char* format, ...) {
  va_list args;
  va_start(args, format);
  util::vwarn_out(source, format, args);
  va_end(args);
}

void viaScopeVerror(LogScope& scope, const char* format, ...) __attribute__((format(printf, 2, 3)));
void viaScopeVerror(LogScope& scope, const char* format, ...) {
  va_list args;
  va_start(args, format);
  scope.verror_out(format, args);
  va_end(args);
}

// A page that cannot be read: formatting it with %s crashes the process, so a
// record that reaches the formatter is seen at once.
const char* unreadableText() {
  const long page = sysconf(_SC_PAGESIZE);
  // PROT_NONE reserves the address but forbids access, so the pointer can be passed around freely
  // and only reading through it raises a signal. The page goes when the child process ends.
  void* p = mmap(nullptr, static_cast<size_t>(page), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) {
    std::perror("mmap");
    // A status of its own, 90, keeps a failed setup apart from a failed check, which returns 1;
    // the parent's message shows the number.
    std::exit(90);
  }
  return static_cast<const char*>(p);
}

// Stands in for the gtest macros, whose failures would be recorded in the child's memory and lost
// to the parent. A failed check returns 1 from the enclosing function, so the macro fits only
// functions that return int, and that value becomes the child's exit status. The message goes to
// stderr, which is unbuffered, because _exit flushes nothing.
#define CHILD_CHECK(condition)                                                           \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      return 1;                                                                          \
    }                                                                                    \
  } while (0)

// Scenarios that need the process-wide log state as it is before anything has
// logged. Each runs in its own child process, forked before the first test
// starts (see PristineLogState), and exits with 0 when all its checks hold.
int childInstallsBeforeLogging() {
  boost::shared_ptr<LogManager> mine = boost::make_shared<LogManager>();
  LogManager::initSetDefaultManager(mine);
  CHILD_CHECK(LogManager::defaultManager() == mine);
  LogManager::initSetDefaultManager(boost::make_shared<LogManager>());
  CHILD_CHECK(LogManager::defaultManager() == mine);

  auto capture = boost::make_shared<LogCapture>(util::LogLevelInfo);
  // The sink is added to mine directly, so the record it receives shows that the free functions
  // log through the installed manager.
  mine->addAppender(capture);
  util::warn_out("child.install", "to %s", "mine");
  CHILD_CHECK(capture->count(LogCapture::with("child.install", util::LogLevelWarn, "to mine")) ==
              1);
  return 0;
}

int childIgnoresInstallAfterLogging() {
  // No sink exists, so this record is dropped, yet logging it is enough to fix the default manager
  // for the process.
  util::info_out("child.ignore", "first record");
  boost::shared_ptr<LogManager> late = boost::make_shared<LogManager>();
  LogManager::initSetDefaultManager(late);
  const boost::shared_ptr<LogManager> current = LogManager::defaultManager();
  CHILD_CHECK(current && current != late);
  CHILD_CHECK(current == LogManager::defaultManager());
  return 0;
}

int childIgnoresInstallAfterDefaultManagerCall() {
  const boost::shared_ptr<LogManager> first = LogManager::defaultManager();
  LogManager::initSetDefaultManager(boost::make_shared<LogManager>());
  CHILD_CHECK(LogManager::defaultManager() == first);
  LogManager::initSetDefaultManager(boost::shared_ptr<LogManager>());
  CHILD_CHECK(LogManager::defaultManager() == first);
  return 0;
}

int childDropsBeforeFormatting() {
  const char* bad = unreadableText();
  const std::string source = "child.format";

  // Untouched default manager: level info, no sinks; nothing is formatted.
  const boost::shared_ptr<LogManager> manager = LogManager::defaultManager();
  for (int level = util::LogLevelDebug; level <= util::LogLevelFatal; ++level) {
    CHILD_CHECK(manager->isExcluded(source, static_cast<LogLevel>(level)));
  }
  // A call that formatted its arguments would read the page and kill the child, which succeeded()
  // then reports as a death by signal. Getting past these calls is therefore the check itself.
  util::debug_out(source.c_str(), "%s", bad);
  util::info_out(source.c_str(), "%s", bad);
  util::warn_out(source.c_str(), "%s", bad);
  util::error_out(source.c_str(), "%s", bad);
  util::fatal_out(source.c_str(), "%s", bad);
  util::log(source.c_str(), util::LogLevelFatal, "%s", bad);
  viaVlog(source.c_str(), util::LogLevelFatal, "%s", bad);
  LogScope scope(source);
  scope.debug_out("%s", bad);
  scope.info_out("%s", bad);
  scope.warn_out("%s", bad);
  scope.error_out("%s", bad);
  scope.fatal_out("%s", bad);
  scope.log(util::LogLevelFatal, "%s", bad);
  // One payload serves both calls, because a refused record leaves it with the caller; each check
  // fails if the call before it took the value.
  std::unique_ptr<Json::Value> payload = util::makeUniqueJsonLog();
  util::fatal_out(source, payload);
  CHILD_CHECK(payload);
  scope.log(util::LogLevelFatal, payload);
  CHILD_CHECK(payload);

  // A sink at error: a warn record is refused by every sink, so it is not
  // formatted either; an error record is.
  auto capture = boost::make_shared<LogCapture>(util::LogLevelError);
  capture->includeSources().push_back("child.format.included");
  manager->addAppender(capture);
  util::warn_out(source.c_str(), "%s", bad);
  scope.warn_out("%s", bad);
  // With a sink attached, the manager no longer refuses everything. This source is not under the
  // include "child.format.included", so at debug it is still dropped before formatting.
  util::debug_out("child.format.other", "%s", bad);
  util::error_out(source.c_str(), "%s", "formatted");
  util::debug_out("child.format.included", "%s", "included");
  const std::vector<CapturedLog> got = capture->records();
  CHILD_CHECK(got.size() == 2);
  CHILD_CHECK(got[0].text == "formatted" && got[0].level == util::LogLevelError);
  CHILD_CHECK(got[1].text == "included" && got[1].level == util::LogLevelDebug);
  return 0;
}

// Each value before kScenarioCount indexes both kScenarios and g_scenarioStatus, so a new scenario
// needs its function at the same place in the table and one more -1 in the status list. A left-out
// status would start as 0, which reads as success for a child that did not run; a left-out
// function would be a null pointer called in the child.
enum Scenario {
  kInstallBeforeLogging,
  kInstallAfterLogging,
  kInstallAfterDefaultManagerCall,
  kDropBeforeFormatting,
  kScenarioCount
};

int (*const kScenarios[kScenarioCount])() = {
    &childInstallsBeforeLogging,
    &childIgnoresInstallAfterLogging,
    &childIgnoresInstallAfterDefaultManagerCall,
    &childDropsBeforeFormatting,
};

// The wait status of each scenario's child; -1 when it did not run.
int g_scenarioStatus[kScenarioCount] = {-1, -1, -1, -1};

// Runs every scenario in a child forked from the test process before any test
// has run, so no test order can have touched the default log manager yet.
// (Re-running the binary, as "threadsafe" death tests do, is not possible
// where the tests run under a user-mode emulator.) A child that hangs is
// ended by an alarm.
class PristineLogState : public ::testing::Environment {
public:
  void SetUp() override {
    if (!anyDefaultLogManagerTestRuns()) return;
    for (int i = 0; i < kScenarioCount; ++i) {
      // Text still buffered at the fork would be copied into the child and could be printed twice,
      // for instance when unreadableText leaves through std::exit, which flushes.
      std::fflush(stdout);
      std::fflush(stderr);
      const pid_t pid = fork();
      if (pid == 0) {
        // Without this a hung child would block the parent in waitpid. SIGALRM ends it after 120
        // seconds and shows up as a death by signal.
        alarm(120);
        // _exit skips the exit handlers and static destructors inherited from the parent, and
        // keeps the child from returning into the test run.
        _exit(kScenarios[i]());
      }
      int status = -1;
      // The test for a failed fork comes first, since waitpid with a pid of -1 would wait for any
      // child. Either failure is stored as -1, the same as not run.
      if (pid < 0 || waitpid(pid, &status, 0) != pid) status = -1;
      g_scenarioStatus[i] = status;
    }
  }

private:
  // Spares the forks in runs that filter these tests out.
  static bool anyDefaultLogManagerTestRuns() {
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
      const ::testing::TestSuite& suite = *unit.GetTestSuite(i);
      // Has to match the suite name in the TEST lines below. If it differed, no child would be
      // forked and those tests would fail with "the child could not be run".
      if (std::string(suite.name()) != "DefaultLogManager") continue;
      for (int j = 0; j < suite.total_test_count(); ++j) {
        if (suite.GetTestInfo(j)->should_run()) return true;
      }
    }
    return false;
  }
};

::testing::Environment* const g_pristineLogState =
    ::testing::AddGlobalTestEnvironment(new PristineLogState);

::testing::AssertionResult succeeded(Scenario scenario) {
  // The value -1 is a marker and not a real wait status, so it is tested before the wait macros
  // are applied. Success takes a normal exit with code 0; the other outcomes each get a message of
  // their own.
  const int status = g_scenarioStatus[scenario];
  if (status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    return ::testing::AssertionSuccess();
  }
  if (status == -1) return ::testing::AssertionFailure() << "the child could not be run";
  if (WIFSIGNALED(status)) {
    return ::testing::AssertionFailure() << "the child died of signal " << WTERMSIG(status);
  }
  return ::testing::AssertionFailure() << "the child exited with " << WEXITSTATUS(status)
                                       << " (its message is on the error stream)";
}

}  // namespace

TEST(DefaultLogManager, InstalledManagerBecomesTheDefaultBeforeAnyLogging) {
  EXPECT_TRUE(succeeded(kInstallBeforeLogging));
}

TEST(DefaultLogManager, InstallAfterLoggingHasNoEffect) {
  EXPECT_TRUE(succeeded(kInstallAfterLogging));
  EXPECT_TRUE(succeeded(kInstallAfterDefaultManagerCall));
}

TEST(DefaultLogManager, DroppedRecordsAreNeverFormatted) {
  EXPECT_TRUE(succeeded(kDropBeforeFormatting));
}

TEST(LogFunctions, FreeFunctionsLogAtTheirLevels) {
  const std::string source = "test.free.levels";
  ScopedLogCapture capture(util::LogLevelDebug, {source});
  const char* s = source.c_str();
  util::debug_out(s, "debug %d", 0);
  util::info_out(s, "info %s", "1");
  util::warn_out(s, "warn %u", 2u);
  util::error_out(s, "error %c", '3');
  util::fatal_out(s, "fatal %.1f", 4.0);
  util::log(s, util::LogLevelWarn, "log %05d", 42);
  viaVlog(s, util::LogLevelError, "vlog %s-%d", "x", 7);
  viaVwarn(s, "vwarn %x", 255u);
  util::info_out(s, "plain 100%%");
  expectRecords(recordsFrom(*capture, source), {{source, util::LogLevelDebug, "debug 0"},
                                                {source, util::LogLevelInfo, "info 1"},
                                                {source, util::LogLevelWarn, "warn 2"},
                                                {source, util::LogLevelError, "error 3"},
                                                {source, util::LogLevelFatal, "fatal 4.0"},
                                                {source, util::LogLevelWarn, "log 00042"},
                                                {source, util::LogLevelError, "vlog x-7"},
                                                {source, util::LogLevelWarn, "vwarn ff"},
                                                {source, util::LogLevelInfo, "plain 100%"}});
}

TEST(LogFunctions, JsonRecords) {
  const std::string source = "test.free.json";
  ScopedLogCapture capture(util::LogLevelDebug, {source});
  // Each name below is overloaded for formatted text and for JSON; converting to this pointer type
  // picks the JSON one. The non-const reference lets the function take the payload and leave the
  // pointer empty.
  typedef void (*JsonOut)(const std::string&, std::unique_ptr<Json::Value>&);
  const struct {
    JsonOut out;
    LogLevel level;
  } cases[] = {{&util::debug_out, util::LogLevelDebug},
               {&util::info_out, util::LogLevelInfo},
               {&util::warn_out, util::LogLevelWarn},
               {&util::error_out, util::LogLevelError},
               {&util::fatal_out, util::LogLevelFatal}};
  std::vector<CapturedLog> want;
  for (const auto& c : cases) {
    std::unique_ptr<Json::Value> payload = util::makeUniqueJsonLog();
    (*payload)["level"] = static_cast<int>(c.level);
    c.out(source, payload);
    EXPECT_FALSE(payload);
    want.push_back({source, c.level, "{\"level\":" + std::to_string(c.level) + "}"});
  }
  std::unique_ptr<Json::Value> payload(new Json::Value(Json::arrayValue));
  payload->append("a");
  util::log(source, util::LogLevelWarn, payload);
  EXPECT_FALSE(payload);
  want.push_back({source, util::LogLevelWarn, "[\"a\"]"});
  expectRecords(recordsFrom(*capture, source), want);
}

// Text is cut at 65535 characters. The first record fits exactly, the second loses 4465 of its
// 70000 characters, and the third loses the 4 of "tail", so the limit applies to the formatted
// whole and not to each argument. The count of 3 shows that the rest is dropped and not sent as
// another record.
TEST(LogFunctions, LongMessagesAreCut) {
  const std::string source = "test.free.long";
  ScopedLogCapture capture(util::LogLevelDebug, {source});
  const std::string exact(65535, 'e');
  const std::string longer(70000, 'x');
  util::info_out(source.c_str(), "%s", exact.c_str());
  util::info_out(source.c_str(), "%s", longer.c_str());
  util::info_out(source.c_str(), "%s%s", exact.c_str(), "tail");
  const std::vector<CapturedLog> got = recordsFrom(*capture, source);
  ASSERT_EQ(3u, got.size());
  EXPECT_EQ(exact, got[0].text);
  EXPECT_EQ(std::string(65535, 'x'), got[1].text);
  EXPECT_EQ(exact, got[2].text);
}

TEST(LogScopeTest, LogsUnderItsCurrentName) {
  LogScope scope("test.scope.a");
  EXPECT_EQ("test.scope.a", scope.getSource());
  // Holds on to the name object from before the rename. setSource has to put a new string in place
  // of the old one, so whoever still holds the old pointer keeps reading "test.scope.a".
  const boost::shared_ptr<const std::string> before = scope.getSourcePtr();
  ASSERT_TRUE(before);
  EXPECT_EQ("test.scope.a", *before);

  ScopedLogCapture capture(util::LogLevelDebug, {"test.scope"});
  scope.debug_out("d%d", 0);
  scope.info_out("i%d", 1);
  scope.warn_out("w%d", 2);
  scope.error_out("e%d", 3);
  scope.fatal_out("f%d", 4);
  scope.log(util::LogLevelInfo, "l%s", "5");
  viaScopeVerror(scope, "ve%d", 6);
  scope.setSource("test.scope.b");
  EXPECT_EQ("test.scope.b", scope.getSource());
  EXPECT_EQ("test.scope.a", *before) << "a renamed scope changed its old name in place";
  scope.info_out("renamed");
  std::unique_ptr<Json::Value> payload(new Json::Value(true));
  scope.log(util::LogLevelError, payload);
  EXPECT_FALSE(payload);

  expectRecords(recordsFrom(*capture, "test.scope"),
                {{"test.scope.a", util::LogLevelDebug, "d0"},
                 {"test.scope.a", util::LogLevelInfo, "i1"},
                 {"test.scope.a", util::LogLevelWarn, "w2"},
                 {"test.scope.a", util::LogLevelError, "e3"},
                 {"test.scope.a", util::LogLevelFatal, "f4"},
                 {"test.scope.a", util::LogLevelInfo, "l5"},
                 {"test.scope.a", util::LogLevelError, "ve6"},
                 {"test.scope.b", util::LogLevelInfo, "renamed"},
                 {"test.scope.b", util::LogLevelError, "true"}});
}

TEST(LogCaptureTest, ScopedCaptureJoinsAndLeavesTheDefaultManager) {
  const std::string source = "test.capture";
  boost::weak_ptr<LogCapture> weak;
  {
    ScopedLogCapture capture(util::LogLevelWarn);
    // A weak pointer, so the test itself does not keep the sink alive and the last check can tell
    // whether the default manager still does.
    weak = capture.sink();
    util::info_out(source.c_str(), "below");
    util::warn_out(source.c_str(), "at %s", "warn");
    EXPECT_TRUE(capture->waitFor(LogCapture::with(source, util::LogLevelWarn, "at warn")));
    // A timeout of zero looks once and does not wait. The info record is below the sink's level
    // warn, so waiting longer would change nothing.
    EXPECT_FALSE(capture->waitFor(LogCapture::with(source, util::LogLevelInfo, "below"),
                                  std::chrono::milliseconds(0)));
    EXPECT_EQ(1u, capture->count(LogCapture::from(source)));
    capture->clear();
    EXPECT_EQ(0u, capture->count(LogCapture::from(source)));
  }
  EXPECT_TRUE(weak.expired()) << "the capture is still held by the default manager";
}
