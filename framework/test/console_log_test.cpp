/*
 * Captures what the console sink prints and compares it with exact text, checking the stream, tag,
 * colour and cut-off of each record. Because the colour choice is made once per process, a global
 * test environment forks one child per TERM case before the first test runs. Each child writes
 * into temporary files that the parent reads back and stores by case name, and the colour tests
 * only look these results up. The last test builds its sink in the test process itself, so the
 * forking has to come before it.
 */
#include "system/util/console_log_appender.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "system/util/log_data.h"

namespace util = nubo::system::util;

namespace {

// What one probe process printed on its two streams.
struct ConsoleOutput {
  // Stays false unless the child exited normally with status 0, which tells a failed probe from
  // one that printed nothing.
  bool ran = false;
  std::string out;
  std::string err;
};

// The rewind is needed because a forked child shares the file offset, which stands at the end
// after its writes. Appending by count keeps zero bytes, so text printed after one would show up
// in the comparison.
std::string readWhole(std::FILE* file) {
  std::string text;
  std::rewind(file);
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    text.append(buffer, n);
  }
  return text;
}

void appendRecord(util::LogAppender& sink, int level, const std::string& text) {
  sink.append(boost::make_shared<const util::LogData>("nubo.test.Console",
                                                      static_cast<util::LogLevel>(level), text));
}

// The body of a probe process: sets TERM, makes the process's first console
// sink and prints one record per level, and a record whose text holds a zero
// byte. With changeTermLater, TERM changes after the first sink and a second
// sink prints, which must follow the decision made for the first.
void probeBody(const char* term, bool changeTermLater, std::FILE* out, std::FILE* err) {
  if (term != nullptr) {
    setenv("TERM", term, 1);
  } else {
    unsetenv("TERM");
  }
  util::ConsoleLogAppender first(util::LogLevelDebug, out, err);
  if (changeTermLater) {
    unsetenv("TERM");
    util::ConsoleLogAppender second(util::LogLevelDebug, out, err);
    appendRecord(second, 3, "late");
  } else {
    for (int level : {0, 1, 2, 3, 4, 7}) {
      appendRecord(first, level, "text " + std::to_string(level));
    }
    // The length 10 is 3 + 1 + 6 characters. Without it the string would end at the zero byte and
    // the record would be a plain "cut".
    appendRecord(first, 1, std::string("cut\0hidden", 10));
  }
  // The child leaves through _exit, which does not flush stdio, so text still buffered here would
  // be lost.
  std::fflush(out);
  std::fflush(err);
}

// The colour decision is made once per process, so every TERM case runs in a
// process of its own, forked before any test has made a console sink.
std::map<std::string, ConsoleOutput>& probeResults() {
  static std::map<std::string, ConsoleOutput> results;
  return results;
}

// Both files are opened before the fork, so parent and child refer to the same open files. If fork
// fails or the child dies, the result keeps ran == false.
ConsoleOutput runProbe(const char* term, bool changeTermLater) {
  ConsoleOutput result;
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  if (out == nullptr || err == nullptr) {
    return result;
  }
  // Empties the stdio buffers first, so the child does not inherit a copy of pending text.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    probeBody(term, changeTermLater, out, err);
    // Ends the child without exit handlers or static destructors, and keeps it from returning into
    // the test run.
    _exit(0);
  }
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
      WEXITSTATUS(status) == 0) {
    result.ran = true;
    result.out = readWhole(out);
    result.err = readWhole(err);
  }
  std::fclose(out);
  std::fclose(err);
  return result;
}

class ConsoleColourProbes : public ::testing::Environment {
public:
  void SetUp() override {
    // Once per run: after the first tests this process may have decided.
    static bool probed = false;
    // Nothing is forked when the test filter leaves out every colour test.
    if (probed || !colourTestsSelected()) {
      return;
    }
    probed = true;
    struct Probe {
      const char* name;
      const char* term;
      bool changeTermLater;
    };
    const Probe probes[] = {
        {"unset", nullptr, false},
        {"xterm", "xterm", false},
        {"linux", "linux", false},
        {"screen", "screen", false},
        {"xterm-256color", "xterm-256color", false},
        {"dumb", "dumb", false},
        {"xterm then unset", "xterm", true},
    };
    for (const Probe& probe : probes) {
      probeResults()[probe.name] = runProbe(probe.term, probe.changeTermLater);
    }
  }

private:
  // The literal must match the suite name used in the TEST macros below. If they differ, no probe
  // runs and each lookup reports an incomplete process.
  static bool colourTestsSelected() {
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
      const ::testing::TestSuite& suite = *unit.GetTestSuite(i);
      if (std::string(suite.name()) != "ConsoleLogColour") {
        continue;
      }
      for (int j = 0; j < suite.total_test_count(); ++j) {
        if (suite.GetTestInfo(j)->should_run()) {
          return true;
        }
      }
    }
    return false;
  }
};

::testing::Environment* const g_probes =
    ::testing::AddGlobalTestEnvironment(new ConsoleColourProbes);

// An unknown name inserts a default entry with ran == false, so a misspelt case fails the check.
// Map references survive later inserts, so callers may hold several at once.
const ConsoleOutput& probe(const std::string& name) {
  const ConsoleOutput& result = probeResults()[name];
  EXPECT_TRUE(result.ran) << "probe process for TERM " << name << " did not complete";
  return result;
}

}  // namespace

TEST(ConsoleLogColour, PlainLinesSplitByLevelBetweenTheStreams) {
  const ConsoleOutput& plain = probe("unset");
  EXPECT_EQ(plain.out,
            "[nubo.test.Console] [DBUG] text 0\n"
            "[nubo.test.Console] [INFO] text 1\n"
            "[nubo.test.Console] [INFO] cut\n");
  EXPECT_EQ(plain.err,
            "[nubo.test.Console] [WARN] text 2\n"
            "[nubo.test.Console] [ERRO] text 3\n"
            "[nubo.test.Console] [FATL] text 4\n"
            "[nubo.test.Console] [DBUG] text 7\n");
}

TEST(ConsoleLogColour, KnownTerminalsColourEachLevel) {
  for (const char* term : {"xterm", "linux", "screen"}) {
    const ConsoleOutput& coloured = probe(term);
    EXPECT_EQ(coloured.out,
              "\33[36;1m[nubo.test.Console] [DBUG] text 0\33[0m\n"
              "\33[32;1m[nubo.test.Console] [INFO] text 1\33[0m\n"
              "\33[32;1m[nubo.test.Console] [INFO] cut\33[0m\n")
        << term;
    EXPECT_EQ(coloured.err,
              "\33[33;1m[nubo.test.Console] [WARN] text 2\33[0m\n"
              "\33[31;1m[nubo.test.Console] [ERRO] text 3\33[0m\n"
              "\33[31;1m[nubo.test.Console] [FATL] text 4\33[0m\n"
              "\33[36;1m[nubo.test.Console] [DBUG] text 7\33[0m\n")
        << term;
  }
}

// "xterm-256color" stays plain although "xterm" is coloured, so the name is not matched by prefix.
TEST(ConsoleLogColour, OtherTerminalNamesStayPlain) {
  const ConsoleOutput& unset = probe("unset");
  for (const char* term : {"xterm-256color", "dumb"}) {
    const ConsoleOutput& other = probe(term);
    EXPECT_EQ(other.out, unset.out) << term;
    EXPECT_EQ(other.err, unset.err) << term;
  }
}

TEST(ConsoleLogColour, DecisionIsMadeOnceForTheProcess) {
  EXPECT_EQ(probe("xterm then unset").err, "\33[31;1m[nubo.test.Console] [ERRO] late\33[0m\n");
}

// Searches for fragments instead of whole lines, since colour here depends on the TERM of the test
// process.
TEST(ConsoleLog, SinkFiltersBeforePrinting) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  ASSERT_NE(out, nullptr);
  ASSERT_NE(err, nullptr);
  {
    util::ConsoleLogAppender sink(util::LogLevelWarn, out, err);
    appendRecord(sink, 1, "dropped");
    appendRecord(sink, 2, "kept");
    std::fflush(out);
    std::fflush(err);
  }
  EXPECT_EQ(readWhole(out), "");
  const std::string printed = readWhole(err);
  EXPECT_NE(printed.find("[nubo.test.Console] [WARN] kept"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("dropped"), std::string::npos);
  std::fclose(out);
  std::fclose(err);
}
