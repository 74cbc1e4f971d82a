#ifndef NUBO_TESTING_PLATFORMS_FAKE_AGENT_H
#define NUBO_TESTING_PLATFORMS_FAKE_AGENT_H

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <json/json.h>
#include <openssl/ssl.h>

#include "loopback_server.h"
#include "sync_helpers.h"

namespace nubo { namespace testing {

// One request as the fake agent received it.
struct FakeHttpRequest {
  FakeHttpRequest() : connection(0) {}

  std::string method;
  std::string target;   // as sent: path and query
  std::string version;  // "HTTP/1.1"
  // Every header line in arrival order: name as sent, value without the
  // blanks around it.
  std::vector<std::pair<std::string, std::string> > headers;
  std::string body;
  int connection;  // 1 for the agent's first connection, then 2, 3, ...
  // The protocols the client offered by ALPN on that connection,
  // comma-separated ("http/1.1"); empty when it offered none.
  std::string offeredProtocols;

  // The target without its query.
  std::string path() const;
  // The text after "?" (empty when there is none).
  std::string query() const;
  // Whether a header of that name (any case) came, and the value of the first.
  bool hasHeader(const std::string& name) const;
  std::string header(const std::string& name) const;
  // The names of the headers in arrival order.
  std::vector<std::string> headerNames() const;
  // The body parsed as JSON; null when it is not JSON.
  Json::Value json() const;
};

// What the fake agent does in answer to one request. By default an HTTP/1.1
// answer with a Content-Length header, kept alive; the builders change it.
//
//   agent.answer("GET", "/corvanta/locationprovider/pose",
//                FakeHttpReply::json(pose));
//   agent.answer("GET", "/old", FakeHttpReply::redirect("/new"));
//   agent.answer("GET", "/slow", FakeHttpReply::status(200, "x").waitFor(gate));
//   agent.answer("GET", "/cut", FakeHttpReply::status(200, body).resetAfter(10));
class FakeHttpReply {
public:
  // How the connection goes on after the answer.
  enum Ending {
    KeepAlive,  // the next request may come on it
    Close,      // closed in order (TLS close_notify, then FIN)
    Reset,      // aborted with a TCP reset
    Stall,      // held open, silent, until the client closes it
  };

  explicit FakeHttpReply(int status = 200);

  // A status with a text body (Content-Type text/plain when not empty).
  static FakeHttpReply status(int code, const std::string& body = std::string());
  // A JSON body (Content-Type application/json).
  static FakeHttpReply json(const Json::Value& body, int code = 200);
  // A redirect to `location` (a path or a URL).
  static FakeHttpReply redirect(const std::string& location, int code = 302);
  // Exactly these bytes and nothing else (the connection is kept).
  static FakeHttpReply raw(const std::string& bytes);
  // No answer: the connection is reset, or closed.
  static FakeHttpReply reset();
  static FakeHttpReply close();

  FakeHttpReply& reason(const std::string& text);
  // Adds a header line, after those before it.
  FakeHttpReply& header(const std::string& name, const std::string& value);
  FakeHttpReply& body(const std::string& bytes);
  // An interim (1xx) answer, sent before this one.
  FakeHttpReply& interim(int code);
  // Waits before answering: for a time, or until the gate opens (at most
  // 30 s; the agent's destruction ends both waits).
  FakeHttpReply& delay(std::chrono::milliseconds pause);
  FakeHttpReply& waitFor(const std::shared_ptr<Gate>& gate);
  // Sends only the first `bytes` bytes of the body (the Content-Length still
  // names all of it), then closes or resets the connection.
  FakeHttpReply& cutAfter(std::size_t bytes);
  FakeHttpReply& resetAfter(std::size_t bytes);
  // Sends only the first `bytes` bytes of the body, then sends nothing more
  // and keeps the connection until the client closes it (at most 30 s; the
  // agent's destruction ends the wait too).
  FakeHttpReply& stallAfter(std::size_t bytes);
  // "Connection: close", and the connection is closed after the answer.
  FakeHttpReply& closeAfter();
  // No Content-Length: the body ends with the connection (implies closeAfter).
  FakeHttpReply& withoutContentLength();

  // The bytes of the answer that are sent (interim answers first), and how it
  // ends.
  std::string bytes() const;
  Ending ending() const;
  // Wait steps, in the order given.
  struct Wait {
    std::chrono::milliseconds pause;
    std::shared_ptr<Gate> gate;
  };
  const std::vector<Wait>& waits() const;

private:
  enum Kind { Answer, Raw, NoAnswer };

  Kind kind_;
  int status_;
  std::string reason_;
  std::vector<std::pair<std::string, std::string> > headers_;
  std::string body_;
  std::vector<int> interim_;
  std::vector<Wait> waits_;
  bool cut_;
  std::size_t cutAfter_;
  bool contentLength_;
  Ending ending_;
  std::string raw_;
};

// The standard reason phrase of a status code ("OK", "Not Found", ...).
std::string reasonPhrase(int status);

// An HTTPS server on a loopback address standing in for the robot's agent
// service. Its certificate names its address (or `certificateName`) and is
// signed by the tests' certificate authority (caFile()). It records every
// request (method, target, headers in order, body), answers from a script by
// method and path, or by a function of the request, and keeps connections
// alive between requests (HTTP/1.1). A request without a script gets 404 with
// the text "no script for METHOD PATH". A request that asks for
// "Expect: 100-continue" gets its interim answer before the body is read.
//
// One thread accepts (the loopback server's); each connection has a thread of
// its own that does the TLS handshake, reads requests and carries out the
// answers, so a delay on one connection holds up only that one. Responders
// run on those threads. Everything stops in the destructor: waits end and
// connections are shut down.
class FakeAgent {
public:
  typedef std::function<FakeHttpReply(const FakeHttpRequest& request)> Responder;

  // Listens on address:port (port 0: a free port); std::runtime_error when it
  // cannot.
  explicit FakeAgent(const std::string& address = "127.0.0.1", std::uint16_t port = 0,
                     const std::string& certificateName = std::string());
  ~FakeAgent();
  FakeAgent(const FakeAgent&) = delete;
  FakeAgent& operator=(const FakeAgent&) = delete;

  const std::string& host() const;
  std::uint16_t port() const;
  // "https://host:port" followed by `path`.
  std::string url(const std::string& path = std::string()) const;

  // The CA file to trust to accept the fake agents, and one that rejects them.
  static const std::string& caFile();
  static const std::string& otherCaFile();

  // Scripts by method and path (the target without its query); a later script
  // for the same pair replaces the earlier one.
  void answer(const std::string& method, const std::string& path, const FakeHttpReply& reply);
  void respond(const std::string& method, const std::string& path, const Responder& responder);
  // The replies one after the other; the last one answers every later request.
  void answerInTurn(const std::string& method, const std::string& path,
                    const std::vector<FakeHttpReply>& replies);
  // For every path below `prefix` (the prefix, then "/" and anything): used
  // when no script names the path itself; the longest matching prefix wins.
  void respondUnder(const std::string& method, const std::string& prefix,
                    const Responder& responder);
  // For requests without a script of their own.
  void respondToOthers(const Responder& responder);

  std::vector<FakeHttpRequest> requests() const;
  std::size_t connections() const;        // accepted so far
  std::size_t disconnects() const;        // ended so far, by either side
  std::size_t handshakeFailures() const;  // connections whose TLS handshake failed

  bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout = kGenerousWait) const;
  bool waitForConnections(std::size_t count,
                          std::chrono::milliseconds timeout = kGenerousWait) const;
  bool waitForDisconnects(std::size_t count,
                          std::chrono::milliseconds timeout = kGenerousWait) const;
  bool waitForHandshakeFailures(std::size_t count,
                                std::chrono::milliseconds timeout = kGenerousWait) const;

  // Shuts every open connection down.
  void closeConnections();

private:
  void serve_(const LoopbackServer::ConnectionPtr& connection);
  bool carryOut_(SSL* ssl, const LoopbackServer::ConnectionPtr& connection,
                 const FakeHttpReply& reply);
  Responder responderFor_(const FakeHttpRequest& request) const;
  bool waitStep_(const FakeHttpReply::Wait& wait) const;
  void waitForPeerEnd_(SSL* ssl, const LoopbackServer::ConnectionPtr& connection) const;
  bool isStopping_() const;

  LoopbackServer server_;
  SSL_CTX* context_;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool stopping_;
  std::vector<FakeHttpRequest> requests_;
  std::map<std::string, Responder> responders_;
  std::map<std::string, Responder> prefixResponders_;  // by method, " " and prefix + "/"
  Responder others_;
  std::size_t handshakeFailures_;
  std::list<std::thread> threads_;
};

}}  // namespace nubo::testing

#endif
