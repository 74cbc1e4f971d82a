/*
 * Checks how the factory turns an action identity (type, name, id) into an action handle, and how
 * a handle is turned back into an identity. A table of identities drives the first test, which
 * looks at the implementation class behind the handle, the name and id it reports and the requests
 * it sends. The next tests go from handle to identity and build again from the result, and the
 * last one queries the empty implementation directly. A recording transport stands in for the
 * robot, so a test can also assert that nothing was sent.
 */
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "features/actions/move_action.h"
#include "features/actions/sweep_move_action.h"
#include "features/platform_objects.h"
#include "nubo/robot_platforms/corvanta_action_factory.h"
#include "nubo/robot_platforms/corvanta_empty_action_impl.h"
#include "nubo/robot_platforms/corvanta_move_action_impl.h"
#include "nubo/robot_platforms/corvanta_sweep_action_impl.h"
#include "recording_transport.h"

namespace {

using nubo::actions::MoveAction;
using nubo::actions::SweepMoveAction;
using nubo::robot_platforms::OperationFailException;
using nubo::robot_platforms::detail::CorvantaActionFactory;
using nubo::robot_platforms::detail::CorvantaEmptyActionImpl;
using nubo::robot_platforms::detail::CorvantaMoveActionImpl;
using nubo::robot_platforms::detail::CorvantaSweepActionImpl;
using nubo::robot_platforms::detail::objects::MoveActionInfo;
using nubo::testing::RecordingTransport;

// What the factory must build.
enum class Built { Nothing, Empty, Move, Sweep };

// One identity and the action it must give. For example, type 2 with the name "MoveAction" and id
// 12 must give a move implementation that calls itself "RotateAction".
struct FactoryCase {
  const char* name;
  int type;
  const char* identityName;
  unsigned int id;
  Built built;
  // Compared in the Move and Sweep rows; the other two outcomes have their own fixed expectations.
  const char* actionName;  // the built action's name
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const FactoryCase& c, std::ostream* os) { *os << c.name; }

// The row names become test name suffixes, so they must be unique and hold only letters, digits
// and underscores.
const std::vector<FactoryCase> kFactoryCases = {
    // The type decides; the identity's own name plays no part.
    {"type0NamedMoveAction", 0, "MoveAction", 5, Built::Empty, ""},
    {"type0Unnamed", 0, "", 0, Built::Empty, ""},
    {"type1", 1, "", 11, Built::Move, "MoveAction"},
    {"type2NamedMoveAction", 2, "MoveAction", 12, Built::Move, "RotateAction"},
    {"type3", 3, "", 13, Built::Move, "BackHomeAction"},
    {"type4Unnamed", 4, "", 14, Built::Sweep, "SweepAction"},
    {"type5", 5, "SweepAction", 15, Built::Sweep, "SweepSpotAction"},
    {"type6", 6, "", 16, Built::Move, "KeypointsMoveAction"},
    {"type7", 7, "", 17, Built::Move, "RecoverLocalizationAction"},
    {"type9Unnamed", 9, "", 19, Built::Sweep, "SweepFollowPathAction"},
    {"type10", 10, "MoveAction", 20, Built::Sweep, "SweepRegionAction"},
    // Type 8 and types outside the table: the name decides.
    {"type8NamedSweepAction", 8, "SweepAction", 21, Built::Sweep, "SweepAction"},
    {"type8NamedMoveAction", 8, "MoveAction", 22, Built::Move, "MoveAction"},
    {"type8NamedSweepSpotAction", 8, "SweepSpotAction", 23, Built::Move, "SweepSpotAction"},
    {"type8NamedOther", 8, "DanceAction", 24, Built::Move, "DanceAction"},
    {"type8Unnamed", 8, "", 25, Built::Nothing, ""},
    {"type11NamedSweepAction", 11, "SweepAction", 26, Built::Sweep, "SweepAction"},
    {"type11Unnamed", 11, "", 27, Built::Nothing, ""},
    {"typeMinus1Named", -1, "JumpAction", 28, Built::Move, "JumpAction"},
    {"typeMinus1Unnamed", -1, "", 29, Built::Nothing, ""},
    // An id of 0 marks the action empty, yet its requests are sent.
    {"type4WithId0", 4, "", 0, Built::Sweep, "SweepAction"},
    // Ids beyond the signed range travel as the robot gave them.
    {"type1WithLargeId", 1, "", 0xFFFFFFF0u, Built::Move, "MoveAction"},
};

class ActionFactoryTest : public ::testing::TestWithParam<FactoryCase> {
protected:
  // GoogleTest makes a new fixture per row, so the recorded calls start at none and an exact count
  // is meaningful.
  boost::shared_ptr<RecordingTransport> transport = boost::make_shared<RecordingTransport>();
};

TEST_P(ActionFactoryTest, BuildsTheActionOfTheIdentity) {
  const FactoryCase& c = GetParam();
  MoveAction action = CorvantaActionFactory::constructAction(
      transport, MoveActionInfo(123456789ull, c.id, c.identityName, c.type));
  // The cast is tried for every outcome, even a handle without implementation, and judged after
  // the switch.
  SweepMoveAction sweep = nubo::core::detail::action_caster<SweepMoveAction>::cast(action);
  const auto& impl = action.getImpl();

  switch (c.built) {
    case Built::Nothing:
      EXPECT_FALSE(impl);
      EXPECT_TRUE(action.isEmpty());
      try {
        action.getStatus();
        // Reached when getStatus returns instead of throwing; ADD_FAILURE records this and lets
        // the test go on.
        ADD_FAILURE() << "a handle without implementation answered";
      } catch (const OperationFailException& e) {
        EXPECT_EQ("empty handle", e.getMessage());
      }
      EXPECT_THROW(action.getActionName(), OperationFailException);
      break;
    case Built::Empty:
      EXPECT_TRUE(boost::dynamic_pointer_cast<CorvantaEmptyActionImpl>(impl));
      EXPECT_TRUE(action.isEmpty());
      // The identity's id is not carried over: the row type0NamedMoveAction passes 5 and still
      // expects 0.
      EXPECT_EQ(0, action.getActionId());
      EXPECT_EQ("", action.getActionName());
      EXPECT_EQ(nubo::core::ActionStatusFinished, action.getStatus());
      break;
    case Built::Move:
    case Built::Sweep: {
      if (c.built == Built::Sweep) {
        EXPECT_TRUE(boost::dynamic_pointer_cast<CorvantaSweepActionImpl>(impl));
      } else {
        // This cast would also accept a class derived from the move implementation; the sweep
        // check after the switch is what rules out a sweep.
        EXPECT_TRUE(boost::dynamic_pointer_cast<CorvantaMoveActionImpl>(impl));
      }
      EXPECT_EQ(c.id == 0, action.isEmpty());
      // The handle reports a signed id, so 0xFFFFFFF0 reads as -16 here.
      EXPECT_EQ(static_cast<std::int32_t>(c.id), action.getActionId());
      EXPECT_EQ(c.actionName, action.getActionName());
      // The action queries the robot over the factory's client, by its id.
      transport->setReply("asyncGetStatus", nubo::core::ActionStatusRunning);
      // Running differs from the Finished an empty action answers, so the value must come from the
      // prepared reply.
      EXPECT_EQ(nubo::core::ActionStatusRunning, action.getStatus());
      // ASSERT ends the test here, before lastCall looks for a call that was not recorded.
      ASSERT_EQ(1u, transport->callCount("asyncGetStatus"));
      // The argument is read as unsigned: 0xFFFFFFF0 must be sent as it came, although getActionId
      // shows -16.
      EXPECT_EQ(c.id, transport->lastCall("asyncGetStatus").value<unsigned int>(0));
      break;
    }
  }
  // Only a sweep narrows to a sweep action, over the same implementation.
  EXPECT_EQ(c.built == Built::Sweep, static_cast<bool>(sweep.getImpl()));
  if (c.built == Built::Sweep) {
    EXPECT_EQ(impl, sweep.getImpl());
  }
  if (c.built != Built::Move && c.built != Built::Sweep) {
    EXPECT_TRUE(transport->calls().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(EveryType, ActionFactoryTest, ::testing::ValuesIn(kFactoryCases),
                         [](const ::testing::TestParamInfo<FactoryCase>& info) {
                           return std::string(info.param.name);
                         });

// The identity of an action rebuilt from its handle, and built again.
TEST(ActionFactoryInfoTest, RebuildsTheIdentityFromTheName) {
  const auto transport = boost::make_shared<RecordingTransport>();
  // rebuiltType differs from type where the name has to carry the kind: 6 and 7 come back as 8.
  // Type 7 builds "RecoverLocalizationAction", is rebuilt as 8 with that name, and 8 with that
  // name gives a move action again.
  struct Case {
    int type;
    const char* name;
    unsigned int id;
    int rebuiltType;
  };
  const Case cases[] = {
      {1, "", 31, 1},          {2, "", 32, 2},
      {3, "", 33, 3},          {4, "", 34, 4},
      {5, "", 35, 5},          {10, "", 36, 10},
      {9, "", 37, 9},          {6, "", 7, 8},
      {7, "", 38, 8},          {8, "DanceAction", 39, 8},
      {1, "", 0xFFFFFFF0u, 1},
  };
  for (const Case& c : cases) {
    // Type 1 occurs twice, so its two rows share the same trace text.
    SCOPED_TRACE(c.type);
    MoveAction action =
        CorvantaActionFactory::constructAction(transport, MoveActionInfo(0, c.id, c.name, c.type));
    // Taken from the action, because most rows leave the identity's name blank and the type
    // supplies it.
    const std::string name = action.getActionName();
    const MoveActionInfo info = CorvantaActionFactory::constructMoveActionInfo(action);
    EXPECT_EQ(c.id, info.id);
    EXPECT_EQ(name, info.action_name);
    EXPECT_EQ(c.rebuiltType, info.action_type);
    // Built again, the identity gives an action of the same kind and name.
    MoveAction again = CorvantaActionFactory::constructAction(transport, info);
    EXPECT_EQ(name, again.getActionName());
    EXPECT_EQ(
        static_cast<bool>(boost::dynamic_pointer_cast<CorvantaSweepActionImpl>(action.getImpl())),
        static_cast<bool>(boost::dynamic_pointer_cast<CorvantaSweepActionImpl>(again.getImpl())));
  }
  EXPECT_TRUE(transport->calls().empty());
}

TEST(ActionFactoryInfoTest, EmptyActionAndMissingImplementation) {
  const auto transport = boost::make_shared<RecordingTransport>();
  // Rebuilding from a handle without implementation gives a zero identity, while asking such a
  // handle for its status throws.
  const MoveActionInfo none = CorvantaActionFactory::constructMoveActionInfo(MoveAction());
  EXPECT_EQ(0u, none.id);
  EXPECT_EQ("", none.action_name);
  EXPECT_EQ(0, none.action_type);

  const MoveActionInfo empty = CorvantaActionFactory::constructMoveActionInfo(
      CorvantaActionFactory::constructAction(transport, MoveActionInfo(0, 9, "MoveAction", 0)));
  EXPECT_EQ(0u, empty.id);
  EXPECT_EQ("", empty.action_name);
  // Type 0 does not survive the round trip. The result is type 8 without a name, for which the
  // factory builds no implementation (see the row type8Unnamed).
  EXPECT_EQ(8, empty.action_type);
  EXPECT_TRUE(transport->calls().empty());
}

// The empty action answers every query with its constant and sends nothing.
TEST(EmptyActionTest, AnswersConstantsWithoutARequest) {
  const auto transport = boost::make_shared<RecordingTransport>();
  const auto impl = boost::make_shared<CorvantaEmptyActionImpl>(transport);
  MoveAction action(impl);
  EXPECT_EQ(nubo::core::ActionStatusFinished, impl->getStatus());
  EXPECT_EQ(nubo::core::ActionStatusFinished, action.waitUntilDone());
  EXPECT_EQ("ActionComplete", impl->getStage());
  EXPECT_EQ(0.0, action.getProgress());
  action.cancel();
  EXPECT_TRUE(impl->isEmpty());
  EXPECT_TRUE(action.isEmpty());
  EXPECT_EQ(0, action.getActionId());
  EXPECT_EQ("", action.getActionName());
  EXPECT_EQ("", action.getReason());
  EXPECT_TRUE(action.getRemainingPath().getPoints().empty());
  EXPECT_TRUE(action.getRemainingMilestones().getPoints().empty());
  EXPECT_EQ(0, action.getRunTime());
  EXPECT_TRUE(transport->calls().empty());
  // It keeps the client alive for its own life.
  EXPECT_EQ(2, transport.use_count());
}

}  // namespace
