/*
 * Maps action identities to action handles and back through two tables, one from type to
 * implementation and name, the other from name to type. Building a handle asks the type first and
 * turns to the identity's name only when the type settles nothing. A name outside the second table
 * gets type 8, which leads back to that fallback, so the name survives the round trip.
 */
#include "nubo/robot_platforms/corvanta_action_factory.h"

#include <string>
#include <utility>

#include <boost/make_shared.hpp>

#include "nubo/robot_platforms/corvanta_core_platform.h"
#include "nubo/robot_platforms/corvanta_empty_action_impl.h"
#include "nubo/robot_platforms/corvanta_move_action_impl.h"
#include "nubo/robot_platforms/corvanta_sweep_action_impl.h"
#include "nubo/robot_platforms/tcp/corvanta_tcp_client.h"

namespace nubo { namespace robot_platforms { namespace detail {

using nubo::actions::MoveAction;
using nubo::actions::detail::MoveActionImpl;

namespace {

// ByName is an interim answer: constructAction turns it into Move or Sweep, or returns early,
// before it picks a class.
enum class ActionKind { Empty, Move, Sweep, ByName };

struct TypeRule {
  ActionKind kind;
  // Points to a string literal, so a rule can be copied and returned freely; empty for Empty and
  // ByName.
  const char* name;
};

// What an action type decides, by the table of CorvantaActionFactory.
TypeRule ruleOfType(int type) {
  switch (type) {
    case 0:
      return {ActionKind::Empty, ""};
    case 1:
      return {ActionKind::Move, "MoveAction"};
    case 2:
      return {ActionKind::Move, "RotateAction"};
    case 3:
      return {ActionKind::Move, "BackHomeAction"};
    case 4:
      return {ActionKind::Sweep, "SweepAction"};
    case 5:
      return {ActionKind::Sweep, "SweepSpotAction"};
    case 6:
      return {ActionKind::Move, "KeypointsMoveAction"};
    case 7:
      return {ActionKind::Move, "RecoverLocalizationAction"};
    case 9:
      return {ActionKind::Sweep, "SweepFollowPathAction"};
    case 10:
      return {ActionKind::Sweep, "SweepRegionAction"};
    default:
      return {ActionKind::ByName, ""};
  }
}

// The type of an action name, tested in this order.
int typeOfName(const std::string& name) {
  static const struct {
    const char* name;
    int type;
  } kNames[] = {{"RotateAction", 2},    {"BackHomeAction", 3},     {"SweepAction", 4},
                {"SweepSpotAction", 5}, {"SweepRegionAction", 10}, {"SweepFollowPathAction", 9},
                {"MoveAction", 1}};
  for (const auto& entry : kNames) {
    if (name == entry.name) {
      return entry.type;
    }
  }
  // "KeypointsMoveAction" and "RecoverLocalizationAction" end here too; type 8 rebuilds them by
  // name as move actions, the same kind that types 6 and 7 give.
  return 8;
}

}  // namespace

MoveAction CorvantaActionFactory::constructAction(boost::shared_ptr<CorvantaAsyncClient> client,
                                                  const objects::MoveActionInfo& info,
                                                  const CorvantaRequestTiming& timing) {
  const TypeRule rule = ruleOfType(info.action_type);
  ActionKind kind = rule.kind;
  std::string name = rule.name;
  if (kind == ActionKind::ByName) {
    if (info.action_name.empty()) {
      return MoveAction();
    }
    // Compares the whole name: "SweepSpotAction" gives a sweep under type 5 but a move action
    // under type 8.
    kind = info.action_name == "SweepAction" ? ActionKind::Sweep : ActionKind::Move;
    name = info.action_name;
  }
  boost::shared_ptr<MoveActionImpl> impl;
  switch (kind) {
    case ActionKind::Empty:
      impl = boost::make_shared<CorvantaEmptyActionImpl>(std::move(client));
      break;
    case ActionKind::Sweep:
      impl = boost::make_shared<CorvantaSweepActionImpl>(std::move(client), info.id, name, timing);
      break;
    // Only Move arrives here, ByName being resolved above. A single branch runs, so the client is
    // moved from once.
    default:
      impl = boost::make_shared<CorvantaMoveActionImpl>(std::move(client), info.id, name, timing);
      break;
  }
  return MoveAction(impl);
}

objects::MoveActionInfo CorvantaActionFactory::constructMoveActionInfo(MoveAction action) {
  objects::MoveActionInfo info;
  // Has to come first, because the getters below throw on a handle without implementation.
  if (!action.getImpl()) {
    return info;  // id 0, no name, type 0
  }
  info.id = static_cast<unsigned int>(action.getActionId());
  info.action_name = action.getActionName();
  info.action_type = typeOfName(info.action_name);
  return info;
}

MoveAction CorvantaActionFactory::constructAction(CorvantaCorePlatform platform,
                                                  const objects::MoveActionInfo& info) {
  // Passes no timing, so the requests wait by a default CorvantaRequestTiming.
  return constructAction(platform.getTcpClient(), info);
}

}}}  // namespace nubo::robot_platforms::detail
