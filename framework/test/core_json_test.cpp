/*
 * Pins down the JSON form of the core value types through three tables of cases: values written,
 * JSON read or refused, and values sent both ways. The helpers at the top build byte records,
 * damaged streams and wrapped members for those tables. The ValueEq specializations supply the
 * comparison for types whose fields are checked one by one here, and must be declared before the
 * tables use them.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <json/json.h>

#include "core/core_json.h"
#include "json_form_cases.h"
#include "system/serialization/json/json_helpers.h"
#include "system/util/base64.h"

namespace js = nubo::system::serialization::json;
namespace nt = nubo::testing;
using nt::byteArray;
using nt::parseJson;
using nt::ReadError;
using nubo::core::ActionStatus;
using nubo::core::CorvcoreShutdownParam;
using nubo::core::DoorDesc;
using nubo::core::HomeDesc;
using nubo::core::Line;
using nubo::core::Location;
using nubo::core::Point;
using nubo::core::Pose;
using nubo::core::Rotation;
using nubo::features::artifact_provider::ArtifactUsage;
using Bytes = std::vector<unsigned char>;
using Rect = nubo::core::detail::_Rectangle<Eigen::Matrix<float, 2, 1, 0, 2, 1> >;
using Locations = std::vector<Location>;
using Lines = std::vector<Line>;

namespace nubo { namespace testing {

// Compares floats with ==, without tolerance, so a reader must produce the very same float. The
// same holds for the line and door comparisons below; 0.0f and -0.0f count as equal.
template <>
struct ValueEq<Rect> {
  static bool equal(const Rect& a, const Rect& b) {
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
  }
};
template <>
struct ValueEq<Line> {
  static bool equal(const Line& a, const Line& b) {
    return a.startP().x() == b.startP().x() && a.startP().y() == b.startP().y() &&
           a.endP().x() == b.endP().x() && a.endP().y() == b.endP().y() && a.id() == b.id();
  }
};
// The size check comes first because the loop indexes b by the positions of a. Order matters: the
// same lines in another order are unequal.
template <>
struct ValueEq<Lines> {
  static bool equal(const Lines& a, const Lines& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!ValueEq<Line>::equal(a[i], b[i])) return false;
    return true;
  }
};
template <>
struct ValueEq<CorvcoreShutdownParam> {
  static bool equal(const CorvcoreShutdownParam& a, const CorvcoreShutdownParam& b) {
    return a.restartTimeIntervalMinute() == b.restartTimeIntervalMinute();
  }
};
// Relies on the exact equality of Pose, so all six pose numbers and the length must match.
template <>
struct ValueEq<HomeDesc> {
  static bool equal(const HomeDesc& a, const HomeDesc& b) {
    return a.pose == b.pose && a.length == b.length;
  }
};
template <>
struct ValueEq<DoorDesc> {
  static bool equal(const DoorDesc& a, const DoorDesc& b) {
    return a.start == b.start && a.end == b.end && a.type == b.type;
  }
};

}}  // namespace nubo::testing

namespace {

// The parameter is set through the reference its accessor returns. It is unsigned, so the cases
// can use 4000000000, which does not fit a signed 32-bit integer.
CorvcoreShutdownParam shutdownParam(unsigned int minutes) {
  CorvcoreShutdownParam p;
  p.restartTimeIntervalMinute() = minutes;
  return p;
}

// Each number here is a sum of powers of two, so decimal text and double agree exactly and the
// comparison needs no tolerance.
const Pose kPose(Location(1.5, -2.25, 3), Rotation(0.5, -0.125, 4));
const char* const kPoseJson =
    R"({"x": 1.5, "y": -2.25, "z": 3.0, "yaw": 0.5, "pitch": -0.125, "roll": 4.0})";

// The 20-byte record of the line (1, 2) -> (3, 4), id 7.
const Bytes kLineBytes = {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00,
                          0x40, 0x40, 0x00, 0x00, 0x80, 0x40, 0x07, 0x00, 0x00, 0x00};
// In the cases below the first 16 bytes of the record carry the two points and the last 4 the id.
// Keeping 16 bytes and appending {8, 0, 0, 0} therefore gives the same line with id 8.
const Line kLine(Point(1, 2), Point(3, 4), 7);

// The length must not exceed the size of bytes, since the end iterator is computed without a
// check.
Bytes prefix(const Bytes& bytes, size_t length) {
  return Bytes(bytes.begin(), bytes.begin() + length);
}

// Takes the first argument by value, so the shared constant stays unchanged and the same record
// can be passed twice.
Bytes concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A run-length stream holding one run of 20 zero bytes, whose header claims
// `claimed` bytes. A claim beyond what the tokens produce must be rejected by
// the bounded decoder, without allocating the claim.
Json::Value runOfZeros(std::uint32_t claimed) {
  Bytes stream = {'R', 'L', 'E', 0x81, 0x7F};
  // Writes the claimed size least significant byte first: 20 becomes 20, 0, 0, 0, and 0xFFFFFFFF
  // becomes four 0xFF bytes.
  for (int i = 0; i < 4; ++i) stream.push_back(static_cast<unsigned char>(claimed >> (8 * i)));
  // The run yields 20 bytes whatever the header claims. That is exactly one line record, so an
  // honest claim of 20 reads as a default Line with zero points and id 0.
  stream.insert(stream.end(), {0x81, 20, 0x00});
  std::string text;
  // The stream travels as base64 text in a JSON string, the same outer form that the line readers
  // take.
  nb::system::util::encodeBase64(stream.data(), text, static_cast<unsigned int>(stream.size()));
  return Json::Value(text);
}

// The list reader looks for its bytes under "lines", while the writer returns them bare, so reader
// cases and the round trip both need this wrapper.
Json::Value linesMember(const Json::Value& bytes) {
  Json::Value v;
  v["lines"] = bytes;
  return v;
}

}  // namespace

// Empty lists differ by type: no locations gives null, but no lines gives an empty string. A
// location loses its z, both alone and in a list, while a pose keeps it. A usage value that has no
// name must make the writer fail instead of producing some string.
TEST(CoreJsonTest, Writers) {
  // Location lists are rounded to two decimals with halves going up, towards positive infinity. So
  // 0.125 becomes 0.13 but -0.125 becomes -0.12, and -0.005 becomes 0.0. The 1.005 case gives 1.0
  // because the nearest double lies slightly below 1.005 and is no true half. The id -2 is stored
  // in two's complement, least significant byte first, as FE FF FF FF. The door's float
  // coordinates are exact in binary, so they equal the parsed doubles.
  nt::runWriteCases({
      nt::writes("pose", kPose, parseJson(kPoseJson)),
      nt::writes("location drops z", Location(1, 2, 3), parseJson(R"({"x": 1.0, "y": 2.0})")),
      nt::writes("locations rounded half up to cents, z dropped",
                 Locations{Location(1.234, -0.005, 7), Location(0.125, -0.125, 0),
                           Location(2.675, -2.345, 0), Location(1.005, 0, 0)},
                 parseJson("[[1.23, 0.0], [0.13, -0.12], [2.68, -2.35], [1.0, 0.0]]")),
      nt::writes("no locations is null", Locations(), Json::Value()),
      nt::writes("rectangle", Rect(1.5f, -2, 3, 0.25f),
                 parseJson(R"({"x": 1.5, "y": -2.0, "width": 3.0, "height": 0.25})")),
      nt::writes("line record", kLine, byteArray(kLineBytes)),
      nt::writes("negative line id", Line(Point(1, 2), Point(3, 4), -2),
                 byteArray(concat(prefix(kLineBytes, 16), {0xFE, 0xFF, 0xFF, 0xFF}))),
      nt::writes("lines back to back", Lines{kLine, Line(Point(1, 2), Point(3, 4), 8)},
                 byteArray(concat(kLineBytes, concat(prefix(kLineBytes, 16), {8, 0, 0, 0})))),
      nt::writes("no lines is the empty string", Lines(), Json::Value("")),
      nt::writes("action status", nubo::core::ActionStatusPaused, parseJson(R"({"code": 3})")),
      nt::writes("wall", nubo::features::artifact_provider::ArtifactUsageVirtualWall,
                 Json::Value("virtual_wall")),
      nt::writes("track", nubo::features::artifact_provider::ArtifactUsageVirtualTrack,
                 Json::Value("virtual_track")),
      nt::writeRejects("usage outside the table", static_cast<ArtifactUsage>(2)),
      nt::writes("shutdown param", shutdownParam(4000000000u),
                 parseJson(R"({"restartTimeIntervalMinute": 4000000000})")),
      nt::writes("home", HomeDesc(kPose, 0.75),
                 parseJson(std::string(R"({"length": 0.75, "pose": )") + kPoseJson + "}")),
      nt::writes("door", DoorDesc(Eigen::Vector2f(1, -2), Eigen::Vector2f(0.5f, 4), 3),
                 parseJson(R"({"start": {"x": 1.0, "y": -2.0}, "end": {"x": 0.5, "y": 4.0},
                               "type": 3})")),
  });
}

// Readers differ in how much they forgive. Pose, home, door, shutdown parameter and action status
// accept an empty object and take defaults, and a location list turns null, a number or an object
// into an empty list. A line list without its "lines" member is an error, though, and so is a
// missing usage. Failing cases also fix the kind of error: InvalidValue for content the reader
// refuses, such as a record of 19 bytes or code 6, and Library for mismatches such as a string
// where a number is needed.
TEST(CoreJsonTest, Readers) {
  // A rectangle has two forms, and x selects one. If x is missing, null, or an empty array or
  // object, the corners are used: min (1, 2) and max (4, 6) give position (1, 2) and size 3 by 4,
  // with absent corners counting as 0. A zero x still selects the plain form, and [1] selects it
  // too and then fails to convert. Corners become floats before the subtraction, so the width is
  // 0.3f - 0.1f, not the double difference rounded afterwards. A line list must be a whole number
  // of 20-byte records, so 30 bytes are refused. A real code is truncated: 5.9 reads as 5.
  nt::runReadCases({
      nt::reads("pose", parseJson(kPoseJson), kPose),
      nt::reads("pose from nothing", parseJson("{}"), Pose()),
      nt::reads("pose from null", Json::Value(), Pose()),
      nt::readFails<Pose>("pose member a string", parseJson(R"({"yaw": "north"})"),
                          ReadError::Library),
      nt::readFails<Pose>("pose from an array", parseJson("[1]"), ReadError::Library),

      nt::reads("location ignores z", parseJson(R"({"x": 1, "y": 2, "z": 3})"), Location(1, 2, 0)),
      nt::reads("location booleans convert", parseJson(R"({"x": true})"), Location(1, 0, 0)),

      nt::reads("locations from null", Json::Value(), Locations()),
      nt::reads("locations from a number", Json::Value(5), Locations()),
      nt::reads("locations from an object", parseJson(R"({"x": 1})"), Locations()),
      nt::reads("locations take the first two members", parseJson("[[1, 2, 3], [-0.5, 4.25]]"),
                Locations{Location(1, 2, 0), Location(-0.5, 4.25, 0)}),
      nt::readFails<Locations>("location pair too short", parseJson("[[1]]"),
                               ReadError::InvalidValue),
      nt::readFails<Locations>("location element an object", parseJson(R"([{"x": 1, "y": 2}])"),
                               ReadError::InvalidValue),
      nt::readFails<Locations>("location pair of strings", parseJson(R"([["1", "2"]])"),
                               ReadError::Library),

      nt::reads("rectangle", parseJson(R"({"x": 1.5, "y": -2, "width": 3, "height": 0.25})"),
                Rect(1.5f, -2, 3, 0.25f)),
      nt::reads("rectangle corners",
                parseJson(R"({"min_x": 1, "min_y": 2, "max_x": 4, "max_y": 6})"), Rect(1, 2, 3, 4)),
      nt::reads("rectangle x wins over corners",
                parseJson(R"({"x": 0, "y": 0, "width": 5, "height": 5, "min_x": 9})"),
                Rect(0, 0, 5, 5)),
      nt::reads("rectangle null x takes corners",
                parseJson(R"({"x": null, "min_x": 1, "max_x": 2})"), Rect(1, 0, 1, 0)),
      nt::reads("rectangle empty array x takes corners",
                parseJson(R"({"x": [], "min_y": 1, "max_y": 3})"), Rect(0, 1, 0, 2)),
      nt::reads("rectangle empty object x takes corners", parseJson(R"({"x": {}, "max_x": 2})"),
                Rect(0, 0, 2, 0)),
      nt::reads("rectangle zero x is the plain form",
                parseJson(R"({"x": 0, "min_x": 1, "max_x": 2})"), Rect(0, 0, 0, 0)),
      nt::reads("rectangle corners narrowed, then subtracted in float",
                parseJson(R"({"min_x": 0.1, "max_x": 0.3, "min_y": -1e-9, "max_y": 1})"),
                Rect(0.1f, -1e-9f, 0.3f - 0.1f, 1.0f - -1e-9f)),
      nt::readFails<Rect>("rectangle x a non-empty array", parseJson(R"({"x": [1]})"),
                          ReadError::Library),

      nt::reads("line", byteArray(kLineBytes), kLine),
      nt::reads("line with a negative id",
                byteArray(concat(prefix(kLineBytes, 16), {0, 0, 0, 0x80})),
                Line(Point(1, 2), Point(3, 4), INT32_MIN)),
      nt::readFails<Line>("line of 19 bytes", byteArray(prefix(kLineBytes, 19)),
                          ReadError::InvalidValue),
      nt::readFails<Line>("line of 21 bytes", byteArray(concat(kLineBytes, {0})),
                          ReadError::InvalidValue),
      nt::readFails<Line>("line not a string", parseJson("{}"), ReadError::InvalidValue),
      nt::readFails<Line>("line not base64", Json::Value("@@@@"), ReadError::InvalidValue),
      nt::readFails<Line>("line not a run-length stream", Json::Value("AAAA"),
                          ReadError::InvalidValue),

      nt::reads("line from a hand-made run", runOfZeros(20), Line()),
      nt::readFails<Line>("line of an oversized stream", runOfZeros(0xFFFFFFFFu),
                          ReadError::InvalidValue),
      nt::readFails<Lines>("lines of an oversized stream", linesMember(runOfZeros(0xFFFFFFFFu)),
                           ReadError::InvalidValue),
      nt::reads("lines empty string", linesMember(Json::Value("")), Lines()),
      nt::reads("two lines", linesMember(byteArray(concat(kLineBytes, kLineBytes))),
                Lines{kLine, kLine}),
      nt::readFails<Lines>("lines of 30 bytes",
                           linesMember(byteArray(concat(kLineBytes, prefix(kLineBytes, 10)))),
                           ReadError::InvalidValue),
      nt::readFails<Lines>("lines of 19 bytes", linesMember(byteArray(prefix(kLineBytes, 19))),
                           ReadError::InvalidValue),
      nt::readFails<Lines>("lines member missing", parseJson("{}"), ReadError::InvalidValue),
      nt::readFails<Lines>("lines member a number", parseJson(R"({"lines": 3})"),
                           ReadError::InvalidValue),
      nt::readFails<Lines>("lines from a bare byte array", byteArray(kLineBytes),
                           ReadError::Library),

      nt::reads("action status", parseJson(R"({"code": 3})"), nubo::core::ActionStatusPaused),
      nt::reads("action status missing", parseJson("{}"), nubo::core::ActionStatusWaitingForStart),
      nt::reads("action status real truncated", parseJson(R"({"code": 5.9})"),
                nubo::core::ActionStatusError),
      nt::readFails<ActionStatus>("action status unknown code", parseJson(R"({"code": 6})"),
                                  ReadError::InvalidValue),
      nt::readFails<ActionStatus>("action status negative code", parseJson(R"({"code": -1})"),
                                  ReadError::InvalidValue),
      nt::readFails<ActionStatus>("action status as a name", parseJson(R"({"code": "paused"})"),
                                  ReadError::Library),

      nt::reads("track", Json::Value("virtual_track"),
                nubo::features::artifact_provider::ArtifactUsageVirtualTrack),
      nt::reads("wall", Json::Value("virtual_wall"),
                nubo::features::artifact_provider::ArtifactUsageVirtualWall),
      nt::readFails<ArtifactUsage>("usage in other letter case", Json::Value("Virtual_Track"),
                                   ReadError::InvalidValue),
      nt::readFails<ArtifactUsage>("usage as a number", Json::Value(1), ReadError::InvalidValue),
      nt::readFails<ArtifactUsage>("usage missing", Json::Value(), ReadError::InvalidValue),

      nt::reads("shutdown param", parseJson(R"({"restartTimeIntervalMinute": 4000000000})"),
                shutdownParam(4000000000u)),
      nt::reads("shutdown param missing", parseJson("{}"), shutdownParam(0)),
      nt::readFails<CorvcoreShutdownParam>("shutdown param negative",
                                           parseJson(R"({"restartTimeIntervalMinute": -1})"),
                                           ReadError::Library),

      nt::reads("home", parseJson(std::string(R"({"length": 0.75, "pose": )") + kPoseJson + "}"),
                HomeDesc(kPose, 0.75)),
      nt::reads("home from nothing", parseJson("{}"), HomeDesc()),
      nt::readFails<HomeDesc>("home pose a number", parseJson(R"({"pose": 1})"),
                              ReadError::Library),

      nt::reads("door",
                parseJson(R"({"start": {"x": 1, "y": -2}, "end": {"x": 0.5, "y": 4}, "type": 3})"),
                DoorDesc(Eigen::Vector2f(1, -2), Eigen::Vector2f(0.5f, 4), 3)),
      nt::reads("door from nothing", parseJson("{}"), DoorDesc()),
  });
}

// Only values that survive writing can be used here. Locations have z = 0 because z is not
// written, and those in the list have at most two decimals because the writer rounds them.
TEST(CoreJsonTest, RoundTrips) {
  // Covers the edges of the record's number types: a subnormal float (1e-40f), one close to the
  // largest float (3.4e38f), a negative zero, and the smallest and largest 32-bit ids.
  const Lines lines = {Line(Point(-1.5f, 1e-30f), Point(3.4e38f, -0.0f), INT32_MIN),
                       Line(Point(0.1f, 0), Point(2, 1e-40f), INT32_MAX)};
  // A single location is not rounded, unlike those in a list, so 1e300 and -7.125 must come back
  // unchanged.
  nt::runRoundTrips({
      nt::roundTrip("pose", kPose),
      nt::roundTrip("location", Location(-7.125, 1e300, 0)),
      nt::roundTrip("locations", Locations{Location(1.25, -3.5, 0), Location(-0.01, 100.99, 0)}),
      nt::roundTrip("no locations", Locations()),
      nt::roundTrip("rectangle", Rect(0.1f, -0.2f, 1e-7f, 3e38f)),
      nt::roundTrip("line", lines[0]),
      nt::roundTrip("action status", nubo::core::ActionStatusStopped),
      nt::roundTrip("usage", nubo::features::artifact_provider::ArtifactUsageVirtualTrack),
      nt::roundTrip("shutdown param", shutdownParam(90)),
      nt::roundTrip("home", HomeDesc(kPose, -0.1)),
      nt::roundTrip("door", DoorDesc(Eigen::Vector2f(0.1f, -0.3f), Eigen::Vector2f(7, 8), -4)),
      // The line list is written bare and read from under its "lines" member.
      {"lines under their member",
       [lines] {
         // Goes from the list to its bare string, into the wrapper, through the wire text and
         // back, then compares line by line. The lambda holds its own copy of the list, so it does
         // not depend on the local variable.
         return nt::ValueEq<Lines>::equal(
             js::Serializer<Lines>::deserialize(
                 nt::throughWireText(linesMember(js::Serializer<Lines>::serialize(lines)))),
             lines);
       }},
  });
}
