#ifndef NUBO_FEATURES_STATISTICS_PROVIDER_STATISTICS_PROVIDER_IMPL_H
#define NUBO_FEATURES_STATISTICS_PROVIDER_STATISTICS_PROVIDER_IMPL_H

#include <cstdint>
#include <string>
#include <vector>

#include "core/feature_impl.h"

namespace nubo { namespace features { namespace detail {

// Implementation interface of the statistics provider, one per platform.
// Each figure is one request to the robot; a failed request throws, it is
// never reported as zero. Units are the robot's.
class StatisticsProviderImpl : public nubo::core::detail::FeatureImpl {
public:
  StatisticsProviderImpl();
  virtual ~StatisticsProviderImpl();

  // "nubo.features.statistics_provider"
  std::string featureId() override;
  // "Statistics provider provides robot statistics data"
  std::string description() override;
  // Empty.
  std::vector<std::string> dependencies() override;

  // The sweeping time in milliseconds.
  virtual std::int32_t getSweepTimeMs() = 0;
  // The distance travelled.
  virtual double getOdometry() = 0;
  // How long the robot's system has been running.
  virtual double getSystemRunningTime() = 0;
};

}}}  // namespace nubo::features::detail

#endif
