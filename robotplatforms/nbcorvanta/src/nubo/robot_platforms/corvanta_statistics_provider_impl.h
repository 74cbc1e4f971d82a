#ifndef NUBO_ROBOT_PLATFORMS_CORVANTA_STATISTICS_PROVIDER_IMPL_H
#define NUBO_ROBOT_PLATFORMS_CORVANTA_STATISTICS_PROVIDER_IMPL_H

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "features/statistics_provider/statistics_provider_impl.h"
#include "nubo/robot_platforms/tcp/corvanta_async_client.h"

namespace nubo { namespace robot_platforms { namespace detail {

// The statistics feature of a platform over its transport client. Each
// figure is one statistics request whose option selects it (0 sweep time,
// 1 odometry, 2 system running time), awaited on the calling thread for the
// request time-out.
//
// The robot answers with a bare JSON value that is converted here: null is 0,
// a boolean 0 or 1, a number itself (a real cut toward zero for the sweep
// time). A string, an array, an object, or a sweep time outside the int range
// is no figure: ParseInvalidException "parse invalid". Request failures throw
// the error handler's exceptions.
//
// No state besides the client; operations may run on several threads at once.
class CorvantaStatisticsProviderImpl : public nubo::features::detail::StatisticsProviderImpl {
public:
  // How long each request is awaited, in milliseconds.
  static constexpr int kRequestTimeoutMs = 30000;

  // Keeps the client; sends nothing. An empty client pointer:
  // InvalidArgumentsException "no transport client".
  explicit CorvantaStatisticsProviderImpl(boost::shared_ptr<CorvantaAsyncClient> client,
                                          int timeoutMs = kRequestTimeoutMs);
  ~CorvantaStatisticsProviderImpl() override;

  // Do nothing; true.
  bool initialize() override;
  bool finalize() override;

  std::int32_t getSweepTimeMs() override;
  double getOdometry() override;
  double getSystemRunningTime() override;

private:
  Json::Value statistics_(nubo::features::statistics_provider::StatisticsOption option) const;

  const boost::shared_ptr<CorvantaAsyncClient> client_;
  const int timeoutMs_;
};

}}}  // namespace nubo::robot_platforms::detail

#endif
