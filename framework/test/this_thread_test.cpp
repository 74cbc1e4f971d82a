/*
 * Checks that naming a thread sets the name the platform reports, and that a name too long for it
 * is cut with one warning. Each name is set and read back on a short-lived thread, while a log
 * capture limited to one source counts what was logged.
 */
#include "system/this_thread.h"

#include <pthread.h>

#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "log_capture.h"

namespace util = nubo::system::util;
using nubo::testing::LogCapture;
using nubo::testing::ScopedLogCapture;

namespace {

const char kSource[] = "nubo.system.this_thread";

// Names a new thread (so the test's own thread keeps its name) and returns the
// name the platform reports for it.
std::string nameOfThreadNamed(const std::string& name) {
  // The worker writes this through a reference, so it may be read only after the join. It stays
  // empty if the lookup fails.
  std::string result;
  std::thread worker([&]() {
    nubo::system::this_thread::setCurrentThreadName(name);
    char buffer[16] = {};
    if (pthread_getname_np(pthread_self(), buffer, sizeof buffer) == 0) result = buffer;
  });
  worker.join();
  return result;
}

}  // namespace

TEST(SetCurrentThreadName, ShortNamesAreSetUnchangedAndSilently) {
  ScopedLogCapture capture(util::LogLevelDebug, {kSource});
  EXPECT_EQ("TcpClient", nameOfThreadNamed("TcpClient"));
  EXPECT_EQ("exactly15chars_", nameOfThreadNamed("exactly15chars_"));
  EXPECT_EQ("", nameOfThreadNamed(""));
  EXPECT_EQ(0u, capture->count(LogCapture::from(kSource)));
}

TEST(SetCurrentThreadName, LongNamesAreTrimmedWithAWarning) {
  ScopedLogCapture capture(util::LogLevelDebug, {kSource});
  const char* names[] = {"sixteen_chars_16", "a much longer thread name"};
  for (const std::string name : names) {
    EXPECT_EQ(name.substr(0, 15), nameOfThreadNamed(name));
    const std::string warning =
        "Setting thread name to " + name + ", but exceed the length limit (16 bytes), trimming";
    EXPECT_TRUE(capture->waitFor(LogCapture::with(kSource, util::LogLevelWarn, warning)))
        << warning;
    // Exactly one warning per name; the total of 2 after the loop also rules out other records
    // from this source.
    EXPECT_EQ(1u, capture->count(LogCapture::with(kSource, util::LogLevelWarn, warning)));
  }
  EXPECT_EQ(2u, capture->count(LogCapture::from(kSource)));
}
