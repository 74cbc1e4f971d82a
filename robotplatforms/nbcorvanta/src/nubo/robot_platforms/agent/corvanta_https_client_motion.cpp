// The motion planners' and the actions' REST requests: moves, rotations,
// path searches, sweeps and regions, and the requests about one running
// action.

#include "nubo/robot_platforms/agent/corvanta_https_client.h"

#include <cstdint>

#include "core/core_json.h"
#include "features/map_json.h"
#include "features/motion_json.h"
#include "features/platform_objects_json.h"
#include "nubo/robot_platforms/agent/corvanta_https_client_bodies.h"

namespace nubo { namespace robot_platforms { namespace detail {

namespace motion_planner = nubo::features::motion_planner;
namespace json = nubo::system::serialization::json;
using json::form;
using json::idObject;
using nubo::core::Location;
using nubo::system::util::Void;
using objects::MoveActionInfo;
using rest_body::restForm;

namespace {

// {"angle": <yaw>, "options": <move options>}: only the yaw of a rotation
// reaches the robot.
Json::Value rotationBody(const nubo::core::Rotation& rotation,
                         const motion_planner::MoveOptions& options) {
  Json::Value body(Json::objectValue);
  body["angle"] = Json::Value(rotation.yaw());
  body["options"] = form(options);
  return body;
}

// {"regions": [<region>...]}: an object even without regions, so a body is
// always sent.
Json::Value regionsBody(const std::vector<nubo::features::Region>& regions) {
  Json::Value body(Json::objectValue);
  body["regions"] = json::formArray(regions);
  return body;
}

}  // namespace

// A move with nothing but the appending and milestone bits and no speed
// ratio goes out in the short form, as two flags beside the targets; any
// other move carries its whole options and the target yaw.
void CorvantaHttpsClient::asyncMoveTo(std::vector<Location> const& targets,
                                      motion_planner::MoveOptions const& options, float yaw,
                                      Callback<MoveActionInfo>::type callback) {
  const std::uint32_t appending = motion_planner::MoveOptionFlagAppending;
  const std::uint32_t milestone = motion_planner::MoveOptionFlagMilestone;
  Json::Value body(Json::objectValue);
  if ((options.flags & ~(appending | milestone)) != 0u || options.speed_ratio) {
    body["options"] = form(options);
    body["yaw"] = Json::Value(static_cast<double>(yaw));
  } else {
    body["appending"] = Json::Value((options.flags & appending) != 0u);
    body["ismilestone"] = Json::Value((options.flags & milestone) != 0u);
  }
  body["points"] = form(targets);
  asyncRequest<MoveActionInfo>("POST", "motionplanner/movetoaction", body, std::move(callback));
}

// The direction and the angle forms share one path; the member tells them
// apart.
void CorvantaHttpsClient::asyncMoveBy(nubo::core::Direction const& direction,
                                      motion_planner::MoveOptions const& options,
                                      Callback<MoveActionInfo>::type callback) {
  Json::Value body(Json::objectValue);
  body["direction"] = Json::Value(static_cast<int>(direction.direction()));
  body["options"] = form(options);
  asyncRequest<MoveActionInfo>("PUT", "motionplanner/movebyaction", body, std::move(callback));
}

void CorvantaHttpsClient::asyncMoveByTheta(float theta, motion_planner::MoveOptions const& options,
                                           Callback<MoveActionInfo>::type callback) {
  Json::Value body(Json::objectValue);
  body["theta"] = Json::Value(static_cast<double>(theta));
  body["options"] = form(options);
  asyncRequest<MoveActionInfo>("PUT", "motionplanner/movebyaction", body, std::move(callback));
}

void CorvantaHttpsClient::asyncRotateTo(nubo::core::Rotation const& orientation,
                                        motion_planner::MoveOptions const& options,
                                        Callback<MoveActionInfo>::type callback) {
  asyncRequest<MoveActionInfo>("PUT", "motionplanner/rotatetoaction",
                               rotationBody(orientation, options), std::move(callback));
}

void CorvantaHttpsClient::asyncRotate(nubo::core::Rotation const& rotation,
                                      motion_planner::MoveOptions const& options,
                                      Callback<MoveActionInfo>::type callback) {
  asyncRequest<MoveActionInfo>("POST", "motionplanner/rotateaction",
                               rotationBody(rotation, options), std::move(callback));
}

void CorvantaHttpsClient::asyncRecoverLocalization(
    nubo::core::detail::_Rectangle<Vector2f> const& area,
    motion_planner::RecoverLocalizationOptions const& options,
    Callback<MoveActionInfo>::type callback) {
  Json::Value body(Json::objectValue);
  body["area"] = form(area);
  body["options"] = form(options);
  asyncRequest<MoveActionInfo>("POST", "motionplanner/localizationrecoveryaction", body,
                               std::move(callback));
}

void CorvantaHttpsClient::asyncGetCurrentAction(Callback<MoveActionInfo>::type callback) {
  asyncRequest<MoveActionInfo>("GET", "motionplanner/currentaction", Json::Value(),
                               std::move(callback));
}

void CorvantaHttpsClient::asyncStartSweep(Callback<MoveActionInfo>::type callback) {
  asyncRequest<MoveActionInfo>("POST", "motionplanner/sweepaction", Json::Value(),
                               std::move(callback));
}

void CorvantaHttpsClient::asyncGoHome(Callback<MoveActionInfo>::type callback) {
  asyncRequest<MoveActionInfo>("PUT", "motionplanner/gohomeaction", Json::Value(),
                               std::move(callback));
}

void CorvantaHttpsClient::asyncSweepSpot(Location const& spot,
                                         Callback<MoveActionInfo>::type callback) {
  Json::Value body(Json::objectValue);
  body["point"] = form(spot);
  asyncRequest<MoveActionInfo>("POST", "motionplanner/sweepspot", body, std::move(callback));
}

void CorvantaHttpsClient::asyncStartRegionSweep(std::vector<unsigned int> const& regionIds,
                                                std::vector<unsigned int> const& numbers,
                                                Callback<MoveActionInfo>::type callback) {
  Json::Value body(Json::objectValue);
  body["ids"] = json::unsignedArray(regionIds);
  body["numbers"] = json::unsignedArray(numbers);
  asyncRequest<MoveActionInfo>("GET", "motionplanner/startregionsweep", body, std::move(callback));
}

void CorvantaHttpsClient::asyncStartFollowPathSweep(motion_planner::Path const& path,
                                                    Callback<MoveActionInfo>::type callback) {
  Json::Value body(Json::objectValue);
  body["path"] = restForm(path);
  asyncRequest<MoveActionInfo>("POST", "motionplanner/startfollowpathsweep", body,
                               std::move(callback));
}

void CorvantaHttpsClient::asyncSearchPath(Location const& target,
                                          Callback<motion_planner::Path>::type callback) {
  asyncRequest<motion_planner::Path>("GET", "motionplanner/path", form(target),
                                     std::move(callback));
}

// The resource holds one pose: it goes out both as the map's pose and as the
// robot's.
void CorvantaHttpsClient::asyncSearchPathByRemote(
    Location const& begin, Location const& end,
    motion_planner::RemotePathFinderResource const& resource,
    Callback<motion_planner::RemotePathFinderResult>::type callback) {
  Json::Value body(Json::objectValue);
  body["begin"] = form(begin);
  body["end"] = form(end);
  body["eyeshot_map"] = form(resource.eyeshot_map);
  const Json::Value pose = form(resource.eyeshot_map_pose);
  body["eyeshot_map_pose"] = pose;
  body["robot_pose"] = pose;
  body["map_is_update"] = Json::Value(resource.map_is_update);
  asyncRequest<motion_planner::RemotePathFinderResult>("GET", "motionplanner/pathbyremote", body,
                                                       std::move(callback));
}

void CorvantaHttpsClient::asyncCancelRemotePathfinder(Callback<bool>::type callback) {
  asyncRequest<bool>("GET", "motionplanner/cancelremotepathfinder", Json::Value(),
                     std::move(callback));
}

void CorvantaHttpsClient::asyncSetMovementEnable(bool enable, Callback<bool>::type callback) {
  asyncRequest<bool>("GET", "motionplanner/setmovementenable", Json::Value(enable),
                     std::move(callback));
}

void CorvantaHttpsClient::asyncGetMovementEnable(Callback<bool>::type callback) {
  asyncRequest<bool>("GET", "motionplanner/getmovementenable", Json::Value(), std::move(callback));
}

void CorvantaHttpsClient::asyncGetSweepArea(Callback<float>::type callback) {
  asyncRequest<float>("GET", "motionplanner/getsweeparea", Json::Value(), std::move(callback));
}

void CorvantaHttpsClient::asyncInsertRegions(std::vector<nubo::features::Region> const& regions,
                                             Callback<Void>::type callback) {
  asyncRequest<Void>("GET", "motionplanner/insertregions", regionsBody(regions),
                     std::move(callback));
}

void CorvantaHttpsClient::asyncRemoveRegions(std::vector<unsigned int> const& regionIds,
                                             Callback<Void>::type callback) {
  Json::Value body(Json::objectValue);
  body["ids"] = json::unsignedArray(regionIds);
  asyncRequest<Void>("GET", "motionplanner/removeregions", body, std::move(callback));
}

void CorvantaHttpsClient::asyncUpdateRegions(std::vector<nubo::features::Region> const& regions,
                                             Callback<Void>::type callback) {
  asyncRequest<Void>("GET", "motionplanner/updateregions", regionsBody(regions),
                     std::move(callback));
}

void CorvantaHttpsClient::asyncGetRegions(
    Callback<std::vector<nubo::features::Region> >::type callback) {
  asyncRequest<std::vector<nubo::features::Region> >("GET", "motionplanner/getregions",
                                                     Json::Value(), std::move(callback));
}

void CorvantaHttpsClient::asyncGetSweepingRegions(
    Callback<std::vector<nubo::features::Region> >::type callback) {
  asyncRequest<std::vector<nubo::features::Region> >("GET", "motionplanner/getsweepingregions",
                                                     Json::Value(), std::move(callback));
}

// This one resource has no feature segment.
void CorvantaHttpsClient::asyncGetPaintedSweepPath(Callback<motion_planner::Path>::type callback) {
  asyncRequest<motion_planner::Path>("GET", "getpaintedsweeppath", Json::Value(),
                                     std::move(callback));
}

// One running action, named by {"id": <unsigned>}.

void CorvantaHttpsClient::asyncCancel(unsigned int const& id, Callback<Void>::type callback) {
  asyncRequest<Void>("PUT", "action/cancellation", idObject(id), std::move(callback));
}

void CorvantaHttpsClient::asyncPause(unsigned int const& id, Callback<Void>::type callback) {
  asyncRequest<Void>("PUT", "action/pause", idObject(id), std::move(callback));
}

void CorvantaHttpsClient::asyncResume(unsigned int const& id, Callback<Void>::type callback) {
  asyncRequest<Void>("PUT", "action/resumption", idObject(id), std::move(callback));
}

void CorvantaHttpsClient::asyncGetStatus(unsigned int const& id,
                                         Callback<nubo::core::ActionStatus>::type callback) {
  asyncRequest<nubo::core::ActionStatus>("GET", "action/status", idObject(id), std::move(callback));
}

void CorvantaHttpsClient::asyncGetRemainingPath(unsigned int const& id,
                                                Callback<motion_planner::Path>::type callback) {
  asyncRequest<motion_planner::Path>("GET", "action/remainingpath", idObject(id),
                                     std::move(callback));
}

void CorvantaHttpsClient::asyncGetRemainingMilestones(
    unsigned int const& id, Callback<motion_planner::Path>::type callback) {
  asyncRequest<motion_planner::Path>("GET", "action/remainingmilestones", idObject(id),
                                     std::move(callback));
}

void CorvantaHttpsClient::asyncGetActionReason(unsigned int const& id,
                                               Callback<std::string>::type callback) {
  asyncRequest<std::string>("GET", "action/reason", idObject(id), std::move(callback));
}

void CorvantaHttpsClient::asyncGetRunTime(unsigned int const& id, Callback<int>::type callback) {
  asyncRequest<int>("GET", "action/runtime", idObject(id), std::move(callback));
}

void CorvantaHttpsClient::asyncGetSweepTimeById(unsigned int const& id,
                                                Callback<int>::type callback) {
  asyncRequest<int>("GET", "action/sweeptimebyid", idObject(id), std::move(callback));
}

void CorvantaHttpsClient::asyncGetSweepAreaById(unsigned int const& id,
                                                Callback<float>::type callback) {
  asyncRequest<float>("GET", "action/sweepareabyid", idObject(id), std::move(callback));
}

void CorvantaHttpsClient::asyncGetRobotTrack(int count,
                                             Callback<motion_planner::Path>::type callback) {
  Json::Value body(Json::objectValue);
  body["count"] = Json::Value(count);
  asyncRequest<motion_planner::Path>("GET", "action/robottrack", body, std::move(callback));
}

void CorvantaHttpsClient::asyncGetStage(unsigned int const& id,
                                        Callback<std::string>::type callback) {
  asyncRequest<std::string>("GET", "sweep/stage", idObject(id), std::move(callback));
}

}}}  // namespace nubo::robot_platforms::detail
