/*
 * Carries REST requests over an HTTPS engine and matches each finished transfer to the request
 * that started it. A request gets a deadline and an id, is stored in the pending map and then
 * sent; its completion comes back by id, takes the entry out of the map, fills the response and
 * calls the callback. Removal under the lock is what keeps a request from completing twice. The
 * mutex is released before the engine or a callback is called, since both may lead back into this
 * class. A separate lock guards the process-wide certificate path.
 */
#include "nubo/robot_platforms/agent/corvanta_https_connection.h"

#include <cstdlib>
#include <exception>
#include <utility>

#include <boost/make_shared.hpp>
#include <boost/optional.hpp>
#include <boost/pointer_cast.hpp>
#include <boost/thread/lock_guard.hpp>

#include "core/error_code.h"
#include "system/util/log_scope.h"
#include "system/util/request_id.h"
#include "system/util/string_utils.h"

namespace nubo { namespace robot_platforms { namespace detail {

namespace {

nubo::system::util::LogScope g_logger("nubo.robot_platforms.detail.CorvantaHttpsConnection");

// Created on first use and never destroyed, so connections built during static initialisation or
// destruction in other source files still find a valid mutex.
boost::mutex& defaultCaLock() {
  static boost::mutex* const lock = new boost::mutex();  // leaked on purpose
  return *lock;
}

// The setter's path; none until setDefaultCaPath, and again after
// clearDefaultCaPath.
boost::optional<std::string>& defaultCa() {
  // The reference leads to shared state, so callers hold defaultCaLock for as long as they use it.
  static boost::optional<std::string>* const path =
      new boost::optional<std::string>();  // leaked on purpose
  return *path;
}

nubo::system::util::HttpsClientConfig verifyingConfig(const std::string& caPath) {
  return nubo::system::util::HttpsClientConfig(true, caPath);
}

}  // namespace

const unsigned long CorvantaHttpsConnection::kDefaultTimeoutMs;

void CorvantaHttpsConnectionHandler::receiveComplete(boost::shared_ptr<CorvantaHttpsEngine> client,
                                                     unsigned int id, std::string& statusLine,
                                                     std::vector<std::string>& headerLines,
                                                     std::vector<unsigned char>& body) {
  // The cast gives null for an engine that is not a connection. The resulting shared pointer also
  // keeps the connection alive until the callback has returned.
  const boost::shared_ptr<CorvantaHttpsConnection> connection =
      boost::dynamic_pointer_cast<CorvantaHttpsConnection>(client);
  if (connection) connection->takeResponse_(id, statusLine, headerLines, std::move(body));
}

CorvantaHttpsConnection::Context::Context() : id(0) {}

// defaultCaPath runs before the base class exists, which works because it is static and touches no
// member.
CorvantaHttpsConnection::CorvantaHttpsConnection()
    : CorvantaHttpsEngine(verifyingConfig(defaultCaPath())) {
  init_();
}

CorvantaHttpsConnection::CorvantaHttpsConnection(const std::string& caPath)
    : CorvantaHttpsEngine(verifyingConfig(caPath)) {
  init_();
}

// Stopping has to happen here: the mutex and the pending map are destroyed before the base class
// destructor runs, and a completion needs both.
CorvantaHttpsConnection::~CorvantaHttpsConnection() { stop(); }

void CorvantaHttpsConnection::init_() {
  // Port 0 makes makeUrl leave the port out until asyncConnect supplies one.
  port_ = 0;
  nextRequestId_ = nubo::system::util::randomFirstRequestId();
}

const char* const CorvantaHttpsConnection::kCaPathEnvironment = "NBSDK_CA_PATH";

void CorvantaHttpsConnection::setDefaultCaPath(const std::string& caPath) {
  boost::lock_guard<boost::mutex> guard(defaultCaLock());
  defaultCa() = caPath;
}

void CorvantaHttpsConnection::clearDefaultCaPath() {
  boost::lock_guard<boost::mutex> guard(defaultCaLock());
  defaultCa() = boost::none;
}

std::string CorvantaHttpsConnection::defaultCaPath() {
  {
    boost::lock_guard<boost::mutex> guard(defaultCaLock());
    // Tests whether a path was set, not whether it has text: after setDefaultCaPath("") the empty
    // path is returned and the environment is not consulted.
    if (defaultCa()) return *defaultCa();
  }
  // Read now, so that a value set after start-up is seen.
  const char* const fromEnvironment = std::getenv(kCaPathEnvironment);
  // A std::string must not be built from a null pointer, which getenv returns for an unset
  // variable.
  return fromEnvironment == nullptr ? std::string() : std::string(fromEnvironment);
}

void CorvantaHttpsConnection::asyncConnect(const std::string& host, int port) {
  // Both fields change under one lock, so sendRequest_ cannot pair a new host with an old port.
  boost::lock_guard<boost::mutex> guard(connectionLock_);
  host_ = host;
  port_ = port;
}

std::string CorvantaHttpsConnection::host() const {
  boost::lock_guard<boost::mutex> guard(connectionLock_);
  return host_;
}

int CorvantaHttpsConnection::port() const {
  boost::lock_guard<boost::mutex> guard(connectionLock_);
  return port_;
}

unsigned int CorvantaHttpsConnection::asyncRequest(
    const boost::shared_ptr<CorvantaHttpsRequest>& request, unsigned long timeoutMs,
    const Callback& callback) {
  if (!request) {
    // Nothing to send: completes at once as "no response".
    if (callback) {
      callback(boost::system::error_code(0, corvanta::error_category()), CorvantaHttpsRequest(),
               CorvantaHttpsResponse());
    }
    return 0;
  }
  Context context;
  context.request = request;
  context.response = boost::make_shared<CorvantaHttpsResponse>();
  context.started = boost::chrono::steady_clock::now();
  // Counted from the moment of the call on a steady clock, so changes to the wall clock do not
  // move it. The default of 60000 ms puts it one minute after started.
  context.deadline = context.started + boost::chrono::milliseconds(timeoutMs);
  context.callback = callback;
  return performRequest_(context);
}

unsigned int CorvantaHttpsConnection::asyncRequest(
    const boost::shared_ptr<CorvantaHttpsRequest>& request, const Callback& callback) {
  return asyncRequest(request, kDefaultTimeoutMs, callback);
}

unsigned int CorvantaHttpsConnection::performRequest_(const Context& context) {
  Context stored = context;
  {
    boost::lock_guard<boost::mutex> guard(connectionLock_);
    stored.id = nextRequestId_++;
    // Must be stored before sending: the completion can arrive before send returns, and would
    // otherwise find no entry and be dropped.
    pending_[stored.id] = stored;
  }
  try {
    sendRequest_(stored);
  } catch (...) {
    boost::lock_guard<boost::mutex> guard(connectionLock_);
    pending_.erase(stored.id);
    throw;
  }
  // Read from the local copy, because the map entry may already be gone.
  return stored.id;
}

void CorvantaHttpsConnection::sendRequest_(const Context& context) {
  std::string host;
  int port = 0;
  {
    // The endpoint is copied so that the lock is free again before send. After stop() a request
    // completes on this same thread, and takeResponse_ would deadlock on the non-recursive mutex.
    boost::lock_guard<boost::mutex> guard(connectionLock_);
    host = host_;
    port = port_;
  }
  const CorvantaHttpsRequest& request = *context.request;
  send(context.id, request.getMethod(), makeUrl(host, port, request.getResource()),
       makeHeaderLines(request.getHeaders()), request.getBody(), context.deadline);
}

void CorvantaHttpsConnection::onResponseReceived(unsigned int id, const std::string& statusLine,
                                                 const std::vector<std::string>& headerLines,
                                                 const std::vector<unsigned char>& body) {
  takeResponse_(id, statusLine, headerLines, std::vector<unsigned char>(body));
}

void CorvantaHttpsConnection::takeResponse_(unsigned int id, const std::string& statusLine,
                                            const std::vector<std::string>& headerLines,
                                            std::vector<unsigned char>&& body) {
  Context context;
  bool found = false;
  {
    boost::lock_guard<boost::mutex> guard(connectionLock_);
    boost::unordered_map<unsigned int, Context>::iterator it = pending_.find(id);
    if (it != pending_.end()) {
      // Moved out and erased in one locked step, so a second completion or an abortAll finds
      // nothing left to call.
      context = std::move(it->second);
      pending_.erase(it);
      found = true;
    }
  }
  if (!found) {
    std::string text = statusLine;
    text += '\n';
    text.append(body.begin(), body.end());
    g_logger.warn_out("Request context with request id %08x not found, the response is: \n%s", id,
                      text.c_str());
    return;
  }
  // A transfer that gave no response by the request's deadline was ended by
  // it.
  const bool timedOut =
      statusLine.empty() && boost::chrono::steady_clock::now() >= context.deadline;
  CorvantaHttpsResponse& response = *context.response;
  response.setStatus(statusLine);
  response.setHeaders(parseHeaderLines(headerLines));
  response.setBody(std::move(body));
  if (context.callback) {
    // With a deadline at 60 s, a transfer that fails at 5 s gets code 0 and an empty status line,
    // one that ends empty at 60 s gets RequestTimeout, and a response handled at 61 s still counts
    // as success.
    context.callback(timedOut ? make_error_code(corvanta::Error::RequestTimeout)
                              : boost::system::error_code(0, corvanta::error_category()),
                     *context.request, response);
  }
}

void CorvantaHttpsConnection::abortAll(const boost::system::error_code& error) {
  boost::unordered_map<unsigned int, Context> pending;
  {
    boost::lock_guard<boost::mutex> guard(connectionLock_);
    // The swap empties the map at once, so requests started by the callbacks below land in the
    // fresh map and are not aborted. The transfers themselves are not cancelled here; one that
    // finishes later is logged as unknown.
    pending.swap(pending_);
  }
  const CorvantaHttpsResponse empty;
  for (boost::unordered_map<unsigned int, Context>::const_iterator it = pending.begin();
       it != pending.end(); ++it) {
    if (it->second.callback) it->second.callback(error, *it->second.request, empty);
  }
}

std::size_t CorvantaHttpsConnection::pendingCount() const {
  boost::lock_guard<boost::mutex> guard(connectionLock_);
  return pending_.size();
}

std::string CorvantaHttpsConnection::makeUrl(const std::string& host, int port,
                                             const std::string& resource) {
  std::string url = host;
  if (port > 0) {
    url += ':';
    url += nubo::system::util::to_string(port);
  }
  // No slash is inserted, so the resource must bring its own: host "h", port 8443 and "/a" give
  // "h:8443/a", while port 0 gives "h/a".
  url += resource;
  return url;
}

std::vector<std::string> CorvantaHttpsConnection::makeHeaderLines(const HttpHeaderMap& headers) {
  std::vector<std::string> lines;
  lines.reserve(headers.size());
  for (HttpHeaderMap::const_iterator it = headers.begin(); it != headers.end(); ++it) {
    std::string line = it->first;
    line += ": ";
    line += it->second.isString() ? it->second.getAsString()
                                  : nubo::system::util::to_string(it->second.getAsInt());
    lines.push_back(std::move(line));
  }
  return lines;
}

HttpHeaderMap CorvantaHttpsConnection::parseHeaderLines(
    const std::vector<std::string>& headerLines) {
  HttpHeaderMap headers;
  for (std::size_t i = 0; i < headerLines.size(); ++i) {
    const std::string& line = headerLines[i];
    const std::string::size_type colon = line.find(':');
    if (colon == std::string::npos) {
      headers[line].setAsString(line);
      continue;
    }
    std::string::size_type valueStart = colon + 1;
    // The bounds check covers a line that ends in its colon: for "X:" valueStart equals the size,
    // and substr then yields an empty value. Later colons stay in the value, so "T: 10:20" gives
    // "10:20".
    if (valueStart < line.size() && line[valueStart] == ' ') ++valueStart;
    headers[line.substr(0, colon)].setAsString(line.substr(valueStart));
  }
  return headers;
}

}}}  // namespace nubo::robot_platforms::detail
