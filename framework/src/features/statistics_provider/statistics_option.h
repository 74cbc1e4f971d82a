#ifndef NUBO_FEATURES_STATISTICS_PROVIDER_STATISTICS_OPTION_H
#define NUBO_FEATURES_STATISTICS_PROVIDER_STATISTICS_OPTION_H

#include <cstdint>

namespace nubo { namespace features { namespace statistics_provider {

// The figure that a statistics request asks for; travels as its integer
// value in the request argument "option".
enum StatisticsOption : std::int32_t {
  StatisticsOptionSweepTime = 0,
  StatisticsOptionOdometry = 1,
  StatisticsOptionSystemRunningTime = 2
};

}}}  // namespace nubo::features::statistics_provider

#endif
