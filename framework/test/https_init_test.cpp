/*
 * Checks that the process-wide set-up of the HTTP library runs once, is undone once and can be
 * repeated after a failure or an undo. Most tests swap the library's global functions for counting
 * ones, and the fixture resets the shared counters around each test. The order in the fixture
 * matters: a set-up is undone with the cleanup it was made with, so any earlier one must be
 * destroyed before the counters are zeroed. The last two tests use the real library and the plain
 * configuration object.
 */
#include "system/util/https_client/https_init.h"

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include <curl/curl.h>
#include <gtest/gtest.h>

#include "sync_helpers.h"

using nubo::system::util::HttpsClientConfig;
using nubo::system::util::HttpsInit;

namespace {

// The counters are atomic because the concurrent test may reach the functions from sixteen
// threads.
std::atomic<int> g_inits(0);
std::atomic<int> g_cleanups(0);
// Number of coming set-up attempts that are to fail.
std::atomic<int> g_failuresLeft(0);
// Set by the counting set-up when it has finished; a thread that returns
// from init() must see it.
std::atomic<bool> g_setUpDone(false);

// A planned failure uses up one of g_failuresLeft and returns before anything is counted, so
// g_inits holds successful set-ups only.
bool countingInit() {
  if (g_failuresLeft.load() > 0) {
    --g_failuresLeft;
    return false;
  }
  ++g_inits;
  // Widen the window in which a second thread could start a second set-up.
  std::this_thread::yield();
  // Stored last, after the yield, so a thread that came back from init() too early would still
  // read false.
  g_setUpDone.store(true);
  return true;
}

void countingCleanup() {
  ++g_cleanups;
  g_setUpDone.store(false);
}

class HttpsInitTest : public testing::Test {
protected:
  void SetUp() override {
    // Start from no set-up, whoever made the previous one.
    HttpsInit::destroy();
    // Zeroed only after the destroy above, whose cleanup may be the counting one and would
    // otherwise show up in this test's numbers.
    g_inits = 0;
    g_cleanups = 0;
    g_failuresLeft = 0;
    g_setUpDone = false;
    HttpsInit::setGlobalFunctions(countingInit, countingCleanup);
  }
  void TearDown() override {
    // Destroyed first, so that no set-up made by this test outlives it into the next.
    HttpsInit::destroy();
    HttpsInit::setGlobalFunctions(nullptr, nullptr);
  }
};

}  // namespace

TEST_F(HttpsInitTest, SetsUpOncePerProcess) {
  HttpsInit::init();
  HttpsInit::init();
  EXPECT_EQ(g_inits.load(), 1);
  EXPECT_EQ(g_cleanups.load(), 0);
  HttpsInit::destroy();
  EXPECT_EQ(g_cleanups.load(), 1);
  HttpsInit::destroy();  // nothing left to undo
  EXPECT_EQ(g_cleanups.load(), 1);
}

TEST_F(HttpsInitTest, DestroyWithoutInitDoesNothing) {
  HttpsInit::destroy();
  EXPECT_EQ(g_inits.load(), 0);
  EXPECT_EQ(g_cleanups.load(), 0);
}

TEST_F(HttpsInitTest, InitAfterDestroySetsUpAgain) {
  HttpsInit::init();
  HttpsInit::destroy();
  HttpsInit::init();
  EXPECT_EQ(g_inits.load(), 2);
  EXPECT_EQ(g_cleanups.load(), 1);
}

TEST_F(HttpsInitTest, FailedSetUpThrowsAndIsRetried) {
  g_failuresLeft = 1;
  // A set-up function that returns false surfaces as a runtime_error from init().
  EXPECT_THROW(HttpsInit::init(), std::runtime_error);
  EXPECT_EQ(g_inits.load(), 0);
  // Not recorded as done: destroy has nothing to undo, init tries again.
  HttpsInit::destroy();
  EXPECT_EQ(g_cleanups.load(), 0);
  EXPECT_NO_THROW(HttpsInit::init());
  EXPECT_EQ(g_inits.load(), 1);
  HttpsInit::init();
  EXPECT_EQ(g_inits.load(), 1);
}

TEST_F(HttpsInitTest, ASetUpIsUndoneWithItsOwnCleanup) {
  HttpsInit::init();
  // Swapping the functions later does not change how this set-up ends.
  HttpsInit::setGlobalFunctions(nullptr, nullptr);
  HttpsInit::destroy();
  EXPECT_EQ(g_cleanups.load(), 1);
  // Puts the counting pair back for the rest of the fixture's life.
  HttpsInit::setGlobalFunctions(countingInit, countingCleanup);
}

TEST_F(HttpsInitTest, ConcurrentInitSetsUpOnce) {
  const int kThreads = 16;
  // The latch tells when all threads have started and the gate then releases them together, which
  // makes overlapping calls of init() likely.
  nubo::testing::Latch ready;
  nubo::testing::Gate go;
  std::atomic<int> sawIncomplete(0);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&] {
      ready.count();
      EXPECT_TRUE(go.wait());
      HttpsInit::init();
      // Counted rather than asserted here: a thread that lost the race must have waited until the
      // winner's set-up was finished, not merely begun.
      if (!g_setUpDone.load()) ++sawIncomplete;
    });
  }
  EXPECT_TRUE(ready.waitFor(kThreads));
  go.open();
  for (auto& t : threads) t.join();
  EXPECT_EQ(g_inits.load(), 1);
  EXPECT_EQ(sawIncomplete.load(), 0);
}

TEST(HttpsInitRealLibraryTest, SetsUpTheHttpLibrary) {
  HttpsInit::destroy();
  HttpsInit::setGlobalFunctions(nullptr, nullptr);
  HttpsInit::init();
  CURL* easy = curl_easy_init();
  EXPECT_NE(easy, nullptr);
  // The handle has to go before destroy(), since libcurl's global cleanup must come after the last
  // use of its handles.
  curl_easy_cleanup(easy);
  HttpsInit::destroy();
}

TEST(HttpsClientConfigTest, KeepsItsValues) {
  const HttpsClientConfig config(true, "/etc/ssl/certs/robot-ca.pem");
  EXPECT_TRUE(config.verifyPeer());
  EXPECT_EQ(config.caPath(), "/etc/ssl/certs/robot-ca.pem");
  HttpsClientConfig other(false, "");
  EXPECT_FALSE(other.verifyPeer());
  EXPECT_EQ(other.caPath(), "");
  // On a non-const object caPath() gives a reference that can be assigned through.
  other.caPath() = "x";
  EXPECT_EQ(other.caPath(), "x");
}
