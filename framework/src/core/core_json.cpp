/*
 * Converts the core values to and from their JSON forms through static serialize and deserialize
 * pairs that keep no state. Plain values become objects with one member per field, and compound
 * values such as HomeDesc and DoorDesc hand their parts to the serializers of Pose and Vector2.
 * Lines take another path: putLine() packs each one into a fixed binary record, the Bytes
 * serializer turns the records into JSON, and getLine() unpacks them after the reader has checked
 * the length. Input that breaks a form's own rule ends in badValue().
 */
#include "core/core_json.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "system/io/little_endian.h"
#include "system/serialization/json/eigen_forms.h"
#include "system/serialization/json/json_convert.h"
#include "system/serialization/json/json_helpers.h"

namespace nubo { namespace system { namespace serialization { namespace json {

namespace {

namespace le = nubo::system::io::little_endian;

typedef std::vector<unsigned char> Bytes;
// Must stay the exact type used in the header's Rectangle specialisation, because the definitions
// below name that specialisation through this typedef.
typedef Eigen::Matrix<float, 2, 1, 0, 2, 1> Vector2;

// Four floats and one 32-bit id: 4 * 4 + 4 = 20. The offsets in putLine() and getLine() depend on
// the same layout and have to change together with it.
const std::size_t kLineRecordSize = 20;

// Being noreturn, it may stand as the last statement of a function that returns a value, as both
// ArtifactUsage converters do.
[[noreturn]] void badValue() { throw std::invalid_argument("value"); }

// Half-up rounding to two decimals. The product is rounded to double before
// the addition (the build keeps the compiler from fusing the two), which is
// what makes 2.675 give 2.68 and 1.005 give 1.0.
double roundToCents(double v) {
  // 2.675 * 100 rounds to 267.5, so the floor of 268.0 gives 2.68; 1.005 * 100 rounds to just
  // below 100.5, so the floor gives 100 and the result is 1.0. Negative halves also move upwards:
  // -0.125 becomes -12.5, then -12.0, and ends as -0.12.
  const double scaled = v * 100.0;
  return std::floor(scaled + 0.5) / 100.0;
}

// Writes through a raw pointer without a length, so the caller must provide kLineRecordSize bytes
// at out. Coordinates are stored as float bit patterns, not as decimal text, and are not rounded.
void putLine(unsigned char* out, const nubo::core::Line& line) {
  le::put32(out, le::floatBits(line.startP().x()));
  le::put32(out + 4, le::floatBits(line.startP().y()));
  le::put32(out + 8, le::floatBits(line.endP().x()));
  le::put32(out + 12, le::floatBits(line.endP().y()));
  // The conversion to unsigned is modulo 2^32, so an id of -1 is stored as 0xFFFFFFFF; getLine()
  // reverses this.
  le::put32(out + 16, static_cast<std::uint32_t>(line.id()));
}

// Reads kLineRecordSize bytes without checking; both callers verify the byte count first.
nubo::core::Line getLine(const unsigned char* in) {
  const nubo::core::Point start(le::bitsToFloat(le::get32(in)), le::bitsToFloat(le::get32(in + 4)));
  const nubo::core::Point end(le::bitsToFloat(le::get32(in + 8)),
                              le::bitsToFloat(le::get32(in + 12)));
  // For 0xFFFFFFFE, ~id is 1 and the result is -1 - 1 = -2. For 0x80000000, ~id is 0x7FFFFFFF, and
  // subtracting 1 after the negation reaches the smallest 32-bit value without overflow.
  const std::uint32_t id = le::get32(in + 16);
  // Two's complement of the unsigned image, without an implementation-defined
  // narrowing conversion.
  const std::int32_t signedId =
      id <= 0x7FFFFFFFu ? static_cast<std::int32_t>(id) : -static_cast<std::int32_t>(~id) - 1;
  return nubo::core::Line(start, end, signedId);
}

}  // namespace

// Pose

Json::Value Serializer<nubo::core::Pose>::serialize(const nubo::core::Pose& pose) {
  Json::Value value;
  value["x"] = pose.x();
  value["y"] = pose.y();
  value["z"] = pose.z();
  value["yaw"] = pose.yaw();
  value["pitch"] = pose.pitch();
  value["roll"] = pose.roll();
  return value;
}

nubo::core::Pose Serializer<nubo::core::Pose>::deserialize(const Json::Value& value) {
  nubo::core::Pose pose;
  pose.x() = toDouble(member(value, "x"));
  pose.y() = toDouble(member(value, "y"));
  pose.z() = toDouble(member(value, "z"));
  pose.yaw() = toDouble(member(value, "yaw"));
  pose.pitch() = toDouble(member(value, "pitch"));
  pose.roll() = toDouble(member(value, "roll"));
  return pose;
}

// Location

Json::Value Serializer<nubo::core::Location>::serialize(const nubo::core::Location& location) {
  Json::Value value;
  // A single location is written with its full double values; rounding to two decimals applies to
  // the list form only.
  value["x"] = location.x();
  value["y"] = location.y();
  return value;
}

nubo::core::Location Serializer<nubo::core::Location>::deserialize(const Json::Value& value) {
  const double x = toDouble(member(value, "x"));
  const double y = toDouble(member(value, "y"));
  return nubo::core::Location(x, y, 0.0);
}

// Vector of Location

Json::Value Serializer<std::vector<nubo::core::Location> >::serialize(
    const std::vector<nubo::core::Location>& locations) {
  Json::Value value;
  // A default Json::Value is null, so returning before the array type is set yields null and not
  // []. The reader's isArray() test turns that null back into an empty list.
  if (locations.empty()) return value;
  value = Json::Value(Json::arrayValue);
  for (std::size_t i = 0; i < locations.size(); ++i) {
    Json::Value pair(Json::arrayValue);
    pair.append(roundToCents(locations[i].x()));
    pair.append(roundToCents(locations[i].y()));
    value.append(pair);
  }
  return value;
}

std::vector<nubo::core::Location> Serializer<std::vector<nubo::core::Location> >::deserialize(
    const Json::Value& value) {
  std::vector<nubo::core::Location> locations;
  if (!value.isArray()) return locations;
  locations.reserve(value.size());
  for (Json::ArrayIndex i = 0; i < value.size(); ++i) {
    const Json::Value& pair = element(value, i);
    // One malformed pair rejects the whole list: [[1, 2], [3]] throws, while [[1, 2, 9]] gives the
    // single location (1, 2).
    if (!pair.isArray() || pair.size() < 2) badValue();
    const double x = toDouble(element(pair, 0));
    const double y = toDouble(element(pair, 1));
    locations.push_back(nubo::core::Location(x, y, 0.0));
  }
  return locations;
}

// Rectangle

Json::Value Serializer<nubo::core::detail::_Rectangle<Vector2> >::serialize(
    const Rectangle& rectangle) {
  Json::Value value;
  // Widening float to double is exact, but the written number shows the float's own precision:
  // 0.1f appears as about 0.10000000149.
  value["x"] = static_cast<double>(rectangle.x());
  value["y"] = static_cast<double>(rectangle.y());
  value["width"] = static_cast<double>(rectangle.width());
  value["height"] = static_cast<double>(rectangle.height());
  return value;
}

Serializer<nubo::core::detail::_Rectangle<Vector2> >::Rectangle
Serializer<nubo::core::detail::_Rectangle<Vector2> >::deserialize(const Json::Value& value) {
  const Json::Value& x = member(value, "x");
  // A missing member reads as null, which is how the absence of "x" selects the corner form. An
  // "x" of 0 is a number, so it stays with the plain form, and a container with elements goes on
  // to toFloat().
  const bool cornerForm = x.isNull() || ((x.isArray() || x.isObject()) && x.size() == 0);
  if (cornerForm) {
    const float minX = toFloat(member(value, "min_x"));
    const float minY = toFloat(member(value, "min_y"));
    const float maxX = toFloat(member(value, "max_x"));
    const float maxY = toFloat(member(value, "max_y"));
    // The corners are turned into origin and size: min_x 1 and max_x 4 give x 1 and width 3.
    const float width = maxX - minX;
    const float height = maxY - minY;
    return Rectangle(minX, minY, width, height);
  }
  const float px = toFloat(x);
  const float py = toFloat(member(value, "y"));
  const float width = toFloat(member(value, "width"));
  const float height = toFloat(member(value, "height"));
  return Rectangle(px, py, width, height);
}

// Line

Json::Value Serializer<nubo::core::Line>::serialize(const nubo::core::Line& line) {
  // Sized in full before packing, since putLine() does not grow the buffer.
  Bytes bytes(kLineRecordSize);
  putLine(bytes.data(), line);
  return Serializer<Bytes>::serialize(bytes);
}

nubo::core::Line Serializer<nubo::core::Line>::deserialize(const Json::Value& value) {
  const Bytes bytes = Serializer<Bytes>::deserialize(value);
  // An exact match is required: fewer bytes would let getLine() read past the end, and more would
  // mean that this is not a single record.
  if (bytes.size() != kLineRecordSize) badValue();
  return getLine(bytes.data());
}

// Vector of Line

Json::Value Serializer<std::vector<nubo::core::Line> >::serialize(
    const std::vector<nubo::core::Line>& lines) {
  Bytes bytes(lines.size() * kLineRecordSize);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Record i starts at i * 20, so the third line fills bytes 40 to 59.
    putLine(bytes.data() + i * kLineRecordSize, lines[i]);
  }
  return Serializer<Bytes>::serialize(bytes);
}

std::vector<nubo::core::Line> Serializer<std::vector<nubo::core::Line> >::deserialize(
    const Json::Value& value) {
  const Bytes bytes = Serializer<Bytes>::deserialize(member(value, "lines"));
  // Only whole records are accepted: 45 bytes leave a remainder of 5 and throw, while 0 bytes pass
  // and give an empty list.
  if (bytes.size() % kLineRecordSize != 0) badValue();
  const std::size_t count = bytes.size() / kLineRecordSize;
  std::vector<nubo::core::Line> lines;
  lines.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    lines.push_back(getLine(bytes.data() + i * kLineRecordSize));
  }
  return lines;
}

// ActionStatus

Json::Value Serializer<nubo::core::ActionStatus>::serialize(nubo::core::ActionStatus status) {
  Json::Value value;
  // The enumerator's number is the wire value, so a finished action is {"code": 2} and renumbering
  // the enum would change the protocol.
  value["code"] = static_cast<int>(status);
  return value;
}

nubo::core::ActionStatus Serializer<nubo::core::ActionStatus>::deserialize(
    const Json::Value& value) {
  // The range test relies on the states being numbered 0 to 5 without gaps. A state added after
  // ActionStatusError needs the upper bound moved, or it is rejected here.
  const int code = toInt(member(value, "code"));
  // The enum cannot hold other numbers; an unknown state is bad input.
  if (code < nubo::core::ActionStatusWaitingForStart || code > nubo::core::ActionStatusError) {
    badValue();
  }
  return static_cast<nubo::core::ActionStatus>(code);
}

// ArtifactUsage

Json::Value Serializer<nubo::features::artifact_provider::ArtifactUsage>::serialize(
    nubo::features::artifact_provider::ArtifactUsage usage) {
  switch (usage) {
    case nubo::features::artifact_provider::ArtifactUsageVirtualWall:
      return Json::Value("virtual_wall");
    case nubo::features::artifact_provider::ArtifactUsageVirtualTrack:
      return Json::Value("virtual_track");
  }
  // Reached only when usage holds a number that is neither enumerator, for instance after a cast.
  badValue();
}

nubo::features::artifact_provider::ArtifactUsage Serializer<
    nubo::features::artifact_provider::ArtifactUsage>::deserialize(const Json::Value& value) {
  // Checked before toString(), so a number or null is refused here and not left to the conversion.
  // The names are then compared exactly, including case.
  if (!value.isString()) badValue();
  const std::string name = toString(value);
  if (name == "virtual_wall") return nubo::features::artifact_provider::ArtifactUsageVirtualWall;
  if (name == "virtual_track") return nubo::features::artifact_provider::ArtifactUsageVirtualTrack;
  badValue();
}

// CorvcoreShutdownParam

Json::Value Serializer<nubo::core::CorvcoreShutdownParam>::serialize(
    const nubo::core::CorvcoreShutdownParam& param) {
  Json::Value value;
  value["restartTimeIntervalMinute"] = static_cast<unsigned int>(param.restartTimeIntervalMinute());
  return value;
}

nubo::core::CorvcoreShutdownParam Serializer<nubo::core::CorvcoreShutdownParam>::deserialize(
    const Json::Value& value) {
  nubo::core::CorvcoreShutdownParam param;
  // The non-const accessor returns a reference to the field, so the call can be assigned to.
  param.restartTimeIntervalMinute() = toUInt(member(value, "restartTimeIntervalMinute"));
  return param;
}

// HomeDesc

Json::Value Serializer<nubo::core::HomeDesc>::serialize(const nubo::core::HomeDesc& home) {
  Json::Value value;
  // The pose is nested as an object of its own, so a change to the Pose form changes this form
  // too.
  value["pose"] = Serializer<nubo::core::Pose>::serialize(home.pose);
  value["length"] = home.length;
  return value;
}

nubo::core::HomeDesc Serializer<nubo::core::HomeDesc>::deserialize(const Json::Value& value) {
  nubo::core::HomeDesc home;
  home.pose = Serializer<nubo::core::Pose>::deserialize(member(value, "pose"));
  home.length = toDouble(member(value, "length"));
  return home;
}

// DoorDesc

Json::Value Serializer<nubo::core::DoorDesc>::serialize(const nubo::core::DoorDesc& door) {
  Json::Value value;
  value["start"] = Serializer<Vector2>::serialize(door.start);
  value["end"] = Serializer<Vector2>::serialize(door.end);
  value["type"] = door.type;
  return value;
}

nubo::core::DoorDesc Serializer<nubo::core::DoorDesc>::deserialize(const Json::Value& value) {
  nubo::core::DoorDesc door;
  door.start = Serializer<Vector2>::deserialize(member(value, "start"));
  door.end = Serializer<Vector2>::deserialize(member(value, "end"));
  // The type remains a plain int: unlike ActionStatus, whatever number toInt() yields is kept.
  door.type = toInt(member(value, "type"));
  return door;
}

}}}}  // namespace nubo::system::serialization::json
