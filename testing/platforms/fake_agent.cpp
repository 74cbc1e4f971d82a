/*
 * Plays a scripted HTTPS server on a loopback address. Accepted connections get a thread running
 * serve_, which does the TLS handshake, then loops: readRequest parses a request, responderFor_
 * picks its script, and carryOut_ performs the waits, bytes and ending that a FakeHttpReply
 * describes. The scripts, recorded requests, failure count and stop flag are shared between those
 * threads and the test under mutex_, with changed_ announcing news to waiters. Scripts should be
 * in place before the client sends the requests they answer.
 */
#include "fake_agent.h"

#include <netinet/in.h>
#include <poll.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <sys/socket.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <exception>

#include "test_certificates.h"

namespace nubo { namespace testing {

namespace {

const std::size_t kMaxRequestHead = 1024 * 1024;
const std::size_t kMaxRequestBody = 512u * 1024u * 1024u;
// Upper bound on waiting for a gate or for a stalled peer to leave, so a forgotten gate cannot
// hang a test run for good.
const std::chrono::milliseconds kGateLimit(30000);
// Such waits are cut into slices of this length, which bounds how late a stop is noticed.
const std::chrono::milliseconds kGateSlice(50);

std::string lower(const std::string& text) {
  std::string result(text);
  for (std::size_t i = 0; i < result.size(); ++i) {
    // The cast matters: std::tolower is undefined for negative values, which a plain char above
    // 127 can be.
    result[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(result[i])));
  }
  return result;
}

std::string trim(const std::string& text) {
  const std::string::size_type first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  const std::string::size_type last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool readSome(SSL* ssl, std::string& input) {
  char buffer[16384];
  const int got = SSL_read(ssl, buffer, sizeof buffer);
  // An orderly end and a failure look the same to callers; both mean that no more input comes.
  if (got <= 0) return false;
  input.append(buffer, static_cast<std::size_t>(got));
  return true;
}

bool writeAll(SSL* ssl, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::size_t left = bytes.size() - done;
    // SSL_write takes an int length, so large bodies go out in chunks of at most 1 MiB. Empty
    // input never reaches SSL_write and counts as success.
    const int chunk = static_cast<int>(left < (1u << 20) ? left : (1u << 20));
    const int sent = SSL_write(ssl, bytes.data() + done, chunk);
    if (sent <= 0) return false;
    done += static_cast<std::size_t>(sent);
  }
  return true;
}

// Ended means the connection is gone and gets no answer; the three outcomes after it are answered
// with an error status by serve_.
enum ReadOutcome { GotRequest, Ended, BadRequest, HeadTooLarge, NotImplemented };

// Reads one request from the connection; bytes after it stay in `input`.
ReadOutcome readRequest(SSL* ssl, std::string& input, FakeHttpRequest& request) {
  std::size_t scanFrom = 0;
  std::string::size_type end = std::string::npos;
  for (;;) {
    end = input.find("\r\n\r\n", scanFrom);
    if (end != std::string::npos) break;
    if (input.size() > kMaxRequestHead) return HeadTooLarge;
    // The terminator may straddle two reads, so the next search steps back three bytes. With 100
    // bytes ending in "\r\n\r" it resumes at 97 and matches once "\n" arrives.
    scanFrom = input.size() >= 3 ? input.size() - 3 : 0;
    if (!readSome(ssl, input)) return Ended;
  }
  const std::string head = input.substr(0, end);
  // What stays in input is the start of the body or, for a request without one, the next request.
  input.erase(0, end + 4);

  std::string::size_type lineEnd = head.find("\r\n");
  const std::string requestLine = head.substr(0, lineEnd);
  const std::string::size_type firstSpace = requestLine.find(' ');
  const std::string::size_type lastSpace = requestLine.rfind(' ');
  // Two separate spaces are required. In "GET / HTTP/1.1" they are at 3 and 5, so the target is
  // the one character at 4.
  if (firstSpace == std::string::npos || lastSpace == firstSpace) return BadRequest;
  request.method = requestLine.substr(0, firstSpace);
  request.target = requestLine.substr(firstSpace + 1, lastSpace - firstSpace - 1);
  request.version = requestLine.substr(lastSpace + 1);
  // The head was cut before its terminator, so its last line has no line end; npos therefore marks
  // that the last header has been taken.
  while (lineEnd != std::string::npos) {
    const std::string::size_type start = lineEnd + 2;
    lineEnd = head.find("\r\n", start);
    const std::string line =
        head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
    const std::string::size_type colon = line.find(':');
    if (colon == std::string::npos || colon == 0) return BadRequest;
    // Order, spelling and repeated names are kept, so a test can check the headers just as they
    // were sent.
    request.headers.push_back(std::make_pair(line.substr(0, colon), trim(line.substr(colon + 1))));
  }
  // Chunked bodies are not decoded. Without knowing where the body ends the next request could not
  // be found, so this is answered with 501.
  if (request.hasHeader("Transfer-Encoding")) return NotImplemented;
  std::size_t length = 0;
  if (request.hasHeader("Content-Length")) {
    const std::string text = request.header("Content-Length");
    if (text.empty() || text.size() > 10) return BadRequest;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(text[i]))) return BadRequest;
      const std::size_t digit = static_cast<std::size_t>(text[i] - '0');
      // Tests the limit before multiplying, so length can neither pass it nor overflow. At
      // 53687091 a further digit 2 gives exactly 536870912 and is accepted; a 3 lowers the
      // quotient to 53687090 and is refused.
      if (length > (kMaxRequestBody - digit) / 10) return BadRequest;
      length = length * 10 + digit;
    }
  }
  // A client that sent this header may hold its body back until the interim answer arrives, so it
  // has to go out before the body is read.
  if (lower(request.header("Expect")) == "100-continue" &&
      !writeAll(ssl, "HTTP/1.1 100 Continue\r\n\r\n")) {
    return Ended;
  }
  while (input.size() < length) {
    if (!readSome(ssl, input)) return Ended;
  }
  request.body = input.substr(0, length);
  // Bytes past the declared length belong to a following request and stay for the next call.
  input.erase(0, length);
  return GotRequest;
}

// Blocks SIGPIPE on the calling thread: TLS writes to a peer that is gone then
// fail with EPIPE instead of ending the process.
void blockSigpipe() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

}  // namespace

// ---------------------------------------------------------------------------

std::string FakeHttpRequest::path() const { return target.substr(0, target.find('?')); }

std::string FakeHttpRequest::query() const {
  const std::string::size_type mark = target.find('?');
  // Split at the first question mark, so later ones stay in the query; a target without one gives
  // an empty string.
  return mark == std::string::npos ? std::string() : target.substr(mark + 1);
}

bool FakeHttpRequest::hasHeader(const std::string& name) const {
  const std::string wanted = lower(name);
  for (std::size_t i = 0; i < headers.size(); ++i) {
    if (lower(headers[i].first) == wanted) return true;
  }
  return false;
}

// The first of several equal names wins, whatever its case. An absent header and an empty one both
// give an empty string; hasHeader tells them apart.
std::string FakeHttpRequest::header(const std::string& name) const {
  const std::string wanted = lower(name);
  for (std::size_t i = 0; i < headers.size(); ++i) {
    if (lower(headers[i].first) == wanted) return headers[i].second;
  }
  return std::string();
}

std::vector<std::string> FakeHttpRequest::headerNames() const {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < headers.size(); ++i) names.push_back(headers[i].first);
  return names;
}

// A body that does not parse gives a null value, the same as a body holding the JSON null. The
// parser can also throw, for example on very deep nesting, hence the catch.
Json::Value FakeHttpRequest::json() const {
  Json::Value value;
  try {
    Json::Reader reader;
    if (!reader.parse(body, value, false)) return Json::Value();
  } catch (const std::exception&) {
    return Json::Value();
  }
  return value;
}

// ---------------------------------------------------------------------------

std::string reasonPhrase(int status) {
  switch (status) {
    case 100:
      return "Continue";
    case 102:
      return "Processing";
    case 103:
      return "Early Hints";
    case 200:
      return "OK";
    case 201:
      return "Created";
    case 204:
      return "No Content";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 303:
      return "See Other";
    case 307:
      return "Temporary Redirect";
    case 308:
      return "Permanent Redirect";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 409:
      return "Conflict";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    case 501:
      return "Not Implemented";
    case 503:
      return "Service Unavailable";
    case 504:
      return "Gateway Timeout";
    default:
      // Other codes still get a phrase, so a script may use any number and the status line keeps
      // its usual shape.
      return "Status";
  }
}

FakeHttpReply::FakeHttpReply(int status)
    : kind_(Answer),
      status_(status),
      reason_(reasonPhrase(status)),
      cut_(false),
      cutAfter_(0),
      contentLength_(true),
      ending_(KeepAlive) {}

FakeHttpReply FakeHttpReply::status(int code, const std::string& body) {
  FakeHttpReply reply(code);
  // An empty body gets no Content-Type, though bytes() still writes a Content-Length of 0.
  if (!body.empty()) reply.header("Content-Type", "text/plain").body(body);
  return reply;
}

FakeHttpReply FakeHttpReply::json(const Json::Value& body, int code) {
  FakeHttpReply reply(code);
  reply.header("Content-Type", "application/json").body(Json::FastWriter().write(body));
  return reply;
}

FakeHttpReply FakeHttpReply::redirect(const std::string& location, int code) {
  FakeHttpReply reply(code);
  reply.header("Location", location);
  return reply;
}

// The bytes go out untouched: bytes() ignores the status, headers, body and interim codes of such
// a reply. The connection stays open afterwards unless an ending is set too.
FakeHttpReply FakeHttpReply::raw(const std::string& bytes) {
  FakeHttpReply reply;
  reply.kind_ = Raw;
  reply.raw_ = bytes;
  return reply;
}

FakeHttpReply FakeHttpReply::reset() {
  FakeHttpReply reply;
  // Nothing is written, but waits added to the reply are still carried out before the ending.
  reply.kind_ = NoAnswer;
  reply.ending_ = Reset;
  return reply;
}

FakeHttpReply FakeHttpReply::close() {
  FakeHttpReply reply;
  reply.kind_ = NoAnswer;
  reply.ending_ = Close;
  return reply;
}

FakeHttpReply& FakeHttpReply::reason(const std::string& text) {
  reason_ = text;
  return *this;
}

FakeHttpReply& FakeHttpReply::header(const std::string& name, const std::string& value) {
  // Adds a line and never replaces one, so calling this twice with one name sends the header
  // twice.
  headers_.push_back(std::make_pair(name, value));
  return *this;
}

FakeHttpReply& FakeHttpReply::body(const std::string& bytes) {
  body_ = bytes;
  return *this;
}

FakeHttpReply& FakeHttpReply::interim(int code) {
  // Interim heads go out in the order added, directly before the final status line and after the
  // waits.
  interim_.push_back(code);
  return *this;
}

FakeHttpReply& FakeHttpReply::delay(std::chrono::milliseconds pause) {
  Wait wait;
  wait.pause = pause;
  // Pauses and gates share one list and run in the order they were added, before the first byte is
  // written.
  waits_.push_back(wait);
  return *this;
}

FakeHttpReply& FakeHttpReply::waitFor(const std::shared_ptr<Gate>& gate) {
  Wait wait;
  wait.pause = std::chrono::milliseconds(0);
  // With a gate set, waitStep_ does not look at the pause.
  wait.gate = gate;
  waits_.push_back(wait);
  return *this;
}

// Counts body bytes; the head is sent in full. A 10 byte body with cutAfter(4) announces
// Content-Length: 10, sends 4 bytes and closes. The ending is a single field, so the last call
// that sets it wins.
FakeHttpReply& FakeHttpReply::cutAfter(std::size_t bytes) {
  cut_ = true;
  cutAfter_ = bytes;
  ending_ = Close;
  return *this;
}

FakeHttpReply& FakeHttpReply::resetAfter(std::size_t bytes) {
  cut_ = true;
  cutAfter_ = bytes;
  ending_ = Reset;
  return *this;
}

FakeHttpReply& FakeHttpReply::stallAfter(std::size_t bytes) {
  cut_ = true;
  cutAfter_ = bytes;
  // The client is left waiting for the rest of the body on a connection that stays open.
  ending_ = Stall;
  return *this;
}

FakeHttpReply& FakeHttpReply::closeAfter() {
  header("Connection", "close");
  ending_ = Close;
  return *this;
}

FakeHttpReply& FakeHttpReply::withoutContentLength() {
  contentLength_ = false;
  // Without a length the end of the connection is what marks the end of the body, so the reply has
  // to close it.
  return closeAfter();
}

std::string FakeHttpReply::bytes() const {
  if (kind_ == Raw) return raw_;
  if (kind_ == NoAnswer) return std::string();
  std::string out;
  for (std::size_t i = 0; i < interim_.size(); ++i) {
    out += "HTTP/1.1 " + std::to_string(interim_[i]) + " " + reasonPhrase(interim_[i]) + "\r\n\r\n";
  }
  out += "HTTP/1.1 " + std::to_string(status_) + " " + reason_ + "\r\n";
  bool hasLength = false;
  for (std::size_t i = 0; i < headers_.size(); ++i) {
    out += headers_[i].first + ": " + headers_[i].second + "\r\n";
    // A length set by the script suppresses the computed one, which lets a test announce a size
    // that differs from the body.
    if (lower(headers_[i].first) == "content-length") hasLength = true;
  }
  if (contentLength_ && !hasLength)
    out += "Content-Length: " + std::to_string(body_.size()) + "\r\n";
  out += "\r\n";
  // A cut at or beyond the end sends the whole body, and the chosen ending still follows.
  if (cut_ && cutAfter_ < body_.size()) {
    out.append(body_, 0, cutAfter_);
  } else {
    out += body_;
  }
  return out;
}

FakeHttpReply::Ending FakeHttpReply::ending() const { return ending_; }

const std::vector<FakeHttpReply::Wait>& FakeHttpReply::waits() const { return waits_; }

// ---------------------------------------------------------------------------

FakeAgent::FakeAgent(const std::string& address, std::uint16_t port,
                     const std::string& certificateName)
    : server_(address, port),
      context_(TestCertificates::instance().serverContext(
          certificateName.empty() ? address : certificateName)),
      stopping_(false),
      handshakeFailures_(0) {
  LoopbackServer::Events events;
  events.accepted = [this](const LoopbackServer::ConnectionPtr& connection) {
    // Answers go out at once, not after the peer's delayed acknowledgement.
    const int on = 1;
    ::setsockopt(connection->fd(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    std::lock_guard<std::mutex> lock(mutex_);
    // The thread holds its own copy of the connection pointer. Adding it under mutex_ keeps the
    // list consistent if connections are accepted on several threads.
    threads_.emplace_back([this, connection] { serve_(connection); });
  };
  // Started last, since a connection may arrive at once and its thread uses the other members.
  server_.start(events, LoopbackServer::HandOff);
}

FakeAgent::~FakeAgent() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set before anything is shut down, so threads in a pause or at a gate give up and do not go
    // on to write their reply.
    stopping_ = true;
  }
  changed_.notify_all();
  server_.stop();  // no connection is accepted (nor a thread added) from now on
  // Wakes threads blocked in a TLS read; without it the joins below could wait for a client that
  // never hangs up.
  closeConnections();
  for (std::list<std::thread>::iterator it = threads_.begin(); it != threads_.end(); ++it) {
    // Joined without mutex_ held, because the threads still need it to finish.
    it->join();
  }
}

const std::string& FakeAgent::host() const { return server_.host(); }

std::uint16_t FakeAgent::port() const { return server_.port(); }

std::string FakeAgent::url(const std::string& path) const {
  return "https://" + host() + ":" + std::to_string(port()) + path;
}

const std::string& FakeAgent::caFile() { return TestCertificates::instance().caFile(); }

const std::string& FakeAgent::otherCaFile() { return TestCertificates::instance().otherCaFile(); }

void FakeAgent::answer(const std::string& method, const std::string& path,
                       const FakeHttpReply& reply) {
  respond(method, path, [reply](const FakeHttpRequest&) { return reply; });
}

void FakeAgent::respond(const std::string& method, const std::string& path,
                        const Responder& responder) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The key is method, space and path, as in "GET /a"; setting it again replaces the earlier
  // script.
  responders_[method + " " + path] = responder;
}

void FakeAgent::answerInTurn(const std::string& method, const std::string& path,
                             const std::vector<FakeHttpReply>& replies) {
  if (replies.empty()) return;
  // Shared, because responderFor_ hands out copies of the responder that must count together;
  // atomic, because connection threads may call them at the same time.
  std::shared_ptr<std::atomic<std::size_t> > next = std::make_shared<std::atomic<std::size_t> >(0);
  respond(method, path, [replies, next](const FakeHttpRequest&) {
    const std::size_t turn = (*next)++;
    // Once the list is used up its last reply repeats: two replies A and B answer four requests
    // with A, B, B, B.
    return replies[std::min(turn, replies.size() - 1)];
  });
}

void FakeAgent::respondUnder(const std::string& method, const std::string& prefix,
                             const Responder& responder) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The added slash limits matches to whole path segments: "/a" covers "/a/7" but neither "/ab"
  // nor "/a" itself.
  prefixResponders_[method + " " + prefix + "/"] = responder;
}

void FakeAgent::respondToOthers(const Responder& responder) {
  std::lock_guard<std::mutex> lock(mutex_);
  others_ = responder;
}

std::vector<FakeHttpRequest> FakeAgent::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

std::size_t FakeAgent::connections() const { return server_.accepted(); }

std::size_t FakeAgent::disconnects() const { return server_.ended(); }

std::size_t FakeAgent::handshakeFailures() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return handshakeFailures_;
}

bool FakeAgent::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  // The condition is tested before sleeping, so requests that came earlier count; false means the
  // time ran out first.
  return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

bool FakeAgent::waitForConnections(std::size_t count, std::chrono::milliseconds timeout) const {
  return server_.waitForAccepted(count, timeout);
}

bool FakeAgent::waitForDisconnects(std::size_t count, std::chrono::milliseconds timeout) const {
  return server_.waitForEnded(count, timeout);
}

bool FakeAgent::waitForHandshakeFailures(std::size_t count,
                                         std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return handshakeFailures_ >= count; });
}

void FakeAgent::closeConnections() {
  const std::vector<LoopbackServer::ConnectionPtr> open = server_.open();
  // Only shuts the sockets down. The serving threads then see their reads fail and drop the
  // connections themselves.
  for (std::size_t i = 0; i < open.size(); ++i) open[i]->shutdown();
}

bool FakeAgent::isStopping_() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stopping_;
}

// Tries the exact path, then the longest prefix, then the fallback, which may be empty. A copy is
// returned so that the responder runs without mutex_ and may call back into the agent.
FakeAgent::Responder FakeAgent::responderFor_(const FakeHttpRequest& request) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::map<std::string, Responder>::const_iterator found =
      responders_.find(request.method + " " + request.path());
  if (found != responders_.end()) return found->second;
  const std::string key = request.method + " " + request.path();
  const Responder* longest = nullptr;
  std::size_t longestSize = 0;
  for (const auto& prefix : prefixResponders_) {
    // Length decides, not map order: for "GET /a/b/c" the key "GET /a/b/" beats "GET /a/".
    if (prefix.first.size() > longestSize &&
        key.compare(0, prefix.first.size(), prefix.first) == 0) {
      longest = &prefix.second;
      longestSize = prefix.first.size();
    }
  }
  if (longest != nullptr) return *longest;
  return others_;
}

void FakeAgent::serve_(const LoopbackServer::ConnectionPtr& connection) {
  blockSigpipe();
  SSL* ssl = SSL_new(context_);
  std::string offeredProtocols;
  // The SSL object carries a pointer to this local, which stays valid because both ways out free
  // ssl before the function returns.
  if (ssl != nullptr) SSL_set_app_data(ssl, &offeredProtocols);
  // A failed setup and a failed handshake are counted alike. SSL_free accepts null, so one cleanup
  // path serves them.
  if (ssl == nullptr || SSL_set_fd(ssl, connection->fd()) != 1 || SSL_accept(ssl) != 1) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++handshakeFailures_;
    }
    changed_.notify_all();
    SSL_free(ssl);
    server_.drop(connection);
    return;
  }
  // Lives outside the loop because bytes of the next request may already have been read with the
  // current one.
  std::string input;
  for (;;) {
    FakeHttpRequest request;
    const ReadOutcome outcome = readRequest(ssl, input, request);
    if (outcome == Ended) break;
    if (outcome != GotRequest) {
      const int status = outcome == HeadTooLarge ? 431 : outcome == NotImplemented ? 501 : 400;
      // After a request that could not be parsed, the start of the next is unknown, so the
      // connection is not used again.
      carryOut_(ssl, connection, FakeHttpReply::status(status).closeAfter());
      break;
    }
    request.connection = connection->id();
    request.offeredProtocols = offeredProtocols;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Recorded before the responder runs, so a test can wait for the request while its reply is
      // still held at a gate.
      requests_.push_back(request);
    }
    changed_.notify_all();
    const Responder responder = responderFor_(request);
    FakeHttpReply reply =
        FakeHttpReply::status(404, "no script for " + request.method + " " + request.path());
    if (responder) {
      try {
        reply = responder(request);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "fake agent: responder failed: %s\n", e.what());
        // An exception leaving the thread function would end the process; the client gets a 500
        // instead and the connection goes on.
        reply = FakeHttpReply::status(500, std::string("responder failed: ") + e.what());
      }
    }
    if (!carryOut_(ssl, connection, reply)) break;
  }
  // Freed while the descriptor is still held by the connection, which is dropped afterwards.
  SSL_free(ssl);
  server_.drop(connection);
}

// Returns whether the connection can take another request; false makes serve_ clean up.
bool FakeAgent::carryOut_(SSL* ssl, const LoopbackServer::ConnectionPtr& connection,
                          const FakeHttpReply& reply) {
  for (std::size_t i = 0; i < reply.waits().size(); ++i) {
    if (!waitStep_(reply.waits()[i])) return false;
  }
  const std::string bytes = reply.bytes();
  // Replies without bytes skip the write and go straight to their ending.
  if (!bytes.empty() && !writeAll(ssl, bytes)) return false;
  switch (reply.ending()) {
    case FakeHttpReply::KeepAlive:
      return true;
    case FakeHttpReply::Close:
      SSL_shutdown(ssl);  // close_notify; the socket is shut down by the caller
      return false;
    case FakeHttpReply::Reset:
      connection->reset();
      return false;
    case FakeHttpReply::Stall:
      waitForPeerEnd_(ssl, connection);
      return false;
  }
  return false;
}

void FakeAgent::waitForPeerEnd_(SSL* ssl, const LoopbackServer::ConnectionPtr& connection) const {
  const std::chrono::steady_clock::time_point limit = std::chrono::steady_clock::now() + kGateLimit;
  while (!isStopping_() && std::chrono::steady_clock::now() < limit) {
    pollfd watched = {connection->fd(), POLLIN, 0};
    const int ready = ::poll(&watched, 1, static_cast<int>(kGateSlice.count()));
    if (ready < 0 && errno != EINTR) return;
    // A timed-out slice or an interrupted poll leads back to the loop condition, where the stop
    // flag and the limit are checked.
    if (ready <= 0) continue;
    char ignored[4096];
    // Data from the peer is read and thrown away, so that its end of the connection can be noticed
    // behind it.
    if (SSL_read(ssl, ignored, sizeof ignored) <= 0) return;  // the end, or a failure
  }
}

bool FakeAgent::waitStep_(const FakeHttpReply::Wait& wait) const {
  if (wait.gate) {
    const std::chrono::steady_clock::time_point limit =
        std::chrono::steady_clock::now() + kGateLimit;
    while (!wait.gate->wait(kGateSlice)) {
      if (isStopping_()) return false;
      // A gate that never opens counts as passed after the limit, so the reply is still sent; a
      // stop returns false and suppresses it.
      if (std::chrono::steady_clock::now() >= limit) return true;
    }
    return !isStopping_();
  }
  std::unique_lock<std::mutex> lock(mutex_);
  // changed_ is also notified for requests and failed handshakes; the predicate keeps those from
  // shortening the pause, while a stop ends it at once.
  changed_.wait_for(lock, wait.pause, [this] { return stopping_; });
  return !stopping_;
}

}}  // namespace nubo::testing
