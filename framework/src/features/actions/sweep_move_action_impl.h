#ifndef NUBO_FEATURES_ACTIONS_SWEEP_MOVE_ACTION_IMPL_H
#define NUBO_FEATURES_ACTIONS_SWEEP_MOVE_ACTION_IMPL_H

#include <cstdint>
#include <vector>

#include <Eigen/Core>

#include "core/rectangle.h"
#include "features/actions/move_action_impl.h"
#include "features/location_provider/map.h"
#include "features/location_provider/map_types.h"

namespace nubo { namespace actions { namespace detail {

// Implementation interface of the action of a sweep: a move that can also be
// paused and resumed and reports its sweep map, time and area.
class SweepMoveActionImpl : public MoveActionImpl {
public:
  typedef nubo::core::detail::_Rectangle<Eigen::Matrix<float, 2, 1, 0, 2, 1> > Rectangle;

  SweepMoveActionImpl();
  virtual ~SweepMoveActionImpl();

  virtual void pause() = 0;
  virtual void resume() = 0;
  // The map types of the sweep map that the robot offers.
  virtual std::vector<nubo::features::location_provider::MapType> getAvailableSweepMaps() = 0;
  // The sweep map of that type within the area.
  virtual nubo::features::location_provider::Map getSweepMap(
      nubo::features::location_provider::MapType type, Rectangle area) = 0;
  // The area that the sweep map of that type covers.
  virtual Rectangle getSweepMapArea(nubo::features::location_provider::MapType type) = 0;
  virtual std::int32_t getSweepTime() = 0;
  virtual float getSweepArea() = 0;
};

}}}  // namespace nubo::actions::detail

#endif
