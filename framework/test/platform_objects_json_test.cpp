/*
 * Checks the JSON form of the robot platform's message objects in both directions. Helpers build
 * sample objects and expected documents, the ValueEq specializations say when two objects count as
 * equal, and three tests run tables of cases: object to JSON, JSON to object or error, and there
 * and back. The write table pins keys and number types; the read table also covers absent members
 * and wrong types. A changed JSON form has to be carried through the matching rows of both.
 */
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <json/json.h>

#include "core/core_json.h"
#include "features/map_json.h"
#include "features/platform_objects_json.h"
#include "json_form_cases.h"
#include "system/serialization/json/json_helpers.h"
#include "system/util/base64.h"

namespace js = nubo::system::serialization::json;
namespace nt = nubo::testing;
namespace lp = nubo::features::location_provider;
namespace po = nubo::robot_platforms::detail::objects;
namespace ro = nubo::robot_platforms::objects;
using nt::byteArray;
using nt::oversizedStream;
using nt::parseJson;
using nt::ReadError;
using nt::withMember;
using nubo::features::InternalEventMessage;
using Bytes = std::vector<unsigned char>;
using Rect = po::MapPackage::Rectangle;

namespace {

// Compares without a tolerance, which works because the areas read back in the tables, such as
// Rect(-1, 2, 0.25f, 8), are numbers a float holds exactly. New cases are best given such numbers
// too.
bool sameArea(const Rect& a, const Rect& b) {
  return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

// Maps are compared by their written form, which their own tests cover.
bool sameMap(const lp::Map& a, const lp::Map& b) {
  // Packages without a map get here too, so a map without content must be serializable.
  return js::Serializer<lp::Map>::serialize(a) == js::Serializer<lp::Map>::serialize(b);
}

}  // namespace

namespace nubo { namespace testing {

// The specializations must stand in the template's own namespace and ahead of the tables that use
// them, so the unnamed namespace is closed before them and reopened after. A member left out of an
// equal() goes unchecked in the read and round-trip tables.
template <>
struct ValueEq<po::MoveActionInfo> {
  static bool equal(const po::MoveActionInfo& a, const po::MoveActionInfo& b) {
    return a.timestamp == b.timestamp && a.id == b.id && a.action_name == b.action_name &&
           a.action_type == b.action_type;
  }
};
template <>
struct ValueEq<po::SystemResourceInfo> {
  static bool equal(const po::SystemResourceInfo& a, const po::SystemResourceInfo& b) {
    return a.battery_percentage == b.battery_percentage &&
           a.board_temperature == b.board_temperature && a.is_charging == b.is_charging &&
           a.dcin_connected == b.dcin_connected && a.on_dock == b.on_dock;
  }
};
template <>
struct ValueEq<po::CorvantaTavVersionInfo> {
  static bool equal(const po::CorvantaTavVersionInfo& a, const po::CorvantaTavVersionInfo& b) {
    return a.timestamp == b.timestamp && a.tav_version == b.tav_version;
  }
};
template <>
struct ValueEq<po::UpdateInfo> {
  static bool equal(const po::UpdateInfo& a, const po::UpdateInfo& b) {
    return a.current_version == b.current_version && a.new_version == b.new_version &&
           a.new_version_change_log == b.new_version_change_log &&
           a.new_version_release_date == b.new_version_release_date;
  }
};
template <>
struct ValueEq<po::UpdateProgress> {
  static bool equal(const po::UpdateProgress& a, const po::UpdateProgress& b) {
    return a.current_step == b.current_step && a.total_steps == b.total_steps &&
           a.current_step_name == b.current_step_name &&
           a.current_step_progress == b.current_step_progress && a.status == b.status;
  }
};
template <>
struct ValueEq<po::MapPackage> {
  static bool equal(const po::MapPackage& a, const po::MapPackage& b) {
    // The area counts even when both packages have a map, so a reader that filled the area besides
    // the map would be caught. The maps come last because && then skips them when just one side
    // has one.
    return a.type() == b.type() && a.kind() == b.kind() && sameArea(a.area(), b.area()) &&
           a.hasMap() == b.hasMap() && a.partially() == b.partially() && sameMap(a.map(), b.map());
  }
};
template <>
struct ValueEq<InternalEventMessage> {
  static bool equal(const InternalEventMessage& a, const InternalEventMessage& b) {
    return a.internal_event == b.internal_event && a.args == b.args;
  }
};
template <>
struct ValueEq<ro::RequestUserDefinedObject> {
  static bool equal(const ro::RequestUserDefinedObject& a, const ro::RequestUserDefinedObject& b) {
    return a.payload == b.payload;
  }
};
template <>
struct ValueEq<ro::ResponseUserDefinedObject> {
  static bool equal(const ro::ResponseUserDefinedObject& a,
                    const ro::ResponseUserDefinedObject& b) {
    return a.payload == b.payload && a.result == b.result;
  }
};

}}  // namespace nubo::testing

namespace {

// A document from JSON text with members that must be unsigned JSON
// integers, the way the writers make them.
Json::Value withUnsigned(const std::string& text, const char* key, unsigned int value,
                         const char* key2 = nullptr, unsigned int value2 = 0) {
  // JsonCpp counts a signed 5 and an unsigned 5 as different values, and its parser makes small
  // literals signed. The members are therefore assigned from an unsigned int after parsing; with
  // the 5 in the text, a comparison with the written document would fail.
  Json::Value v = parseJson(text);
  v[key] = value;
  if (key2) v[key2] = value2;
  return v;
}

// The temperature is passed as the object holds it: 27 here stands for a board_temperature10 of
// 270 in JSON.
po::SystemResourceInfo resources(int battery, int temperature, bool charging, bool dc, bool dock) {
  po::SystemResourceInfo r;
  r.battery_percentage = battery;
  r.board_temperature = temperature;
  r.is_charging = charging;
  r.dcin_connected = dc;
  r.on_dock = dock;
  return r;
}

// Takes 64 bits, so a case can pass a time stamp wider than the 32 bits that get written.
po::CorvantaTavVersionInfo tavVersion(unsigned long long timestamp, const std::string& text) {
  po::CorvantaTavVersionInfo v;
  v.timestamp = timestamp;
  v.tav_version = text;
  return v;
}

po::UpdateInfo updateInfo(const std::string& current, const std::string& next,
                          const std::string& log, const std::string& date) {
  po::UpdateInfo u;
  u.current_version = current;
  u.new_version = next;
  u.new_version_change_log = log;
  u.new_version_release_date = date;
  return u;
}

po::UpdateProgress progress(int step, unsigned int total, const std::string& name,
                            unsigned int percent, int status) {
  po::UpdateProgress p;
  p.current_step = step;
  p.total_steps = total;
  p.current_step_name = name;
  p.current_step_progress = percent;
  p.status = status;
  return p;
}

ro::RequestUserDefinedObject request(const Bytes& payload) {
  ro::RequestUserDefinedObject r;
  r.payload = payload;
  return r;
}

ro::ResponseUserDefinedObject response(const Bytes& payload, int result) {
  ro::ResponseUserDefinedObject r;
  r.payload = payload;
  r.result = result;
  return r;
}

lp::Map bitmapOf(const Bytes& cells, int width, int height) {
  lp::BitmapMap map = lp::BitmapMap::createMap();
  // The number of cells must be width * height, 4 for a 2 by 2 grid; the read table shows 3 cells
  // for that grid being rejected.
  map.setMapData(1, 2, width, height, 0.5f, cells, 0);
  return map;
}

// Has a zero byte and bytes above 0x7F, which code that treats the payload as text could change.
const Bytes kPayload = {0x00, 0x01, 0xFF, 0x81, 0x81, 0x81, 0x7F};
const lp::Map kMap = bitmapOf({1, 2, 3, 4}, 2, 2);
// Must stay below kMap: objects in one source file are initialized in the order of their
// definitions, and this one is computed from it.
const Json::Value kMapJson = js::Serializer<lp::Map>::serialize(kMap);

// Spells out the numbers used in JSON, so renumbering an enum makes the tables fail. By the rows
// below, type 0 is MapTypeBitmap8Bit and 1 MapTypePoints; kind 0 is MapKindExploreMap, 10
// MapKindSweepMap, 20 MapKindUwbMap and 30 MapKindSlamMap.
Json::Value packageJson(int type, int kind, bool partially) {
  Json::Value v;
  v["type"] = type;
  v["kind"] = kind;
  v["partially"] = partially;
  return v;
}

}  // namespace

// Time stamps are cut to their low 32 bits: 4294967296 + 5 is written as 5 and 0xFFFFFFFF00000007
// as 7. The temperature has to be multiplied in a type wider than 32 bits, since -2147483648 times
// ten is -21474836480.
TEST(PlatformObjectsJsonTest, Writers) {
  // An area is written when its width or height is greater than eps, about 1.19e-7. A rectangle of
  // 1e-7 by eps therefore gives no area member, as eps itself is not greater, while 0.5 by 0 and 0
  // by 2 * eps do.
  const float eps = std::numeric_limits<float>::epsilon();
  po::MapPackage withMapAndArea(kMap, lp::MapTypeBitmap8Bit, lp::MapKindSweepMap, true);
  // A 5 by 5 area would be written on its own; together with a map it must be left out.
  withMapAndArea.area() = Rect(0, 0, 5, 5);
  // Reals in the expected texts need their decimal point, because JsonCpp parses 3 as an integer
  // and does not count it equal to 3.0. The key current_step_progess must keep this spelling to
  // match the robot's. An event without arguments still has args, as null, and an empty payload is
  // an empty string rather than an absent member.
  nt::runWriteCases({
      nt::writes("move action time stamp as its low 32 bits",
                 po::MoveActionInfo(4294967296ull + 5, 4000000000u, "MoveAction", -2),
                 withUnsigned(R"({"action_name": "MoveAction", "action_type": -2})", "timestamp", 5,
                              "id", 4000000000u)),
      nt::writes("resources carry ten times the temperature", resources(80, 27, true, false, true),
                 parseJson(R"({"battery_percentage": 80, "board_temperature10": 270,
                               "is_charging": true, "dcin_connected": false, "on_dock": true})")),
      nt::writes("resources of the largest temperatures do not overflow",
                 resources(0, std::numeric_limits<int>::min(), false, true, false),
                 parseJson(R"({"battery_percentage": 0, "board_temperature10": -21474836480,
                               "is_charging": false, "dcin_connected": true, "on_dock": false})")),
      nt::writes("tav version", tavVersion(0xFFFFFFFF00000007ull, "tav-1.2"),
                 withUnsigned(R"({"tav_version": "tav-1.2"})", "timestamp", 7)),
      nt::writes("update info", updateInfo("1.0", "1.1", "fixes", "2026-01-02"),
                 parseJson(R"({"current_version": "1.0", "new_version": "1.1",
                               "new_version_change_log": "fixes",
                               "new_version_release_date": "2026-01-02"})")),
      nt::writes("update progress keeps the robot's key", progress(-1, 5, "flash", 42, 3),
                 withUnsigned(R"({"current_step": -1, "current_step_name": "flash",
                                  "status": 3})",
                              "current_step_progess", 42, "total_steps", 5)),

      nt::writes("package without map or area",
                 po::MapPackage(lp::MapTypePoints, lp::MapKindUwbMap), packageJson(1, 20, false)),
      nt::writes("package area below epsilon",
                 po::MapPackage(lp::MapTypeBitmap8Bit, Rect(3, 4, 1e-7f, eps), lp::MapKindSlamMap),
                 packageJson(0, 30, false)),
      nt::writes("package area of width 0.5",
                 po::MapPackage(lp::MapTypeBitmap8Bit, Rect(3, 4, 0.5f, 0), lp::MapKindExploreMap),
                 withMember(packageJson(0, 0, false), "area",
                            parseJson(R"({"x": 3.0, "y": 4.0, "width": 0.5, "height": 0.0})"))),
      nt::writes(
          "package area of height just above epsilon",
          po::MapPackage(lp::MapTypeBitmap8Bit, Rect(0, 0, 0, 2 * eps), lp::MapKindExploreMap),
          withMember(packageJson(0, 0, false), "area",
                     js::Serializer<Rect>::serialize(Rect(0, 0, 0, 2 * eps)))),
      nt::writes("package map wins over area", withMapAndArea,
                 withMember(packageJson(0, 10, true), "map", kMapJson)),

      nt::writes("event arguments unchanged",
                 InternalEventMessage(12, parseJson(R"([1, 2.5, -3])")),
                 parseJson(R"({"internal_event": 12, "args": [1, 2.5, -3]})")),
      nt::writes("event without arguments", InternalEventMessage(),
                 parseJson(R"({"internal_event": 0, "args": null})")),
      nt::writes("request payload", request(kPayload),
                 withMember(Json::Value(), "payload", byteArray(kPayload))),
      nt::writes("empty request payload", request({}), parseJson(R"({"payload": ""})")),
      nt::writes("response", response(kPayload, -7),
                 withMember(parseJson(R"({"result": -7})"), "payload", byteArray(kPayload))),
  });
}

// An empty document gives a default move action, resource info, update info or package, but a
// request or response without payload fails, although an empty payload is accepted in a response.
// The kind of error is checked as well: a negative id, a numeric action_name or a package type
// given as a string is a Library error, while a numeric payload is InvalidValue.
TEST(PlatformObjectsJsonTest, Readers) {
  // The writer does not produce a map and an area together. Given both, the reader takes the map
  // and leaves the area at its default. It reads partially just in this branch: the area row and
  // the type and kind row have it true in JSON and false in the result.
  const Json::Value mapAndArea =
      withMember(withMember(packageJson(0, 10, true), "map", kMapJson), "area",
                 parseJson(R"({"x": 1, "y": 1, "width": 2, "height": 2})"));
  // Temperatures are divided by ten with truncation toward zero: 275 gives 27, and -15 gives -1,
  // not -2. Flags are lenient, so 1 and "yes" both read as true. A time stamp of 4294967295 must
  // keep that value in 64 bits, where sign extension would set the upper half too. An area may
  // also be given by its corners: x from 1 to 4 and y from 2 to 6 become Rect(1, 2, 3, 4).
  nt::runReadCases({
      nt::reads("move action", parseJson(R"({"timestamp": 5, "id": 9, "action_name": "SweepAction",
                              "action_type": 4})"),
                po::MoveActionInfo(5, 9, "SweepAction", 4)),
      nt::reads("move action time stamp zero-extended", parseJson(R"({"timestamp": 4294967295})"),
                po::MoveActionInfo(4294967295ull, 0, "", 0)),
      nt::reads("move action from nothing", parseJson("{}"), po::MoveActionInfo()),
      nt::readFails<po::MoveActionInfo>("move action id negative", parseJson(R"({"id": -1})"),
                                        ReadError::Library),
      nt::readFails<po::MoveActionInfo>("move action name a number",
                                        parseJson(R"({"action_name": 1})"), ReadError::Library),

      nt::reads("resources temperature truncated",
                parseJson(R"({"battery_percentage": 55, "board_temperature10": 275,
                              "is_charging": 1, "dcin_connected": "yes", "on_dock": false})"),
                resources(55, 27, true, true, false)),
      nt::reads("resources negative temperature toward zero",
                parseJson(R"({"board_temperature10": -15})"),
                resources(0, -1, false, false, false)),
      nt::reads("resources from nothing", parseJson("{}"), po::SystemResourceInfo()),

      nt::reads("tav version", parseJson(R"({"tav_version": "t", "timestamp": 4294967295})"),
                tavVersion(4294967295ull, "t")),
      nt::reads("update info from nothing", parseJson("{}"), po::UpdateInfo()),
      nt::reads("update info", parseJson(R"({"current_version": "1", "new_version": "2",
                              "new_version_change_log": "l", "new_version_release_date": "d"})"),
                updateInfo("1", "2", "l", "d")),
      nt::reads("update progress reads only the robot's spelling",
                parseJson(R"({"current_step": 2, "current_step_name": "n", "total_steps": 4,
                              "current_step_progress": 50, "status": 1})"),
                progress(2, 4, "n", 0, 1)),
      nt::reads("update progress", parseJson(R"({"current_step": 2, "current_step_progess": 50})"),
                progress(2, 0, "", 50, 0)),

      nt::reads("package with map and area has the map", mapAndArea,
                po::MapPackage(kMap, lp::MapTypeBitmap8Bit, lp::MapKindSweepMap, true)),
      nt::reads("package with area does not read partially",
                withMember(packageJson(0, 20, true), "area",
                           parseJson(R"({"min_x": 1, "min_y": 2, "max_x": 4, "max_y": 6})")),
                po::MapPackage(lp::MapTypeBitmap8Bit, Rect(1, 2, 3, 4), lp::MapKindUwbMap)),
      nt::reads("package of type and kind", packageJson(1, 30, true),
                po::MapPackage(lp::MapTypePoints, lp::MapKindSlamMap)),
      nt::reads("package from nothing", parseJson("{}"),
                po::MapPackage(lp::MapTypeBitmap8Bit, lp::MapKindExploreMap)),
      nt::readsWhere<po::MapPackage>(
          "package with a points map",
          withMember(packageJson(1, 20, false), "map", parseJson(R"({"type": 1, "points": []})")),
          [](const po::MapPackage& p) {
            // The map counts as present although its list of points is empty.
            EXPECT_TRUE(p.hasMap());
            // The assertion leaves the check when there is no implementation, so getMapType()
            // below is not called on a map without one.
            ASSERT_TRUE(p.map().getImpl());
            EXPECT_EQ(p.map().getMapType(), lp::MapTypePoints);
          }),
      nt::readFails<po::MapPackage>("package map without cells",
                                    withMember(packageJson(0, 0, false), "map", parseJson("{}")),
                                    ReadError::InvalidValue),
      nt::readFails<po::MapPackage>("package map of null",
                                    withMember(packageJson(0, 0, false), "map", Json::Value()),
                                    ReadError::InvalidValue),
      nt::readFails<po::MapPackage>(
          "package map with cells not filling its grid",
          withMember(packageJson(0, 0, false), "map",
                     withMember(kMapJson, "map_data", byteArray({1, 2, 3}))),
          ReadError::InvalidValue),
      nt::readFails<po::MapPackage>("package of an unknown type", packageJson(2, 0, false),
                                    ReadError::InvalidValue),
      nt::readFails<po::MapPackage>("package of an unknown kind", packageJson(0, 5, false),
                                    ReadError::InvalidValue),
      nt::readFails<po::MapPackage>("package type a string", parseJson(R"({"type": "0"})"),
                                    ReadError::Library),

      nt::reads("event arguments unchanged",
                parseJson(R"({"internal_event": 3, "args": {"a": [1, {"b": null}]}})"),
                InternalEventMessage(3, parseJson(R"({"a": [1, {"b": null}]})"))),
      nt::reads("event without arguments", parseJson(R"({"internal_event": 3})"),
                InternalEventMessage(3, Json::Value())),

      nt::reads("request payload", withMember(Json::Value(), "payload", byteArray(kPayload)),
                request(kPayload)),
      nt::readFails<ro::RequestUserDefinedObject>("request without payload", parseJson("{}"),
                                                  ReadError::InvalidValue),
      nt::reads("response of empty payload", parseJson(R"({"payload": "", "result": 2})"),
                response({}, 2)),
      nt::readFails<ro::ResponseUserDefinedObject>(
          "response without payload", parseJson(R"({"result": 0})"), ReadError::InvalidValue),
      nt::readFails<ro::ResponseUserDefinedObject>(
          "response payload a number", parseJson(R"({"payload": 1})"), ReadError::InvalidValue),
      nt::readFails<ro::ResponseUserDefinedObject>("response payload not base64",
                                                   parseJson(R"({"payload": "@@@@"})"),
                                                   ReadError::InvalidValue),
      nt::readFails<ro::ResponseUserDefinedObject>(
          "response payload an oversized stream",
          withMember(Json::Value(), "payload", oversizedStream()), ReadError::InvalidValue),
  });
}

// The values must come back unchanged, so they stay within what the JSON form carries. 4294967295
// is the largest time stamp that fits the 32 bits written; one more would come back as 0. The one
// package with partially set has a map, because the flag is not read back otherwise.
TEST(PlatformObjectsJsonTest, RoundTrips) {
  // A temperature of -27 goes out as -270 and comes back as -27, so truncation loses nothing for
  // numbers the writer made. The extremes 4294967295 for unsigned members and 2147483647 for the
  // result would expose a narrower or differently signed type on the way.
  nt::runRoundTrips({
      nt::roundTrip("move action", po::MoveActionInfo(4294967295ull, 4294967295u, "Rotate", 2)),
      nt::roundTrip("resources", resources(-3, -27, true, true, true)),
      nt::roundTrip("tav version", tavVersion(12, "x")),
      nt::roundTrip("update info", updateInfo("a", "b", "line 1\nline 2", "d")),
      nt::roundTrip("update progress", progress(3, 4294967295u, "s", 100, -1)),
      nt::roundTrip("package with a map",
                    po::MapPackage(kMap, lp::MapTypeBitmap8Bit, lp::MapKindExploreMap, true)),
      nt::roundTrip(
          "package with an area",
          po::MapPackage(lp::MapTypeBitmap8Bit, Rect(-1, 2, 0.25f, 8), lp::MapKindSweepMap)),
      nt::roundTrip("package request", po::MapPackage(lp::MapTypePoints, lp::MapKindUwbMap)),
      nt::roundTrip("event", InternalEventMessage(-1, parseJson(R"({"k": "v", "n": [true]})"))),
      nt::roundTrip("request", request(kPayload)),
      nt::roundTrip("response", response(kPayload, 2147483647)),
  });
}
