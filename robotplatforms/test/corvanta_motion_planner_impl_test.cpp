/*
 * Exercises the plain and the sweep motion planner through tables of request rows, where a row
 * pairs a planner call with the client operation, the JSON arguments and the outcome it must
 * produce. A row's reply is canned, its lambda makes the call and checks the result, and an
 * optional last lambda inspects raw argument values that the JSON does not show. The rows for
 * general motion run against both planner classes, the sweep rows only against the sweep planner.
 * Separate tests then cover local answers, handle casting and an action that outlives its planner,
 * and the last ones repeat chosen calls over a TCP connection to a fake controller.
 */
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <gtest/gtest.h>
#include <json/json.h>

#include "features/actions/move_action.h"
#include "features/actions/sweep_move_action.h"
#include "features/motion_json.h"
#include "features/motion_planner/sweep_motion_planner.h"
#include "features/platform_objects.h"
#include "motion_feature_test_support.h"
#include "nubo/robot_platforms/corvanta_move_action_impl.h"
#include "nubo/robot_platforms/corvanta_motion_planner_impl.h"
#include "nubo/robot_platforms/corvanta_sweep_action_impl.h"
#include "nubo/robot_platforms/corvanta_sweep_motion_planner_impl.h"
#include "tcp_client_test_support.h"

namespace {

using nubo::actions::MoveAction;
using nubo::actions::SweepMoveAction;
using nubo::core::Direction;
using nubo::core::Location;
using nubo::core::Rotation;
using nubo::features::Region;
using nubo::features::detail::MotionPlannerImpl;
using nubo::features::detail::SweepMotionPlannerImpl;
using nubo::features::motion_planner::MoveOptions;
using nubo::features::motion_planner::Path;
using nubo::features::motion_planner::RecoverLocalizationOptions;
using nubo::features::motion_planner::RemotePathFinderResource;
using nubo::features::motion_planner::RemotePathFinderResult;
using nubo::robot_platforms::detail::CorvantaAsyncClient;
using nubo::robot_platforms::detail::CorvantaMotionPlannerImpl;
using nubo::robot_platforms::detail::CorvantaMoveActionImpl;
using nubo::robot_platforms::detail::CorvantaRequestTiming;
using nubo::robot_platforms::detail::CorvantaSweepActionImpl;
using nubo::robot_platforms::detail::CorvantaSweepMotionPlannerImpl;
using nubo::robot_platforms::detail::objects::MoveActionInfo;
using nubo::testing::compactJson;
using nubo::testing::jsonOf;
using nubo::testing::onlyArgumentsOf;
using nubo::testing::RecordedCall;
using nubo::testing::RecordingTransport;
using nubo::testing::Reply;
using nubo::testing::RequestRow;

typedef MotionPlannerImpl::Rectangle Rectangle;
namespace json = nubo::system::serialization::json;

// The coordinates are exact in binary floating point, so values parsed from the JSON text compare
// equal to these without a tolerance. Keep that property when changing them, and change the
// "[[1.0, 2.0], ...]" texts in the rows along with them.
const std::vector<Location> kTargets = {Location(1.0, 2.0, 0.5), Location(3.5, -4.25, 0.0)};
// Three different components, so that an exchange of two of them fails the comparison in
// passesRotation().
const Rotation kRotation(0.5, 0.25, -0.125);

// Options with flags beyond appending and milestone and a speed ratio.
MoveOptions preciseOptions() {
  MoveOptions options;
  // The flags are bits of one word, so they combine with OR; in JSON the same word appears as a
  // list of names.
  options.flags = nubo::features::motion_planner::MoveOptionFlagNoSmooth |
                  nubo::features::motion_planner::MoveOptionFlagPrecise;
  // Setting the ratio is what brings the "speed_ratio" key into the JSON; rows with default
  // options expect an object with "flags" alone.
  options.speed_ratio = 0.5;
  return options;
}
// The JSON form of preciseOptions(). It is pasted as text into larger arrays and objects, so it
// must stay one complete JSON object and must change together with that function.
const char* const kPreciseOptions = R"({"flags": ["no_smooth", "precise"], "speed_ratio": 0.5})";

// A reply that describes an action. With the empty default name the rows expect a name derived
// from the type: type 1 gives "MoveAction", type 2 "RotateAction", type 4 "SweepAction". No check
// in these tests reads the 99.
Reply actionReply(unsigned int id, int type, const char* name = "") {
  return Reply::success(MoveActionInfo(99, id, name, type));
}

// The action is a remote move action with that id and name.
void expectMoveAction(MoveAction action, unsigned int id, const std::string& name) {
  // The cast yields null for an implementation of another class, so this fails if the factory
  // picked the wrong kind of action.
  EXPECT_TRUE(boost::dynamic_pointer_cast<CorvantaMoveActionImpl>(action.getImpl()));
  // The handle reports a signed id while the rows use unsigned ones; the cast keeps the comparison
  // between equal types.
  EXPECT_EQ(static_cast<std::int32_t>(id), action.getActionId());
  EXPECT_EQ(name, action.getActionName());
}

// The JSON of argument text with `first` put in front.
Json::Value argumentsWith(const std::string& rest, const Json::Value& first) {
  // Serves arguments that exist as a JSON value rather than as text. With rest "[]" and a list of
  // two regions the result is [[region, region]]: one argument, which is itself a list.
  Json::Value array(Json::arrayValue);
  array.append(first);
  for (const Json::Value& v : jsonOf(rest)) array.append(v);
  return array;
}

// The recorded JSON shows a rotation as null, so the rotate rows need this look at the real value
// of argument 0 to notice a wrong rotation.
std::function<void(const RecordedCall&)> passesRotation() {
  return [](const RecordedCall& call) { EXPECT_EQ(kRotation, call.value<Rotation>(0)); };
}

// Checks the options object itself, in addition to its JSON. The index is the position of the
// options among the arguments: 1 in the rows here, after the locations or the direction.
std::function<void(const RecordedCall&)> passesOptionsWithoutSpeed(std::uint32_t flags,
                                                                   std::size_t index) {
  // The captures are copies because the returned function runs long after this call has ended.
  return [flags, index](const RecordedCall& call) {
    const MoveOptions options = call.value<MoveOptions>(index);
    EXPECT_EQ(flags, options.flags);
    // Must test false: calls that take no options leave the speed to the robot's side instead of
    // sending a ratio.
    EXPECT_FALSE(options.speed_ratio);
  };
}

// ---- The motion operations, on the plain and on the sweep planner -----------

std::vector<RequestRow<MotionPlannerImpl> > motionRows() {
  // Locations travel in JSON as pairs of x and y, so the 0.5 that the first target has for z is
  // missing here.
  const char* const targets = "[[1.0, 2.0], [3.5, -4.25]]";
  const std::string one = "[[1.0, 2.0]]";
  const Path path(kTargets);
  RemotePathFinderResource resource;
  // The resource appears as null in the expected JSON. This flag marks it, so that the row's last
  // lambda can recognise it in the recorded call.
  resource.map_is_update = true;
  RemotePathFinderResult found;
  // The result refers to the same path object, which lets the row compare implementations by
  // pointer.
  found.path = path;
  found.result_type = nubo::features::motion_planner::RemotePathFinderResultTypeSuccess;

  return nubo::testing::numberRows<MotionPlannerImpl>({
      // The two flags become the flag word 0 to 3, no speed ratio, yaw 0.
      {"moveToListPlain", "asyncMoveTo",
       jsonOf(std::string("[") + targets + R"(, {"flags": []}, 0.0])"), actionReply(11, 1),
       [](MotionPlannerImpl& p) {
         expectMoveAction(p.moveTo(kTargets, false, false), 11, "MoveAction");
       },
       passesOptionsWithoutSpeed(0, 1)},
      {"moveToListAppending", "asyncMoveTo",
       jsonOf(std::string("[") + targets + R"(, {"flags": ["appending"]}, 0.0])"),
       actionReply(12, 1),
       [](MotionPlannerImpl& p) {
         // Appending alone is bit 1 of the flag word. Together with the milestone row, which
         // expects 2, this catches two swapped bool parameters.
         expectMoveAction(p.moveTo(kTargets, true, false), 12, "MoveAction");
       },
       passesOptionsWithoutSpeed(1, 1)},
      {"moveToListMilestone", "asyncMoveTo",
       jsonOf(std::string("[") + targets + R"(, {"flags": ["milestone"]}, 0.0])"),
       actionReply(13, 6),
       [](MotionPlannerImpl& p) {
         // The action's name follows the robot's answer, not the requested flags: type 6 gives
         // "KeypointsMoveAction" here, while the next row also asks for milestones, is answered
         // with type 1 and expects "MoveAction".
         expectMoveAction(p.moveTo(kTargets, false, true), 13, "KeypointsMoveAction");
       },
       passesOptionsWithoutSpeed(2, 1)},
      {"moveToListAppendingMilestone", "asyncMoveTo",
       jsonOf(std::string("[") + targets + R"(, {"flags": ["appending", "milestone"]}, 0.0])"),
       actionReply(14, 1),
       [](MotionPlannerImpl& p) {
         // Both flags together give 1 | 2 = 3.
         expectMoveAction(p.moveTo(kTargets, true, true), 14, "MoveAction");
       },
       passesOptionsWithoutSpeed(3, 1)},
      // One location: a list of exactly one, the same flag word.
      {"moveToOneAppendingMilestone", "asyncMoveTo",
       jsonOf("[" + one + R"(, {"flags": ["appending", "milestone"]}, 0.0])"), actionReply(15, 1),
       [](MotionPlannerImpl& p) {
         expectMoveAction(p.moveTo(kTargets[0], true, true), 15, "MoveAction");
       },
       passesOptionsWithoutSpeed(3, 1)},
      {"moveToListWithOptions", "asyncMoveTo",
       jsonOf(std::string("[") + targets + ", " + kPreciseOptions + ", 1.5]"),
       actionReply(16, 8, "Curve"),
       [](MotionPlannerImpl& p) {
         // A name in the reply is kept as it is; the type is consulted for a name only when the
         // reply's name is empty. The yaw becomes the third argument.
         expectMoveAction(p.moveTo(kTargets, preciseOptions(), 1.5f), 16, "Curve");
       },
       [](const RecordedCall& call) {
         // The one check that the height survives up to the client: the JSON leaves it out, the
         // recorded vector still has 0.5 for the first target.
         EXPECT_EQ(kTargets, call.value<std::vector<Location> >(0));  // z as given
       }},
      {"moveToOneWithOptions", "asyncMoveTo",
       jsonOf("[" + one + ", " + kPreciseOptions + ", -0.75]"), actionReply(17, 1),
       [](MotionPlannerImpl& p) {
         // The yaw is a float that is compared with a number parsed from text, so it has to be
         // exact in binary. -0.75f is; 0.1f would widen to about 0.100000001 and differ from 0.1.
         expectMoveAction(p.moveTo(kTargets[0], preciseOptions(), -0.75f), 17, "MoveAction");
       }},
      {"moveByDirection", "asyncMoveBy", jsonOf(R"([3, {"flags": []}])"), actionReply(18, 1),
       [](MotionPlannerImpl& p) {
         // A direction travels as its number: TURN_LEFT is 3 here and BACKWARD is 1 in the next
         // row.
         expectMoveAction(p.moveBy(Direction(nubo::core::TURN_LEFT)), 18, "MoveAction");
       },
       passesOptionsWithoutSpeed(0, 1)},
      {"moveByDirectionWithOptions", "asyncMoveBy",
       jsonOf(std::string("[1, ") + kPreciseOptions + "]"), actionReply(19, 1),
       [](MotionPlannerImpl& p) {
         expectMoveAction(p.moveBy(Direction(nubo::core::BACKWARD), preciseOptions()), 19,
                          "MoveAction");
       }},
      {"moveByTheta", "asyncMoveByTheta", jsonOf(std::string("[0.25, ") + kPreciseOptions + "]"),
       actionReply(20, 1),
       [](MotionPlannerImpl& p) {
         // The float argument selects another overload of moveBy, which must use an operation of
         // its own instead of passing the angle off as a direction.
         expectMoveAction(p.moveBy(0.25f, preciseOptions()), 20, "MoveAction");
       }},
      {"rotateTo", "asyncRotateTo", jsonOf(R"([null, {"flags": []}])"), actionReply(21, 2),
       [](MotionPlannerImpl& p) { expectMoveAction(p.rotateTo(kRotation), 21, "RotateAction"); },
       passesRotation()},
      {"rotateToWithOptions", "asyncRotateTo",
       jsonOf(std::string("[null, ") + kPreciseOptions + "]"), actionReply(22, 2),
       [](MotionPlannerImpl& p) {
         // Options given by the caller replace the empty default ones, while the rotation still
         // goes first.
         expectMoveAction(p.rotateTo(kRotation, preciseOptions()), 22, "RotateAction");
       },
       passesRotation()},
      {"rotate", "asyncRotate", jsonOf(R"([null, {"flags": []}])"), actionReply(23, 2),
       [](MotionPlannerImpl& p) { expectMoveAction(p.rotate(kRotation), 23, "RotateAction"); },
       passesRotation()},
      {"rotateWithOptions", "asyncRotate", jsonOf(std::string("[null, ") + kPreciseOptions + "]"),
       actionReply(24, 2),
       [](MotionPlannerImpl& p) {
         // rotate and rotateTo send equal arguments and get equal action types, so the operation
         // name in the row is what tells a mix-up of the two.
         expectMoveAction(p.rotate(kRotation, preciseOptions()), 24, "RotateAction");
       },
       passesRotation()},
      {"recoverLocalization", "asyncRecoverLocalization",
       jsonOf(
           R"([{"x": -1.0, "y": -2.0, "width": 4.0, "height": 5.0}, {"max_recover_time": 5000}])"),
       actionReply(25, 7),
       [](MotionPlannerImpl& p) {
         // The last two numbers of the rectangle are width and height, not a second corner: (-1,
         // -2, 4, 5) is sent as "width": 4.0 and "height": 5.0. The 5000 arrives as
         // "max_recover_time".
         expectMoveAction(p.recoverLocalization(Rectangle(-1.0f, -2.0f, 4.0f, 5.0f),
                                                RecoverLocalizationOptions(5000)),
                          25, "RecoverLocalizationAction");
       }},
      // No action running: the factory's empty action, not an exception.
      {"getCurrentActionNone", "asyncGetCurrentAction", jsonOf("[]"), actionReply(0, 0),
       [](MotionPlannerImpl& p) {
         MoveAction action = p.getCurrentAction();
         // Having an implementation and being empty are separate matters. This handle has an
         // implementation whose id is 0; a failed narrowing to a sweep action, tested further
         // down, leaves no implementation at all.
         EXPECT_TRUE(action.getImpl());
         EXPECT_TRUE(action.isEmpty());
       }},
      {"getCurrentActionSweep", "asyncGetCurrentAction", jsonOf("[]"), actionReply(26, 4),
       [](MotionPlannerImpl& p) {
         MoveAction action = p.getCurrentAction();
         // Type 4 must produce the sweep class even when the plain planner asks, or the caller
         // could not narrow the action to a sweep handle later.
         EXPECT_TRUE(boost::dynamic_pointer_cast<CorvantaSweepActionImpl>(action.getImpl()));
         EXPECT_EQ("SweepAction", action.getActionName());
       }},
      {"searchPath", "asyncSearchPath", jsonOf(R"([{"x": 3.5, "y": -4.25}])"), Reply::success(path),
       [path](MotionPlannerImpl& p) {
         // Compares pointers, not points: the path from the reply must reach the caller as the
         // same object. That works because the recording transport hands over values without going
         // through JSON.
         EXPECT_EQ(path.getImpl(), p.searchPath(kTargets[1]).getImpl());
       }},
      {"searchPathByRemote", "asyncSearchPathByRemote",
       jsonOf(R"([{"x": 1.0, "y": 2.0}, {"x": 3.5, "y": -4.25}, null])"), Reply::success(found),
       [path, resource](MotionPlannerImpl& p) {
         // Both parts of the result are checked, as the planner has to hand on the result type
         // along with the path.
         const RemotePathFinderResult got =
             p.searchPathByRemote(kTargets[0], kTargets[1], resource);
         EXPECT_EQ(path.getImpl(), got.path.getImpl());
         EXPECT_EQ(nubo::features::motion_planner::RemotePathFinderResultTypeSuccess,
                   got.result_type);
       },
       [](const RecordedCall& call) {
         // Argument 2 is the resource, behind the start and the end location.
         EXPECT_TRUE(call.value<RemotePathFinderResource>(2).map_is_update);
       }},
      {"cancelRemotePathFinder", "asyncCancelRemotePathfinder", jsonOf("[]"), Reply::success(true),
       [](MotionPlannerImpl& p) { EXPECT_TRUE(p.cancelRemotePathFinder()); }},
      {"getRobotTrack", "asyncGetRobotTrack", jsonOf("[25]"), Reply::success(path),
       [path](MotionPlannerImpl& p) { EXPECT_EQ(path.getImpl(), p.getRobotTrack(25).getImpl()); }},
  });
}

// Selects the class under test when the rows are multiplied by the two planners.
enum class PlannerClass { Plain, Sweep };

// One row bound to one planner class. The name becomes part of the test's name, so it must be
// unique and consist of letters, digits and underscores.
struct MotionParam {
  RequestRow<MotionPlannerImpl> row;
  PlannerClass planner;
  std::string name;
};

// GoogleTest finds this through the parameter's namespace and prints the name in its messages;
// without it a failure would show the parameter as raw bytes.
void PrintTo(const MotionParam& p, std::ostream* os) { *os << p.name; }

// Builds the product of planner classes and rows. The prefix keeps names apart, since a row occurs
// once for either class: "rotate" becomes "Plain_rotate" and "Sweep_rotate".
std::vector<MotionParam> motionParams() {
  std::vector<MotionParam> params;
  for (const PlannerClass planner : {PlannerClass::Plain, PlannerClass::Sweep}) {
    for (const RequestRow<MotionPlannerImpl>& row : motionRows()) {
      params.push_back(
          {row, planner, (planner == PlannerClass::Plain ? "Plain_" : "Sweep_") + row.name});
    }
  }
  return params;
}

// The sweep planner makes exactly the requests of the plain planner.
class MotionPlannerRequestTest : public ::testing::TestWithParam<MotionParam> {};

TEST_P(MotionPlannerRequestTest, OneRequestAndItsOutcome) {
  const PlannerClass planner = GetParam().planner;
  // The helper receives a way to build the planner rather than a finished one, because it supplies
  // the client and the timing itself. The explicit return type is needed: the two branches return
  // pointers to different classes, from which no common type could be deduced.
  nubo::testing::runRequestRow<MotionPlannerImpl>(
      GetParam().row,
      [planner](const boost::shared_ptr<CorvantaAsyncClient>& client,
                const CorvantaRequestTiming& timing) -> boost::shared_ptr<MotionPlannerImpl> {
        if (planner == PlannerClass::Plain) {
          return boost::make_shared<CorvantaMotionPlannerImpl>(client, timing);
        }
        return boost::make_shared<CorvantaSweepMotionPlannerImpl>(client, timing);
      });
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, MotionPlannerRequestTest,
                         ::testing::ValuesIn(motionParams()),
                         [](const ::testing::TestParamInfo<MotionParam>& info) {
                           // Replaces GoogleTest's default numbering, so that a failing test names
                           // its planner and operation.
                           return info.param.name;
                         });

// ---- The sweep operations -------------------------------------------------------

Region aRegion(unsigned int id, const char* label) {
  // Only id and label vary, which is enough to tell regions apart in the checks; the remaining
  // fields get fixed values so that they take part in the serialized form.
  Region region;
  region.id = id;
  region.label = label;
  region.points[2] = Region::Vector2f(1.5f, 2.5f);
  region.rad = 0.5f;
  region.type = 2;
  region.number = 3;
  return region;
}

// Uses the library's own serializer for the expected side. The region rows therefore check which
// regions are sent and in what order, but not how the fields of a region are spelled in JSON.
Json::Value regionList(const std::vector<Region>& regions) {
  Json::Value list(Json::arrayValue);
  for (const Region& r : regions) list.append(json::Serializer<Region>::serialize(r));
  return list;
}

// Wraps a call that starts a sweep into the function a row needs: it makes the call, then checks
// the concrete class, the id and the name of the returned action.
std::function<void(SweepMotionPlannerImpl&)> expectsSweep(
    std::function<SweepMoveAction(SweepMotionPlannerImpl&)> call, unsigned int id,
    const std::string& name) {
  // Captured by value, since the row keeps this function after the arguments are gone.
  return [call, id, name](SweepMotionPlannerImpl& p) {
    SweepMoveAction action = call(p);
    EXPECT_TRUE(boost::dynamic_pointer_cast<CorvantaSweepActionImpl>(action.getImpl()));
    EXPECT_EQ(static_cast<std::int32_t>(id), action.getActionId());
    EXPECT_EQ(name, action.getActionName());
  };
}

std::vector<RequestRow<SweepMotionPlannerImpl> > sweepRows() {
  const Path path(kTargets);
  const Region first = aRegion(7, "kitchen");
  const Region second = aRegion(9, "hall");
  const std::vector<Region> both = {first, second};
  const std::vector<unsigned int> ids = {7, 9};
  // Differs from the ids in values as well as in order, so that startRegionSweep fails its row if
  // it exchanges the two lists or sorts one.
  const std::vector<unsigned int> numbers = {2, 1};

  // Calls for a single region use the list operation with one element: insertRegion(first) must
  // send asyncInsertRegions with [[first]], and removeRegion(7) must send [[7]]. The lambdas hold
  // copies of the regions, lists and path above.
  return nubo::testing::numberRows<SweepMotionPlannerImpl>({
      {"startSweep", "asyncStartSweep", jsonOf("[]"), actionReply(31, 4),
       expectsSweep([](SweepMotionPlannerImpl& p) { return p.startSweep(); }, 31, "SweepAction")},
      // A reply naming an action that is not a sweep: an empty sweep handle.
      {"startSweepAnsweredWithMove", "asyncStartSweep", jsonOf("[]"), actionReply(32, 1),
       [](SweepMotionPlannerImpl& p) {
         SweepMoveAction action = p.startSweep();
         // The move is dropped in the narrowing without an exception, and isEmpty() has to answer
         // true even though there is no implementation to ask.
         EXPECT_FALSE(action.getImpl());
         EXPECT_TRUE(action.isEmpty());
       }},
      {"startSweepAnsweredWithNoAction", "asyncStartSweep", jsonOf("[]"), actionReply(0, 0),
       [](SweepMotionPlannerImpl& p) { EXPECT_FALSE(p.startSweep().getImpl()); }},
      {"sweepSpot", "asyncSweepSpot", jsonOf(R"([{"x": 1.0, "y": 2.0}])"), actionReply(33, 5),
       expectsSweep([](SweepMotionPlannerImpl& p) { return p.sweepSpot(kTargets[0]); }, 33,
                    "SweepSpotAction")},
      {"goHome", "asyncGoHome", jsonOf("[]"), actionReply(34, 3),
       [](SweepMotionPlannerImpl& p) { expectMoveAction(p.goHome(), 34, "BackHomeAction"); }},
      // goHome passes the robot's action on whatever its kind.
      {"goHomeAnsweredWithSweep", "asyncGoHome", jsonOf("[]"), actionReply(35, 4),
       [](SweepMotionPlannerImpl& p) {
         // The result type of goHome is the general move action, so nothing is narrowed and a
         // sweep stays a sweep.
         EXPECT_TRUE(boost::dynamic_pointer_cast<CorvantaSweepActionImpl>(p.goHome().getImpl()));
       }},
      {"getSweepArea", "asyncGetSweepArea", jsonOf("[]"), Reply::success(3.25f),
       [](SweepMotionPlannerImpl& p) { EXPECT_EQ(3.25f, p.getSweepArea()); }},
      {"startRegionSweep", "asyncStartRegionSweep", jsonOf("[[7, 9], [2, 1]]"), actionReply(36, 10),
       expectsSweep(
           [ids, numbers](SweepMotionPlannerImpl& p) { return p.startRegionSweep(ids, numbers); },
           36, "SweepRegionAction")},
      {"insertRegion", "asyncInsertRegions", argumentsWith("[]", regionList({first})),
       Reply::success(), [first](SweepMotionPlannerImpl& p) { p.insertRegion(first); }},
      {"insertRegions", "asyncInsertRegions", argumentsWith("[]", regionList(both)),
       Reply::success(), [both](SweepMotionPlannerImpl& p) { p.insertRegions(both); }},
      {"removeRegion", "asyncRemoveRegions", jsonOf("[[7]]"), Reply::success(),
       [](SweepMotionPlannerImpl& p) { p.removeRegion(7); }},
      {"removeRegions", "asyncRemoveRegions", jsonOf("[[7, 9]]"), Reply::success(),
       [ids](SweepMotionPlannerImpl& p) { p.removeRegions(ids); }},
      {"updateRegion", "asyncUpdateRegions", argumentsWith("[]", regionList({second})),
       Reply::success(), [second](SweepMotionPlannerImpl& p) { p.updateRegion(second); }},
      {"updateRegions", "asyncUpdateRegions", argumentsWith("[]", regionList(both)),
       Reply::success(), [both](SweepMotionPlannerImpl& p) { p.updateRegions(both); }},
      {"getRegions", "asyncGetRegions", jsonOf("[]"), Reply::success(both),
       [](SweepMotionPlannerImpl& p) {
         const std::vector<Region> got = p.getRegions();
         // Stops this row before the indexing below could reach past the end of a shorter list.
         ASSERT_EQ(2u, got.size());
         EXPECT_EQ("kitchen", got[0].label);
         EXPECT_EQ(9u, got[1].id);
       }},
      {"getSweepingRegions", "asyncGetSweepingRegions", jsonOf("[]"),
       Reply::success(std::vector<Region>{second}),
       [](SweepMotionPlannerImpl& p) {
         // The reply holds only the second region, so a planner that asked for all regions by
         // mistake would differ in the operation name and not in the data.
         const std::vector<Region> got = p.getSweepingRegions();
         ASSERT_EQ(1u, got.size());
         EXPECT_EQ("hall", got[0].label);
       }},
      {"startFollowPathSweep", "asyncStartFollowPathSweep",
       jsonOf(R"([{"path_points": [[1.0, 2.0], [3.5, -4.25]]}])"), actionReply(37, 9),
       expectsSweep([path](SweepMotionPlannerImpl& p) { return p.startFollowPathSweep(path); }, 37,
                    "SweepFollowPathAction")},
      {"getPaintedSweepPath", "asyncGetPaintedSweepPath", jsonOf("[]"), Reply::success(path),
       [path](SweepMotionPlannerImpl& p) {
         // The same pointer comparison as for the other paths: the reply's object has to come
         // through unchanged.
         EXPECT_EQ(path.getImpl(), p.getPaintedSweepPath().getImpl());
       }},
  });
}

// Here the row itself is the parameter, because just one planner class offers these operations.
class SweepMotionPlannerRequestTest
    : public ::testing::TestWithParam<RequestRow<SweepMotionPlannerImpl> > {};

TEST_P(SweepMotionPlannerRequestTest, OneRequestAndItsOutcome) {
  nubo::testing::runRequestRow<SweepMotionPlannerImpl>(
      GetParam(),
      [](const boost::shared_ptr<CorvantaAsyncClient>& client,
         const CorvantaRequestTiming& timing) -> boost::shared_ptr<SweepMotionPlannerImpl> {
        // The pointer converts to the interface type, so the row's lambda works through the
        // virtual calls that a handle would use.
        return boost::make_shared<CorvantaSweepMotionPlannerImpl>(client, timing);
      });
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, SweepMotionPlannerRequestTest,
                         ::testing::ValuesIn(sweepRows()), nubo::testing::RowName());

// ---- Identity, lifetime, handles ----------------------------------------------

TEST(MotionPlannerTest, IdentitiesAndLocalAnswersSendNothing) {
  const auto transport = boost::make_shared<RecordingTransport>();
  const auto plain = boost::make_shared<CorvantaMotionPlannerImpl>(transport);
  const auto sweep = boost::make_shared<CorvantaSweepMotionPlannerImpl>(transport);
  EXPECT_EQ("nubo.features.motion_planner", plain->featureId());
  EXPECT_EQ("Motion planner plan motion of robots", plain->description());
  EXPECT_EQ("nubo.features.sweep_motion_planner", sweep->featureId());
  EXPECT_EQ("Sweep Motion Planner plan motion of vacuum robots", sweep->description());
  // Raw pointers suffice, as the two shared pointers above keep the planners alive through the
  // loop.
  for (MotionPlannerImpl* p : std::vector<MotionPlannerImpl*>{plain.get(), sweep.get()}) {
    EXPECT_TRUE(p->dependencies().empty());
    EXPECT_TRUE(p->initialize());
    EXPECT_TRUE(p->finalize());
  }
  // Has to come last: it covers the construction of both planners and the calls above in one
  // check.
  EXPECT_TRUE(transport->calls().empty());
}

// The platform narrows its motion planner feature to the sweep planner.
TEST(MotionPlannerTest, SweepPlannerNarrowsToTheSweepHandle) {
  const auto transport = boost::make_shared<RecordingTransport>();
  // The handles are of the general feature type, so the cast below has to look at the
  // implementation to decide.
  nubo::core::Feature sweep(boost::make_shared<CorvantaSweepMotionPlannerImpl>(transport));
  nubo::core::Feature plain(boost::make_shared<CorvantaMotionPlannerImpl>(transport));
  EXPECT_TRUE(nubo::core::detail::feature_caster<nubo::features::SweepMotionPlanner>::cast(sweep)
                  .getImpl());
  // A planner of the wrong class gives a handle without implementation; the cast does not throw.
  EXPECT_FALSE(nubo::core::detail::feature_caster<nubo::features::SweepMotionPlanner>::cast(plain)
                   .getImpl());
}

// An action outlives its planner: it holds the client, and it waits as the
// planner's timing says.
TEST(MotionPlannerTest, ActionsKeepTheClientAndThePlannersTiming) {
  const auto transport = boost::make_shared<RecordingTransport>();
  transport->setReply("asyncMoveTo", MoveActionInfo(0, 44, "MoveAction", 1));
  // Shared between the test and the scripted answer, which may still be waiting on the worker
  // thread when the test moves on.
  const auto late = std::make_shared<nubo::testing::Gate>();
  transport->setScript(
      "asyncGetStatus",
      [late](const RecordedCall&) {
        late->wait();
        return Reply::success(nubo::core::ActionStatusRunning);
      },
      nubo::testing::CompletionThread::Worker);
  // Declared outside the block, so that it is still there once the planner has been destroyed.
  MoveAction action;
  {
    // A zero time-out: only completions on the calling thread arrive in time.
    auto planner = boost::make_shared<CorvantaSweepMotionPlannerImpl>(
        transport, CorvantaRequestTiming(0, boost::chrono::milliseconds(1)));
    // Succeeds despite the zero time-out, because this reply is completed on the calling thread
    // before the wait begins.
    action = planner->moveTo(kTargets[0], false, false);
  }
  // The closed gate holds the answer back, so the time-out is the expected end. It shows that the
  // action took over the planner's timing of 0.
  nubo::testing::expectPlatformException([&] { action.getStatus(); }, "ConnectionTimeOutException",
                                         "connection timeout");
  // Opened only after the exception was seen, then waited for, so that the worker has finished
  // before the test reads the call and lets go of the transport.
  late->open();
  EXPECT_TRUE(transport->waitUntilIdle());
  // The 44 comes from the reply to moveTo, which proves that the action asks about the id the
  // robot assigned.
  EXPECT_EQ(44u, transport->lastCall("asyncGetStatus").value<unsigned int>(0));
}

// ---- Over the controller's TCP client ----------------------------------------

class MotionPlannerOverTcpTest : public nubo::testing::ConnectedClientTest {
protected:
  // The action description as the controller sends it. The TCP tests mostly leave the name empty
  // to have it derived from the type.
  static Json::Value identity(unsigned int id, const char* name, int type) {
    Json::Value info(Json::objectValue);
    info["timestamp"] = 1;
    info["id"] = id;
    info["action_name"] = name;
    info["action_type"] = type;
    return info;
  }
};

TEST_F(MotionPlannerOverTcpTest, MovesSweepsFailuresAndTimeOut) {
  const auto planner = boost::make_shared<CorvantaSweepMotionPlannerImpl>(client);
  // The form of moveTo decides the command: without flags "movetotargets", with appending and
  // milestone both set "movewithappend", and with explicit options "moveto".
  fake.answer("movetotargets", identity(5, "", 1));
  fake.answer("movewithappend", identity(6, "", 6));
  fake.answer("moveto", identity(7, "CurveAction", 8));
  fake.answer("startsweep", identity(8, "", 4));
  fake.answer("removeregions", jsonOf(R"({"code": 0, "codestr": "done"})"));
  // The code is 0 as in the answer before; the text in "codestr" alone makes this one a failure.
  fake.answer("backhome", jsonOf(R"({"code": 0, "codestr": "operation_fail"})"));

  expectMoveAction(planner->moveTo(kTargets[0], false, false), 5, "MoveAction");
  // This command carries just the points, without options or yaw, unlike the argument list that
  // the client operation receives.
  EXPECT_EQ(jsonOf(R"({"points": [[1.0, 2.0]]})"), onlyArgumentsOf(fake, "movetotargets"));
  expectMoveAction(planner->moveTo(kTargets, true, true), 6, "KeypointsMoveAction");
  EXPECT_EQ(jsonOf(R"({"points": [[1.0, 2.0], [3.5, -4.25]]})"),
            onlyArgumentsOf(fake, "movewithappend"));
  expectMoveAction(planner->moveTo(kTargets[1], preciseOptions(), 1.5f), 7, "CurveAction");
  // The command with explicit options does carry them on the wire, along with the yaw.
  EXPECT_EQ(compactJson(jsonOf(std::string(R"({"points": [[3.5, -4.25]], "options": )") +
                               kPreciseOptions + R"(, "yaw": 1.5})")),
            compactJson(onlyArgumentsOf(fake, "moveto")));

  SweepMoveAction sweep = planner->startSweep();
  EXPECT_TRUE(boost::dynamic_pointer_cast<CorvantaSweepActionImpl>(sweep.getImpl()));
  EXPECT_EQ(8, sweep.getActionId());
  // Returns nothing, so the test is that "done" raises no exception and that the single id goes
  // out as a list.
  planner->removeRegion(7);
  EXPECT_EQ(compactJson(jsonOf(R"({"ids": [7]})")),
            compactJson(onlyArgumentsOf(fake, "removeregions")));

  nubo::testing::expectPlatformException([&] { planner->goHome(); }, "OperationFailException",
                                         "operation fail");

  // A second planner on the same connection, so that the short time-out does not affect the calls
  // above.
  const auto impatient =
      boost::make_shared<CorvantaSweepMotionPlannerImpl>(client, nubo::testing::shortTiming());
  nubo::testing::expectPlatformException([&] { impatient->getSweepArea(); },
                                         "ConnectionTimeOutException", "connection timeout");
  // The request did go out, and running into the time-out did not send it again.
  EXPECT_EQ(1u, nubo::testing::requestsOf(fake, "getsweeparea").size());
}

TEST_F(MotionPlannerOverTcpTest, PlainPlannerMovesByDirectionWithDefaultOptions) {
  const auto planner = boost::make_shared<CorvantaMotionPlannerImpl>(client);
  fake.answer("moveby", identity(9, "", 1));
  // Id 0 with type 0 is how the controller says that no action is running.
  fake.answer("getcurrentaction", identity(0, "", 0));
  expectMoveAction(planner->moveBy(Direction(nubo::core::TURN_LEFT)), 9, "MoveAction");
  // The default options are sent explicitly, with an empty list of flags, rather than being left
  // out.
  EXPECT_EQ(compactJson(jsonOf(R"({"direction": 3, "options": {"flags": []}})")),
            compactJson(onlyArgumentsOf(fake, "moveby")));
  EXPECT_TRUE(planner->getCurrentAction().isEmpty());
}

}  // namespace
