#ifndef NUBO_ROBOTPLATFORMS_TEST_HTTPS_CLIENT_TEST_SUPPORT_H
#define NUBO_ROBOTPLATFORMS_TEST_HTTPS_CLIENT_TEST_SUPPORT_H

// The tables of the agent's REST operations: one row per operation (or per
// form of one), naming the request it must send and a sample answer with what
// the callback must then receive, run against one fake agent per test file
// over loopback TLS.

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <gtest/gtest.h>
#include <json/json.h>

#include "fake_agent.h"
#include "core/error_code.h"
#include "nubo/robot_platforms/agent/corvanta_https_client.h"
#include "system/serialization/json/json_convert.h"
#include "system/serialization/json/json_helpers.h"
#include "tcp_client_test_support.h"

namespace nubo { namespace testing {

typedef nubo::robot_platforms::detail::CorvantaHttpsClient HttpsClient;
typedef std::shared_ptr<Completion> CompletionPtr;

const char* const kAcceptValue = "application/vnd.brenwix.cloud.version+json";

// One operation called with sample arguments: the request it must send
// (method, target with its query, the exact body bytes; the headers follow
// from the body) and the agent's answer, with what the callback must receive.
struct RestCase {
  std::string name;  // the operation, then what the row shows
  std::function<void(HttpsClient&, const CompletionPtr&)> call;
  std::string method;
  std::string target;
  std::string body;  // empty: no body at all
  FakeHttpReply reply;
  std::function<void(const Completion&)> check;
};

// Names the row in test output.
inline void PrintTo(const RestCase& c, std::ostream* os) { *os << c.name; }

inline std::string restCaseName(const ::testing::TestParamInfo<RestCase>& info) {
  return info.param.name;
}

// An answer with a JSON text (or any bytes) as its body.
inline FakeHttpReply jsonAnswer(const std::string& text, int status = 200) {
  FakeHttpReply reply(status);
  reply.header("Content-Type", "application/json").body(text);
  return reply;
}

// The byte-array text of some bytes: the JSON form of a byte vector.
inline std::string bytesText(const std::vector<unsigned char>& bytes) {
  namespace json = nubo::system::serialization::json;
  return json::toString(json::Serializer<std::vector<unsigned char> >::serialize(bytes));
}

// One fake agent and one REST client that trusts it, shared by every test of
// a suite (the agent records every request, so each test looks only at those
// it sent).
class SharedAgentTest : public ::testing::Test {
public:
  static void SetUpTestSuite() {
    agent_.reset(new FakeAgent());
    client_ = boost::make_shared<HttpsClient>(FakeAgent::caFile());
    client_->fakeConnect(agent_->host(), agent_->port());
  }
  static void TearDownTestSuite() {
    client_.reset();
    agent_.reset();
  }

protected:
  static FakeAgent& agent() { return *agent_; }
  static HttpsClient& client() { return *client_; }

private:
  inline static std::unique_ptr<FakeAgent> agent_;
  inline static boost::shared_ptr<HttpsClient> client_;
};

// The headers a REST request arrives with, in order: the host, the one
// header the client sets, and for a body its length and libcurl's default
// content type (the client sets none).
inline std::vector<std::pair<std::string, std::string> > expectedHeaders(const FakeAgent& agent,
                                                                         const std::string& body) {
  std::vector<std::pair<std::string, std::string> > headers = {
      {"Host", agent.host() + ":" + std::to_string(agent.port())}, {"Accept", kAcceptValue}};
  if (!body.empty()) {
    headers.push_back({"Content-Length", std::to_string(body.size())});
    headers.push_back({"Content-Type", "application/x-www-form-urlencoded"});
  }
  return headers;
}

// The rows of one table, run one test each.
class RestOperationTest : public SharedAgentTest, public ::testing::WithParamInterface<RestCase> {
protected:
  void runCase(const RestCase& c) {
    const std::size_t before = agent().requests().size();
    const std::string path = c.target.substr(0, c.target.find('?'));
    agent().answer(c.method, path, c.reply);

    const CompletionPtr completion = std::make_shared<Completion>();
    c.call(client(), completion);
    ASSERT_TRUE(completion->wait());
    EXPECT_NE(std::this_thread::get_id(), completion->thread());

    ASSERT_TRUE(agent().waitForRequests(before + 1));
    const std::vector<FakeHttpRequest> requests = agent().requests();
    ASSERT_EQ(before + 1, requests.size()) << "one request per operation";
    const FakeHttpRequest& sent = requests[before];
    EXPECT_EQ(c.method, sent.method);
    EXPECT_EQ(c.target, sent.target);
    EXPECT_EQ(c.body, sent.body);
    EXPECT_EQ(expectedHeaders(agent(), c.body), sent.headers);
    c.check(*completion);
    EXPECT_EQ(1, completion->calls());
  }
};

}}  // namespace nubo::testing

#endif
