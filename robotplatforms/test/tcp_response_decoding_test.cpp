/*
 * Runs response_handler_ for each supported result type against JSON bodies and connection errors,
 * and compares what reaches the callback with an expected error code and value. The cases live in
 * one table: each entry hides its result type behind a function object, and a single test walks
 * the table and runs them. Nothing touches a socket, because every request and response is built
 * locally and the handler is called directly. The remaining tests cover what the table cannot
 * express: requests with no result value, callbacks that throw or are empty, and binding the
 * handler as a connection's completion function.
 */
#include <cerrno>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/bind/bind.hpp>
#include <boost/optional.hpp>
#include <boost/system/error_code.hpp>
#include <gtest/gtest.h>
#include <json/json.h>

#include "core/core_json.h"
#include "core/error_code.h"
#include "features/map_json.h"
#include "features/motion_json.h"
#include "features/platform_objects_json.h"
#include "features/system_resource/laser_point_records.h"
#include "features/system_resource_json.h"
#include "decoded_values.h"
#include "nubo/robot_platforms/tcp/corvanta_tcp_connection.h"
#include "nubo/robot_platforms/tcp/response_handler.h"
#include "system/serialization/json/json_helpers.h"

namespace {

using boost::system::error_code;
using nubo::core::Line;
using nubo::core::Location;
using nubo::core::Point;
using nubo::core::Pose;
using nubo::robot_platforms::corvanta::Error;
using nubo::robot_platforms::detail::CorvantaTcpRequest;
using nubo::robot_platforms::detail::CorvantaTcpResponse;
using nubo::robot_platforms::tcp_handle::detail::response_handler_;
using nubo::system::util::Void;
namespace json = nubo::system::serialization::json;
namespace lp = nubo::features::location_provider;
namespace mp = nubo::features::motion_planner;
namespace sr = nubo::features::system_resource;
namespace is = nubo::features::impact_sensor;
namespace po = nubo::robot_platforms::detail::objects;
namespace ro = nubo::robot_platforms::objects;

using nubo::testing::decoded::auxStatus;
using nubo::testing::decoded::bitmapMap;
using nubo::testing::decoded::pointPdf;
using nubo::testing::decoded::pointsMap;
using nubo::testing::decoded::pose;
using nubo::testing::decoded::Rectangle;
using nubo::testing::decoded::region;
using nubo::testing::decoded::same;
using nubo::testing::decoded::with;

// A default-constructed error_code has value zero and tests as false, so this is the "no error"
// input as well as the expected output of a successful decode.
const error_code kOk;
// Expected whenever the connection itself succeeded but the body does not fit the requested type.
const error_code kParseInvalid = make_error_code(Error::ParseInvalid);

// Turns literal text into the Json::Value that a response carries. With its default settings the
// reader accepts a bare scalar as the whole document, which bodies such as "-5", "true" and "null"
// rely on.
Json::Value parse(const std::string& text) {
  Json::CharReaderBuilder builder;
  Json::Value value;
  std::string errors;
  std::istringstream in(text);
  if (!Json::parseFromStream(builder, in, &value, &errors)) {
    // Malformed test text throws here, before the handler is called, so a typo in a row cannot
    // pass for the ParseInvalid result that the rejecting rows expect.
    throw std::invalid_argument("bad test JSON: " + text);
  }
  return value;
}

// The byte-array form of `count` bytes.
std::string byteArrayText(std::size_t count) {
  // Callers splice the result between the quotes of a JSON string, so it has to be bare text with
  // no quotes of its own. Every byte is 0x11, which lets a row state the expected content from the
  // count alone: three bytes are {0x11, 0x11, 0x11}.
  return json::toString(json::Serializer<std::vector<unsigned char> >::serialize(
      std::vector<unsigned char>(count, 0x11)));
}

// Uses the project's own serializer to build the text, so the row for two lines is a round trip:
// the records written here must come back as equal Line values. Like the byte-array text, the
// result is placed inside quotes by the caller.
std::string lineListText(const std::vector<Line>& lines) {
  return json::toString(json::Serializer<std::vector<Line> >::serialize(lines));
}

// One row of the decoding table: a result type, what the connection reports
// (error code and body) and what the callback must receive.
struct Row {
  // Shown as the trace message when a check in the row fails. It holds the body too, since several
  // rows share the same type name.
  std::string label;
  // Takes and returns nothing, so rows for unrelated result types can sit in one vector. The type,
  // the inputs and the expected value are all captured inside it.
  std::function<void()> check;
};

// Calls the handler once and checks the delivery. The callback writes to locals by reference and
// they are read right after handle returns, so this depends on the handler calling back before it
// returns, not later.
template <class T>
void expectDelivery(const error_code& error, const Json::Value& body,
                    const error_code& expectedError, const T& expected) {
  // Counting is needed because the locals below start out as success and T(). Without it, a
  // handler that never called back would look correct in a row that expects no error and a default
  // value, such as int from "null".
  int calls = 0;
  error_code gotError;
  // T() value-initializes, so int, bool and float start at zero instead of holding an
  // indeterminate value.
  T got = T();
  // The command name is the same for every type, so the result type alone decides how the body is
  // decoded.
  CorvantaTcpRequest request("command");
  CorvantaTcpResponse response;
  // The body is set for failed requests as well. That is what lets the failure rows show that a
  // decodable body is ignored when an error is reported.
  response.setBody(body);
  response_handler_<T>::handle(
      [&](const error_code& e, T value) {
        ++calls;
        gotError = e;
        got = value;
      },
      error, request, response);
  // These are EXPECT checks, not ASSERT, so a wrong count, a wrong error and a wrong value are all
  // reported for the same row.
  EXPECT_EQ(1, calls);
  EXPECT_EQ(expectedError, gotError) << gotError.message();
  // Values are compared through same instead of operator==, so each type used in the table needs a
  // same that accepts it.
  EXPECT_TRUE(same(expected, got));
}

// Builds a row in which the connection succeeds and the body must decode to the given value
// without error.
template <class T>
Row decodes(const std::string& label, const std::string& body, const T& expected) {
  // The lambda captures by copy because the label, body and expected value are usually temporaries
  // that are gone before the row runs. Parsing also waits until then, so bad test JSON surfaces
  // inside the running test under the row's label.
  return Row{label + " <- " + body, [=] { expectDelivery<T>(kOk, parse(body), kOk, expected); }};
}

// Builds a row in which the connection succeeds but the body must be refused.
template <class T>
Row rejects(const std::string& label, const std::string& body) {
  // The expected value is T(), so nothing decoded before the bad part may leak out. For the
  // regions body [{"id": 4}, {"id": "x"}] the callback must get an empty list, not a list holding
  // region 4.
  return Row{label + " <- " + body + " (parse invalid)",
             [=] { expectDelivery<T>(kOk, parse(body), kParseInvalid, T()); }};
}

// A failed request: the error is delivered unchanged with the default value,
// and the body (here one that would decode to something else) is not read.
template <class T>
Row fails(const std::string& label, const error_code& error, const std::string& body) {
  // The same error object is both input and expected output. For example, int with body "5" and a
  // connection reset must deliver that reset error and 0, not 5.
  return Row{label + " <- " + error.message() + " with " + body,
             [=] { expectDelivery<T>(error, parse(body), error, T()); }};
}

// Builds the whole table on each call. A new result type needs a row of each kind: one that
// decodes, one that is refused and one with a connection error. Json::Value has no refused row
// because any parsed body is already a valid value of that type.
std::vector<Row> decodingTable() {
  // An error from the project's own category. Together with the system error below, it shows that
  // errors pass through whichever category they belong to.
  const error_code lost = make_error_code(Error::ConnectionLost);
  // error_code equality compares the category as well as the number, so a handler that rebuilt the
  // error from its value alone would fail the rows using this.
  const error_code reset(ECONNRESET, boost::system::system_category());
  // The coordinates are all exactly representable as float, so the round trip can be compared
  // without a tolerance. Two 20-byte records make 40 bytes, and the negative third argument checks
  // that a sign survives encoding.
  const std::vector<Line> twoLines = {Line(Point(1.5f, -2.0f), Point(3.0f, 4.25f), 7),
                                      Line(Point(0.0f, 0.0f), Point(-1.0f, 1.0f), -3)};
  // An empty optional is both a valid answer ("optional" is false) and the default delivered with
  // an error, so the error code is what tells the two apart. The number 0 counts as false here,
  // while an array under "optional" is refused instead of being taken as false.
  typedef boost::optional<Pose> HomePose;
  // List rows expect an empty result for a body with no elements to walk: null, [], {} or a bare
  // scalar. An object with members is refused, and so is an array with a single bad element.
  typedef std::vector<nubo::features::Region> Regions;

  // Several conversion rules are fixed by the scalar rows. null gives the zero value, fractions
  // are cut toward zero (2.9 becomes 2), and text is not converted to a number, so "5" is refused
  // for int. Out-of-range numbers are refused instead of wrapping: 3000000000 is above the int
  // limit of 2147483647, 4294967296 is one past the unsigned limit, and 1e300 does not fit a
  // float. A flag goes by nonzero, yet 1e12 is still refused.
  return {
      // Flags: the member "code" of the body.
      decodes<bool>("bool", R"({"code": 1, "codestr": "done"})", true),
      decodes<bool>("bool", R"({"code": 0, "codestr": "done"})", false),
      decodes<bool>("bool", R"({"code": 2.7})", true),
      decodes<bool>("bool", R"({"code": true})", true),
      decodes<bool>("bool", R"({"codestr": "done"})", false),
      decodes<bool>("bool", R"({"code": null})", false),
      decodes<bool>("bool", "null", false),
      rejects<bool>("bool", R"({"code": "1"})"),
      rejects<bool>("bool", R"({"code": [1]})"),
      rejects<bool>("bool", R"({"code": 1e12})"),
      rejects<bool>("bool", "[1]"),
      rejects<bool>("bool", "1"),
      rejects<bool>("bool", R"("done")"),
      fails<bool>("bool", lost, R"({"code": 1})"),

      // Plain values: the body itself.
      decodes<int>("int", "-5", -5),
      decodes<int>("int", "2.9", 2),
      decodes<int>("int", "null", 0),
      decodes<int>("int", "true", 1),
      rejects<int>("int", R"("5")"),
      rejects<int>("int", "3000000000"),
      rejects<int>("int", "[5]"),
      rejects<int>("int", R"({"value": 5})"),
      fails<int>("int", reset, "5"),

      decodes<unsigned int>("unsigned", "4294967295", 4294967295u),
      decodes<unsigned int>("unsigned", "null", 0u),
      rejects<unsigned int>("unsigned", "-1"),
      rejects<unsigned int>("unsigned", "4294967296"),
      rejects<unsigned int>("unsigned", R"("7")"),
      fails<unsigned int>("unsigned", lost, "7"),

      decodes<float>("float", "2.5", 2.5f),
      decodes<float>("float", "0.1", static_cast<float>(0.1)),
      decodes<float>("float", "-3", -3.0f),
      decodes<float>("float", "null", 0.0f),
      rejects<float>("float", R"("2.5")"),
      rejects<float>("float", "1e300"),
      rejects<float>("float", "-1e39"),
      fails<float>("float", lost, "2.5"),

      decodes<std::string>("string", R"("ready")", std::string("ready")),
      decodes<std::string>("string", R"("")", std::string()),
      decodes<std::string>("string", "null", std::string()),
      decodes<std::string>("string", "true", std::string("true")),
      rejects<std::string>("string", "5"),
      rejects<std::string>("string", R"({"s": "x"})"),
      fails<std::string>("string", lost, R"("ready")"),

      decodes<Json::Value>("json", R"({"a": [1, "b", null], "code": 0})",
                           parse(R"({"a": [1, "b", null], "code": 0})")),
      decodes<Json::Value>("json", "[1, 2]", parse("[1, 2]")),
      decodes<Json::Value>("json", "7", Json::Value(7)),
      fails<Json::Value>("json", lost, R"({"a": 1})"),

      decodes<sr::LidarAutoTweakRequestResult>("tweak result", "3",
                                               sr::LidarAutoTweakRequestResult(3)),
      decodes<sr::LidarAutoTweakRequestResult>("tweak result", "-77",
                                               sr::LidarAutoTweakRequestResult(-77)),
      rejects<sr::LidarAutoTweakRequestResult>("tweak result", R"("3")"),
      fails<sr::LidarAutoTweakRequestResult>("tweak result", lost, "3"),
      decodes<sr::LidarAutoTweakStatus>("tweak status", "2", sr::LidarAutoTweakStatus(2)),
      rejects<sr::LidarAutoTweakStatus>("tweak status", R"({"status": 2})"),
      fails<sr::LidarAutoTweakStatus>("tweak status", reset, "2"),

      // Action status: the form reads "code".
      decodes<nubo::core::ActionStatus>("action status", R"({"code": 2})",
                                        nubo::core::ActionStatusFinished),
      rejects<nubo::core::ActionStatus>("action status", R"({"code": "2"})"),
      fails<nubo::core::ActionStatus>("action status", lost, R"({"code": 2})"),

      // Home pose: "optional" false means none; otherwise the body is the pose.
      decodes<HomePose>("home pose", R"({"optional": false})", HomePose()),
      decodes<HomePose>("home pose", R"({"optional": false, "x": 1})", HomePose()),
      decodes<HomePose>("home pose", R"({"optional": 0, "x": 1})", HomePose()),
      decodes<HomePose>("home pose",
                        R"({"x": 1, "y": 2, "z": 3, "yaw": 0.5, "pitch": 0.25, "roll": -1})",
                        HomePose(pose(1, 2, 3, 0.5, 0.25, -1))),
      decodes<HomePose>("home pose", R"({"optional": true, "x": 4, "yaw": 1})",
                        HomePose(pose(4, 0, 0, 1, 0, 0))),
      // A text is true when not empty, also "false".
      decodes<HomePose>("home pose", R"({"optional": "false", "x": 4})",
                        HomePose(pose(4, 0, 0, 0, 0, 0))),
      rejects<HomePose>("home pose", R"({"x": "1"})"),
      rejects<HomePose>("home pose", R"({"optional": [], "x": 1})"),
      rejects<HomePose>("home pose", "[1]"),
      rejects<HomePose>("home pose", "5"),
      fails<HomePose>("home pose", lost, R"({"x": 1})"),

      // Values with a JSON form.
      decodes<Pose>("pose", R"({"x": 1, "y": 2, "z": 3, "yaw": 4, "pitch": 5, "roll": 6})",
                    pose(1, 2, 3, 4, 5, 6)),
      decodes<Pose>("pose", R"({"x": 1})", pose(1, 0, 0, 0, 0, 0)),
      rejects<Pose>("pose", R"({"x": "1", "y": 2})"),
      rejects<Pose>("pose", R"([1, 2])"),
      fails<Pose>("pose", lost, R"({"x": 1})"),

      decodes<Location>("location", R"({"x": 1.5, "y": -2, "z": 9})", Location(1.5, -2, 0)),
      rejects<Location>("location", R"({"x": {}})"),
      fails<Location>("location", reset, R"({"x": 1.5})"),

      decodes<Rectangle>("rectangle", R"({"x": 1, "y": 2, "width": 3, "height": 4})",
                         Rectangle(1, 2, 3, 4)),
      decodes<Rectangle>("rectangle", R"({"min_x": 1, "min_y": 2, "max_x": 4, "max_y": 6})",
                         Rectangle(1, 2, 3, 4)),
      rejects<Rectangle>("rectangle", R"({"x": "1", "y": 2, "width": 3, "height": 4})"),
      fails<Rectangle>("rectangle", lost, R"({"x": 1, "y": 2, "width": 3, "height": 4})"),

      decodes<mp::Path>("path", R"({"path_points": [[1, 2], [3.5, -4]]})",
                        mp::Path(std::vector<Location>{Location(1, 2, 0), Location(3.5, -4, 0)})),
      decodes<mp::Path>("path", R"({"path_points": null})", mp::Path(std::vector<Location>())),
      rejects<mp::Path>("path", R"({"path_points": [["a", 2]]})"),
      fails<mp::Path>("path", lost, R"({"path_points": [[1, 2]]})"),

      decodes<lp::AuxLocalizationStatus>(
          "aux status",
          R"({"source": 2, "enableMapUpdate": true, "isSupported": 1, "secondsSinceLastReport": 42})",
          auxStatus(2, true, true, 42)),
      decodes<mp::RemotePathFinderResult>(
          "remote path",
          R"({"path_points": [[1, 2]], "result_type": "RemotePathFinderResultTypeSuccess"})",
          with<mp::RemotePathFinderResult>([](mp::RemotePathFinderResult& v) {
            // A path point is a two-number array, and the third coordinate is filled with 0. The
            // refused row shows the lower bound: a point with one number, [[1]], is an error and
            // not a point with y left at 0.
            v.path = mp::Path(std::vector<Location>{Location(1, 2, 0)});
            // The result type travels as the enumerator's name in text, not as a number, so
            // renaming the text on either side breaks this row.
            v.result_type = mp::RemotePathFinderResultTypeSuccess;
          })),
      rejects<mp::RemotePathFinderResult>("remote path", R"({"path_points": [[1]]})"),
      fails<mp::RemotePathFinderResult>("remote path", lost, R"({"path_points": [[1, 2]]})"),

      rejects<lp::AuxLocalizationStatus>("aux status", R"({"secondsSinceLastReport": "4"})"),
      fails<lp::AuxLocalizationStatus>("aux status", lost, R"({"secondsSinceLastReport": 4})"),

      decodes<lp::PointPDF>(
          "point",
          R"({"id": 3, "location": {"x": 1, "y": 2}, "circular_error_probability": 0.5, "tags": ["a", "b"]})",
          pointPdf(3, 1, 2, 0.5f, {"a", "b"})),
      rejects<lp::PointPDF>("point", R"({"id": -1})"),
      rejects<lp::PointPDF>("point", R"({"tags": [1]})"),
      fails<lp::PointPDF>("point", lost, R"({"id": 3})"),

      // Maps: "type" 1 is a points map, anything else (also none) a bitmap map.
      decodes<lp::Map>("map",
                       R"({"real_x": 1.5, "real_y": -2, "dimension_x": 3, "dimension_y": 1, )"
                       R"("resolution": 0.05, "timestamp": 9, "map_data": ")" +
                           byteArrayText(3) + R"("})",
                       bitmapMap(1.5f, -2.0f, 3, 1, 0.05f, {0x11, 0x11, 0x11}, 9)),
      decodes<lp::Map>("map",
                       R"({"type": 0, "dimension_x": 1, "dimension_y": 2, "map_data": ")" +
                           byteArrayText(2) + R"("})",
                       bitmapMap(0, 0, 1, 2, 0, {0x11, 0x11}, 0)),
      decodes<lp::Map>(
          "map",
          R"({"type": 1, "timestamp": 4, "points": [{"id": 7, "location": {"x": 1, "y": 2}}]})",
          pointsMap(4, {pointPdf(7, 1, 2, 0, {})})),
      rejects<lp::Map>("map", R"({"dimension_x": 2, "dimension_y": 2, "map_data": ")" +
                                  byteArrayText(3) + R"("})"),
      rejects<lp::Map>("map", R"({"dimension_x": 1, "dimension_y": 1})"),
      rejects<lp::Map>("map", R"({"dimension_x": 1, "dimension_y": 1, "map_data": "@@"})"),
      rejects<lp::Map>("map", R"({"type": "1", "points": []})"),
      rejects<lp::Map>("map", "[]"),
      fails<lp::Map>("map", lost, R"({"type": 1, "points": []})"),

      // Platform objects.
      decodes<po::MoveActionInfo>(
          "action info",
          R"({"timestamp": 5, "id": 7, "action_name": "MoveAction", "action_type": 1})",
          po::MoveActionInfo(5, 7, "MoveAction", 1)),
      rejects<po::MoveActionInfo>("action info", R"({"id": -1})"),
      rejects<po::MoveActionInfo>("action info", R"({"action_name": 3})"),
      fails<po::MoveActionInfo>("action info", lost, R"({"id": 7})"),

      decodes<po::SystemResourceInfo>(
          "system resource",
          R"({"battery_percentage": 80, "board_temperature10": 275, "is_charging": true, )"
          R"("dcin_connected": false, "on_dock": 1})",
          with<po::SystemResourceInfo>([](po::SystemResourceInfo& v) {
            // Only members that the body sets to something other than the default are assigned
            // here. "dcin_connected" is sent as false and so is not listed.
            v.battery_percentage = 80;
            // The body carries tenths of a degree under "board_temperature10". 275 divided by 10
            // is 27.5, and the row expects 27, so the fraction is dropped and not rounded up to
            // 28.
            v.board_temperature = 27;
            v.is_charging = true;
            // Sent as the number 1, which shows that flags inside an object accept numbers as well
            // as true and false.
            v.on_dock = true;
          })),
      rejects<po::SystemResourceInfo>("system resource", R"({"battery_percentage": "80"})"),
      fails<po::SystemResourceInfo>("system resource", lost, R"({"battery_percentage": 80})"),

      decodes<po::CorvantaTavVersionInfo>(
          "tav version", R"({"tav_version": "1.2.3", "timestamp": 42})",
          with<po::CorvantaTavVersionInfo>([](po::CorvantaTavVersionInfo& v) {
            v.tav_version = "1.2.3";
            // The matching refused row sends -42: a negative timestamp is an error and must not
            // wrap to a huge positive value.
            v.timestamp = 42;
          })),
      rejects<po::CorvantaTavVersionInfo>("tav version", R"({"timestamp": -42})"),
      fails<po::CorvantaTavVersionInfo>("tav version", lost, R"({"tav_version": "1"})"),

      decodes<po::UpdateInfo>(
          "update info",
          R"({"current_version": "1", "new_version": "2", )"
          R"("new_version_change_log": "fixes", "new_version_release_date": "d"})",
          with<po::UpdateInfo>([](po::UpdateInfo& v) {
            // All four members are text. A bare number in their place is refused, as the row with
            // "new_version": 2 shows, so versions must be sent in quotes.
            v.current_version = "1";
            v.new_version = "2";
            v.new_version_change_log = "fixes";
            v.new_version_release_date = "d";
          })),
      rejects<po::UpdateInfo>("update info", R"({"new_version": 2})"),
      fails<po::UpdateInfo>("update info", lost, R"({"new_version": "2"})"),

      decodes<po::UpdateProgress>("update progress",
                                  R"({"current_step": 2, "current_step_name": "flash", )"
                                  R"("current_step_progess": 40, "total_steps": 5, "status": 1})",
                                  with<po::UpdateProgress>([](po::UpdateProgress& v) {
                                    v.current_step = 2;
                                    v.current_step_name = "flash";
                                    // Read from the body key exactly as it is spelled in the row,
                                    // which differs from the member's spelling. Changing the key
                                    // in the test alone would make this member stay at its
                                    // default.
                                    v.current_step_progress = 40;
                                    v.total_steps = 5;
                                    v.status = 1;
                                  })),
      rejects<po::UpdateProgress>("update progress", R"({"total_steps": -5})"),
      fails<po::UpdateProgress>("update progress", lost, R"({"total_steps": 5})"),

      decodes<ro::ResponseUserDefinedObject>(
          "user-defined response", R"({"payload": ")" + byteArrayText(4) + R"(", "result": 3})",
          with<ro::ResponseUserDefinedObject>([](ro::ResponseUserDefinedObject& v) {
            // Matches the four 0x11 bytes encoded into the body. The payload member is required:
            // an empty string decodes to no bytes, but a body that only has "result" is refused.
            v.payload.assign(4, 0x11);
            v.result = 3;
          })),
      decodes<ro::ResponseUserDefinedObject>(
          "user-defined response", R"({"payload": "", "result": -1})",
          with<ro::ResponseUserDefinedObject>(
              [](ro::ResponseUserDefinedObject& v) { v.result = -1; })),
      rejects<ro::ResponseUserDefinedObject>("user-defined response", R"({"result": 3})"),
      rejects<ro::ResponseUserDefinedObject>("user-defined response",
                                             R"({"payload": "not*base64", "result": 3})"),
      rejects<ro::ResponseUserDefinedObject>("user-defined response", R"({"payload": [1, 2]})"),
      fails<ro::ResponseUserDefinedObject>("user-defined response", lost,
                                           R"({"payload": "", "result": 3})"),

      // System resource values.
      decodes<sr::PowerStatus>("power status",
                               R"({"batteryPercentage": 55, "isCharging": true, )"
                               R"("isDCConnected": true, "dockingStatus": "on_dock"})",
                               with<sr::PowerStatus>([](sr::PowerStatus& v) {
                                 v.batteryPercentage = 55;
                                 v.isCharging = true;
                                 v.isDCConnected = true;
                                 // The docking status is sent as the text "on_dock" and mapped to
                                 // an enumerator, unlike the plain number and flags beside it.
                                 v.dockingStatus = sr::DockingStatusOnDock;
                               })),
      rejects<sr::PowerStatus>("power status", R"({"batteryPercentage": "55"})"),
      fails<sr::PowerStatus>("power status", lost, R"({"batteryPercentage": 55})"),

      decodes<sr::DeviceInfo>("device info",
                              R"({"deviceID": "D1", "modelId": 3, "modelName": "M", )"
                              R"("manufacturerId": 9, "manufacturerName": "B", )"
                              R"("hardwareVersion": "h", "softwareVersion": "s"})",
                              with<sr::DeviceInfo>([](sr::DeviceInfo& v) {
                                // The members are reached through functions that return
                                // references, so the assignments write into v itself.
                                v.deviceID() = "D1";
                                v.modelID() = 3;
                                v.modelName() = "M";
                                v.manufacturerID() = 9;
                                v.manufacturerName() = "B";
                                v.hardwareVersion() = "h";
                                v.softwareVersion() = "s";
                              })),
      rejects<sr::DeviceInfo>("device info", R"({"modelId": "3"})"),
      fails<sr::DeviceInfo>("device info", lost, R"({"deviceID": "D1"})"),

      decodes<sr::BaseHealthInfo>("health", R"({"hasWarning": true, "baseError": [{"id": 2}]})",
                                  with<sr::BaseHealthInfo>([](sr::BaseHealthInfo& v) {
                                    v.hasWarning = true;
                                    // One entry in the body's array must give one entry here. The
                                    // expected entry is left as constructed even though the body
                                    // gives it an "id" of 2.
                                    v.baseError.resize(1);
                                  })),
      rejects<sr::BaseHealthInfo>("health", R"({"hasError": {}})"),
      fails<sr::BaseHealthInfo>("health", lost, R"({"hasWarning": true})"),

      decodes<sr::NetworkStatus>(
          "network status", R"({"networkstatus": {"ssid": "home"}})",
          with<sr::NetworkStatus>([](sr::NetworkStatus& v) { v.options["ssid"] = "home"; })),
      rejects<sr::NetworkStatus>("network status", R"({"networkstatus": {"ssid": 5}})"),
      fails<sr::NetworkStatus>("network status", lost, R"({"networkstatus": {"ssid": "x"}})"),

      decodes<sr::LaserScan>("laser scan",
                             R"({"x": 1, "y": 2, "yaw": 0.5, "laser_points": "", "timestamp": 3})",
                             sr::laserScanFromPointRecords(
                                 {}, Pose(Location(1, 2, 0), nubo::core::Rotation(0.5, 0, 0)), 3)),
      rejects<sr::LaserScan>("laser scan", R"({"x": 1})"),
      rejects<sr::LaserScan>("laser scan", R"({"laser_points": "????"})"),
      rejects<sr::LaserScan>("laser scan", R"({"laser_points": true})"),
      fails<sr::LaserScan>("laser scan", lost, R"({"laser_points": ""})"),

      decodes<is::ImpactSensorValue>("sensor value", R"({"time": 5, "value": 0.5})",
                                     with<is::ImpactSensorValue>([](is::ImpactSensorValue& v) {
                                       v.time = 5;
                                       // 0.5 has an exact float form, so the decoded number and
                                       // this literal can match exactly.
                                       v.value = 0.5f;
                                     })),
      rejects<is::ImpactSensorValue>("sensor value", R"({"time": -5})"),
      fails<is::ImpactSensorValue>("sensor value", lost, R"({"time": 5})"),

      // The sensor value map: members named by decimal ints; others skipped.
      decodes<std::map<int, is::ImpactSensorValue> >(
          "sensor values", R"({"3": {"time": 9, "value": 1.5}, "x": {"time": 1}})",
          std::map<int, is::ImpactSensorValue>{
              {3, with<is::ImpactSensorValue>([](is::ImpactSensorValue& v) {
                 // The member name "3" becomes the integer key 3, while "x" is skipped without an
                 // error although its content is well formed. A bad value under a numeric name is
                 // not skipped: {"3": {"time": "9"}} refuses the whole map.
                 v.time = 9;
                 v.value = 1.5f;
               })}}),
      decodes<std::map<int, is::ImpactSensorValue> >("sensor values", "[1, 2]",
                                                     std::map<int, is::ImpactSensorValue>()),
      decodes<std::map<int, is::ImpactSensorValue> >("sensor values", "null",
                                                     std::map<int, is::ImpactSensorValue>()),
      rejects<std::map<int, is::ImpactSensorValue> >("sensor values", R"({"3": {"time": "9"}})"),
      fails<std::map<int, is::ImpactSensorValue> >("sensor values", lost, R"({"3": {"time": 9}})"),

      // The line list: 20-byte records under "lines".
      decodes<std::vector<Line> >("lines", R"({"lines": ")" + lineListText(twoLines) + R"("})",
                                  twoLines),
      decodes<std::vector<Line> >("lines", R"({"lines": ""})", std::vector<Line>()),
      rejects<std::vector<Line> >("lines", R"({"lines": ")" + byteArrayText(30) + R"("})"),
      rejects<std::vector<Line> >("lines", R"({"lines": "%%%not base64%%%"})"),
      rejects<std::vector<Line> >("lines", R"({"lines": "AAAA"})"),
      rejects<std::vector<Line> >("lines", R"({"lines": 5})"),
      rejects<std::vector<Line> >("lines", R"({"walls": ""})"),
      rejects<std::vector<Line> >("lines", R"(")" + lineListText(twoLines) + R"(")"),
      fails<std::vector<Line> >("lines", lost, R"({"lines": ")" + lineListText(twoLines) + R"("})"),

      // Lists decoded element by element.
      decodes<Regions>("regions", R"([{"id": 4, "label": "kitchen"}, {"id": 5}])",
                       Regions{region(4, "kitchen"), region(5, "")}),
      decodes<Regions>("regions", "null", Regions()),
      decodes<Regions>("regions", "[]", Regions()),
      decodes<Regions>("regions", "{}", Regions()),
      decodes<Regions>("regions", "5", Regions()),
      decodes<Regions>("regions", R"("text")", Regions()),
      decodes<Regions>("regions", "true", Regions()),
      rejects<Regions>("regions", R"({"0": {"id": 4}})"),
      rejects<Regions>("regions", R"([{"id": 4}, {"id": "x"}])"),
      rejects<Regions>("regions", R"([{"id": 4}, 7])"),
      fails<Regions>("regions", lost, R"([{"id": 4}])"),

      decodes<std::vector<is::ImpactSensorValue> >(
          "sensor value list", R"([{"time": 1, "value": 2}])",
          std::vector<is::ImpactSensorValue>{
              with<is::ImpactSensorValue>([](is::ImpactSensorValue& v) {
                v.time = 1;
                // The body holds the integer 2, so a whole number must be accepted where the
                // member is floating point.
                v.value = 2;
              })}),
      decodes<std::vector<is::ImpactSensorValue> >("sensor value list", "7",
                                                   std::vector<is::ImpactSensorValue>()),
      rejects<std::vector<is::ImpactSensorValue> >("sensor value list", R"({"time": 1})"),
      fails<std::vector<is::ImpactSensorValue> >("sensor value list", lost, R"([{"time": 1}])"),

      decodes<std::vector<is::ImpactSensorInfo> >(
          "sensors", R"([{"id": 2, "type": 1, "coreSensorType": "cliff", "refreshFreq": 10}])",
          std::vector<is::ImpactSensorInfo>{with<is::ImpactSensorInfo>([](is::ImpactSensorInfo& v) {
            v.id = 2;
            // This enumerator is sent as the number 1, whereas coreSensorType just below is sent
            // as the text "cliff". One object mixes both forms, so they cannot be swapped.
            v.type = is::ImpactSensorTypeAnalog;
            v.coreSensorType = nubo::core::SensorTypeCliff;
            // The body has no "pose", and that is accepted. When a pose is present it is decoded
            // strictly: the refused row fails on a text "x" nested inside it, which rejects the
            // full list.
            v.refreshFreq = 10;
          })}),
      rejects<std::vector<is::ImpactSensorInfo> >("sensors", R"([{"pose": {"x": "1"}}])"),
      fails<std::vector<is::ImpactSensorInfo> >("sensors", lost, R"([{"id": 2}])"),

      decodes<std::vector<sr::OperationAuditLog> >(
          "audit logs",
          R"([{"timestamp": 8, "peer_ip": "10.0.0.1", "level": 2, "source": "app", )"
          R"("content": "moved", "timestampstr": "t"}])",
          std::vector<sr::OperationAuditLog>{
              with<sr::OperationAuditLog>([](sr::OperationAuditLog& v) {
                v.timestamp = 8;
                v.peer_ip = "10.0.0.1";
                // The level is sent as the number 2 and must arrive as this enumerator, so
                // renumbering the enumeration would change what existing messages mean.
                v.level = sr::OperationAuditLevelMinor;
                v.source = "app";
                v.content = "moved";
                v.timestampstr = "t";
              })}),
      rejects<std::vector<sr::OperationAuditLog> >("audit logs", R"([{"peer_ip": 10}])"),
      fails<std::vector<sr::OperationAuditLog> >("audit logs", lost, R"([{"timestamp": 8}])"),

      decodes<std::vector<nubo::core::DisabledSensorMaskData> >(
          "disabled sensors", R"([{"id": 4, "isAlways": true}])",
          std::vector<nubo::core::DisabledSensorMaskData>{
              with<nubo::core::DisabledSensorMaskData>([](nubo::core::DisabledSensorMaskData& v) {
                // The id must be a JSON number: the refused row sends the same 4 in quotes.
                v.id = 4;
                v.isAlways = true;
              })}),
      rejects<std::vector<nubo::core::DisabledSensorMaskData> >("disabled sensors",
                                                                R"([{"id": "4"}])"),
      fails<std::vector<nubo::core::DisabledSensorMaskData> >("disabled sensors", lost,
                                                              R"([{"id": 4}])"),

      decodes<std::vector<nubo::core::SensorBriefInfo> >(
          "sensor brief",
          R"([{"id": 1, "type": "sonar", "isEnabled": true, "maskPermanencyType": "Always"}])",
          std::vector<nubo::core::SensorBriefInfo>{
              with<nubo::core::SensorBriefInfo>([](nubo::core::SensorBriefInfo& v) {
                // The refused row uses 1.5e10, a whole number too large for a 32-bit integer, so
                // the range check applies to members inside list elements too.
                v.id = 1;
                v.type = nubo::core::SensorTypeSonar;
                v.isEnabled = true;
                // Both enumerations in this entry are sent as text, "sonar" and "Always", with
                // differing letter case.
                v.maskPermanencyType = nubo::core::SensorMaskDataPermanencyTypeAlways;
              })}),
      rejects<std::vector<nubo::core::SensorBriefInfo> >("sensor brief", R"([{"id": 1.5e10}])"),
      fails<std::vector<nubo::core::SensorBriefInfo> >("sensor brief", lost, R"([{"id": 1}])"),
  };
}

// The temporary vector lives until the loop ends, so the references to its rows stay valid. A
// failed expectation does not stop the loop, but an exception escaping from a row ends the test
// and skips the rows after it.
TEST(TcpResponseDecoding, DeliversEachResultTypeOnceWithItsErrorAndValue) {
  for (const Row& row : decodingTable()) {
    // Needed because all rows fail at the same few lines of the shared helper; the trace names the
    // row that was running.
    SCOPED_TRACE(row.label);
    row.check();
  }
}

// For Void the callback takes an error code and no value, so the table's two-argument callback
// does not fit and these cases get their own loop. A body that would be refused for other types,
// such as plain text, must not turn success into ParseInvalid.
TEST(TcpResponseDecoding, ResultlessRequestsReceiveTheErrorCodeAloneWhateverTheBody) {
  const error_code lost = make_error_code(Error::ConnectionLost);
  const error_code aborted(ECONNABORTED, boost::system::system_category());
  const struct {
    error_code error;
    const char* body;
  } cases[] = {{kOk, "null"},
               {kOk, R"({"code": 0, "codestr": "x"})"},
               {kOk, R"("garbage")"},
               {lost, "null"},
               {aborted, R"({"code": 1})"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    CorvantaTcpRequest request("cancelaction");
    CorvantaTcpResponse response;
    response.setBody(parse(c.body));
    // Collecting the codes in a vector checks the number of calls and the code received with one
    // variable.
    std::vector<error_code> received;
    response_handler_<Void>::handle([&](const error_code& e) { received.push_back(e); }, c.error,
                                    request, response);
    // Must be ASSERT: with no call the vector is empty, and reading received[0] on the next line
    // would be out of bounds.
    ASSERT_EQ(1u, received.size());
    EXPECT_EQ(c.error, received[0]);
  }
}

// Decoding failures are reported to the callback as ParseInvalid, so an exception raised by the
// callback itself must not be mistaken for one. It has to leave handle instead of causing a second
// call.
TEST(TcpResponseDecodingEntry, AThrowingCallbackIsNotCalledAgainWithParseInvalid) {
  CorvantaTcpRequest request("getruntime");
  CorvantaTcpResponse response;
  // A valid int, so decoding succeeds and the one exception in play is the callback's own.
  response.setBody(Json::Value(12));
  std::vector<error_code> errors;
  EXPECT_THROW(response_handler_<int>::handle(
                   [&](const error_code& e, int) {
                     // Recorded before the throw, so the call is counted even though the callback
                     // does not finish.
                     errors.push_back(e);
                     throw std::runtime_error("from the callback");
                   },
                   kOk, request, response),
               std::runtime_error);
  // A second call would make the size 2. Stopping here also guards the element access below when
  // there was no call at all.
  ASSERT_EQ(1u, errors.size());
  EXPECT_EQ(kOk, errors[0]);
}

// Invoking an empty function object throws, so the handler has to test the callback first. The
// three calls cover a decoded value, a reported error and the Void form, each of which must make
// that test.
TEST(TcpResponseDecodingEntry, EmptyCallbacksAreNotCalled) {
  CorvantaTcpRequest request("getpose");
  CorvantaTcpResponse response;
  response.setBody(parse(R"({"x": 1})"));
  // A default-constructed callback_type holds no target. The body is a decodable pose, so this
  // covers the success path.
  EXPECT_NO_THROW(response_handler_<Pose>::handle(response_handler_<Pose>::callback_type(), kOk,
                                                  request, response));
  EXPECT_NO_THROW(response_handler_<Pose>::handle(response_handler_<Pose>::callback_type(),
                                                  make_error_code(Error::ConnectionLost), request,
                                                  response));
  EXPECT_NO_THROW(response_handler_<Void>::handle(response_handler_<Void>::callback_type(), kOk,
                                                  request, response));
}

// The handler bound to an operation's callback is the connection's completion
// of a request.
TEST(TcpResponseDecodingEntry, BindsToTheConnectionsCompletion) {
  // Captured by reference and read after the completion returns, as in the table's helper, so the
  // bound call must also deliver synchronously.
  int calls = 0;
  Pose got;
  // Declared with the operation's callback type instead of auto, so the test also proves that this
  // type converts to the parameter that handle takes.
  const nubo::robot_platforms::detail::Callback<Pose>::type callback = [&](const error_code& e,
                                                                           Pose value) {
    ++calls;
    // An error_code converts to true when its value is nonzero, so this expects success.
    EXPECT_FALSE(e);
    got = value;
  };
  using namespace boost::placeholders;
  // The bind stores a copy of the operation's callback as the first argument and forwards error,
  // request and response in the order the connection supplies them. Assigning the result to the
  // connection's Callback type makes a change in either signature a compile error here.
  const nubo::robot_platforms::detail::CorvantaTcpConnection::Callback completion =
      boost::bind(&response_handler_<Pose>::handle, callback, _1, _2, _3);
  CorvantaTcpRequest request("getpose");
  CorvantaTcpResponse response;
  response.setBody(parse(R"({"x": 1, "y": 2, "yaw": 3})"));
  completion(kOk, request, response);
  EXPECT_EQ(1, calls);
  // The arguments run x, y, z, yaw, pitch, roll. The body leaves out z, pitch and roll, so those
  // are expected as 0.
  EXPECT_TRUE(same(pose(1, 2, 0, 3, 0, 0), got));
}

}  // namespace
