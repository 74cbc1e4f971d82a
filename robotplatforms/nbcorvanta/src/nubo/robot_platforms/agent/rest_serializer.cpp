#include "nubo/robot_platforms/agent/rest_serializer.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "core/core_json.h"
#include "system/serialization/json/json_convert.h"
#include "system/util/string_utils.h"

namespace nubo { namespace robot_platforms { namespace detail {

namespace json = nubo::system::serialization::json;
namespace is = nubo::features::impact_sensor;
namespace mp = nubo::features::motion_planner;
namespace po = nubo::robot_platforms::detail::objects;

namespace {

template <class T>
Json::Value writeList(const std::vector<T>& items) {
  Json::Value value(Json::arrayValue);
  for (const T& item : items) value.append(Serializer<T>::serialize(item));
  return value;
}

// Element by element up to the document's size: null and scalars have size 0;
// an object with members fails at its first element.
template <class T>
std::vector<T> readList(const Json::Value& value) {
  std::vector<T> items;
  const Json::ArrayIndex count = value.size();
  items.reserve(count);
  for (Json::ArrayIndex i = 0; i < count; ++i) {
    items.push_back(Serializer<T>::deserialize(json::element(value, i)));
  }
  return items;
}

std::string startDateText(const po::ScheduledTask& task) {
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:00Z", task.year, task.month, task.day,
                task.hour, task.minute);
  return text;
}

// Fills the date and time of `task` from the start of `text`; leaves them 0
// when the text does not follow the pattern.
void readStartDate(const std::string& text, po::ScheduledTask& task) {
  std::tm calendar = std::tm();
  if (strptime(text.c_str(), "%Y-%m-%dT%H:%M:%SZ", &calendar) == nullptr) {
    task.year = task.month = task.day = task.hour = task.minute = 0;
    return;
  }
  task.year = calendar.tm_year + 1900;
  task.month = calendar.tm_mon + 1;
  task.day = calendar.tm_mday;
  task.hour = calendar.tm_hour;
  task.minute = calendar.tm_min;
}

}  // namespace

// Point

Json::Value Serializer<nubo::core::Point>::serialize(const nubo::core::Point& point) {
  Json::Value value;
  value["x"] = static_cast<double>(point.x());
  value["y"] = static_cast<double>(point.y());
  return value;
}

nubo::core::Point Serializer<nubo::core::Point>::deserialize(const Json::Value& value) {
  const float x = json::toFloat(json::member(value, "x"));
  const float y = json::toFloat(json::member(value, "y"));
  return nubo::core::Point(x, y);
}

// Line

Json::Value Serializer<nubo::core::Line>::serialize(const nubo::core::Line& line) {
  Json::Value value;
  value["id"] = static_cast<Json::Int>(line.id());
  value["startp"] = Serializer<nubo::core::Point>::serialize(line.startP());
  value["endp"] = Serializer<nubo::core::Point>::serialize(line.endP());
  return value;
}

nubo::core::Line Serializer<nubo::core::Line>::deserialize(const Json::Value& value) {
  const int id = json::toInt(json::member(value, "id"));
  const nubo::core::Point start =
      Serializer<nubo::core::Point>::deserialize(json::member(value, "startp"));
  const nubo::core::Point end =
      Serializer<nubo::core::Point>::deserialize(json::member(value, "endp"));
  return nubo::core::Line(start, end, id);
}

Json::Value Serializer<std::vector<nubo::core::Line> >::serialize(
    const std::vector<nubo::core::Line>& lines) {
  return writeList(lines);
}

std::vector<nubo::core::Line> Serializer<std::vector<nubo::core::Line> >::deserialize(
    const Json::Value& value) {
  return readList<nubo::core::Line>(value);
}

// Path

Json::Value Serializer<mp::Path>::serialize(const mp::Path& path) {
  Json::Value value;
  value["path_points"] =
      json::Serializer<std::vector<nubo::core::Location> >::serialize(path.getPoints());
  return value;
}

mp::Path Serializer<mp::Path>::deserialize(const Json::Value& value) {
  return mp::Path(json::Serializer<std::vector<nubo::core::Location> >::deserialize(
      json::member(value, "path_points")));
}

// Sensor readings

Json::Value Serializer<is::ImpactSensorValue>::serialize(const is::ImpactSensorValue& reading) {
  return Json::Value(static_cast<double>(reading.value));
}

is::ImpactSensorValue Serializer<is::ImpactSensorValue>::deserialize(const Json::Value& value) {
  is::ImpactSensorValue reading;
  reading.value = json::toFloat(value);
  return reading;
}

Json::Value Serializer<std::map<int, is::ImpactSensorValue> >::serialize(
    const std::map<int, is::ImpactSensorValue>& readings) {
  Json::Value value;
  for (const auto& reading : readings) {
    value[nubo::system::util::to_string(reading.first)] =
        Serializer<is::ImpactSensorValue>::serialize(reading.second);
  }
  return value;
}

std::map<int, is::ImpactSensorValue> Serializer<std::map<int, is::ImpactSensorValue> >::deserialize(
    const Json::Value& value) {
  std::map<int, is::ImpactSensorValue> readings;
  if (!value.isObject()) return readings;
  // Names come in ascending order, so of two names with the same id the later
  // one is stored last and wins.
  for (const std::string& name : value.getMemberNames()) {
    int id = 0;
    if (!nubo::system::util::try_parse(name, id, 10)) continue;
    readings[id] = Serializer<is::ImpactSensorValue>::deserialize(json::member(value, name));
  }
  return readings;
}

// Version

Json::Value Serializer<po::CorvantaTavVersionInfo>::serialize(
    const po::CorvantaTavVersionInfo& version) {
  return Json::Value(version.tav_version);
}

po::CorvantaTavVersionInfo Serializer<po::CorvantaTavVersionInfo>::deserialize(
    const Json::Value& value) {
  po::CorvantaTavVersionInfo version;
  version.tav_version = json::toString(value);
  return version;
}

// Scheduled tasks

Json::Value Serializer<po::ScheduledTask>::serialize(const po::ScheduledTask& task) {
  Json::Value value;
  value["id"] = task.id;
  value["startDate"] = startDateText(task);
  value["enabled"] = task.enabled;
  value["repeat"] = task.repeat;
  value["task"] = task.task;
  value["maxWorkMinute"] = task.maxWorkMinute;
  return value;
}

po::ScheduledTask Serializer<po::ScheduledTask>::deserialize(const Json::Value& value) {
  po::ScheduledTask task;
  task.id = json::toInt(json::member(value, "id"));
  task.enabled = json::toBool(json::member(value, "enabled"));
  task.task = json::toString(json::member(value, "task"));
  task.repeat = json::toInt(json::member(value, "repeat"));
  task.maxWorkMinute = json::toInt(json::member(value, "maxWorkMinute"));
  readStartDate(json::toString(json::member(value, "startDate")), task);
  return task;
}

Json::Value Serializer<std::vector<po::ScheduledTask> >::serialize(
    const std::vector<po::ScheduledTask>& tasks) {
  return writeList(tasks);
}

std::vector<po::ScheduledTask> Serializer<std::vector<po::ScheduledTask> >::deserialize(
    const Json::Value& value) {
  return readList<po::ScheduledTask>(value);
}

}}}  // namespace nubo::robot_platforms::detail
