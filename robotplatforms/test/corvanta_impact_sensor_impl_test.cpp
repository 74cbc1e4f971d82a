// The impact sensor feature over the transport interface: every operation
// against the recording transport, and a few over the controller client
// against a fake controller.

#include "nubo/robot_platforms/corvanta_impact_sensor_impl.h"

#include <map>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "core/pose.h"
#include "system_feature_test_support.h"

namespace {

namespace is = nubo::features::impact_sensor;
using nubo::robot_platforms::detail::CorvantaImpactSensorImpl;
using nubo::testing::call;
using nubo::testing::CompletionThread;
using nubo::testing::ConnectedClientTest;
using nubo::testing::FeatureCase;
using nubo::testing::parseJson;
using nubo::testing::protocolError;
using nubo::testing::RecordingTransport;
using nubo::testing::thenCheck;
using nubo::testing::throws;

// The cases see the feature through its base interface; the concrete class is named in the factory
// further down.
typedef nubo::features::detail::ImpactSensorImpl Subject;
typedef FeatureCase<Subject> Case;
typedef std::map<int, is::ImpactSensorValue> ValueMap;

// Fills three fields and leaves the others as the constructor set them. 10.5 has an exact binary
// form, so the tests can compare it with plain equality.
is::ImpactSensorInfo sensor(int id) {
  is::ImpactSensorInfo info;
  info.id = id;
  info.type = is::ImpactSensorTypeAnalog;
  info.refreshFreq = 10.5f;
  return info;
}

is::ImpactSensorValue reading(unsigned int time, float value) {
  is::ImpactSensorValue v;
  v.time = time;
  v.value = value;
  return v;
}

std::vector<Case> cases() {
  std::vector<Case> c;
  // With no set-up step and an empty list of expected calls, the row requires that none of these
  // five members reaches the transport.
  c.push_back(Case{"IdentityAndLifecycleSendNothing",
                   nullptr,
                   [](Subject& s) {
                     EXPECT_EQ("nb.corvanta.features.impact_sensor", s.featureId());
                     EXPECT_EQ("Impact sensor manager", s.description());
                     EXPECT_TRUE(s.dependencies().empty());
                     EXPECT_TRUE(s.initialize());
                     EXPECT_TRUE(s.finalize());
                   },
                   {},
                   {}});
  // The list starts with ids 1 and 2 and ends with id 7 alone. Appending would give three entries,
  // so the size check tells replacing from adding.
  c.push_back(Case{"GetSensorsReplacesTheCallersList",
                   [](RecordingTransport& t) {
                     t.setReply("asyncGetSensors", std::vector<is::ImpactSensorInfo>{sensor(7)});
                   },
                   [](Subject& s) {
                     std::vector<is::ImpactSensorInfo> sensors{sensor(1), sensor(2)};
                     EXPECT_TRUE(s.getSensors(sensors));
                     // Inside a lambda, ASSERT returns from the lambda alone, which is enough to
                     // keep sensors[0] from being read on an empty list.
                     ASSERT_EQ(1u, sensors.size());
                     EXPECT_EQ(7, sensors[0].id);
                     EXPECT_EQ(10.5f, sensors[0].refreshFreq);
                   },
                   {call("asyncGetSensors")},
                   {}});
  // The output list may be written only after the request has succeeded. The size is checked after
  // the failing call, and the exception must still reach the runner, which expects it.
  c.push_back(Case{"GetSensorsFailureThrowsAndKeepsTheList",
                   [](RecordingTransport& t) {
                     t.setError("asyncGetSensors", protocolError(12), CompletionThread::Worker);
                   },
                   [](Subject& s) {
                     std::vector<is::ImpactSensorInfo> sensors{sensor(1)};
                     thenCheck([&] { s.getSensors(sensors); },
                               [&] { EXPECT_EQ(1u, sensors.size()); });
                   },
                   {call("asyncGetSensors")},
                   throws("OperationFailException", "operation fail")});
  // The map is replaced as a whole: it goes in with key 9 and comes out with key 3 alone. A merge
  // would leave two entries, one of them out of date.
  c.push_back(Case{"GetSensorValuesMapDropsStaleIds",
                   [](RecordingTransport& t) {
                     t.setReply("asyncGetSensorValues", ValueMap{{3, reading(5, 0.5f)}},
                                CompletionThread::Worker);
                   },
                   [](Subject& s) {
                     ValueMap values{{9, reading(1, 1.0f)}};
                     EXPECT_TRUE(s.getSensorValues(values));
                     ASSERT_EQ(1u, values.size());
                     EXPECT_EQ(5u, values.at(3).time);
                     EXPECT_EQ(0.5f, values.at(3).value);
                   },
                   {call("asyncGetSensorValues")},
                   {}});
  // Error 10 becomes an exception here, while the two calls that take ids turn the same error into
  // false. Handling it in one shared place would break one side or the other.
  c.push_back(
      Case{"GetSensorValuesMapDoesNotCatchInvalidArguments",
           [](RecordingTransport& t) { t.setError("asyncGetSensorValues", protocolError(10)); },
           [](Subject& s) {
             ValueMap values{{9, reading(1, 1.0f)}};
             thenCheck([&] { s.getSensorValues(values); }, [&] { EXPECT_EQ(1u, values.count(9)); });
           },
           {call("asyncGetSensorValues")},
           throws("InvalidArgumentsException", "invalid arguments")});
  // The id list is a single argument, hence the double brackets. The id -3 goes out unchanged, so
  // the feature does no range check of its own, and the readings keep the order of the reply.
  c.push_back(Case{"GetSensorValuesByIdSendsTheIdsAndReplacesTheList",
                   [](RecordingTransport& t) {
                     t.setReply(
                         "asyncGetSensorValuesById",
                         std::vector<is::ImpactSensorValue>{reading(1, 0.25f), reading(2, 0.75f)});
                   },
                   [](Subject& s) {
                     std::vector<is::ImpactSensorValue> values{reading(9, 9.0f)};
                     EXPECT_TRUE(s.getSensorValues(std::vector<int>{1, -3}, values));
                     ASSERT_EQ(2u, values.size());
                     EXPECT_EQ(1u, values[0].time);
                     EXPECT_EQ(0.75f, values[1].value);
                   },
                   {call("asyncGetSensorValuesById", "[[1,-3]]")},
                   {}});
  // An empty id list is no reason to skip the request: it is sent as [[]], and the empty reply
  // still clears the reading the caller had.
  c.push_back(Case{"GetSensorValuesByIdSendsAnEmptyIdList",
                   [](RecordingTransport& t) {
                     t.setReply("asyncGetSensorValuesById", std::vector<is::ImpactSensorValue>());
                   },
                   [](Subject& s) {
                     std::vector<is::ImpactSensorValue> values{reading(9, 9.0f)};
                     EXPECT_TRUE(s.getSensorValues(std::vector<int>(), values));
                     EXPECT_TRUE(values.empty());
                   },
                   {call("asyncGetSensorValuesById", "[[]]")},
                   {}});
  // Refused ids are an ordinary outcome: error 10 gives false without an exception, even when it
  // arrives on a worker thread, and the old reading with time 9 stays.
  c.push_back(Case{"GetSensorValuesByIdRefusedReturnsFalseAndKeepsTheList",
                   [](RecordingTransport& t) {
                     t.setError("asyncGetSensorValuesById", protocolError(10),
                                CompletionThread::Worker);
                   },
                   [](Subject& s) {
                     std::vector<is::ImpactSensorValue> values{reading(9, 9.0f)};
                     EXPECT_FALSE(s.getSensorValues(std::vector<int>{4}, values));
                     ASSERT_EQ(1u, values.size());
                     EXPECT_EQ(9u, values[0].time);
                   },
                   {call("asyncGetSensorValuesById", "[[4]]")},
                   {}});
  // The false result is reserved for refused arguments. Error 7 on the same call has to throw, or
  // the caller would take an unsupported command for a wrong id.
  c.push_back(
      Case{"GetSensorValuesByIdOtherFailuresThrow",
           [](RecordingTransport& t) { t.setError("asyncGetSensorValuesById", protocolError(7)); },
           [](Subject& s) {
             std::vector<is::ImpactSensorValue> values{reading(9, 9.0f)};
             thenCheck([&] { s.getSensorValues(std::vector<int>{4}, values); },
                       [&] { EXPECT_EQ(1u, values.size()); });
           },
           {call("asyncGetSensorValuesById", "[[4]]")},
           throws("UnsupportedCommandException", "unsupported command")});
  // Both fields are overwritten: time goes from 1 to 5 and value from 1.0 to 1.5.
  c.push_back(Case{"GetSensorValueAssignsTheReading",
                   [](RecordingTransport& t) {
                     t.setReply("asyncGetSensorValue", reading(5, 1.5f), CompletionThread::Worker);
                   },
                   [](Subject& s) {
                     is::ImpactSensorValue value = reading(1, 1.0f);
                     EXPECT_TRUE(s.getSensorValue(3, value));
                     EXPECT_EQ(5u, value.time);
                     EXPECT_EQ(1.5f, value.value);
                   },
                   {call("asyncGetSensorValue", "[3]")},
                   {}});
  // The id -8 does reach the transport, so the false comes from the robot's refusal and not from a
  // local check.
  c.push_back(
      Case{"GetSensorValueRefusedReturnsFalseAndKeepsTheValue",
           [](RecordingTransport& t) { t.setError("asyncGetSensorValue", protocolError(10)); },
           [](Subject& s) {
             is::ImpactSensorValue value = reading(1, 2.0f);
             EXPECT_FALSE(s.getSensorValue(-8, value));
             EXPECT_EQ(1u, value.time);
             EXPECT_EQ(2.0f, value.value);
           },
           {call("asyncGetSensorValue", "[-8]")},
           {}});
  // Same call as the refusal above but with error 12, which throws. In both cases the caller's
  // reading is left as it was.
  c.push_back(
      Case{"GetSensorValueOperationFailThrowsAndKeepsTheValue",
           [](RecordingTransport& t) { t.setError("asyncGetSensorValue", protocolError(12)); },
           [](Subject& s) {
             is::ImpactSensorValue value = reading(1, 2.0f);
             thenCheck([&] { s.getSensorValue(3, value); }, [&] { EXPECT_EQ(1u, value.time); });
           },
           {call("asyncGetSensorValue", "[3]")},
           throws("OperationFailException", "operation fail")});
  return c;
}

class ImpactSensorTable : public ::testing::TestWithParam<Case> {};

// The runner passes in the transport that holds the case's script, and the feature must be built
// on that one for the recorded calls to be found.
TEST_P(ImpactSensorTable, Operation) {
  nubo::testing::runFeatureCase(GetParam(), [](const boost::shared_ptr<RecordingTransport>& t) {
    return boost::shared_ptr<Subject>(boost::make_shared<CorvantaImpactSensorImpl>(t));
  });
}

// The last argument makes the test names. GoogleTest wants them unique and built from letters,
// digits and underscores, which limits what a new case may be called.
INSTANTIATE_TEST_SUITE_P(CorvantaImpactSensorImpl, ImpactSensorTable, ::testing::ValuesIn(cases()),
                         nubo::testing::caseName<Subject>);

// Over the controller client: two answered requests, one refusal, one
// request that the controller leaves unanswered.
class ImpactSensorOverControllerTest : public ConnectedClientTest {};

TEST_F(ImpactSensorOverControllerTest, RequestsRefusalAndTimeOut) {
  // Answers are set by wire command. "getsensorvalues" gets none on purpose, since the time-out at
  // the end depends on it. The text "cliff" must arrive as the enum value SensorTypeCliff.
  fake.answer("getsensors", parseJson(R"([{"id":4,"type":1,"coreSensorType":"cliff"}])"));
  fake.answer("getsensorvaluesbyid", parseJson(R"([{"time":2,"value":0.5}])"));
  // Here the text beside code 0 marks a refusal, which the single-value call reports as false.
  fake.answer("getsensorvalue", parseJson(R"({"code":0,"codestr":"invalid_arguments"})"));
  CorvantaImpactSensorImpl sensors(client);

  std::vector<is::ImpactSensorInfo> infos;
  EXPECT_TRUE(sensors.getSensors(infos));
  ASSERT_EQ(1u, infos.size());
  EXPECT_EQ(4, infos[0].id);
  EXPECT_EQ(nubo::core::SensorTypeCliff, infos[0].coreSensorType);

  std::vector<is::ImpactSensorValue> values;
  EXPECT_TRUE(sensors.getSensorValues(std::vector<int>{4}, values));
  ASSERT_EQ(1u, values.size());
  EXPECT_EQ(0.5f, values[0].value);

  // The starting reading of 8 is a marker: if it is still there after the refusal, the output was
  // not touched.
  is::ImpactSensorValue value = reading(8, 8.0f);
  EXPECT_FALSE(sensors.getSensorValue(4, value));
  EXPECT_EQ(8u, value.time);

  // A second feature on the same client, with a limit of 200 so that the unanswered request fails
  // soon.
  CorvantaImpactSensorImpl impatient(client, 200);
  ValueMap all;
  const nubo::testing::Thrown thrown =
      nubo::testing::thrownBy([&] { impatient.getSensorValues(all); });
  EXPECT_EQ("ConnectionTimeOutException", thrown.type);
  EXPECT_EQ("connection timeout", thrown.message);

  // Four requests include the one left unanswered. Waiting comes before the copy, because requests
  // are indexed up to 3 below.
  ASSERT_TRUE(fake.waitForRequests(4));
  const std::vector<Json::Value> requests = fake.requests();
  EXPECT_EQ("getsensors", requests[0]["command"].asString());
  // The two calls name their argument differently: a list goes out as "sensors" with an array, a
  // single id as "sensorId" with a bare number.
  EXPECT_EQ(parseJson(R"({"sensors":[4]})"), requests[1]["args"]);
  EXPECT_EQ(parseJson(R"({"sensorId":4})"), requests[2]["args"]);
  EXPECT_EQ("getsensorvalues", requests[3]["command"].asString());
}

}  // namespace
