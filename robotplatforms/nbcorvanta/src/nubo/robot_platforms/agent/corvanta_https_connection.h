#ifndef NUBO_ROBOT_PLATFORMS_AGENT_CORVANTA_HTTPS_CONNECTION_H
#define NUBO_ROBOT_PLATFORMS_AGENT_CORVANTA_HTTPS_CONNECTION_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <boost/chrono/system_clocks.hpp>
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/system/error_code.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/unordered_map.hpp>

#include "nubo/robot_platforms/agent/corvanta_https_message.h"
#include "system/util/https_engine.h"

namespace nubo { namespace robot_platforms { namespace detail {

class CorvantaHttpsConnectionHandler;

typedef nubo::system::util::HttpsClient<CorvantaHttpsConnectionHandler> CorvantaHttpsEngine;

// The engine's handler: passes each finished transfer to the connection that
// ran it (nothing happens for an engine that is not a connection).
class CorvantaHttpsConnectionHandler {
public:
  CorvantaHttpsConnectionHandler() {}
  void receiveComplete(boost::shared_ptr<CorvantaHttpsEngine> client, unsigned int id,
                       std::string& statusLine, std::vector<std::string>& headerLines,
                       std::vector<unsigned char>& body);
};

// The request layer of an agent connection, which is also its transfer
// engine: it keeps the robot's host and port, numbers the requests, keeps the
// pending ones, turns each request object into a transfer (URL, header lines,
// body) and each finished transfer back into one call of the request's
// callback, with the success code of the "corvanta" category and the response
// (status line, headers, body). A transfer that produced no response completes
// with an empty status line, which the response decoders report as "connection
// fail". Each transfer ends at its request's deadline (its socket closed, what
// it had received freed): a request still without a response then completes
// with error 5 (request timeout) of the "corvanta" category and an empty
// response.
//
// Threads: asyncRequest() runs on the requesting thread, completions on the
// engine's worker thread, except those of requests made after stop() and of
// transfers still in flight when stop() runs, which complete at once on the
// thread that sends or stops (a request made after stop() completes before
// asyncRequest() returns). The connection's mutex guards the counter, the
// pending map and the endpoint; it is never held while the engine is called or
// a callback runs, so a callback may start new requests.
//
// The connection is owned by a boost::shared_ptr (the engine's rule), is given
// its endpoint by asyncConnect(), started by start() and ended by stop().
class CorvantaHttpsConnection : public CorvantaHttpsEngine {
public:
  typedef boost::function<void(const boost::system::error_code&, const CorvantaHttpsRequest&,
                               const CorvantaHttpsResponse&)>
      Callback;
  typedef boost::chrono::steady_clock::time_point TimePoint;

  static const unsigned long kDefaultTimeoutMs = 60000;

  // One pending request.
  struct Context {
    Context();
    unsigned int id;
    boost::shared_ptr<CorvantaHttpsRequest> request;
    boost::shared_ptr<CorvantaHttpsResponse> response;
    TimePoint started;
    TimePoint deadline;  // its transfer ends then at the latest
    Callback callback;
  };

  // Verifying, with the library-wide certificate-authority path
  // (defaultCaPath()).
  CorvantaHttpsConnection();
  // Verifying, with `caPath` (empty: libcurl's own certificate store).
  explicit CorvantaHttpsConnection(const std::string& caPath);
  ~CorvantaHttpsConnection() override;

  // The certificate-authority file that connections built from now on
  // trust: the path given to setDefaultCaPath, or else the value of the
  // environment variable kCaPathEnvironment, read each time a connection is
  // built (an Android application sets it with android.system.Os.setenv
  // before it connects); empty (the default, also for an empty variable)
  // means libcurl's own certificate store. clearDefaultCaPath goes back to
  // the environment. Safe from any thread.
  static const char* const kCaPathEnvironment;  // "NBSDK_CA_PATH"
  static void setDefaultCaPath(const std::string& caPath);
  static void clearDefaultCaPath();
  static std::string defaultCaPath();

  // Stores host and port (a second call replaces both); opens and sends
  // nothing.
  void asyncConnect(const std::string& host, int port);
  std::string host() const;
  int port() const;

  // Sends the request and calls the callback once, when it has ended. The
  // time-out sets the request's deadline, at which its transfer ends.
  // Returns the request's identifier.
  // A null request completes at once, before the call returns, as "no
  // response" (and gives 0).
  // An exception from the engine leaves the request forgotten (never called
  // back) and passes on.
  unsigned int asyncRequest(const boost::shared_ptr<CorvantaHttpsRequest>& request,
                            unsigned long timeoutMs, const Callback& callback);
  unsigned int asyncRequest(const boost::shared_ptr<CorvantaHttpsRequest>& request,
                            const Callback& callback);

  // Completes every pending request with `error` and an empty response.
  void abortAll(const boost::system::error_code& error);

  // One finished transfer (from the handler): completes the pending request of
  // that identifier; an unknown identifier is logged and dropped.
  void onResponseReceived(unsigned int id, const std::string& statusLine,
                          const std::vector<std::string>& headerLines,
                          const std::vector<unsigned char>& body);

  // The number of requests sent and not yet completed.
  std::size_t pendingCount() const;

  // The URL of a resource: host, then ":" and the port when it is greater
  // than 0, then the resource path unchanged.
  static std::string makeUrl(const std::string& host, int port, const std::string& resource);
  // One line per header, in map order: name, ": ", the text or the integer in
  // decimal.
  static std::vector<std::string> makeHeaderLines(const HttpHeaderMap& headers);
  // The header map of response header lines: each line split at its first
  // colon, one blank after it dropped; a line without a colon is both name and
  // value; a later line replaces an earlier one of the same name.
  static HttpHeaderMap parseHeaderLines(const std::vector<std::string>& headerLines);

private:
  friend class CorvantaHttpsConnectionHandler;

  void init_();
  // onResponseReceived() without copying the body.
  void takeResponse_(unsigned int id, const std::string& statusLine,
                     const std::vector<std::string>& headerLines,
                     std::vector<unsigned char>&& body);
  unsigned int performRequest_(const Context& context);
  void sendRequest_(const Context& context);

  mutable boost::mutex connectionLock_;
  std::uint32_t nextRequestId_;
  boost::unordered_map<unsigned int, Context> pending_;
  std::string host_;
  int port_;
};

}}}  // namespace nubo::robot_platforms::detail

#endif
