/*
 * Checks that the statistics handle is a thin forwarder: a call on it must reach the matching
 * method of the implementation behind it and bring back that method's answer or exception. The
 * table from forwardCases() pairs an expectation on the mock with a call on the handle. It runs
 * once with a mock in place, and once with handles that lack a statistics implementation, where
 * the same calls must throw.
 */
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "core/feature.h"
#include "features/statistics_provider/statistics_provider.h"
#include "handle_forwarding.h"

namespace {

using nubo::core::Feature;
using nubo::core::detail::feature_caster;
using nubo::features::StatisticsProvider;
using nubo::features::detail::StatisticsProviderImpl;
using nubo::robot_platforms::ConnectionLostException;
using nubo::robot_platforms::OperationFailException;
using nubo::testing::OtherFeature;
using ::testing::Return;
using ::testing::StrictMock;
using ::testing::Throw;

class MockStatisticsProvider : public StatisticsProviderImpl {
public:
  MOCK_METHOD(bool, initialize, (), (override));
  MOCK_METHOD(bool, finalize, (), (override));
  MOCK_METHOD(std::int32_t, getSweepTimeMs, (), (override));
  MOCK_METHOD(double, getOdometry, (), (override));
  MOCK_METHOD(double, getSystemRunningTime, (), (override));
};

// Copies the bytes with memcpy because reading a double through an integer pointer would break the
// aliasing rules.
std::uint64_t bitsOf(double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return bits;
}

// One row per handle operation; the strict mock fails on any other slot.
typedef nubo::testing::ForwardCase<MockStatisticsProvider, StatisticsProvider> ForwardCase;

std::vector<ForwardCase> forwardCases() {
  return {
      {"getSweepTimeMs",
       [](MockStatisticsProvider& m) {
         // -2147483648 needs all 32 bits; a detour through a 16-bit type would return 0.
         EXPECT_CALL(m, getSweepTimeMs())
             .WillOnce(Return(std::numeric_limits<std::int32_t>::min()));
       },
       [](StatisticsProvider& h) {
         EXPECT_EQ(std::numeric_limits<std::int32_t>::min(), h.getSweepTimeMs());
       }},
      {"getOdometry",
       [](MockStatisticsProvider& m) { EXPECT_CALL(m, getOdometry()).WillOnce(Return(1234.5678)); },
       [](StatisticsProvider& h) {
         // Bit for bit: a pass through single precision would change it.
         EXPECT_EQ(bitsOf(1234.5678), bitsOf(h.getOdometry()));
       }},
      {"getSystemRunningTime",
       [](MockStatisticsProvider& m) {
         EXPECT_CALL(m, getSystemRunningTime()).WillOnce(Return(86400.125));
       },
       [](StatisticsProvider& h) { EXPECT_EQ(86400.125, h.getSystemRunningTime()); }},
  };
}

TEST(StatisticsProviderTest, EachOperationReachesItsOwnSlotAndReturnsItsAnswer) {
  nubo::testing::expectEachCaseForwards(forwardCases());
}

TEST(StatisticsProviderTest, CallsWithoutAStatisticsImplementationThrow) {
  StatisticsProvider otherKind;
  // Assigning through the base reference replaces the Feature part, so the handle ends up holding
  // an implementation of another kind.
  static_cast<Feature&>(otherKind) = Feature(boost::make_shared<OtherFeature>());
  StatisticsProvider empty;
  for (const ForwardCase& c : forwardCases()) {
    SCOPED_TRACE(c.operation);
    // The row's own EXPECT_EQ does not get to compare anything, since the call inside it throws
    // first.
    EXPECT_THROW(c.call(empty), OperationFailException);
    EXPECT_THROW(c.call(otherKind), OperationFailException);
  }
}

TEST(StatisticsProviderTest, ImplementationExceptionPassesUnchanged) {
  const auto impl = boost::make_shared<StrictMock<MockStatisticsProvider>>();
  StatisticsProvider handle(impl);
  EXPECT_CALL(*impl, getOdometry()).WillOnce(Throw(ConnectionLostException("gone")));
  EXPECT_THROW(handle.getOdometry(), ConnectionLostException);
  // One reference belongs to impl and one to the handle: the call kept no extra one, even though
  // it ended in an exception.
  EXPECT_EQ(2, impl.use_count());
}

TEST(StatisticsProviderTest, IdentityAndCaster) {
  const auto impl = boost::make_shared<StrictMock<MockStatisticsProvider>>();
  Feature feature(impl);
  EXPECT_EQ("nubo.features.statistics_provider", feature.featureId());
  EXPECT_EQ("Statistics provider provides robot statistics data", feature.description());
  EXPECT_TRUE(feature.dependencies().empty());

  EXPECT_EQ(impl, feature_caster<StatisticsProvider>::cast(feature).getImpl());
  Feature other(boost::make_shared<OtherFeature>());
  // A wrong kind or an empty feature gives a handle with a null implementation and no exception;
  // the error comes later, when an operation is called on it.
  EXPECT_FALSE(feature_caster<StatisticsProvider>::cast(other).getImpl());
  Feature empty;
  EXPECT_FALSE(feature_caster<StatisticsProvider>::cast(empty).getImpl());
}

}  // namespace
