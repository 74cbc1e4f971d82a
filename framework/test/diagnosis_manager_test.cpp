#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <gtest/gtest.h>
#include <json/json.h>

#include "system/diagnosis/diagnosis_manager.h"
#include "system/diagnosis/diagnosis_subscription.h"
#include "system/message/topic_manager.h"
#include "system/serialization/json/json_convert.h"
#include "system/util/log_data.h"

namespace {

using nubo::message::Message;
using nubo::message::Topic;
using nubo::message::TopicManager;
using nubo::system::util::DiagnosisManager;
using nubo::system::util::DiagnosisSubscriptionFactory;
using nubo::system::util::diagnosis::LogData;
namespace sj = nubo::system::serialization::json;

typedef Topic<LogData> LogTopic;
typedef std::vector<std::string> Texts;

const char* const kNotFound =
    R"({"result":"error","error":{"code":"not_found","message":"Not Found"}})";
const char* const kInternalError =
    R"({"result":"error","error":{"code":"server_internal_error","message":"Server Internal Error"}})";
const char* const kBadSubscribe =
    R"({"result":"error","error":{"code":"bad_request","message":"Bad Request, wrong qos type for command subscribe."}})";
const char* const kBadResumableSubscribe =
    R"({"result":"error","error":{"code":"bad_request","message":"Bad Request, wrong qos type for command resumableSubscribe."}})";

Json::Value parse(const std::string& text) {
  Json::Value value;
  Json::Reader reader;
  if (!reader.parse(text, value)) throw std::runtime_error("bad test JSON: " + text);
  return value;
}

Json::Value reparsed(const Json::Value& value) { return parse(Json::FastWriter().write(value)); }

// Replaces every "<TOPIC>" in a request template.
std::string withTopic(std::string text, const std::string& topic) {
  const std::string marker = "<TOPIC>";
  for (std::string::size_type at = text.find(marker); at != std::string::npos;
       at = text.find(marker, at)) {
    text.replace(at, marker.size(), topic);
    at += topic.size();
  }
  return text;
}

std::string optionsText(const std::string& qos, int timeoutInSeconds) {
  return R"({"qos":")" + qos + R"(","timeoutInSeconds":)" + std::to_string(timeoutInSeconds) + "}";
}

// The texts of a message list.
std::vector<std::string> textsOf(const Json::Value& list) {
  std::vector<std::string> texts;
  if (list.type() != Json::arrayValue) return texts;
  for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
    texts.push_back(
        sj::toString(sj::member(sj::member(sj::element(list, i), "payload"), "logMessage")));
  }
  return texts;
}

std::int64_t text64(const Json::Value& value) { return std::stoll(sj::toString(value)); }

long long elapsedMs(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               since)
      .count();
}

// A fresh manager with topics of the process-wide "diagnosis" topic manager,
// named after the running test, whose idle ages run on a clock the test moves.
class DiagnosisManagerTest : public ::testing::Test {
protected:
  DiagnosisManagerTest() : nowInMs_(std::make_shared<std::atomic<std::int64_t> >(1000000000)) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    prefix_ = std::string("diagnosis-manager-test/") + info->test_suite_name() + "." + info->name();
    topicName_ = addTopic("log_message");
    topic_ = topicNamed(topicName_);
  }

  // Registers a factory for prefix/suffix and puts the topic on the test clock.
  std::string addTopic(const std::string& suffix) {
    const std::string name = prefix_ + "/" + suffix;
    boost::shared_ptr<LogTopic> topic = topicNamed(name);
    std::shared_ptr<std::atomic<std::int64_t> > now = nowInMs_;
    topic->setClock([now] { return now->load(); });
    manager_.registerSubscriptionFactory(
        name, boost::make_shared<DiagnosisSubscriptionFactory<LogData> >());
    return name;
  }

  static boost::shared_ptr<LogTopic> topicNamed(const std::string& name) {
    return TopicManager::managerFor("diagnosis")->getOrCreateTopic<LogData>(name);
  }

  void advanceSeconds(int seconds) { *nowInMs_ += static_cast<std::int64_t>(seconds) * 1000; }

  static void publish(LogTopic& topic, const std::string& text) {
    Message<LogData> m;
    m.timestamp = 42;
    m.payload.logSource = "nubo.test";
    m.payload.logLevel = nubo::system::util::LogLevelInfo;
    m.payload.logMessage = text;
    topic.publish(m);
  }
  void publish(const std::string& text) { publish(*topic_, text); }

  Json::Value command(const std::string& name, const std::string& request) {
    return manager_.handleCommand(name, parse(withTopic(request, topicName_)));
  }

  // Subscribes with the command that fits the mode; returns the number.
  int subscribe(const std::string& topic, const std::string& qos, int timeoutInSeconds = 30) {
    const bool resumable = qos == "resumable_mode";
    const Json::Value reply =
        manager_.handleCommand(resumable ? "topic/resumableSubscribe" : "topic/subscribe",
                               parse(R"({"topic":")" + topic + R"(","options":)" +
                                     optionsText(qos, timeoutInSeconds) + "}"));
    EXPECT_EQ(Json::Value("success"), reply["result"]) << reply;
    return sj::toInt(sj::member(sj::member(reply, "response"), "subscriptionId"));
  }

  Json::Value read(int id, bool all, int timeoutInMs = 0) {
    return manager_.handleCommand(
        "subscription/read",
        parse(R"({"subscriptionId":)" + std::to_string(id) + R"(,"readMultipleMessages":)" +
              (all ? "true" : "false") + R"(,"timeoutInMs":)" + std::to_string(timeoutInMs) + "}"));
  }

  Json::Value resumableRead(int id, const std::string& ack, const std::string& start,
                            int timeoutInMs = 0) {
    return manager_.handleCommand("subscription/resumableRead",
                                  parse(R"({"subscriptionId":)" + std::to_string(id) +
                                        R"(,"ackSeqNum":")" + ack + R"(","startSeqNum":")" + start +
                                        R"(","timeoutInMs":)" + std::to_string(timeoutInMs) + "}"));
  }

  Json::Value resumableAck(int id, const std::string& ack) {
    return manager_.handleCommand(
        "subscription/resumableAck",
        parse(R"({"subscriptionId":)" + std::to_string(id) + R"(,"ackSeqNum":")" + ack + R"("})"));
  }

  std::shared_ptr<std::atomic<std::int64_t> > nowInMs_;
  std::string prefix_;
  DiagnosisManager manager_;
  std::string topicName_;
  boost::shared_ptr<LogTopic> topic_;
};

#define EXPECT_REPLY(expectedText, actual) EXPECT_EQ(parse(expectedText), reparsed(actual))

bool successOrNotFound(const Json::Value& reply) {
  return sj::toString(reply["result"]) == "success" || reparsed(reply) == parse(kNotFound);
}

// A factory that fails to make a subscription.
class EmptyFactory : public nubo::system::util::IDiagnosisSubscriptionFactory {
public:
  boost::shared_ptr<nubo::system::util::IDiagnosisSubscription> subscribe(
      const std::string&, const nubo::message::SubscriptionOptions&, TopicManager&) override {
    return boost::shared_ptr<nubo::system::util::IDiagnosisSubscription>();
  }
};

// Every command's error replies, with their exact texts.
TEST_F(DiagnosisManagerTest, ErrorReplies) {
  manager_.registerSubscriptionFactory(topicName_ + "/empty", boost::make_shared<EmptyFactory>());
  manager_.registerCommand("test/throws",
                           [](const std::string&, const Json::Value&) -> Json::Value {
                             throw std::logic_error("handler failed");
                           });
  manager_.registerCommand("test/empty", DiagnosisManager::command_handler_t());
  manager_.registerCommand("test/removed",
                           [](const std::string&, const Json::Value&) { return Json::Value(1); });
  manager_.unregisterCommand("test/removed");
  manager_.unregisterCommand("test/never-registered");

  const struct {
    const char* command;
    const char* request;
    const char* reply;
  } table[] = {
      {"no/such/command", "{}", kNotFound},
      {"test/removed", "{}", kNotFound},
      {"test/throws", "{}", kInternalError},
      {"test/empty", "{}", kInternalError},
      {"topic/subscribe",
       R"({"topic":"no-factory","options":{"qos":"at_most_once","timeoutInSeconds":30}})",
       kNotFound},
      // The mode is checked before the topic.
      {"topic/subscribe",
       R"({"topic":"no-factory","options":{"qos":"resumable_mode","timeoutInSeconds":30}})",
       kBadSubscribe},
      {"topic/subscribe", R"({"topic":"<TOPIC>"})", kInternalError},  // no options
      {"topic/subscribe", R"({"topic":"<TOPIC>","options":{"qos":"sometimes"}})", kInternalError},
      {"topic/subscribe", R"([1])", kInternalError},
      {"topic/resumableSubscribe",
       R"({"topic":"<TOPIC>","options":{"qos":"exact_once","timeoutInSeconds":30}})",
       kBadResumableSubscribe},
      {"topic/resumableSubscribe",
       R"({"topic":"no-factory","options":{"qos":"resumable_mode","timeoutInSeconds":30}})",
       kNotFound},
      {"topic/resumableSubscribe", R"({"topic":"<TOPIC>","subscriptionId":0})", kInternalError},
      {"topic/subscribe",
       R"({"topic":"<TOPIC>/empty","options":{"qos":"at_most_once","timeoutInSeconds":30}})",
       kInternalError},
      {"topic/resumableSubscribe",
       R"({"topic":"<TOPIC>/empty","options":{"qos":"resumable_mode","timeoutInSeconds":30}})",
       kInternalError},
      {"subscription/unsubscribe", R"({"subscriptionId":999})", kNotFound},
      {"subscription/unsubscribe", R"({"subscriptionId":"0"})", kInternalError},
      {"subscription/read", R"({"subscriptionId":999})", kNotFound},
      {"subscription/read", R"({})", kNotFound},  // addresses subscription 0, which does not exist
      {"subscription/read", R"({"subscriptionId":[]})", kInternalError},
      {"subscription/resumableRead", R"({"subscriptionId":999})", kNotFound},
      {"subscription/resumableRead", R"({"subscriptionId":0,"startSeqNum":"1x"})", kInternalError},
      {"subscription/resumableAck", R"({"subscriptionId":999,"ackSeqNum":"1"})", kNotFound},
      {"subscription/resumableAck", R"({"subscriptionId":0,"ackSeqNum":1})", kInternalError},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(std::string(row.command) + " " + row.request);
    EXPECT_REPLY(row.reply, command(row.command, row.request));
  }
  // Only the two that reached the failing factory used a number; none left an
  // entry behind.
  EXPECT_REPLY(kNotFound, command("subscription/read", R"({"subscriptionId":0})"));
  EXPECT_REPLY(kNotFound, command("subscription/read", R"({"subscriptionId":1})"));
  EXPECT_EQ(2, subscribe(topicName_, "at_most_once"));
}

// Every command's success reply, with its exact text.
TEST_F(DiagnosisManagerTest, SuccessReplies) {
  EXPECT_REPLY(
      R"({"result":"success","response":{"subscriptionId":0}})",
      command("topic/subscribe",
              R"({"topic":"<TOPIC>","options":{"qos":"at_least_once","timeoutInSeconds":30}})"));

  Json::Value subscribed = command(
      "topic/resumableSubscribe",
      R"({"topic":"<TOPIC>","options":{"qos":"resumable_mode","timeoutInSeconds":60},"subscriptionUuidString":""})");
  const std::string uuid = sj::toString(subscribed["response"]["subscriptionUuidString"]);
  EXPECT_EQ(36u, uuid.size());
  EXPECT_REPLY(
      R"({"result":"success","response":{"subscriptionId":1,"subscriptionUuidString":")" + uuid +
          R"(","isResumeSucceed":false,"serverOptions":{"qos":"resumable_mode","timeoutInSeconds":60},
                   "serverSeqNumRange":{"first":"-1","last":"-1"},"serverLatestSeqNum":"0","serverLastAckSeqNum":"0"}})",
      subscribed);

  EXPECT_REPLY(R"({"result":"success","response":[]})",
               command("subscription/read", R"({"subscriptionId":0,"timeoutInMs":0})"));
  publish("one");
  EXPECT_REPLY(
      R"({"result":"success","response":[{"timestamp":42,"payload":{"logSource":"nubo.test","logLevel":1,"logMessage":"one"}}]})",
      command("subscription/read", R"({"subscriptionId":0,"timeoutInMs":0})"));

  EXPECT_REPLY(R"({"result":"success","response":{"info":{"seqNumRange":{"first":"1","last":"1"},
                   "serverSeqNumRange":{"first":"1","last":"1"},"serverLatestSeqNum":"1","serverLastAckSeqNum":"0"},
                   "msg":[{"timestamp":42,"payload":{"logSource":"nubo.test","logLevel":1,"logMessage":"one"}}]}})",
               command("subscription/resumableRead", R"({"subscriptionId":1,"timeoutInMs":0})"));
  EXPECT_REPLY(R"({"result":"success","response":{"serverSeqNumRange":{"first":"1","last":"1"},
                   "serverLatestSeqNum":"1","serverLastAckSeqNum":"1"}})",
               command("subscription/resumableAck", R"({"subscriptionId":1,"ackSeqNum":"1"})"));

  EXPECT_REPLY(R"({"result":"success"})",
               command("subscription/unsubscribe", R"({"subscriptionId":0})"));
  EXPECT_REPLY(kNotFound, command("subscription/unsubscribe", R"({"subscriptionId":0})"));
  EXPECT_REPLY(kNotFound, command("subscription/read", R"({"subscriptionId":0})"));
  EXPECT_REPLY(R"({"result":"success"})",
               command("subscription/unsubscribe", R"({"subscriptionId":1})"));
  EXPECT_FALSE(topic_->hasSubscriptions());           // both detached from the topic
  EXPECT_EQ(2, subscribe(topicName_, "exact_once"));  // numbers are never reused
}

// Each delivery mode through plain reads, resumable reads, acknowledgement and
// idle retirement. Every row starts a subscription on its own topic, publishes
// m1, m2, m3 and then runs the same script.
TEST_F(DiagnosisManagerTest, DeliveryModes) {
  const char* const kNoNumbers = R"({"seqNumRange":{"first":"-1","last":"-1"},
      "serverSeqNumRange":{"first":"-1","last":"-1"},"serverLatestSeqNum":"-1","serverLastAckSeqNum":"-1"})";
  const char* const kNoAck = R"({"serverSeqNumRange":{"first":"-1","last":"-1"},
      "serverLatestSeqNum":"-1","serverLastAckSeqNum":"-1"})";
  const struct {
    const char* qos;
    Texts readOne;                         // "subscription/read" of one message
    Texts readAll;                         // then "subscription/read" of all available
    std::int64_t storedFirst, storedLast;  // what the topic keeps after these reads
    bool hasBatch;  // "subscription/resumableRead" with "ackSeqNum" "2", "startSeqNum" "0"
    Texts batch;
    const char* batchInfo;
    const char* ackReply;  // then "subscription/resumableAck" with "ackSeqNum" "100"
  } table[] = {
      {"at_most_once", {"m3"}, {}, 3, 3, false, {}, kNoNumbers, kNoAck},
      {"at_least_once", {"m1"}, {"m2", "m3"}, 3, 3, false, {}, kNoNumbers, kNoAck},
      {"exact_once", {"m1"}, {"m2", "m3"}, 3, 3, false, {}, kNoNumbers, kNoAck},
      {"resumable_mode",
       {},
       {},
       1,
       3,
       true,
       {"m1", "m2", "m3"},
       R"({"seqNumRange":{"first":"1","last":"3"},"serverSeqNumRange":{"first":"2","last":"3"},
           "serverLatestSeqNum":"3","serverLastAckSeqNum":"2"})",
       R"({"serverSeqNumRange":{"first":"3","last":"3"},"serverLatestSeqNum":"3","serverLastAckSeqNum":"3"})"},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.qos);
    const std::string name = addTopic(row.qos);
    boost::shared_ptr<LogTopic> topic = topicNamed(name);
    const int id = subscribe(name, row.qos, 20);
    for (const char* text : {"m1", "m2", "m3"}) publish(*topic, text);

    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(row.readOne, textsOf(read(id, false)["response"]));
    EXPECT_EQ(row.readAll, textsOf(read(id, true)["response"]));
    EXPECT_LT(elapsedMs(started), 100);  // a time-out of 0 never waits
    EXPECT_EQ(row.storedFirst, topic->storedSeqNumRange().first);
    EXPECT_EQ(row.storedLast, topic->storedSeqNumRange().last);

    const Json::Value batch = resumableRead(id, "2", "0");
    EXPECT_EQ(Json::Value("success"), batch["result"]);
    EXPECT_EQ(row.hasBatch, batch["response"]["msg"].type() == Json::arrayValue);
    EXPECT_EQ(row.batch, textsOf(batch["response"]["msg"]));
    EXPECT_EQ(parse(row.batchInfo), reparsed(batch["response"]["info"]));
    EXPECT_EQ(parse(row.ackReply), reparsed(resumableAck(id, "100")["response"]));

    // Exactly the time-out idle: kept. One second more: retired by the next
    // publication, which drops what it held back.
    advanceSeconds(20);
    publish(*topic, "m4");
    EXPECT_TRUE(topic->hasSubscriptions());
    advanceSeconds(21);
    publish(*topic, "m5");
    EXPECT_FALSE(topic->hasSubscriptions());
    EXPECT_EQ(-1, topic->storedSeqNumRange().first);
    EXPECT_EQ(5, topic->lastSeqNum());

    // A retired subscription is forgotten: its number is unknown from now on.
    EXPECT_REPLY(kNotFound, read(id, true));
    EXPECT_REPLY(kNotFound, resumableRead(id, "0", "0"));
    EXPECT_REPLY(kNotFound, resumableAck(id, "5"));
  }
}

TEST_F(DiagnosisManagerTest, NumbersCountUpAcrossBothSubscribeCommands) {
  EXPECT_EQ(0, subscribe(topicName_, "resumable_mode"));
  EXPECT_REPLY(kBadResumableSubscribe,
               command("topic/resumableSubscribe",
                       R"({"topic":"<TOPIC>","options":{"qos":"at_most_once"}})"));
  EXPECT_EQ(1, subscribe(topicName_, "at_most_once"));
  EXPECT_EQ(2, subscribe(topicName_, "resumable_mode"));
}

TEST_F(DiagnosisManagerTest, SubscribingCreatesTheTopicBeforeItsFirstPublication) {
  const std::string name = prefix_ + "/not-yet-published";
  manager_.registerSubscriptionFactory(
      name, boost::make_shared<DiagnosisSubscriptionFactory<LogData> >());
  const int id = subscribe(name, "at_least_once");
  boost::shared_ptr<LogTopic> topic = topicNamed(name);
  EXPECT_TRUE(topic->hasSubscriptions());
  publish(*topic, "first");
  EXPECT_EQ(Texts({"first"}), textsOf(read(id, true)["response"]));
}

TEST_F(DiagnosisManagerTest, ReadWaitsAtMostAHundredMilliseconds) {
  const int ordered = subscribe(topicName_, "at_least_once");
  const int resumable = subscribe(topicName_, "resumable_mode");

  auto started = std::chrono::steady_clock::now();
  EXPECT_REPLY(R"({"result":"success","response":[]})", read(ordered, false, 5000));
  EXPECT_LT(elapsedMs(started), 3000);  // capped, not 5 s

  started = std::chrono::steady_clock::now();
  EXPECT_REPLY(R"({"result":"success","response":[]})", read(ordered, true, -5));
  EXPECT_REPLY(R"({"result":"success","response":[]})",
               read(resumable, true, 5000));  // plain read: at once
  EXPECT_LT(elapsedMs(started), 100);

  started = std::chrono::steady_clock::now();
  const Json::Value empty = resumableRead(resumable, "0", "0", 5000);
  EXPECT_EQ(Json::Value(), empty["response"]["msg"]);
  EXPECT_LT(elapsedMs(started), 3000);
}

TEST_F(DiagnosisManagerTest, ResumableReadAfterAcknowledgement) {
  const int id = subscribe(topicName_, "resumable_mode");
  for (int i = 1; i <= 12; ++i) publish("m" + std::to_string(i));
  EXPECT_EQ(10, text64(resumableAck(id, "10")["response"]["serverLastAckSeqNum"]));

  const Json::Value reply =
      command("subscription/resumableRead",
              R"({"subscriptionId":)" + std::to_string(id) + R"(,"startSeqNum":"0"})");
  EXPECT_EQ(Texts({"m11", "m12"}), textsOf(reply["response"]["msg"]));
  EXPECT_REPLY(
      R"({"seqNumRange":{"first":"11","last":"12"},"serverSeqNumRange":{"first":"10","last":"12"},
                   "serverLatestSeqNum":"12","serverLastAckSeqNum":"10"})",
      reply["response"]["info"]);

  EXPECT_REPLY(
      R"({"serverSeqNumRange":{"first":"12","last":"12"},"serverLatestSeqNum":"12","serverLastAckSeqNum":"12"})",
      resumableAck(id, "100")["response"]);
}

TEST_F(DiagnosisManagerTest, ResumingASubscription) {
  auto resumableSubscribe = [this](int number, const std::string& uuid) {
    return command("topic/resumableSubscribe",
                   R"({"topic":"<TOPIC>","options":)" + optionsText("resumable_mode", 10) +
                       R"(,"subscriptionId":)" + std::to_string(number) +
                       R"(,"subscriptionUuidString":")" + uuid + R"("})");
  };
  const Json::Value first = resumableSubscribe(-1, "");
  EXPECT_EQ(0, sj::toInt(first["response"]["subscriptionId"]));
  const std::string uuid = sj::toString(first["response"]["subscriptionUuidString"]);
  EXPECT_EQ(1, subscribe(topicName_, "at_least_once"));
  publish("m1");

  // The number with its own text: resumed, with the topic's current numbers.
  EXPECT_REPLY(
      R"({"result":"success","response":{"subscriptionId":0,"subscriptionUuidString":")" + uuid +
          R"(","isResumeSucceed":true,"serverOptions":{"qos":"resumable_mode","timeoutInSeconds":10},
                   "serverSeqNumRange":{"first":"1","last":"1"},"serverLatestSeqNum":"1","serverLastAckSeqNum":"0"}})",
      resumableSubscribe(0, uuid));

  // A wrong text, an empty one, the text under another number or an unknown
  // number: a new subscription with the next number each time.
  const struct {
    int number;
    std::string uuid;
  } misses[] = {{0, "wrong"}, {0, ""}, {1, uuid}, {99, uuid}};
  int expectedNumber = 2;
  for (const auto& miss : misses) {
    SCOPED_TRACE(std::to_string(miss.number) + " " + miss.uuid);
    const Json::Value reply = resumableSubscribe(miss.number, miss.uuid);
    EXPECT_FALSE(sj::toBool(reply["response"]["isResumeSucceed"]));
    EXPECT_EQ(expectedNumber++, sj::toInt(reply["response"]["subscriptionId"]));
    EXPECT_NE(uuid, sj::toString(reply["response"]["subscriptionUuidString"]));
    EXPECT_EQ(1, text64(reply["response"]["serverLastAckSeqNum"]));  // a new one starts after m1
  }
}

// A subscription that its topic retired as idle reads nothing ever again, so
// asking to resume it gives a new subscription instead.
TEST_F(DiagnosisManagerTest, RetiredSubscriptionIsNotResumed) {
  const Json::Value first =
      command("topic/resumableSubscribe",
              R"({"topic":"<TOPIC>","options":)" + optionsText("resumable_mode", 5) + "}");
  const int id = sj::toInt(first["response"]["subscriptionId"]);
  const std::string uuid = sj::toString(first["response"]["subscriptionUuidString"]);
  publish("m1");
  advanceSeconds(6);
  publish("m2");  // retires it
  ASSERT_FALSE(topic_->hasSubscriptions());

  const Json::Value again =
      command("topic/resumableSubscribe", R"({"topic":"<TOPIC>","options":)" +
                                              optionsText("resumable_mode", 5) +
                                              R"(,"subscriptionId":)" + std::to_string(id) +
                                              R"(,"subscriptionUuidString":")" + uuid + R"("})");
  const int newId = sj::toInt(again["response"]["subscriptionId"]);
  EXPECT_NE(id, newId);
  const std::string newUuid = sj::toString(again["response"]["subscriptionUuidString"]);
  EXPECT_REPLY(
      R"({"result":"success","response":{"subscriptionId":)" + std::to_string(newId) +
          R"(,"subscriptionUuidString":")" + newUuid +
          R"(","isResumeSucceed":false,"serverOptions":{"qos":"resumable_mode","timeoutInSeconds":5},
                   "serverSeqNumRange":{"first":"-1","last":"-1"},"serverLatestSeqNum":"2","serverLastAckSeqNum":"2"}})",
      again);
  EXPECT_NE(uuid, newUuid);
  publish("m3");
  EXPECT_EQ(Texts({"m3"}), textsOf(resumableRead(newId, "0", "0")["response"]["msg"]));
}

// Every subscription that its topic retires leaves the map, in every mode and
// also after failed resumes; the live ones stay.
TEST_F(DiagnosisManagerTest, RetiredSubscriptionsLeaveTheMap) {
  std::vector<int> retired;
  for (const char* qos : {"at_most_once", "at_least_once", "exact_once", "resumable_mode"}) {
    retired.push_back(subscribe(topicName_, qos, 5));
  }
  const int live = subscribe(topicName_, "at_least_once", 600);
  // A client that resumes a retired subscription again and again.
  Json::Value reply =
      command("topic/resumableSubscribe",
              R"({"topic":"<TOPIC>","options":)" + optionsText("resumable_mode", 5) + "}");
  for (int round = 0; round < 50; ++round) {
    const int id = sj::toInt(reply["response"]["subscriptionId"]);
    retired.push_back(id);
    publish("m");
    advanceSeconds(6);
    publish("m");  // retires every subscription made so far but the live one
    reply = command("topic/resumableSubscribe",
                    R"({"topic":"<TOPIC>","options":)" + optionsText("resumable_mode", 5) +
                        R"(,"subscriptionId":)" + std::to_string(id) +
                        R"(,"subscriptionUuidString":")" +
                        sj::toString(reply["response"]["subscriptionUuidString"]) + R"("})");
    EXPECT_FALSE(sj::toBool(reply["response"]["isResumeSucceed"]));
  }
  for (int id : retired) {
    SCOPED_TRACE(id);
    EXPECT_REPLY(kNotFound, read(id, true));
    EXPECT_REPLY(kNotFound, resumableAck(id, "1"));
    EXPECT_REPLY(kNotFound,
                 manager_.handleCommand("subscription/unsubscribe",
                                        parse(R"({"subscriptionId":)" + std::to_string(id) + "}")));
  }
  EXPECT_EQ(100u, textsOf(read(live, true)["response"]).size());
}

// ---- the process-wide manager, in a process of its own ----

TEST(DiagnosisManagerDeathTest, SharedManagerIsMadeOnceAndStartsFresh) {
  EXPECT_EXIT(
      {
        std::vector<boost::shared_ptr<DiagnosisManager> > seen(8);
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < seen.size(); ++i) {
          threads.emplace_back([&seen, i] { seen[i] = DiagnosisManager::sharedManager(); });
        }
        for (std::thread& t : threads) t.join();
        bool same = seen[0] != nullptr;
        for (const auto& m : seen)
          same = same && m == seen[0] && m == DiagnosisManager::sharedManager();
        if (!same) {
          std::cerr << "different shared managers";
          std::exit(1);
        }
        DiagnosisManager::sharedManager()->registerSubscriptionFactory(
            "shared/log_message", boost::make_shared<DiagnosisSubscriptionFactory<LogData> >());
        const Json::Value reply = DiagnosisManager::sharedManager()->handleCommand(
            "topic/subscribe",
            parse(
                R"({"topic":"shared/log_message","options":{"qos":"at_most_once","timeoutInSeconds":30}})"));
        if (reparsed(reply) != parse(R"({"result":"success","response":{"subscriptionId":0}})")) {
          std::cerr << "unexpected first reply " << reply;
          std::exit(1);
        }
        // Its topics are those of the "diagnosis" topic manager.
        if (!TopicManager::managerFor("diagnosis")
                 ->getOrCreateTopic<LogData>("shared/log_message")
                 ->hasSubscriptions()) {
          std::cerr << "not subscribed on the diagnosis topic manager";
          std::exit(1);
        }
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// ---- everything at once ----

// Publishers, plain and resumable readers, subscribe/unsubscribe churn, idle
// retirement driven by the test clock, and re-registration of factories,
// commands and topics, all concurrently. Meant for the ThreadSanitizer leg as
// much as for the invariants checked at the end.
TEST_F(DiagnosisManagerTest, StressConcurrentUse) {
  const int kPublishers = 2;
  const int kPerPublisher = 1500;
  const int kTotal = kPublishers * kPerPublisher;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);

  // Long-lived readers, subscribed before anything is published, never idle
  // long enough to be retired: every message is stored and reaches both.
  const int ordered = subscribe(topicName_, "at_least_once", 100000000);
  const Json::Value resumableReply =
      command("topic/resumableSubscribe",
              R"({"topic":"<TOPIC>","options":)" + optionsText("resumable_mode", 100000000) + "}");
  const int resumable = sj::toInt(resumableReply["response"]["subscriptionId"]);
  const std::string resumableUuid =
      sj::toString(resumableReply["response"]["subscriptionUuidString"]);

  std::atomic<bool> publishing{true};
  std::vector<std::thread> threads;

  for (int p = 0; p < kPublishers; ++p) {
    threads.emplace_back([this, p, kPerPublisher] {
      for (int k = 0; k < kPerPublisher; ++k) {
        Message<LogData> m;
        m.timestamp = k;
        m.payload.logSource = "p" + std::to_string(p);
        m.payload.logMessage = std::to_string(k);
        topic_->publish(m);
      }
    });
  }

  // Per publisher, the numbers each reader received, in order.
  std::map<std::string, std::vector<int> > orderedSeen, resumableSeen;
  auto record = [](std::map<std::string, std::vector<int> >& seen, const Json::Value& list) {
    int count = 0;
    for (Json::ArrayIndex i = 0; i < list.size(); ++i, ++count) {
      const Json::Value& payload = sj::member(sj::element(list, i), "payload");
      seen[sj::toString(sj::member(payload, "logSource"))].push_back(
          std::stoi(sj::toString(sj::member(payload, "logMessage"))));
    }
    return count;
  };

  int orderedCount = 0;
  threads.emplace_back([&, ordered] {
    for (int round = 0; orderedCount < kTotal && std::chrono::steady_clock::now() < deadline;
         ++round) {
      const Json::Value reply = read(ordered, round % 2 == 0, 10);
      orderedCount += record(orderedSeen, reply["response"]);
    }
  });

  int resumableCount = 0;
  bool resumableConsecutive = true;
  // The batch is read before the acknowledgement is applied, so the reader
  // asks for the number after the last one it has seen.
  threads.emplace_back([&, resumable] {
    std::int64_t lastSeen = 0;
    while (lastSeen < kTotal && std::chrono::steady_clock::now() < deadline) {
      const Json::Value reply = manager_.handleCommand(
          "subscription/resumableRead",
          parse(R"({"subscriptionId":)" + std::to_string(resumable) + R"(,"ackSeqNum":")" +
                std::to_string(lastSeen) + R"(","startSeqNum":")" + std::to_string(lastSeen + 1) +
                R"(","maxReadCount":100,"timeoutInMs":10})"));
      const Json::Value& msg = reply["response"]["msg"];
      if (msg.type() != Json::arrayValue) continue;
      const std::int64_t first = text64(reply["response"]["info"]["seqNumRange"]["first"]);
      const std::int64_t last = text64(reply["response"]["info"]["seqNumRange"]["last"]);
      resumableConsecutive = resumableConsecutive && first == lastSeen + 1 &&
                             last - first + 1 == static_cast<std::int64_t>(msg.size());
      resumableCount += record(resumableSeen, msg);
      lastSeen = last;
    }
  });

  // Short-lived subscriptions: some unsubscribed at once, the rest left to be
  // retired by the clock and unsubscribed at the end.
  std::vector<int> leftOver;
  bool churnRepliesOk = true;
  threads.emplace_back([&] {
    for (int i = 0; i < 300; ++i) {
      const int id = subscribe(topicName_, i % 2 == 0 ? "at_most_once" : "exact_once", 1);
      // The clock may retire it at any time, and its number is then unknown.
      churnRepliesOk =
          churnRepliesOk && successOrNotFound(read(id, i % 3 == 0, i % 5 == 0 ? 1 : 0));
      if (i % 4 == 0) {
        churnRepliesOk =
            churnRepliesOk && successOrNotFound(manager_.handleCommand(
                                  "subscription/unsubscribe",
                                  parse(R"({"subscriptionId":)" + std::to_string(id) + "}")));
      } else {
        leftOver.push_back(id);
      }
    }
  });

  threads.emplace_back([&] {
    for (int i = 0; i < 3000 && publishing; ++i) {
      advanceSeconds(1);
      std::this_thread::yield();
    }
  });

  // Reconfiguration: factories, commands and topics replaced while in use.
  bool sameTopic = true;
  bool resumedWhileInUse = true;
  threads.emplace_back([&] {
    boost::shared_ptr<TopicManager> topics = TopicManager::managerFor("diagnosis");
    for (int i = 0; i < 200; ++i) {
      manager_.registerSubscriptionFactory(
          topicName_, boost::make_shared<DiagnosisSubscriptionFactory<LogData> >());
      manager_.registerCommand(
          "test/custom", [](const std::string&, const Json::Value&) { return Json::Value(1); });
      manager_.handleCommand("test/custom", Json::Value());
      manager_.unregisterCommand("test/custom");
      sameTopic = sameTopic && topics->getOrCreateTopic<LogData>(topicName_) == topic_;

      // A name that changes payload type while its old topic is still in use.
      boost::shared_ptr<Topic<int> > ints = topics->getOrCreateTopic<int>(prefix_ + "/switching");
      nubo::message::Subscription<int> held = ints->subscribe(nubo::message::SubscriptionOptions());
      topics->getOrCreateTopic<double>(prefix_ + "/switching");
      Message<int> m;
      m.payload = i;
      ints->publish(m);

      const Json::Value resumed =
          command("topic/resumableSubscribe",
                  R"({"topic":"<TOPIC>","options":)" + optionsText("resumable_mode", 100000000) +
                      R"(,"subscriptionId":)" + std::to_string(resumable) +
                      R"(,"subscriptionUuidString":")" + resumableUuid + R"("})");
      resumedWhileInUse = resumedWhileInUse && sj::toBool(resumed["response"]["isResumeSucceed"]) &&
                          sj::toInt(resumed["response"]["subscriptionId"]) == resumable;
    }
  });

  for (std::size_t i = 0; i < static_cast<std::size_t>(kPublishers); ++i) threads[i].join();
  publishing = false;
  for (std::size_t i = kPublishers; i < threads.size(); ++i) threads[i].join();

  EXPECT_EQ(kTotal, topic_->lastSeqNum());
  EXPECT_EQ(kTotal, orderedCount);
  EXPECT_EQ(kTotal, resumableCount);
  EXPECT_TRUE(resumableConsecutive);
  std::vector<int> expected(kPerPublisher);
  for (int k = 0; k < kPerPublisher; ++k) expected[k] = k;
  for (int p = 0; p < kPublishers; ++p) {
    EXPECT_EQ(expected, orderedSeen["p" + std::to_string(p)]) << p;
    EXPECT_EQ(expected, resumableSeen["p" + std::to_string(p)]) << p;
  }
  EXPECT_TRUE(churnRepliesOk);
  EXPECT_TRUE(sameTopic);
  EXPECT_TRUE(resumedWhileInUse);

  // Whatever churn subscription is still attached is retired by the next
  // publication once it has been idle past its second; the long-lived readers
  // are then the only subscriptions left.
  advanceSeconds(2);
  publish("final");
  for (int id : {ordered, resumable}) {
    EXPECT_REPLY(R"({"result":"success"})",
                 manager_.handleCommand("subscription/unsubscribe",
                                        parse(R"({"subscriptionId":)" + std::to_string(id) + "}")));
  }
  EXPECT_FALSE(topic_->hasSubscriptions());
  EXPECT_EQ(-1, topic_->storedSeqNumRange().first);
  for (int id : leftOver) {  // retired ones are forgotten
    EXPECT_REPLY(kNotFound, read(id, true));
    EXPECT_REPLY(kNotFound,
                 manager_.handleCommand("subscription/unsubscribe",
                                        parse(R"({"subscriptionId":)" + std::to_string(id) + "}")));
  }
}

}  // namespace
