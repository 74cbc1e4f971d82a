// The motion planners' and the actions' REST operations against a fake agent
// on loopback: the request each one sends and what it delivers for a sample
// answer.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <boost/optional.hpp>
#include <gtest/gtest.h>

#include "features/location_provider/bitmap_map.h"
#include "https_client_test_support.h"
#include "platform_samples_test_support.h"

namespace {

using nubo::core::Location;
using nubo::core::Pose;
using nubo::core::Rotation;
using nubo::system::util::Void;
using nubo::testing::bytesText;
using nubo::testing::CompletionPtr;
using nubo::testing::delivers;
using nubo::testing::deliversFlag;
using nubo::testing::deliversNothing;
using nubo::testing::fails;
using nubo::testing::HttpsClient;
using nubo::testing::jsonAnswer;
using nubo::testing::recorder;
using nubo::testing::RestCase;
using nubo::testing::RestOperationTest;
using namespace platform_samples;
namespace lp = nubo::features::location_provider;
namespace mp = nubo::features::motion_planner;
namespace po = nubo::robot_platforms::detail::objects;

typedef nubo::core::detail::_Rectangle<Eigen::Matrix<float, 2, 1, 0, 2, 1> > Rectangle;

// Used inside the larger body of asyncSearchPathByRemote, where it appears twice. It must match
// what the client writes for kPose character by character.
const std::string kPoseText = R"({"pitch":0.125,"roll":-0.75,"x":1.5,"y":-2.5,"yaw":0.5,"z":0.25})";

// Locations travel rounded to cents, without z. The writer prints 17
// significant digits, so the rounded values are ones that print short.
const std::vector<Location> kTargets = {Location(1.234, 4.246, 3.0), Location(-0.5, 2.0, 0.0)};
// Traced from the targets: 1.234 becomes 1.23, 4.246 becomes 4.25 and the z of 3.0 disappears.
// Each point is a bare pair, and the whole number 2.0 keeps its decimal part in the text.
const std::string kTargetsText = "[[1.23,4.25],[-0.5,2.0]]";

// Serves in both directions: as the body expected for a sampleRegion and as the answer that
// asyncGetRegions parses. The four points are the corners of a rectangle from (0.5, 0.5) to (2.5,
// 1.5).
const std::string kRegionText =
    R"({"id":3,"label":"kitchen","number":2,"points":[{"x":0.5,"y":0.5},{"x":2.5,"y":0.5},)"
    R"({"x":2.5,"y":1.5},{"x":0.5,"y":1.5}],"rad":0.25,"type":1})";

// Many operations that start or query an action answer with the same kActionText, so their check
// is built in one place. A change in expectActionInfo reaches all of them.
std::function<void(const nubo::testing::Completion&)> deliversAction() {
  return delivers<po::MoveActionInfo>(expectActionInfo);
}

// Builds the rows that runCase plays against the fake agent. A row stays independent of the
// others: it makes its own call and brings its own answer, so rows can be added or reordered
// freely.
std::vector<RestCase> motionCases() {
  std::vector<RestCase> cases;
  const auto add = [&cases](RestCase c) { cases.push_back(std::move(c)); };
  // Held as plain integers so that the rows can combine them with a bitwise or and hand the result
  // to options(). The lambdas that use them capture by copy, since they run after this function
  // has returned.
  const std::uint32_t appending = mp::MoveOptionFlagAppending;
  const std::uint32_t milestone = mp::MoveOptionFlagMilestone;

  // Moves: with nothing but the appending and milestone bits and no speed
  // ratio, the two flags go beside the targets; otherwise the whole options
  // and the yaw.
  add({"asyncMoveTo_AppendingMilestone",
       [=](HttpsClient& c, const CompletionPtr& o) {
         // The yaw of 0.25 is passed but must not show up in the body: the short form has no place
         // for it.
         c.asyncMoveTo(kTargets, options(appending | milestone), 0.25f,
                       recorder<po::MoveActionInfo>(o));
       },
       "POST", "/corvanta/motionplanner/movetoaction",
       R"({"appending":true,"ismilestone":true,"points":)" + kTargetsText + "}\n",
       jsonAnswer(kActionText), deliversAction()});
  add({"asyncMoveTo_NoFlags",
       [](HttpsClient& c, const CompletionPtr& o) {
         // With no flags at all the short form is still used, and both members are written as
         // false instead of being left out.
         c.asyncMoveTo(kTargets, options(0), 0.25f, recorder<po::MoveActionInfo>(o));
       },
       "POST", "/corvanta/motionplanner/movetoaction",
       R"({"appending":false,"ismilestone":false,"points":)" + kTargetsText + "}\n",
       jsonAnswer(kActionText), deliversAction()});
  add({"asyncMoveTo_SpeedRatio",
       [=](HttpsClient& c, const CompletionPtr& o) {
         // The same two flags as in the first row, but the ratio of 0.5 is enough to switch to the
         // long form. The flags then travel as a list of names, and the yaw appears beside the
         // points.
         c.asyncMoveTo(kTargets, options(appending | milestone, 0.5), 0.25f,
                       recorder<po::MoveActionInfo>(o));
       },
       "POST", "/corvanta/motionplanner/movetoaction",
       R"({"options":{"flags":["appending","milestone"],"speed_ratio":0.5},"points":)" +
           kTargetsText + R"(,"yaw":0.25})" + "\n",
       jsonAnswer(kActionText), deliversAction()});
  add({"asyncMoveTo_OtherFlag",
       [=](HttpsClient& c, const CompletionPtr& o) {
         // Here a single flag outside the appending and milestone pair forces the long form. No
         // ratio was given, so speed_ratio is absent rather than written as zero.
         c.asyncMoveTo(kTargets, options(milestone | mp::MoveOptionFlagNoSmooth), -1.5f,
                       recorder<po::MoveActionInfo>(o));
       },
       "POST", "/corvanta/motionplanner/movetoaction",
       R"({"options":{"flags":["milestone","no_smooth"]},"points":)" + kTargetsText +
           R"(,"yaw":-1.5})" + "\n",
       jsonAnswer(kActionText), deliversAction()});
  // Direction and angle share one path; the member tells them apart.
  add({"asyncMoveBy",
       [](HttpsClient& c, const CompletionPtr& o) {
         // The direction is sent as its number, 2 for TURN_RIGHT, unlike the flags, which go by
         // name. Empty options still produce an object with an empty flag list.
         c.asyncMoveBy(nubo::core::Direction(nubo::core::TURN_RIGHT), options(0),
                       recorder<po::MoveActionInfo>(o));
       },
       "PUT", "/corvanta/motionplanner/movebyaction",
       "{\"direction\":2,\"options\":{\"flags\":[]}}\n", jsonAnswer(kActionText),
       deliversAction()});
  add({"asyncMoveByTheta",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncMoveByTheta(0.75f, options(mp::MoveOptionFlagPrecise),
                            recorder<po::MoveActionInfo>(o));
       },
       "PUT", "/corvanta/motionplanner/movebyaction",
       "{\"options\":{\"flags\":[\"precise\"]},\"theta\":0.75}\n", jsonAnswer(kActionText),
       deliversAction()});
  add({"asyncRotateTo",
       [](HttpsClient& c, const CompletionPtr& o) {
         // Of the three rotation components only the first, 1.5, is sent as the angle; 0.25 and
         // 0.5 are there to show that they are dropped. The ratio of 2.5 goes out as given, not
         // limited to one.
         c.asyncRotateTo(Rotation(1.5, 0.25, 0.5), options(mp::MoveOptionFlagWithYaw, 2.5),
                         recorder<po::MoveActionInfo>(o));
       },
       "PUT", "/corvanta/motionplanner/rotatetoaction",
       R"({"angle":1.5,"options":{"flags":["with_yaw"],"speed_ratio":2.5}})"
       "\n",
       jsonAnswer(kActionText), deliversAction()});
  add({"asyncRotate",
       [](HttpsClient& c, const CompletionPtr& o) {
         // Same body layout as asyncRotateTo, but with POST and another path. The negative angle
         // has to keep its sign.
         c.asyncRotate(Rotation(-0.5, 1.0, 1.0), options(0), recorder<po::MoveActionInfo>(o));
       },
       "POST", "/corvanta/motionplanner/rotateaction",
       "{\"angle\":-0.5,\"options\":{\"flags\":[]}}\n", jsonAnswer(kActionText), deliversAction()});
  add({"asyncRecoverLocalization",
       [](HttpsClient& c, const CompletionPtr& o) {
         // The constructor argument becomes max_recover_time. The movement type is set separately
         // and goes out as the text RotateOnly, not as a number.
         mp::RecoverLocalizationOptions recovery(30);
         recovery.recover_movement_type = mp::RotateOnly;
         c.asyncRecoverLocalization(Rectangle(-1.5f, 0.5f, 4.0f, 2.25f), recovery,
                                    recorder<po::MoveActionInfo>(o));
       },
       "POST", "/corvanta/motionplanner/localizationrecoveryaction",
       R"({"area":{"height":2.25,"width":4.0,"x":-1.5,"y":0.5},)"
       R"("options":{"max_recover_time":30,"recover_movement_type":"RotateOnly"}})"
       "\n",
       jsonAnswer(kActionText), deliversAction()});
  add({"asyncGetCurrentAction",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncGetCurrentAction(recorder<po::MoveActionInfo>(o));
       },
       "GET", "/corvanta/motionplanner/currentaction", "", jsonAnswer(kActionText),
       deliversAction()});
  add({"asyncStartSweep",
       [](HttpsClient& c, const CompletionPtr& o) {
         // Starting a sweep takes no arguments and so sends no body, yet it is a POST, while
         // asyncGoHome, equally without a body, is a PUT.
         c.asyncStartSweep(recorder<po::MoveActionInfo>(o));
       },
       "POST", "/corvanta/motionplanner/sweepaction", "", jsonAnswer(kActionText),
       deliversAction()});
  add({"asyncGoHome",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncGoHome(recorder<po::MoveActionInfo>(o));
       },
       "PUT", "/corvanta/motionplanner/gohomeaction", "", jsonAnswer(kActionText),
       deliversAction()});
  add({"asyncSweepSpot",
       [](HttpsClient& c, const CompletionPtr& o) {
         // The target is wrapped in a point member and loses its z of 9.0. asyncSearchPath sends
         // its target without such a wrapper, so the two bodies are not interchangeable.
         c.asyncSweepSpot(Location(1.5, 2.5, 9.0), recorder<po::MoveActionInfo>(o));
       },
       "POST", "/corvanta/motionplanner/sweepspot", "{\"point\":{\"x\":1.5,\"y\":2.5}}\n",
       jsonAnswer(kActionText), deliversAction()});
  add({"asyncStartRegionSweep",
       [](HttpsClient& c, const CompletionPtr& o) {
         // Ids and numbers stay in two separate lists and are not merged into pairs. The id of
         // 4000000000 does not fit a signed 32-bit integer and must go out as a positive number.
         c.asyncStartRegionSweep({1u, 4000000000u}, {3u, 4u}, recorder<po::MoveActionInfo>(o));
       },
       "GET", "/corvanta/motionplanner/startregionsweep",
       "{\"ids\":[1,4000000000],\"numbers\":[3,4]}\n", jsonAnswer(kActionText), deliversAction()});
  // No regions still make an object with two members, so a body goes out.
  add({"asyncStartRegionSweep_Empty",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncStartRegionSweep({}, {}, recorder<po::MoveActionInfo>(o));
       },
       "GET", "/corvanta/motionplanner/startregionsweep", "{\"ids\":[],\"numbers\":[]}\n",
       jsonAnswer(kActionText), deliversAction()});
  add({"asyncStartFollowPathSweep",
       [](HttpsClient& c, const CompletionPtr& o) {
         // A path has the same shape in a request as in an answer, an object with path_points
         // holding pairs. The z of 5.0 is dropped, but these coordinates are short enough not to
         // show any rounding.
         c.asyncStartFollowPathSweep(
             mp::Path(std::vector<Location>{Location(1.0, 2.0, 5.0), Location(3.5, 4.5, 0.0)}),
             recorder<po::MoveActionInfo>(o));
       },
       "POST", "/corvanta/motionplanner/startfollowpathsweep",
       "{\"path\":{\"path_points\":[[1.0,2.0],[3.5,4.5]]}}\n", jsonAnswer(kActionText),
       deliversAction()});
  add({"asyncSearchPath",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncSearchPath(Location(1.5, 2.5, 3.5), recorder<mp::Path>(o));
       },
       "GET", "/corvanta/motionplanner/path", "{\"x\":1.5,\"y\":2.5}\n",
       jsonAnswer(R"({"path_points":[[1.0,2.0],[1.5,-0.5]]})"),
       delivers<mp::Path>([](const mp::Path& p) {
         // The order of the points matters, and the negative y of the second one has to survive
         // the parsing.
         expectGroundPoints({{1.0, 2.0}, {1.5, -0.5}}, p);
       })});
  // The one pose of the resource goes out as the map's and as the robot's.
  add({"asyncSearchPathByRemote",
       [](HttpsClient& c, const CompletionPtr& o) {
         mp::RemotePathFinderResource resource;
         // The map must be created before data is set on it. Position, dimensions and resolution
         // follow as 0.5 and -1.5, 3 by 2, and 0.25, which are the numbers expected again in the
         // eyeshot_map object.
         resource.eyeshot_map = lp::BitmapMap::createMap();
         resource.eyeshot_map.setMapData(0.5f, -1.5f, 3, 2, 0.25f, kCells, 0);
         resource.eyeshot_map_pose = kPose;
         resource.map_is_update = true;
         // In the body the start and target become begin and end, both without z. The map object
         // has no type member here, although the one sent by asyncSetMapAndPose does.
         c.asyncSearchPathByRemote(Location(0.5, 1.5, 0.0), Location(4.0, -2.0, 0.0), resource,
                                   recorder<mp::RemotePathFinderResult>(o));
       },
       "GET", "/corvanta/motionplanner/pathbyremote",
       R"({"begin":{"x":0.5,"y":1.5},"end":{"x":4.0,"y":-2.0},)"
       R"("eyeshot_map":{"dimension_x":3,"dimension_y":2,"map_data":")" +
           bytesText(kCells) + R"(","real_x":0.5,"real_y":-1.5,"resolution":0.25},)" +
           R"("eyeshot_map_pose":)" + kPoseText + R"(,"map_is_update":true,"robot_pose":)" +
           kPoseText + "}\n",
       jsonAnswer(R"({"path_points":[[1.5,2.5]],)"
                  R"("result_type":"RemotePathFinderResultTypeSuccess"})"),
       delivers<mp::RemotePathFinderResult>([](const mp::RemotePathFinderResult& r) {
         // The answer names the result as text, and the client must map that text to the
         // enumerator. The path comes from path_points in the same object, not from a nested one.
         EXPECT_EQ(mp::RemotePathFinderResultTypeSuccess, r.result_type);
         expectGroundPoints({{1.5, 2.5}}, r.path);
       })});
  add({"asyncCancelRemotePathfinder",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncCancelRemotePathfinder(recorder<bool>(o));
       },
       "GET", "/corvanta/motionplanner/cancelremotepathfinder", "", jsonAnswer("true"),
       deliversFlag(true)});
  add({"asyncSetMovementEnable",
       [](HttpsClient& c, const CompletionPtr& o) {
         // A GET that changes state: the new setting is the bare true in its body. Reading the
         // setting back uses a path of its own.
         c.asyncSetMovementEnable(true, recorder<bool>(o));
       },
       "GET", "/corvanta/motionplanner/setmovementenable", "true\n", jsonAnswer("true"),
       deliversFlag(true)});
  add({"asyncGetMovementEnable",
       [](HttpsClient& c, const CompletionPtr& o) { c.asyncGetMovementEnable(recorder<bool>(o)); },
       "GET", "/corvanta/motionplanner/getmovementenable", "", jsonAnswer("false"),
       deliversFlag(false)});
  add({"asyncGetSweepArea",
       [](HttpsClient& c, const CompletionPtr& o) { c.asyncGetSweepArea(recorder<float>(o)); },
       "GET", "/corvanta/motionplanner/getsweeparea", "", jsonAnswer("3.5"),
       delivers<float>([](const float& a) { EXPECT_EQ(3.5f, a); })});
  // The region requests ignore the answer's body.
  add({"asyncInsertRegions",
       [](HttpsClient& c, const CompletionPtr& o) {
         // The answer is deliberately no JSON. The call must still succeed, which would fail if
         // the client tried to parse the body.
         c.asyncInsertRegions({sampleRegion()}, recorder<Void>(o));
       },
       "GET", "/corvanta/motionplanner/insertregions", "{\"regions\":[" + kRegionText + "]}\n",
       jsonAnswer("not json"), deliversNothing()});
  // No regions: the object still holds an empty list, so a body goes out.
  add({"asyncInsertRegions_None",
       [](HttpsClient& c, const CompletionPtr& o) { c.asyncInsertRegions({}, recorder<Void>(o)); },
       "GET", "/corvanta/motionplanner/insertregions", "{\"regions\":[]}\n", jsonAnswer(""),
       deliversNothing()});
  add({"asyncRemoveRegions",
       [](HttpsClient& c, const CompletionPtr& o) {
         // The ids are wrapped in an object, so an empty list would still differ from no body. The
         // second id again needs the full unsigned range.
         c.asyncRemoveRegions({5u, 4000000000u}, recorder<Void>(o));
       },
       "GET", "/corvanta/motionplanner/removeregions", "{\"ids\":[5,4000000000]}\n", jsonAnswer(""),
       deliversNothing()});
  add({"asyncUpdateRegions",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncUpdateRegions({sampleRegion()}, recorder<Void>(o));
       },
       "GET", "/corvanta/motionplanner/updateregions", "{\"regions\":[" + kRegionText + "]}\n",
       jsonAnswer("{}"), deliversNothing()});
  add({"asyncGetRegions",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncGetRegions(recorder<std::vector<nubo::features::Region> >(o));
       },
       "GET", "/corvanta/motionplanner/getregions", "", jsonAnswer("[" + kRegionText + "]"),
       delivers<std::vector<nubo::features::Region> >(
           [](const std::vector<nubo::features::Region>& r) {
             // Guards the element access below, which would be out of bounds for an empty list.
             ASSERT_EQ(1u, r.size());
             EXPECT_EQ(3u, r[0].id);
             EXPECT_EQ("kitchen", r[0].label);
             // The third corner is (2.5, 1.5). Its coordinates differ, so swapping x and y would
             // be noticed; the first corner, (0.5, 0.5), could not show that.
             EXPECT_EQ(2.5f, r[0].points[2][0]);
             EXPECT_EQ(1.5f, r[0].points[2][1]);
             EXPECT_EQ(0.25f, r[0].rad);
             EXPECT_EQ(2u, r[0].number);
           })});
  add({"asyncGetSweepingRegions",
       [](HttpsClient& c, const CompletionPtr& o) {
         // An empty array is a valid answer and has to be delivered as an empty list without an
         // error.
         c.asyncGetSweepingRegions(recorder<std::vector<nubo::features::Region> >(o));
       },
       "GET", "/corvanta/motionplanner/getsweepingregions", "", jsonAnswer("[]"),
       delivers<std::vector<nubo::features::Region> >(
           [](const std::vector<nubo::features::Region>& r) { EXPECT_TRUE(r.empty()); })});
  // The one resource without a feature segment.
  add({"asyncGetPaintedSweepPath",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncGetPaintedSweepPath(recorder<mp::Path>(o));
       },
       "GET", "/corvanta/getpaintedsweeppath", "", jsonAnswer(R"({"path_points":[[2.0,3.0]]})"),
       delivers<mp::Path>([](const mp::Path& p) {
         expectGroundPoints({{2.0, 3.0}}, p);
       })});

  // One running action, named by its id as an unsigned integer.
  add({"asyncCancel",
       [](HttpsClient& c, const CompletionPtr& o) {
         // The largest 32-bit unsigned value. Sent through a signed integer it would appear as -1,
         // so this is the strictest check on the id.
         c.asyncCancel(4294967295u, recorder<Void>(o));
       },
       "PUT", "/corvanta/action/cancellation", "{\"id\":4294967295}\n", jsonAnswer(""),
       deliversNothing()});
  // A 204 answer has no content and must count as success just like a 200.
  add({"asyncPause",
       [](HttpsClient& c, const CompletionPtr& o) { c.asyncPause(1u, recorder<Void>(o)); }, "PUT",
       "/corvanta/action/pause", "{\"id\":1}\n", jsonAnswer("", 204), deliversNothing()});
  // The true in the answer is ignored; the callback gets no value, as with the other action
  // commands.
  add({"asyncResume",
       [](HttpsClient& c, const CompletionPtr& o) { c.asyncResume(2u, recorder<Void>(o)); }, "PUT",
       "/corvanta/action/resumption", "{\"id\":2}\n", jsonAnswer("true"), deliversNothing()});
  add({"asyncGetStatus",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncGetStatus(5u, recorder<nubo::core::ActionStatus>(o));
       },
       "GET", "/corvanta/action/status", "{\"id\":5}\n", jsonAnswer(R"({"code":2})"),
       delivers<nubo::core::ActionStatus>([](const nubo::core::ActionStatus& s) {
         // The status arrives as the number 2 in an object's code member and must become the
         // finished enumerator.
         EXPECT_EQ(nubo::core::ActionStatusFinished, s);
       })});
  // An action the agent does not know has no status: an error, not "waiting
  // for start".
  add({"asyncGetStatus_UnknownAction",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncGetStatus(6u, recorder<nubo::core::ActionStatus>(o));
       },
       "GET", "/corvanta/action/status", "{\"id\":6}\n", jsonAnswer("", 404),
       fails<nubo::core::ActionStatus>(nubo::robot_platforms::corvanta::Error::HttpNotFound,
                                       [](const nubo::core::ActionStatus& s) {
                                         // A value reaches the callback even on failure, and it
                                         // looks like a real status. Callers therefore have to
                                         // check the error before they use the status.
                                         EXPECT_EQ(nubo::core::ActionStatusWaitingForStart, s);
                                       })});
  add({"asyncGetRemainingPath",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncGetRemainingPath(8u, recorder<mp::Path>(o));
       },
       "GET", "/corvanta/action/remainingpath", "{\"id\":8}\n",
       jsonAnswer(R"({"path_points":[[1.5,2.5],[3.0,4.25]]})"),
       delivers<mp::Path>([](const mp::Path& p) {
         expectGroundPoints({{1.5, 2.5}, {3.0, 4.25}}, p);
       })});
  add({"asyncGetRemainingMilestones",
       [](HttpsClient& c, const CompletionPtr& o) {
         // An object without path_points means an empty path, not a parse failure.
         c.asyncGetRemainingMilestones(9u, recorder<mp::Path>(o));
       },
       "GET", "/corvanta/action/remainingmilestones", "{\"id\":9}\n", jsonAnswer("{}"),
       delivers<mp::Path>([](const mp::Path& p) { EXPECT_TRUE(p.getPoints().empty()); })});
  add({"asyncGetActionReason",
       [](HttpsClient& c, const CompletionPtr& o) {
         // The answer is a JSON string, quotes included; the callback must receive the text
         // without them.
         c.asyncGetActionReason(10u, recorder<std::string>(o));
       },
       "GET", "/corvanta/action/reason", "{\"id\":10}\n", jsonAnswer("\"blocked\""),
       delivers<std::string>([](const std::string& s) { EXPECT_EQ("blocked", s); })});
  add({"asyncGetRunTime",
       [](HttpsClient& c, const CompletionPtr& o) { c.asyncGetRunTime(11u, recorder<int>(o)); },
       "GET", "/corvanta/action/runtime", "{\"id\":11}\n", jsonAnswer("42"),
       delivers<int>([](const int& v) { EXPECT_EQ(42, v); })});
  add({"asyncGetSweepTimeById",
       [](HttpsClient& c, const CompletionPtr& o) {
         c.asyncGetSweepTimeById(12u, recorder<int>(o));
       },
       "GET", "/corvanta/action/sweeptimebyid", "{\"id\":12}\n", jsonAnswer("600"),
       delivers<int>([](const int& v) { EXPECT_EQ(600, v); })});
  add({"asyncGetSweepAreaById",
       [](HttpsClient& c, const CompletionPtr& o) {
         // The area is a fraction, 12.5, so it needs a float, while the sweep time above is read
         // as an int.
         c.asyncGetSweepAreaById(13u, recorder<float>(o));
       },
       "GET", "/corvanta/action/sweepareabyid", "{\"id\":13}\n", jsonAnswer("12.5"),
       delivers<float>([](const float& v) { EXPECT_EQ(12.5f, v); })});
  add({"asyncGetRobotTrack",
       [](HttpsClient& c, const CompletionPtr& o) {
         // The argument is a number of points, not an action id, so it is sent as count although
         // the path lies under action like those of the id requests.
         c.asyncGetRobotTrack(50, recorder<mp::Path>(o));
       },
       "GET", "/corvanta/action/robottrack", "{\"count\":50}\n",
       jsonAnswer(R"({"path_points":[[0.5,0.5],[1.0,1.5]]})"),
       delivers<mp::Path>([](const mp::Path& p) {
         expectGroundPoints({{0.5, 0.5}, {1.0, 1.5}}, p);
       })});
  add({"asyncGetStage",
       [](HttpsClient& c, const CompletionPtr& o) {
         // This request takes an id in the same form as the action queries, but its path lies
         // under sweep. The stage is delivered as plain text, not turned into an enumerator.
         c.asyncGetStage(7u, recorder<std::string>(o));
       },
       "GET", "/corvanta/sweep/stage", "{\"id\":7}\n", jsonAnswer("\"running\""),
       delivers<std::string>([](const std::string& s) { EXPECT_EQ("running", s); })});
  return cases;
}

// An empty fixture with its own name, which keeps these rows in a suite separate from the location
// rows, so that either can be run alone with a filter.
class HttpsClientMotionTest : public RestOperationTest {};

// The one test body for the whole table; the differences between operations lie in the rows alone.
TEST_P(HttpsClientMotionTest, SendsItsRequestAndDeliversTheAnswer) { runCase(GetParam()); }

// The rows become separate tests, so one failing operation does not hide the others. Two rows with
// the same name would be rejected by GoogleTest, hence suffixes such as _NoFlags and _SpeedRatio.
INSTANTIATE_TEST_SUITE_P(Operations, HttpsClientMotionTest, ::testing::ValuesIn(motionCases()),
                         nubo::testing::restCaseName);

}  // namespace
