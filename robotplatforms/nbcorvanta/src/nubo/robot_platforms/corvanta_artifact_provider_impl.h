#ifndef NUBO_ROBOT_PLATFORMS_CORVANTA_ARTIFACT_PROVIDER_IMPL_H
#define NUBO_ROBOT_PLATFORMS_CORVANTA_ARTIFACT_PROVIDER_IMPL_H

#include <vector>

#include <boost/shared_ptr.hpp>

#include "core/line.h"
#include "features/artifact_provider/artifact_provider_impl.h"
#include "features/artifact_provider/artifact_usage.h"
#include "nubo/robot_platforms/tcp/corvanta_async_client.h"

namespace nubo { namespace robot_platforms { namespace detail {

// The artifact feature of a platform over its transport client: the line
// artifacts the robot keeps on its map, virtual walls (usage 0) and virtual
// tracks (usage 1).
//
// Each operation is one request on the client with the caller's arguments
// unchanged (an empty list too), awaited on the calling thread for the
// request time-out; a bool result is the robot's answer. Nothing is checked
// or caught: request failures throw the error handler's exceptions, and what
// the client throws while starting a request (the controller client's
// std::invalid_argument "value" for a usage without a wire form) passes
// through before anything is sent.
//
// No state besides the client; operations may run on several threads at once.
class CorvantaArtifactProviderImpl : public nubo::features::detail::ArtifactProviderImpl {
public:
  // How long each request is awaited, in milliseconds.
  static constexpr int kRequestTimeoutMs = 30000;

  // Keeps the client; sends nothing. An empty client pointer:
  // InvalidArgumentsException "no transport client".
  explicit CorvantaArtifactProviderImpl(boost::shared_ptr<CorvantaAsyncClient> client,
                                        int timeoutMs = kRequestTimeoutMs);
  ~CorvantaArtifactProviderImpl() override;

  // Do nothing; true.
  bool initialize() override;
  bool finalize() override;

  std::vector<nubo::core::Line> getLines(
      nubo::features::artifact_provider::ArtifactUsage usage) override;
  bool addLine(nubo::features::artifact_provider::ArtifactUsage usage,
               const nubo::core::Line& line) override;
  bool addLines(nubo::features::artifact_provider::ArtifactUsage usage,
                const std::vector<nubo::core::Line>& lines) override;
  bool removeLineById(nubo::features::artifact_provider::ArtifactUsage usage,
                      unsigned int id) override;
  bool clearLines(nubo::features::artifact_provider::ArtifactUsage usage) override;
  bool moveLine(nubo::features::artifact_provider::ArtifactUsage usage,
                const nubo::core::Line& line) override;
  bool moveLines(nubo::features::artifact_provider::ArtifactUsage usage,
                 const std::vector<nubo::core::Line>& lines) override;

private:
  const boost::shared_ptr<CorvantaAsyncClient> client_;
  const int timeoutMs_;
};

}}}  // namespace nubo::robot_platforms::detail

#endif
