// The system-log fetch against a small HTTP server on loopback.
#include "fetch/syslog_fetch.h"

#include <cstdlib>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "http_test_server.h"
#include "loopback_server.h"

namespace {

using nubo::jni::internal::fetchSysLogs;
using nubo::jni::internal::SysLogsFetchArg;
using nubo::jni::internal::SysLogsFetchResult;
using nubo::testing::HttpTestServer;

const char* const kEnvironmentValue = "env-0123456789abcdef0123456789abcdef";
const char* const kSetterValue = "set-0123456789abcdef0123456789abcdef";

std::string text(const std::vector<unsigned char>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

class SysLogFetch : public ::testing::Test {
protected:
  void SetUp() override {
    nubo::jni::internal::clearSysLogsAccessValue();
    ::setenv(nubo::jni::internal::kSysLogsAccessEnvironment, kEnvironmentValue, 1);
  }
  void TearDown() override {
    nubo::jni::internal::clearSysLogsAccessValue();
    ::unsetenv(nubo::jni::internal::kSysLogsAccessEnvironment);
  }

  SysLogsFetchArg argFor(const std::string& host) {
    SysLogsFetchArg arg;
    arg.deviceHost = host;
    arg.timeoutMS = 10000;
    return arg;
  }

  HttpTestServer server;
};

TEST_F(SysLogFetch, PostsTheSortedEscapedFormWithTheAccessValue) {
  server.respond([](const HttpTestServer::Request&) {
    HttpTestServer::Response response;
    response.body = std::string("log\0bytes", 9);
    return response;
  });
  SysLogsFetchArg arg = argFor(server.base());
  arg.reqParams["b"] = "x y";
  arg.reqParams["a"] = "1&2=3";
  arg.reqParams["\xC3\xBC"] = "\xC3\xA9/";
  arg.reqParams["sesame"] = "the caller's own";
  SysLogsFetchResult result;
  result.errMsg = "stale";
  EXPECT_EQ(0, fetchSysLogs(arg, result));
  EXPECT_EQ(200, result.resCode);
  EXPECT_EQ(std::string("log\0bytes", 9), text(result.resBody));
  EXPECT_EQ("", result.errMsg);

  const std::vector<HttpTestServer::Request> requests = server.requests();
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ("POST", requests[0].method);
  EXPECT_EQ("/service/system/logs/fetch", requests[0].target);
  EXPECT_EQ("application/x-www-form-urlencoded", requests[0].headers.at("content-type"));
  EXPECT_EQ(std::string("a=1%262%3D3&b=x%20y&sesame=") + kEnvironmentValue + "&%C3%BC=%C3%A9%2F",
            requests[0].body);
}

TEST_F(SysLogFetch, TheSetterTakesPrecedenceAndTheEnvironmentIsReadAtEachFetch) {
  SysLogsFetchResult result;
  ::setenv(nubo::jni::internal::kSysLogsAccessEnvironment, "changed", 1);
  ASSERT_EQ(0, fetchSysLogs(argFor(server.base()), result));
  nubo::jni::internal::setSysLogsAccessValue(kSetterValue);
  ASSERT_EQ(0, fetchSysLogs(argFor(server.base()), result));
  nubo::jni::internal::clearSysLogsAccessValue();
  ASSERT_EQ(0, fetchSysLogs(argFor(server.base()), result));
  const std::vector<HttpTestServer::Request> requests = server.requests();
  ASSERT_EQ(3u, requests.size());
  EXPECT_EQ("sesame=changed", requests[0].body);
  EXPECT_EQ(std::string("sesame=") + kSetterValue, requests[1].body);
  EXPECT_EQ("sesame=changed", requests[2].body);
}

TEST_F(SysLogFetch, WithoutAnAccessValueNothingIsSent) {
  ::unsetenv(nubo::jni::internal::kSysLogsAccessEnvironment);
  SysLogsFetchResult result;
  EXPECT_EQ(-1, fetchSysLogs(argFor(server.base()), result));
  EXPECT_EQ(-1, result.resCode);
  EXPECT_NE(std::string::npos, result.errMsg.find("NBSDK_SYSLOG_ACCESS"));
  ::setenv(nubo::jni::internal::kSysLogsAccessEnvironment, "", 1);
  EXPECT_EQ(-1, fetchSysLogs(argFor(server.base()), result));
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(SysLogFetch, AnyStatusIsReturnedWithItsBody) {
  server.respond([](const HttpTestServer::Request&) {
    HttpTestServer::Response response;
    response.status = 404;
    response.reason = "Not Found";
    response.body = "no such service";
    return response;
  });
  SysLogsFetchResult result;
  EXPECT_EQ(0, fetchSysLogs(argFor(server.base()), result));
  EXPECT_EQ(404, result.resCode);
  EXPECT_EQ("no such service", text(result.resBody));
  EXPECT_EQ("", result.errMsg);
}

TEST_F(SysLogFetch, AnUnreachableHostFailsTheTransfer) {
  nubo::testing::RefusingPort refusing;
  SysLogsFetchResult result;
  const int code = fetchSysLogs(
      argFor("http://" + refusing.host() + ":" + std::to_string(refusing.port())), result);
  EXPECT_NE(0, code);
  EXPECT_EQ(-1, result.resCode);
  EXPECT_FALSE(result.errMsg.empty());
  EXPECT_TRUE(result.resBody.empty());
}

TEST_F(SysLogFetch, ATransferThatOutlivesItsTimeOutEnds) {
  nubo::testing::StalledListener stalled;
  SysLogsFetchArg arg = argFor("http://" + stalled.host() + ":" + std::to_string(stalled.port()));
  arg.timeoutMS = 300;
  SysLogsFetchResult result;
  EXPECT_NE(0, fetchSysLogs(arg, result));
  EXPECT_EQ(-1, result.resCode);
  EXPECT_FALSE(result.errMsg.empty());
}

TEST_F(SysLogFetch, ATimeOutOfZeroOrLessIsTheDefaultNotNone) {
  // With no limit at all a silent robot would hold the caller for ever; here
  // the reply comes at once, so either way the fetch succeeds.
  for (const int timeout : {0, -5}) {
    SysLogsFetchArg arg = argFor(server.base());
    arg.timeoutMS = timeout;
    SysLogsFetchResult result;
    EXPECT_EQ(0, fetchSysLogs(arg, result)) << timeout;
    EXPECT_EQ(200, result.resCode) << timeout;
  }
}

TEST_F(SysLogFetch, ARedirectToAnotherHostIsNotFollowed) {
  HttpTestServer other("127.0.0.2");
  const std::string target = other.base() + "/steal";
  server.respond([target](const HttpTestServer::Request&) {
    HttpTestServer::Response response;
    response.status = 302;
    response.reason = "Found";
    response.headers.push_back("Location: " + target);
    response.body = "moved";
    return response;
  });
  SysLogsFetchResult result;
  EXPECT_EQ(0, fetchSysLogs(argFor(server.base()), result));
  EXPECT_EQ(302, result.resCode);
  EXPECT_EQ("moved", text(result.resBody));
  EXPECT_FALSE(result.errMsg.empty());
  EXPECT_TRUE(other.requests().empty());
  EXPECT_EQ(1u, server.requests().size());
}

TEST_F(SysLogFetch, ARedirectOnTheSameHostIsFollowedWithTheForm) {
  const std::string target = server.base() + "/service/system/logs/fetch2";
  server.respond([target](const HttpTestServer::Request& request) {
    HttpTestServer::Response response;
    if (request.target == "/service/system/logs/fetch") {
      response.status = 307;
      response.reason = "Temporary Redirect";
      response.headers.push_back("Location: " + target);
    } else {
      response.body = "here";
    }
    return response;
  });
  SysLogsFetchResult result;
  EXPECT_EQ(0, fetchSysLogs(argFor(server.base()), result));
  EXPECT_EQ(200, result.resCode);
  EXPECT_EQ("here", text(result.resBody));
  const std::vector<HttpTestServer::Request> requests = server.requests();
  ASSERT_EQ(2u, requests.size());
  EXPECT_EQ("/service/system/logs/fetch2", requests[1].target);
  EXPECT_EQ(requests[0].body, requests[1].body);
}

TEST_F(SysLogFetch, EndlessRedirectsEndTheTransfer) {
  const std::string self = server.base() + "/service/system/logs/fetch";
  server.respond([self](const HttpTestServer::Request&) {
    HttpTestServer::Response response;
    response.status = 301;
    response.reason = "Moved Permanently";
    response.headers.push_back("Location: " + self);
    return response;
  });
  SysLogsFetchResult result;
  EXPECT_NE(0, fetchSysLogs(argFor(server.base()), result));
  EXPECT_EQ(-1, result.resCode);
  EXPECT_FALSE(result.errMsg.empty());
  EXPECT_EQ(6u, server.requests().size());
}

TEST_F(SysLogFetch, ARedirectToAnotherProtocolIsNotFollowed) {
  server.respond([](const HttpTestServer::Request&) {
    HttpTestServer::Response response;
    response.status = 302;
    response.reason = "Found";
    response.headers.push_back("Location: ftp://127.0.0.1/logs");
    return response;
  });
  SysLogsFetchResult result;
  EXPECT_EQ(0, fetchSysLogs(argFor(server.base()), result));
  EXPECT_EQ(302, result.resCode);
  EXPECT_FALSE(result.errMsg.empty());
}

TEST_F(SysLogFetch, OnlyHttpAndHttpsDeviceHostsAreSpoken) {
  for (const std::string& host : {std::string("ftp://127.0.0.1:21"), std::string("file:///etc")}) {
    SysLogsFetchResult result;
    EXPECT_NE(0, fetchSysLogs(argFor(host), result)) << host;
    EXPECT_EQ(-1, result.resCode) << host;
    EXPECT_FALSE(result.errMsg.empty()) << host;
  }
  // A host without a scheme is an http host.
  SysLogsFetchResult result;
  EXPECT_EQ(0, fetchSysLogs(argFor(server.host() + ":" + std::to_string(server.port())), result));
  EXPECT_EQ(200, result.resCode);
}

TEST_F(SysLogFetch, ABodyAbove64MiBEndsTheTransfer) {
  const std::size_t limit = nubo::jni::internal::kSysLogsMaxBodyBytes;
  server.respond([limit](const HttpTestServer::Request& request) {
    HttpTestServer::Response response;
    response.body.assign(request.body.find("size=big") != std::string::npos ? limit + 1 : limit,
                         'x');
    return response;
  });
  SysLogsFetchArg arg = argFor(server.base());
  SysLogsFetchResult result;
  EXPECT_EQ(0, fetchSysLogs(arg, result));
  EXPECT_EQ(200, result.resCode);
  EXPECT_EQ(limit, result.resBody.size());
  arg.reqParams["size"] = "big";
  EXPECT_NE(0, fetchSysLogs(arg, result));
  EXPECT_EQ(-1, result.resCode);
  EXPECT_NE(std::string::npos, result.errMsg.find("64 MiB"));
}

struct RedirectCase {
  const char* name;
  const char* from;
  const char* to;
  bool allowed;
};

// Test names show the case's name, not its bytes.
void PrintTo(const RedirectCase& c, std::ostream* out) { *out << c.name; }

class SysLogRedirect : public ::testing::TestWithParam<RedirectCase> {};

TEST_P(SysLogRedirect, OnlyTheSameHostOverAWebProtocol) {
  EXPECT_EQ(GetParam().allowed,
            nubo::jni::internal::sysLogsRedirectAllowed(GetParam().from, GetParam().to));
}

const RedirectCase kRedirects[] = {
    {"SameHost", "http://10.0.0.5:8080/a", "http://10.0.0.5:8080/b", true},
    {"SameHostOtherPort", "http://10.0.0.5:8080/a", "http://10.0.0.5:9090/b", true},
    {"UpToHttps", "http://robot.local/a", "https://robot.local/b", true},
    {"HostCaseIgnored", "http://Robot.Local/a", "http://robot.local/b", true},
    {"HostWithoutScheme", "10.0.0.5:8080/a", "http://10.0.0.5/b", true},
    {"OtherHost", "http://10.0.0.5/a", "http://10.0.0.6/a", false},
    {"OtherName", "http://robot.local/a", "http://robot.local.evil/a", false},
    {"DownToHttp", "https://robot.local/a", "http://robot.local/b", false},
    {"OtherProtocol", "http://robot.local/a", "ftp://robot.local/b", false},
    {"FileUrl", "http://robot.local/a", "file:///etc/passwd", false},
    {"NotAUrl", "http://robot.local/a", "::::", false},
};

INSTANTIATE_TEST_SUITE_P(Cases, SysLogRedirect, ::testing::ValuesIn(kRedirects),
                         [](const ::testing::TestParamInfo<RedirectCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
