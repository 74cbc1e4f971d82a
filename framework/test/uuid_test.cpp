/*
 * Checks that generated UUIDs are random-based (version 4), print in canonical lower-case form and
 * do not repeat, within one thread or across several. Both the raw bytes and the text are
 * examined. Uniqueness is judged by set size, since a duplicate would make the set smaller than
 * the number drawn.
 */
#include "system/util/uuid.h"

#include <set>
#include <string>
#include <thread>
#include <vector>

#include <boost/uuid/string_generator.hpp>
#include <boost/uuid/uuid_io.hpp>
#include <gtest/gtest.h>

namespace util = nubo::system::util;

namespace {

bool isLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

void expectWellFormed(const std::string& text) {
  // Stops this helper on a wrong length, so the fixed positions below are never read past the end.
  ASSERT_EQ(36u, text.size()) << text;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      EXPECT_EQ('-', text[i]) << text;
    } else {
      EXPECT_TRUE(isLowerHex(text[i])) << text;
    }
  }
  EXPECT_EQ('4', text[14]) << text;
  // This digit holds the variant: its top bits must be 10, which leaves 8, 9, a and b.
  EXPECT_NE(std::string::npos, std::string("89ab").find(text[19])) << text;
  const boost::uuids::uuid parsed = boost::uuids::string_generator()(text);
  EXPECT_EQ(text, boost::uuids::to_string(parsed));
}

}  // namespace

TEST(Uuid, RandomVersionAndVariant) {
  std::set<boost::uuids::uuid> seen;
  for (int i = 0; i < 1000; ++i) {
    const boost::uuids::uuid id = util::generateUuid();
    EXPECT_EQ(0x40, id.data[6] & 0xF0);
    // The mask keeps the top two bits, so a byte such as 0xA7 gives 0x80 and passes.
    EXPECT_EQ(0x80, id.data[8] & 0xC0);
    EXPECT_EQ(boost::uuids::uuid::version_random_number_based, id.version());
    EXPECT_EQ(boost::uuids::uuid::variant_rfc_4122, id.variant());
    seen.insert(id);
  }
  EXPECT_EQ(1000u, seen.size());
}

TEST(Uuid, TextForm) {
  const std::string first = util::generateUuidString();
  const std::string second = util::generateUuidString();
  expectWellFormed(first);
  expectWellFormed(second);
  EXPECT_NE(first, second);
}

TEST(Uuid, DistinctAcrossThreads) {
  const int kThreads = 4;
  const int kPerThread = 1000;
  // Sized before the threads start, so each one appends to its own inner list and no lock is
  // needed.
  std::vector<std::vector<std::string> > drawn(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&drawn, t]() {
      for (int i = 0; i < kPerThread; ++i) drawn[t].push_back(util::generateUuidString());
    });
  }
  // The lists may be read only after every thread has been joined.
  for (std::thread& t : threads) t.join();
  std::set<std::string> all;
  for (const auto& list : drawn) all.insert(list.begin(), list.end());
  EXPECT_EQ(static_cast<std::size_t>(kThreads * kPerThread), all.size());
  expectWellFormed(*all.begin());
}
