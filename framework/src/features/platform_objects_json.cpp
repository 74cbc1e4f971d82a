/*
 * Converts the platform records to JSON objects and back, with one Serializer specialization per
 * record. Each serialize fills a Json::Value key by key, and the matching deserialize looks up the
 * same keys and converts them with the shared helpers, so a key has to be changed on both sides
 * together. Most records map field by field; time stamps are cut to 32 bits, the board temperature
 * is scaled by ten, and a map package takes one of three shapes depending on its content.
 */
#include "features/platform_objects_json.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

#include "core/core_json.h"
#include "features/map_json.h"
#include "system/serialization/json/json_convert.h"
#include "system/serialization/json/json_helpers.h"

namespace nubo { namespace system { namespace serialization { namespace json {

namespace {

namespace lp = nubo::features::location_provider;
namespace po = nubo::robot_platforms::detail::objects;
namespace ro = nubo::robot_platforms::objects;

// Names the vector type whose Serializer handles both user-defined payloads, so request and
// response use the same encoding.
typedef std::vector<unsigned char> Bytes;

// Marked noreturn so that the two enum checks below can end in this call without returning a
// value.
[[noreturn]] void badValue() { throw std::invalid_argument("value"); }

// The low 32 bits of a 64-bit time stamp, the way the robot carries it.
unsigned int low32(unsigned long long timestamp) {
  // For example, 0x100000005 becomes 5. The upper half is lost, so a time stamp above 0xFFFFFFFF
  // does not survive a round trip.
  return static_cast<unsigned int>(timestamp & 0xFFFFFFFFull);
}

// The enums cannot hold numbers outside their values.
lp::MapType mapTypeOf(int code) {
  // A number without a case falls out of the switch and throws. A new map type therefore needs a
  // case here before a package carrying it can be read.
  switch (code) {
    case lp::MapTypeBitmap8Bit:
    case lp::MapTypePoints:
      return static_cast<lp::MapType>(code);
  }
  badValue();
}

// Same check as mapTypeOf, for the kind: a listed number is cast, any other throws
// std::invalid_argument.
lp::MapKind mapKindOf(int code) {
  switch (code) {
    case lp::MapKindExploreMap:
    case lp::MapKindSweepMap:
    case lp::MapKindUwbMap:
    case lp::MapKindSlamMap:
      return static_cast<lp::MapKind>(code);
  }
  badValue();
}

}  // namespace

// MoveActionInfo

Json::Value Serializer<po::MoveActionInfo>::serialize(const po::MoveActionInfo& info) {
  // Starts as JSON null and turns into an object at the first keyed assignment. Members are kept
  // sorted by key, so the order of these assignments does not affect the output.
  Json::Value value;
  value["timestamp"] = low32(info.timestamp);
  value["id"] = info.id;
  value["action_name"] = info.action_name;
  value["action_type"] = info.action_type;
  return value;
}

po::MoveActionInfo Serializer<po::MoveActionInfo>::deserialize(const Json::Value& value) {
  // Filled as a local, so an exception from one of the helpers leaves the caller without a
  // half-read record.
  po::MoveActionInfo info;
  info.timestamp = toUInt(member(value, "timestamp"));
  info.id = toUInt(member(value, "id"));
  info.action_name = toString(member(value, "action_name"));
  info.action_type = toInt(member(value, "action_type"));
  return info;
}

// SystemResourceInfo

Json::Value Serializer<po::SystemResourceInfo>::serialize(const po::SystemResourceInfo& info) {
  Json::Value value;
  value["battery_percentage"] = info.battery_percentage;
  // Ten times the temperature, taken in 64 bits so that no temperature
  // overflows; the product of any int fits a JSON integer.
  value["board_temperature10"] = static_cast<Json::Int64>(info.board_temperature) * 10;
  value["is_charging"] = info.is_charging;
  value["dcin_connected"] = info.dcin_connected;
  value["on_dock"] = info.on_dock;
  return value;
}

po::SystemResourceInfo Serializer<po::SystemResourceInfo>::deserialize(const Json::Value& value) {
  po::SystemResourceInfo info;
  info.battery_percentage = toInt(member(value, "battery_percentage"));
  // A received 365 gives 36 and -365 gives -36. Values written by serialize are whole multiples of
  // ten and divide back exactly.
  info.board_temperature = toInt(member(value, "board_temperature10")) / 10;  // toward zero
  info.is_charging = toBool(member(value, "is_charging"));
  info.dcin_connected = toBool(member(value, "dcin_connected"));
  info.on_dock = toBool(member(value, "on_dock"));
  return info;
}

// CorvantaTavVersionInfo

Json::Value Serializer<po::CorvantaTavVersionInfo>::serialize(
    const po::CorvantaTavVersionInfo& info) {
  Json::Value value;
  value["tav_version"] = info.tav_version;
  value["timestamp"] = low32(info.timestamp);
  return value;
}

po::CorvantaTavVersionInfo Serializer<po::CorvantaTavVersionInfo>::deserialize(
    const Json::Value& value) {
  po::CorvantaTavVersionInfo info;
  info.tav_version = toString(member(value, "tav_version"));
  info.timestamp = toUInt(member(value, "timestamp"));
  return info;
}

// UpdateInfo

Json::Value Serializer<po::UpdateInfo>::serialize(const po::UpdateInfo& info) {
  // Versions, change log and release date all travel as plain text; nothing here parses or
  // compares them.
  Json::Value value;
  value["current_version"] = info.current_version;
  value["new_version"] = info.new_version;
  value["new_version_change_log"] = info.new_version_change_log;
  value["new_version_release_date"] = info.new_version_release_date;
  return value;
}

po::UpdateInfo Serializer<po::UpdateInfo>::deserialize(const Json::Value& value) {
  po::UpdateInfo info;
  info.current_version = toString(member(value, "current_version"));
  info.new_version = toString(member(value, "new_version"));
  info.new_version_change_log = toString(member(value, "new_version_change_log"));
  info.new_version_release_date = toString(member(value, "new_version_release_date"));
  return info;
}

// UpdateProgress

Json::Value Serializer<po::UpdateProgress>::serialize(const po::UpdateProgress& progress) {
  Json::Value value;
  value["current_step"] = progress.current_step;
  value["current_step_name"] = progress.current_step_name;
  value["current_step_progess"] = progress.current_step_progress;
  value["total_steps"] = progress.total_steps;
  value["status"] = progress.status;
  return value;
}

po::UpdateProgress Serializer<po::UpdateProgress>::deserialize(const Json::Value& value) {
  po::UpdateProgress progress;
  // The helper follows the declared type of each field: current_step and status are signed and go
  // through toInt, while current_step_progress and total_steps are unsigned and go through toUInt.
  progress.current_step = toInt(member(value, "current_step"));
  progress.current_step_name = toString(member(value, "current_step_name"));
  progress.current_step_progress = toUInt(member(value, "current_step_progess"));
  progress.total_steps = toUInt(member(value, "total_steps"));
  progress.status = toInt(member(value, "status"));
  return progress;
}

// MapPackage

Json::Value Serializer<po::MapPackage>::serialize(const po::MapPackage& package) {
  Json::Value value;
  // The enums are written as their numbers, the form that mapTypeOf and mapKindOf check on the way
  // back.
  value["type"] = static_cast<int>(package.type());
  value["kind"] = static_cast<int>(package.kind());
  value["partially"] = package.partially();
  const float epsilon = std::numeric_limits<float>::epsilon();
  // A map takes precedence, and the area is written just when there is no map. One side above
  // epsilon is enough: a 2 by 0 area is written, a 0 by 0 area is left out, and the package then
  // carries neither key.
  if (package.hasMap()) {
    value["map"] = Serializer<lp::Map>::serialize(package.map());
  } else if (package.area().width() > epsilon || package.area().height() > epsilon) {
    value["area"] = Serializer<po::MapPackage::Rectangle>::serialize(package.area());
  }
  return value;
}

po::MapPackage Serializer<po::MapPackage>::deserialize(const Json::Value& value) {
  // Type and kind are needed by all three shapes, so they are checked first; an unknown number
  // throws before any map data is decoded.
  const lp::MapType type = mapTypeOf(toInt(member(value, "type")));
  const lp::MapKind kind = mapKindOf(toInt(member(value, "kind")));
  // Tested before the area, in the same order as serialize, so an object holding both keys is read
  // as a map package and its area is ignored.
  if (hasMember(value, "map")) {
    const lp::Map map = Serializer<lp::Map>::deserialize(member(value, "map"));
    // Read in this branch alone, since the other two constructors take no such argument. An area
    // or bare package thus does not carry over the flag that serialize wrote.
    const bool partially = toBool(member(value, "partially"));
    return po::MapPackage(map, type, kind, partially);
  }
  if (hasMember(value, "area")) {
    const po::MapPackage::Rectangle area =
        Serializer<po::MapPackage::Rectangle>::deserialize(member(value, "area"));
    return po::MapPackage(type, area, kind);
  }
  // Neither key present: the counterpart of a package that was written without a map and with an
  // area too small to count.
  return po::MapPackage(type, kind);
}

// InternalEventMessage

Json::Value Serializer<nubo::features::InternalEventMessage>::serialize(
    const nubo::features::InternalEventMessage& event) {
  Json::Value value;
  value["internal_event"] = event.internal_event;
  // Stored as it is, whatever its JSON type. Default arguments are null, and the key is then still
  // written with a null value.
  value["args"] = event.args;
  return value;
}

nubo::features::InternalEventMessage Serializer<nubo::features::InternalEventMessage>::deserialize(
    const Json::Value& value) {
  nubo::features::InternalEventMessage event;
  event.internal_event = toInt(member(value, "internal_event"));
  // Taken over without conversion or a type check, so interpreting the arguments is left to
  // whoever uses the event.
  event.args = member(value, "args");
  return event;
}

// RequestUserDefinedObject

Json::Value Serializer<ro::RequestUserDefinedObject>::serialize(
    const ro::RequestUserDefinedObject& request) {
  Json::Value value;
  value["payload"] = Serializer<Bytes>::serialize(request.payload);
  return value;
}

ro::RequestUserDefinedObject Serializer<ro::RequestUserDefinedObject>::deserialize(
    const Json::Value& value) {
  ro::RequestUserDefinedObject request;
  // Decoded by the same Serializer that wrote it, which keeps the byte format out of this record's
  // code.
  request.payload = Serializer<Bytes>::deserialize(member(value, "payload"));
  return request;
}

// ResponseUserDefinedObject

Json::Value Serializer<ro::ResponseUserDefinedObject>::serialize(
    const ro::ResponseUserDefinedObject& response) {
  Json::Value value;
  value["payload"] = Serializer<Bytes>::serialize(response.payload);
  value["result"] = response.result;
  return value;
}

ro::ResponseUserDefinedObject Serializer<ro::ResponseUserDefinedObject>::deserialize(
    const Json::Value& value) {
  ro::ResponseUserDefinedObject response;
  response.payload = Serializer<Bytes>::deserialize(member(value, "payload"));
  // Any int is accepted as the result code; it is not checked against a list as the map enums are.
  response.result = toInt(member(value, "result"));
  return response;
}

}}}}  // namespace nubo::system::serialization::json
