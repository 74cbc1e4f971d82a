/*
 * Exercises the table that owns the HTTPS transfers from sending until they are taken out. An
 * inserted transfer waits until takeWaiting() hands out its key and marks it added; a held one
 * joins the waiting list only when released. Handing out a key leaves the transfer in the table,
 * and take() or takeAll() passes ownership to the caller. Order follows insertion or release, not
 * the value of the key.
 */
#include "system/util/https_transfer_table.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using nubo::system::util::HttpsTransferTable;

namespace {

// Int keys and string transfers keep the cases readable; the keys are chosen out of numeric order
// so that sorting by key would show.
typedef HttpsTransferTable<int, std::string> Table;

std::unique_ptr<std::string> transfer(const char* text) {
  return std::unique_ptr<std::string>(new std::string(text));
}

TEST(HttpsTransferTable, WaitingTransfersAreHandedOutOnceInSendOrder) {
  Table table;
  EXPECT_TRUE(table.insert(30, transfer("a")));
  EXPECT_TRUE(table.insert(10, transfer("b")));
  // Send order: 30 before 10. The call empties the waiting list, so the next one finds nothing.
  EXPECT_EQ((std::vector<int>{30, 10}), table.takeWaiting());
  EXPECT_TRUE(table.takeWaiting().empty());
  EXPECT_TRUE(table.insert(20, transfer("c")));
  EXPECT_EQ(std::vector<int>{20}, table.takeWaiting());
  // All three transfers are still owned by the table although their keys have been handed out.
  EXPECT_EQ(3u, table.size());
}

TEST(HttpsTransferTable, TakeGivesTheTransferOnceAndNullForAnUnknownKey) {
  Table table;
  table.insert(1, transfer("a"));
  table.takeWaiting();
  std::unique_ptr<std::string> taken = table.take(1);
  ASSERT_TRUE(taken);
  EXPECT_EQ("a", *taken);
  EXPECT_FALSE(table.take(1));
  EXPECT_FALSE(table.take(99));
  EXPECT_TRUE(table.empty());
}

TEST(HttpsTransferTable, TakingAWaitingTransferWithdrawsItFromTheWaitingList) {
  Table table;
  table.insert(1, transfer("a"));
  table.insert(2, transfer("b"));
  // The key has to leave the waiting list with its transfer, or takeWaiting() would hand out a key
  // that find() no longer knows.
  EXPECT_TRUE(table.take(1));
  EXPECT_EQ(std::vector<int>{2}, table.takeWaiting());
}

TEST(HttpsTransferTable, DuplicateKeyIsRefusedAndLeftWithTheCaller) {
  Table table;
  table.insert(1, transfer("a"));
  std::unique_ptr<std::string> second = transfer("b");
  // std::move is only a cast, so a refused insert must not move out of the pointer. The caller
  // keeps the transfer and can still finish it.
  EXPECT_FALSE(table.insert(1, std::move(second)));
  ASSERT_TRUE(second);
  EXPECT_EQ("b", *second);
  EXPECT_EQ("a", *table.take(1));
}

TEST(HttpsTransferTable, TakeAllEmptiesTheTableInSendOrderWithTheAddedMarks) {
  Table table;
  table.insert(50, transfer("first"));
  table.insert(5, transfer("second"));
  // Marks 50 and 5 as added; 25 comes later and stays unmarked.
  table.takeWaiting();
  table.insert(25, transfer("third"));
  std::vector<Table::Entry> all = table.takeAll();
  ASSERT_EQ(3u, all.size());
  EXPECT_EQ(50, all[0].key);
  EXPECT_EQ("first", *all[0].transfer);
  EXPECT_TRUE(all[0].added);
  EXPECT_EQ(5, all[1].key);
  EXPECT_TRUE(all[1].added);
  EXPECT_EQ(25, all[2].key);
  EXPECT_EQ("third", *all[2].transfer);
  EXPECT_FALSE(all[2].added);
  EXPECT_TRUE(table.empty());
  // Key 25 was still waiting, so takeAll() has to clear the waiting list too.
  EXPECT_TRUE(table.takeWaiting().empty());
  // A key may come back once its transfer is gone (libcurl reuses handles).
  EXPECT_TRUE(table.insert(50, transfer("again")));
}

TEST(HttpsTransferTable, HeldTransfersWaitOnlyOnceReleased) {
  Table table;
  EXPECT_TRUE(table.hold(1, transfer("held")));
  EXPECT_TRUE(table.insert(2, transfer("ready")));
  // hold() refuses a key that is in use, just as insert() does.
  EXPECT_FALSE(table.hold(2, transfer("again")));
  EXPECT_EQ(std::vector<int>{2}, table.takeWaiting());
  // A held transfer can be found although it was not handed out.
  ASSERT_NE(nullptr, table.find(1));
  EXPECT_EQ("held", *table.find(1));
  EXPECT_EQ(nullptr, table.find(9));
  EXPECT_FALSE(table.release(2)) << "already added";
  EXPECT_FALSE(table.release(9));
  table.hold(3, transfer("later"));
  EXPECT_TRUE(table.release(3));
  EXPECT_TRUE(table.release(1));
  EXPECT_FALSE(table.release(1)) << "released once";
  // Transfer 1 was held first but released last, so it comes second.
  EXPECT_EQ((std::vector<int>{3, 1}), table.takeWaiting()) << "in the order released";
  EXPECT_EQ(3u, table.size());
}

TEST(HttpsTransferTable, HeldTransfersAreTakenLikeOthersAndNeverMarkedAdded) {
  Table table;
  table.hold(1, transfer("a"));
  table.hold(2, transfer("b"));
  EXPECT_EQ("a", *table.take(1));
  // Taking a held transfer puts nothing on the waiting list, and transfer 2 is still held.
  EXPECT_TRUE(table.takeWaiting().empty());
  std::vector<Table::Entry> all = table.takeAll();
  ASSERT_EQ(1u, all.size());
  EXPECT_EQ(2, all[0].key);
  EXPECT_FALSE(all[0].added);
}

}  // namespace
