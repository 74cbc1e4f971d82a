/*
 * Converts paths, move options, localization recovery settings, regions and localization status to
 * and from JSON. Enumerations and flag bits that travel as names go through the tables at the top,
 * which writers search by value and readers by name, so one row serves both directions. Optional
 * settings are written only when set, and the readers test a member's kind or presence before
 * filling one in. Paths share two helpers, so a bare path and a path finder result have the same
 * "path_points" member.
 */
#include "features/motion_json.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/core_json.h"
#include "system/serialization/json/eigen_forms.h"
#include "system/serialization/json/json_convert.h"

namespace nubo { namespace system { namespace serialization { namespace json {

namespace {

namespace mp = nubo::features::motion_planner;
typedef std::vector<nubo::core::Location> Locations;
typedef Eigen::Matrix<float, 2, 1, 0, 2, 1> Vector2;

struct ResultTypeName {
  mp::RemotePathFinderResultType type;
  const char* name;
};

// The robot's own spelling, "Cancled" included.
const ResultTypeName kResultTypeNames[] = {
    {mp::RemotePathFinderResultTypeUnknown, "RemotePathFinderResultTypeUnknown"},
    {mp::RemotePathFinderResultTypeSuccess, "RemotePathFinderResultTypeSuccess"},
    {mp::RemotePathFinderResultTypeFail, "RemotePathFinderResultTypeFail"},
    {mp::RemotePathFinderResultTypeCancelled, "RemotePathFinderResultTypeCancled"},
};

// Region ids and numbers: the robot sends them as signed integers, kept as
// their unsigned image (-1 is 4294967295), and the writer sends the unsigned
// value. Both forms read, so that a region read back from the library's own
// writing (an id above 2147483647) is the same region.
unsigned int unsignedImage(const Json::Value& v) {
  // The signed reading is tried first: 5 and -1 are settled here, while 3000000000 does not fit a
  // signed integer, makes toInt throw and is then read as unsigned.
  try {
    return static_cast<unsigned int>(toInt(v));
  } catch (const std::runtime_error&) {
    return toUInt(v);  // beyond the signed range: the unsigned form, or its error
  }
}

// The flag names in bit order: bit i is named kFlagNames[i].
const char* const kFlagNames[] = {
    "appending",
    "milestone",
    "no_smooth",
    "key_points",
    "precise",
    "with_yaw",
    "return_unreachable_directly",
    "key_points_with_oa",
};
// Taken from the table, so the loops follow when a name is added at the end. A name inserted in
// the middle would shift the bits of those after it: "precise" is at index 4 and so stands for the
// value 16.
const std::size_t kFlagCount = sizeof kFlagNames / sizeof kFlagNames[0];

struct MovementName {
  mp::RecoverLocalizationMovement movement;
  const char* name;
};

// mp::Unknown has no row on purpose of the lookup: the writer falls through to the text "Unknown",
// and the reader, finding no match for that text, returns mp::Unknown again.
const MovementName kMovementNames[] = {
    {mp::NoMove, "NoMove"},
    {mp::RotateOnly, "RotateOnly"},
    {mp::Any, "Any"},
};

// An integer, a real or a boolean.
bool isNumber(const Json::Value& v) {
  // Guards the optional numeric settings. A null or a string is rejected before any conversion, so
  // such a member leaves the setting unset instead of raising an error.
  switch (v.type()) {
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue:
    case Json::booleanValue:
      return true;
    default:
      return false;
  }
}

// Returns just the list, which the caller stores under "path_points".
Json::Value pathPoints(const mp::Path& path) {
  return Serializer<Locations>::serialize(path.getPoints());
}

// Takes the enclosing object, not the list, and looks up "path_points" itself; the two helpers are
// therefore not exact mirrors.
mp::Path pathFromPoints(const Json::Value& value) {
  return mp::Path(Serializer<Locations>::deserialize(member(value, "path_points")));
}

}  // namespace

// Path

Json::Value Serializer<mp::Path>::serialize(const mp::Path& path) {
  Json::Value value;
  value["path_points"] = pathPoints(path);
  return value;
}

mp::Path Serializer<mp::Path>::deserialize(const Json::Value& value) {
  return pathFromPoints(value);
}

// RemotePathFinderResult

Json::Value Serializer<mp::RemotePathFinderResult>::serialize(
    const mp::RemotePathFinderResult& result) {
  // The first row is the fallback for a type without a row, so the Unknown entry has to stay first
  // in the table.
  const char* name = kResultTypeNames[0].name;
  for (const ResultTypeName& entry : kResultTypeNames) {
    if (entry.type == result.result_type) name = entry.name;
  }
  Json::Value value;
  value["path_points"] = pathPoints(result.path);
  value["result_type"] = name;
  return value;
}

mp::RemotePathFinderResult Serializer<mp::RemotePathFinderResult>::deserialize(
    const Json::Value& value) {
  mp::RemotePathFinderResult result;
  result.path = pathFromPoints(value);
  const std::string name = toString(member(value, "result_type"));
  // Set before the search, so it remains the answer when no name matches.
  result.result_type = mp::RemotePathFinderResultTypeUnknown;
  for (const ResultTypeName& entry : kResultTypeNames) {
    if (name == entry.name) result.result_type = entry.type;
  }
  return result;
}

// MoveOptions

Json::Value Serializer<mp::MoveOptions>::serialize(const mp::MoveOptions& options) {
  Json::Value flags(Json::arrayValue);
  for (std::size_t bit = 0; bit < kFlagCount; ++bit) {
    // Names come out in bit order. Flags of 18 have bits 1 and 4 set and give ["milestone",
    // "precise"]; a set bit beyond the table has no name and is not written.
    if ((options.flags >> bit) & 1u) flags.append(kFlagNames[bit]);
  }
  Json::Value value;
  value["flags"] = flags;
  if (options.speed_ratio) value["speed_ratio"] = *options.speed_ratio;
  return value;
}

mp::MoveOptions Serializer<mp::MoveOptions>::deserialize(const Json::Value& value) {
  mp::MoveOptions options;
  const Json::Value& flags = member(value, "flags");
  if (flags.isArray()) {
    for (Json::ArrayIndex i = 0; i < flags.size(); ++i) {
      const Json::Value& flag = element(flags, i);
      // Elements of another kind are passed over here, so toString sees strings only and one odd
      // element does not fail the whole list.
      if (!flag.isString()) continue;
      const std::string name = toString(flag);
      for (std::size_t bit = 0; bit < kFlagCount; ++bit) {
        // Bits are combined with OR, so order and repeats do not matter: "milestone" and
        // "no_smooth" contribute 2 and 4, together 6.
        if (name == kFlagNames[bit]) options.flags |= static_cast<std::uint32_t>(1u << bit);
      }
    }
  }
  const Json::Value& speedRatio = member(value, "speed_ratio");
  if (isNumber(speedRatio)) options.speed_ratio = toDouble(speedRatio);
  return options;
}

// RecoverLocalizationMovement

Json::Value Serializer<mp::RecoverLocalizationMovement>::serialize(
    mp::RecoverLocalizationMovement movement) {
  for (const MovementName& entry : kMovementNames) {
    if (entry.movement == movement) return Json::Value(entry.name);
  }
  return Json::Value("Unknown");
}

mp::RecoverLocalizationMovement Serializer<mp::RecoverLocalizationMovement>::deserialize(
    const Json::Value& value) {
  // Any other kind of value, null included, is answered before toString could be asked to convert
  // it.
  if (!value.isString()) return mp::Unknown;
  const std::string name = toString(value);
  for (const MovementName& entry : kMovementNames) {
    if (name == entry.name) return entry.movement;
  }
  return mp::Unknown;
}

// RecoverLocalizationOptions

Json::Value Serializer<mp::RecoverLocalizationOptions>::serialize(
    const mp::RecoverLocalizationOptions& options) {
  Json::Value value;
  // The test is for presence, not for the number, so a stored 0 is still written.
  if (options.max_recover_time) value["max_recover_time"] = *options.max_recover_time;
  if (options.recover_movement_type) {
    value["recover_movement_type"] =
        Serializer<mp::RecoverLocalizationMovement>::serialize(*options.recover_movement_type);
  }
  return value;
}

mp::RecoverLocalizationOptions Serializer<mp::RecoverLocalizationOptions>::deserialize(
    const Json::Value& value) {
  mp::RecoverLocalizationOptions options;
  const Json::Value& maxRecoverTime = member(value, "max_recover_time");
  if (isNumber(maxRecoverTime)) options.max_recover_time = toInt(maxRecoverTime);
  // Goes by presence, unlike the time above: a member with an unlisted name sets the option to
  // mp::Unknown, while a missing member leaves it unset.
  if (hasMember(value, "recover_movement_type")) {
    options.recover_movement_type = Serializer<mp::RecoverLocalizationMovement>::deserialize(
        member(value, "recover_movement_type"));
  }
  return options;
}

// Region

Json::Value Serializer<nubo::features::Region>::serialize(const nubo::features::Region& region) {
  Json::Value points(Json::arrayValue);
  for (const Vector2& point : region.points) points.append(Serializer<Vector2>::serialize(point));
  Json::Value value;
  value["id"] = region.id;
  value["label"] = region.label;
  value["points"] = points;
  value["rad"] = static_cast<double>(region.rad);
  value["type"] = region.type;
  value["number"] = region.number;
  return value;
}

nubo::features::Region Serializer<nubo::features::Region>::deserialize(const Json::Value& value) {
  nubo::features::Region region;
  region.id = unsignedImage(member(value, "id"));
  region.label = toString(member(value, "label"));
  // Every element is read; the first four are the corners, and corners the
  // document does not give stay at (0, 0).
  const Json::Value& points = member(value, "points");
  for (Json::ArrayIndex i = 0; i < points.size(); ++i) {
    // Converted before the index is tested, so a fifth point that cannot be converted fails the
    // read even though its value would not be kept.
    const Vector2 point = Serializer<Vector2>::deserialize(element(points, i));
    if (i < region.points.size()) region.points[i] = point;
  }
  region.rad = toFloat(member(value, "rad"));
  region.type = toInt(member(value, "type"));
  region.number = unsignedImage(member(value, "number"));
  return region;
}

// AuxLocalizationStatus

Json::Value Serializer<nubo::features::location_provider::AuxLocalizationStatus>::serialize(
    const nubo::features::location_provider::AuxLocalizationStatus& status) {
  Json::Value value;
  // Travels as a number rather than a name, so renumbering the enumerators would change the JSON
  // form.
  value["source"] = static_cast<int>(status.source);
  value["enableMapUpdate"] = status.enableMapUpdate;
  value["isSupported"] = status.isSupported;
  value["secondsSinceLastReport"] = status.secondsSinceLastReport;
  return value;
}

nubo::features::location_provider::AuxLocalizationStatus
Serializer<nubo::features::location_provider::AuxLocalizationStatus>::deserialize(
    const Json::Value& value) {
  nubo::features::location_provider::AuxLocalizationStatus status;
  status.source = static_cast<nubo::features::location_provider::AuxLocalizationSource>(
      toInt(member(value, "source")));
  status.enableMapUpdate = toBool(member(value, "enableMapUpdate"));
  status.isSupported = toBool(member(value, "isSupported"));
  status.secondsSinceLastReport = toInt(member(value, "secondsSinceLastReport"));
  return status;
}

}}}}  // namespace nubo::system::serialization::json
