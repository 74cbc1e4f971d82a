#include "nubo/robot_platforms/tcp/corvanta_tcp_connection.h"

#include <cstdlib>
#include <exception>

#include <boost/asio/ip/tcp.hpp>
#include <boost/chrono/system_clocks.hpp>
#include <boost/make_shared.hpp>
#include <boost/pointer_cast.hpp>
#include <boost/thread/lock_guard.hpp>

#include "core/error_code.h"
#include "system/serialization/json/json_convert.h"
#include "system/serialization/json/json_helpers.h"
#include "system/util/clock.h"
#include "system/util/log_scope.h"
#include "system/util/request_id.h"

namespace nubo { namespace robot_platforms { namespace detail {

namespace json = nubo::system::serialization::json;
using nubo::system::util::LogLevel;
using nubo::system::util::LogScope;

namespace {

const char* const kLoggerName = "nubo.robot_platforms.detail.CorvantaTcpConnection";

LogScope& logger() {
  static LogScope scope(kLoggerName);
  return scope;
}

// Whether a record at `level` of this logger would be written anywhere; the
// styled form of a reply is built only then.
bool logs(LogLevel level) { return logger().passes(level); }

std::string styled(const Json::Value& value) {
  return logs(nubo::system::util::LogLevelWarn) ? value.toStyledString() : std::string();
}

// Requests whose arguments carry what the robot is told in confidence: the
// network options (passwords among them) and configuration documents. Their
// debug line shows the request with those values replaced.
struct ConfidentialArguments {
  const char* command;
  const char* member;    // of "args"
  bool keepMemberNames;  // show the option names, hide only their values
};

const ConfidentialArguments kConfidentialArguments[] = {
    {"confignetwork", "option", true},
    {"updatebinaryconfig", "config_to_update", false},
    {"updaterobotconfig", "custom_config", false},
};

const char* const kHiddenValue = "***";

// The text of the "Sending request" line: the wire text itself, or for the
// requests above the same request with the confidential values hidden.
std::string loggedRequestText(const Json::Value& request, const std::string& wireText) {
  const Json::Value& command = json::member(request, "command");
  if (!command.isString()) return wireText;
  const std::string name = command.asString();
  for (const ConfidentialArguments& entry : kConfidentialArguments) {
    if (name != entry.command) continue;
    Json::Value shown = request;
    Json::Value& args = shown["args"];
    if (!args.isObject() || !args.isMember(entry.member)) return wireText;
    Json::Value& hidden = args[entry.member];
    if (entry.keepMemberNames && hidden.isObject()) {
      for (const std::string& key : hidden.getMemberNames()) hidden[key] = kHiddenValue;
    } else if (!hidden.isNull()) {
      hidden = kHiddenValue;
    }
    return Json::FastWriter().write(shown);
  }
  return wireText;
}

using corvanta::Error;

boost::system::error_code protocolError(int value) {
  return boost::system::error_code(value, corvanta::error_category());
}

int valueOf(Error error) { return static_cast<int>(error); }

// "code" counts as 0 when it is null, false, 0, or a real from 0 up to (not
// including) 1; a negative number, a string or a container is not 0.
bool isZeroCode(const Json::Value& code) {
  switch (code.type()) {
    case Json::nullValue:
      return true;
    case Json::booleanValue:
      return !json::toBool(code);
    case Json::intValue:
      return json::toInt64(code) == 0;
    case Json::uintValue:
      return json::toUInt64(code) == 0;
    case Json::realValue: {
      const double real = json::toDouble(code);
      return real >= 0.0 && real < 1.0;
    }
    default:
      return false;
  }
}

std::uint64_t monotonicMilliseconds() {
  return static_cast<std::uint64_t>(nubo::system::util::high_resolution_clock::get_time_in_ms());
}

boost::shared_ptr<CorvantaTcpConnection> connectionOf(
    const CorvantaTcpClientEngine::client_pointer& client) {
  return boost::dynamic_pointer_cast<CorvantaTcpConnection>(client);
}

const char* whatOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

// Runs `step` for the connection; anything it throws fails the connection
// with error 3, so that no exception reaches the engine's thread.
template <class Step>
void guarded(const boost::shared_ptr<CorvantaTcpConnection>& connection, Step step) {
  try {
    step();
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    logger().warn_out("Failing the connection after an error in its I/O handler: %s",
                      whatOf(error));
    connection->failConnection(make_error_code(Error::ConnectionLost));
  }
}

void completeResult(const CorvantaTcpConnection::ResultCallback& callback,
                    const boost::system::error_code& error, const CorvantaTcpRequest&,
                    const CorvantaTcpResponse& response) {
  if (callback) callback(error, response.getBody());
}

}  // namespace

const std::uint64_t CorvantaTcpConnection::kRequestExpiryMs;
const std::size_t CorvantaTcpConnection::kDefaultMaxFrameSize;

// ---------------------------------------------------------------------------
// Handler

void CorvantaTcpConnectionHandler::onHostResolveFailure(
    const CorvantaTcpClientEngine::client_pointer& client, const boost::system::error_code& error) {
  const boost::shared_ptr<CorvantaTcpConnection> connection = connectionOf(client);
  if (!connection) return;
  guarded(connection, [&]() { connection->onConnectionFailure(error); });
}

void CorvantaTcpConnectionHandler::onConnected(
    const CorvantaTcpClientEngine::client_pointer& client,
    CorvantaTcpClientEngine::endpoint_iterator) {
  const boost::shared_ptr<CorvantaTcpConnection> connection = connectionOf(client);
  if (!connection) return;
  guarded(connection, [&]() {
    // Nagle's algorithm stays on: small writes may still be coalesced.
    const boost::system::error_code error =
        connection->setOption(boost::asio::ip::tcp::no_delay(false));
    if (error) {
      logger().warn_out("Failed to set the socket option: %s", error.message().c_str());
      connection->failConnection(error);
      return;
    }
    connection->onConnected();
  });
}

void CorvantaTcpConnectionHandler::onConnectionFailure(
    const CorvantaTcpClientEngine::client_pointer& client, const boost::system::error_code& error) {
  const boost::shared_ptr<CorvantaTcpConnection> connection = connectionOf(client);
  if (!connection) return;
  guarded(connection, [&]() { connection->onConnectionFailure(error); });
}

void CorvantaTcpConnectionHandler::onSendError(
    const CorvantaTcpClientEngine::client_pointer& client, const boost::system::error_code& error) {
  const boost::shared_ptr<CorvantaTcpConnection> connection = connectionOf(client);
  if (!connection) return;
  guarded(connection, [&]() { connection->onCommunicationFailure(error); });
}

void CorvantaTcpConnectionHandler::onReceiveError(
    const CorvantaTcpClientEngine::client_pointer& client, const boost::system::error_code& error) {
  const boost::shared_ptr<CorvantaTcpConnection> connection = connectionOf(client);
  if (!connection) return;
  guarded(connection, [&]() { connection->onCommunicationFailure(error); });
}

void CorvantaTcpConnectionHandler::onReceiveComplete(
    const CorvantaTcpClientEngine::client_pointer& client, const std::uint8_t* data,
    unsigned int size) {
  const boost::shared_ptr<CorvantaTcpConnection> connection = connectionOf(client);
  if (!connection) return;
  guarded(connection, [&]() {
    parseBuffer(connection, data, size);
    connection->expireRequests();
  });
}

void CorvantaTcpConnectionHandler::onConnectionClosed(
    const CorvantaTcpClientEngine::client_pointer& client) {
  const boost::shared_ptr<CorvantaTcpConnection> connection = connectionOf(client);
  if (!connection) return;
  guarded(connection, [&]() { connection->onConnectionLost(); });
}

void CorvantaTcpConnectionHandler::parseBuffer(
    const boost::shared_ptr<CorvantaTcpConnection>& connection, const std::uint8_t* data,
    unsigned int size) {
  std::vector<std::string> frames;
  const bool withinLimit = buffer_.append(data, size, connection->maxFrameSize(), frames);
  for (std::size_t i = 0; i < frames.size(); ++i) onResponseReceived(connection, frames[i]);
  if (!withinLimit) {
    logger().warn_out("Received a frame longer than %lu bytes, closing the connection",
                      static_cast<unsigned long>(connection->maxFrameSize()));
    connection->failConnection(make_error_code(Error::ConnectionLost));
  }
}

void CorvantaTcpConnectionHandler::onResponseReceived(
    const boost::shared_ptr<CorvantaTcpConnection>& connection, const std::string& frame) {
  logger().debug_out("Recevied response: %s", frame.c_str());
  Json::Value value;
  if (json::parseJson(frame.data(), frame.data() + frame.size(), value)) {
    connection->onResponseReceived(std::move(value));
    return;
  }
  if (json::withinJsonValueLimit(frame.data(), frame.data() + frame.size())) {
    logger().warn_out("Received corrupted response: %s", frame.c_str());
    return;
  }
  // Too costly to parse: its request, when the text names one, fails with
  // parse invalid now instead of waiting for its expiry.
  const unsigned long bytes = static_cast<unsigned long>(frame.size());
  const unsigned long limit = static_cast<unsigned long>(json::jsonValueLimit());
  unsigned int requestId = 0;
  if (!readRequestIdOfText(frame, requestId)) {
    logger().warn_out(
        "Received response of %lu bytes with more than %lu JSON values and no "
        "request id, dropped",
        bytes, limit);
    return;
  }
  logger().warn_out(
      "Received response of %lu bytes with more than %lu JSON values for request "
      "id %08x, refused",
      bytes, limit, requestId);
  connection->onResponseRefused(requestId);
}

// ---------------------------------------------------------------------------
// Connection

CorvantaTcpConnection::CorvantaTcpConnection()
    : pending_(nubo::system::util::randomFirstRequestId(), kRequestExpiryMs),
      connectionState_(StateConnecting),
      connectRequested_(false),
      connectCompleted_(false),
      lastErrorFinal_(false),
      clock_(&monotonicMilliseconds),
      nextSweepAt_(pending_.nextSweepAt()),
      maxFrameSize_(kDefaultMaxFrameSize),
      replyPace_(boost::make_shared<nubo::system::util::ReplyPace>()) {}

CorvantaTcpConnection::~CorvantaTcpConnection() {
  // Nothing is called back from here: the owner is going away.
  connectCallback_.clear();
  std::vector<Context> dropped;
  pending_.takeAll(dropped);
}

void CorvantaTcpConnection::asyncConnect(const std::string& host, int port,
                                         const ConnectCallback& callback) {
  bool refused = false;
  {
    boost::lock_guard<boost::mutex> guard(connectionLock_);
    if (connectRequested_) {
      refused = true;
    } else {
      connectRequested_ = true;
      connectCallback_ = callback;
      connect(host, port);
    }
  }
  if (refused && callback) callback(make_error_code(Error::AlreadyConnected));
}

void CorvantaTcpConnection::asyncRequest(const boost::shared_ptr<CorvantaTcpRequest>& request,
                                         const Callback& callback) {
  Context context;
  context.request = request;
  context.callback = callback;
  performRequest(context);
}

void CorvantaTcpConnection::asyncRequest(const std::string& command, const Json::Value& arguments,
                                         const ResultCallback& callback) {
  const boost::shared_ptr<CorvantaTcpRequest> request =
      boost::make_shared<CorvantaTcpRequest>(command);
  request->setArguments(arguments);
  asyncRequest(request, Callback([callback](const boost::system::error_code& error,
                                            const CorvantaTcpRequest& sent,
                                            const CorvantaTcpResponse& response) {
                 completeResult(callback, error, sent, response);
               }));
}

void CorvantaTcpConnection::performRequest(const Context& request) {
  if (!request.request) {
    if (request.callback) {
      request.callback(make_error_code(Error::InvalidArguments), CorvantaTcpRequest(std::string()),
                       CorvantaTcpResponse());
    }
    return;
  }
  std::vector<Context> expired;
  bool failed = false;
  bool send = false;
  bool alone = true;
  std::uint32_t requestId = 0;
  boost::system::error_code error;
  {
    boost::lock_guard<boost::mutex> guard(connectionLock_);
    if (connectionState_ == StateFailed) {
      failed = true;
      error = lastError_;
    } else {
      send = connectionState_ == StateConnected;
      const std::uint64_t now = send ? clock_() : 0;
      if (send && pending_.sweepDue(now)) pending_.takeExpired(now, expired);
      alone = pending_.size() == 0;
      requestId = pending_.add(request, send, now);
      nextSweepAt_ = pending_.nextSweepAt();
    }
  }
  // The pace only for a request that has the connection to itself: behind
  // other replies it waits for the input/output thread, which a spinning
  // waiter would only take processor time from.
  if (alone) nubo::system::util::ReplyPace::offer(replyPace_);
  if (failed) {
    if (request.callback) request.callback(error, *request.request, CorvantaTcpResponse());
    return;
  }
  if (send) sendRequest(requestId, *request.request);
  completeAll_(expired, make_error_code(Error::RequestTimeout));
}

void CorvantaTcpConnection::sendRequest(std::uint32_t requestId,
                                        const CorvantaTcpRequest& request) {
  queueRequest_(requestId, request);
  writeQueued_();
}

void CorvantaTcpConnection::queueRequest_(std::uint32_t requestId,
                                          const CorvantaTcpRequest& request) {
  Json::Value value(Json::objectValue);
  value["command"] = request.getCommand();
  value["args"] = request.getArguments();
  value["request_id"] = Json::Value(static_cast<Json::UInt>(requestId));
  std::string text = Json::FastWriter().write(value);
  if (logs(nubo::system::util::LogLevelDebug)) {
    logger().debug_out("Sending request: %s", loggedRequestText(value, text).c_str());
  }
  text.append("\r\n\r\n", 4);
  boost::lock_guard<boost::mutex> guard(transmitLock_);
  pendingBuffer_.insert(pendingBuffer_.end(), text.begin(), text.end());
}

void CorvantaTcpConnection::completeAll_(const std::vector<Context>& contexts,
                                         const boost::system::error_code& error) {
  if (contexts.empty()) return;
  const CorvantaTcpResponse empty;
  for (std::size_t i = 0; i < contexts.size(); ++i) {
    if (!contexts[i].callback) continue;
    try {
      contexts[i].callback(error, *contexts[i].request, empty);
    } catch (const std::exception& e) {
      logger().warn_out("Request callback failed: %s", e.what());
    } catch (...) {
      logger().warn_out("Request callback failed: %s", "unknown exception");
    }
  }
}

void CorvantaTcpConnection::expireRequests() {
  // Compared without the lock: most receives find nothing due.
  const std::uint64_t now = clock_();
  if (now < nextSweepAt_.load()) return;
  std::vector<Context> expired;
  {
    boost::lock_guard<boost::mutex> guard(connectionLock_);
    pending_.takeExpired(now, expired);
    nextSweepAt_ = pending_.nextSweepAt();
  }
  completeAll_(expired, make_error_code(Error::RequestTimeout));
}

void CorvantaTcpConnection::onConnected() {
  ConnectCallback callback;
  boost::system::error_code error;
  bool failed = false;
  {
    boost::lock_guard<boost::mutex> guard(connectionLock_);
    if (connectionState_ == StateFailed) {
      // Failed before the socket came up (abortAll from outside).
      failed = true;
      error = lastError_;
    } else {
      // Queued in the table's order, and on the wire before the connect
      // callback runs.
      std::vector<CorvantaTcpPendingTable::Written> written;
      pending_.markAllSent(clock_(), written);
      nextSweepAt_ = pending_.nextSweepAt();
      for (std::size_t i = 0; i < written.size(); ++i) {
        queueRequest_(written[i].first, *written[i].second);
      }
      connectionState_ = StateConnected;
      error = boost::system::error_code();
    }
    if (connectRequested_ && !connectCompleted_) {
      connectCompleted_ = true;
      callback = connectCallback_;
    }
  }
  if (failed) stop();
  writeQueued_();
  if (callback) callback(error);
}

void CorvantaTcpConnection::onConnectionFailure(const boost::system::error_code& error) {
  ConnectCallback callback;
  {
    boost::lock_guard<boost::mutex> guard(connectionLock_);
    if (connectRequested_ && !connectCompleted_) {
      connectCompleted_ = true;
      callback = connectCallback_;
    }
  }
  std::exception_ptr thrown;
  if (callback) {
    try {
      callback(error);
    } catch (...) {
      thrown = std::current_exception();
    }
  }
  abortAll(error);
  if (thrown) std::rethrow_exception(thrown);
}

void CorvantaTcpConnection::onCommunicationFailure(const boost::system::error_code& error) {
  abortAll(error);
}

void CorvantaTcpConnection::onConnectionLost() { abortAll(make_error_code(Error::ConnectionLost)); }

void CorvantaTcpConnection::abortAll(const boost::system::error_code& error) {
  std::vector<Context> pending;
  {
    boost::lock_guard<boost::mutex> guard(connectionLock_);
    connectionState_ = StateFailed;
    if (!lastErrorFinal_) lastError_ = error;
    pending_.takeAll(pending);
    nextSweepAt_ = pending_.nextSweepAt();
  }
  completeAll_(pending, error);
}

void CorvantaTcpConnection::failConnection(const boost::system::error_code& error) {
  {
    boost::lock_guard<boost::mutex> guard(connectionLock_);
    if (connectionState_ != StateFailed) {
      lastError_ = error;
      lastErrorFinal_ = true;
    }
  }
  stop();
  try {
    onConnectionFailure(error);
  } catch (...) {
    logger().warn_out("Connect callback failed: %s", whatOf(std::current_exception()));
  }
}

void CorvantaTcpConnection::onResponseReceived(const Json::Value& reply) {
  completeReply_(reply, false);
}

void CorvantaTcpConnection::onResponseReceived(Json::Value&& reply) { completeReply_(reply, true); }

void CorvantaTcpConnection::completeReply_(const Json::Value& reply, bool movable) {
  unsigned int requestId = 0;
  if (!readResponseEnvelope(reply, requestId)) {
    logger().warn_out("Received illegal response: %s", styled(reply).c_str());
    return;
  }
  Context context;
  bool found = false;
  {
    boost::lock_guard<boost::mutex> guard(connectionLock_);
    found = pending_.take(requestId, context);
  }
  if (!found) {
    logger().warn_out("Request context with request id %08x not found, the raw response is: %s",
                      requestId, styled(reply).c_str());
    return;
  }
  // The reply is complete here; only its "result" is carried on, moved out
  // of a reply that nobody reads after this.
  CorvantaTcpResponse response;
  response.setRequestId(requestId);
  const Json::Value& result = json::member(reply, "result");
  if (movable) {
    response.setBody(std::move(const_cast<Json::Value&>(result)));
  } else {
    response.setBody(result);
  }
  const boost::system::error_code error = protocolError(resultCode(response.getBody()));
  if (context.callback) context.callback(error, *context.request, response);
}

void CorvantaTcpConnection::onResponseRefused(unsigned int requestId) {
  Context context;
  bool found = false;
  {
    boost::lock_guard<boost::mutex> guard(connectionLock_);
    found = pending_.take(requestId, context);
  }
  if (!found) {
    logger().warn_out("Request context with request id %08x not found", requestId);
    return;
  }
  CorvantaTcpResponse response;
  response.setRequestId(requestId);
  if (context.callback) {
    context.callback(make_error_code(Error::ParseInvalid), *context.request, response);
  }
}

int CorvantaTcpConnection::resultCode(const Json::Value& body) {
  if (!body.isObject()) return 0;
  if (!json::hasMember(body, "codestr") || !json::hasMember(body, "code")) return 0;
  if (!isZeroCode(json::member(body, "code"))) return 0;
  std::string text;
  try {
    text = json::toString(json::member(body, "codestr"));
  } catch (const std::exception&) {
    return -1;  // not text: names no known outcome
  }
  if (text == "done") return 0;
  if (text == "unauthorized") return valueOf(Error::UnauthorizedRequest);
  if (text == "path_find_fail") return valueOf(Error::PathFindFail);
  if (text == "unsupported_command") return valueOf(Error::UnsupportedCommand);
  if (text == "invalid_arguments") return valueOf(Error::InvalidArguments);
  if (text == "out_of_resource") return valueOf(Error::OutOfResource);
  if (text == "operation_fail") return valueOf(Error::OperationFail);
  return -1;
}

void CorvantaTcpConnection::setClock(const Clock& clock) {
  boost::lock_guard<boost::mutex> guard(connectionLock_);
  clock_ = clock ? clock : Clock(&monotonicMilliseconds);
}

void CorvantaTcpConnection::setMaxFrameSize(std::size_t bytes) { maxFrameSize_ = bytes; }

std::size_t CorvantaTcpConnection::maxFrameSize() const { return maxFrameSize_; }

}}}  // namespace nubo::robot_platforms::detail
