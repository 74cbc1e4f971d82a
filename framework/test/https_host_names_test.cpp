// What the HTTPS engine does with host names before libcurl sees them: which
// hosts need a look-up, the table of names, look-ups and waiting transfers,
// and the entry that hands a transfer the addresses found.

#include "system/util/https_name_table.h"

#include <chrono>
#include <string>
#include <vector>

#include <boost/asio/ip/tcp.hpp>
#include <gtest/gtest.h>

#include "system/util/host_lookup.h"
#include "system/util/https_transfer_options.h"

using nubo::system::util::HostEndpoints;
using nubo::system::util::HttpsNameTable;
using nubo::system::util::httpsResolveEntry;
using nubo::system::util::isNumericHost;

namespace {

// A look-up is needed for whatever is not a complete address literal. The name "127.0.0.1.example"
// starts like an address but is a name, brackets alone do not make "[agent]" numeric, and an empty
// host counts as a name too.
TEST(HttpsHostNames, OnlyNamesNeedALookUp) {
  // IPv6 literals must be recognised both in the bracketed form used in URLs and bare.
  for (const char* numeric : {"127.0.0.1", "10.1.2.3", "[::1]", "::1", "[fe80::1]"}) {
    EXPECT_TRUE(isNumericHost(numeric)) << numeric;
  }
  for (const char* name : {"agent.test", "localhost", "127.0.0.1.example", "[agent]", ""}) {
    EXPECT_FALSE(isNumericHost(name)) << name;
  }
}

TEST(HttpsHostNames, TheResolveEntryListsEachAddressOnceInOrder) {
  typedef boost::asio::ip::tcp::endpoint Endpoint;
  const std::vector<Endpoint> found = {Endpoint(boost::asio::ip::make_address("10.0.0.7"), 443),
                                       Endpoint(boost::asio::ip::make_address("fd00::7"), 443),
                                       Endpoint(boost::asio::ip::make_address("10.0.0.7"), 443),
                                       Endpoint(boost::asio::ip::make_address("10.0.0.8"), 443)};
  EXPECT_EQ(
      "agent.test:8443:10.0.0.7,[fd00::7],10.0.0.8",
      httpsResolveEntry("agent.test", "8443",
                        HostEndpoints::create(found.begin(), found.end(), "agent.test", "8443")));
  // No endpoints give an empty text rather than "agent.test:8443:". The name table takes an empty
  // text as a failed look-up, so the two conventions have to stay in step.
  EXPECT_EQ("", httpsResolveEntry("agent.test", "8443", HostEndpoints()));
}

typedef std::chrono::steady_clock::time_point TimePoint;
// Plain ints stand for transfers, and the time is a parameter of the table's calls, so expiry can
// be tested without sleeping.
typedef HttpsNameTable<int, TimePoint> Names;

// One hour past the clock's epoch, so at(0) differs from a default-constructed TimePoint.
const TimePoint t0 = std::chrono::steady_clock::time_point() + std::chrono::hours(1);

TimePoint at(int seconds) { return t0 + std::chrono::seconds(seconds); }

TEST(HttpsNameTable, OneLookUpPerNameServesEveryTransferThatWaits) {
  Names names(std::chrono::seconds(60));
  std::string addresses;
  EXPECT_FALSE(names.known("agent:443", at(0), addresses));
  // The result tells the caller whether it must start the look-up: true for the first waiter of a
  // name, false for those that join.
  EXPECT_TRUE(names.wait("agent:443", 1, at(10)));
  EXPECT_FALSE(names.wait("agent:443", 2, at(11))) << "joins the look-up in progress";
  EXPECT_TRUE(names.wait("other:443", 3, at(12)));
  EXPECT_TRUE(names.lookingUp("agent:443"));
  // Finishing returns the waiters of this name in the order they came and stores the addresses in
  // the same call. Transfer 3 waits for another name and stays, which is why one is still waiting
  // below.
  EXPECT_EQ((std::vector<int>{1, 2}), names.finish("agent:443", "agent:443:10.0.0.1", at(1)));
  EXPECT_FALSE(names.lookingUp("agent:443"));
  EXPECT_TRUE(names.known("agent:443", at(1), addresses));
  EXPECT_EQ("agent:443:10.0.0.1", addresses);
  EXPECT_EQ(1u, names.waiting());
  // A result that nobody waits for is accepted and releases no transfer.
  EXPECT_TRUE(names.finish("agent:443", "agent:443:10.0.0.2", at(2)).empty()) << "none waits";
}

TEST(HttpsNameTable, AddressesAreKeptForTheirTimeAndFailuresNotAtAll) {
  Names names(std::chrono::seconds(60));
  std::string addresses;
  names.wait("agent:443", 1, at(10));
  // The empty address text marks a failure. The waiter is still handed back, as otherwise its
  // transfer would never learn the outcome.
  EXPECT_EQ(std::vector<int>{1}, names.finish("agent:443", "", at(0)));
  EXPECT_FALSE(names.known("agent:443", at(0), addresses)) << "a failure is not kept";
  names.wait("agent:443", 2, at(10));
  names.finish("agent:443", "agent:443:10.0.0.1", at(0));
  // The lifetime of 60 seconds counts from the finish at(0) and excludes its end: known at 59,
  // gone at 60.
  EXPECT_TRUE(names.known("agent:443", at(59), addresses));
  EXPECT_FALSE(names.known("agent:443", at(60), addresses));
  EXPECT_TRUE(names.wait("agent:443", 3, at(70))) << "looked up again";
}

TEST(HttpsNameTable, TransfersWhoseTimeIsUpLeaveTheLookUpInProgress) {
  Names names(std::chrono::seconds(60));
  TimePoint due;
  EXPECT_FALSE(names.nextDue(due));
  names.wait("agent:443", 1, at(10));
  names.wait("agent:443", 2, at(5));
  names.wait("agent:443", 3, at(20));
  ASSERT_TRUE(names.nextDue(due));
  // The next due time is the earliest of all waiters, here that of transfer 2, not that of the
  // first to arrive.
  EXPECT_EQ(at(5), due);
  EXPECT_TRUE(names.takeDue(at(4)).empty());
  // A transfer due exactly now is taken, so at(10) includes transfer 1. Transfer 2 was due earlier
  // but still comes second.
  EXPECT_EQ((std::vector<int>{1, 2}), names.takeDue(at(10))) << "in the order they came";
  ASSERT_TRUE(names.nextDue(due));
  EXPECT_EQ(at(20), due);
  EXPECT_TRUE(names.lookingUp("agent:443"));
  EXPECT_FALSE(names.wait("agent:443", 4, at(30))) << "the stuck look-up is not started again";
  // Transfer 4 joined after the others had timed out and is served by the same look-up as transfer
  // 3.
  EXPECT_EQ((std::vector<int>{3, 4}), names.finish("agent:443", "agent:443:10.0.0.1", at(12)));
}

TEST(HttpsNameTable, ClearingForgetsWaitersAndLookUpsButKeepsAddresses) {
  Names names(std::chrono::seconds(60));
  names.wait("kept:443", 1, at(10));
  names.finish("kept:443", "kept:443:10.0.0.1", at(0));
  names.wait("agent:443", 2, at(10));
  names.clearWaiting();
  EXPECT_EQ(0u, names.waiting());
  EXPECT_FALSE(names.lookingUp("agent:443"));
  // A result that arrives after the clearing finds no waiter, so transfer 2 is not handed out
  // late.
  EXPECT_TRUE(names.finish("agent:443", "agent:443:10.0.0.1", at(1)).empty());
  std::string addresses;
  EXPECT_TRUE(names.known("kept:443", at(1), addresses));
}

}  // namespace
