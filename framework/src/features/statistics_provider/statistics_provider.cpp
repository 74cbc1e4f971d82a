#include "features/statistics_provider/statistics_provider.h"

namespace nubo { namespace features {

using detail::StatisticsProviderImpl;

StatisticsProvider::StatisticsProvider(const boost::shared_ptr<StatisticsProviderImpl>& impl)
    : Feature(impl) {}

StatisticsProvider::~StatisticsProvider() {}

std::int32_t StatisticsProvider::getSweepTimeMs() {
  return implAs_<StatisticsProviderImpl>()->getSweepTimeMs();
}

double StatisticsProvider::getOdometry() {
  return implAs_<StatisticsProviderImpl>()->getOdometry();
}

double StatisticsProvider::getSystemRunningTime() {
  return implAs_<StatisticsProviderImpl>()->getSystemRunningTime();
}

}}  // namespace nubo::features
