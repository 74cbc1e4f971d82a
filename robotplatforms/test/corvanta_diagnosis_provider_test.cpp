// The diagnosis provider: one service request per call, and the checks of
// the service's reply envelope.

#include "nubo/robot_platforms/corvanta_diagnosis_provider.h"

#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <json/json.h>

#include "system_feature_test_support.h"

namespace {

using nubo::robot_platforms::CorvantaDiagnosisProvider;
using nubo::testing::call;
using nubo::testing::CompletionThread;
using nubo::testing::ConnectedClientTest;
using nubo::testing::FeatureCase;
using nubo::testing::parseJson;
using nubo::testing::protocolError;
using nubo::testing::RecordingTransport;
using nubo::testing::Thrown;
using nubo::testing::thrownBy;
using nubo::testing::throws;

typedef nubo::features::DiagnosisProvider Subject;
typedef FeatureCase<Subject> Case;

// The service answers "snapshot/size" {"snapshotId": 3} with `envelope`; the
// request returns `expected` (JSON text) or throws `thrown`.
Case envelopeCase(const std::string& name, const std::string& envelope, const std::string& expected,
                  const Thrown& thrown = Thrown()) {
  // Both texts are parsed inside brackets and then taken out again, so a bare value can serve as a
  // row's text: "null" is read as [null], and element 0 is the null value.
  const Json::Value reply = parseJson("[" + envelope + "]")[0];
  const Json::Value result = parseJson("[" + expected + "]")[0];
  return Case{name,
              [reply](RecordingTransport& t) {
                // The reply completes on a worker thread, so the blocking request has to wait for
                // a result that arrives from another thread.
                t.setReply("asyncDiagnosisRequest", reply, CompletionThread::Worker);
              },
              [result](Subject& s) {
                // In a row that expects an exception this call leaves the lambda, so the
                // comparison below is not reached and the row's "null" result goes unchecked.
                const Json::Value answer =
                    s.diagnosisRequest("snapshot/size", parseJson(R"({"snapshotId":3})"));
                EXPECT_TRUE(nubo::testing::sameJson(result, answer))
                    << Json::FastWriter().write(answer);
              },
              {call("asyncDiagnosisRequest", R"(["snapshot/size",{"snapshotId":3}])")},
              thrown};
}

std::vector<Case> cases() {
  // Malformed envelopes share this one outcome, which keeps them apart from a well-formed error,
  // whose own message is thrown as std::runtime_error.
  const Thrown broken = throws("ParseInvalidException", "parse invalid");
  std::vector<Case> c;
  // The caller gets the inner {"size":4096}, without the envelope around it.
  c.push_back(envelopeCase("SuccessGivesTheResponse",
                           R"({"result":"success","response":{"size":4096}})", R"({"size":4096})"));
  c.push_back(envelopeCase("SuccessWithoutResponseIsNull", R"({"result":"success"})", "null"));
  // Zero is a real answer: it must come back as the number 0 and not be taken for a missing
  // response, which gives null.
  c.push_back(envelopeCase("SuccessWithResponseZero", R"({"result":"success","response":0})", "0"));
  c.push_back(envelopeCase("ErrorThrowsItsMessage",
                           R"({"result":"error","error":{"code":"E7","message":"no snapshot 3"}})",
                           "null", throws("std::runtime_error", "no snapshot 3")));
  c.push_back(envelopeCase("ErrorWithoutMessageIsBroken",
                           R"({"result":"error","error":{"code":"E7"}})", "null", broken));
  // The code is type-checked although the thrown text holds just the message: "E7" passes above,
  // the number 7 does not.
  c.push_back(envelopeCase("ErrorWithNumberCodeIsBroken",
                           R"({"result":"error","error":{"code":7,"message":"m"}})", "null",
                           broken));
  c.push_back(envelopeCase("ErrorWithoutErrorObjectIsBroken",
                           R"({"result":"error","error":"no snapshot"})", "null", broken));
  // A response does not rescue an unknown result text; the 1 is dropped and the call throws.
  c.push_back(
      envelopeCase("OtherResultTextIsBroken", R"({"result":"ok","response":1})", "null", broken));
  c.push_back(envelopeCase("NumberResultIsBroken", R"({"result":1})", "null", broken));
  c.push_back(envelopeCase("MissingResultIsBroken", R"({"response":1})", "null", broken));
  // The kind of the root has to be tested before any lookup by name, because JsonCpp refuses a
  // string key on an array.
  c.push_back(envelopeCase("ArrayIsBroken", R"(["success"])", "null", broken));
  c.push_back(envelopeCase("NullIsBroken", "null", "null", broken));
  // A null argument still takes its place in the request as an explicit null, so the call has two
  // arguments here too.
  c.push_back(Case{
      "NullArgumentsAreSent",
      [](RecordingTransport& t) {
        t.setReply("asyncDiagnosisRequest", parseJson(R"({"result":"success"})"));
      },
      [](Subject& s) { EXPECT_TRUE(s.diagnosisRequest("stash/create", Json::Value()).isNull()); },
      {call("asyncDiagnosisRequest", R"(["stash/create",null])")},
      {}});
  // The request itself fails here, so there is no envelope to read: protocol error 7 surfaces as
  // its own exception type.
  c.push_back(
      Case{"RequestFailureThrows",
           [](RecordingTransport& t) { t.setError("asyncDiagnosisRequest", protocolError(7)); },
           [](Subject& s) { s.diagnosisRequest("stash/create", Json::Value()); },
           {call("asyncDiagnosisRequest", R"(["stash/create",null])")},
           throws("UnsupportedCommandException", "unsupported command")});
  return c;
}

class DiagnosisProviderTable : public ::testing::TestWithParam<Case> {};

// The factory builds the provider on the transport it is handed, so the replies set there and the
// calls recorded there belong to the same case.
TEST_P(DiagnosisProviderTable, Request) {
  nubo::testing::runFeatureCase(GetParam(), [](const boost::shared_ptr<RecordingTransport>& t) {
    return boost::shared_ptr<Subject>(boost::make_shared<CorvantaDiagnosisProvider>(t));
  });
}

INSTANTIATE_TEST_SUITE_P(CorvantaDiagnosisProvider, DiagnosisProviderTable,
                         ::testing::ValuesIn(cases()), nubo::testing::caseName<Subject>);

// Over the controller client: the sub-command travels inside "diagnosis".
class DiagnosisOverControllerTest : public ConnectedClientTest {};

TEST_F(DiagnosisOverControllerTest, RequestsErrorReplyAndTimeOut) {
  // All three requests arrive under the one command "diagnosis", so the fake has to choose its
  // answer by the sub-command in the arguments.
  fake.respond("diagnosis", [](const Json::Value& request) {
    const std::string command = request["args"]["command"].asString();
    if (command == "snapshot/update") {
      return nubo::testing::FakeReply::result(
          request, parseJson(R"({"result":"success","response":{"snapshotId":3}})"));
    }
    if (command == "snapshot/read") {
      return nubo::testing::FakeReply::result(
          request, parseJson(R"({"result":"error","error":{"code":"E2","message":"gone"}})"));
    }
    return nubo::testing::FakeReply();  // silent
  });
  CorvantaDiagnosisProvider provider(client);
  EXPECT_EQ(parseJson(R"({"snapshotId":3})"),
            provider.diagnosisRequest("snapshot/update", Json::Value()));
  // For the controller this is a successful result; it becomes an exception once the provider
  // reads "error" in the envelope.
  Thrown thrown = thrownBy([&] {
    provider.diagnosisRequest("snapshot/read", parseJson(R"({"snapshotId":3,"offset":0})"));
  });
  EXPECT_EQ("std::runtime_error", thrown.type);
  EXPECT_EQ("gone", thrown.message);

  // This second provider uses the same client but a short limit of 200, so the silent sub-command
  // ends the test quickly.
  CorvantaDiagnosisProvider impatient(client, 200);
  thrown = thrownBy([&] { impatient.diagnosisRequest("stash/create", Json::Value()); });
  EXPECT_EQ("ConnectionTimeOutException", thrown.type);
  EXPECT_EQ("connection timeout", thrown.message);

  // The unanswered request counts too. Stopping here on failure keeps requests[2] below from
  // reading past the end.
  ASSERT_TRUE(fake.waitForRequests(3));
  const std::vector<Json::Value> requests = fake.requests();
  EXPECT_EQ(parseJson(R"({"command":"snapshot/update","args":null})"), requests[0]["args"]);
  EXPECT_EQ(parseJson(R"({"command":"snapshot/read","args":{"snapshotId":3,"offset":0}})"),
            requests[1]["args"]);
  EXPECT_EQ("stash/create", requests[2]["args"]["command"].asString());
}

}  // namespace
