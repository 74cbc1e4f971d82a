#ifndef NUBO_FEATURES_MOTION_JSON_H
#define NUBO_FEATURES_MOTION_JSON_H

#include <json/json.h>

#include "features/location_provider/aux_localization.h"
#include "features/motion_planner/move_options.h"
#include "features/motion_planner/path.h"
#include "features/motion_planner/recover_localization_options.h"
#include "features/motion_planner/region.h"
#include "features/motion_planner/remote_path_finder.h"
#include "system/serialization/json/serializer.h"

// JSON forms of the values that the motion planners and the location
// provider exchange with the robot. None of them raises an error of its own:
// unknown names read as 0 and unknown flag names are skipped; conversion
// failures of the members are std::runtime_error.
namespace nubo { namespace system { namespace serialization { namespace json {

// {"path_points": <location list>}: pairs rounded to two decimals, null for a
// path without points. Reading gives a new path (empty when the member is
// missing or not an array).
template <>
struct Serializer<nubo::features::motion_planner::Path> {
  static Json::Value serialize(const nubo::features::motion_planner::Path& path);
  static nubo::features::motion_planner::Path deserialize(const Json::Value& value);
};

// {"path_points": ..., "result_type": <name>}; an unknown type is written as
// "RemotePathFinderResultTypeUnknown", an unknown name reads as 0.
template <>
struct Serializer<nubo::features::motion_planner::RemotePathFinderResult> {
  static Json::Value serialize(
      const nubo::features::motion_planner::RemotePathFinderResult& result);
  static nubo::features::motion_planner::RemotePathFinderResult deserialize(
      const Json::Value& value);
};

// {"flags": [names of the set bits], "speed_ratio": <real, when set>}.
template <>
struct Serializer<nubo::features::motion_planner::MoveOptions> {
  static Json::Value serialize(const nubo::features::motion_planner::MoveOptions& options);
  static nubo::features::motion_planner::MoveOptions deserialize(const Json::Value& value);
};

// "NoMove", "RotateOnly" or "Any"; any other value is written as "Unknown",
// and anything else reads as 0.
template <>
struct Serializer<nubo::features::motion_planner::RecoverLocalizationMovement> {
  static Json::Value serialize(
      nubo::features::motion_planner::RecoverLocalizationMovement movement);
  static nubo::features::motion_planner::RecoverLocalizationMovement deserialize(
      const Json::Value& value);
};

// {"max_recover_time": <integer>, "recover_movement_type": <name>}, each
// written only when set; null when neither is.
template <>
struct Serializer<nubo::features::motion_planner::RecoverLocalizationOptions> {
  static Json::Value serialize(
      const nubo::features::motion_planner::RecoverLocalizationOptions& options);
  static nubo::features::motion_planner::RecoverLocalizationOptions deserialize(
      const Json::Value& value);
};

// {"id", "label", "points": [four {"x", "y"}], "rad", "type", "number"}.
template <>
struct Serializer<nubo::features::Region> {
  static Json::Value serialize(const nubo::features::Region& region);
  static nubo::features::Region deserialize(const Json::Value& value);
};

// {"source", "enableMapUpdate", "isSupported", "secondsSinceLastReport"}.
template <>
struct Serializer<nubo::features::location_provider::AuxLocalizationStatus> {
  static Json::Value serialize(
      const nubo::features::location_provider::AuxLocalizationStatus& status);
  static nubo::features::location_provider::AuxLocalizationStatus deserialize(
      const Json::Value& value);
};

}}}}  // namespace nubo::system::serialization::json

#endif
