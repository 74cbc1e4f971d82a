#ifndef NUBO_ROBOT_PLATFORMS_CORVANTA_REQUEST_TIMING_H
#define NUBO_ROBOT_PLATFORMS_CORVANTA_REQUEST_TIMING_H

#include <boost/chrono/duration.hpp>
#include <boost/shared_ptr.hpp>

#include "core/error_handler.h"
#include "core/exceptions.h"
#include "nubo/robot_platforms/tcp/corvanta_async_client.h"
#include "system/util/async_synchronizer.h"

namespace nubo { namespace robot_platforms { namespace detail {

// How long the feature implementations, actions and the movement controller
// wait: the bound of each request's blocking wait and the pause between two
// status requests of an action's waitUntilDone. The defaults are the
// library's (30 s and 1 s); tests shorten them.
struct CorvantaRequestTiming {
  static constexpr int kDefaultRequestTimeoutMs = 30000;

  // A request not completed within this many milliseconds ends in
  // ConnectionTimeOutException "connection timeout".
  int requestTimeoutMs;
  // The pause between two status requests while waiting for an action.
  boost::chrono::milliseconds statusPollInterval;

  CorvantaRequestTiming() : requestTimeoutMs(kDefaultRequestTimeoutMs), statusPollInterval(1000) {}
  CorvantaRequestTiming(int requestTimeoutMs, boost::chrono::milliseconds statusPollInterval)
      : requestTimeoutMs(requestTimeoutMs), statusPollInterval(statusPollInterval) {}
};

// The transport client that an object making requests is built over;
// InvalidArgumentsException "no transport client" for an empty pointer, so
// such an object fails when it is built instead of on its first request.
inline boost::shared_ptr<CorvantaAsyncClient> checkedClient(
    boost::shared_ptr<CorvantaAsyncClient> client) {
  if (!client) {
    throw nubo::robot_platforms::InvalidArgumentsException("no transport client");
  }
  return client;
}

// Starts one transport operation and blocks until it completes or the
// timing's request time-out has passed; the completed value, or the
// exception that CorvantaErrorHandler makes of a failure or a time-out.
template <class T, class Operation>
typename nubo::system::util::detail::await_types_<T>::return_type awaitRequest(
    const CorvantaRequestTiming& timing, Operation operation) {
  return nubo::system::util::awaitFor<T, CorvantaErrorHandler>(timing.requestTimeoutMs, operation);
}

}}}  // namespace nubo::robot_platforms::detail

#endif
