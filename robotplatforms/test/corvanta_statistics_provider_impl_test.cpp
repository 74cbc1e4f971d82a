// The statistics feature over the transport interface: the option each
// figure asks for and the conversion of the robot's bare JSON answer.

#include "nubo/robot_platforms/corvanta_statistics_provider_impl.h"

#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <json/json.h>

#include "system_feature_test_support.h"

namespace {

using nubo::robot_platforms::detail::CorvantaStatisticsProviderImpl;
using nubo::testing::call;
using nubo::testing::CompletionThread;
using nubo::testing::ConnectedClientTest;
using nubo::testing::FeatureCase;
using nubo::testing::parseJson;
using nubo::testing::protocolError;
using nubo::testing::RecordingTransport;
using nubo::testing::Thrown;
using nubo::testing::throws;

typedef nubo::features::detail::StatisticsProviderImpl Subject;
typedef FeatureCase<Subject> Case;

enum Figure { SweepTime, Odometry, RunningTime };

const char* const kFigureNames[] = {"SweepTime", "Odometry", "RunningTime"};

// The robot answers the statistics request with `answer`; the figure's
// operation returns `expected` (compared as a double) or throws `thrown`.
Case figureCase(Figure figure, const std::string& label, const std::string& answer, double expected,
                const Thrown& thrown = Thrown()) {
  const Json::Value value = parseJson("[" + answer + "]")[0];
  return Case{std::string(kFigureNames[figure]) + label,
              [value](RecordingTransport& t) {
                t.setReply("asyncGetStatistics", value, CompletionThread::Worker);
              },
              [figure, expected](Subject& s) {
                switch (figure) {
                  case SweepTime:
                    EXPECT_EQ(static_cast<int>(expected), s.getSweepTimeMs());
                    break;
                  case Odometry:
                    EXPECT_EQ(expected, s.getOdometry());
                    break;
                  case RunningTime:
                    EXPECT_EQ(expected, s.getSystemRunningTime());
                    break;
                }
              },
              {call("asyncGetStatistics", "[" + std::to_string(static_cast<int>(figure)) + "]")},
              thrown};
}

std::vector<Case> cases() {
  const Thrown unreadable = throws("ParseInvalidException", "parse invalid");
  std::vector<Case> c;
  c.push_back(Case{"IdentityAndLifecycleSendNothing",
                   nullptr,
                   [](Subject& s) {
                     EXPECT_EQ("nubo.features.statistics_provider", s.featureId());
                     EXPECT_EQ("Statistics provider provides robot statistics data",
                               s.description());
                     EXPECT_TRUE(s.dependencies().empty());
                     EXPECT_TRUE(s.initialize());
                     EXPECT_TRUE(s.finalize());
                   },
                   {},
                   {}});
  c.push_back(figureCase(SweepTime, "Integer", "1500", 1500));
  c.push_back(figureCase(SweepTime, "RealIsCutTowardZero", "1500.9", 1500));
  c.push_back(figureCase(SweepTime, "NegativeRealIsCutTowardZero", "-1.5", -1));
  c.push_back(figureCase(SweepTime, "NullIsZero", "null", 0));
  c.push_back(figureCase(SweepTime, "TrueIsOne", "true", 1));
  c.push_back(figureCase(SweepTime, "LargestInt", "2147483647", 2147483647.0));
  c.push_back(figureCase(SweepTime, "BeyondIntIsUnreadable", "2147483648", 0, unreadable));
  c.push_back(figureCase(SweepTime, "TextIsUnreadable", "\"1500\"", 0, unreadable));
  c.push_back(figureCase(SweepTime, "ObjectIsUnreadable", "{\"sweep_time\":1500}", 0, unreadable));
  c.push_back(figureCase(Odometry, "IntegerBecomesDouble", "12", 12.0));
  c.push_back(figureCase(Odometry, "Real", "12.625", 12.625));
  c.push_back(figureCase(Odometry, "TrueIsOne", "true", 1.0));
  c.push_back(figureCase(Odometry, "NullIsZero", "null", 0.0));
  c.push_back(figureCase(Odometry, "ArrayIsUnreadable", "[1]", 0, unreadable));
  c.push_back(figureCase(RunningTime, "Real", "3600.25", 3600.25));
  c.push_back(figureCase(RunningTime, "TextIsUnreadable", "\"3600\"", 0, unreadable));
  c.push_back(
      Case{"FailureThrows",
           [](RecordingTransport& t) { t.setError("asyncGetStatistics", protocolError(7)); },
           [](Subject& s) { s.getOdometry(); },
           {call("asyncGetStatistics", "[1]")},
           throws("UnsupportedCommandException", "unsupported command")});
  return c;
}

class StatisticsProviderTable : public ::testing::TestWithParam<Case> {};

TEST_P(StatisticsProviderTable, Operation) {
  nubo::testing::runFeatureCase(GetParam(), [](const boost::shared_ptr<RecordingTransport>& t) {
    return boost::shared_ptr<Subject>(boost::make_shared<CorvantaStatisticsProviderImpl>(t));
  });
}

INSTANTIATE_TEST_SUITE_P(CorvantaStatisticsProviderImpl, StatisticsProviderTable,
                         ::testing::ValuesIn(cases()), nubo::testing::caseName<Subject>);

// Over the controller client: the option travels as "option", a refusal
// and an unanswered request.
class StatisticsOverControllerTest : public ConnectedClientTest {};

TEST_F(StatisticsOverControllerTest, RequestsRefusalAndTimeOut) {
  fake.respond("getstatistics", [](const Json::Value& request) {
    const int option = request["args"]["option"].asInt();
    if (option == 0) return nubo::testing::FakeReply::result(request, Json::Value(90000));
    if (option == 1) return nubo::testing::FakeReply::result(request, Json::Value(42.5));
    return nubo::testing::FakeReply();  // silent
  });
  CorvantaStatisticsProviderImpl statistics(client);
  EXPECT_EQ(90000, statistics.getSweepTimeMs());
  EXPECT_EQ(42.5, statistics.getOdometry());

  CorvantaStatisticsProviderImpl impatient(client, 200);
  const Thrown thrown = nubo::testing::thrownBy([&] { impatient.getSystemRunningTime(); });
  EXPECT_EQ("ConnectionTimeOutException", thrown.type);
  EXPECT_EQ("connection timeout", thrown.message);

  ASSERT_TRUE(fake.waitForRequests(3));
  const std::vector<Json::Value> requests = fake.requests();
  ASSERT_EQ(3u, requests.size());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ("getstatistics", requests[i]["command"].asString());
    EXPECT_EQ(i, requests[i]["args"]["option"].asInt());
  }
}

TEST_F(StatisticsOverControllerTest, RefusedRequestThrowsItsException) {
  fake.answer("getstatistics", parseJson(R"({"code":0,"codestr":"operation_fail"})"));
  CorvantaStatisticsProviderImpl statistics(client);
  const Thrown thrown = nubo::testing::thrownBy([&] { statistics.getOdometry(); });
  EXPECT_EQ("OperationFailException", thrown.type);
  EXPECT_EQ("operation fail", thrown.message);
}

}  // namespace
