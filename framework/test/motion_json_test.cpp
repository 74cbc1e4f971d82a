#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <json/json.h>

#include "features/motion_json.h"
#include "json_form_cases.h"

namespace nt = nubo::testing;
namespace mp = nubo::features::motion_planner;
using nt::parseJson;
using nt::ReadError;
using nubo::core::Location;
using nubo::features::Region;
using nubo::features::location_provider::AuxLocalizationSource;
using nubo::features::location_provider::AuxLocalizationStatus;
using Locations = std::vector<Location>;
using V2 = Eigen::Matrix<float, 2, 1, 0, 2, 1>;

namespace nubo { namespace testing {

template <>
struct ValueEq<mp::Path> {
  static bool equal(const mp::Path& a, const mp::Path& b) { return a.getPoints() == b.getPoints(); }
};
template <>
struct ValueEq<mp::RemotePathFinderResult> {
  static bool equal(const mp::RemotePathFinderResult& a, const mp::RemotePathFinderResult& b) {
    return ValueEq<mp::Path>::equal(a.path, b.path) && a.result_type == b.result_type;
  }
};
template <>
struct ValueEq<mp::MoveOptions> {
  static bool equal(const mp::MoveOptions& a, const mp::MoveOptions& b) {
    return a.flags == b.flags && a.speed_ratio == b.speed_ratio;
  }
};
template <>
struct ValueEq<mp::RecoverLocalizationOptions> {
  static bool equal(const mp::RecoverLocalizationOptions& a,
                    const mp::RecoverLocalizationOptions& b) {
    return a.max_recover_time == b.max_recover_time &&
           a.recover_movement_type == b.recover_movement_type;
  }
};
template <>
struct ValueEq<Region> {
  static bool equal(const Region& a, const Region& b) {
    return a.id == b.id && a.label == b.label && a.points == b.points && a.rad == b.rad &&
           a.type == b.type && a.number == b.number;
  }
};
template <>
struct ValueEq<AuxLocalizationStatus> {
  static bool equal(const AuxLocalizationStatus& a, const AuxLocalizationStatus& b) {
    return a.source == b.source && a.enableMapUpdate == b.enableMapUpdate &&
           a.isSupported == b.isSupported && a.secondsSinceLastReport == b.secondsSinceLastReport;
  }
};

}}  // namespace nubo::testing

namespace {

mp::MoveOptions moveOptions(std::uint32_t flags, boost::optional<double> speedRatio) {
  mp::MoveOptions o;
  o.flags = flags;
  o.speed_ratio = speedRatio;
  return o;
}

mp::RecoverLocalizationOptions recoverOptions(boost::optional<int> time,
                                              boost::optional<mp::RecoverLocalizationMovement> m) {
  mp::RecoverLocalizationOptions o(time);
  o.recover_movement_type = m;
  return o;
}

mp::RemotePathFinderResult pathResult(const Locations& points, int type) {
  mp::RemotePathFinderResult r;
  r.path = mp::Path(points);
  r.result_type = static_cast<mp::RemotePathFinderResultType>(type);
  return r;
}

Region region(unsigned int id, const std::string& label, V2 a, V2 b, V2 c, V2 d, float rad,
              int type, unsigned int number) {
  Region r;
  r.id = id;
  r.label = label;
  r.points = {{a, b, c, d}};
  r.rad = rad;
  r.type = type;
  r.number = number;
  return r;
}

const Region kRegion =
    region(7, "kitchen", V2(0, 0), V2(2.5f, 0), V2(2.5f, -1), V2(0, -1), 0.5f, -3, 2);
const char* const kRegionCorners =
    R"([{"x": 0.0, "y": 0.0}, {"x": 2.5, "y": 0.0}, {"x": 2.5, "y": -1.0}, {"x": 0.0, "y": -1.0}])";

// The region's document, with the id and number as unsigned JSON integers the
// way the writer makes them.
Json::Value regionJson(unsigned int id, unsigned int number, const std::string& rest) {
  Json::Value v = parseJson(rest);
  v["id"] = id;
  v["number"] = number;
  return v;
}

AuxLocalizationStatus auxStatus(int source, bool mapUpdate, bool supported, int seconds) {
  AuxLocalizationStatus s;
  s.source = static_cast<AuxLocalizationSource>(source);
  s.enableMapUpdate = mapUpdate;
  s.isSupported = supported;
  s.secondsSinceLastReport = seconds;
  return s;
}

}  // namespace

TEST(MotionJsonTest, Writers) {
  nt::runWriteCases({
      nt::writes("path", mp::Path(Locations{Location(1.234, 5.678, 9), Location(-0.125, 0, 0)}),
                 parseJson(R"({"path_points": [[1.23, 5.68], [-0.12, 0.0]]})")),
      nt::writes("path without points", mp::Path(Locations()),
                 parseJson(R"({"path_points": null})")),
      nt::writes("empty path handle", mp::Path(), parseJson(R"({"path_points": null})")),

      nt::writes("path result", pathResult({Location(1, 2, 3)}, 1),
                 parseJson(R"({"path_points": [[1.0, 2.0]],
                               "result_type": "RemotePathFinderResultTypeSuccess"})")),
      nt::writes("path result failed", pathResult({}, 2), parseJson(R"({"path_points": null,
                               "result_type": "RemotePathFinderResultTypeFail"})")),
      nt::writes("path result cancelled keeps the wire spelling", pathResult({}, 3),
                 parseJson(R"({"path_points": null,
                               "result_type": "RemotePathFinderResultTypeCancled"})")),
      nt::writes("path result of an unknown type", pathResult({}, 9),
                 parseJson(R"({"path_points": null,
                               "result_type": "RemotePathFinderResultTypeUnknown"})")),

      nt::writes("move options", moveOptions(0x01 | 0x20, 0.5),
                 parseJson(R"({"flags": ["appending", "with_yaw"], "speed_ratio": 0.5})")),
      nt::writes("move options without anything", moveOptions(0, boost::none),
                 parseJson(R"({"flags": []})")),
      nt::writes("move options all bits in bit order, none above bit 7",
                 moveOptions(0xFFFFFFFFu, 2.0),
                 parseJson(R"({"flags": ["appending", "milestone", "no_smooth", "key_points",
                                         "precise", "with_yaw", "return_unreachable_directly",
                                         "key_points_with_oa"],
                               "speed_ratio": 2.0})")),

      nt::writes("no move", mp::NoMove, Json::Value("NoMove")),
      nt::writes("rotate only", mp::RotateOnly, Json::Value("RotateOnly")),
      nt::writes("any", mp::Any, Json::Value("Any")),
      nt::writes("unknown movement", mp::Unknown, Json::Value("Unknown")),
      nt::writes("movement outside the table", static_cast<mp::RecoverLocalizationMovement>(-4),
                 Json::Value("Unknown")),

      nt::writes("recovery with only the movement", recoverOptions(boost::none, mp::RotateOnly),
                 parseJson(R"({"recover_movement_type": "RotateOnly"})")),
      nt::writes("recovery with both", recoverOptions(5000, mp::Unknown),
                 parseJson(R"({"max_recover_time": 5000, "recover_movement_type": "Unknown"})")),
      nt::writes("recovery with neither", recoverOptions(boost::none, boost::none), Json::Value()),

      nt::writes("region", kRegion,
                 regionJson(7, 2,
                            std::string(R"({"label": "kitchen", "rad": 0.5, "type": -3,
                                                  "points": )") +
                                kRegionCorners + "}")),

      nt::writes("aux localization status", auxStatus(2, true, false, 42),
                 parseJson(R"({"source": 2, "enableMapUpdate": true, "isSupported": false,
                               "secondsSinceLastReport": 42})")),
  });
}

TEST(MotionJsonTest, Readers) {
  nt::runReadCases({
      nt::reads("path", parseJson(R"({"path_points": [[1.5, 2, 3], [4, 5]]})"),
                mp::Path(Locations{Location(1.5, 2, 0), Location(4, 5, 0)})),
      nt::reads("path without the member", parseJson("{}"), mp::Path(Locations())),
      nt::reads("path points not an array", parseJson(R"({"path_points": "x"})"),
                mp::Path(Locations())),
      nt::readsWhere<mp::Path>("path read from null still has its own points", Json::Value(),
                               [](const mp::Path& p) {
                                 EXPECT_TRUE(p.getImpl() != nullptr);
                                 EXPECT_TRUE(p.getPoints().empty());
                               }),

      nt::reads("path result", parseJson(R"({"path_points": [[1, 2]],
                              "result_type": "RemotePathFinderResultTypeCancled"})"),
                pathResult({Location(1, 2, 0)}, 3)),
      nt::reads("path result success",
                parseJson(R"({"result_type": "RemotePathFinderResultTypeSuccess"})"),
                pathResult({}, 1)),
      nt::reads("path result without a type", parseJson(R"({"path_points": [[1, 2]]})"),
                pathResult({Location(1, 2, 0)}, 0)),
      nt::reads("path result with the correct spelling of cancelled",
                parseJson(R"({"result_type": "RemotePathFinderResultTypeCancelled"})"),
                pathResult({}, 0)),
      nt::readFails<mp::RemotePathFinderResult>(
          "path result type a number", parseJson(R"({"result_type": 1})"), ReadError::Library),

      nt::reads("move options",
                parseJson(R"({"flags": ["appending", "with_yaw"], "speed_ratio": 0.5})"),
                moveOptions(0x21, 0.5)),
      nt::reads("move options skip what is not a flag name",
                parseJson(R"({"flags": ["precise", 3, "precise", "fast", {"a": 1}, "Precise"],
                              "speed_ratio": "0.5"})"),
                moveOptions(0x10, boost::none)),
      nt::reads("move options every name",
                parseJson(R"({"flags": ["key_points_with_oa", "return_unreachable_directly",
                                        "with_yaw", "precise", "key_points", "no_smooth",
                                        "milestone", "appending"]})"),
                moveOptions(0xFF, boost::none)),
      nt::reads("move options flags a single string", parseJson(R"({"flags": "appending"})"),
                moveOptions(0, boost::none)),
      nt::reads("move options speed ratio true", parseJson(R"({"speed_ratio": true})"),
                moveOptions(0, 1.0)),
      nt::reads("move options integer speed ratio", parseJson(R"({"speed_ratio": 2})"),
                moveOptions(0, 2.0)),
      nt::reads("move options null speed ratio", parseJson(R"({"speed_ratio": null})"),
                moveOptions(0, boost::none)),
      nt::reads("move options from nothing", Json::Value(), moveOptions(0, boost::none)),

      nt::reads("any", Json::Value("Any"), mp::Any),
      nt::reads("no move", Json::Value("NoMove"), mp::NoMove),
      nt::reads("rotate only", Json::Value("RotateOnly"), mp::RotateOnly),
      nt::reads("unknown movement", Json::Value("Unknown"), mp::Unknown),
      nt::reads("movement in other letter case", Json::Value("any"), mp::Unknown),
      nt::reads("movement as a number", Json::Value(3), mp::Unknown),

      nt::reads("recovery with both",
                parseJson(R"({"max_recover_time": 5000, "recover_movement_type": "Any"})"),
                recoverOptions(5000, mp::Any)),
      nt::reads("recovery time truncated", parseJson(R"({"max_recover_time": 7.9})"),
                recoverOptions(7, boost::none)),
      nt::reads("recovery time a string is left unset", parseJson(R"({"max_recover_time": "7"})"),
                recoverOptions(boost::none, boost::none)),
      nt::reads("recovery time true is numeric", parseJson(R"({"max_recover_time": true})"),
                recoverOptions(1, boost::none)),
      nt::reads("recovery time null is left unset", parseJson(R"({"max_recover_time": null})"),
                recoverOptions(boost::none, boost::none)),
      nt::reads("recovery unknown movement name sets 0",
                parseJson(R"({"recover_movement_type": "Sideways"})"),
                recoverOptions(boost::none, mp::Unknown)),
      nt::reads("recovery movement null still sets 0",
                parseJson(R"({"recover_movement_type": null})"),
                recoverOptions(boost::none, mp::Unknown)),
      nt::reads("recovery from nothing", parseJson("{}"), recoverOptions(boost::none, boost::none)),
      nt::readFails<mp::RecoverLocalizationOptions>("recovery time out of range",
                                                    parseJson(R"({"max_recover_time": 3e9})"),
                                                    ReadError::Library),

      nt::reads("region",
                parseJson(std::string(R"({"id": 7, "label": "kitchen", "rad": 0.5,
                                                    "type": -3, "number": 2, "points": )") +
                          kRegionCorners + "}"),
                kRegion),
      nt::reads("region with five points takes the first four",
                parseJson(R"({"points": [{"x": 1}, {"x": 2}, {"x": 3}, {"x": 4}, {"x": 5}]})"),
                region(0, "", V2(1, 0), V2(2, 0), V2(3, 0), V2(4, 0), 0, 0, 0)),
      nt::reads("region with two points leaves the other corners at zero",
                parseJson(R"({"points": [{"x": 1, "y": 2}, {"y": 3}]})"),
                region(0, "", V2(1, 2), V2(0, 3), V2(0, 0), V2(0, 0), 0, 0, 0)),
      nt::reads(
          "region negative id and number keep their unsigned image",
          parseJson(R"({"id": -1, "number": -2, "rad": 0.1})"),
          region(4294967295u, "", V2(0, 0), V2(0, 0), V2(0, 0), V2(0, 0), 0.1f, 0, 4294967294u)),
      nt::reads("region from nothing", parseJson("{}"), Region()),
      nt::readFails<Region>("region fifth point malformed",
                            parseJson(R"({"points": [{}, {}, {}, {}, {"x": "far"}]})"),
                            ReadError::Library),
      // What the writer makes of an id or number above the signed range reads back.
      nt::reads("region id and number beyond the signed range",
                parseJson(R"({"id": 4294967295, "number": 3000000000})"),
                region(4294967295u, "", V2(0, 0), V2(0, 0), V2(0, 0), V2(0, 0), 0, 0, 3000000000u)),
      nt::readFails<Region>("region id beyond the unsigned range",
                            parseJson(R"({"id": 4294967296})"), ReadError::Library),
      nt::readFails<Region>("region number below the signed range",
                            parseJson(R"({"number": -2147483649})"), ReadError::Library),

      nt::reads("aux localization status",
                parseJson(R"({"source": 2, "enableMapUpdate": true, "isSupported": false,
                              "secondsSinceLastReport": 42})"),
                auxStatus(2, true, false, 42)),
      nt::reads("aux localization status from nothing", parseJson("{}"),
                auxStatus(0, false, false, 0)),
      nt::reads("aux localization flags from numbers and strings",
                parseJson(R"({"enableMapUpdate": 2, "isSupported": "yes", "source": -7})"),
                auxStatus(-7, true, true, 0)),
  });
}

TEST(MotionJsonTest, RoundTrips) {
  nt::runRoundTrips({
      nt::roundTrip("path", mp::Path(Locations{Location(1.25, -3.5, 0), Location(0.01, 9, 0)})),
      nt::roundTrip("empty path", mp::Path(Locations())),
      nt::roundTrip("path result", pathResult({Location(-2.75, 0.5, 0)}, 3)),
      nt::roundTrip("move options", moveOptions(0xA5, 0.1)),
      nt::roundTrip("default move options", mp::MoveOptions()),
      nt::roundTrip("movement", mp::RotateOnly),
      nt::roundTrip("recovery options", recoverOptions(-20, mp::NoMove)),
      nt::roundTrip("region", region(2147483647u, "living \"room\"", V2(0.1f, 0.2f),
                                     V2(-0.3f, 1e-20f), V2(5, 6), V2(7, 8), 3.1415927f, 1, 12)),
      // A region read from {"id": -1} is written with the id 4294967295.
      nt::roundTrip(
          "region with ids above the signed range",
          region(4294967295u, "", V2(0, 0), V2(0, 0), V2(0, 0), V2(0, 0), 0.1f, 0, 2147483648u)),
      nt::roundTrip("aux localization status", auxStatus(3, false, true, -42)),
  });
}
