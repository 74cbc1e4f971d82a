/*
 * Tests a log appender that publishes log records on a diagnosis topic. A record enters through
 * append() and is read back as JSON through the diagnosis manager's commands, while the topic
 * object itself is looked up to check sequence numbers. A subscription has to exist before a
 * record is appended, since without one nothing is stored. Topics and subscriptions are held
 * outside the sink and outlast it.
 */
#include "system/util/diagnosis_publisher_log_appender.h"

#include <cstdint>
#include <memory>
#include <string>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <json/json.h>

#include "system/diagnosis/diagnosis_manager.h"
#include "system/serialization/json/json_convert.h"
#include "system/message/topic_manager.h"
#include "system/util/clock.h"
#include "system/util/log_data.h"

namespace util = nubo::system::util;
namespace message = nubo::message;
namespace js = nubo::system::serialization::json;

namespace {

typedef message::Topic<util::diagnosis::LogData> LogTopic;

class PublisherSinkTest : public ::testing::Test {
protected:
  // Topics and factory registrations are process-wide: every test uses
  // topics of its own.
  std::string topicName(const std::string& suffix = "") const {
    // Valid just while a test runs: outside of one, current_test_info() is null.
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string("publisher_sink_test/") + info->name() + suffix + "/log_message";
  }

  // Creates the topic if there is none of that name, so getting one here does not show that the
  // sink made it.
  static boost::shared_ptr<LogTopic> topic(const std::string& name) {
    return message::TopicManager::managerFor("diagnosis")
        ->getOrCreateTopic<util::diagnosis::LogData>(name);
  }

  static Json::Value command(const std::string& name, const Json::Value& request) {
    return util::DiagnosisManager::sharedManager()->handleCommand(name, request);
  }

  // Subscribes through the diagnosis manager, as a remote client does.
  static int subscribe(const std::string& topicName) {
    Json::Value request;
    request["topic"] = topicName;
    request["options"]["qos"] = "at_least_once";
    request["options"]["timeoutInSeconds"] = 300;
    const Json::Value reply = command("topic/subscribe", request);
    // A failed command is reported but does not end the test; an ASSERT_ macro would not compile
    // in a method that returns a value.
    EXPECT_EQ(reply["result"], Json::Value("success")) << reply.toStyledString();
    return js::toInt(js::member(js::member(reply, "response"), "subscriptionId"));
  }

  // Every message the subscription has not read yet.
  static Json::Value readAll(int subscriptionId) {
    Json::Value request;
    request["subscriptionId"] = subscriptionId;
    // Makes the response an array even for one message. Reading also uses messages up: a second
    // call returns just those published since.
    request["readMultipleMessages"] = true;
    request["timeoutInMs"] = 0;
    const Json::Value reply = command("subscription/read", request);
    EXPECT_EQ(reply["result"], Json::Value("success")) << reply.toStyledString();
    return reply["response"];
  }

  static void appendText(util::LogAppender& sink, util::LogLevel level, const std::string& text) {
    sink.append(boost::make_shared<const util::LogData>("nubo.test.Publisher", level, text));
  }

  // The levels arrive as numbers; by the tests, 0 is Debug, 1 Info, 2 Warn and 3 Error. Whole
  // objects are compared, so an additional member in the payload fails the test too.
  static Json::Value payload(const std::string& source, int level, const std::string& text) {
    Json::Value value;
    value["logSource"] = source;
    value["logLevel"] = level;
    value["logMessage"] = text;
    return value;
  }
};

}  // namespace

TEST_F(PublisherSinkTest, RecordsWithoutSubscriptionsLeaveTheTopicEmpty) {
  const std::string name = topicName();
  util::DiagnosisPublisherLogAppender sink(name, util::LogLevelDebug);
  EXPECT_EQ(sink.topic(), name);
  appendText(sink, util::LogLevelInfo, "nobody listens");
  appendText(sink, util::LogLevelError, "still nobody");

  const boost::shared_ptr<LogTopic> t = topic(name);
  // Sequence numbers start at 1, so 0 means nothing was published, and a stored range of -1 to -1
  // means the topic holds no message.
  EXPECT_EQ(t->lastSeqNum(), 0);
  const message::message_seq_num_range_t stored = t->storedSeqNumRange();
  EXPECT_EQ(stored.first, -1);
  EXPECT_EQ(stored.last, -1);
}

TEST_F(PublisherSinkTest, SubscribedClientReadsEachRecordInOrder) {
  const std::string name = topicName();
  util::DiagnosisPublisherLogAppender sink(name, util::LogLevelDebug);
  // The sink made its topic subscribable through the diagnosis manager.
  const int subscription = subscribe(name);

  const std::int64_t before = util::high_resolution_clock::get_time_in_ms();
  appendText(sink, util::LogLevelWarn, "first");
  std::unique_ptr<Json::Value> json(new Json::Value(Json::objectValue));
  (*json)["speed"] = 2;
  (*json)["name"] = "left wheel";
  // The unique_ptr is passed as an lvalue, so the LogData constructor takes it by reference; json
  // is not used again after this.
  sink.append(boost::make_shared<const util::LogData>("nubo.test.Json", util::LogLevelError, json));
  const std::int64_t after = util::high_resolution_clock::get_time_in_ms();
  EXPECT_EQ(topic(name)->lastSeqNum(), 2);

  const Json::Value messages = readAll(subscription);
  ASSERT_TRUE(messages.isArray());
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0]["payload"], payload("nubo.test.Publisher", 2, "first"));
  // A JSON record travels as its compact text.
  EXPECT_EQ(messages[1]["payload"],
            payload("nubo.test.Json", 3, "{\"name\":\"left wheel\",\"speed\":2}"));
  for (const Json::Value& m : messages) {
    // The form carries the low 32 bits of the millisecond time stamp.
    const std::uint32_t stamp = js::toUInt(js::member(m, "timestamp"));
    // Unsigned subtraction keeps this right when the low 32 bits wrap around: with before at
    // 4294967290 and a stamp of 3 the difference is 9. A stamp slightly earlier than before gives
    // a huge number and fails.
    EXPECT_LE(static_cast<std::uint32_t>(stamp - static_cast<std::uint32_t>(before)),
              static_cast<std::uint32_t>(after - before));
  }

  appendText(sink, util::LogLevelDebug, "third");
  EXPECT_EQ(topic(name)->lastSeqNum(), 3);
  const Json::Value next = readAll(subscription);
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(next[0]["payload"], payload("nubo.test.Publisher", 0, "third"));
}

TEST_F(PublisherSinkTest, TwoSinksOnOneTopicPublishEachRecordTwice) {
  const std::string name = topicName();
  util::DiagnosisPublisherLogAppender first(name, util::LogLevelDebug);
  util::DiagnosisPublisherLogAppender second(name, util::LogLevelDebug);
  const int subscription = subscribe(name);

  appendText(first, util::LogLevelInfo, "twice");
  appendText(second, util::LogLevelInfo, "twice");
  EXPECT_EQ(topic(name)->lastSeqNum(), 2);
  const Json::Value messages = readAll(subscription);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0]["payload"], payload("nubo.test.Publisher", 1, "twice"));
  // The payloads alone are compared, as the time stamps of the two messages may differ.
  EXPECT_EQ(messages[1]["payload"], messages[0]["payload"]);
}

TEST_F(PublisherSinkTest, TopicAndSubscriptionsOutliveTheSink) {
  const std::string name = topicName();
  boost::shared_ptr<LogTopic> before;
  int subscription = -1;
  {
    util::DiagnosisPublisherLogAppender sink(name, util::LogLevelDebug);
    // Holding this pointer keeps the topic object alive, so a topic made anew after the sink is
    // gone could not get the same address and pass for the old one.
    before = topic(name);
    subscription = subscribe(name);
    appendText(sink, util::LogLevelInfo, "left behind");
  }
  const boost::shared_ptr<LogTopic> after = topic(name);
  EXPECT_EQ(after, before);
  EXPECT_TRUE(after->hasSubscriptions());
  const Json::Value messages = readAll(subscription);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0]["payload"], payload("nubo.test.Publisher", 1, "left behind"));

  // A new sink on the same name still finds the topic subscribable.
  util::DiagnosisPublisherLogAppender again(name, util::LogLevelDebug);
  // The old subscription was not renewed, yet it gets the new sink's record, and just that one, as
  // the first was already read.
  appendText(again, util::LogLevelInfo, "again");
  EXPECT_EQ(readAll(subscription).size(), 1u);
}
