// The controller connection's pending table, without sockets: identifiers,
// the table, the write order and expiry.

#include "nubo/robot_platforms/tcp/corvanta_tcp_pending_table.h"

#include <cstdint>
#include <set>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

namespace {

using nubo::robot_platforms::detail::CorvantaTcpPendingTable;
using nubo::robot_platforms::detail::CorvantaTcpRequest;
typedef CorvantaTcpPendingTable::Context Context;

// Times are passed in by the caller, so the tests choose the clock freely; a deadline is the write
// time plus this value.
const std::uint64_t kExpiry = 60000;

// Leaves requestId alone, since the table assigns it when the context is added.
Context contextFor(const std::string& command) {
  Context context;
  context.request = boost::make_shared<CorvantaTcpRequest>(command);
  return context;
}

// Keeps the order of the contexts, so comparing the result with a vector checks their order too.
std::vector<std::uint32_t> idsOf(const std::vector<Context>& contexts) {
  std::vector<std::uint32_t> ids;
  for (const Context& context : contexts) ids.push_back(context.requestId);
  return ids;
}

TEST(CorvantaTcpPendingTableTest, IdentifiersCountUpAndWrapAndEachIsTakenOnce) {
  // Starts two below the wrap, so three adds give 0xFFFFFFFE, 0xFFFFFFFF and then 0; zero is an
  // ordinary identifier here.
  CorvantaTcpPendingTable table(0xFFFFFFFEu, kExpiry);
  EXPECT_EQ(0xFFFFFFFEu, table.add(contextFor("a"), true, 0));
  EXPECT_EQ(0xFFFFFFFFu, table.add(contextFor("b"), true, 0));
  EXPECT_EQ(0u, table.add(contextFor("c"), false, 0));
  EXPECT_EQ(3u, table.size());

  Context taken;
  ASSERT_TRUE(table.take(0xFFFFFFFFu, taken));
  // The context was added without an id, so this shows that the table stored the one it returned.
  EXPECT_EQ(0xFFFFFFFFu, taken.requestId);
  EXPECT_EQ("b", taken.request->getCommand());
  EXPECT_FALSE(table.take(0xFFFFFFFFu, taken));  // a second reply finds nothing
  EXPECT_FALSE(table.take(7u, taken));

  std::vector<Context> all;
  table.takeAll(all);
  // Compared as a set because the order in which takeAll hands out contexts is not part of the
  // check. It must return both the written request and the one still waiting.
  const std::vector<std::uint32_t> ids = idsOf(all);
  EXPECT_EQ((std::set<std::uint32_t>{0xFFFFFFFEu, 0u}),
            std::set<std::uint32_t>(ids.begin(), ids.end()));
  EXPECT_EQ(0u, table.size());
  EXPECT_EQ(0u, table.writeOrderSize());
  // The largest possible time is later than any deadline, so false here means that no deadline is
  // left, not that one is still ahead.
  EXPECT_FALSE(table.sweepDue(~std::uint64_t(0)));
}

TEST(CorvantaTcpPendingTableTest, WrittenRequestsExpireOldestFirstAtTheirDeadline) {
  CorvantaTcpPendingTable table(100, kExpiry);
  EXPECT_FALSE(table.sweepDue(~std::uint64_t(0)));  // nothing written
  table.add(contextFor("waiting"), false, 0);       // not written: never expires
  EXPECT_FALSE(table.sweepDue(~std::uint64_t(0)));
  // With an expiry of 60000 the three deadlines are 61000, 61500 and 62000.
  const std::uint32_t first = table.add(contextFor("first"), true, 1000);
  const std::uint32_t second = table.add(contextFor("second"), true, 1500);
  const std::uint32_t third = table.add(contextFor("third"), true, 2000);

  EXPECT_FALSE(table.sweepDue(1000 + kExpiry - 1));
  EXPECT_TRUE(table.sweepDue(1000 + kExpiry));
  std::vector<Context> expired;
  // At 60999, one unit before the first deadline, the sweep must take nothing; the deadline itself
  // already counts as expired.
  table.takeExpired(1000 + kExpiry - 1, expired);
  EXPECT_TRUE(expired.empty());

  // The second is answered; the sweep at the first's deadline takes the first
  // alone, and the next sweep is due at the third's.
  Context answered;
  ASSERT_TRUE(table.take(second, answered));
  // 61500 is also the second request's own deadline, so only its earlier removal by take keeps it
  // out of the result.
  table.takeExpired(1500 + kExpiry, expired);
  EXPECT_EQ(std::vector<std::uint32_t>{first}, idsOf(expired));
  EXPECT_FALSE(table.sweepDue(2000 + kExpiry - 1));
  EXPECT_TRUE(table.sweepDue(2000 + kExpiry));
  expired.clear();
  table.takeExpired(5000 + kExpiry, expired);
  EXPECT_EQ(std::vector<std::uint32_t>{third}, idsOf(expired));
  EXPECT_EQ(1u, table.size());  // the one never written
  EXPECT_FALSE(table.sweepDue(~std::uint64_t(0)));
}

// Deadlines run from the time of writing, not of adding. The two waiting requests are added at 0
// but marked sent at 500, so they expire at 60500, while the one written at 10 expires at 60010.
TEST(CorvantaTcpPendingTableTest, MarkAllSentWritesOnlyTheWaitingRequestsAndTimesThemFromThen) {
  CorvantaTcpPendingTable table(1, kExpiry);
  table.add(contextFor("early"), false, 0);
  table.add(contextFor("earlier"), false, 0);
  const std::uint32_t written = table.add(contextFor("written"), true, 10);
  std::vector<CorvantaTcpPendingTable::Written> toWrite;
  table.markAllSent(500, toWrite);
  ASSERT_EQ(2u, toWrite.size());
  for (const CorvantaTcpPendingTable::Written& w : toWrite) {
    // A request that was already sent must not be handed out again, or it would be written twice.
    EXPECT_NE(written, w.first);
    ASSERT_TRUE(w.second);
  }
  toWrite.clear();
  table.markAllSent(600, toWrite);  // nothing waits any more
  EXPECT_TRUE(toWrite.empty());

  std::vector<Context> expired;
  // If the waiting requests were timed from their add at 0, they would be due at 60000 and appear
  // in this sweep as well.
  table.takeExpired(10 + kExpiry, expired);
  EXPECT_EQ(std::vector<std::uint32_t>{written}, idsOf(expired));
  expired.clear();
  table.takeExpired(500 + kExpiry, expired);
  EXPECT_EQ(2u, expired.size());
}

TEST(CorvantaTcpPendingTableTest, WriteOrderStaysProportionalToTheTableBehindAStuckRequest) {
  // One request never answered while many others come and go: the places
  // the answered ones leave behind are compacted away.
  CorvantaTcpPendingTable table(1, kExpiry);
  // Being the oldest written request, this one holds the front of the write order, so trimming
  // answered places from the front alone could never free those behind it.
  const std::uint32_t stuck = table.add(contextFor("stuck"), true, 0);
  Context answered;
  for (int i = 0; i < 100000; ++i) {
    const std::uint32_t id = table.add(contextFor("quick"), true, 1);
    ASSERT_TRUE(table.take(id, answered));
    // After each take only the stuck request remains, so the bound is 2 * 1 + 64 = 66 places;
    // without compaction the order would grow to 100001.
    ASSERT_LE(table.writeOrderSize(), 2 * table.size() + 64) << "after " << i;
  }
  EXPECT_EQ(1u, table.size());
  std::vector<Context> expired;
  // The stuck request, written at 0, is due exactly at 60000, which shows that compaction kept its
  // place and its time.
  table.takeExpired(kExpiry, expired);
  EXPECT_EQ(std::vector<std::uint32_t>{stuck}, idsOf(expired));
}

}  // namespace
