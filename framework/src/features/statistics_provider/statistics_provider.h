#ifndef NUBO_FEATURES_STATISTICS_PROVIDER_STATISTICS_PROVIDER_H
#define NUBO_FEATURES_STATISTICS_PROVIDER_STATISTICS_PROVIDER_H

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "core/feature.h"
#include "features/statistics_provider/statistics_provider_impl.h"

namespace nubo { namespace features {

// Handle of the statistics provider. Each operation forwards to the
// implementation; a call through an empty handle, or one whose
// implementation is of another kind, throws OperationFailException.
class StatisticsProvider : public nubo::core::Feature {
public:
  typedef detail::StatisticsProviderImpl interface_type;

  StatisticsProvider() {}
  StatisticsProvider(const boost::shared_ptr<detail::StatisticsProviderImpl>& impl);
  StatisticsProvider(const StatisticsProvider& other) = default;
  StatisticsProvider& operator=(const StatisticsProvider& other) = default;
  ~StatisticsProvider();

  std::int32_t getSweepTimeMs();
  double getOdometry();
  double getSystemRunningTime();
};

}}  // namespace nubo::features

#endif
