/*
 * Forwards the sweep operations through implAs_ with the sweep interface, so a handle over a plain
 * move throws here although its MoveAction operations still work.
 */
#include "features/actions/sweep_move_action.h"

namespace nubo { namespace actions {

using detail::SweepMoveActionImpl;
using nubo::features::location_provider::Map;
using nubo::features::location_provider::MapType;

SweepMoveAction::SweepMoveAction() {}

SweepMoveAction::SweepMoveAction(const boost::shared_ptr<SweepMoveActionImpl>& impl)
    : MoveAction(impl) {}

SweepMoveAction::~SweepMoveAction() {}

void SweepMoveAction::pause() { implAs_<SweepMoveActionImpl>()->pause(); }

void SweepMoveAction::resume() { implAs_<SweepMoveActionImpl>()->resume(); }

// Neither the sweep nor the move interface declares getStage(); the call reaches the one inherited
// from ActionImpl.
std::string SweepMoveAction::getStage() { return implAs_<SweepMoveActionImpl>()->getStage(); }

std::vector<MapType> SweepMoveAction::getAvailableSweepMaps() {
  return implAs_<SweepMoveActionImpl>()->getAvailableSweepMaps();
}

Map SweepMoveAction::getSweepMap(MapType type, Rectangle area) {
  return implAs_<SweepMoveActionImpl>()->getSweepMap(type, area);
}

SweepMoveAction::Rectangle SweepMoveAction::getSweepMapArea(MapType type) {
  return implAs_<SweepMoveActionImpl>()->getSweepMapArea(type);
}

// Hides MoveAction::getRunTime(), which still runs when the call is made through a MoveAction
// reference and accepts any move implementation; both end in the same virtual function of
// MoveActionImpl.
std::int32_t SweepMoveAction::getRunTime() { return implAs_<SweepMoveActionImpl>()->getRunTime(); }

std::int32_t SweepMoveAction::getSweepTime() {
  return implAs_<SweepMoveActionImpl>()->getSweepTime();
}

float SweepMoveAction::getSweepArea() { return implAs_<SweepMoveActionImpl>()->getSweepArea(); }

}}  // namespace nubo::actions
