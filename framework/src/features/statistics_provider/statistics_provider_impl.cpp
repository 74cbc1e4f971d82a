#include "features/statistics_provider/statistics_provider_impl.h"

namespace nubo { namespace features { namespace detail {

StatisticsProviderImpl::StatisticsProviderImpl() {}

StatisticsProviderImpl::~StatisticsProviderImpl() {}

std::string StatisticsProviderImpl::featureId() { return "nubo.features.statistics_provider"; }

std::string StatisticsProviderImpl::description() {
  return "Statistics provider provides robot statistics data";
}

std::vector<std::string> StatisticsProviderImpl::dependencies() {
  return std::vector<std::string>();
}

}}}  // namespace nubo::features::detail
