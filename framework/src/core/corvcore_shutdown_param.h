#ifndef NUBO_CORE_CORVCORE_SHUTDOWN_PARAM_H
#define NUBO_CORE_CORVCORE_SHUTDOWN_PARAM_H

#include <cstdint>

namespace nubo { namespace core {

// Parameter of the core shutdown request: after how many minutes the core
// restarts.
class CorvcoreShutdownParam {
public:
  CorvcoreShutdownParam() : restartTimeIntervalMinute_(0) {}

  std::uint32_t restartTimeIntervalMinute() const { return restartTimeIntervalMinute_; }
  std::uint32_t& restartTimeIntervalMinute() { return restartTimeIntervalMinute_; }

private:
  std::uint32_t restartTimeIntervalMinute_;
};

}}  // namespace nubo::core

#endif
