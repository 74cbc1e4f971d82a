/*
 * Defines the stage texts as static std::string objects, built during static initialization, so
 * static initializers in other source files cannot count on them being ready.
 */
#include "nubo/robot_platforms/sweep_stage.h"

namespace nubo { namespace robot_platforms { namespace detail {

const std::string SweepStage::complete = "ActionComplete";
const std::string SweepStage::backHome = "SWEEP_BACKHOME";
const std::string SweepStage::begin = "SWEEP_BEGIN";
const std::string SweepStage::backToCharge = "SWEEP_BACKTOCHARGE";
const std::string SweepStage::sweeping = "SWEEP_SWEEPING";
const std::string SweepStage::relocalization = "SWEEP_RELOCALIZATION";

}}}  // namespace nubo::robot_platforms::detail
