#ifndef NUBO_FEATURES_ACTIONS_SWEEP_MOVE_ACTION_H
#define NUBO_FEATURES_ACTIONS_SWEEP_MOVE_ACTION_H

#include <cstdint>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "features/actions/move_action.h"
#include "features/actions/sweep_move_action_impl.h"
#include "features/location_provider/map.h"
#include "features/location_provider/map_types.h"

namespace nubo { namespace actions {

// Handle of the action of a sweep. Every operation of MoveAction is
// available; the operations below forward to SweepMoveActionImpl, and a call
// through an empty handle or one over a plain move action throws
// OperationFailException.
class SweepMoveAction : public MoveAction {
public:
  typedef detail::SweepMoveActionImpl interface_type;
  typedef detail::SweepMoveActionImpl::Rectangle Rectangle;

  // An empty handle.
  SweepMoveAction();
  SweepMoveAction(const boost::shared_ptr<detail::SweepMoveActionImpl>& impl);
  SweepMoveAction(const SweepMoveAction& other) = default;
  SweepMoveAction& operator=(const SweepMoveAction& other) = default;
  ~SweepMoveAction();

  void pause();
  void resume();
  // The action's stage; offered on the sweep handle only.
  std::string getStage();
  std::vector<nubo::features::location_provider::MapType> getAvailableSweepMaps();
  nubo::features::location_provider::Map getSweepMap(
      nubo::features::location_provider::MapType type, Rectangle area);
  Rectangle getSweepMapArea(nubo::features::location_provider::MapType type);
  // The same answer as MoveAction::getRunTime(), but requires a sweep
  // implementation.
  std::int32_t getRunTime();
  std::int32_t getSweepTime();
  float getSweepArea();
};

}}  // namespace nubo::actions

#endif
