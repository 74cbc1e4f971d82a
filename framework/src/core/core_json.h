#ifndef NUBO_CORE_CORE_JSON_H
#define NUBO_CORE_CORE_JSON_H

#include <vector>

#include <Eigen/Core>
#include <json/json.h>

#include "core/action_status.h"
#include "core/corvcore_shutdown_param.h"
#include "core/door_desc.h"
#include "core/home_desc.h"
#include "core/line.h"
#include "core/location.h"
#include "core/pose.h"
#include "core/rectangle.h"
#include "features/artifact_provider/artifact_usage.h"
#include "system/serialization/json/serializer.h"

// JSON forms of the core values, as both wire protocols carry them.
//
// Writers start from null and add members by key; readers look members up
// through the conversion layer, so a missing member reads as a zero value and
// conversion failures are std::runtime_error. The forms' own failures are
// std::invalid_argument("value").
namespace nubo { namespace system { namespace serialization { namespace json {

// {"x", "y", "z", "yaw", "pitch", "roll"}, all reals.
template <>
struct Serializer<nubo::core::Pose> {
  static Json::Value serialize(const nubo::core::Pose& pose);
  static nubo::core::Pose deserialize(const Json::Value& value);
};

// {"x", "y"}; z is neither written nor read (reads as 0).
template <>
struct Serializer<nubo::core::Location> {
  static Json::Value serialize(const nubo::core::Location& location);
  static nubo::core::Location deserialize(const Json::Value& value);
};

// Paths and target lists: an array of [x, y] pairs, each coordinate rounded
// half up to two decimals; an empty list is null. Reading anything but an
// array gives an empty list; each element must be an array of at least two
// numbers (else std::invalid_argument("value")), further members are ignored.
template <>
struct Serializer<std::vector<nubo::core::Location> > {
  static Json::Value serialize(const std::vector<nubo::core::Location>& locations);
  static std::vector<nubo::core::Location> deserialize(const Json::Value& value);
};

// {"x", "y", "width", "height"}. The reader also takes the corner form
// {"min_x", "min_y", "max_x", "max_y"} when "x" is missing, null or an empty
// container.
template <>
struct Serializer<nubo::core::detail::_Rectangle<Eigen::Matrix<float, 2, 1, 0, 2, 1> > > {
  typedef nubo::core::detail::_Rectangle<Eigen::Matrix<float, 2, 1, 0, 2, 1> > Rectangle;
  static Json::Value serialize(const Rectangle& rectangle);
  static Rectangle deserialize(const Json::Value& value);
};

// A byte array (JSON string) holding one 20-byte little-endian record:
// start x, start y, end x, end y (floats), id (signed 32-bit).
template <>
struct Serializer<nubo::core::Line> {
  static Json::Value serialize(const nubo::core::Line& line);
  static nubo::core::Line deserialize(const Json::Value& value);
};

// Written as a bare byte array of the lines' records back to back; read from
// an object whose member "lines" holds that byte array.
template <>
struct Serializer<std::vector<nubo::core::Line> > {
  static Json::Value serialize(const std::vector<nubo::core::Line>& lines);
  static std::vector<nubo::core::Line> deserialize(const Json::Value& value);
};

// {"code": <number>}. Reading a code that is not one of the states throws
// std::invalid_argument("value").
template <>
struct Serializer<nubo::core::ActionStatus> {
  static Json::Value serialize(nubo::core::ActionStatus status);
  static nubo::core::ActionStatus deserialize(const Json::Value& value);
};

// "virtual_wall" or "virtual_track"; anything else throws
// std::invalid_argument("value") in both directions.
template <>
struct Serializer<nubo::features::artifact_provider::ArtifactUsage> {
  static Json::Value serialize(nubo::features::artifact_provider::ArtifactUsage usage);
  static nubo::features::artifact_provider::ArtifactUsage deserialize(const Json::Value& value);
};

// {"restartTimeIntervalMinute": <unsigned>}.
template <>
struct Serializer<nubo::core::CorvcoreShutdownParam> {
  static Json::Value serialize(const nubo::core::CorvcoreShutdownParam& param);
  static nubo::core::CorvcoreShutdownParam deserialize(const Json::Value& value);
};

// {"pose": <pose>, "length": <real>}.
template <>
struct Serializer<nubo::core::HomeDesc> {
  static Json::Value serialize(const nubo::core::HomeDesc& home);
  static nubo::core::HomeDesc deserialize(const Json::Value& value);
};

// {"start": {"x", "y"}, "end": {"x", "y"}, "type": <integer>}.
template <>
struct Serializer<nubo::core::DoorDesc> {
  static Json::Value serialize(const nubo::core::DoorDesc& door);
  static nubo::core::DoorDesc deserialize(const Json::Value& value);
};

}}}}  // namespace nubo::system::serialization::json

#endif
