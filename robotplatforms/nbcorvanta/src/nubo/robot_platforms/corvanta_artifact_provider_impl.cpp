/*
 * Turns the client's callback-style line requests into blocking calls. Each operation wraps one
 * asynchronous client method in a small starter function and gives it to awaitFor, which supplies
 * the completion callback and makes the calling thread wait for the result or an exception. The
 * client pointer and the time-out are the only state, both fixed at construction, so the
 * operations need no particular order among themselves.
 */
#include "nubo/robot_platforms/corvanta_artifact_provider_impl.h"

#include <utility>

#include "core/error_handler.h"
#include "nubo/robot_platforms/corvanta_request_timing.h"
#include "system/util/async_synchronizer.h"

namespace nubo { namespace robot_platforms { namespace detail {

namespace ap = nubo::features::artifact_provider;
using nubo::core::Line;
using nubo::system::util::awaitFor;

namespace {

// Completion callback shared by the six operations that change lines; getLines alone needs a
// callback that carries a list.
typedef Callback<bool>::type FlagCallback;

}  // namespace

// checkedClient runs while client_ is being initialised, so a finished object holds a client that
// the operations can dereference without testing it.
CorvantaArtifactProviderImpl::CorvantaArtifactProviderImpl(
    boost::shared_ptr<CorvantaAsyncClient> client, int timeoutMs)
    : client_(checkedClient(std::move(client))), timeoutMs_(timeoutMs) {}

CorvantaArtifactProviderImpl::~CorvantaArtifactProviderImpl() {}

bool CorvantaArtifactProviderImpl::initialize() { return true; }

bool CorvantaArtifactProviderImpl::finalize() { return true; }

std::vector<Line> CorvantaArtifactProviderImpl::getLines(ap::ArtifactUsage usage) {
  // The local copy lets the lambda capture the client itself; naming client_ inside it would
  // capture `this` instead. The starter therefore shares ownership of the client and does not
  // depend on this provider staying alive.
  const boost::shared_ptr<CorvantaAsyncClient> client = client_;
  return awaitFor<std::vector<Line>, CorvantaErrorHandler>(
      timeoutMs_, [client, usage](Callback<std::vector<Line> >::type callback) {
        client->asyncGetLines(usage, callback);
      });
}

bool CorvantaArtifactProviderImpl::addLine(ap::ArtifactUsage usage, const Line& line) {
  const boost::shared_ptr<CorvantaAsyncClient> client = client_;
  // The line is captured by value, so the starter owns its data and holds no reference to the
  // caller's argument.
  return awaitFor<bool, CorvantaErrorHandler>(timeoutMs_,
                                              [client, usage, line](FlagCallback callback) {
                                                client->asyncAddLine(usage, line, callback);
                                              });
}

bool CorvantaArtifactProviderImpl::addLines(ap::ArtifactUsage usage,
                                            const std::vector<Line>& lines) {
  const boost::shared_ptr<CorvantaAsyncClient> client = client_;
  // Copies the whole vector into the starter, a cost that grows with the list. The list then goes
  // out as one asyncAddLines request, not one request per line.
  return awaitFor<bool, CorvantaErrorHandler>(timeoutMs_,
                                              [client, usage, lines](FlagCallback callback) {
                                                client->asyncAddLines(usage, lines, callback);
                                              });
}

bool CorvantaArtifactProviderImpl::removeLineById(ap::ArtifactUsage usage, unsigned int id) {
  const boost::shared_ptr<CorvantaAsyncClient> client = client_;
  return awaitFor<bool, CorvantaErrorHandler>(timeoutMs_,
                                              [client, usage, id](FlagCallback callback) {
                                                client->asyncRemoveLineById(usage, id, callback);
                                              });
}

bool CorvantaArtifactProviderImpl::clearLines(ap::ArtifactUsage usage) {
  const boost::shared_ptr<CorvantaAsyncClient> client = client_;
  return awaitFor<bool, CorvantaErrorHandler>(timeoutMs_, [client, usage](FlagCallback callback) {
    client->asyncClearLines(usage, callback);
  });
}

bool CorvantaArtifactProviderImpl::moveLine(ap::ArtifactUsage usage, const Line& line) {
  const boost::shared_ptr<CorvantaAsyncClient> client = client_;
  // Only the line and its usage are passed; no target id travels beside them, so whatever
  // identifies the line to move must already be in `line`.
  return awaitFor<bool, CorvantaErrorHandler>(timeoutMs_,
                                              [client, usage, line](FlagCallback callback) {
                                                client->asyncMoveLine(usage, line, callback);
                                              });
}

bool CorvantaArtifactProviderImpl::moveLines(ap::ArtifactUsage usage,
                                             const std::vector<Line>& lines) {
  const boost::shared_ptr<CorvantaAsyncClient> client = client_;
  return awaitFor<bool, CorvantaErrorHandler>(timeoutMs_,
                                              [client, usage, lines](FlagCallback callback) {
                                                client->asyncMoveLines(usage, lines, callback);
                                              });
}

}}}  // namespace nubo::robot_platforms::detail
