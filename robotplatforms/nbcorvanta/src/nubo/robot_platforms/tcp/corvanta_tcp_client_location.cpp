// The location provider's and the artifact provider's commands: maps, poses,
// localization, the home pose, and virtual walls and tracks.

#include "nubo/robot_platforms/tcp/corvanta_tcp_client.h"

#include "core/core_json.h"
#include "features/map_json.h"
#include "features/map_package.h"
#include "features/platform_objects_json.h"
#include "system/serialization/json/json_builders.h"

namespace nubo { namespace robot_platforms { namespace detail {

namespace location_provider = nubo::features::location_provider;
namespace artifact_provider = nubo::features::artifact_provider;
namespace json = nubo::system::serialization::json;
using json::form;
using nubo::core::Line;
using nubo::core::Pose;
using objects::MapPackage;

namespace {

// {"kind": <int>}.
Json::Value mapKindArgs(location_provider::MapKind kind) {
  // An object, not a bare number, so that further members can join it: asyncSetMapUpdate adds
  // "value" to this result before sending it.
  Json::Value args(Json::objectValue);
  // The cast puts the enumerator's number on the wire, so renumbering MapKind would change what
  // the robot receives.
  args["kind"] = Json::Value(static_cast<int>(kind));
  return args;
}

// {"usage": <usage form>}; the form refuses a usage other than the two
// known ones with std::invalid_argument("value").
Json::Value usageArgs(artifact_provider::ArtifactUsage usage) {
  Json::Value args(Json::objectValue);
  // The conversion runs before args is returned, so a refused usage leaves the caller with an
  // exception and no half-built arguments.
  args["usage"] = form(usage);
  return args;
}

// Only picks between command names and checks nothing: an unknown usage simply gives false, and
// refusing it is left to usageArgs.
bool isWalls(artifact_provider::ArtifactUsage usage) {
  return usage == artifact_provider::ArtifactUsageVirtualWall;
}

}  // namespace

// MapPackage gathers the parameters into one value whose JSON form is the whole of "args". This
// constructor takes type, area and kind in that order and holds no map data, only the area that is
// wanted.
void CorvantaTcpClient::asyncGetMap(location_provider::MapType const& mapType,
                                    nubo::core::detail::_Rectangle<Vector2f> const& area,
                                    location_provider::MapKind const& mapKind,
                                    Callback<location_provider::Map>::type callback) {
  asyncRequest<location_provider::Map>("getmapdata", form(MapPackage(mapType, area, mapKind)),
                                       std::move(callback));
}

// Uses the same package type as asyncGetMap, built around a map this time. The partially flag
// travels inside the package, so nothing here branches on it. The JSON form is finished before the
// request is made, so the request is built from that form and not from the caller's map.
void CorvantaTcpClient::asyncSetMap(location_provider::Map const& map,
                                    location_provider::MapType const& mapType,
                                    location_provider::MapKind const& mapKind, bool partially,
                                    Callback<bool>::type callback) {
  asyncRequest<bool>("setmapdata", form(MapPackage(map, mapType, mapKind, partially)),
                     std::move(callback));
}

// Map and pose go out in one request, so the callback gets a single result for both, where
// asyncSetMap followed by asyncSetPose would give two separate ones.
void CorvantaTcpClient::asyncSetMapAndPose(Pose const& pose, location_provider::Map const& map,
                                           location_provider::MapType const& mapType,
                                           location_provider::MapKind const& mapKind,
                                           bool partially, Callback<bool>::type callback) {
  // The two parts are told apart by position alone: the map package at index 0, the pose at index
  // 1. Swapping the appends would still compile but would send a different message.
  Json::Value args(Json::arrayValue);
  args.append(form(MapPackage(map, mapType, mapKind, partially)));
  args.append(form(pose));
  asyncRequest<bool>("setmapandpose", args, std::move(callback));
}

// Needs the shortest package, type and kind without an area, because the area is the answer here
// and not part of the question.
void CorvantaTcpClient::asyncGetKnownArea(
    location_provider::MapType const& mapType, location_provider::MapKind const& mapKind,
    Callback<nubo::core::detail::_Rectangle<Vector2f> >::type callback) {
  asyncRequest<nubo::core::detail::_Rectangle<Vector2f> >(
      "getknownarea", form(MapPackage(mapType, mapKind)), std::move(callback));
}

// The kind is "args" itself here, unlike in the update commands: a kind numbered 1 is sent as 1,
// not as {"kind": 1}. Reusing mapKindArgs would change the message.
void CorvantaTcpClient::asyncClearMap(location_provider::MapKind const& mapKind,
                                      Callback<bool>::type callback) {
  asyncRequest<bool>("clearmap", Json::Value(static_cast<int>(mapKind)), std::move(callback));
}

// A default-constructed Json::Value is JSON null, which is what the commands without parameters
// pass as their arguments. The template argument names the result type and has to agree with the
// callback's.
void CorvantaTcpClient::asyncGetLocation(Callback<nubo::core::Location>::type callback) {
  asyncRequest<nubo::core::Location>("getlocation", Json::Value(), std::move(callback));
}

void CorvantaTcpClient::asyncGetPose(Callback<Pose>::type callback) {
  asyncRequest<Pose>("getpose", Json::Value(), std::move(callback));
}

// The pose's own JSON form is the whole of "args", with no enclosing member; asyncSetHomePose
// follows the same rule, so the two differ only in the command.
void CorvantaTcpClient::asyncSetPose(Pose const& pose, Callback<bool>::type callback) {
  asyncRequest<bool>("setpose", form(pose), std::move(callback));
}

void CorvantaTcpClient::asyncGetMapLocalization(Callback<bool>::type callback) {
  asyncRequest<bool>("getlocalization", Json::Value(), std::move(callback));
}

void CorvantaTcpClient::asyncSetMapLocalization(bool enable, Callback<bool>::type callback) {
  asyncRequest<bool>("setlocalization", json::flagObject(enable), std::move(callback));
}

void CorvantaTcpClient::asyncGetMapUpdate(location_provider::MapKind mapKind,
                                          Callback<bool>::type callback) {
  asyncRequest<bool>("getupdate", mapKindArgs(mapKind), std::move(callback));
}

void CorvantaTcpClient::asyncSetMapUpdate(bool enable, location_provider::MapKind mapKind,
                                          Callback<bool>::type callback) {
  Json::Value args = mapKindArgs(mapKind);
  // Added to the object that already holds "kind", so enabling updates for a kind numbered 0 sends
  // {"kind": 0, "value": true}. The getter sends the same object without "value".
  args["value"] = Json::Value(enable);
  asyncRequest<bool>("setupdate", args, std::move(callback));
}

void CorvantaTcpClient::asyncGetLocalizationQuality(Callback<int>::type callback) {
  asyncRequest<int>("getlocalizationquality", Json::Value(), std::move(callback));
}

void CorvantaTcpClient::asyncGetAuxLocation(Callback<location_provider::PointPDF>::type callback) {
  asyncRequest<location_provider::PointPDF>("getauxlocation", Json::Value(), std::move(callback));
}

// The optional result lets a reply without a home pose reach the callback as an empty value,
// distinct from a pose at the origin.
void CorvantaTcpClient::asyncGetHomePose(Callback<boost::optional<Pose> >::type callback) {
  asyncRequest<boost::optional<Pose> >("gethomepose", Json::Value(), std::move(callback));
}

void CorvantaTcpClient::asyncSetHomePose(Pose pose, Callback<bool>::type callback) {
  asyncRequest<bool>("sethomepose", form(pose), std::move(callback));
}

void CorvantaTcpClient::asyncGetAuxLocalizationStatus(
    location_provider::AuxLocalizationSource source,
    Callback<location_provider::AuxLocalizationStatus>::type callback) {
  Json::Value args(Json::objectValue);
  // Sent as the enumerator's number inside an object, the same convention as mapKindArgs, so the
  // numbering of AuxLocalizationSource is part of the protocol.
  args["source"] = Json::Value(static_cast<int>(source));
  asyncRequest<location_provider::AuxLocalizationStatus>("getauxlocalizationstatus", args,
                                                         std::move(callback));
}

// Virtual walls (usage 0) have commands of their own; every other usage goes
// through the line commands. Any argument holding "usage" is built before
// anything is sent, so an unknown usage throws from the call.

void CorvantaTcpClient::asyncGetLines(artifact_provider::ArtifactUsage usage,
                                      Callback<std::vector<Line> >::type callback) {
  // The walls command is specific enough to need no arguments, so usage is not converted on this
  // branch. The callback is moved in both branches, but only one of them runs.
  if (isWalls(usage)) {
    asyncRequest<std::vector<Line> >("getwalls", Json::Value(), std::move(callback));
  } else {
    asyncRequest<std::vector<Line> >("getlines", usageArgs(usage), std::move(callback));
  }
}

void CorvantaTcpClient::asyncAddLine(artifact_provider::ArtifactUsage usage, Line const& line,
                                     Callback<bool>::type callback) {
  // Built first for walls too: unlike "getwalls" and "clearwalls", the commands that add or remove
  // single entries carry "usage" whichever name is chosen below.
  Json::Value args = usageArgs(usage);
  args["line"] = form(line);
  asyncRequest<bool>(isWalls(usage) ? "addwall" : "addline", args, std::move(callback));
}

void CorvantaTcpClient::asyncAddLines(artifact_provider::ArtifactUsage usage,
                                      std::vector<Line> const& lines,
                                      Callback<bool>::type callback) {
  Json::Value args = usageArgs(usage);
  // The list is not checked for being empty; a request is made either way and the callback gets
  // the robot's answer.
  args["lines"] = form(lines);
  asyncRequest<bool>(isWalls(usage) ? "addwalls" : "addlines", args, std::move(callback));
}

void CorvantaTcpClient::asyncRemoveLineById(artifact_provider::ArtifactUsage usage,
                                            unsigned int lineId, Callback<bool>::type callback) {
  Json::Value args = usageArgs(usage);
  args["id"] = json::unsignedValue(lineId);
  // The names are not parallel: the wall command begins with "clear" and the line command with
  // "remove", so one cannot be derived from the other by swapping a word.
  asyncRequest<bool>(isWalls(usage) ? "clearwallbyid" : "removelinebyid", args,
                     std::move(callback));
}

void CorvantaTcpClient::asyncClearLines(artifact_provider::ArtifactUsage usage,
                                        Callback<bool>::type callback) {
  // Mirrors asyncGetLines: null arguments for walls, the usage object for everything else.
  if (isWalls(usage)) {
    asyncRequest<bool>("clearwalls", Json::Value(), std::move(callback));
  } else {
    asyncRequest<bool>("clearlines", usageArgs(usage), std::move(callback));
  }
}

// Moving has no command of its own for walls, so isWalls is not consulted and "usage" in the
// arguments is all that tells a wall from a track. The line's form is the only other member, so
// whatever identifies the line to be moved has to be part of it.
void CorvantaTcpClient::asyncMoveLine(artifact_provider::ArtifactUsage usage, Line const& line,
                                      Callback<bool>::type callback) {
  Json::Value args = usageArgs(usage);
  args["line"] = form(line);
  asyncRequest<bool>("moveline", args, std::move(callback));
}

// The plural counterpart of asyncMoveLine, with the same single command for both usages. All lines
// go in one request and share one usage, so walls and tracks need separate calls.
void CorvantaTcpClient::asyncMoveLines(artifact_provider::ArtifactUsage usage,
                                       std::vector<Line> const& lines,
                                       Callback<bool>::type callback) {
  Json::Value args = usageArgs(usage);
  args["lines"] = form(lines);
  asyncRequest<bool>("movelines", args, std::move(callback));
}

}}}  // namespace nubo::robot_platforms::detail
