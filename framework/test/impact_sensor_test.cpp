/*
 * Checks the impact sensor handle, which passes each call to an implementation object, together
 * with the conversions and defaults of the sensor types it uses. A table of cases pairs what the
 * mocked implementation expects with the call made through the handle. The same table runs twice:
 * once with a fitting implementation, to see arguments and answers pass through, and once without,
 * to see the call refused. The remaining tests cover exceptions, casts from a generic feature, and
 * the old and new numbering of sensor kinds.
 */
#include <climits>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "core/feature.h"
#include "features/impact_sensor/impact_sensor.h"
#include "features/impact_sensor/sensor_mask.h"
#include "features/impact_sensor/sensor_type.h"
#include "handle_forwarding.h"

namespace {

using nubo::core::Feature;
using nubo::core::SensorType;
using nubo::core::detail::feature_caster;
using nubo::features::ImpactSensor;
using nubo::features::detail::ImpactSensorImpl;
using nubo::features::impact_sensor::ImpactSensorInfo;
using nubo::features::impact_sensor::ImpactSensorValue;
using nubo::robot_platforms::OperationFailException;
using nubo::robot_platforms::RequestTimeOutException;
using nubo::testing::OtherFeature;
using ::testing::_;
using ::testing::DoAll;
using ::testing::ElementsAre;
using ::testing::Return;
using ::testing::SetArgReferee;
using ::testing::StrictMock;
using ::testing::Throw;

// Stands in for the implementation behind the handle. The two getSensorValues overloads are mocked
// separately, so a call forwarded to the wrong one is noticed.
class MockImpactSensor : public ImpactSensorImpl {
public:
  MOCK_METHOD(std::vector<std::string>, dependencies, (), (override));
  MOCK_METHOD(bool, initialize, (), (override));
  MOCK_METHOD(bool, finalize, (), (override));
  MOCK_METHOD(bool, getSensors, (std::vector<ImpactSensorInfo>&), (override));
  // The parameter type is wrapped in extra parentheses because the comma inside std::map<...>
  // would otherwise split the macro's arguments.
  MOCK_METHOD(bool, getSensorValues, ((std::map<int, ImpactSensorValue>&)), (override));
  MOCK_METHOD(bool, getSensorValues, (const std::vector<int>&, std::vector<ImpactSensorValue>&),
              (override));
  MOCK_METHOD(bool, getSensorValue, (int, ImpactSensorValue&), (override));
};

// Shorthand for a filled value, so that the tables below can state readings inline.
ImpactSensorValue reading(unsigned int time, float value) {
  ImpactSensorValue v;
  v.time = time;
  v.value = value;
  return v;
}

// One row per handle operation: what the implementation is told to expect
// and answer, and the call through the handle with the checks of its result.
// The mock is strict, so reaching any other operation or overload fails.
typedef nubo::testing::ForwardCase<MockImpactSensor, ImpactSensor> ForwardCase;

// Each case uses values of its own, so an answer cannot come from a neighbouring slot by chance.
// The checks are void lambdas, which the ASSERT macros need because they return early.
std::vector<ForwardCase> forwardCases() {
  return {
      {"getSensors",
       [](MockImpactSensor& m) {
         ImpactSensorInfo info;
         info.id = 7;
         info.coreSensorType = nubo::core::SensorTypeCliff;
         // The answer travels in the reference argument and the bool is separate, so the action
         // sets both.
         EXPECT_CALL(m, getSensors(_))
             .WillOnce(DoAll(SetArgReferee<0>(std::vector<ImpactSensorInfo>{info}), Return(true)));
       },
       [](ImpactSensor& h) {
         std::vector<ImpactSensorInfo> sensors;
         EXPECT_TRUE(h.getSensors(sensors));
         ASSERT_EQ(1u, sensors.size());
         EXPECT_EQ(7, sensors[0].id);
         EXPECT_EQ(nubo::core::SensorTypeCliff, sensors[0].coreSensorType);
       }},
      {"getSensorValues(map)",
       [](MockImpactSensor& m) {
         std::map<int, ImpactSensorValue> values{{3, reading(10, 1.5f)}};
         EXPECT_CALL(m, getSensorValues(_)).WillOnce(DoAll(SetArgReferee<0>(values), Return(true)));
       },
       [](ImpactSensor& h) {
         std::map<int, ImpactSensorValue> values;
         EXPECT_TRUE(h.getSensorValues(values));
         // Asserted before the map is indexed: operator[] would insert a default value for a
         // missing key and hide its absence.
         ASSERT_EQ(1u, values.count(3));
         EXPECT_EQ(10u, values[3].time);
         EXPECT_EQ(1.5f, values[3].value);
       }},
      {"getSensorValues(ids)",
       [](MockImpactSensor& m) {
         // ElementsAre checks the ids and their order. This case answers false while filling the
         // output, to show that the handle passes on both as they are and does not turn every
         // result into true.
         EXPECT_CALL(m, getSensorValues(ElementsAre(4, 5), _))
             .WillOnce(DoAll(SetArgReferee<1>(std::vector<ImpactSensorValue>{reading(1, 0.25f),
                                                                             reading(2, 0.5f)}),
                             Return(false)));
       },
       [](ImpactSensor& h) {
         std::vector<ImpactSensorValue> values;
         EXPECT_FALSE(h.getSensorValues(std::vector<int>{4, 5}, values));
         // Asserted first because values[1] is out of range for a shorter vector.
         ASSERT_EQ(2u, values.size());
         EXPECT_EQ(0.5f, values[1].value);
       }},
      {"getSensorValue",
       [](MockImpactSensor& m) {
         EXPECT_CALL(m, getSensorValue(9, _))
             .WillOnce(DoAll(SetArgReferee<1>(reading(77, -2.0f)), Return(true)));
       },
       [](ImpactSensor& h) {
         ImpactSensorValue value;
         EXPECT_TRUE(h.getSensorValue(9, value));
         EXPECT_EQ(77u, value.time);
         EXPECT_EQ(-2.0f, value.value);
       }},
  };
}

// Runs the expectations and calls of the table against a handle that has an implementation.
TEST(ImpactSensorTest, EachOperationReachesItsOwnSlotWithArgumentsAndAnswer) {
  nubo::testing::expectEachCaseForwards(forwardCases());
}

// Runs the same calls on handles that have no impact sensor implementation; each must be refused
// instead of reaching a null pointer.
TEST(ImpactSensorTest, CallsWithoutAnImpactSensorImplementationThrow) {
  nubo::testing::expectEachCaseRefusedWithReason(forwardCases());
}

TEST(ImpactSensorTest, ImplementationExceptionPassesUnchanged) {
  const auto impl = boost::make_shared<StrictMock<MockImpactSensor>>();
  ImpactSensor handle(impl);
  // The exception must arrive with its own type, neither swallowed nor wrapped by the handle.
  EXPECT_CALL(*impl, getSensorValue(1, _)).WillOnce(Throw(RequestTimeOutException("late")));
  ImpactSensorValue value;
  EXPECT_THROW(handle.getSensorValue(1, value), RequestTimeOutException);
  // One reference for impl and one for the handle: the call that threw has left no further one
  // behind.
  EXPECT_EQ(2, impl.use_count());
}

TEST(ImpactSensorTest, IdentityAndCaster) {
  const auto impl = boost::make_shared<StrictMock<MockImpactSensor>>();
  Feature feature(impl);
  EXPECT_EQ("nb.corvanta.features.impact_sensor", feature.featureId());
  EXPECT_EQ("Impact sensor manager", feature.description());

  // The cast gives a handle on the very same object, not a copy. The strict mock has no
  // expectations here, so none of its mocked operations may be called either.
  EXPECT_EQ(impl, feature_caster<ImpactSensor>::cast(feature).getImpl());
  Feature other(boost::make_shared<OtherFeature>());
  // A feature of another kind gives an empty handle rather than an exception; an empty feature is
  // treated alike.
  EXPECT_FALSE(feature_caster<ImpactSensor>::cast(other).getImpl());
  Feature empty;
  EXPECT_FALSE(feature_caster<ImpactSensor>::cast(empty).getImpl());
}

// The two numberings agree from 0 to 2 and then part: the old kind 3 is the sensor type 4.
TEST(SensorTypeTest, DeprecatedKindConversionBothWays) {
  struct KindCase {
    int kind;
    int type;
  };
  // Kinds outside 0 to 3 become -1, including the extremes of int.
  const KindCase kinds[] = {{0, 0},  {1, 1},   {2, 2},        {3, 4},
                            {4, -1}, {-1, -1}, {INT_MAX, -1}, {INT_MIN, -1}};
  for (const KindCase& c : kinds) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(c.type, nubo::core::deprecatedImpactSensorKindIntValueToCoreSensorType(c.kind));
  }
  // The way back, with the fields in the same order: kind first, then type. Types 3, 5 and 6 have
  // no old kind and give -1, so the conversion cannot be undone for them.
  const KindCase types[] = {{0, 0},  {1, 1},  {2, 2},   {-1, 3},      {3, 4},
                            {-1, 5}, {-1, 6}, {-1, -1}, {-1, INT_MIN}};
  for (const KindCase& c : types) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(c.kind, nubo::core::coreSensorTypeToDeprecatedImpactSensorKindIntValue(
                          static_cast<SensorType>(c.type)));
  }
}

TEST(SensorTypeTest, MaskRecordDefaults) {
  const nubo::core::SensorBriefInfo brief;
  // An id of -1 marks a record that has not been filled in; 0 would look like a real sensor.
  EXPECT_EQ(-1, brief.id);
  EXPECT_EQ(nubo::core::SensorTypeUnknown, brief.type);
  EXPECT_FALSE(brief.isEnabled);
  EXPECT_EQ(nubo::core::SensorMaskDataPermanencyTypeUnknown, brief.maskPermanencyType);

  const nubo::core::SensorMaskCtrlData ctrl;
  EXPECT_EQ(-1, ctrl.id);
  EXPECT_FALSE(ctrl.isAlways);
  EXPECT_FALSE(ctrl.isEnabled);

  const nubo::core::DisabledSensorMaskData disabled;
  EXPECT_EQ(-1, disabled.id);
  EXPECT_FALSE(disabled.isAlways);

  // The parentheses value-initialise a fresh record, whose type must be unknown until it is set.
  EXPECT_EQ(nubo::core::SensorTypeUnknown, ImpactSensorInfo().coreSensorType);
}

}  // namespace
