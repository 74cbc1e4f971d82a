// The location provider's and the artifact provider's REST requests: maps,
// poses, localization, the home pose, and virtual walls and tracks.

#include "nubo/robot_platforms/agent/corvanta_https_client.h"

#include "core/core_json.h"
#include "features/map_json.h"
#include "features/map_package.h"
#include "features/platform_objects_json.h"
#include "nubo/robot_platforms/agent/corvanta_https_client_bodies.h"
#include "nubo/robot_platforms/agent/rest_path.h"

namespace nubo { namespace robot_platforms { namespace detail {

namespace location_provider = nubo::features::location_provider;
namespace artifact_provider = nubo::features::artifact_provider;
namespace json = nubo::system::serialization::json;
using json::form;
using nubo::core::Line;
using nubo::core::Pose;
using objects::MapPackage;
using rest_body::restForm;
using rest_path::linesPath;

namespace {

const char* const kArtifacts = "artifactprovider/";
const char* const kMovedArtifacts = "artifactprovider/move";

Json::Value mapKindValue(location_provider::MapKind kind) {
  return Json::Value(static_cast<int>(kind));
}

}  // namespace

void CorvantaHttpsClient::asyncGetLocation(Callback<nubo::core::Location>::type callback) {
  asyncRequest<nubo::core::Location>("GET", "locationprovider/location", Json::Value(),
                                     std::move(callback));
}

void CorvantaHttpsClient::asyncGetPose(Callback<Pose>::type callback) {
  asyncRequest<Pose>("GET", "locationprovider/pose", Json::Value(), std::move(callback));
}

void CorvantaHttpsClient::asyncSetPose(Pose const& pose, Callback<bool>::type callback) {
  asyncRequest<bool>("POST", "locationprovider/pose", form(pose), std::move(callback));
}

void CorvantaHttpsClient::asyncGetLocalizationQuality(Callback<int>::type callback) {
  asyncRequest<int>("GET", "locationprovider/localizationquality", Json::Value(),
                    std::move(callback));
}

void CorvantaHttpsClient::asyncGetAuxLocation(
    Callback<location_provider::PointPDF>::type callback) {
  asyncRequest<location_provider::PointPDF>("GET", "locationprovider/auxlocation", Json::Value(),
                                            std::move(callback));
}

void CorvantaHttpsClient::asyncGetAuxLocalizationStatus(
    location_provider::AuxLocalizationSource source,
    Callback<location_provider::AuxLocalizationStatus>::type callback) {
  Json::Value body(Json::objectValue);
  body["source"] = Json::Value(static_cast<int>(source));
  asyncRequest<location_provider::AuxLocalizationStatus>(
      "GET", "locationprovider/aux_localization_status", body, std::move(callback));
}

void CorvantaHttpsClient::asyncGetHomePose(Callback<boost::optional<Pose> >::type callback) {
  asyncRequest<boost::optional<Pose> >("GET", "locationprovider/homepose", Json::Value(),
                                       std::move(callback));
}

void CorvantaHttpsClient::asyncSetHomePose(Pose pose, Callback<bool>::type callback) {
  asyncRequest<bool>("PUT", "locationprovider/sethomepose", form(pose), std::move(callback));
}

void CorvantaHttpsClient::asyncGetMapLocalization(Callback<bool>::type callback) {
  asyncRequest<bool>("GET", "locationprovider/maplocalization", Json::Value(), std::move(callback));
}

void CorvantaHttpsClient::asyncSetMapLocalization(bool enable, Callback<bool>::type callback) {
  asyncRequest<bool>("PUT", "locationprovider/maplocalization", Json::Value(enable),
                     std::move(callback));
}

void CorvantaHttpsClient::asyncGetMapUpdate(location_provider::MapKind mapKind,
                                            Callback<bool>::type callback) {
  asyncRequest<bool>("GET", "locationprovider/mapupdate", mapKindValue(mapKind),
                     std::move(callback));
}

void CorvantaHttpsClient::asyncSetMapUpdate(bool enable, location_provider::MapKind mapKind,
                                            Callback<bool>::type callback) {
  Json::Value body(Json::objectValue);
  body["kind"] = mapKindValue(mapKind);
  body["value"] = Json::Value(enable);
  asyncRequest<bool>("PUT", "locationprovider/mapupdate", body, std::move(callback));
}

void CorvantaHttpsClient::asyncGetMap(location_provider::MapType const& mapType,
                                      nubo::core::detail::_Rectangle<Vector2f> const& area,
                                      location_provider::MapKind const& mapKind,
                                      Callback<location_provider::Map>::type callback) {
  asyncRequest<location_provider::Map>(
      "GET", "locationprovider/map", form(MapPackage(mapType, area, mapKind)), std::move(callback));
}

// The one request whose body is not JSON: the package in its stream form.
void CorvantaHttpsClient::asyncSetMap(location_provider::Map const& map,
                                      location_provider::MapType const& mapType,
                                      location_provider::MapKind const& mapKind, bool partially,
                                      Callback<bool>::type callback) {
  asyncRequest<bool>("POST", "locationprovider/map", MapPackage(map, mapType, mapKind, partially),
                     std::move(callback));
}

// [<map package>, <pose>].
void CorvantaHttpsClient::asyncSetMapAndPose(Pose const& pose, location_provider::Map const& map,
                                             location_provider::MapType const& mapType,
                                             location_provider::MapKind const& mapKind,
                                             bool partially, Callback<bool>::type callback) {
  Json::Value body(Json::arrayValue);
  body.append(form(MapPackage(map, mapType, mapKind, partially)));
  body.append(form(pose));
  asyncRequest<bool>("POST", "locationprovider/mapandpose", body, std::move(callback));
}

void CorvantaHttpsClient::asyncGetKnownArea(
    location_provider::MapType const& mapType, location_provider::MapKind const& mapKind,
    Callback<nubo::core::detail::_Rectangle<Vector2f> >::type callback) {
  asyncRequest<nubo::core::detail::_Rectangle<Vector2f> >(
      "GET", "locationprovider/knownarea", form(MapPackage(mapType, mapKind)), std::move(callback));
}

void CorvantaHttpsClient::asyncClearMap(location_provider::MapKind const& mapKind,
                                        Callback<bool>::type callback) {
  asyncRequest<bool>("DELETE", "locationprovider/map", mapKindValue(mapKind), std::move(callback));
}

// Walls and tracks: the path names the usage, so an unknown usage throws
// before anything is sent.

void CorvantaHttpsClient::asyncGetLines(artifact_provider::ArtifactUsage usage,
                                        Callback<std::vector<Line> >::type callback) {
  asyncRequest<std::vector<Line> >("GET", linesPath(kArtifacts, usage, true), Json::Value(),
                                   std::move(callback));
}

void CorvantaHttpsClient::asyncAddLine(artifact_provider::ArtifactUsage usage, Line const& line,
                                       Callback<bool>::type callback) {
  asyncRequest<bool>("PUT", linesPath(kArtifacts, usage, false), restForm(line),
                     std::move(callback));
}

// No lines: an empty array, so no body at all.
void CorvantaHttpsClient::asyncAddLines(artifact_provider::ArtifactUsage usage,
                                        std::vector<Line> const& lines,
                                        Callback<bool>::type callback) {
  asyncRequest<bool>("PUT", linesPath(kArtifacts, usage, true), restForm(lines),
                     std::move(callback));
}

void CorvantaHttpsClient::asyncRemoveLineById(artifact_provider::ArtifactUsage usage,
                                              unsigned int lineId, Callback<bool>::type callback) {
  asyncRequest<bool>("DELETE", linesPath(kArtifacts, usage, false), json::unsignedValue(lineId),
                     std::move(callback));
}

void CorvantaHttpsClient::asyncClearLines(artifact_provider::ArtifactUsage usage,
                                          Callback<bool>::type callback) {
  asyncRequest<bool>("DELETE", linesPath(kArtifacts, usage, true), Json::Value(),
                     std::move(callback));
}

void CorvantaHttpsClient::asyncMoveLine(artifact_provider::ArtifactUsage usage, Line const& line,
                                        Callback<bool>::type callback) {
  asyncRequest<bool>("PUT", linesPath(kMovedArtifacts, usage, false), restForm(line),
                     std::move(callback));
}

void CorvantaHttpsClient::asyncMoveLines(artifact_provider::ArtifactUsage usage,
                                         std::vector<Line> const& lines,
                                         Callback<bool>::type callback) {
  asyncRequest<bool>("PUT", linesPath(kMovedArtifacts, usage, true), restForm(lines),
                     std::move(callback));
}

}}}  // namespace nubo::robot_platforms::detail
