/*
 * Exercises FileLogAppender against real files in a temporary directory: line format, append,
 * backup and truncate modes, unusable paths, wide paths and concurrent use. A typical test
 * prepares files, constructs a sink, sends records through the fixture's append helper, then reads
 * the file back with contents and cuts it up with splitLines. Time stamps vary between runs, so
 * tests either bracket them with clock readings or match only the text after them. Where the
 * sink's own warnings matter, the log capture has to exist before the sink, because opening and
 * backing up happen in the constructor.
 */
#include "system/util/file_log_appender.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "log_capture.h"
#include "system/util/clock.h"
#include "system/util/file_utils.h"
#include "system/util/log_data.h"
#include "temp_dir_test.h"

namespace util = nubo::system::util;
using nubo::testing::LogCapture;
using nubo::testing::ScopedLogCapture;

namespace {

// Source name of the warnings the appender logs about itself. It differs from the records' default
// source, so captured counts cover only the appender's messages.
const char kSinkSource[] = "nubo.system.util.log";

class FileLogTest : public nubo::testing::TempDirTest {
protected:
  FileLogTest() : TempDirTest("file_log_test") {}

  // Takes the level as a plain int so that a test can also pass a number without a named level,
  // such as 9.
  static void append(util::LogAppender& sink, int level, const std::string& text,
                     const std::string& source = "nubo.test.File") {
    sink.append(
        boost::make_shared<const util::LogData>(source, static_cast<util::LogLevel>(level), text));
  }

  // Builds the string from the byte range, not from a C string, so zero bytes and a byte order
  // mark survive for comparison.
  static std::string contents(const std::string& file) {
    const std::vector<unsigned char> bytes = util::read_all_bytes(file);
    return std::string(bytes.begin(), bytes.end());
  }
};

// The line "[seconds] rest\n" with the seconds of some millisecond reading in
// [fromMs, toMs] written as "%12.3f": true when line is one of these.
bool isTimedLine(const std::string& line, std::int64_t fromMs, std::int64_t toMs,
                 const std::string& rest) {
  // The sink's exact reading is unknown, so every millisecond in the range is tried. For ms =
  // 1234567 the stamp is "[    1234.567] ", padded to 12 characters. A range with toMs below
  // fromMs matches nothing.
  for (std::int64_t ms = fromMs; ms <= toMs; ++ms) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "[%12.3f] ", static_cast<double>(ms) / 1000.0);
    if (line == stamp + rest + "\n") {
      return true;
    }
  }
  return false;
}

// Keeps the newline on each piece, so a missing one stays visible to the caller: "a\nb" gives
// "a\n" and "b". Empty text gives no lines, and a final newline adds no empty entry.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end + 1 - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace

TEST_F(FileLogTest, PlainLineCarriesTimeSourceTagAndText) {
  const std::string file = path("plain.log");
  util::FileLogAppender sink(file, util::LogLevelDebug, false, false, false);
  ASSERT_TRUE(sink.isAvailable());

  struct Case {
    int level;
    std::string text;
    std::string rest;
  };
  // Level 9 has no tag of its own and is expected to print as DBUG. In the last case the explicit
  // length 10 (3 + 1 + 6) keeps the zero byte and the text after it in the string; without it the
  // string would already end at "cut".
  const Case cases[] = {
      {0, "zero", "[nubo.test.File] [DBUG] zero"},
      {1, "one", "[nubo.test.File] [INFO] one"},
      {2, "two", "[nubo.test.File] [WARN] two"},
      {3, "three", "[nubo.test.File] [ERRO] three"},
      {4, "four", "[nubo.test.File] [FATL] four"},
      {9, "nine", "[nubo.test.File] [DBUG] nine"},
      // The text is printed as a zero-terminated string.
      {1, std::string("cut\0hidden", 10), "[nubo.test.File] [INFO] cut"},
  };
  for (const Case& c : cases) {
    // The readings before and after the call enclose the one the sink takes, which keeps the range
    // for isTimedLine short.
    const std::int64_t before = util::high_resolution_clock::get_time_in_ms();
    append(sink, c.level, c.text);
    const std::int64_t after = util::high_resolution_clock::get_time_in_ms();
    // Each line is flushed at once, so the file holds it now.
    const std::vector<std::string> lines = splitLines(contents(file));
    // Must stop the test here, since back() on an empty vector is undefined.
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(isTimedLine(lines.back(), before, after, c.rest))
        << "line: " << lines.back() << " expected rest: " << c.rest;
  }
  // Seven cases must leave exactly seven lines, so no record was lost or written twice.
  EXPECT_EQ(splitLines(contents(file)).size(), sizeof cases / sizeof cases[0]);
}

TEST_F(FileLogTest, AppendContinuesAndOtherwiseStartsANewFile) {
  const std::string file = path("a.log");
  ASSERT_TRUE(util::write_all_text(file, "old line\n"));
  {
    // The third argument set to true keeps the old content. The inner scope closes the sink before
    // the file is read and reopened.
    util::FileLogAppender sink(file, util::LogLevelDebug, true, false, false);
    append(sink, 1, "continued");
  }
  std::vector<std::string> lines = splitLines(contents(file));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "old line\n");
  EXPECT_NE(lines[1].find("[INFO] continued\n"), std::string::npos);

  {
    util::FileLogAppender sink(file, util::LogLevelDebug, false, false, false);
    append(sink, 1, "fresh");
  }
  lines = splitLines(contents(file));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("[INFO] fresh\n"), std::string::npos);
}

TEST_F(FileLogTest, BackupMovesTheExistingFileToTheFirstFreeNumber) {
  const std::string file = path("b.log");
  ASSERT_TRUE(util::write_all_text(file, "current\n"));
  // Number 1 is taken, so the backup has to go to ".2" and leave ".1" untouched.
  ASSERT_TRUE(util::write_all_text(file + ".1", "older\n"));
  {
    // Append is ignored when the existing file is backed up.
    util::FileLogAppender sink(file, util::LogLevelDebug, false, true, false);
    ASSERT_TRUE(sink.isAvailable());
    append(sink, 2, "new");
  }
  EXPECT_EQ(contents(file + ".1"), "older\n");
  EXPECT_EQ(contents(file + ".2"), "current\n");
  const std::vector<std::string> lines = splitLines(contents(file));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("[WARN] new\n"), std::string::npos);
  EXPECT_FALSE(util::file_exists(file + ".3"));
}

TEST_F(FileLogTest, FailedBackupKeepsTheExistingLog) {
  const std::string file = path("c.log");
  ASSERT_TRUE(util::write_all_text(file, "precious\n"));
  // A directory under the backup name cannot be replaced by the file.
  ASSERT_TRUE(util::dir_create(file + ".1", false));
  // The file inside keeps the directory non-empty, so it cannot simply be removed to make room
  // either.
  ASSERT_TRUE(util::write_all_text(file + ".1/inside", "x"));

  ScopedLogCapture capture;
  util::FileLogAppender sink(file, util::LogLevelDebug, false, true, false);
  EXPECT_FALSE(sink.isAvailable());
  // The sink is unavailable after the failed backup, so this record must not reach the existing
  // log.
  append(sink, 3, "dropped");
  EXPECT_EQ(contents(file), "precious\n");
  EXPECT_EQ(
      capture->count(LogCapture::with(kSinkSource, util::LogLevelWarn,
                                      "Failed to back up log file " + file + " to " + file + ".1")),
      1u);
}

TEST_F(FileLogTest, MissingParentDirectoriesAreCreated) {
  // None of x, x/y and x/y/z exists yet, so the sink has to create three levels.
  const std::string file = path("x/y/z/d.log");
  util::FileLogAppender sink(file, util::LogLevelDebug, true, false, false);
  EXPECT_TRUE(sink.isAvailable());
  append(sink, 1, "deep");
  EXPECT_NE(contents(file).find("[INFO] deep\n"), std::string::npos);
}

TEST_F(FileLogTest, UnusablePathsWarnOnceAndDropRecords) {
  ASSERT_TRUE(util::write_all_text(path("plain-file"), "x"));
  ASSERT_TRUE(util::dir_create(path("a-directory"), false));
  struct Case {
    std::string file;
    bool append;
    std::string warning;
  };
  const Case cases[] = {
      // The parent is below a regular file and cannot be created.
      {path("plain-file/sub/e.log"), true,
       "Failed to create log file path " + path("plain-file/sub") + " ."},
      // The path names a directory; the text is the same for every mode.
      {path("a-directory"), true, "Failed to open log file " + path("a-directory") + " for append"},
      {path("a-directory"), false,
       "Failed to open log file " + path("a-directory") + " for append"},
  };
  for (const Case& c : cases) {
    ScopedLogCapture capture;
    util::FileLogAppender sink(c.file, util::LogLevelDebug, c.append, false, false);
    EXPECT_FALSE(sink.isAvailable()) << c.file;
    append(sink, 4, "dropped");
    // Counts messages of any level and text, so the dropped record must not add a second one. The
    // next check pins the level and wording of that single message.
    EXPECT_EQ(capture->count(LogCapture::from(kSinkSource)), 1u) << c.file;
    EXPECT_EQ(capture->count(LogCapture::with(kSinkSource, util::LogLevelWarn, c.warning)), 1u)
        << c.file;
  }
  EXPECT_EQ(contents(path("plain-file")), "x");
}

TEST_F(FileLogTest, PathWithoutDirectoryOpensInTheCurrentDirectory) {
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  // The working directory belongs to the whole process, so it is restored below before the test
  // goes on. The checks in between are EXPECT, which do not return early and skip that step.
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  {
    util::FileLogAppender sink("bare.log", util::LogLevelDebug, true, false, false);
    EXPECT_TRUE(sink.isAvailable());
    append(sink, 1, "here");
  }
  ASSERT_EQ(chdir(previous), 0);
  EXPECT_NE(contents(path("bare.log")).find("[INFO] here\n"), std::string::npos);
}

TEST_F(FileLogTest, WidePathStartsANewFileWithOptionalByteOrderMark) {
  for (bool byteOrderMark : {true, false}) {
    const std::string file = path("w\xC3\xA9.log");  // "wé.log" in UTF-8
    // Refilled in each round, so both modes have old content to discard.
    ASSERT_TRUE(util::write_all_text(file, "previous content\n"));
    {
      // Widens dir_ byte by byte, which is correct only while the directory name is ASCII. The é
      // is given as one wide character and must arrive on disk as the two UTF-8 bytes in file.
      util::FileLogAppender sink(
          std::wstring(L"") + std::wstring(dir_.begin(), dir_.end()) + L"/w\u00e9.log",
          util::LogLevelDebug, byteOrderMark);
      ASSERT_TRUE(sink.isAvailable());
      append(sink, 1, "wide");
    }
    const std::string text = contents(file);
    const std::string bom = byteOrderMark ? "\xEF\xBB\xBF" : "";
    // Guards the substr calls below, which throw when the start lies past the end of the text.
    ASSERT_GE(text.size(), bom.size());
    EXPECT_EQ(text.substr(0, bom.size()), bom);
    const std::vector<std::string> lines = splitLines(text.substr(bom.size()));
    ASSERT_EQ(lines.size(), 1u) << text;
    EXPECT_EQ(lines[0].substr(0, 1), "[");
    EXPECT_NE(lines[0].find("] [nubo.test.File] [INFO] wide\n"), std::string::npos);
  }
}

TEST_F(FileLogTest, ConcurrentRecordsNeverInterleave) {
  const std::string file = path("threads.log");
  const int kThreads = 4;
  const int kRecords = 300;
  {
    util::FileLogAppender sink(file, util::LogLevelDebug, false, false, false);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      // t is copied because the loop changes it while threads run. sink is shared by reference, so
      // the threads must be joined before its scope ends.
      threads.emplace_back([&sink, t] {
        for (int i = 0; i < kRecords; ++i) {
          append(sink, 1,
                 "thread " + std::to_string(t) + " record " + std::to_string(i) +
                     std::string(100, 'x'));
        }
      });
    }
    for (std::thread& thread : threads) {
      thread.join();
    }
  }
  const std::vector<std::string> lines = splitLines(contents(file));
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kRecords));
  std::set<std::string> seen;
  for (const std::string& line : lines) {
    const std::size_t start = line.find("] [nubo.test.File] [INFO] thread ");
    ASSERT_NE(start, std::string::npos) << line;
    // The last 101 characters are the 100 x's and the newline; another record cut into the tail
    // would break this match.
    ASSERT_EQ(line.substr(line.size() - 101), std::string(100, 'x') + "\n") << line;
    // Stores the line without its time stamp, so a record written twice at different times still
    // counts as a duplicate.
    seen.insert(line.substr(start));
  }
  // All 1200 lines (4 threads with 300 records) are distinct, which together with the line count
  // shows that none was lost or repeated.
  EXPECT_EQ(seen.size(), lines.size());
}
