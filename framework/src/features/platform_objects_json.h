#ifndef NUBO_FEATURES_PLATFORM_OBJECTS_JSON_H
#define NUBO_FEATURES_PLATFORM_OBJECTS_JSON_H

#include <json/json.h>

#include "features/map_package.h"
#include "features/platform_objects.h"
#include "system/serialization/json/serializer.h"

// JSON forms of the platform objects, as both wire protocols carry them.
//
// Writers start from null and add members by key; readers look members up
// through the conversion layer, so a missing member reads as a zero value and
// conversion failures are std::runtime_error. 64-bit time stamps travel as
// their low 32 bits (an unsigned JSON integer) and read back zero-extended.
// The forms' own failures are std::invalid_argument("value").
namespace nubo { namespace system { namespace serialization { namespace json {

// {"timestamp": <unsigned>, "id": <unsigned>, "action_name": <string>,
//  "action_type": <integer>}.
template <>
struct Serializer<nubo::robot_platforms::detail::objects::MoveActionInfo> {
  static Json::Value serialize(const nubo::robot_platforms::detail::objects::MoveActionInfo& info);
  static nubo::robot_platforms::detail::objects::MoveActionInfo deserialize(
      const Json::Value& value);
};

// {"battery_percentage": <integer>, "board_temperature10": <integer, ten
// times the temperature>, "is_charging", "dcin_connected", "on_dock":
// <boolean>}. The temperature reads back divided by 10, truncated toward zero.
template <>
struct Serializer<nubo::robot_platforms::detail::objects::SystemResourceInfo> {
  static Json::Value serialize(
      const nubo::robot_platforms::detail::objects::SystemResourceInfo& info);
  static nubo::robot_platforms::detail::objects::SystemResourceInfo deserialize(
      const Json::Value& value);
};

// {"tav_version": <string>, "timestamp": <unsigned>}.
template <>
struct Serializer<nubo::robot_platforms::detail::objects::CorvantaTavVersionInfo> {
  static Json::Value serialize(
      const nubo::robot_platforms::detail::objects::CorvantaTavVersionInfo& info);
  static nubo::robot_platforms::detail::objects::CorvantaTavVersionInfo deserialize(
      const Json::Value& value);
};

// {"current_version", "new_version", "new_version_change_log",
//  "new_version_release_date": <string>}.
template <>
struct Serializer<nubo::robot_platforms::detail::objects::UpdateInfo> {
  static Json::Value serialize(const nubo::robot_platforms::detail::objects::UpdateInfo& info);
  static nubo::robot_platforms::detail::objects::UpdateInfo deserialize(const Json::Value& value);
};

// {"current_step": <integer>, "current_step_name": <string>,
//  "current_step_progess": <unsigned>, "total_steps": <unsigned>,
//  "status": <integer>} (the progress key is spelt as the robot spells it).
template <>
struct Serializer<nubo::robot_platforms::detail::objects::UpdateProgress> {
  static Json::Value serialize(
      const nubo::robot_platforms::detail::objects::UpdateProgress& progress);
  static nubo::robot_platforms::detail::objects::UpdateProgress deserialize(
      const Json::Value& value);
};

// {"type": <integer>, "kind": <integer>, "partially": <boolean>}, then "map"
// (the map form) when the package holds a map, else "area" (the rectangle
// form) when the area's width or height exceeds the float epsilon. Reading
// prefers "map" (with "partially"), then "area", then type and kind alone. A
// type or kind that is not one of the map types or kinds throws
// std::invalid_argument("value").
template <>
struct Serializer<nubo::robot_platforms::detail::objects::MapPackage> {
  static Json::Value serialize(const nubo::robot_platforms::detail::objects::MapPackage& package);
  static nubo::robot_platforms::detail::objects::MapPackage deserialize(const Json::Value& value);
};

// {"internal_event": <integer>, "args": <any JSON value, copied unchanged>}.
template <>
struct Serializer<nubo::features::InternalEventMessage> {
  static Json::Value serialize(const nubo::features::InternalEventMessage& event);
  static nubo::features::InternalEventMessage deserialize(const Json::Value& value);
};

// {"payload": <byte array>}; a missing or malformed payload throws
// std::invalid_argument("value").
template <>
struct Serializer<nubo::robot_platforms::objects::RequestUserDefinedObject> {
  static Json::Value serialize(
      const nubo::robot_platforms::objects::RequestUserDefinedObject& request);
  static nubo::robot_platforms::objects::RequestUserDefinedObject deserialize(
      const Json::Value& value);
};

// {"payload": <byte array>, "result": <integer>}; a missing or malformed
// payload throws std::invalid_argument("value").
template <>
struct Serializer<nubo::robot_platforms::objects::ResponseUserDefinedObject> {
  static Json::Value serialize(
      const nubo::robot_platforms::objects::ResponseUserDefinedObject& response);
  static nubo::robot_platforms::objects::ResponseUserDefinedObject deserialize(
      const Json::Value& value);
};

}}}}  // namespace nubo::system::serialization::json

#endif
