#ifndef NUBO_ROBOT_PLATFORMS_SWEEP_STAGE_H
#define NUBO_ROBOT_PLATFORMS_SWEEP_STAGE_H

#include <string>

namespace nubo { namespace robot_platforms { namespace detail {

// The stage texts that the robot reports for a sweep action (getStage), for
// callers that compare with them.
struct SweepStage {
  static const std::string complete;        // "ActionComplete"
  static const std::string backHome;        // "SWEEP_BACKHOME"
  static const std::string begin;           // "SWEEP_BEGIN"
  static const std::string backToCharge;    // "SWEEP_BACKTOCHARGE"
  static const std::string sweeping;        // "SWEEP_SWEEPING"
  static const std::string relocalization;  // "SWEEP_RELOCALIZATION"
};

}}}  // namespace nubo::robot_platforms::detail

#endif
