// The customer-log service: message forms and reply builders, the provider's
// requests and envelope checks, and the receiver's reading position.

#include "nubo/robot_platforms/customer_log_receiver.h"

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <boost/lexical_cast.hpp>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <json/json.h>

#include "nubo/robot_platforms/corvanta_customer_log_provider.h"
#include "nubo/robot_platforms/customer_log_message.h"
#include "system/serialization/json/json_helpers.h"
#include "system_feature_test_support.h"

namespace {

namespace clm = nubo::robot_platforms::customer_log_message;
namespace json = nubo::system::serialization::json;
namespace util = nubo::system::util;
using nubo::robot_platforms::CorvantaCustomerLogProvider;
using nubo::robot_platforms::CustomerLogReceiver;
using nubo::robot_platforms::CustomerLogReceiverInitArg;
using nubo::robot_platforms::corvanta::Error;
using nubo::testing::call;
using nubo::testing::CompletionThread;
using nubo::testing::ConnectedClientTest;
using nubo::testing::FeatureCase;
using nubo::testing::parseJson;
using nubo::testing::RecordedCall;
using nubo::testing::RecordingTransport;
using nubo::testing::Reply;
using nubo::testing::thenCheck;
using nubo::testing::Thrown;
using nubo::testing::thrownBy;
using nubo::testing::throws;

// ---------------------------------------------------------------------------
// Forms and builders

TEST(CustomerLogMessageForms, ResultCodeNames) {
  // The codes start at -1 for Unknown, so a code's name sits at index code + 1: code 2 gives
  // names[3], "ServiceNotFound".
  const char* const names[] = {
      "Unknown", "Ok", "Failed", "ServiceNotFound", "ServiceStopping", "CommandNotFound"};
  for (int code = -1; code <= 4; ++code) {
    SCOPED_TRACE(code);
    const Json::Value name = json::Serializer<clm::ResultCode>::serialize(clm::ResultCode(code));
    EXPECT_EQ(Json::Value(names[code + 1]), name);
    EXPECT_EQ(code, json::Serializer<clm::ResultCode>::deserialize(name));
  }
  // Writing is strict where reading is lenient: a number outside -1 to 4 throws, while any text or
  // type that is not an exact name reads as ResultCodeUnknown.
  const Thrown thrown =
      thrownBy([] { json::Serializer<clm::ResultCode>::serialize(clm::ResultCode(7)); });
  EXPECT_EQ("std::runtime_error", thrown.type);
  EXPECT_EQ("invalid ResultCode", thrown.message);
  // Each text becomes the only element of an array and is taken out by index. Case matters, and
  // the number 0 is not accepted for Ok although Ok has that value.
  for (const char* other : {R"("ok")", "0", "null", R"("Done")"}) {
    SCOPED_TRACE(other);
    EXPECT_EQ(clm::ResultCodeUnknown, json::Serializer<clm::ResultCode>::deserialize(
                                          parseJson(std::string("[") + other + "]")[0]));
  }
}

TEST(CustomerLogMessageForms, RequestAndStatusForms) {
  // A default request asks from -1 with a count of 0. The sequence number travels as a decimal
  // string and the count as a plain number.
  const clm::ReadRequest request;
  EXPECT_TRUE(nubo::testing::sameJson(parseJson(R"({"startSeqNum":"-1","maxCntToRead":0})"),
                                      json::Serializer<clm::ReadRequest>::serialize(request)));
  clm::ReadRequest big;
  // This is 2^53 + 1, which a double cannot hold: a pass through floating point would come back as
  // 9007199254740992. The count below is the largest 32-bit unsigned value.
  big.startSeqNum = 9007199254740993LL;
  big.maxCntToRead = 4294967295u;
  const clm::ReadRequest back = json::Serializer<clm::ReadRequest>::deserialize(
      json::Serializer<clm::ReadRequest>::serialize(big));
  EXPECT_EQ(9007199254740993LL, back.startSeqNum);
  EXPECT_EQ(4294967295u, back.maxCntToRead);

  const clm::ServerStatus status = json::Serializer<clm::ServerStatus>::deserialize(parseJson(
      R"({"serviceUuid":"u-1","latestSeqNum":"57","seqNumRange":{"first":"3","last":"57"}})"));
  EXPECT_EQ("u-1", status.serviceUuid);
  EXPECT_EQ(57, status.latestSeqNum);
  EXPECT_EQ(3, status.seqNumRange.first);
  // Missing members read as empty and 0, not as the defaults.
  const clm::ServerStatus sparse =
      json::Serializer<clm::ServerStatus>::deserialize(parseJson(R"({"serviceUuid":"u-2"})"));
  EXPECT_EQ(0, sparse.latestSeqNum);
  EXPECT_EQ(0, sparse.seqNumRange.first);
  EXPECT_EQ(0, sparse.seqNumRange.last);
  // Only a missing number reads as 0. Text that is present but is not a number makes deserialize
  // throw, so callers must expect boost::bad_lexical_cast from a malformed status.
  EXPECT_THROW(
      json::Serializer<clm::ServerStatus>::deserialize(parseJson(R"({"latestSeqNum":"x1"})")),
      boost::bad_lexical_cast);
}

TEST(CustomerLogMessageForms, ReadResultsCarryTheirRecordsInOrder) {
  // The immutable result holds pointers to const records and is the form written here; ReadResult
  // is the form read back. Both must agree on one JSON layout, as the output of the first is fed
  // to the second.
  clm::ImmutableReadResult result;
  result.serverStatus.serviceUuid = "u-1";
  result.seqNumRange.first = 4;
  result.seqNumRange.last = 5;
  result.logs.push_back(boost::make_shared<const util::LogData>("a.b", util::LogLevelWarn, "one"));
  result.logs.push_back(boost::make_shared<const util::LogData>("c", util::LogLevelInfo, "two"));
  const Json::Value form = json::Serializer<clm::ImmutableReadResult>::serialize(result);
  EXPECT_EQ(Json::Value("5"), form["seqNumRange"]["last"]);
  ASSERT_EQ(2u, form["logs"].size());
  EXPECT_EQ(Json::Value("one"), form["logs"][0]["stringOfLog"]);

  const clm::ReadResult back = json::Serializer<clm::ReadResult>::deserialize(form);
  EXPECT_EQ("u-1", back.serverStatus.serviceUuid);
  EXPECT_EQ(4, back.seqNumRange.first);
  ASSERT_EQ(2u, back.logs.size());
  EXPECT_EQ("a.b", back.logs[0]->logSource);
  EXPECT_EQ(util::LogLevelWarn, back.logs[0]->logLevel);
  EXPECT_EQ("two", back.logs[1]->stringOfLog);
  // An absent logs array is not an error and gives an empty list.
  EXPECT_TRUE(json::Serializer<clm::ReadResult>::deserialize(parseJson("{}")).logs.empty());
}

TEST(CustomerLogResponseBuilders, EnvelopesOfTheServiceSide) {
  // The stale member shows that the builder replaces the whole of out and does not merge into it.
  Json::Value out = parseJson(R"({"stale":1})");
  nubo::robot_platforms::customer_log_response::error("E1", "broken", out);
  EXPECT_EQ(parseJson(R"({"result":"error","error":{"code":"E1","message":"broken"}})"), out);

  Json::Value body = parseJson(R"({"latestSeqNum":"3"})");
  // The result member says "success" even for ServiceStopping: it tells a response from an error
  // envelope, and the state of the service is in resultCode. The body is passed as a modifiable
  // value and is null afterwards, so a caller that still needs it must keep a copy.
  nubo::robot_platforms::customer_log_response::response(clm::ResultCodeServiceStopping, body, out);
  EXPECT_EQ(parseJson(R"({"result":"success","resultCode":"ServiceStopping",)"
                      R"("response":{"latestSeqNum":"3"}})"),
            out);
  EXPECT_TRUE(body.isNull());

  // Without a body there is no response member at all, and the one left in out by the previous
  // call is gone.
  nubo::robot_platforms::customer_log_response::response(clm::ResultCodeOk, out);
  EXPECT_EQ(parseJson(R"({"result":"success","resultCode":"Ok"})"), out);
}

// ---------------------------------------------------------------------------
// The provider over the recording transport

typedef FeatureCase<CorvantaCustomerLogProvider> Case;

const char* const kStatusCall = R"(["log_data/status",null])";

// Builds a row for queryServerStatus: the envelope to reply with, the check on what the caller's
// status and code hold afterwards, and the exception expected, none by default. Every such row
// also expects exactly the one status call.
Case statusCase(const std::string& name, const std::string& envelope,
                const std::function<void(const clm::ServerStatus&, clm::ResultCode)>& check,
                const Thrown& thrown = Thrown()) {
  // The envelope is parsed while the table is being built. The lambdas capture it and the check by
  // value because they run later, after this function's arguments are gone.
  const Json::Value reply = parseJson(envelope);
  return Case{name,
              [reply](RecordingTransport& t) {
                t.setReply("asyncCustomerLogRequest", reply, CompletionThread::Worker);
              },
              [check](CorvantaCustomerLogProvider& p) {
                // The status and the code start with values that no reply in the table produces,
                // so a check can tell a result that was written from one left alone. 99 lies
                // outside the codes -1 to 4.
                clm::ServerStatus status;
                status.serviceUuid = "before";
                clm::ResultCode code = clm::ResultCode(99);
                thenCheck([&] { code = p.queryServerStatus(status); },
                          [&] { check(status, code); });
              },
              {call("asyncCustomerLogRequest", kStatusCall)},
              thrown};
}

// For rows that throw: the caller's status must still hold the uuid that statusCase put there. The
// code is ignored, since a call that throws returns nothing to assign.
void unchanged(const clm::ServerStatus& status, clm::ResultCode) {
  EXPECT_EQ("before", status.serviceUuid);
}

std::vector<Case> providerCases() {
  // Expected whenever the envelope itself has the wrong shape. A well-formed error reply gives
  // std::runtime_error with the service's message instead.
  const Thrown broken = throws("ParseInvalidException", "parse invalid");
  std::vector<Case> c;
  c.push_back(statusCase(
      "StatusFromTheResponse",
      R"({"result":"success","resultCode":"Ok","response":)"
      R"({"serviceUuid":"u-1","latestSeqNum":"57","seqNumRange":{"first":"1","last":"57"}}})",
      [](const clm::ServerStatus& s, clm::ResultCode code) {
        EXPECT_EQ(clm::ResultCodeOk, code);
        EXPECT_EQ("u-1", s.serviceUuid);
        EXPECT_EQ(57, s.latestSeqNum);
        EXPECT_EQ(1, s.seqNumRange.first);
      }));
  // A success without a response overwrites the status with a default one, so the numbers become
  // -1 and "before" is lost. The next row has a response that lacks the numbers, and there they
  // read as 0.
  c.push_back(statusCase("WithoutResponseTheDefaultStatus",
                         R"({"result":"success","resultCode":"Ok"})",
                         [](const clm::ServerStatus& s, clm::ResultCode) {
                           EXPECT_EQ("", s.serviceUuid);
                           EXPECT_EQ(-1, s.latestSeqNum);
                           EXPECT_EQ(-1, s.seqNumRange.first);
                           EXPECT_EQ(-1, s.seqNumRange.last);
                         }));
  c.push_back(statusCase(
      "ResponseWithoutLatestReadsZero",
      R"({"result":"success","resultCode":"Ok","response":{"serviceUuid":"u"}})",
      [](const clm::ServerStatus& s, clm::ResultCode) { EXPECT_EQ(0, s.latestSeqNum); }));
  // A code other than Ok is handed back as the return value and is not turned into an exception,
  // so callers have to look at it.
  c.push_back(statusCase("OtherCodesAreReturned",
                         R"({"result":"success","resultCode":"ServiceStopping"})",
                         [](const clm::ServerStatus&, clm::ResultCode code) {
                           EXPECT_EQ(clm::ResultCodeServiceStopping, code);
                         }));
  c.push_back(statusCase("MissingCodeIsUnknown", R"({"result":"success"})",
                         [](const clm::ServerStatus&, clm::ResultCode code) {
                           EXPECT_EQ(clm::ResultCodeUnknown, code);
                         }));
  c.push_back(statusCase("LowerCaseCodeIsUnknown", R"({"result":"success","resultCode":"ok"})",
                         [](const clm::ServerStatus&, clm::ResultCode code) {
                           EXPECT_EQ(clm::ResultCodeUnknown, code);
                         }));
  // The message alone becomes the exception text; the error's code "NotFound" does not appear in
  // it.
  c.push_back(
      statusCase("ErrorReplyThrowsItsMessage",
                 R"({"result":"error","error":{"code":"NotFound","message":"no log service"}})",
                 unchanged, throws("std::runtime_error", "no log service")));
  // The error code must be a string. With a number the envelope counts as broken, and its message
  // "m" is not reported.
  c.push_back(statusCase("ErrorWithNumberCodeIsBroken",
                         R"({"result":"error","error":{"code":2,"message":"m"}})", unchanged,
                         broken));
  // Only "success" and "error" are accepted as result; the valid resultCode beside it does not
  // rescue the envelope.
  c.push_back(statusCase("OtherResultIsBroken", R"({"result":"failed","resultCode":"Ok"})",
                         unchanged, broken));
  c.push_back(statusCase("NotAnObjectIsBroken", R"("success")", unchanged, broken));
  // Here no envelope arrives at all: the transport's error code surfaces as an exception of its
  // own type. The request was still sent, so the call is expected in the recording.
  c.push_back(Case{"RequestFailureThrows",
                   [](RecordingTransport& t) {
                     t.setError("asyncCustomerLogRequest", make_error_code(Error::ConnectionLost));
                   },
                   [](CorvantaCustomerLogProvider& p) {
                     clm::ServerStatus status;
                     p.queryServerStatus(status);
                   },
                   {call("asyncCustomerLogRequest", kStatusCall)},
                   throws("ConnectionLostException", "connection lost")});
  // The service answers with the code Failed and still sends records. Both must reach the caller,
  // so a code other than Ok does not mean an empty result.
  c.push_back(Case{"ReadSendsStartAndCountAndReadsTheRecords",
                   [](RecordingTransport& t) {
                     t.setReply(
                         "asyncCustomerLogRequest",
                         parseJson(R"({"result":"success","resultCode":"Failed","response":{)"
                                   R"("serverStatus":{"serviceUuid":"u-1"},)"
                                   R"("seqNumRange":{"first":"8","last":"9"},"logs":[)"
                                   R"({"logSource":"s","logLevel":"info","isJsonLog":false,)"
                                   R"("stringOfLog":"eight"},)"
                                   R"({"logSource":"s","logLevel":"warn","isJsonLog":true,)"
                                   R"("jsonOfLog":{"n":9}}]}})"));
                   },
                   [](CorvantaCustomerLogProvider& p) {
                     clm::ReadResult result;
                     EXPECT_EQ(clm::ResultCodeFailed, p.readLogs(8, result, 2));
                     EXPECT_EQ("u-1", result.serverStatus.serviceUuid);
                     EXPECT_EQ(9, result.seqNumRange.last);
                     // This has to be an ASSERT, because the lines below index into the list and
                     // must not run if it is shorter.
                     ASSERT_EQ(2u, result.logs.size());
                     EXPECT_EQ("eight", result.logs[0]->stringOfLog);
                     EXPECT_TRUE(result.logs[1]->isJsonLog);
                     // The provider leaves the records as the service sent them.
                     EXPECT_EQ("s", result.logs[1]->logSource);
                   },
                   {call("asyncCustomerLogRequest",
                         R"(["log_data/read",{"startSeqNum":"8","maxCntToRead":2}])")},
                   {}});
  c.push_back(Case{"ReadWithoutResponseGivesTheDefaultResult",
                   [](RecordingTransport& t) {
                     t.setReply("asyncCustomerLogRequest",
                                parseJson(R"({"result":"success","resultCode":"Ok"})"));
                   },
                   [](CorvantaCustomerLogProvider& p) {
                     clm::ReadResult result;
                     // The result goes in with a record already in it, to show that a reply
                     // without a response clears old contents and does not append to them.
                     result.logs.push_back(boost::make_shared<util::LogData>());
                     EXPECT_EQ(clm::ResultCodeOk, p.readLogs(-1, result, 0));
                     EXPECT_TRUE(result.logs.empty());
                     EXPECT_EQ(-1, result.seqNumRange.last);
                     EXPECT_EQ(-1, result.serverStatus.latestSeqNum);
                   },
                   {call("asyncCustomerLogRequest",
                         R"(["log_data/read",{"startSeqNum":"-1","maxCntToRead":0}])")},
                   {}});
  return c;
}

class CustomerLogProviderTable : public ::testing::TestWithParam<Case> {};

TEST_P(CustomerLogProviderTable, Request) {
  // The runner gets a factory and not a finished provider, so that the provider is built over the
  // transport it is handed for the case.
  nubo::testing::runFeatureCase(GetParam(), [](const boost::shared_ptr<RecordingTransport>& t) {
    return boost::make_shared<CorvantaCustomerLogProvider>(t);
  });
}

// GoogleTest needs parameterised test names that are unique and made of letters, digits or
// underscores; keep to that when adding rows to the table.
INSTANTIATE_TEST_SUITE_P(CorvantaCustomerLogProvider, CustomerLogProviderTable,
                         ::testing::ValuesIn(providerCases()),
                         nubo::testing::caseName<CorvantaCustomerLogProvider>);

// ---------------------------------------------------------------------------
// The receiver

// A customer-log service on the recording transport: status requests get
// `status`, each read request gets the next scripted read (range end and
// result code) and is remembered with its start.
class ScriptedService {
public:
  // When fails is set the request ends in a transport error, and last and code are not used.
  struct Read {
    long long last;
    std::string code;
    bool fails;
  };

  // The script captures the shared state and not this object. The service can therefore be
  // destroyed before the transport, as happens in the fixture below, without leaving the script a
  // dangling pointer.
  explicit ScriptedService(RecordingTransport& transport) : state_(std::make_shared<State>()) {
    const std::shared_ptr<State> state = state_;
    transport.setScript("asyncCustomerLogRequest", [state](const RecordedCall& call) {
      std::lock_guard<std::mutex> lock(state->mutex);
      Json::Value envelope = parseJson(R"({"result":"success"})");
      // Status requests return here and are not remembered, so starts() counts reads only.
      if (call.value<std::string>(0) == "log_data/status") {
        envelope["resultCode"] = state->statusCode;
        envelope["response"]["serviceUuid"] = state->uuid;
        return Reply::success(envelope);
      }
      // The start is remembered before the scripted failure is looked at, so a read that fails
      // still shows up in starts().
      state->starts.push_back(json::jsonStringValueToInt64(call.argument(1)["startSeqNum"]));
      // With nothing queued a read succeeds with a range ending at -1, which does not move the
      // receiver. The entry is copied because pop_front destroys the original.
      const Read read = state->reads.empty() ? Read{-1, "Ok", false} : state->reads.front();
      if (!state->reads.empty()) state->reads.pop_front();
      if (read.fails) return Reply::failure(make_error_code(Error::OperationFail));
      envelope["resultCode"] = read.code;
      Json::Value& response = envelope["response"];
      response["serverStatus"]["serviceUuid"] = state->uuid;
      // The range begins at 1 and carries one record whatever its end is. A receiver that counted
      // records instead of using the end of the range would go wrong: after a range to 57 it must
      // continue at 58, not at 2.
      response["seqNumRange"]["first"] = "1";
      response["seqNumRange"]["last"] = std::to_string(read.last);
      response["logs"] = parseJson(
          R"([{"logSource":"robot.app","logLevel":"info","isJsonLog":false,"stringOfLog":"x"}])");
      return Reply::success(envelope);
    });
  }

  void setUuid(const std::string& uuid) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->uuid = uuid;
  }
  void setStatusCode(const std::string& code) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->statusCode = code;
  }
  void queue(const Read& read) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->reads.push_back(read);
  }
  // Returns a copy made under the lock, so the caller can inspect it while further requests come
  // in.
  std::vector<long long> starts() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->starts;
  }

private:
  struct State {
    std::mutex mutex;
    std::string uuid = "svc-1";
    std::string statusCode = "Ok";
    std::deque<Read> reads;
    std::vector<long long> starts;
  };
  std::shared_ptr<State> state_;
};

class CustomerLogReceiverTest : public ::testing::Test {
protected:
  CustomerLogReceiverTest()
      : transport(boost::make_shared<RecordingTransport>()),
        service(*transport),
        receiver(boost::make_shared<CorvantaCustomerLogProvider>(transport)) {}

  // Reads with a count of 10 and drops the records, for tests that only care about the position.
  // Exceptions from recvLogs pass through.
  clm::ResultCode read() {
    clm::ReadResult result;
    return receiver.recvLogs(result, 10);
  }

  // The order of these members matters: the service and the receiver's provider are both built
  // from the transport, and members are initialised in the order they are declared.
  boost::shared_ptr<RecordingTransport> transport;
  ScriptedService service;
  CustomerLogReceiver receiver;
};

// Where each read starts, step by step.
TEST_F(CustomerLogReceiverTest, EachReadStartsAfterTheLastRecordReceived) {
  enum Kind { Read, Set, Reset };
  struct Step {
    const char* what;
    Kind kind;
    long long value;     // Read: the end of the range the service returns; Set: the start
    long long expected;  // Read: where it must start
  };
  // A range that ends above 0 sets the next start to its end + 1, and an end of 0 or -1 leaves it
  // alone. After the range to 60 the next start would be 61, but the explicit 10 takes precedence,
  // and the range to 12 then moves the position back, giving 13. Resetting drops the explicit 3,
  // so 13 is used again.
  const Step steps[] = {
      {"a fresh receiver lets the service choose", Read, 57, -1},
      {"then it continues after 57", Read, 0, 58},
      {"a range that ended at 0 moved nothing", Read, -1, 58},
      {"nor did one that ended at -1", Read, 60, 58},
      {"an explicit start", Set, 10, 0},
      {"serves the next read", Read, 12, 10},
      {"which then counts as received", Read, 0, 13},
      {"an explicit start", Set, 3, 0},
      {"can be withdrawn", Reset, 0, 0},
      {"and is then not used", Read, 0, 13},
  };
  std::size_t reads = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    switch (step.kind) {
      case Read: {
        service.queue({step.value, "Ok", false});
        EXPECT_EQ(clm::ResultCodeOk, read());
        const std::vector<long long> starts = service.starts();
        // Checks that every read makes exactly one request to the service, so that the last start
        // belongs to this step.
        ASSERT_EQ(++reads, starts.size());
        EXPECT_EQ(step.expected, starts.back());
        break;
      }
      case Set:
        receiver.setNextReadStartSeqNum(step.value);
        break;
      case Reset:
        receiver.resetNextReadStartSeqNum();
        break;
    }
  }
  // No init was called here, so the uuid was learnt from the read replies. The position is 12
  // because the final read's range ended at 0.
  EXPECT_EQ("svc-1", receiver.getLastRecvStatus().serviceUuid);
  EXPECT_EQ(12, receiver.getLastRecvStatus().lastRecvSeqNum);
}

TEST_F(CustomerLogReceiverTest, AnExplicitStartIsUsedUpByAReadThatFails) {
  service.queue({5, "Ok", false});
  read();
  // The explicit start 100 serves one attempt only. The failing read uses it up without moving the
  // position from 5, so the next read starts at 6 and does not retry 100.
  receiver.setNextReadStartSeqNum(100);
  service.queue({0, "Ok", true});
  EXPECT_EQ("OperationFailException", thrownBy([&] { read(); }).type);
  EXPECT_EQ(5, receiver.getLastRecvStatus().lastRecvSeqNum);
  read();
  EXPECT_EQ((std::vector<long long>{-1, 100, 6}), service.starts());
}

TEST_F(CustomerLogReceiverTest, RecordsAreMarkedAsCustomerLogsWhateverTheCode) {
  for (const char* code : {"Ok", "Failed"}) {
    SCOPED_TRACE(code);
    // The scripted record comes with the source "robot.app". The receiver overwrites it, whereas
    // the provider passes sources through as sent.
    service.queue({4, code, false});
    clm::ReadResult result;
    receiver.recvLogs(result, 1);
    ASSERT_EQ(1u, result.logs.size());
    EXPECT_EQ("nb.log.customer", result.logs[0]->logSource);
  }
}

TEST_F(CustomerLogReceiverTest, InitResumesOnlyFromTheSameServiceInstance) {
  struct Row {
    const char* what;
    const char* uuid;
    long long last;
    long long expectedStart;
  };
  // The saved position is taken over only if the uuids are equal character for character and the
  // number is above 0: 120 then gives 121. Otherwise the first read starts at -1 and the service
  // chooses.
  const Row rows[] = {
      {"same instance", "svc-1", 120, 121},
      {"same instance that had received nothing", "svc-1", 0, -1},
      {"empty uuid", "", 120, -1},
      {"another instance", "svc-0", 120, -1},
      {"differs only in length", "svc-1 ", 120, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Each row needs its own transport, service and receiver, since init and the read leave a
    // position behind that would affect the next row. The fixture's own objects are not used here.
    const boost::shared_ptr<RecordingTransport> t = boost::make_shared<RecordingTransport>();
    ScriptedService s(*t);
    CustomerLogReceiver r(boost::make_shared<CorvantaCustomerLogProvider>(t));
    CustomerLogReceiverInitArg arg;
    arg.lastRecvStatus.serviceUuid = row.uuid;
    arg.lastRecvStatus.lastRecvSeqNum = row.last;
    // A position that is not taken over is no failure: init still returns Ok and the receiver
    // counts as initialised.
    EXPECT_EQ(clm::ResultCodeOk, r.init(arg));
    EXPECT_TRUE(r.isInitialized());
    clm::ReadResult result;
    r.recvLogs(result, 1);
    ASSERT_EQ(1u, s.starts().size());
    EXPECT_EQ(row.expectedStart, s.starts()[0]);
  }
}

TEST_F(CustomerLogReceiverTest, InitFailsWhileTheServiceStops) {
  CustomerLogReceiverInitArg arg;
  arg.lastRecvStatus.serviceUuid = "svc-1";
  arg.lastRecvStatus.lastRecvSeqNum = 40;
  EXPECT_EQ(clm::ResultCodeOk, receiver.init(arg));
  service.setStatusCode("ServiceStopping");
  CustomerLogReceiverInitArg other;
  other.lastRecvStatus.serviceUuid = "svc-1";
  other.lastRecvStatus.lastRecvSeqNum = 90;
  // The uuid matches, so only the code stands in the way. The failed init clears the initialised
  // state that the first one set, but keeps its position of 40 and does not adopt 90.
  EXPECT_EQ(clm::ResultCodeServiceStopping, receiver.init(other));
  EXPECT_FALSE(receiver.isInitialized());
  EXPECT_EQ(40, receiver.getLastRecvStatus().lastRecvSeqNum);
  // Reads do not depend on being initialised.
  read();
  EXPECT_EQ((std::vector<long long>{41}), service.starts());
}

TEST(CustomerLogReceiverConstruction, AReceiverNeedsAProvider) {
  // The null provider is refused in the constructor, before any read or init could use it.
  const Thrown thrown = thrownBy([] { CustomerLogReceiver receiver(nullptr); });
  EXPECT_EQ("InvalidArgumentsException", thrown.type);
  EXPECT_EQ("no customer log provider", thrown.message);
}

// ---------------------------------------------------------------------------
// Over the controller client

class CustomerLogOverControllerTest : public ConnectedClientTest {};

TEST_F(CustomerLogOverControllerTest, StatusReadErrorAndTimeOut) {
  // The fake chooses its answer by command and start number: -1 gets records up to 7, 8 gets an
  // error reply and any other start gets no answer. The calls below walk through these branches in
  // that order.
  fake.respond("customer_log", [](const Json::Value& request) {
    const std::string command = request["args"]["command"].asString();
    if (command == "log_data/status") {
      return nubo::testing::FakeReply::result(
          request, parseJson(R"({"result":"success","resultCode":"Ok",)"
                             R"("response":{"serviceUuid":"svc-9","latestSeqNum":"7"}})"));
    }
    if (request["args"]["args"]["startSeqNum"] == Json::Value("-1")) {
      return nubo::testing::FakeReply::result(
          request,
          parseJson(R"({"result":"success","resultCode":"Ok","response":{)"
                    R"("serverStatus":{"serviceUuid":"svc-9"},)"
                    R"("seqNumRange":{"first":"1","last":"7"},"logs":[{"logSource":)"
                    R"("app","logLevel":"error","isJsonLog":false,"stringOfLog":"z"}]}})"));
    }
    if (request["args"]["args"]["startSeqNum"] == Json::Value("8")) {
      return nubo::testing::FakeReply::result(
          request,
          parseJson(R"({"result":"error","error":{"code":"Busy","message":"try later"}})"));
    }
    return nubo::testing::FakeReply();  // silent
  });
  CustomerLogReceiver receiver(boost::make_shared<CorvantaCustomerLogProvider>(client));
  // The argument carries no saved position, so after init the first read starts at -1.
  CustomerLogReceiverInitArg arg;
  EXPECT_EQ(clm::ResultCodeOk, receiver.init(arg));

  clm::ReadResult result;
  EXPECT_EQ(clm::ResultCodeOk, receiver.recvLogs(result, 50));
  ASSERT_EQ(1u, result.logs.size());
  EXPECT_EQ("nb.log.customer", result.logs[0]->logSource);
  EXPECT_EQ(util::LogLevelError, result.logs[0]->logLevel);

  // The previous range ended at 7, so this read asks from 8 and meets the error reply.
  Thrown thrown = thrownBy([&] { receiver.recvLogs(result, 50); });
  EXPECT_EQ("std::runtime_error", thrown.type);
  EXPECT_EQ("try later", thrown.message);

  // A second receiver on the same client, whose provider is given a limit of 200 for its requests.
  // The start 500 leads to the silent branch, so the call can only end by timing out.
  CustomerLogReceiver impatient(boost::make_shared<CorvantaCustomerLogProvider>(client, 200));
  impatient.setNextReadStartSeqNum(500);
  thrown = thrownBy([&] { impatient.recvLogs(result, 50); });
  EXPECT_EQ("ConnectionTimeOutException", thrown.type);
  EXPECT_EQ("connection timeout", thrown.message);

  // Four requests are expected: one status and two reads from the first receiver, and one read
  // from the second, which was never initialised and so sent no status request. The unanswered one
  // counts too. Waiting first keeps the indexes below within the list.
  ASSERT_TRUE(fake.waitForRequests(4));
  const std::vector<Json::Value> requests = fake.requests();
  EXPECT_EQ(parseJson(R"({"command":"log_data/status","args":null})"), requests[0]["args"]);
  EXPECT_EQ(
      parseJson(R"({"command":"log_data/read","args":{"startSeqNum":"-1","maxCntToRead":50}})"),
      requests[1]["args"]);
  EXPECT_EQ(Json::Value("8"), requests[2]["args"]["args"]["startSeqNum"]);
  EXPECT_EQ(Json::Value("500"), requests[3]["args"]["args"]["startSeqNum"]);
}

}  // namespace
