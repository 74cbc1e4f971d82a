// The motion planners' and the actions' commands: moves, rotations, path
// searches, sweeps and regions, and the requests about one running action.

#include "nubo/robot_platforms/tcp/corvanta_tcp_client.h"

#include "core/core_json.h"
#include "features/map_json.h"
#include "features/motion_json.h"
#include "features/platform_objects_json.h"
#include "system/serialization/json/json_builders.h"

namespace nubo { namespace robot_platforms { namespace detail {

namespace motion_planner = nubo::features::motion_planner;
namespace json = nubo::system::serialization::json;
using json::form;
using json::idObject;
using nubo::core::Location;
using nubo::system::util::Void;
using objects::MoveActionInfo;

namespace {

// {"angle": <yaw>, "options": <move options>}: only the yaw of a rotation
// reaches the robot.
Json::Value rotationArgs(const nubo::core::Rotation& rotation,
                         const motion_planner::MoveOptions& options) {
  Json::Value args(Json::objectValue);
  // Any pitch or roll in the rotation is dropped here without an error, so a caller cannot use
  // them to influence the move.
  args["angle"] = Json::Value(rotation.yaw());
  args["options"] = form(options);
  return args;
}

// {"regions": [<region>...]}.
Json::Value regionsArgs(const std::vector<nubo::features::Region>& regions) {
  Json::Value args(Json::objectValue);
  // Both the inserting and the updating command take this shape, so a change to it affects
  // asyncInsertRegions and asyncUpdateRegions together.
  args["regions"] = json::formArray(regions);
  return args;
}

}  // namespace

// The first of the requests about one action. They differ only in command and result type:
// idObject wraps the id during the call, so the referenced id is read before the request is made.
void CorvantaTcpClient::asyncGetStage(unsigned int const& id,
                                      Callback<std::string>::type callback) {
  asyncRequest<std::string>("actionstage", idObject(id), std::move(callback));
}

// Shares its result type with asyncGetRemainingMilestones, so the compiler would not notice the
// two command names being exchanged.
void CorvantaTcpClient::asyncGetRemainingPath(unsigned int const& id,
                                              Callback<motion_planner::Path>::type callback) {
  asyncRequest<motion_planner::Path>("getremainingpath", idObject(id), std::move(callback));
}

void CorvantaTcpClient::asyncGetRemainingMilestones(unsigned int const& id,
                                                    Callback<motion_planner::Path>::type callback) {
  asyncRequest<motion_planner::Path>("getremainingmilestones", idObject(id), std::move(callback));
}

void CorvantaTcpClient::asyncGetActionReason(unsigned int const& id,
                                             Callback<std::string>::type callback) {
  asyncRequest<std::string>("getactionreason", idObject(id), std::move(callback));
}

void CorvantaTcpClient::asyncGetRunTime(unsigned int const& id, Callback<int>::type callback) {
  asyncRequest<int>("getruntime", idObject(id), std::move(callback));
}

// Asks about the action with this id and therefore needs one, as does asyncGetSweepAreaById;
// asyncGetSweepArea is the form that takes no id.
void CorvantaTcpClient::asyncGetSweepTimeById(unsigned int const& id,
                                              Callback<int>::type callback) {
  asyncRequest<int>("getsweeptimebyid", idObject(id), std::move(callback));
}

void CorvantaTcpClient::asyncGetSweepAreaById(unsigned int const& id,
                                              Callback<float>::type callback) {
  asyncRequest<float>("getsweepareabyid", idObject(id), std::move(callback));
}

void CorvantaTcpClient::asyncSweepSpot(Location const& spot,
                                       Callback<MoveActionInfo>::type callback) {
  Json::Value args(Json::objectValue);
  // The location sits under "point", whereas asyncSearchPath sends its location as "args" itself.
  // The two shapes are not interchangeable.
  args["point"] = form(spot);
  asyncRequest<MoveActionInfo>("sweepspot", args, std::move(callback));
}

// Only the flag word decides the form. With nothing but the appending and
// milestone bits set, the short commands carry the targets alone (neither
// options nor yaw reach the robot); any other bit sends the full "moveto".
void CorvantaTcpClient::asyncMoveTo(std::vector<Location> const& targets,
                                    motion_planner::MoveOptions const& options, float yaw,
                                    Callback<MoveActionInfo>::type callback) {
  // Copied into fixed-width unsigned variables so that the complement and the masks below work on
  // plain bits.
  const std::uint32_t appending = motion_planner::MoveOptionFlagAppending;
  const std::uint32_t milestone = motion_planner::MoveOptionFlagMilestone;
  Json::Value args(Json::objectValue);
  // Set before the command is chosen, because every one of the commands carries the targets. An
  // empty list is not refused here.
  args["points"] = form(targets);
  const char* command;
  // Clears the two known bits and looks at what is left. Appending plus milestone leaves 0 and
  // goes on to the short commands; adding any third bit leaves that bit and takes this branch. A
  // non-default option or yaw without such a bit does not count.
  if ((options.flags & ~(appending | milestone)) != 0u) {
    command = "moveto";
    args["options"] = form(options);
    // Widening float to double is exact, so the number sent is the float's own value: a yaw of
    // 0.1f goes out as about 0.10000000149, not as 0.1.
    args["yaw"] = Json::Value(static_cast<double>(yaw));
  } else if ((options.flags & appending) != 0u) {
    // Appending is known to be set here, so the milestone bit alone decides: both bits give
    // "movewithappend", appending by itself gives "movewithappendtargets".
    command = (options.flags & milestone) != 0u ? "movewithappend" : "movewithappendtargets";
  } else {
    // Here appending is clear. Milestone alone gives "moveto" with only "points" in its arguments,
    // and a flag word of 0 gives "movetotargets". Every path has now assigned command, which
    // starts out uninitialized.
    command = (options.flags & milestone) != 0u ? "moveto" : "movetotargets";
  }
  asyncRequest<MoveActionInfo>(command, args, std::move(callback));
}

// Shares the command "moveby" with asyncMoveByTheta. The member name tells the two apart: this one
// sends "direction" and never "theta".
void CorvantaTcpClient::asyncMoveBy(nubo::core::Direction const& direction,
                                    motion_planner::MoveOptions const& options,
                                    Callback<MoveActionInfo>::type callback) {
  Json::Value args(Json::objectValue);
  // The inner call takes the enumerator out of the Direction object, and its number is what is
  // sent.
  args["direction"] = Json::Value(static_cast<int>(direction.direction()));
  args["options"] = form(options);
  asyncRequest<MoveActionInfo>("moveby", args, std::move(callback));
}

void CorvantaTcpClient::asyncMoveByTheta(float theta, motion_planner::MoveOptions const& options,
                                         Callback<MoveActionInfo>::type callback) {
  Json::Value args(Json::objectValue);
  // Takes the place of "direction" in the otherwise identical "moveby" arguments. As with yaw in
  // asyncMoveTo, the float is widened without changing its value.
  args["theta"] = Json::Value(static_cast<double>(theta));
  args["options"] = form(options);
  asyncRequest<MoveActionInfo>("moveby", args, std::move(callback));
}

// Sends exactly the same arguments as asyncRotate, so the command name is the only thing that
// separates turning to an orientation from turning by a rotation.
void CorvantaTcpClient::asyncRotateTo(nubo::core::Rotation const& orientation,
                                      motion_planner::MoveOptions const& options,
                                      Callback<MoveActionInfo>::type callback) {
  asyncRequest<MoveActionInfo>("rotateto", rotationArgs(orientation, options), std::move(callback));
}

void CorvantaTcpClient::asyncRotate(nubo::core::Rotation const& rotation,
                                    motion_planner::MoveOptions const& options,
                                    Callback<MoveActionInfo>::type callback) {
  asyncRequest<MoveActionInfo>("rotate", rotationArgs(rotation, options), std::move(callback));
}

// The area and the options stay separate members, each in its own JSON form. The result is a
// MoveActionInfo, as for the moves, so recovery is started as an action and not answered with a
// plain bool.
void CorvantaTcpClient::asyncRecoverLocalization(
    nubo::core::detail::_Rectangle<Vector2f> const& area,
    motion_planner::RecoverLocalizationOptions const& options,
    Callback<MoveActionInfo>::type callback) {
  Json::Value args(Json::objectValue);
  args["area"] = form(area);
  args["options"] = form(options);
  asyncRequest<MoveActionInfo>("recoverlocalization", args, std::move(callback));
}

// Ends one action, named by its id. The remote path search is cancelled by
// asyncCancelRemotePathfinder instead, which takes no id and reports a bool.
void CorvantaTcpClient::asyncCancel(unsigned int const& id, Callback<Void>::type callback) {
  asyncRequest<Void>("cancelaction", idObject(id), std::move(callback));
}

void CorvantaTcpClient::asyncGetStatus(unsigned int const& id,
                                       Callback<nubo::core::ActionStatus>::type callback) {
  asyncRequest<nubo::core::ActionStatus>("actionstatus", idObject(id), std::move(callback));
}

// Takes no id, so it is the way to learn about the running action without having kept the
// MoveActionInfo that started it.
void CorvantaTcpClient::asyncGetCurrentAction(Callback<MoveActionInfo>::type callback) {
  asyncRequest<MoveActionInfo>("getcurrentaction", Json::Value(), std::move(callback));
}

// The target's form is "args" itself. The request names no starting point, while
// asyncSearchPathByRemote sends both ends.
void CorvantaTcpClient::asyncSearchPath(Location const& target,
                                        Callback<motion_planner::Path>::type callback) {
  asyncRequest<motion_planner::Path>("searchpath", form(target), std::move(callback));
}

// The resource holds one pose: it goes out both as the map's pose and as the
// robot's.
void CorvantaTcpClient::asyncSearchPathByRemote(
    Location const& begin, Location const& end,
    motion_planner::RemotePathFinderResource const& resource,
    Callback<motion_planner::RemotePathFinderResult>::type callback) {
  Json::Value args(Json::objectValue);
  args["begin"] = form(begin);
  args["end"] = form(end);
  // The resource is taken apart rather than sent as one nested object: its fields become members
  // beside "begin" and "end".
  args["eyeshot_map"] = form(resource.eyeshot_map);
  // Converted once and assigned twice. Assigning a Json::Value copies it, so the two members are
  // equal but independent.
  const Json::Value pose = form(resource.eyeshot_map_pose);
  args["eyeshot_map_pose"] = pose;
  args["robot_pose"] = pose;
  args["map_is_update"] = Json::Value(resource.map_is_update);
  asyncRequest<motion_planner::RemotePathFinderResult>("searchpathbyremote", args,
                                                       std::move(callback));
}

void CorvantaTcpClient::asyncCancelRemotePathfinder(Callback<bool>::type callback) {
  asyncRequest<bool>("cancelremotepathfinder", Json::Value(), std::move(callback));
}

// Wraps the flag in an object, as asyncSetMapLocalization does, while the matching getter sends
// null arguments.
void CorvantaTcpClient::asyncSetMovementEnable(bool enable, Callback<bool>::type callback) {
  asyncRequest<bool>("setmovementenable", json::flagObject(enable), std::move(callback));
}

void CorvantaTcpClient::asyncGetMovementEnable(Callback<bool>::type callback) {
  asyncRequest<bool>("getmovementenable", Json::Value(), std::move(callback));
}

// Needs the action's id, as do asyncResume and asyncCancel; the three differ only in the command
// word.
void CorvantaTcpClient::asyncPause(unsigned int const& id, Callback<Void>::type callback) {
  asyncRequest<Void>("pauseaction", idObject(id), std::move(callback));
}

void CorvantaTcpClient::asyncResume(unsigned int const& id, Callback<Void>::type callback) {
  asyncRequest<Void>("resumeaction", idObject(id), std::move(callback));
}

// Sweeps without naming a place, hence the null arguments; asyncSweepSpot and
// asyncStartRegionSweep are the variants that say where.
void CorvantaTcpClient::asyncStartSweep(Callback<MoveActionInfo>::type callback) {
  asyncRequest<MoveActionInfo>("startsweep", Json::Value(), std::move(callback));
}

// The command word is "backhome", unlike the method's name, and no pose is sent: the home pose is
// set separately through asyncSetHomePose.
void CorvantaTcpClient::asyncGoHome(Callback<MoveActionInfo>::type callback) {
  asyncRequest<MoveActionInfo>("backhome", Json::Value(), std::move(callback));
}

void CorvantaTcpClient::asyncGetRobotTrack(int count,
                                           Callback<motion_planner::Path>::type callback) {
  Json::Value args(Json::objectValue);
  // Passed on as a signed number without a range check, so zero and negative counts reach the
  // robot as given.
  args["count"] = Json::Value(count);
  asyncRequest<motion_planner::Path>("getrobottrack", args, std::move(callback));
}

void CorvantaTcpClient::asyncGetSweepArea(Callback<float>::type callback) {
  asyncRequest<float>("getsweeparea", Json::Value(), std::move(callback));
}

// Ids and numbers travel as two separate arrays and are not paired up or compared in length here,
// so keeping them in step is up to the caller.
void CorvantaTcpClient::asyncStartRegionSweep(std::vector<unsigned int> const& regionIds,
                                              std::vector<unsigned int> const& numbers,
                                              Callback<MoveActionInfo>::type callback) {
  Json::Value args(Json::objectValue);
  args["ids"] = json::unsignedArray(regionIds);
  args["numbers"] = json::unsignedArray(numbers);
  asyncRequest<MoveActionInfo>("startregionsweep", args, std::move(callback));
}

// The regions go out whole, in the same form as for asyncUpdateRegions; only the command tells
// adding from changing.
void CorvantaTcpClient::asyncInsertRegions(std::vector<nubo::features::Region> const& regions,
                                           Callback<Void>::type callback) {
  asyncRequest<Void>("insertregions", regionsArgs(regions), std::move(callback));
}

// Removal needs just the ids, sent under "ids" as in asyncStartRegionSweep, not the full regions
// that inserting and updating send.
void CorvantaTcpClient::asyncRemoveRegions(std::vector<unsigned int> const& regionIds,
                                           Callback<Void>::type callback) {
  Json::Value args(Json::objectValue);
  args["ids"] = json::unsignedArray(regionIds);
  asyncRequest<Void>("removeregions", args, std::move(callback));
}

void CorvantaTcpClient::asyncUpdateRegions(std::vector<nubo::features::Region> const& regions,
                                           Callback<Void>::type callback) {
  asyncRequest<Void>("updateregions", regionsArgs(regions), std::move(callback));
}

void CorvantaTcpClient::asyncGetRegions(
    Callback<std::vector<nubo::features::Region> >::type callback) {
  asyncRequest<std::vector<nubo::features::Region> >("getregions", Json::Value(),
                                                     std::move(callback));
}

// Returns the same type as asyncGetRegions and also sends null arguments, so the command word
// alone decides which set of regions comes back.
void CorvantaTcpClient::asyncGetSweepingRegions(
    Callback<std::vector<nubo::features::Region> >::type callback) {
  asyncRequest<std::vector<nubo::features::Region> >("getsweepingregions", Json::Value(),
                                                     std::move(callback));
}

void CorvantaTcpClient::asyncStartFollowPathSweep(motion_planner::Path const& path,
                                                  Callback<MoveActionInfo>::type callback) {
  Json::Value args(Json::objectValue);
  // Wrapped under "path" rather than sent bare. The path type is the one the searches and track
  // queries return, so such a result can be passed in without conversion.
  args["path"] = form(path);
  asyncRequest<MoveActionInfo>("startfollowpathsweep", args, std::move(callback));
}

void CorvantaTcpClient::asyncGetPaintedSweepPath(Callback<motion_planner::Path>::type callback) {
  asyncRequest<motion_planner::Path>("getpaintedsweeppath", Json::Value(), std::move(callback));
}

}}}  // namespace nubo::robot_platforms::detail
