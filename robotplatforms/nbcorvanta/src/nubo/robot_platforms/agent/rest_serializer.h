#ifndef NUBO_ROBOT_PLATFORMS_AGENT_REST_SERIALIZER_H
#define NUBO_ROBOT_PLATFORMS_AGENT_REST_SERIALIZER_H

#include <map>
#include <vector>

#include <json/json.h>

#include "core/line.h"
#include "core/point.h"
#include "features/impact_sensor/impact_sensor_types.h"
#include "features/motion_planner/path.h"
#include "features/platform_objects.h"
#include "nubo/robot_platforms/agent/scheduled_task.h"

// The JSON forms that the agent's REST interface uses for values whose
// controller form differs (every other REST body carries the values' common
// JSON forms, nubo::system::serialization::json::Serializer).
//
// `serialize` builds the value of a request body and never fails.
// `deserialize` reads a whole response body through the conversion layer: a
// missing member reads as 0, false or the empty text, and a document of the
// wrong kind throws std::runtime_error (a member looked up in a value that is
// neither an object nor null, an element taken from an object, a conversion
// the layer refuses); the response decoders turn that into "parse invalid".
// Both are pure functions and may run on any thread.
namespace nubo { namespace robot_platforms { namespace detail {

template <class T>
struct Serializer;

// {"x", "y"}: the coordinates widened to JSON reals; read as doubles and
// narrowed to float.
template <>
struct Serializer<nubo::core::Point> {
  static Json::Value serialize(const nubo::core::Point& point);
  static nubo::core::Point deserialize(const Json::Value& value);
};

// {"id": <integer>, "startp": <point>, "endp": <point>}.
template <>
struct Serializer<nubo::core::Line> {
  static Json::Value serialize(const nubo::core::Line& line);
  static nubo::core::Line deserialize(const Json::Value& value);
};

// An array of line forms in list order (an empty list is an empty array);
// read element by element up to the document's size, so that null, a scalar
// or an empty object reads as no lines.
template <>
struct Serializer<std::vector<nubo::core::Line> > {
  static Json::Value serialize(const std::vector<nubo::core::Line>& lines);
  static std::vector<nubo::core::Line> deserialize(const Json::Value& value);
};

// {"path_points": <location list>} in the locations' common JSON form; read
// into a new path over the points (none when the member is missing).
template <>
struct Serializer<nubo::features::motion_planner::Path> {
  static Json::Value serialize(const nubo::features::motion_planner::Path& path);
  static nubo::features::motion_planner::Path deserialize(const Json::Value& value);
};

// A bare JSON real: the reading's value. The time is neither written nor
// read (it reads as 0).
template <>
struct Serializer<nubo::features::impact_sensor::ImpactSensorValue> {
  static Json::Value serialize(const nubo::features::impact_sensor::ImpactSensorValue& reading);
  static nubo::features::impact_sensor::ImpactSensorValue deserialize(const Json::Value& value);
};

// Readings by sensor id: an object with one member per id, named by the id
// in decimal, each a bare reading. A document that is not an object reads as
// no readings; member names are taken in ascending byte order, a name that
// is not a whole decimal int is skipped (the empty name is 0), and of two
// names giving the same id the later one wins.
template <>
struct Serializer<std::map<int, nubo::features::impact_sensor::ImpactSensorValue> > {
  static Json::Value serialize(
      const std::map<int, nubo::features::impact_sensor::ImpactSensorValue>& readings);
  static std::map<int, nubo::features::impact_sensor::ImpactSensorValue> deserialize(
      const Json::Value& value);
};

// A bare JSON string: the version text. The time stamp is neither written nor
// read (it reads as 0).
template <>
struct Serializer<nubo::robot_platforms::detail::objects::CorvantaTavVersionInfo> {
  static Json::Value serialize(
      const nubo::robot_platforms::detail::objects::CorvantaTavVersionInfo& version);
  static nubo::robot_platforms::detail::objects::CorvantaTavVersionInfo deserialize(
      const Json::Value& value);
};

// {"id", "repeat", "maxWorkMinute": <integer>, "enabled": <boolean>,
//  "task": <string>, "startDate": "YYYY-MM-DDThh:mm:00Z"}: the year in at
// least four digits, the other fields in at least two, the seconds always 00.
// Reading takes the date and time from the start of "startDate"
// ("%Y-%m-%dT%H:%M:%SZ"; seconds and any text after the pattern are
// dropped); a start date that does not follow the pattern leaves the date and
// time fields 0 and is no failure.
template <>
struct Serializer<nubo::robot_platforms::detail::objects::ScheduledTask> {
  static Json::Value serialize(const nubo::robot_platforms::detail::objects::ScheduledTask& task);
  static nubo::robot_platforms::detail::objects::ScheduledTask deserialize(
      const Json::Value& value);
};

// An array of task forms, as for the line list.
template <>
struct Serializer<std::vector<nubo::robot_platforms::detail::objects::ScheduledTask> > {
  static Json::Value serialize(
      const std::vector<nubo::robot_platforms::detail::objects::ScheduledTask>& tasks);
  static std::vector<nubo::robot_platforms::detail::objects::ScheduledTask> deserialize(
      const Json::Value& value);
};

}}}  // namespace nubo::robot_platforms::detail

#endif
