/*
 * Checks the JSON form of the diagnosis messages and of the reply envelopes around them. The read
 * and write helpers run a record type through its Serializer, one from JSON text to a record and
 * the other from a record to a JSON value, and EXPECT_JSON compares such a value with expected
 * text. Many cases chain the two, so a member lost in either direction shows up in the result. The
 * rest pin what a round trip can't show: defaults for absent members, members left out when unset,
 * and the exception type for bad input. Tests share no state and can run in any order.
 */
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/lexical_cast.hpp>
#include <boost/make_shared.hpp>
#include <boost/optional/optional_io.hpp>
#include <gtest/gtest.h>
#include <json/json.h>

#include "json_text.h"
#include "system/diagnosis/diagnosis_log_data_json.h"
#include "system/diagnosis/diagnosis_message.h"
#include "system/diagnosis/diagnosis_message_json.h"
#include "system/diagnosis/diagnosis_response.h"
#include "system/diagnosis/message_list_json.h"

namespace {

namespace dm = nubo::system::util::diagnosis_message;
namespace dr = nubo::system::util::diagnosis_response;
namespace sj = nubo::system::serialization::json;
using nubo::message::Message;
using nubo::system::util::diagnosis::LogData;

using nubo::testing::parseJson;

// Written values pass through text once, so that signed and unsigned numbers
// compare by value like parsed ones.
Json::Value reparsed(const Json::Value& value) {
  return parseJson(Json::FastWriter().write(value));
}

// Both sides are compared as parsed values, so member order and whitespace in the expected text
// don't matter. Value types do: the string "100" and the number 100 are unequal, which is how
// these tests pin that sequence numbers travel as strings.
#define EXPECT_JSON(expectedText, actual) EXPECT_EQ(parseJson(expectedText), reparsed(actual))

template <class R>
Json::Value write(const R& record) {
  return sj::Serializer<R>::serialize(record);
}
// R can't be deduced from the text, so callers name it, as in read<LogData>(text). Exceptions from
// the serializer pass straight through, which the EXPECT_THROW cases rely on.
template <class R>
R read(const std::string& text) {
  return sj::Serializer<R>::deserialize(parseJson(text));
}

// The level is fixed at LogLevelWarn, which the expected texts show as the number 2.
Message<LogData> logMessage(std::int64_t timestamp, const std::string& text) {
  Message<LogData> m;
  m.timestamp = timestamp;
  m.payload.logSource = "nubo.test";
  m.payload.logLevel = nubo::system::util::LogLevelWarn;
  m.payload.logMessage = text;
  return m;
}

// An envelope carries "error" or, optionally, "response", next to "result".
TEST(DiagnosisResponseTest, Envelopes) {
  EXPECT_JSON(R"({"result":"error","error":{"code":"not_found","message":"Not Found"}})",
              dr::error("not_found", "Not Found"));
  // Without an argument the "response" member is absent; with a null value it is present and null,
  // as checked below. Clients can tell the two apart, so the two forms of ok must not be merged.
  EXPECT_JSON(R"({"result":"success"})", dr::ok());
  EXPECT_JSON(R"({"result":"success","response":{"a":[1,2]}})",
              dr::ok(parseJson(R"({"a":[1,2]})")));
  EXPECT_JSON(R"({"result":"success","response":null})", dr::ok(Json::Value()));
}

TEST(DiagnosisResponseTest, ResumableReadReply) {
  // An untouched response has no message list, written as null, and each sequence number starts at
  // -1. The "info" object is still written in full.
  dm::ResumableReadResponse<LogData> response;
  EXPECT_JSON(R"({"result":"success","response":{"msg":null,"info":{
                   "seqNumRange":{"first":"-1","last":"-1"},
                   "serverSeqNumRange":{"first":"-1","last":"-1"},
                   "serverLatestSeqNum":"-1","serverLastAckSeqNum":"-1"}}})",
              dr::ok(response));

  response.seqNumRange.first = 11;
  response.seqNumRange.last = 12;
  response.serverSeqNumRange.first = 10;
  response.serverSeqNumRange.last = 12;
  response.serverLatestSeqNum = 12;
  response.serverLastAckSeqNum = 10;
  // msg is a pointer that starts out unset, so the vector has to be created before anything is
  // pushed.
  response.msg = boost::make_shared<std::vector<Message<LogData> > >();
  response.msg->push_back(logMessage(4294967296LL, "first"));        // 2^32: low 32 bits are 0
  response.msg->push_back(logMessage(4294967296LL + 77, "second"));  // and 77
  EXPECT_JSON(R"({"result":"success","response":{
                   "info":{"seqNumRange":{"first":"11","last":"12"},
                           "serverSeqNumRange":{"first":"10","last":"12"},
                           "serverLatestSeqNum":"12","serverLastAckSeqNum":"10"},
                   "msg":[{"timestamp":0,"payload":{"logSource":"nubo.test","logLevel":2,"logMessage":"first"}},
                          {"timestamp":77,"payload":{"logSource":"nubo.test","logLevel":2,"logMessage":"second"}}]}})",
              dr::ok(response));

  // Clearing empties the vector but leaves the pointer set, and that pointer is what decides
  // between an array and null.
  response.msg->clear();  // an empty list is an empty array, not null
  EXPECT_EQ(Json::Value(Json::arrayValue), dr::ok(response)["response"]["msg"]);
}

TEST(DiagnosisMessageJsonTest, LogDataForm) {
  LogData data = logMessage(0, "text").payload;
  EXPECT_JSON(R"({"logSource":"nubo.test","logLevel":2,"logMessage":"text"})", write(data));
  LogData back = read<LogData>(R"({"logSource":"s","logLevel":4,"logMessage":"m"})");
  EXPECT_EQ("s", back.logSource);
  EXPECT_EQ(nubo::system::util::LogLevelFatal, back.logLevel);
  EXPECT_EQ("m", back.logMessage);
  // An absent level falls back to debug instead of failing.
  EXPECT_EQ(nubo::system::util::LogLevelDebug, read<LogData>("{}").logLevel);
  // 4 is the highest level accepted above, so 5 is the first value past the range. Levels are
  // numbers only; a level name is rejected with the same exception type.
  EXPECT_THROW(read<LogData>(R"({"logLevel":5})"), std::runtime_error);
  EXPECT_THROW(read<LogData>(R"({"logLevel":"warn"})"), std::runtime_error);
}

TEST(DiagnosisMessageJsonTest, SubscriptionRequests) {
  dm::SubscribeRequest subscribe = read<dm::SubscribeRequest>(
      R"({"topic":"a/log_message","options":{"qos":"exact_once","timeoutInSeconds":9}})");
  EXPECT_EQ("a/log_message", subscribe.topic);
  EXPECT_EQ(nubo::message::SubscriptionQosExactOnce, subscribe.options.qos);
  EXPECT_EQ(9, subscribe.options.timeoutInSeconds);
  EXPECT_JSON(R"({"topic":"a/log_message","options":{"qos":"exact_once","timeoutInSeconds":9}})",
              write(subscribe));
  // A request without options fails on qos. The try block is used instead of EXPECT_THROW because
  // the message text is checked too; ADD_FAILURE catches the case where nothing is thrown.
  try {
    read<dm::SubscribeRequest>(R"({"topic":"t"})");
    ADD_FAILURE();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ("Invalid argument for qos", e.what());
  }

  // An unset timeout is left out of the output altogether, not written as null or 0.
  dm::ReadRequest readRequest;
  readRequest.subscriptionId = 4;
  EXPECT_JSON(R"({"subscriptionId":4,"readMultipleMessages":false})", write(readRequest));
  readRequest.timeoutInMs = 70;
  readRequest.readMultipleMessages = true;
  EXPECT_JSON(R"({"subscriptionId":4,"readMultipleMessages":true,"timeoutInMs":70})",
              write(readRequest));
  // Only a JSON number sets the timeout. A string or null leaves it unset without an error, unlike
  // ackSeqNum below, where a wrong type throws. Printing the optional when this check fails needs
  // the optional_io header.
  EXPECT_EQ(boost::optional<int>(70), read<dm::ReadRequest>(R"({"timeoutInMs":70})").timeoutInMs);
  EXPECT_FALSE(read<dm::ReadRequest>(R"({"timeoutInMs":"70"})").timeoutInMs);
  EXPECT_FALSE(read<dm::ReadRequest>(R"({"timeoutInMs":null})").timeoutInMs);
  EXPECT_TRUE(read<dm::ReadRequest>(R"({"readMultipleMessages":true})").readMultipleMessages);

  // Absent members read as 0 here, while the optional timeout stays unset.
  dm::ResumableReadRequest resumable = read<dm::ResumableReadRequest>(R"({"subscriptionId":3})");
  EXPECT_EQ(3, resumable.subscriptionId);
  EXPECT_FALSE(resumable.timeoutInMs);
  EXPECT_EQ(0, resumable.ackSeqNum);
  EXPECT_EQ(0, resumable.startSeqNum);
  EXPECT_EQ(0u, resumable.maxReadCount);
  EXPECT_FALSE(read<dm::ResumableReadRequest>(R"({"timeoutInMs":"50"})").timeoutInMs);

  // Values at the edges: INT64_MAX survives because sequence numbers are decimal strings, and
  // 4000000000 is above the signed 32-bit maximum of 2147483647, so maxReadCount must be handled
  // as unsigned. Negative timeouts and start numbers pass through unchanged.
  resumable = read<dm::ResumableReadRequest>(
      R"({"subscriptionId":1,"timeoutInMs":-5,"ackSeqNum":"9223372036854775807","startSeqNum":"-3","maxReadCount":4000000000})");
  EXPECT_EQ(boost::optional<int>(-5), resumable.timeoutInMs);
  EXPECT_EQ(INT64_MAX, resumable.ackSeqNum);
  EXPECT_EQ(-3, resumable.startSeqNum);
  EXPECT_EQ(4000000000u, resumable.maxReadCount);
  EXPECT_JSON(
      R"({"subscriptionId":1,"timeoutInMs":-5,"ackSeqNum":"9223372036854775807","startSeqNum":"-3","maxReadCount":4000000000})",
      write(resumable));
  // Three different failures: a number where a string is required, a string with trailing
  // characters, and a negative count. The second throws bad_lexical_cast, which does not derive
  // from std::runtime_error, so a handler for the other two would miss it.
  EXPECT_THROW(read<dm::ResumableReadRequest>(R"({"ackSeqNum":12})"), std::runtime_error);
  EXPECT_THROW(read<dm::ResumableReadRequest>(R"({"ackSeqNum":"12a"})"), boost::bad_lexical_cast);
  EXPECT_THROW(read<dm::ResumableReadRequest>(R"({"maxReadCount":-1})"), std::runtime_error);

  dm::ResumableSubscribeRequest resumableSubscribe = read<dm::ResumableSubscribeRequest>(
      R"({"topic":"t","options":{"qos":"resumable_mode","timeoutInSeconds":60},"subscriptionId":2,"subscriptionUuidString":"u"})");
  EXPECT_EQ(2, resumableSubscribe.subscriptionId);
  EXPECT_EQ("u", resumableSubscribe.subscriptionUuidString);
  EXPECT_EQ(nubo::message::SubscriptionQosResumableMode, resumableSubscribe.options.qos);
  EXPECT_JSON(
      R"({"topic":"t","options":{"qos":"resumable_mode","timeoutInSeconds":60},"subscriptionId":2,"subscriptionUuidString":"u"})",
      write(resumableSubscribe));

  dm::ResumableAckRequest ack =
      read<dm::ResumableAckRequest>(R"({"subscriptionId":7,"ackSeqNum":"100"})");
  EXPECT_EQ(7, ack.subscriptionId);
  EXPECT_EQ(100, ack.ackSeqNum);
  EXPECT_JSON(R"({"subscriptionId":7,"ackSeqNum":"100"})", write(ack));
  EXPECT_EQ(5, read<dm::UnsubscribeReqest>(R"({"subscriptionId":5})").subscriptionId);
  EXPECT_JSON(R"({"subscriptionId":5})",
              write(read<dm::SubscribeResponse>(R"({"subscriptionId":5})")));
}

TEST(DiagnosisMessageJsonTest, SubscriptionReplies) {
  // A default-constructed reply shows its starting values: ids and sequence numbers are -1, qos is
  // at_most_once and the timeout is 30 seconds.
  EXPECT_JSON(R"({"subscriptionId":-1,"subscriptionUuidString":"","isResumeSucceed":false,
                  "serverOptions":{"qos":"at_most_once","timeoutInSeconds":30},
                  "serverSeqNumRange":{"first":"-1","last":"-1"},
                  "serverLatestSeqNum":"-1","serverLastAckSeqNum":"-1"})",
              write(dm::ResumableSubscribeResponse()));
  dm::ResumableSubscribeResponse subscribed = read<dm::ResumableSubscribeResponse>(
      R"({"subscriptionId":3,"subscriptionUuidString":"x","isResumeSucceed":true,
          "serverOptions":{"qos":"resumable_mode","timeoutInSeconds":5},
          "serverSeqNumRange":{"first":"4","last":"9"},"serverLatestSeqNum":"9","serverLastAckSeqNum":"4"})");
  EXPECT_TRUE(subscribed.isResumeSucceed);
  EXPECT_EQ(4, subscribed.serverSeqNumRange.first);
  EXPECT_EQ(9, subscribed.serverSeqNumRange.last);
  EXPECT_EQ(9, subscribed.serverLatestSeqNum);
  EXPECT_EQ(4, subscribed.serverLastAckSeqNum);
  EXPECT_EQ(5, subscribed.serverOptions.timeoutInSeconds);

  EXPECT_JSON(
      R"({"serverSeqNumRange":{"first":"-1","last":"-1"},"serverLatestSeqNum":"-1","serverLastAckSeqNum":"-1"})",
      write(dm::ResumableAckResponse()));
  // Reading does not keep the -1 defaults of a fresh object: with only serverLastAckSeqNum given,
  // the other numbers end up 0.
  dm::ResumableAckResponse acked =
      read<dm::ResumableAckResponse>(R"({"serverLastAckSeqNum":"12"})");
  EXPECT_EQ(12, acked.serverLastAckSeqNum);
  EXPECT_EQ(0, acked.serverLatestSeqNum);  // missing members read as 0
  EXPECT_EQ(0, acked.serverSeqNumRange.first);

  // INT64_MIN covers the lower end of the range. The absent serverSeqNumRange and
  // serverLastAckSeqNum read as 0 and are then written out as "0", so the output has more members
  // than the input.
  dm::ResumableReadResponseInfo info = read<dm::ResumableReadResponseInfo>(
      R"({"seqNumRange":{"first":"1","last":"2"},"serverLatestSeqNum":"-9223372036854775808"})");
  EXPECT_EQ(2, info.seqNumRange.last);
  EXPECT_EQ(INT64_MIN, info.serverLatestSeqNum);
  EXPECT_JSON(
      R"({"seqNumRange":{"first":"1","last":"2"},"serverSeqNumRange":{"first":"0","last":"0"},
                  "serverLatestSeqNum":"-9223372036854775808","serverLastAckSeqNum":"0"})",
      write(info));
}

TEST(DiagnosisMessageJsonTest, SnapshotAndStashRecords) {
  dm::ReadSnapshotResponse snapshot;
  snapshot.read = 3;
  // The bytes include a zero and values above 0x7F, so the data must be carried by length and not
  // treated as a C string.
  snapshot.data = {0x81, 0x00, 0x81};
  dm::ReadSnapshotResponse snapshotBack =
      sj::Serializer<dm::ReadSnapshotResponse>::deserialize(write(snapshot));
  EXPECT_EQ(3u, snapshotBack.read);
  EXPECT_EQ(snapshot.data, snapshotBack.data);
  EXPECT_EQ(Json::Value(""), write(dm::ReadSnapshotResponse())["data"]);
  // Absent data and data that is not a string fail alike, with the message "value". The loop
  // prints the offending text when nothing is thrown.
  for (const char* text : {R"({"read":0})", R"({"read":0,"data":5})"}) {
    try {
      read<dm::ReadSnapshotResponse>(text);
      ADD_FAILURE() << text;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ("value", e.what());
    }
  }

  dm::ReadStashResponse stash = read<dm::ReadStashResponse>(R"({"id":4,"read":0,"data":""})");
  EXPECT_EQ(4u, stash.id);
  EXPECT_TRUE(stash.data.empty());
  // Pins the exact encoded text, which a round trip would not notice changing. A run of 1000 equal
  // bytes gives a far shorter string, while "read" still holds the unencoded count of 1000.
  stash.data.assign(1000, 0);
  stash.read = 1000;
  EXPECT_JSON(R"({"id":4,"read":1000,"data":"UkxFgX/oAwAAgf8Agf8Agf8AgesA"})", write(stash));

  dm::ReadSnapshotRequest readSnapshot =
      read<dm::ReadSnapshotRequest>(R"({"snapshotId":-2,"offset":10,"size":20})");
  EXPECT_EQ(-2, readSnapshot.snapshotId);
  EXPECT_JSON(R"({"snapshotId":-2,"offset":10,"size":20})", write(readSnapshot));
  // 4294967295 is the largest unsigned 32-bit value, so offset must not pass through a signed int.
  // A negative id throws, whereas the snapshotId above may be negative.
  dm::ReadStashRequest readStash =
      read<dm::ReadStashRequest>(R"({"id":1,"offset":4294967295,"size":2})");
  EXPECT_EQ(4294967295u, readStash.offset);
  EXPECT_JSON(R"({"id":1,"offset":4294967295,"size":2})", write(readStash));
  EXPECT_THROW(read<dm::ReadStashRequest>(R"({"id":-1})"), std::runtime_error);

  EXPECT_JSON(R"({"snapshotId":8})",
              write(read<dm::UpdateSnapshotResponse>(R"({"snapshotId":8})")));
  EXPECT_JSON(R"({"snapshotId":8})",
              write(read<dm::GetSnapshotSizeRequest>(R"({"snapshotId":8})")));
  EXPECT_JSON(R"({"snapshotId":8})",
              write(read<dm::ReleaseSnapshotRequest>(R"({"snapshotId":8})")));
  EXPECT_JSON(R"({"size":4096})", write(read<dm::GetSnapshotSizeResponse>(R"({"size":4096})")));
  EXPECT_JSON(R"({"id":6})", write(read<dm::CreateStashResponse>(R"({"id":6})")));
  // The absent size reads as 0 and is still written.
  EXPECT_JSON(R"({"id":6,"size":0})", write(read<dm::GetStashSizeResponse>(R"({"id":6})")));

  // Whole numbers such as -1 and 2 are accepted for these floating-point members, and the absent f
  // becomes 0. The expected text below has to say 2.0 because an integer and a real value compare
  // unequal.
  dm::TriangleLidarModel model =
      read<dm::TriangleLidarModel>(R"({"a":0.5,"b":-1,"c":2,"d":3.25,"e":1e-3})");
  EXPECT_EQ(0.5, model.a);
  EXPECT_EQ(-1.0, model.b);
  EXPECT_EQ(0.001, model.e);
  EXPECT_EQ(0.0, model.f);
  // Reals stay reals when written.
  EXPECT_JSON(R"({"a":0.5,"b":-1.0,"c":2.0,"d":3.25,"e":0.001,"f":0.0})", write(model));
}

}  // namespace
