#include <cstdint>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <gtest/gtest.h>

#include "core/action.h"
#include "core/exceptions.h"
#include "core/location.h"
#include "features/actions/move_action.h"
#include "features/actions/sweep_move_action.h"
#include "features/location_provider/bitmap_map.h"
#include "features/motion_planner/path.h"
#include "handle_forwarding.h"

namespace {

using nubo::actions::MoveAction;
using nubo::actions::SweepMoveAction;
using nubo::actions::detail::MoveActionImpl;
using nubo::actions::detail::SweepMoveActionImpl;
using nubo::core::Action;
using nubo::core::ActionStatus;
using nubo::core::Location;
using nubo::core::detail::action_caster;
using nubo::core::detail::ActionImpl;
using nubo::robot_platforms::OperationFailException;
using nubo::testing::expectForwarding;
using nubo::testing::expectRefused;
using nubo::testing::Row;

namespace lp = nubo::features::location_provider;
namespace mp = nubo::features::motion_planner;

typedef SweepMoveActionImpl::Rectangle Rectangle;

// Text forms of the values that cross the handles: a call reaching a fake is
// recorded as "op(arg,...)", and a handle's result is compared with the text
// of the value that the fake handed back. Maps and paths are shown by the
// address of their implementation, so a result that is not the very object
// the fake returned shows up.

std::string text(bool v) { return v ? "true" : "false"; }
std::string text(int v) { return std::to_string(v); }
std::string text(double v) {
  std::ostringstream out;
  out.precision(17);
  out << v;
  return out.str();
}
std::string text(float v) { return text(static_cast<double>(v)) + "f"; }
std::string text(const std::string& v) { return "'" + v + "'"; }
template <class E, class = typename std::enable_if<std::is_enum<E>::value>::type>
std::string text(E v) {
  return "#" + std::to_string(static_cast<long long>(v));
}
std::string address(const void* p) {
  std::ostringstream out;
  out << p;
  return out.str();
}
std::string text(const Rectangle& v) {
  return "rect(" + text(v.x()) + " " + text(v.y()) + " " + text(v.width()) + " " +
         text(v.height()) + ")";
}
std::string text(const lp::Map& v) { return "map@" + address(v.getImpl().get()); }
std::string text(const mp::Path& v) {
  std::string points;
  for (const Location& l : v.getPoints()) {
    points += "(" + text(l.x()) + " " + text(l.y()) + ")";
  }
  return "path@" + address(v.getImpl().get()) + points;
}
template <class T>
std::string text(const std::vector<T>& v) {
  std::string out = "[";
  for (const T& e : v) {
    out += text(e) + ";";
  }
  return out + "]";
}

template <class... A>
std::string call(const std::string& op, const A&... args) {
  std::string out;
  ((out += "," + text(args)), ...);
  return op + "(" + (out.empty() ? out : out.substr(1)) + ")";
}

// The fakes record calls and answers in the text forms above.
class Recorder : public nubo::testing::RecordingFake {
protected:
  template <class... A>
  void record(const std::string& op, const A&... args) {
    recordCall(call(op, args...));
  }
  template <class R>
  R give(const R& value) {
    answer = text(value);
    return value;
  }
  mp::Path aPath() const { return mp::Path(std::vector<Location>{Location(serial, 1, 0)}); }
};

// The operations of every action, over any action interface. A cancelled
// action reports itself stopped.
template <class Interface>
class RecordingActionOf : public Interface, public Recorder {
public:
  bool cancelled = false;

  ActionStatus getStatus() override {
    record("getStatus");
    return give(cancelled ? nubo::core::ActionStatusStopped
                          : static_cast<ActionStatus>(serial % 2));
  }
  std::string getStage() override {
    record("getStage");
    return give("stage " + std::to_string(serial));
  }
  double getProgress() override {
    record("getProgress");
    return give(serial / 8.0);
  }
  void cancel() override {
    record("cancel");
    cancelled = true;
    giveNothing();
  }
  ActionStatus waitUntilDone() override {
    record("waitUntilDone");
    return give(static_cast<ActionStatus>(serial % 6));
  }
  bool isEmpty() override {
    record("isEmpty");
    return give(aBool());
  }
  std::int32_t getActionId() override {
    record("getActionId");
    return give(anInt());
  }
  std::string getActionName() override {
    record("getActionName");
    return give("move " + std::to_string(serial));
  }
  std::string getReason() override {
    record("getReason");
    return give("reason " + std::to_string(serial));
  }
};

template <class Interface>
class RecordingMoveActionOf : public RecordingActionOf<Interface> {
public:
  mp::Path getRemainingPath() override {
    this->record("getRemainingPath");
    return this->give(this->aPath());
  }
  mp::Path getRemainingMilestones() override {
    this->record("getRemainingMilestones");
    return this->give(this->aPath());
  }
  std::int32_t getRunTime() override {
    this->record("getRunTime");
    return this->give(this->anInt());
  }
};

// An action of neither move kind.
typedef RecordingActionOf<ActionImpl> RecordingAction;
typedef RecordingMoveActionOf<MoveActionImpl> RecordingMoveAction;

class RecordingSweepAction : public RecordingMoveActionOf<SweepMoveActionImpl> {
public:
  void pause() override {
    record("pause");
    giveNothing();
  }
  void resume() override {
    record("resume");
    giveNothing();
  }
  std::vector<lp::MapType> getAvailableSweepMaps() override {
    record("getAvailableSweepMaps");
    return give(std::vector<lp::MapType>(serial % 3 + 1, lp::MapTypeBitmap8Bit));
  }
  lp::Map getSweepMap(lp::MapType type, Rectangle area) override {
    record("getSweepMap", type, area);
    return give(lp::Map(lp::BitmapMap::createMap()));
  }
  Rectangle getSweepMapArea(lp::MapType type) override {
    record("getSweepMapArea", type);
    return give(Rectangle(float(serial), -1.0f, 2.5f, 4.0f));
  }
  std::int32_t getSweepTime() override {
    record("getSweepTime");
    return give(anInt());
  }
  float getSweepArea() override {
    record("getSweepArea");
    return give(static_cast<float>(serial) + 0.25f);
  }
};

// A handle of type Handle that holds `impl`, an implementation of another
// kind, as a handle can after its Action part has been assigned.
template <class Handle, class Impl>
Handle handleOverOtherKind(const boost::shared_ptr<Impl>& impl) {
  Handle handle;
  static_cast<Action&>(handle) = Action(impl);
  return handle;
}

// The operations of the Action base, available on both handles.
template <class H>
std::vector<Row<H>> actionRows() {
  return {
      {call("getStatus"), [](H& h) { return text(h.getStatus()); }},
      {call("getProgress"), [](H& h) { return text(h.getProgress()); }},
      {call("cancel"), [](H& h) { return h.cancel(), std::string(); }},
      {call("waitUntilDone"), [](H& h) { return text(h.waitUntilDone()); }},
      {call("isEmpty"), [](H& h) { return text(h.isEmpty()); }},
      {call("getActionId"), [](H& h) { return text(h.getActionId()); }},
      {call("getActionName"), [](H& h) { return text(h.getActionName()); }},
      {call("getReason"), [](H& h) { return text(h.getReason()); }},
  };
}

std::vector<Row<MoveAction>> moveRows() {
  typedef MoveAction H;
  return {
      {call("getRemainingPath"), [](H& h) { return text(h.getRemainingPath()); }},
      {call("getRemainingMilestones"), [](H& h) { return text(h.getRemainingMilestones()); }},
      {call("getRunTime"), [](H& h) { return text(h.getRunTime()); }},
  };
}

std::vector<Row<SweepMoveAction>> sweepRows() {
  const Rectangle area(-1.5f, 2.0f, 10.0f, 0.5f);
  typedef SweepMoveAction H;
  return {
      {call("pause"), [](H& h) { return h.pause(), std::string(); }},
      {call("resume"), [](H& h) { return h.resume(), std::string(); }},
      {call("getStage"), [](H& h) { return text(h.getStage()); }},
      {call("getAvailableSweepMaps"), [](H& h) { return text(h.getAvailableSweepMaps()); }},
      {call("getSweepMap", lp::MapTypePoints, area),
       [=](H& h) { return text(h.getSweepMap(lp::MapTypePoints, area)); }},
      {call("getSweepMapArea", lp::MapTypePoints),
       [](H& h) { return text(h.getSweepMapArea(lp::MapTypePoints)); }},
      {call("getRunTime"), [](H& h) { return text(h.getRunTime()); }},
      {call("getSweepTime"), [](H& h) { return text(h.getSweepTime()); }},
      {call("getSweepArea"), [](H& h) { return text(h.getSweepArea()); }},
  };
}

TEST(ActionHandlesTest, MoveActionForwardsEachOperation) {
  const auto fake = boost::make_shared<RecordingMoveAction>();
  expectForwarding(moveRows(), MoveAction(fake), fake);
  expectForwarding(actionRows<MoveAction>(), MoveAction(fake), fake);
}

TEST(ActionHandlesTest, SweepMoveActionForwardsEachOperation) {
  const auto fake = boost::make_shared<RecordingSweepAction>();
  expectForwarding(sweepRows(), SweepMoveAction(fake), fake);
  expectForwarding(moveRows(), MoveAction(SweepMoveAction(fake)), fake);
  expectForwarding(actionRows<SweepMoveAction>(), SweepMoveAction(fake), fake);
}

TEST(ActionHandlesTest, EmptyHandlesAndHandlesOverAnotherKindRefuse) {
  expectRefused(moveRows(), MoveAction());
  expectRefused(sweepRows(), SweepMoveAction());

  const auto other = boost::make_shared<RecordingAction>();
  const auto plainMove = boost::make_shared<RecordingMoveAction>();
  expectRefused(moveRows(), handleOverOtherKind<MoveAction>(other), other.get());
  expectRefused(sweepRows(), handleOverOtherKind<SweepMoveAction>(plainMove), plainMove.get());

  // isEmpty alone answers without an implementation.
  EXPECT_TRUE(MoveAction().isEmpty());
  EXPECT_TRUE(SweepMoveAction().isEmpty());
}

TEST(ActionHandlesTest, RunTimeOfTheSweepHandleNeedsASweepImplementation) {
  const auto sweepImpl = boost::make_shared<RecordingSweepAction>();
  SweepMoveAction sweep(sweepImpl);
  MoveAction& asMove = sweep;
  const std::int32_t throughSweep = sweep.getRunTime();
  const std::int32_t throughMove = asMove.getRunTime();
  EXPECT_EQ(sweepImpl->calls, (std::vector<std::string>{"getRunTime()", "getRunTime()"}));
  EXPECT_EQ(text(throughMove), sweepImpl->answer);
  EXPECT_EQ(throughSweep + 10, throughMove);  // consecutive answers of the same operation

  // Over a plain move action, only the inherited operation reaches it.
  const auto moveImpl = boost::make_shared<RecordingMoveAction>();
  SweepMoveAction overMove = handleOverOtherKind<SweepMoveAction>(moveImpl);
  EXPECT_THROW(overMove.getRunTime(), OperationFailException);
  EXPECT_EQ(static_cast<MoveAction&>(overMove).getRunTime(), 13);
  EXPECT_EQ(moveImpl->calls, std::vector<std::string>{"getRunTime()"});
}

TEST(ActionHandlesTest, ActionCasterNarrowsOnlyToTheRightKind) {
  const auto sweepImpl = boost::make_shared<RecordingSweepAction>();
  const auto moveImpl = boost::make_shared<RecordingMoveAction>();
  const auto otherImpl = boost::make_shared<RecordingAction>();

  Action empty;
  MoveAction plainMove(moveImpl);
  MoveAction sweepAsMove(sweepImpl);
  Action other(otherImpl);

  // A plain move action is no sweep: the cast gives an empty handle.
  SweepMoveAction notASweep = action_caster<SweepMoveAction>::cast(plainMove);
  EXPECT_FALSE(notASweep.getImpl());
  EXPECT_TRUE(notASweep.isEmpty());
  EXPECT_FALSE(action_caster<SweepMoveAction>::cast(empty).getImpl());
  EXPECT_FALSE(action_caster<MoveAction>::cast(other).getImpl());

  // The narrowed handle shares the implementation: a cancel through one is
  // seen through the other.
  SweepMoveAction sweep = action_caster<SweepMoveAction>::cast(sweepAsMove);
  EXPECT_EQ(sweep.getImpl(), sweepAsMove.getImpl());
  sweep.cancel();
  EXPECT_EQ(sweepAsMove.getStatus(), nubo::core::ActionStatusStopped);

  MoveAction widened = action_caster<MoveAction>::cast(sweep);
  EXPECT_EQ(widened.getImpl(), sweep.getImpl());
  EXPECT_EQ(action_caster<MoveAction>::cast(plainMove).getImpl(), plainMove.getImpl());
}

}  // namespace
