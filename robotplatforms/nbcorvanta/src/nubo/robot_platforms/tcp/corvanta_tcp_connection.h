#ifndef NUBO_ROBOT_PLATFORMS_TCP_CORVANTA_TCP_CONNECTION_H
#define NUBO_ROBOT_PLATFORMS_TCP_CORVANTA_TCP_CONNECTION_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/system/error_code.hpp>
#include <boost/thread/mutex.hpp>
#include <json/json.h>

#include "nubo/robot_platforms/tcp/corvanta_tcp_frame_buffer.h"
#include "nubo/robot_platforms/tcp/corvanta_tcp_message.h"
#include "nubo/robot_platforms/tcp/corvanta_tcp_pending_table.h"
#include "system/util/reply_pace.h"
#include "system/util/tcp_client.h"

namespace nubo { namespace robot_platforms { namespace detail {

class CorvantaTcpConnectionHandler;
class CorvantaTcpConnection;

// The receive buffer of a controller connection.
const std::size_t kCorvantaTcpReceiveBufferSize = 1024000;

typedef nubo::system::util::TcpClient<CorvantaTcpConnectionHandler, kCorvantaTcpReceiveBufferSize>
    CorvantaTcpClientEngine;

// The event handler of a controller connection: cuts the received bytes into
// frames, parses each as JSON and hands it to the connection, and turns the
// engine's failure events into failures of the connection. Nothing escapes it
// onto the input/output thread: an error inside it fails the connection.
class CorvantaTcpConnectionHandler : public CorvantaTcpClientEngine::EmptyTcpClientHandler {
public:
  void onHostResolveFailure(const CorvantaTcpClientEngine::client_pointer& client,
                            const boost::system::error_code& error) override;
  void onConnected(const CorvantaTcpClientEngine::client_pointer& client,
                   CorvantaTcpClientEngine::endpoint_iterator endpoint) override;
  void onConnectionFailure(const CorvantaTcpClientEngine::client_pointer& client,
                           const boost::system::error_code& error) override;
  void onSendError(const CorvantaTcpClientEngine::client_pointer& client,
                   const boost::system::error_code& error) override;
  void onReceiveError(const CorvantaTcpClientEngine::client_pointer& client,
                      const boost::system::error_code& error) override;
  void onReceiveComplete(const CorvantaTcpClientEngine::client_pointer& client,
                         const std::uint8_t* data, unsigned int size) override;
  void onConnectionClosed(const CorvantaTcpClientEngine::client_pointer& client) override;

private:
  void parseBuffer(const boost::shared_ptr<CorvantaTcpConnection>& connection,
                   const std::uint8_t* data, unsigned int size);
  void onResponseReceived(const boost::shared_ptr<CorvantaTcpConnection>& connection,
                          const std::string& frame);

  CorvantaTcpFrameBuffer buffer_;
};

// The controller connection: the TCP engine plus the request layer. It
// numbers requests, keeps the pending ones, writes each as compact JSON
// followed by CR LF CR LF, matches replies by "request_id" and completes
// every request exactly once through its callback.
//
// Callbacks never run while a lock of the connection or the engine is held.
// They run on the input/output thread, except for a second asyncConnect and
// for a request made after the connection failed (or without a request
// object), which complete on the calling thread before the call returns.
//
// Beyond the protocol itself:
//   - a frame longer than maxFrameSize() (64 MiB by default) fails the
//     connection: every pending request completes with error 3 ("connection
//     lost") of the protocol category, later requests too, and the socket is
//     closed;
//   - a frame of more JSON values than the guarded parse takes
//     (json::jsonValueLimit(), json_helpers.h) is not parsed: the request
//     its top-level "request_id" names completes with error 9 ("parse
//     invalid"), and a frame naming none is dropped, both with a warning
//     that gives its size instead of its text;
//   - a request still unanswered kRequestExpiryMs after it was written is
//     completed with error 5 ("request timeout") and forgotten; when the
//     connection writes a request or receives bytes, the table is swept if
//     a request may have expired by then (a comparison with the oldest
//     written request's expiry, not a walk of the table);
//   - an error inside the input/output handlers (a failed socket option, a
//     callback that throws, memory exhaustion) fails the connection the same
//     way, with the socket option's error or error 3.
//
// A request holds connectionLock_ only to take its identifier and enter the
// table. Its text is written outside the lock, appended to the engine's
// outgoing bytes under the transmit lock alone, and the caller that finds no
// write in flight writes what is queued itself, without any lock and without
// blocking (the engine's writeQueued_), so that in the common case a request
// costs the input/output thread nothing but its reply.
//
// The connection offers its reply pace (ReplyPace) to the blocking wait of
// every request made while no other is pending on it, so that a caller whose
// reply is near finds it without parking and the input/output thread
// completes it without a wake-up.
class CorvantaTcpConnection : public CorvantaTcpClientEngine {
public:
  typedef CorvantaTcpPendingRequest::Callback Callback;
  typedef boost::function<void(const boost::system::error_code&)> ConnectCallback;
  // The error code and the reply's "result" (null when no reply came).
  typedef boost::function<void(const boost::system::error_code&, const Json::Value&)>
      ResultCallback;
  // The milliseconds of a monotonic clock.
  typedef boost::function<std::uint64_t()> Clock;

  static const std::uint64_t kRequestExpiryMs = 60000;
  static const std::size_t kDefaultMaxFrameSize = 64u * 1024u * 1024u;

  // One pending request.
  typedef CorvantaTcpPendingRequest Context;

  CorvantaTcpConnection();
  // Discards the connect callback and the pending requests without calling
  // them, then stops the engine and waits for its thread.
  ~CorvantaTcpConnection() override;

  // Starts connecting; completes the callback later with success or the
  // failure. A second call on the same connection completes its callback at
  // once with error 2 ("already connected").
  void asyncConnect(const std::string& host, int port, const ConnectCallback& callback);

  // Records the request and writes it, now or once connected; completes it at
  // once with the stored error when the connection has failed.
  void asyncRequest(const boost::shared_ptr<CorvantaTcpRequest>& request, const Callback& callback);
  // The same for a command and its arguments, completed with the error code
  // and the reply's "result".
  void asyncRequest(const std::string& command, const Json::Value& arguments,
                    const ResultCallback& callback);

  // Fails the connection and completes every pending request with `error`.
  void abortAll(const boost::system::error_code& error);

  // Events from the handler.
  void onConnected();
  void onConnectionFailure(const boost::system::error_code& error);
  void onCommunicationFailure(const boost::system::error_code& error);
  void onConnectionLost();
  void onResponseReceived(const Json::Value& reply);
  // The same for a reply that is no longer needed: its "result" is moved
  // into the response instead of copied.
  void onResponseReceived(Json::Value&& reply);
  // A reply to the request that was refused unparsed: the request, when
  // still pending, completes with error 9 ("parse invalid") and an empty
  // response.
  void onResponseRefused(unsigned int requestId);

  // Fails the connection on an error of its own making: the error becomes the
  // stored error for good, the connect callback (if still due) and every
  // pending request complete with it, and the socket is closed.
  void failConnection(const boost::system::error_code& error);

  // Completes with error 5 every request written at least kRequestExpiryMs
  // ago and still unanswered.
  void expireRequests();

  // The clock that times pending requests; the monotonic clock by default.
  // Set before connecting: the input/output thread reads it without a lock.
  void setClock(const Clock& clock);
  void setMaxFrameSize(std::size_t bytes);
  std::size_t maxFrameSize() const;

  // The result code of a reply body: 0 unless the body is an object with
  // "code" reading as 0 and a "codestr", which then names the code.
  static int resultCode(const Json::Value& body);

private:
  void performRequest(const Context& context);
  // Writes the request with the identifier: its text is made and queued
  // without connectionLock_, then written (writeQueued_).
  void sendRequest(std::uint32_t requestId, const CorvantaTcpRequest& request);
  // Appends the request's frame to the engine's outgoing bytes.
  void queueRequest_(std::uint32_t requestId, const CorvantaTcpRequest& request);
  // The lookup and completion of a reply read from `reply`, which is left
  // untouched unless `movable`.
  void completeReply_(const Json::Value& reply, bool movable);
  static void completeAll_(const std::vector<Context>& contexts,
                           const boost::system::error_code& error);

  enum ConnectionState { StateConnecting, StateConnected, StateFailed };

  boost::mutex connectionLock_;
  CorvantaTcpPendingTable pending_;
  ConnectCallback connectCallback_;
  ConnectionState connectionState_;
  boost::system::error_code lastError_;

  bool connectRequested_;
  bool connectCompleted_;
  bool lastErrorFinal_;
  Clock clock_;
  // pending_.nextSweepAt(), for the input/output thread to compare with
  // without taking connectionLock_; written under it.
  std::atomic<std::uint64_t> nextSweepAt_;
  std::atomic<std::size_t> maxFrameSize_;
  // How fast this connection's replies come, for the waits on them.
  const boost::shared_ptr<nubo::system::util::ReplyPace> replyPace_;
};

}}}  // namespace nubo::robot_platforms::detail

#endif
