#ifndef NUBO_JNI_TEST_HTTP_TEST_SERVER_H
#define NUBO_JNI_TEST_HTTP_TEST_SERVER_H

#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "loopback_server.h"

namespace nubo { namespace testing {

// A small HTTP/1.1 server on a loopback address for the system-log fetch
// tests, over the loopback server core. Each connection carries one request
// (read up to its Content-Length), answered by the responder and closed.
// Requests are handled on the server's poll thread, one at a time.
class HttpTestServer {
public:
  struct Request {
    std::string method;
    std::string target;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
  };
  struct Response {
    int status = 200;
    std::string reason = "OK";
    std::vector<std::string> headers;  // complete lines, "Name: value"
    std::string body;
  };
  typedef std::function<Response(const Request&)> Responder;

  explicit HttpTestServer(const std::string& address = "127.0.0.1");
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  // The answer to every later request (by default 200 with an empty body).
  void respond(const Responder& responder);

  // "http://host:port"
  std::string base() const;
  const std::string& host() const;
  unsigned port() const;

  std::vector<Request> requests() const;

private:
  void serve_(const LoopbackServer::ConnectionPtr& connection);

  LoopbackServer server_;
  mutable std::mutex mutex_;
  Responder responder_;
  std::vector<Request> requests_;
};

}}  // namespace nubo::testing

#endif
