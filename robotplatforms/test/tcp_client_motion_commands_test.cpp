// The motion planners' and the actions' commands of the controller client:
// moves, rotations, path searches, sweeps and regions, and the requests about
// one running action.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <json/json.h>

#include "tcp_client_commands_test_support.h"

namespace tcp_commands_test {

// Builds the table of movement, action, path, sweep and region requests and runs each row against
// the fake controller. For a row, the shared test gives the reply to the fake, makes the call,
// compares command and args with the request that arrived, and then runs the row's check on the
// completion. The replies range from action info and paths to bare numbers, strings and code
// objects, and some of them must end in an error. What a call needs from the builder is captured
// by value, since it runs after the builder has returned.
std::vector<CommandCase> motionCommandCases() {
  using J = Json::Value;
  CaseList add;
  const J doneTrue = parseJson(kDoneTrue);

  // One running action.
  add(
      "asyncGetStage",
      [](Client& c, const CompletionPtr& o) { c.asyncGetStage(7u, recorder<std::string>(o)); },
      "actionstage", parseJson(R"({"id":7})"), J("running"),
      delivers<std::string>([](const std::string& s) { EXPECT_EQ("running", s); }));
  add(
      "asyncGetRemainingPath",
      [](Client& c, const CompletionPtr& o) { c.asyncGetRemainingPath(8u, recorder<mp::Path>(o)); },
      "getremainingpath", parseJson(R"({"id":8})"),
      parseJson(R"({"path_points":[[1.5,2.5],[3.0,4.25]]})"),
      delivers<mp::Path>([](const mp::Path& p) {
        expectGroundPoints({{1.5, 2.5}, {3.0, 4.25}}, p);
      }));
  // A null path_points must give an empty path, not a parse error.
  add(
      "asyncGetRemainingMilestones",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetRemainingMilestones(9u, recorder<mp::Path>(o));
      },
      "getremainingmilestones", parseJson(R"({"id":9})"), parseJson(R"({"path_points":null})"),
      delivers<mp::Path>([](const mp::Path& p) { EXPECT_TRUE(points(p).empty()); }));
  add(
      "asyncGetActionReason",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetActionReason(10u, recorder<std::string>(o));
      },
      "getactionreason", parseJson(R"({"id":10})"), J("blocked"),
      delivers<std::string>([](const std::string& s) { EXPECT_EQ("blocked", s); }));
  // The text "5" is not accepted as a number: the call must fail with ParseInvalid, and the value
  // delivered with the error is 0, not 5.
  add(
      "asyncGetRunTime",
      [](Client& c, const CompletionPtr& o) { c.asyncGetRunTime(11u, recorder<int>(o)); },
      "getruntime", parseJson(R"({"id":11})"), J("5"),
      fails<int>(Error::ParseInvalid, [](const int& v) { EXPECT_EQ(0, v); }));
  add(
      "asyncGetSweepTimeById",
      [](Client& c, const CompletionPtr& o) { c.asyncGetSweepTimeById(12u, recorder<int>(o)); },
      "getsweeptimebyid", parseJson(R"({"id":12})"), J(600),
      delivers<int>([](const int& v) { EXPECT_EQ(600, v); }));
  add(
      "asyncGetSweepAreaById",
      [](Client& c, const CompletionPtr& o) { c.asyncGetSweepAreaById(13u, recorder<float>(o)); },
      "getsweepareabyid", parseJson(R"({"id":13})"), J(12.5),
      delivers<float>([](const float& v) { EXPECT_EQ(12.5f, v); }));
  // The z of 9.0 is not sent; x and y go inside a "point" member. asyncSearchPath sends its x and
  // y without that wrapper.
  add(
      "asyncSweepSpot",
      [](Client& c, const CompletionPtr& o) {
        c.asyncSweepSpot(Location(1.5, 2.5, 9.0), recorder<po::MoveActionInfo>(o));
      },
      "sweepspot", parseJson(R"({"point":{"x":1.5,"y":2.5}})"), parseJson(kActionText),
      delivers<po::MoveActionInfo>(expectActionInfo));

  // Moves: the flag word picks the command and form.
  const std::vector<Location> targets = {Location(1.234, 4.567, 3.0), Location(-0.5, 2.0, 0.0)};
  // Coordinates are rounded to two decimals and z is left out: 1.234 becomes 1.23 and 4.567
  // becomes 4.57. Cutting off digits instead would give 4.56 and fail the row.
  const J shortMove = parseJson(R"({"points":[[1.23,4.57],[-0.5,2.0]]})");
  // Milestone and appending together choose among these four commands, and the args are the points
  // alone. Each call still passes a yaw of 0.25, and two pass a speed of 0.5, which shows that the
  // short form carries neither.
  const struct {
    std::uint32_t flags;
    boost::optional<double> speed;
    const char* command;
  } shortForms[] = {
      {0u, boost::none, "movetotargets"},
      {mp::MoveOptionFlagMilestone, 0.5, "moveto"},
      {mp::MoveOptionFlagAppending, boost::none, "movewithappendtargets"},
      {mp::MoveOptionFlagAppending | mp::MoveOptionFlagMilestone, 0.5, "movewithappend"},
  };
  for (const auto& form : shortForms) {
    const std::uint32_t flags = form.flags;
    const boost::optional<double> speed = form.speed;
    add(
        "asyncMoveTo",
        [targets, flags, speed](Client& c, const CompletionPtr& o) {
          c.asyncMoveTo(targets, options(flags, speed), 0.25f, recorder<po::MoveActionInfo>(o));
        },
        form.command, shortMove, parseJson(kActionText),
        delivers<po::MoveActionInfo>(expectActionInfo));
  }
  // With no_smooth added, appending no longer selects a command of its own: moveto carries the
  // options as flag names, with speed_ratio and yaw. This is the second asyncMoveTo row with that
  // command, so its name is MoveTo_moveto_2. Code 0 with "path_find_fail" must give an error and
  // an empty action.
  add(
      "asyncMoveTo",
      [targets](Client& c, const CompletionPtr& o) {
        c.asyncMoveTo(targets,
                      options(mp::MoveOptionFlagAppending | mp::MoveOptionFlagNoSmooth, 0.5), 0.25f,
                      recorder<po::MoveActionInfo>(o));
      },
      "moveto",
      parseJson(R"({"points":[[1.23,4.57],[-0.5,2.0]],)"
                R"("options":{"flags":["appending","no_smooth"],"speed_ratio":0.5},"yaw":0.25})"),
      parseJson(R"({"code":0,"codestr":"path_find_fail"})"),
      fails<po::MoveActionInfo>(Error::PathFindFail, [](const po::MoveActionInfo& a) {
        EXPECT_EQ(0u, a.id);
        EXPECT_EQ("", a.action_name);
      }));
  // The direction goes out as a number, 2 for TURN_RIGHT. Having no flags is written as an empty
  // list, and without a speed there is no speed_ratio member.
  add(
      "asyncMoveBy",
      [](Client& c, const CompletionPtr& o) {
        c.asyncMoveBy(nubo::core::Direction(nubo::core::TURN_RIGHT), options(0),
                      recorder<po::MoveActionInfo>(o));
      },
      "moveby", parseJson(R"({"direction":2,"options":{"flags":[]}})"), parseJson(kActionText),
      delivers<po::MoveActionInfo>(expectActionInfo));
  // Shares the command moveby with asyncMoveBy; the args differ by holding theta in place of
  // direction.
  add(
      "asyncMoveByTheta",
      [](Client& c, const CompletionPtr& o) {
        c.asyncMoveByTheta(0.75f, options(mp::MoveOptionFlagPrecise),
                           recorder<po::MoveActionInfo>(o));
      },
      "moveby", parseJson(R"({"theta":0.75,"options":{"flags":["precise"]}})"),
      parseJson(kActionText), delivers<po::MoveActionInfo>(expectActionInfo));
  // Only the first rotation value, 1.5, is sent, as the angle. The with_yaw flag adds no yaw
  // member here, and the ratio 2.5 is written as given, not limited to 1.
  add(
      "asyncRotateTo",
      [](Client& c, const CompletionPtr& o) {
        c.asyncRotateTo(Rotation(1.5, 0.25, 0.5), options(mp::MoveOptionFlagWithYaw, 2.5),
                        recorder<po::MoveActionInfo>(o));
      },
      "rotateto", parseJson(R"({"angle":1.5,"options":{"flags":["with_yaw"],"speed_ratio":2.5}})"),
      parseJson(kActionText), delivers<po::MoveActionInfo>(expectActionInfo));
  add(
      "asyncRotate",
      [](Client& c, const CompletionPtr& o) {
        c.asyncRotate(Rotation(-0.5, 1.0, 1.0), options(0), recorder<po::MoveActionInfo>(o));
      },
      "rotate", parseJson(R"({"angle":-0.5,"options":{"flags":[]}})"), parseJson(kActionText),
      delivers<po::MoveActionInfo>(expectActionInfo));
  add(
      "asyncRecoverLocalization",
      [](Client& c, const CompletionPtr& o) {
        mp::RecoverLocalizationOptions recovery(30);
        // The movement type must travel as the text "RotateOnly", unlike the direction of moveby,
        // which is sent as a number.
        recovery.recover_movement_type = mp::RotateOnly;
        c.asyncRecoverLocalization(Rectangle(-1.5f, 0.5f, 4.0f, 2.25f), recovery,
                                   recorder<po::MoveActionInfo>(o));
      },
      "recoverlocalization",
      parseJson(R"({"area":{"x":-1.5,"y":0.5,"width":4.0,"height":2.25},)"
                R"("options":{"max_recover_time":30,"recover_movement_type":"RotateOnly"}})"),
      parseJson(kActionText), delivers<po::MoveActionInfo>(expectActionInfo));
  // 4294967295 is the largest unsigned 32-bit id; through a signed int it would go out as -1. Code
  // 0 with codestr "done" is no error, so an operation without a result still completes normally.
  add(
      "asyncCancel",
      [](Client& c, const CompletionPtr& o) { c.asyncCancel(4294967295u, recorder<Void>(o)); },
      "cancelaction", parseJson(R"({"id":4294967295})"), parseJson(kDoneFalse), deliversNothing());
  // Here code is the status itself, with 2 for ActionStatusFinished, and not the 1 or 0 of a yes
  // or no reply.
  add(
      "asyncGetStatus",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetStatus(5u, recorder<nubo::core::ActionStatus>(o));
      },
      "actionstatus", parseJson(R"({"id":5})"), parseJson(R"({"code":2})"),
      delivers<nubo::core::ActionStatus>([](const nubo::core::ActionStatus& s) {
        EXPECT_EQ(nubo::core::ActionStatusFinished, s);
      }));
  add(
      "asyncGetCurrentAction",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetCurrentAction(recorder<po::MoveActionInfo>(o));
      },
      "getcurrentaction", kNull, parseJson(kActionText),
      delivers<po::MoveActionInfo>(expectActionInfo));
  add(
      "asyncSearchPath",
      [](Client& c, const CompletionPtr& o) {
        c.asyncSearchPath(Location(1.5, 2.5, 3.5), recorder<mp::Path>(o));
      },
      "searchpath", parseJson(R"({"x":1.5,"y":2.5})"), parseJson(R"({"path_points":[[1.0,2.0]]})"),
      delivers<mp::Path>([](const mp::Path& p) {
        expectGroundPoints({{1.0, 2.0}}, p);
      }));
  {
    J args = parseJson(R"({"begin":{"x":0.5,"y":1.5},"end":{"x":4.0,"y":-2.0},)"
                       R"("map_is_update":true})");
    // Unlike the map in setmapdata, this one has no "type" member, so the shared form is used as
    // it is.
    args["eyeshot_map"] = sampleMapForm();
    args["eyeshot_map_pose"] = parseJson(kPoseText);
    // The same pose is expected under both keys, although the call sets only eyeshot_map_pose.
    args["robot_pose"] = parseJson(kPoseText);
    add(
        "asyncSearchPathByRemote",
        [](Client& c, const CompletionPtr& o) {
          mp::RemotePathFinderResource resource;
          resource.eyeshot_map = lp::BitmapMap::createMap();
          // These values must match sampleMapForm(): position 0.5 and -1.5, size 3 by 2,
          // resolution 0.25. Changing one side alone breaks the comparison of the args.
          resource.eyeshot_map.setMapData(0.5f, -1.5f, 3, 2, 0.25f, kCells, 0);
          resource.eyeshot_map_pose = kPose;
          resource.map_is_update = true;
          c.asyncSearchPathByRemote(Location(0.5, 1.5, 0.0), Location(4.0, -2.0, 0.0), resource,
                                    recorder<mp::RemotePathFinderResult>(o));
        },
        "searchpathbyremote", args,
        parseJson(R"({"path_points":[[1.5,2.5]],)"
                  R"("result_type":"RemotePathFinderResultTypeSuccess"})"),
        delivers<mp::RemotePathFinderResult>([](const mp::RemotePathFinderResult& r) {
          EXPECT_EQ(mp::RemotePathFinderResultTypeSuccess, r.result_type);
          expectGroundPoints({{1.5, 2.5}}, r.path);
        }));
  }
  add(
      "asyncCancelRemotePathfinder",
      [](Client& c, const CompletionPtr& o) { c.asyncCancelRemotePathfinder(recorder<bool>(o)); },
      "cancelremotepathfinder", kNull, doneTrue, deliversFlag(true));
  // The false sent is the setting and the true delivered is the outcome. In asyncGetMovementEnable
  // the flag delivered is the setting itself.
  add(
      "asyncSetMovementEnable",
      [](Client& c, const CompletionPtr& o) { c.asyncSetMovementEnable(false, recorder<bool>(o)); },
      "setmovementenable", parseJson(R"({"value":false})"), doneTrue, deliversFlag(true));
  add(
      "asyncGetMovementEnable",
      [](Client& c, const CompletionPtr& o) { c.asyncGetMovementEnable(recorder<bool>(o)); },
      "getmovementenable", kNull, parseJson(kDoneFalse), deliversFlag(false));
  // Code 0 with "unauthorized" must end in an error and no value, whereas asyncCancel passes with
  // code 0 and "done".
  add(
      "asyncPause", [](Client& c, const CompletionPtr& o) { c.asyncPause(1u, recorder<Void>(o)); },
      "pauseaction", parseJson(R"({"id":1})"), parseJson(R"({"code":0,"codestr":"unauthorized"})"),
      failsWithoutValue(Error::UnauthorizedRequest));
  // A bare true is enough to complete an operation without a result; no code object is needed.
  add(
      "asyncResume",
      [](Client& c, const CompletionPtr& o) { c.asyncResume(2u, recorder<Void>(o)); },
      "resumeaction", parseJson(R"({"id":2})"), J(true), deliversNothing());

  // Sweeping.
  add(
      "asyncStartSweep",
      [](Client& c, const CompletionPtr& o) { c.asyncStartSweep(recorder<po::MoveActionInfo>(o)); },
      "startsweep", kNull, parseJson(kActionText), delivers<po::MoveActionInfo>(expectActionInfo));
  add(
      "asyncGoHome",
      [](Client& c, const CompletionPtr& o) { c.asyncGoHome(recorder<po::MoveActionInfo>(o)); },
      "backhome", kNull, parseJson(kActionText), delivers<po::MoveActionInfo>(expectActionInfo));

  // Sweeps and regions.
  add(
      "asyncGetRobotTrack",
      [](Client& c, const CompletionPtr& o) { c.asyncGetRobotTrack(50, recorder<mp::Path>(o)); },
      "getrobottrack", parseJson(R"({"count":50})"),
      parseJson(R"({"path_points":[[0.5,0.5],[1.0,1.5]]})"),
      delivers<mp::Path>([](const mp::Path& p) {
        expectGroundPoints({{0.5, 0.5}, {1.0, 1.5}}, p);
      }));
  add(
      "asyncGetSweepArea",
      [](Client& c, const CompletionPtr& o) { c.asyncGetSweepArea(recorder<float>(o)); },
      "getsweeparea", kNull, J(3.5), delivers<float>([](const float& a) { EXPECT_EQ(3.5f, a); }));
  // Both lists hold unsigned numbers, so their values differ to expose a swap. 4000000000 also
  // shows that ids do not pass through a signed 32-bit int.
  add(
      "asyncStartRegionSweep",
      [](Client& c, const CompletionPtr& o) {
        c.asyncStartRegionSweep({1u, 4000000000u}, {3u, 4u}, recorder<po::MoveActionInfo>(o));
      },
      "startregionsweep", parseJson(R"({"ids":[1,4000000000],"numbers":[3,4]})"),
      parseJson(kActionText), delivers<po::MoveActionInfo>(expectActionInfo));
  {
    J regions(Json::objectValue);
    // Append turns the null that operator[] has just created into an array, so a single region is
    // still sent as a list.
    regions["regions"].append(parseJson(kRegionText));
    add(
        "asyncInsertRegions",
        [](Client& c, const CompletionPtr& o) {
          c.asyncInsertRegions({sampleRegion()}, recorder<Void>(o));
        },
        "insertregions", regions, parseJson(kDoneTrue), deliversNothing());
  }
  // An empty list must go out as [], not as null: Json::Value compares types too, so the two are
  // not equal. asyncUpdateRegions checks the same for its regions.
  add(
      "asyncRemoveRegions",
      [](Client& c, const CompletionPtr& o) { c.asyncRemoveRegions({}, recorder<Void>(o)); },
      "removeregions", parseJson(R"({"ids":[]})"), parseJson(kDoneTrue), deliversNothing());
  add(
      "asyncUpdateRegions",
      [](Client& c, const CompletionPtr& o) { c.asyncUpdateRegions({}, recorder<Void>(o)); },
      "updateregions", parseJson(R"({"regions":[]})"), parseJson(kDoneTrue), deliversNothing());
  {
    // The reply is a bare array, while insertregions wraps the same region text in an object with
    // a "regions" member.
    J regions(Json::arrayValue);
    regions.append(parseJson(kRegionText));
    add(
        "asyncGetRegions",
        [](Client& c, const CompletionPtr& o) {
          c.asyncGetRegions(recorder<std::vector<nubo::features::Region> >(o));
        },
        "getregions", kNull, regions,
        delivers<std::vector<nubo::features::Region> >(
            [](const std::vector<nubo::features::Region>& r) {
              // Leaves the check when the count is wrong, so r[0] is never read from an empty
              // list.
              ASSERT_EQ(1u, r.size());
              EXPECT_EQ(3u, r[0].id);
              EXPECT_EQ("kitchen", r[0].label);
              EXPECT_EQ(2.5f, r[0].points[2][0]);
              EXPECT_EQ(1.5f, r[0].points[2][1]);
              EXPECT_EQ(2u, r[0].number);
            }));
  }
  // An object in place of the list must be reported as ParseInvalid, with an empty vector, and not
  // pass as a valid empty answer.
  add(
      "asyncGetSweepingRegions",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetSweepingRegions(recorder<std::vector<nubo::features::Region> >(o));
      },
      "getsweepingregions", kNull, parseJson(R"({"not":"a list"})"),
      fails<std::vector<nubo::features::Region> >(
          Error::ParseInvalid,
          [](const std::vector<nubo::features::Region>& r) { EXPECT_TRUE(r.empty()); }));
  // The "path" member holds the same path_points form that path requests get as their whole reply.
  // The z of 5.0 is dropped.
  add(
      "asyncStartFollowPathSweep",
      [](Client& c, const CompletionPtr& o) {
        c.asyncStartFollowPathSweep(
            mp::Path(std::vector<Location>{Location(1.0, 2.0, 5.0), Location(3.5, 4.5, 0.0)}),
            recorder<po::MoveActionInfo>(o));
      },
      "startfollowpathsweep", parseJson(R"({"path":{"path_points":[[1.0,2.0],[3.5,4.5]]}})"),
      parseJson(kActionText), delivers<po::MoveActionInfo>(expectActionInfo));
  add(
      "asyncGetPaintedSweepPath",
      [](Client& c, const CompletionPtr& o) { c.asyncGetPaintedSweepPath(recorder<mp::Path>(o)); },
      "getpaintedsweeppath", kNull, parseJson(R"({"path_points":[[2.0,3.0]]})"),
      delivers<mp::Path>([](const mp::Path& p) {
        expectGroundPoints({{2.0, 3.0}}, p);
      }));
  // The five asyncMoveTo rows get their command appended, as in MoveTo_movetotargets, while
  // asyncRotate has one row and is plain Rotate.
  return add.named();
}

}  // namespace tcp_commands_test

namespace {

using namespace tcp_commands_test;

// A row added to the table becomes a test without further code here, but a row for a new operation
// also changes the count of 108 that the cover test expects.
INSTANTIATE_TEST_SUITE_P(Motion, CorvantaTcpClientCommandRowTest,
                         ::testing::ValuesIn(motionCommandCases()), rowName);

}  // namespace
