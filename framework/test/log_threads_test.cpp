// Logging from several threads while sinks come and go.
#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "log_capture.h"
#include "sync_helpers.h"
#include "system/util/log.h"
#include "system/util/log_manager.h"
#include "system/util/log_scope.h"

namespace util = nubo::system::util;
using nubo::testing::CapturedLog;
using nubo::testing::LogCapture;
using nubo::testing::ScopedLogCapture;
using util::LogManager;

namespace {

const int kThreads = 4;
const int kRecordsPerThread = 2000;

// Texts are "<thread>:<n>"; checks that each thread's records arrived in the
// order they were written and returns how many came from each thread.
std::map<int, int> checkPerThreadOrder(const std::vector<CapturedLog>& records) {
  std::map<int, int> last;
  std::map<int, int> counts;
  for (const CapturedLog& r : records) {
    const std::string::size_type colon = r.text.find(':');
    if (colon == std::string::npos) {
      ADD_FAILURE() << "unexpected text " << r.text;
      continue;
    }
    const int thread = std::stoi(r.text.substr(0, colon));
    const int n = std::stoi(r.text.substr(colon + 1));
    if (last.count(thread)) {
      EXPECT_LT(last[thread], n) << "thread " << thread;
    }
    last[thread] = n;
    ++counts[thread];
  }
  return counts;
}

}  // namespace

TEST(LogThreads, ConcurrentLoggingWhileSinksAreAddedAndRemoved) {
  LogManager manager;
  auto permanent = boost::make_shared<LogCapture>(util::LogLevelInfo);
  auto transient = boost::make_shared<LogCapture>(util::LogLevelInfo);
  manager.addAppender(permanent);

  std::atomic<int> running(kThreads);
  std::vector<std::thread> loggers;
  for (int t = 0; t < kThreads; ++t) {
    loggers.emplace_back([&manager, &running, t]() {
      for (int n = 0; n < kRecordsPerThread; ++n) {
        manager.append("threads.src", util::LogLevelInfo,
                       std::to_string(t) + ":" + std::to_string(n));
      }
      --running;
    });
  }
  // Keeps changing the sink list until every logger is done, and at least a
  // few times.
  std::thread toggler([&]() {
    for (int round = 0; running.load() > 0 || round < 10; ++round) {
      manager.addAppender(transient);
      manager.isExcluded("threads.src", util::LogLevelInfo);
      manager.removeAppender(transient);
      auto shortLived = boost::make_shared<LogCapture>(util::LogLevelDebug);
      manager.addAppender(shortLived);
      manager.clearAppenders();
      manager.addAppender(permanent);
    }
  });
  for (std::thread& t : loggers) t.join();
  toggler.join();

  // While the toggler clears the list, the permanent sink may miss records,
  // but every record it got is whole and in its thread's order.
  const std::map<int, int> counts = checkPerThreadOrder(permanent->records());
  const std::map<int, int> transientCounts = checkPerThreadOrder(transient->records());
  for (const auto& c : counts) EXPECT_LE(c.second, kRecordsPerThread);
  for (const auto& c : transientCounts) EXPECT_LE(c.second, kRecordsPerThread);

  // With the list settled, every record reaches the sinks exactly once.
  permanent->clear();
  std::vector<std::thread> again;
  for (int t = 0; t < kThreads; ++t) {
    again.emplace_back([&manager, t]() {
      for (int n = 0; n < kRecordsPerThread; ++n) {
        manager.append("threads.src", util::LogLevelInfo,
                       std::to_string(t) + ":" + std::to_string(n));
      }
    });
  }
  for (std::thread& t : again) t.join();
  const std::map<int, int> settled = checkPerThreadOrder(permanent->records());
  ASSERT_EQ(static_cast<std::size_t>(kThreads), settled.size());
  for (const auto& c : settled) EXPECT_EQ(kRecordsPerThread, c.second) << "thread " << c.first;
}

TEST(LogThreads, ScopesAndFreeFunctionsFromManyThreads) {
  const std::string prefix = "test.threads";
  ScopedLogCapture capture(util::LogLevelWarn, {prefix + ".debug"});
  util::LogScope scope(prefix + ".a");

  std::atomic<int> running(kThreads);
  std::vector<std::thread> loggers;
  for (int t = 0; t < kThreads; ++t) {
    loggers.emplace_back([&, t]() {
      for (int n = 0; n < 500; ++n) {
        scope.warn_out("%d:%d", t, n);
        util::debug_out("test.threads.debug", "%d:%d", t, n);
      }
      --running;
    });
  }
  // Renames the scope while the threads log through it.
  for (int round = 0; running.load() > 0 || round < 10; ++round) {
    scope.setSource(round % 2 ? prefix + ".a" : prefix + ".b");
  }
  for (std::thread& t : loggers) t.join();

  std::vector<CapturedLog> viaScope;
  std::vector<CapturedLog> viaFree;
  for (const CapturedLog& r : capture->records()) {
    if (r.source == prefix + ".a" || r.source == prefix + ".b") {
      EXPECT_EQ(util::LogLevelWarn, r.level);
      viaScope.push_back(r);
    } else if (r.source == prefix + ".debug") {
      EXPECT_EQ(util::LogLevelDebug, r.level);
      viaFree.push_back(r);
    } else {
      EXPECT_NE(0u, r.source.compare(0, prefix.size(), prefix)) << r.source;
    }
  }
  for (const auto* list : {&viaScope, &viaFree}) {
    const std::map<int, int> counts = checkPerThreadOrder(*list);
    ASSERT_EQ(static_cast<std::size_t>(kThreads), counts.size());
    for (const auto& c : counts) EXPECT_EQ(500, c.second) << "thread " << c.first;
  }
}

TEST(LogThreads, CaptureWaitsForARecordFromAnotherThread) {
  ScopedLogCapture capture(util::LogLevelInfo);
  std::thread writer([]() {
    for (int n = 0; n < 100; ++n) util::info_out("test.threads.wait", "n=%d", n);
  });
  EXPECT_TRUE(capture->waitFor(LogCapture::with("test.threads.wait", util::LogLevelInfo, "n=99")));
  writer.join();
  EXPECT_EQ(100u, capture->count(LogCapture::from("test.threads.wait")));
}

// The first use of the default manager from many threads at once: every
// thread gets the one manager, and the thread sanitizer sees the once-only
// set-up order the threads (each test runs in a process of its own, so
// this is the manager's first use).
TEST(LogThreads, FirstUseOfTheDefaultManagerFromManyThreadsAtOnce) {
  nubo::testing::Gate start;
  std::vector<LogManager*> seen(16, nullptr);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    threads.emplace_back([&start, &seen, i] {
      start.wait();
      seen[i] = LogManager::defaultManager().get();
      util::debug_out("test.threads.first", "first use %zu", i);
    });
  }
  start.open();
  for (std::thread& thread : threads) thread.join();
  ASSERT_NE(nullptr, seen[0]);
  for (LogManager* manager : seen) EXPECT_EQ(seen[0], manager);
}
