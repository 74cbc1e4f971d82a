// The controller client's operations that no controller command carries, and
// the cover of the command tables: every operation with a command has a row
// in the table of the command-set file that implements it.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <json/json.h>

#include "tcp_client_commands_test_support.h"

namespace {

using namespace tcp_commands_test;

// One row of a command-set file's table: one request on the wire and one
// completion.
TEST_P(CorvantaTcpClientCommandRowTest, SendsItsCommandAndDeliversTheDecodedReply) {
  const CommandCase& c = GetParam();
  SCOPED_TRACE(c.operation + " -> " + c.command);
  answerWith(c.result);

  const std::shared_ptr<Completion> completion = std::make_shared<Completion>();
  c.call(*client, completion);
  ASSERT_TRUE(completion->wait());
  EXPECT_NE(std::this_thread::get_id(), completion->thread());

  ASSERT_TRUE(fake.waitForRequests(1));
  const Json::Value request = fake.requests()[0];
  EXPECT_EQ(c.command, json::toString(json::member(request, "command")));
  EXPECT_EQ(c.args, json::member(request, "args"))
      << "sent: " << json::member(request, "args").toStyledString();
  EXPECT_EQ((std::vector<std::string>{"args", "command", "request_id"}), request.getMemberNames());
  c.check(*completion);
  EXPECT_EQ(1, completion->calls());
  EXPECT_EQ(1u, fake.requests().size());
}

// Each of the interface's operations that the controller carries has a row:
// all 112 but the four that it does not (below).
TEST(CorvantaTcpClientCommandTablesTest, EveryOperationWithACommandHasARow) {
  std::set<std::string> operations;
  std::set<std::string> names;
  std::size_t rows = 0;
  for (const std::vector<CommandCase>& table :
       {locationCommandCases(), motionCommandCases(), systemCommandCases()}) {
    for (const CommandCase& c : table) {
      operations.insert(c.operation);
      names.insert(c.name);
      ++rows;
    }
  }
  EXPECT_EQ(108u, operations.size());
  EXPECT_EQ(rows, names.size());  // every row runs as a test of its own
}

// The battery percentage, charging state, DC connection and board
// temperature are not controller commands: they complete at once, on the
// calling thread, with "unsupported command" and send nothing.
TEST_F(CorvantaTcpClientCommandsTest, ValuesWithoutACommandCompleteAtOnceAsUnsupported) {
  const std::function<void(Client&, const CompletionPtr&)> calls[] = {
      [](Client& c, const CompletionPtr& o) { c.asyncGetBatteryPercentage(recorder<int>(o)); },
      [](Client& c, const CompletionPtr& o) { c.asyncGetBatteryIsCharging(recorder<bool>(o)); },
      [](Client& c, const CompletionPtr& o) { c.asyncGetDCIsConnected(recorder<bool>(o)); },
      [](Client& c, const CompletionPtr& o) { c.asyncGetBoardTemperature(recorder<int>(o)); },
  };
  for (const auto& call : calls) {
    const std::shared_ptr<Completion> completion = std::make_shared<Completion>();
    call(*client, completion);
    ASSERT_EQ(1, completion->calls());
    EXPECT_EQ(std::this_thread::get_id(), completion->thread());
    EXPECT_EQ(make_error_code(Error::UnsupportedCommand), completion->error());
  }
  // Nothing went out: a request sent afterwards is the first one recorded.
  const std::shared_ptr<Completion> pose = std::make_shared<Completion>();
  answerWith(parseJson(kPoseText));
  client->asyncGetPose(recorder<Pose>(pose));
  ASSERT_TRUE(pose->wait());
  ASSERT_EQ(1u, fake.requests().size());
  EXPECT_EQ("getpose", json::toString(json::member(fake.requests()[0], "command")));
  // Their default values: 0 and false.
  const std::shared_ptr<Completion> percentage = std::make_shared<Completion>();
  client->asyncGetBatteryPercentage(recorder<int>(percentage));
  EXPECT_EQ(0, percentage->value<int>());
  const std::shared_ptr<Completion> charging = std::make_shared<Completion>();
  client->asyncGetBatteryIsCharging(recorder<bool>(charging));
  EXPECT_FALSE(charging->value<bool>());
}

}  // namespace
