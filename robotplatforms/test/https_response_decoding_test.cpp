/*
 * Hands built-up requests and responses to response_handler_ and checks the error code, the value
 * and the number of callback calls for many result types. A Row pairs a test name with a closure;
 * the builders decodes, rejects, answers and resultless wrap expectDelivery or expectResultless in
 * such closures. typeRows, statusRows, bodyRows and mapRows make the rows, allRows joins them, and
 * one parameterized test runs each row. The tests at the end cover what the table does not:
 * binding to a completion function, a callback that throws, and empty callbacks.
 */
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/bind/bind.hpp>
#include <boost/function.hpp>
#include <boost/optional.hpp>
#include <boost/system/error_code.hpp>
#include <gtest/gtest.h>
#include <json/json.h>

#include "core/error_code.h"
#include "decoded_values.h"
#include "features/system_resource/laser_point_records.h"
#include "nubo/robot_platforms/agent/corvanta_https_message.h"
#include "nubo/robot_platforms/agent/response_handler.h"
#include "nubo/robot_platforms/agent/scheduled_task.h"
#include "system/serialization/json/json_helpers.h"
#include "json_form_cases.h"

namespace {

using boost::system::error_code;
using nubo::core::Line;
using nubo::core::Location;
using nubo::core::Point;
using nubo::core::Pose;
using nubo::robot_platforms::corvanta::Error;
using nubo::robot_platforms::detail::CorvantaHttpsRequest;
using nubo::robot_platforms::detail::CorvantaHttpsResponse;
using nubo::robot_platforms::https_handle::detail::response_handler_;
using nubo::system::util::Void;
using nubo::testing::decoded::auxStatus;
using nubo::testing::decoded::bitmapMap;
using nubo::testing::decoded::pointPdf;
using nubo::testing::decoded::pose;
using nubo::testing::decoded::Rectangle;
using nubo::testing::decoded::region;
using nubo::testing::decoded::same;
using nubo::testing::decoded::with;
namespace lp = nubo::features::location_provider;
namespace mp = nubo::features::motion_planner;
namespace sr = nubo::features::system_resource;
namespace is = nubo::features::impact_sensor;
namespace po = nubo::robot_platforms::detail::objects;
namespace ro = nubo::robot_platforms::objects;

typedef std::vector<unsigned char> Bytes;
// An empty optional is this type's default value. A body with "optional": false gives it together
// with kOk, while a rejected body gives it with kParseInvalid, so the error code has to be checked
// as well.
typedef boost::optional<Pose> HomePose;
// Keyed by the sensor number, which the JSON object carries as a member name. The body {"2": 0.5,
// "10": 1, "x": 3} is expected to give the keys 2 and 10; the member "x" is no number and is left
// out without an error.
typedef std::map<int, is::ImpactSensorValue> Readings;

// A default error_code has the value 0 and means success.
const error_code kOk;
// Expected when the transport reported success but the status line holds no usable code. A real
// transport error is passed on unchanged instead.
const error_code kNoResponse = make_error_code(Error::ConnectionFail);
const error_code kParseInvalid = make_error_code(Error::ParseInvalid);
const error_code kNotFound = make_error_code(Error::HttpNotFound);
const error_code kServerError = make_error_code(Error::HttpInternalServerError);
// Taken from the system category and not from the agent's own Error codes. Comparing error codes
// compares the category too, so the rows that use it show that a foreign code arrives without
// being translated.
const error_code kReset(ECONNRESET, boost::system::system_category());

const char kOkLine[] = "HTTP/1.1 200 OK";

// No terminating NUL is added, so an empty text makes an empty body and not a body of one byte.
Bytes bytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The map's stream form: x, y, width, height, resolution, cell count, cells,
// little-endian like the hosts the tests run on.
Bytes mapStream(float x, float y, std::int32_t width, std::int32_t height, float resolution,
                std::uint32_t count, const Bytes& cells) {
  // The header is six fields of 4 bytes, 24 bytes in total, followed by one byte for each cell.
  // The count is a parameter of its own and is not taken from cells.size(), so that a row can
  // build a stream whose count disagrees with its cells or its dimensions.
  Bytes out;
  // Copies each field's bytes as they lie in memory. Writing the fields one at a time keeps struct
  // padding out of the stream.
  const auto put = [&out](const void* p, std::size_t n) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    out.insert(out.end(), b, b + n);
  };
  put(&x, 4);
  put(&y, 4);
  put(&width, 4);
  put(&height, 4);
  put(&resolution, 4);
  put(&count, 4);
  out.insert(out.end(), cells.begin(), cells.end());
  return out;
}

// A depth of 2 gives "[[]]". The JSON rows expect depth 200 to decode and depth 100000 to be parse
// invalid; a parser that recursed once per level without a limit could run out of stack on the
// latter.
std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// A single reading in REST form is a bare number and carries no time, so the body 0.25 is expected
// as reading(0, 0.25f). Lists use the common form, where {"time": 1, "value": 2} fills both
// members.
is::ImpactSensorValue reading(unsigned int time, float value) {
  is::ImpactSensorValue r;
  r.time = time;
  r.value = value;
  return r;
}

// There is no parameter for seconds: the start date 2024-05-06T07:08:59Z is expected as 7 hours
// and 8 minutes, with the 59 dropped. A date that is missing or written in words is expected as
// five zeros, with the id kept and no error.
po::ScheduledTask task(int id, int year, int month, int day, int hour, int minute) {
  po::ScheduledTask t;
  t.id = id;
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  return t;
}

// ---- the table -------------------------------------------------------------

// One row: a result type, what the request layer hands over (transport error,
// status line, body) and what the callback must receive, exactly once.
struct Row {
  // Also becomes the test's name in GoogleTest, so it has to be unique in the table and made of
  // letters, digits and underscores.
  std::string name;
  // Runs long after the builder that made it has returned, so it must own copies of the data it
  // uses.
  std::function<void()> check;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in its reports.
// Without it, a Row would be shown as raw bytes.
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

// The callback captures locals by reference and the count is read as soon as handle returns, so
// the handler is required to call back before returning. A later call would neither be counted nor
// find the locals alive.
template <class T>
void expectDelivery(const error_code& transport, const std::string& status, const Bytes& body,
                    const error_code& expectedError, const T& expected) {
  CorvantaHttpsRequest request("GET", "/corvanta/anything");
  CorvantaHttpsResponse response;
  response.setStatus(status);
  response.setBody(body);
  // The count is what proves delivery. gotError starts as success and got as T(), so a handler
  // that never called back would otherwise pass for a successful default result.
  int calls = 0;
  error_code gotError;
  T got = T();
  response_handler_<T>::handle(
      [&](const error_code& e, T value) {
        ++calls;
        gotError = e;
        got = value;
      },
      transport, request, response);
  // An assertion and not an expectation: after no call or two calls the stored error and value
  // mean little, so the check stops here.
  ASSERT_EQ(1, calls);
  EXPECT_EQ(expectedError, gotError) << gotError.message();
  EXPECT_TRUE(same(expected, got));
}

// The counterpart of expectDelivery for requests without a result, whose callback takes just the
// error code.
void expectResultless(const error_code& transport, const std::string& status, const Bytes& body,
                      const error_code& expectedError) {
  CorvantaHttpsRequest request("DELETE", "/corvanta/anything");
  CorvantaHttpsResponse response;
  response.setStatus(status);
  response.setBody(body);
  // Collecting the codes counts the calls at the same time: two calls would give a size of 2.
  std::vector<error_code> received;
  response_handler_<Void>::handle([&](const error_code& e) { received.push_back(e); }, transport,
                                  request, response);
  ASSERT_EQ(1u, received.size());
  EXPECT_EQ(expectedError, received[0]) << received[0].message();
}

// A 200 response whose body decodes to `expected`.
template <class T>
Row decodes(const std::string& name, const std::string& body, const T& expected) {
  // Captures by value, because name, body and expected are references to arguments that are gone
  // by the time the test runs.
  return Row{name, [=] { expectDelivery<T>(kOk, kOkLine, bytes(body), kOk, expected); }};
}

// A 200 response whose body does not hold a T: parse invalid, default value.
template <class T>
Row rejects(const std::string& name, const std::string& body) {
  // T() is expected along with the error, so nothing from a half-finished decoding may reach the
  // callback. In the body [{"id": 4}, {"id": "x"}] the first region is good, yet the expected list
  // is empty.
  return Row{name, [=] { expectDelivery<T>(kOk, kOkLine, bytes(body), kParseInvalid, T()); }};
}

// Any response: the error with the default value.
template <class T>
Row answers(const std::string& name, const error_code& transport, const std::string& status,
            const Bytes& body, const error_code& expected) {
  // The value is T() even when the expected error is kOk. That is the case for the types that
  // treat a 404 as success.
  return Row{name, [=] { expectDelivery<T>(transport, status, body, expected, T()); }};
}

// Takes no value to compare, and the body as text because no row without a result needs a binary
// one.
Row resultless(const std::string& name, const error_code& transport, const std::string& status,
               const std::string& body, const error_code& expected) {
  return Row{name, [=] { expectResultless(transport, status, bytes(body), expected); }};
}

// IsError expects kNotFound and IsSuccess expects kOk; the value is the default one in both cases.
enum class NotFound { IsError, IsSuccess };

// The status rows that every result type shares: 404, as the type wants it,
// and an empty 200 or 204 body, which no typed decoder accepts. The 404 body
// "7" would decode for the plain types, so a 404 that read it would show.
template <class T>
void addTypeRows(std::vector<Row>& rows, const std::string& type, NotFound notFound) {
  // The type's text starts the names of its three rows, so each call needs a different one.
  rows.push_back(answers<T>(type + "_404", kOk, "HTTP/1.1 404 Not Found", bytes("7"),
                            notFound == NotFound::IsError ? kNotFound : kOk));
  // An empty body is not the same as the document null. For a list of regions, null decodes to an
  // empty list with kOk, while an empty body is parse invalid.
  rows.push_back(answers<T>(type + "_200EmptyBody", kOk, kOkLine, Bytes(), kParseInvalid));
  // A 204 is in the success range and so goes to the decoder, which finds no document. Without a
  // result type the same response is a success, as the Void_204 row shows.
  rows.push_back(
      answers<T>(type + "_204EmptyBody", kOk, "HTTP/1.1 204 No Content", Bytes(), kParseInvalid));
}

std::vector<Row> typeRows() {
  std::vector<Row> rows;
  // This type and the next three expect a 404 as an error. The types after them expect success
  // with a default value.
  addTypeRows<bool>(rows, "Bool", NotFound::IsError);
  addTypeRows<lp::Map>(rows, "Map", NotFound::IsError);
  addTypeRows<nubo::core::ActionStatus>(rows, "ActionStatus", NotFound::IsError);
  // A single task that is not found is an error, whereas the list of tasks further down takes a
  // 404 as an empty list.
  addTypeRows<po::ScheduledTask>(rows, "ScheduledTask", NotFound::IsError);
  addTypeRows<int>(rows, "Int", NotFound::IsSuccess);
  addTypeRows<float>(rows, "Float", NotFound::IsSuccess);
  addTypeRows<std::string>(rows, "String", NotFound::IsSuccess);
  addTypeRows<Json::Value>(rows, "Json", NotFound::IsSuccess);
  addTypeRows<sr::LidarAutoTweakRequestResult>(rows, "TweakResult", NotFound::IsSuccess);
  addTypeRows<sr::LidarAutoTweakStatus>(rows, "TweakStatus", NotFound::IsSuccess);
  addTypeRows<Location>(rows, "Location", NotFound::IsSuccess);
  addTypeRows<Pose>(rows, "Pose", NotFound::IsSuccess);
  // With IsSuccess a 404 arrives as an empty optional, which reads as having no home pose.
  addTypeRows<HomePose>(rows, "HomePose", NotFound::IsSuccess);
  addTypeRows<Rectangle>(rows, "Rectangle", NotFound::IsSuccess);
  addTypeRows<lp::AuxLocalizationStatus>(rows, "AuxStatus", NotFound::IsSuccess);
  addTypeRows<lp::PointPDF>(rows, "PointPdf", NotFound::IsSuccess);
  addTypeRows<sr::PowerStatus>(rows, "PowerStatus", NotFound::IsSuccess);
  addTypeRows<sr::LaserScan>(rows, "LaserScan", NotFound::IsSuccess);
  addTypeRows<sr::DeviceInfo>(rows, "DeviceInfo", NotFound::IsSuccess);
  addTypeRows<sr::BaseHealthInfo>(rows, "Health", NotFound::IsSuccess);
  addTypeRows<sr::NetworkStatus>(rows, "NetworkStatus", NotFound::IsSuccess);
  addTypeRows<mp::RemotePathFinderResult>(rows, "RemotePath", NotFound::IsSuccess);
  addTypeRows<po::MoveActionInfo>(rows, "ActionInfo", NotFound::IsSuccess);
  addTypeRows<po::UpdateInfo>(rows, "UpdateInfo", NotFound::IsSuccess);
  addTypeRows<po::UpdateProgress>(rows, "UpdateProgress", NotFound::IsSuccess);
  addTypeRows<ro::ResponseUserDefinedObject>(rows, "UserDefined", NotFound::IsSuccess);
  addTypeRows<std::vector<is::ImpactSensorValue> >(rows, "SensorValueList", NotFound::IsSuccess);
  addTypeRows<std::vector<nubo::core::DisabledSensorMaskData> >(rows, "DisabledSensors",
                                                                NotFound::IsSuccess);
  addTypeRows<mp::Path>(rows, "Path", NotFound::IsSuccess);
  addTypeRows<po::CorvantaTavVersionInfo>(rows, "Version", NotFound::IsSuccess);
  addTypeRows<is::ImpactSensorValue>(rows, "SensorValue", NotFound::IsSuccess);
  addTypeRows<Readings>(rows, "SensorValueMap", NotFound::IsSuccess);
  addTypeRows<std::vector<Line> >(rows, "Lines", NotFound::IsSuccess);
  addTypeRows<std::vector<po::ScheduledTask> >(rows, "ScheduledTasks", NotFound::IsSuccess);
  addTypeRows<std::vector<sr::OperationAuditLog> >(rows, "AuditLogs", NotFound::IsSuccess);
  addTypeRows<std::vector<is::ImpactSensorInfo> >(rows, "Sensors", NotFound::IsSuccess);
  addTypeRows<std::vector<nubo::features::Region> >(rows, "Regions", NotFound::IsSuccess);
  addTypeRows<std::vector<nubo::core::SensorBriefInfo> >(rows, "SensorBrief", NotFound::IsSuccess);
  // Without a result a 404 is success, and the body is never read.
  rows.push_back(resultless("Void_404", kOk, "HTTP/1.1 404 Not Found", "7", kOk));
  rows.push_back(resultless("Void_200EmptyBody", kOk, kOkLine, "", kOk));
  rows.push_back(resultless("Void_200Garbage", kOk, kOkLine, "<html>", kOk));
  return rows;
}

// How the status line becomes the error code. The body would decode, so any
// row that reads it shows.
std::vector<Row> statusRows() {
  // One JSON result and one binary result run through the same cases, so a decoder that treated
  // the status line in its own way would show up.
  const Bytes seven = bytes("7");
  // A map of 1 by 1 with the single cell 9: the smallest stream with a cell in it, and different
  // from the default map that the error rows expect.
  const Bytes map = mapStream(0, 0, 1, 1, 0.05f, 1, {9});
  // Two expected codes are needed because the outcomes part below 400: a 302 brings no value,
  // which is an error for a caller who wants one and a success for a caller who does not.
  struct StatusCase {
    const char* name;
    // A std::string and not a character pointer, because the NulBytes case holds 15 NUL
    // characters. Through a pointer it would end at the first one and become a second empty line.
    std::string status;
    error_code typed;       // for int and map results
    error_code resultless;  // without a result
  };
  // The code is read at a fixed place: "HTTP/1.1 " takes 9 characters and the digits the next 3,
  // so 12 characters are the minimum and the 11 of "HTTP/1.1 20" count as no response. The name of
  // the 2x0 row follows from taking each character as its code minus that of '0': 'x' is 120 - 48
  // = 72, and 2 * 100 + 72 * 10 + 0 = 920. Three blanks give -16 each, -1776 in total, and so fall
  // below 200. Codes such as 418, 503 and 999 end up as the general server error.
  const StatusCase lines[] = {
      {"401", "HTTP/1.1 401 Unauthorized", make_error_code(Error::HttpUnauthorized),
       make_error_code(Error::HttpUnauthorized)},
      {"400", "HTTP/1.1 400 Bad Request", make_error_code(Error::HttpBadRequest),
       make_error_code(Error::HttpBadRequest)},
      {"403", "HTTP/1.0 403 Forbidden", make_error_code(Error::HttpForbidden),
       make_error_code(Error::HttpForbidden)},
      {"500", "HTTP/1.1 500 Internal Server Error", kServerError, kServerError},
      {"504", "HTTP/1.1 504 Gateway Timeout", make_error_code(Error::HttpGatewayTimeout),
       make_error_code(Error::HttpGatewayTimeout)},
      {"418", "HTTP/1.1 418 I'm a teapot", kServerError, kServerError},
      {"503", "HTTP/1.1 503 Service Unavailable", kServerError, kServerError},
      {"999", "HTTP/1.1 999", kServerError, kServerError},
      // Not digits: some number, classified like any other.
      {"2x0Is920", "HTTP/1.1 2x0 OK", kServerError, kServerError},
      // Final statuses that carry no result.
      {"100", "HTTP/1.1 100 Continue", kServerError, kOk},
      {"199", "HTTP/1.1 199", kServerError, kOk},
      {"302", "HTTP/1.1 302 Found", kServerError, kOk},
      {"399", "HTTP/1.1 399", kServerError, kOk},
      {"BlankDigitsAreBelow200", "HTTP/1.1     ", kServerError, kOk},
      // No status code at the fixed place: no response.
      {"EmptyStatusLine", "", kNoResponse, kNoResponse},
      {"ElevenCharacters", "HTTP/1.1 20", kNoResponse, kNoResponse},
      {"NotHttp", "XTTP/1.1 200 OK", kNoResponse, kNoResponse},
      {"LowerCaseHttp", "http/1.1 200 OK", kNoResponse, kNoResponse},
      {"Garbage", "garbage garbage", kNoResponse, kNoResponse},
      {"NulBytes", std::string(15, '\0'), kNoResponse, kNoResponse},
  };
  std::vector<Row> rows;
  for (const StatusCase& line : lines) {
    // Made a std::string so that a prefix can be joined to it with +; two character pointers
    // cannot be added.
    const std::string name = line.name;
    // 404 is left out of the cases above, because a row named Int_404 already comes from typeRows,
    // and the expected code depends on the type there.
    rows.push_back(answers<int>("Int_" + name, kOk, line.status, seven, line.typed));
    rows.push_back(answers<lp::Map>("Map_" + name, kOk, line.status, map, line.typed));
    rows.push_back(resultless("Void_" + name, kOk, line.status, "7", line.resultless));
  }
  // A transport failure is passed on and nothing else is read.
  const error_code lost = make_error_code(Error::ConnectionLost);
  // The response is complete and would decode to 7, so a handler that looked at it despite the
  // transport error would deliver the wrong code and value.
  rows.push_back(answers<int>("Int_TransportError", kReset, kOkLine, seven, kReset));
  rows.push_back(answers<lp::Map>("Map_TransportError", lost, kOkLine, map, lost));
  // A flag turns a 404 into kNotFound. Expecting the transport error here fixes the order:
  // transport first, status second.
  rows.push_back(answers<bool>("Bool_TransportErrorBefore404", lost, "HTTP/1.1 404", seven, lost));
  // An empty status line alone would give kNoResponse, so this too shows that the transport error
  // is looked at first.
  rows.push_back(answers<Pose>("Pose_TransportErrorWithoutResponse", kReset, "", Bytes(), kReset));
  rows.push_back(resultless("Void_TransportError", kReset, kOkLine, "", kReset));
  // Every 2xx status reads the body; the line may end in CR LF.
  rows.push_back(Row{"Int_ShortestStatusLine",
                     [=] { expectDelivery<int>(kOk, "HTTP/1.1 200", seven, kOk, 7); }});
  // The upper end of the success range, with HTTP/1.0 in place of 1.1. The 302 and 399 cases above
  // lie beyond it and do not read the body.
  rows.push_back(
      Row{"Int_299", [=] { expectDelivery<int>(kOk, "HTTP/1.0 299 Odd", seven, kOk, 7); }});
  // What follows the three digits, here a reason phrase and the line end, has no effect on the
  // result.
  rows.push_back(Row{"Int_201WithCrLf",
                     [=] { expectDelivery<int>(kOk, "HTTP/1.1 201 Created\r\n", seven, kOk, 7); }});
  // No document is needed without a result, in contrast to the 204 rows of the typed results.
  rows.push_back(resultless("Void_204", kOk, "HTTP/1.1 204 No Content", "", kOk));
  return rows;
}

// 200 bodies, type by type.
std::vector<Row> bodyRows() {
  // The coordinates, 3.5 included, are exact in binary floating point, so the parsed line can be
  // compared without a tolerance.
  const Line line(Point(1, 2), Point(3.5f, 4), 3);
  // The same line as above in its REST form, where a list of lines is a plain JSON array. The row
  // Lines_ControllerForm feeds an object with a "lines" text instead and expects it to be refused.
  const std::string lineJson =
      R"({"id": 3, "startp": {"x": 1, "y": 2}, "endp": {"x": 3.5, "y": 4}})";
  // A list of regions takes several bodies as empty: null, {}, a bare number and a boolean give no
  // regions and no error. An object with members is rejected, and so is the whole list when one
  // element has a member of the wrong type.
  typedef std::vector<nubo::features::Region> Regions;
  // Numbers are converted to the wanted type, quoted numbers are not. For an int, -2.9 is cut to
  // -2; for a flag, 0.5 is cut to 0 and so is false, while 7 is true. A null gives 0, false or an
  // empty text. Values that do not fit are rejected: 3000000000 is above the largest 32-bit int,
  // 2147483647, and 1e300 is above the largest float, about 3.4e38. Texts accept the boolean true
  // as "true" but reject the number 7.
  return {
      // A flag: the document read as an int.
      decodes<bool>("Bool_Number7", "7", true),
      decodes<bool>("Bool_Half", "0.5", false),
      decodes<bool>("Bool_True", "true", true),
      decodes<bool>("Bool_Zero", "0", false),
      decodes<bool>("Bool_Null", "null", false),
      rejects<bool>("Bool_Text", R"("true")"),
      rejects<bool>("Bool_Object", R"({"code": 1})"),
      rejects<bool>("Bool_Array", "[1]"),

      decodes<int>("Int_Number", "7", 7),
      decodes<int>("Int_RealTruncated", "-2.9", -2),
      decodes<int>("Int_Null", "null", 0),
      rejects<int>("Int_Text", R"("7")"),
      rejects<int>("Int_OutOfRange", "3000000000"),
      rejects<int>("Int_Object", R"({"value": 7})"),
      // Text before and after the document.
      decodes<int>("Int_Blanks", " \r\n 7 \n", 7),
      rejects<int>("Int_NotJson", "<html>"),

      decodes<float>("Float_Number", "7", 7.0f),
      decodes<float>("Float_Real", "0.5", 0.5f),
      rejects<float>("Float_Text", R"("0.5")"),
      rejects<float>("Float_BeyondFloat", "1e300"),

      decodes<std::string>("String_Text", R"("ready")", std::string("ready")),
      decodes<std::string>("String_Boolean", "true", std::string("true")),
      decodes<std::string>("String_Null", "null", std::string()),
      rejects<std::string>("String_Number", "7"),
      rejects<std::string>("String_Object", R"({"s": "x"})"),

      decodes<Json::Value>("Json_Object", R"({"a": [1, "b", null]})",
                           nubo::testing::parseJson(R"({"a": [1, "b", null]})")),
      decodes<Json::Value>("Json_Number", "7", Json::Value(7)),
      decodes<Json::Value>("Json_NestedWithinTheLimit", nested(200),
                           nubo::testing::parseJson(nested(200))),
      rejects<Json::Value>("Json_NestedBeyondTheLimit", nested(100000)),
      rejects<Json::Value>("Json_OpenBeyondTheLimit", std::string(100000, '[')),
      rejects<Json::Value>("Json_Truncated", R"({"a": [1, )"),

      decodes<sr::LidarAutoTweakRequestResult>("TweakResult_Number", "3",
                                               sr::LidarAutoTweakRequestResult(3)),
      rejects<sr::LidarAutoTweakRequestResult>("TweakResult_Text", R"("3")"),
      decodes<sr::LidarAutoTweakStatus>("TweakStatus_Number", "-4", sr::LidarAutoTweakStatus(-4)),
      rejects<sr::LidarAutoTweakStatus>("TweakStatus_Object", R"({"status": 2})"),

      // Values in their common JSON form.
      decodes<nubo::core::ActionStatus>("ActionStatus_Code", R"({"code": 2})",
                                        nubo::core::ActionStatusFinished),
      rejects<nubo::core::ActionStatus>("ActionStatus_TextCode", R"({"code": "2"})"),
      rejects<nubo::core::ActionStatus>("ActionStatus_UnknownCode", R"({"code": 17})"),
      rejects<nubo::core::ActionStatus>("ActionStatus_BareNumber", "2"),

      decodes<Location>("Location_Object", R"({"x": 1.5, "y": -2, "z": 9})", Location(1.5, -2, 0)),
      rejects<Location>("Location_WrongTypedMember", R"({"x": {}})"),

      decodes<Pose>("Pose_Object", R"({"x": 1, "y": 2, "z": 3, "yaw": 4, "pitch": 5, "roll": 6})",
                    pose(1, 2, 3, 4, 5, 6)),
      rejects<Pose>("Pose_WrongTypedMember", R"({"x": "1", "y": 2})"),
      rejects<Pose>("Pose_BareNumber", "7"),
      rejects<Pose>("Pose_DeeplyNested", R"({"x": )" + nested(5000) + "}"),

      decodes<HomePose>("HomePose_OptionalFalse", R"({"optional": false, "x": 1})", HomePose()),
      decodes<HomePose>("HomePose_WithoutOptional", R"({"x": 4, "yaw": 1})",
                        HomePose(pose(4, 0, 0, 1, 0, 0))),
      decodes<HomePose>("HomePose_OptionalTrue", R"({"optional": true, "x": 4})",
                        HomePose(pose(4, 0, 0, 0, 0, 0))),
      rejects<HomePose>("HomePose_Array", "[1]"),
      rejects<HomePose>("HomePose_BareNumber", "7"),

      decodes<Rectangle>("Rectangle_Object", R"({"x": 1, "y": 2, "width": 3, "height": 4})",
                         Rectangle(1, 2, 3, 4)),
      rejects<Rectangle>("Rectangle_WrongTypedMember", R"({"x": 1, "width": "3"})"),

      decodes<lp::AuxLocalizationStatus>(
          "AuxStatus_Object",
          R"({"source": 2, "enableMapUpdate": true, "isSupported": 1, "secondsSinceLastReport": 42})",
          auxStatus(2, true, true, 42)),
      rejects<lp::AuxLocalizationStatus>("AuxStatus_WrongTypedMember",
                                         R"({"secondsSinceLastReport": "4"})"),

      decodes<lp::PointPDF>(
          "PointPdf_Object",
          R"({"id": 3, "location": {"x": 1, "y": 2}, "circular_error_probability": 0.5, "tags": ["a"]})",
          pointPdf(3, 1, 2, 0.5f, {"a"})),
      rejects<lp::PointPDF>("PointPdf_WrongTypedMember", R"({"tags": [1]})"),

      decodes<sr::PowerStatus>("PowerStatus_Object",
                               R"({"batteryPercentage": 55, "isCharging": true})",
                               with<sr::PowerStatus>([](sr::PowerStatus& v) {
                                 // The percentage has to arrive as a JSON number; the row after
                                 // this one sends "55" in quotes and expects a parse error.
                                 v.batteryPercentage = 55;
                                 v.isCharging = true;
                               })),
      rejects<sr::PowerStatus>("PowerStatus_WrongTypedMember", R"({"batteryPercentage": "55"})"),

      decodes<sr::LaserScan>("LaserScan_Object",
                             R"({"x": 1, "y": 2, "yaw": 0.5, "laser_points": "", "timestamp": 3})",
                             sr::laserScanFromPointRecords(
                                 {}, Pose(Location(1, 2, 0), nubo::core::Rotation(0.5, 0, 0)), 3)),
      rejects<sr::LaserScan>("LaserScan_WrongTypedMember", R"({"laser_points": true})"),

      decodes<sr::DeviceInfo>("DeviceInfo_Object", R"({"deviceID": "D1", "modelId": 3})",
                              with<sr::DeviceInfo>([](sr::DeviceInfo& v) {
                                v.deviceID() = "D1";
                                // The JSON key is spelled modelId, unlike the accessor, and its
                                // value must be a number.
                                v.modelID() = 3;
                              })),
      rejects<sr::DeviceInfo>("DeviceInfo_WrongTypedMember", R"({"modelId": "3"})"),

      decodes<sr::BaseHealthInfo>("Health_Object",
                                  R"({"hasWarning": true, "baseError": [{"id": 2}]})",
                                  with<sr::BaseHealthInfo>([](sr::BaseHealthInfo& v) {
                                    v.hasWarning = true;
                                    // The expected list has one default-built entry for the one
                                    // element in the body; the element's id of 2 is not set here.
                                    v.baseError.resize(1);
                                  })),
      rejects<sr::BaseHealthInfo>("Health_WrongTypedMember", R"({"hasError": {}})"),

      decodes<sr::NetworkStatus>(
          "NetworkStatus_Object", R"({"networkstatus": {"ssid": "home"}})",
          with<sr::NetworkStatus>([](sr::NetworkStatus& v) { v.options["ssid"] = "home"; })),
      rejects<sr::NetworkStatus>("NetworkStatus_WrongTypedMember",
                                 R"({"networkstatus": {"ssid": 5}})"),

      decodes<mp::RemotePathFinderResult>(
          "RemotePath_Object",
          R"({"path_points": [[1, 2]], "result_type": "RemotePathFinderResultTypeSuccess"})",
          with<mp::RemotePathFinderResult>([](mp::RemotePathFinderResult& v) {
            // A path point is a pair of x and y, so z is expected as 0. A point with a single
            // number, as in [[1]], makes the whole result parse invalid.
            v.path = mp::Path(std::vector<Location>{Location(1, 2, 0)});
            // The body names the result type as text, which has to map to this enumerator.
            v.result_type = mp::RemotePathFinderResultTypeSuccess;
          })),
      rejects<mp::RemotePathFinderResult>("RemotePath_WrongTypedMember",
                                          R"({"path_points": [[1]]})"),

      decodes<po::MoveActionInfo>(
          "ActionInfo_Object",
          R"({"timestamp": 5, "id": 7, "action_name": "MoveAction", "action_type": 1})",
          po::MoveActionInfo(5, 7, "MoveAction", 1)),
      rejects<po::MoveActionInfo>("ActionInfo_WrongTypedMember", R"({"action_name": 3})"),

      decodes<po::UpdateInfo>("UpdateInfo_Object",
                              R"({"current_version": "1", "new_version": "2"})",
                              with<po::UpdateInfo>([](po::UpdateInfo& v) {
                                // Versions are texts: the rejected row sends the number 2 as the
                                // new version.
                                v.current_version = "1";
                                v.new_version = "2";
                              })),
      rejects<po::UpdateInfo>("UpdateInfo_WrongTypedMember", R"({"new_version": 2})"),

      decodes<po::UpdateProgress>("UpdateProgress_Object",
                                  R"({"current_step": 2, "current_step_progess": 40})",
                                  with<po::UpdateProgress>([](po::UpdateProgress& v) {
                                    v.current_step = 2;
                                    // The 40 comes from the key spelled current_step_progess in
                                    // the body, which differs from the member's name. The key must
                                    // keep that spelling for the row to hold.
                                    v.current_step_progress = 40;
                                  })),
      rejects<po::UpdateProgress>("UpdateProgress_WrongTypedMember", R"({"total_steps": -5})"),

      decodes<ro::ResponseUserDefinedObject>(
          "UserDefined_Object", R"({"payload": "", "result": -1})",
          with<ro::ResponseUserDefinedObject>(
              [](ro::ResponseUserDefinedObject& v) { v.result = -1; })),
      rejects<ro::ResponseUserDefinedObject>("UserDefined_WrongTypedMember",
                                             R"({"payload": [1, 2]})"),

      // Lists of common forms: element by element up to the body's size.
      decodes<std::vector<is::ImpactSensorValue> >(
          "SensorValueList_Array", R"([{"time": 1, "value": 2}])",
          std::vector<is::ImpactSensorValue>{reading(1, 2)}),
      decodes<std::vector<is::ImpactSensorValue> >("SensorValueList_BareNumber", "7",
                                                   std::vector<is::ImpactSensorValue>()),
      // The elements are in the common form, not the bare REST reading.
      rejects<std::vector<is::ImpactSensorValue> >("SensorValueList_BareReadings", "[0.5]"),
      rejects<std::vector<is::ImpactSensorValue> >("SensorValueList_Object", R"({"time": 1})"),

      decodes<std::vector<nubo::core::DisabledSensorMaskData> >(
          "DisabledSensors_Array", R"([{"id": 4, "isAlways": true}])",
          std::vector<nubo::core::DisabledSensorMaskData>{
              with<nubo::core::DisabledSensorMaskData>([](nubo::core::DisabledSensorMaskData& v) {
                // The id must be a number, and "4" in quotes is rejected. A body that is a plain
                // text, such as "none", is taken as an empty list instead.
                v.id = 4;
                v.isAlways = true;
              })}),
      decodes<std::vector<nubo::core::DisabledSensorMaskData> >(
          "DisabledSensors_Text", R"("none")", std::vector<nubo::core::DisabledSensorMaskData>()),
      rejects<std::vector<nubo::core::DisabledSensorMaskData> >("DisabledSensors_WrongTypedMember",
                                                                R"([{"id": "4"}])"),

      decodes<Regions>("Regions_Array", R"([{"id": 4, "label": "kitchen"}, {"id": 5}])",
                       Regions{region(4, "kitchen"), region(5, "")}),
      decodes<Regions>("Regions_Null", "null", Regions()),
      decodes<Regions>("Regions_EmptyObject", "{}", Regions()),
      decodes<Regions>("Regions_BareNumber", "5", Regions()),
      decodes<Regions>("Regions_Boolean", "true", Regions()),
      rejects<Regions>("Regions_ObjectWithMembers", R"({"0": {"id": 4}})"),
      rejects<Regions>("Regions_WrongTypedMember", R"([{"id": 4}, {"id": "x"}])"),
      rejects<Regions>("Regions_DeeplyNested", "[" + nested(3000) + "]"),

      decodes<std::vector<sr::OperationAuditLog> >(
          "AuditLogs_Array", R"([{"timestamp": 8, "peer_ip": "10.0.0.1", "level": 2}])",
          std::vector<sr::OperationAuditLog>{
              with<sr::OperationAuditLog>([](sr::OperationAuditLog& v) {
                v.timestamp = 8;
                // The peer is expected as text, so a bare number in its place rejects the list.
                v.peer_ip = "10.0.0.1";
                // The level travels as a number, and 2 stands for this enumerator.
                v.level = sr::OperationAuditLevelMinor;
              })}),
      rejects<std::vector<sr::OperationAuditLog> >("AuditLogs_WrongTypedMember",
                                                   R"([{"peer_ip": 10}])"),

      decodes<std::vector<is::ImpactSensorInfo> >(
          "Sensors_Array",
          R"([{"id": 2, "type": 1, "coreSensorType": "cliff", "refreshFreq": 10}])",
          std::vector<is::ImpactSensorInfo>{with<is::ImpactSensorInfo>([](is::ImpactSensorInfo& v) {
            v.id = 2;
            // The value type is a number in the body, where 1 means analog.
            v.type = is::ImpactSensorTypeAnalog;
            // The core sensor type is a text in the body, unlike the type above, so the two
            // members cover both ways of writing an enumerator.
            v.coreSensorType = nubo::core::SensorTypeCliff;
            v.refreshFreq = 10;
          })}),
      rejects<std::vector<is::ImpactSensorInfo> >("Sensors_WrongTypedMember",
                                                  R"([{"pose": {"x": "1"}}])"),

      decodes<std::vector<nubo::core::SensorBriefInfo> >(
          "SensorBrief_Array", R"([{"id": 1, "type": "sonar", "isEnabled": true}])",
          std::vector<nubo::core::SensorBriefInfo>{
              with<nubo::core::SensorBriefInfo>([](nubo::core::SensorBriefInfo& v) {
                // The id has to fit its integer type: the rejected row sends 1.5e10, which is
                // 15000000000 and beyond 32 bits.
                v.id = 1;
                // Here the key "type" holds a text, whereas in the sensor list before it the same
                // key holds a number.
                v.type = nubo::core::SensorTypeSonar;
                v.isEnabled = true;
              })}),
      rejects<std::vector<nubo::core::SensorBriefInfo> >("SensorBrief_WrongTypedMember",
                                                         R"([{"id": 1.5e10}])"),

      // Values in their REST form.
      decodes<mp::Path>("Path_Object", R"({"path_points": [[1, 2], [3.5, -4]]})",
                        mp::Path(std::vector<Location>{Location(1, 2, 0), Location(3.5, -4, 0)})),
      decodes<mp::Path>("Path_WithoutPoints", "{}", mp::Path(std::vector<Location>())),
      rejects<mp::Path>("Path_WrongTypedMember", R"({"path_points": [["a", 2]]})"),

      decodes<po::CorvantaTavVersionInfo>(
          "Version_Text", R"("2.6.6")",
          with<po::CorvantaTavVersionInfo>(
              [](po::CorvantaTavVersionInfo& v) { v.tav_version = "2.6.6"; })),
      rejects<po::CorvantaTavVersionInfo>("Version_BareNumber", "7"),
      rejects<po::CorvantaTavVersionInfo>("Version_ControllerForm", R"({"tav_version": "1"})"),

      decodes<is::ImpactSensorValue>("SensorValue_BareNumber", "0.25", reading(0, 0.25f)),
      rejects<is::ImpactSensorValue>("SensorValue_Text", R"("0.25")"),
      rejects<is::ImpactSensorValue>("SensorValue_CommonForm", R"({"time": 5, "value": 0.5})"),

      decodes<Readings>("SensorValueMap_Object", R"({"2": 0.5, "10": 1, "x": 3})",
                        Readings{{2, reading(0, 0.5f)}, {10, reading(0, 1)}}),
      decodes<Readings>("SensorValueMap_Array", "[1, 2]", Readings()),
      rejects<Readings>("SensorValueMap_WrongTypedMember", R"({"2": "0.5"})"),

      decodes<std::vector<Line> >("Lines_Array", "[" + lineJson + "]", std::vector<Line>{line}),
      decodes<std::vector<Line> >("Lines_Empty", "[]", std::vector<Line>()),
      rejects<std::vector<Line> >("Lines_ControllerForm", R"({"lines": ""})"),
      rejects<std::vector<Line> >("Lines_WrongTypedMember", R"([{"id": "3"}])"),

      decodes<po::ScheduledTask>("ScheduledTask_Object",
                                 R"({"id": 4, "startDate": "2024-05-06T07:08:59Z"})",
                                 task(4, 2024, 5, 6, 7, 8)),
      decodes<po::ScheduledTask>("ScheduledTask_DateInWords",
                                 R"({"id": 4, "startDate": "sixth of May"})",
                                 task(4, 0, 0, 0, 0, 0)),
      rejects<po::ScheduledTask>("ScheduledTask_WrongTypedMember", R"({"repeat": "daily"})"),
      rejects<po::ScheduledTask>("ScheduledTask_BareNumber", "4"),

      decodes<std::vector<po::ScheduledTask> >(
          "ScheduledTasks_Array", R"([{"id": 1}, {"id": 2, "startDate": "2030-01-02T03:04:05Z"}])",
          std::vector<po::ScheduledTask>{task(1, 0, 0, 0, 0, 0), task(2, 2030, 1, 2, 3, 4)}),
      decodes<std::vector<po::ScheduledTask> >("ScheduledTasks_Empty", "[]",
                                               std::vector<po::ScheduledTask>()),
      rejects<std::vector<po::ScheduledTask> >("ScheduledTasks_Object", R"({"a": {"id": 1}})"),
  };
}

// Maps travel in their binary stream form.
std::vector<Row> mapRows() {
  // Six different values, so a cell that is lost, doubled or moved changes the result.
  const Bytes cells = {1, 2, 3, 4, 5, 6};
  // 24 bytes of header and 6 cells make 30 bytes. The width of 3 and the height of 2 differ, so
  // swapping them would show.
  const Bytes good = mapStream(1.5f, -2, 3, 2, 0.05f, 6, cells);
  Bytes cutShort = good;
  // 29 bytes are left: the header still announces 6 cells, but just 5 follow.
  cutShort.pop_back();
  Bytes longer = good;
  // One byte past the end of the map, 31 in total, which has to be ignored and must not turn up as
  // a seventh cell.
  longer.push_back(0xEE);
  // The general builder takes the body as text and converts it; a map body is already made of
  // bytes, so these two lambdas pass it on directly.
  const auto decodesMap = [](const std::string& name, const Bytes& body, const lp::Map& map) {
    return Row{name, [=] { expectDelivery<lp::Map>(kOk, kOkLine, body, kOk, map); }};
  };
  // Expects the default map, so dimensions read before the failure must not reach the callback.
  const auto rejectsMap = [](const std::string& name, const Bytes& body) {
    return Row{name,
               [=] { expectDelivery<lp::Map>(kOk, kOkLine, body, kParseInvalid, lp::Map()); }};
  };
  // Several rejected streams pass one check and fail another. A width of -1 and a height of -6
  // multiply to 6, which equals the count, so the sign needs a check of its own. 65535 * 65535 is
  // 4294836225, which still fits 32 unsigned bits and equals the count, so comparing the count
  // with the bytes present is what refuses it. The first 20 bytes of the good stream end just
  // before the count, and a count of 5 does not match 3 * 2.
  return {
      decodesMap("Map_StreamForm", good, bitmapMap(1.5f, -2, 3, 2, 0.05f, cells, 0)),
      decodesMap("Map_NoCells", mapStream(0, 0, 0, 0, 1, 0, {}), bitmapMap(0, 0, 0, 0, 1, {}, 0)),
      // Bytes after the map's form are not looked at.
      decodesMap("Map_TrailingBytes", longer, bitmapMap(1.5f, -2, 3, 2, 0.05f, cells, 0)),
      rejectsMap("Map_CutShort", cutShort),
      rejectsMap("Map_HeaderOnly", Bytes(good.begin(), good.begin() + 20)),
      rejectsMap("Map_CountNotWidthTimesHeight", mapStream(0, 0, 3, 2, 1, 5, {1, 2, 3, 4, 5})),
      rejectsMap("Map_NegativeWidth", mapStream(0, 0, -1, -6, 1, 6, cells)),
      // A count of nearly 4 GiB that the body does not hold.
      rejectsMap("Map_HugeCountWithoutCells", mapStream(0, 0, 65535, 65535, 1, 4294836225u, {})),
      rejectsMap("Map_JsonBody", bytes(R"({"dimension_x": 1, "dimension_y": 1})")),
  };
}

// Builds the table anew on each call, so the instantiation and the uniqueness test work on equal
// but separate copies.
std::vector<Row> allRows() {
  std::vector<Row> rows = typeRows();
  // The braces hold the three tables in a temporary list that lives until the loop ends, so the
  // references stay valid; the rows are copied out of it.
  for (const std::vector<Row>& part : {statusRows(), bodyRows(), mapRows()}) {
    rows.insert(rows.end(), part.begin(), part.end());
  }
  return rows;
}

// Has no members of its own: a row brings its data along in its closure, so the tests share
// nothing and can run in any order.
class HttpsResponseDecoding : public ::testing::TestWithParam<Row> {};

// Assertions inside the closure count for the running test, and the row's name tells which case
// failed.
TEST_P(HttpsResponseDecoding, DeliversOnceWithItsErrorAndValue) { GetParam().check(); }

// Names the tests after their rows in place of the default running numbers, so one case can be
// selected with a filter and keeps its name when rows are added before it.
INSTANTIATE_TEST_SUITE_P(Rows, HttpsResponseDecoding, ::testing::ValuesIn(allRows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return info.param.name; });

// insert reports false in second when the name is already in the set, and the message then names
// the duplicate. Clashes are possible between tables, since typeRows, statusRows and bodyRows all
// use prefixes such as Int_ and Bool_.
TEST(HttpsResponseDecodingTable, RowNamesAreUnique) {
  std::set<std::string> names;
  for (const Row& row : allRows()) EXPECT_TRUE(names.insert(row.name).second) << row.name;
}

// ---- the entry point ---------------------------------------------------------

typedef boost::function<void(const error_code&, const CorvantaHttpsRequest&,
                             const CorvantaHttpsResponse&)>
    Completion;

// Covers the way a request layer would use the handler: the caller's callback is bound in front,
// and what remains is a function of error, request and response. That this compiles for both
// handler shapes is part of the test.
TEST(HttpsResponseDecodingEntry, BindsToTheRequestLayersCompletion) {
  using namespace boost::placeholders;
  int calls = 0;
  Pose got;
  // Declared with the Callback type and not with auto, so that bind stores a copy of that type and
  // passes it to handle.
  const nubo::robot_platforms::detail::Callback<Pose>::type callback = [&](const error_code& e,
                                                                           Pose value) {
    ++calls;
    EXPECT_FALSE(e);
    got = value;
  };
  // The three placeholders hand over the completion's arguments in their order, and the result
  // type is hidden behind the plain Completion type.
  const Completion completion = boost::bind(&response_handler_<Pose>::handle, callback, _1, _2, _3);
  CorvantaHttpsRequest request("GET", "/corvanta/locationprovider/pose");
  CorvantaHttpsResponse response;
  response.setStatus("HTTP/1.1 200 OK");
  response.setBody(bytes(R"({"x": 1, "y": 2, "yaw": 3})"));
  completion(kOk, request, response);
  EXPECT_EQ(1, calls);
  // The fourth argument is the yaw, 3 in the body. The members that the body leaves out, z, pitch
  // and roll, are expected as 0.
  EXPECT_TRUE(same(pose(1, 2, 0, 3, 0, 0), got));

  std::vector<error_code> received;
  const nubo::robot_platforms::detail::Callback<Void>::type done = [&](const error_code& e) {
    received.push_back(e);
  };
  // The callback takes one argument fewer than for a pose, yet the bound function has the same
  // Completion type. One completion type thus serves requests with and without a result.
  const Completion resultless = boost::bind(&response_handler_<Void>::handle, done, _1, _2, _3);
  // Replaces just the status; the pose body from before is still in the response, and the 401 has
  // to win over it.
  response.setStatus("HTTP/1.1 401 Unauthorized");
  resultless(kOk, request, response);
  ASSERT_EQ(1u, received.size());
  EXPECT_EQ(make_error_code(Error::HttpUnauthorized), received[0]);
}

// An exception from the callback must not be mistaken for a decoding failure. A handler that
// called back inside its own try block could catch it and call a second time with a parse error.
TEST(HttpsResponseDecodingEntry, AThrowingCallbackIsNotCalledAgain) {
  CorvantaHttpsRequest request("GET", "/corvanta/x");
  CorvantaHttpsResponse response;
  response.setStatus("HTTP/1.1 200 OK");
  response.setBody(bytes("12"));
  std::vector<error_code> errors;
  // The exception has to reach the caller of handle with its own type.
  EXPECT_THROW(response_handler_<int>::handle(
                   [&](const error_code& e, int) {
                     // Recorded before the throw, so the throwing call is counted as well.
                     errors.push_back(e);
                     throw std::runtime_error("from the callback");
                   },
                   kOk, request, response),
               std::runtime_error);
  ASSERT_EQ(1u, errors.size());
  // The one call reported success, since the body 12 decodes as an int before the callback throws.
  EXPECT_EQ(kOk, errors[0]);
}

// A default-built callback is empty, and calling an empty function object throws. The handler
// therefore has to test it first, even when there is a good result to deliver.
TEST(HttpsResponseDecodingEntry, EmptyCallbacksAreNotCalled) {
  CorvantaHttpsRequest request("GET", "/corvanta/x");
  CorvantaHttpsResponse response;
  response.setStatus("HTTP/1.1 200 OK");
  // The body is valid for a pose, so decoding cannot fail first and the handler gets as far as the
  // delivery.
  response.setBody(bytes(R"({"x": 1})"));
  EXPECT_NO_THROW(response_handler_<Pose>::handle(response_handler_<Pose>::callback_type(), kOk,
                                                  request, response));
  // Repeated for the form without a result, whose callback has another type.
  EXPECT_NO_THROW(response_handler_<Void>::handle(response_handler_<Void>::callback_type(), kOk,
                                                  request, response));
}

}  // namespace
