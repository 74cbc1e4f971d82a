#include <algorithm>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <gtest/gtest.h>
#include <json/json.h>

#include "features/movement_controller/movement_controller.h"
#include "motion_feature_test_support.h"
#include "nubo/robot_platforms/corvanta_movement_controller.h"
#include "tcp_client_test_support.h"

namespace {

using nubo::features::MovementController;
using nubo::robot_platforms::CorvantaMovementController;
using nubo::robot_platforms::detail::CorvantaAsyncClient;
using nubo::robot_platforms::detail::CorvantaRequestTiming;
using nubo::testing::jsonOf;
using nubo::testing::RecordingTransport;
using nubo::testing::Reply;
using nubo::testing::RequestRow;

typedef RequestRow<MovementController> Row;

std::vector<Row> rows() {
  return nubo::testing::numberRows<MovementController>({
      {"enable", "asyncSetMovementEnable", jsonOf("[true]"), Reply::success(true),
       [](MovementController& c) { EXPECT_TRUE(c.setMovementEnable(true)); }},
      // The flag of the reply, whatever was asked.
      {"disableRefused", "asyncSetMovementEnable", jsonOf("[false]"), Reply::success(false),
       [](MovementController& c) { EXPECT_FALSE(c.setMovementEnable(false)); }},
      {"getEnabled", "asyncGetMovementEnable", jsonOf("[]"), Reply::success(true),
       [](MovementController& c) { EXPECT_TRUE(c.getMovementEnable()); }},
      {"getDisabled", "asyncGetMovementEnable", jsonOf("[]"), Reply::success(false),
       [](MovementController& c) { EXPECT_FALSE(c.getMovementEnable()); }},
  });
}

class MovementControllerRequestTest : public ::testing::TestWithParam<Row> {};

TEST_P(MovementControllerRequestTest, OneRequestAndItsOutcome) {
  nubo::testing::runRequestRow<MovementController>(
      GetParam(),
      [](const boost::shared_ptr<CorvantaAsyncClient>& client,
         const CorvantaRequestTiming& timing) -> boost::shared_ptr<MovementController> {
        return boost::make_shared<CorvantaMovementController>(client, timing);
      });
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, MovementControllerRequestTest, ::testing::ValuesIn(rows()),
                         nubo::testing::RowName());

// Nothing is remembered: every call asks the robot again.
TEST(MovementControllerTest, AsksTheRobotEveryTime) {
  const auto transport = boost::make_shared<RecordingTransport>();
  const boost::shared_ptr<MovementController> controller =
      boost::make_shared<CorvantaMovementController>(transport);
  EXPECT_TRUE(transport->calls().empty());
  transport->setReply("asyncSetMovementEnable", true);
  transport->setReply("asyncGetMovementEnable", false);
  EXPECT_TRUE(controller->setMovementEnable(true));
  EXPECT_FALSE(controller->getMovementEnable());
  EXPECT_FALSE(controller->getMovementEnable());
  EXPECT_EQ(2u, transport->callCount("asyncGetMovementEnable"));
}

class MovementControllerOverTcpTest : public nubo::testing::ConnectedClientTest {};

TEST_F(MovementControllerOverTcpTest, RequestsRepliesFailuresAndTimeOut) {
  const auto controller = boost::make_shared<CorvantaMovementController>(client);
  int setCalls = 0;
  fake.respond("setmovementenable", [&setCalls](const Json::Value& request) {
    // First accepted, then the robot's "code" 0 with "done": false, no error;
    // then refused outright.
    const char* const results[] = {R"({"code": 1, "codestr": "done"})",
                                   R"({"code": 0, "codestr": "done"})",
                                   R"({"code": 0, "codestr": "unsupported_command"})"};
    return nubo::testing::FakeReply::result(request, jsonOf(results[std::min(setCalls++, 2)]));
  });
  fake.answer("getmovementenable", jsonOf(R"({"code": 3})"));

  EXPECT_TRUE(controller->setMovementEnable(true));
  EXPECT_FALSE(controller->setMovementEnable(false));
  nubo::testing::expectPlatformException([&] { controller->setMovementEnable(true); },
                                         "UnsupportedCommandException", "unsupported command");
  EXPECT_TRUE(controller->getMovementEnable());

  const std::vector<Json::Value> sets = nubo::testing::requestsOf(fake, "setmovementenable");
  ASSERT_EQ(3u, sets.size());
  EXPECT_EQ(jsonOf(R"({"value": true})"), sets[0]["args"]);
  EXPECT_EQ(jsonOf(R"({"value": false})"), sets[1]["args"]);
  EXPECT_TRUE(nubo::testing::onlyArgumentsOf(fake, "getmovementenable").isNull());

  // Two controllers over one client are independent; an unanswered request
  // of one times out.
  fake.respond("getmovementenable",
               [](const Json::Value&) { return nubo::testing::FakeReply(); });  // silent
  const auto impatient =
      boost::make_shared<CorvantaMovementController>(client, nubo::testing::shortTiming());
  nubo::testing::expectPlatformException([&] { impatient->getMovementEnable(); },
                                         "ConnectionTimeOutException", "connection timeout");
  EXPECT_EQ(2u, nubo::testing::requestsOf(fake, "getmovementenable").size());
}

}  // namespace
