// The agent transport's response decoding: what the HTTPS request layer hands
// over for one finished REST request (the transport's error, the status line
// of the final response, the body bytes) decoded as every result type an
// agent operation can ask for, and as a request without a result.
//
// The same bytes also go, as a header stream, through the collector of
// response head blocks that gives the request layer its status line.
//
// Input: one choice byte, then the status line up to and including the first
// LF, then the body. Without an LF the rest is the status line and the body
// is empty. The choice byte modulo 16 being 15 means the transfer failed with
// a reset connection (else there was no transport error); the choice byte
// divided by 16 is 0 for a head collected with its default block limit in one
// piece, else the block limit in units of 16 bytes, the bytes arriving in
// pieces whose sizes the choice byte seeds.
//
// Properties:
// - the callback is called exactly once, and nothing throws out of the
//   handler;
// - the error code is the one the documented rule gives for the status line
//   (a transport error passed on; no HTTP/1.x status: connection fail; 400,
//   401, 403, 500, 504 as themselves; 404 as itself for a flag, a map, an
//   action's status and a scheduled task, else success; other statuses of 400
//   and above, 1xx and 3xx: 500; 2xx: success or parse invalid), and every
//   error, parse invalid included, comes with the default value;
// - a value decoded from a body writes back (in the body form its result type
//   travels in) to a body that decodes, as a 200 response, to a value that
//   writes the same body again; a map body's own bytes are written back
//   exactly (values that JSON text cannot carry exactly, an infinity, a NaN
//   or text that is not UTF-8, are not written back);
// - a request without a result takes the same status rules, a 1xx, 2xx or 3xx
//   status being success, and never fails on account of the body;
// - the head collector, fed the bytes in pieces, holds what cutting them at
//   once gives: the blocks up to each CR LF CR LF, the status line that of
//   the last complete block whose first line starts with "HTTP/", the other
//   lines of every complete block without their CR LF; a block beyond the
//   limit fails it, holding no bytes and keeping what the blocks before
//   gave;
// - a body is parsed with the value limit of the guarded parse, lowered to
//   nbfuzz::kFuzzJsonValueLimit so that small inputs reach it: a body of
//   more values is parse invalid like text that is no JSON (and the count
//   is never below the values the reader builds);
// - nothing is allocated far beyond the input's size.

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <boost/optional.hpp>
#include <boost/system/error_code.hpp>
#include <json/json.h>

#include "core/error_code.h"
#include "decoded_values.h"
#include "fuzz_support.h"
#include "json_support.h"
#include "nubo/robot_platforms/agent/corvanta_https_message.h"
#include "nubo/robot_platforms/agent/response_handler.h"
#include "nubo/robot_platforms/agent/rest_serializer.h"
#include "nubo/robot_platforms/agent/scheduled_task.h"
#include "system/serialization/json/json_helpers.h"
#include "system/io/memory_write_stream.h"
#include "system/util/https_response_head.h"

namespace {

using boost::system::error_code;
using nubo::robot_platforms::corvanta::Error;
using nubo::robot_platforms::detail::CorvantaHttpsRequest;
using nubo::robot_platforms::detail::CorvantaHttpsResponse;
using nubo::robot_platforms::https_handle::detail::not_found_is_error_;
using nubo::robot_platforms::https_handle::detail::response_handler_;
using nubo::system::util::Void;
using nubo::testing::decoded::same;
namespace json = nubo::system::serialization::json;
namespace rest = nubo::robot_platforms::detail;
namespace lp = nubo::features::location_provider;
namespace mp = nubo::features::motion_planner;
namespace sr = nubo::features::system_resource;
namespace is = nubo::features::impact_sensor;
namespace po = nubo::robot_platforms::detail::objects;
namespace ro = nubo::robot_platforms::objects;

typedef std::vector<unsigned char> Bytes;
typedef nubo::testing::decoded::Rectangle Rectangle;
typedef boost::optional<nubo::core::Pose> HomePose;
typedef std::map<int, is::ImpactSensorValue> Readings;

const char kOkLine[] = "HTTP/1.1 200 OK";

// ---- the status rule, as documented ----------------------------------------

// The status of an HTTP/1.x line: the three characters after "HTTP/1.x "
// taken as digits, whatever they are; none for a line shorter than 12
// characters or one that does not begin with "HTTP/".
boost::optional<int> documentedStatus(const std::string& line) {
  if (line.size() < 12 || line.compare(0, 5, "HTTP/") != 0) return boost::none;
  int code = 0;
  for (std::size_t i = 9; i < 12; ++i) {
    code = code * 10 + (static_cast<unsigned char>(line[i]) - '0');
  }
  return code;
}

bool passedThrough(int code) {
  return code == 400 || code == 401 || code == 403 || code == 500 || code == 504;
}

struct Expected {
  bool readsBody;
  error_code error;  // when the body is not read
};

Expected expectedTyped(const error_code& transport, const std::string& line, bool notFoundIsError) {
  if (transport) return Expected{false, transport};
  const boost::optional<int> code = documentedStatus(line);
  if (!code) return Expected{false, make_error_code(Error::ConnectionFail)};
  if (passedThrough(*code)) return Expected{false, make_error_code(static_cast<Error>(*code))};
  if (*code == 404) {
    return Expected{false, notFoundIsError ? make_error_code(Error::HttpNotFound) : error_code()};
  }
  if (*code >= 200 && *code <= 299) return Expected{true, error_code()};
  return Expected{false, make_error_code(Error::HttpInternalServerError)};
}

error_code expectedResultless(const error_code& transport, const std::string& line) {
  if (transport) return transport;
  const boost::optional<int> code = documentedStatus(line);
  if (!code) return make_error_code(Error::ConnectionFail);
  if (passedThrough(*code)) return make_error_code(static_cast<Error>(*code));
  if (*code == 404 || *code < 400) return error_code();
  return make_error_code(Error::HttpInternalServerError);
}

// ---- the body forms, for writing a decoded value back ----------------------

// The JSON a result travels in: the common form unless stated otherwise.
template <class T>
struct BodyForm {
  static Json::Value write(const T& value) { return json::Serializer<T>::serialize(value); }
};

template <class T>
struct RestBodyForm {
  static Json::Value write(const T& value) { return rest::Serializer<T>::serialize(value); }
};

template <>
struct BodyForm<mp::Path> : RestBodyForm<mp::Path> {};
template <>
struct BodyForm<po::CorvantaTavVersionInfo> : RestBodyForm<po::CorvantaTavVersionInfo> {};
template <>
struct BodyForm<is::ImpactSensorValue> : RestBodyForm<is::ImpactSensorValue> {};
template <>
struct BodyForm<Readings> : RestBodyForm<Readings> {};
template <>
struct BodyForm<std::vector<nubo::core::Line> > : RestBodyForm<std::vector<nubo::core::Line> > {};
template <>
struct BodyForm<po::ScheduledTask> : RestBodyForm<po::ScheduledTask> {};
template <>
struct BodyForm<std::vector<po::ScheduledTask> > : RestBodyForm<std::vector<po::ScheduledTask> > {};

// Lists of common forms: an array of the elements' forms.
template <class E>
struct BodyForm<std::vector<E> > {
  static Json::Value write(const std::vector<E>& list) {
    Json::Value array(Json::arrayValue);
    for (const E& element : list) array.append(json::Serializer<E>::serialize(element));
    return array;
  }
};

// The plain bodies: the value itself.
template <>
struct BodyForm<bool> {
  static Json::Value write(bool value) { return Json::Value(value); }
};
template <>
struct BodyForm<int> {
  static Json::Value write(int value) { return Json::Value(value); }
};
template <>
struct BodyForm<float> {
  static Json::Value write(float value) { return Json::Value(static_cast<double>(value)); }
};
template <>
struct BodyForm<std::string> {
  static Json::Value write(const std::string& value) { return Json::Value(value); }
};
template <>
struct BodyForm<Json::Value> {
  static Json::Value write(const Json::Value& value) { return value; }
};
template <>
struct BodyForm<sr::LidarAutoTweakRequestResult> {
  static Json::Value write(sr::LidarAutoTweakRequestResult value) {
    return Json::Value(static_cast<int>(value));
  }
};
template <>
struct BodyForm<sr::LidarAutoTweakStatus> {
  static Json::Value write(sr::LidarAutoTweakStatus value) {
    return Json::Value(static_cast<int>(value));
  }
};
// No home pose: the member "optional" false.
template <>
struct BodyForm<HomePose> {
  static Json::Value write(const HomePose& value) {
    if (value) return json::Serializer<nubo::core::Pose>::serialize(*value);
    Json::Value none(Json::objectValue);
    none["optional"] = false;
    return none;
  }
};

// Whether the text is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool wellFormedUtf8(const std::string& text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* const end = p + text.size();
  while (p < end) {
    const unsigned char b = *p;
    std::size_t length = 0;
    std::uint32_t point = 0;
    std::uint32_t least = 0;
    if (b < 0x80) {
      ++p;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      length = 2, point = b & 0x1F, least = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      length = 3, point = b & 0x0F, least = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      length = 4, point = b & 0x07, least = 0x10000;
    } else {
      return false;
    }
    if (static_cast<std::size_t>(end - p) < length) return false;
    for (std::size_t i = 1; i < length; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      point = (point << 6) | (p[i] & 0x3F);
    }
    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
    p += length;
  }
  return true;
}

// Whether JSON text can carry the document exactly: no infinity or NaN (the
// writer's 1e+9999 does not read back; a body such as 1e300 read as a float
// member narrows to an infinity) and no text, member names included, that is
// not well-formed UTF-8 (the writer escapes such bytes lossily).
bool writableAsText(const Json::Value& value) {
  switch (value.type()) {
    case Json::realValue:
      return std::isfinite(value.asDouble());
    case Json::stringValue:
      return wellFormedUtf8(value.asString());
    case Json::arrayValue:
    case Json::objectValue:
      for (Json::Value::const_iterator i = value.begin(); i != value.end(); ++i) {
        if (value.isObject() && !wellFormedUtf8(i.name())) return false;
        if (!writableAsText(*i)) return false;
      }
      return true;
    default:
      return true;
  }
}

// The body a value writes, empty when JSON text cannot carry it.
template <class T>
Bytes writeBody(const char* name, const T& value) {
  Json::Value document;
  try {
    document = BodyForm<T>::write(value);
  } catch (...) {
    nbfuzz::fail(__FILE__, __LINE__,
                 std::string(name) + ": writing a decoded value threw " +
                     nbfuzz::describeCurrentException());
  }
  if (!writableAsText(document)) return Bytes();
  const std::string text = nbfuzz::compactText(document);
  return Bytes(text.begin(), text.end());
}

// A map travels in its bitmap stream form.
Bytes writeBody(const char* name, const lp::Map& map) {
  nubo::system::io::MemoryWriteStream out(64);
  FUZZ_CHECK(map.writeToStream(out), std::string(name) + ": a decoded map does not write");
  return Bytes(out.buffer(), out.buffer() + out.size());
}

// ---- one result type --------------------------------------------------------

template <class T>
struct Delivery {
  int calls = 0;
  error_code error;
  T value = T();
};

template <class T>
Delivery<T> deliver(const char* name, const error_code& transport, const std::string& line,
                    const Bytes& body) {
  const CorvantaHttpsRequest request("GET", "/corvanta/anything");
  CorvantaHttpsResponse response;
  response.setStatus(line);
  response.setBody(body);
  Delivery<T> got;
  try {
    response_handler_<T>::handle(
        [&got](const error_code& e, T value) {
          ++got.calls;
          got.error = e;
          got.value = value;
        },
        transport, request, response);
  } catch (...) {
    nbfuzz::fail(__FILE__, __LINE__,
                 std::string(name) + ": the handler threw " + nbfuzz::describeCurrentException());
  }
  FUZZ_CHECK(got.calls == 1,
             std::string(name) + ": called back " + std::to_string(got.calls) + " times");
  return got;
}

// What the document's shape alone decides, where the decoder documents it.
// `document` is the parsed body, null when the body is no JSON.
template <class T>
struct Shape {
  static void check(const char*, const Json::Value*, const Delivery<T>&) {}
};

// A list decodes element by element up to the document's size: a document
// of size 0 is the empty list, an object with members does not decode.
template <class E>
struct Shape<std::vector<E> > {
  static void check(const char* name, const Json::Value* document,
                    const Delivery<std::vector<E> >& got) {
    if (document == nullptr) {
      FUZZ_CHECK(got.error == Error::ParseInvalid, std::string(name) + ": a body that is no JSON");
      return;
    }
    if (document->isObject() && document->size() > 0) {
      FUZZ_CHECK(got.error == Error::ParseInvalid,
                 std::string(name) + ": an object with members decoded as a list");
    } else if (document->size() == 0) {
      FUZZ_CHECK(!got.error && got.value.empty(),
                 std::string(name) + ": a document of size 0 is not the empty list");
    } else if (!got.error) {
      FUZZ_CHECK(got.value.size() == document->size(),
                 std::string(name) + ": a list of another length than the document");
    }
  }
};

// The home pose: neither an object nor null does not decode.
template <>
struct Shape<HomePose> {
  static void check(const char* name, const Json::Value* document, const Delivery<HomePose>& got) {
    if (document == nullptr || !(document->isObject() || document->isNull())) {
      FUZZ_CHECK(got.error == Error::ParseInvalid,
                 std::string(name) + ": decoded from a body that is neither an object nor null");
    }
  }
};

// Any document is the value itself.
template <>
struct Shape<Json::Value> {
  static void check(const char* name, const Json::Value* document,
                    const Delivery<Json::Value>& got) {
    if (document == nullptr) {
      FUZZ_CHECK(got.error == Error::ParseInvalid, std::string(name) + ": a body that is no JSON");
      return;
    }
    FUZZ_CHECK(!got.error && nbfuzz::sameJson(got.value, *document),
               std::string(name) + ": the document was not delivered as it is");
  }
};

template <class T>
void decodeAs(const char* name, const error_code& transport, const std::string& line,
              const Bytes& body, const Json::Value* document) {
  const Delivery<T> got = deliver<T>(name, transport, line, body);
  const Expected expected = expectedTyped(transport, line, not_found_is_error_<T>::value);
  if (!expected.readsBody) {
    FUZZ_CHECK(got.error == expected.error, std::string(name) + ": status \"" + line + "\" gave " +
                                                got.error.message() + ", not " +
                                                expected.error.message());
    FUZZ_CHECK(same(got.value, T()), std::string(name) + ": a value came with an unread body");
    return;
  }
  if (got.error) {
    FUZZ_CHECK(got.error == Error::ParseInvalid,
               std::string(name) + ": a 2xx body failed with " + got.error.message());
    FUZZ_CHECK(same(got.value, T()), std::string(name) + ": a value came with parse invalid");
  }
  Shape<T>::check(name, document, got);
  if (got.error) return;

  // Decode, write, decode again: the second value writes the same body.
  const Bytes written = writeBody(name, got.value);
  if (written.empty()) return;
  const Delivery<T> again = deliver<T>(name, error_code(), kOkLine, written);
  FUZZ_CHECK(!again.error, std::string(name) + ": the written body " +
                               std::string(written.begin(), written.end()) +
                               " does not decode: " + again.error.message());
  const Bytes rewritten = writeBody(name, again.value);
  FUZZ_CHECK(rewritten == written, std::string(name) + ": the body " +
                                       std::string(written.begin(), written.end()) +
                                       " decodes to a value that writes " +
                                       std::string(rewritten.begin(), rewritten.end()));
}

// The map's stream form is exact: what was read is written byte for byte.
void decodeAsMap(const error_code& transport, const std::string& line, const Bytes& body) {
  decodeAs<lp::Map>("Map", transport, line, body, nullptr);
  const Delivery<lp::Map> got = deliver<lp::Map>("Map", transport, line, body);
  if (got.error || !expectedTyped(transport, line, true).readsBody) return;
  const Bytes written = writeBody("Map", got.value);
  FUZZ_CHECK(
      written.size() <= body.size() &&
          Bytes(body.begin(), body.begin() + written.size()) == written,
      "Map: the written map is not the bytes read: " + nbfuzz::hex(written.data(), written.size()));
}

void decodeResultless(const error_code& transport, const std::string& line, const Bytes& body) {
  const CorvantaHttpsRequest request("DELETE", "/corvanta/anything");
  CorvantaHttpsResponse response;
  response.setStatus(line);
  response.setBody(body);
  int calls = 0;
  error_code got;
  response_handler_<Void>::handle(
      [&](const error_code& e) {
        ++calls;
        got = e;
      },
      transport, request, response);
  FUZZ_CHECK(calls == 1, "a request without a result called back " + std::to_string(calls));
  const error_code expected = expectedResultless(transport, line);
  FUZZ_CHECK(got == expected, "a request without a result: status \"" + line + "\" gave " +
                                  got.message() + ", not " + expected.message());
}

// ---- the response head ------------------------------------------------------

struct Head {
  bool failed = false;
  std::string statusLine;
  std::vector<std::string> headerLines;
  std::size_t blocks = 0;
};

// The head as cutting the whole stream at once gives it.
Head headAtOnce(const std::string& stream, std::size_t limit) {
  static const std::string kBlockEnd("\r\n\r\n");
  Head head;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = stream.find(kBlockEnd, start);
    if (at == std::string::npos) break;
    if (at - start + kBlockEnd.size() > limit) {
      head.failed = true;
      return head;
    }
    const std::string block = stream.substr(start, at - start);
    std::size_t from = 0;
    bool first = true;
    while (from < block.size()) {
      std::size_t end = block.find("\r\n", from);
      if (end == std::string::npos) end = block.size();
      const std::string line = block.substr(from, end - from);
      if (first && line.compare(0, 5, "HTTP/") == 0) {
        head.statusLine = line;
      } else {
        head.headerLines.push_back(line);
      }
      first = false;
      from = end + 2;
    }
    ++head.blocks;
    start = at + kBlockEnd.size();
  }
  if (stream.size() - start > limit) head.failed = true;
  return head;
}

void checkHead(const std::string& stream, std::uint8_t choice) {
  const std::size_t limit = choice < 16
                                ? nubo::system::util::HttpsResponseHead::kDefaultMaxBlockBytes
                                : static_cast<std::size_t>(choice >> 4) * 16u;
  nubo::system::util::HttpsResponseHead head(limit);
  nbfuzz::Choices pieces(choice);
  std::size_t pos = 0;
  bool accepted = true;
  while (pos < stream.size()) {
    std::size_t piece = stream.size() - pos;
    if (choice >= 16) {
      const std::size_t pick = pieces.upTo(choice);
      if (pick < piece) piece = pick;
    }
    const bool took = head.append(stream.data() + pos, piece);
    FUZZ_CHECK(took == !head.failed(), "append's result is not the head's state");
    FUZZ_CHECK(accepted || !took, "a failed head took more bytes");
    accepted = took;
    pos += piece;
  }
  const Head expected = headAtOnce(stream, limit);
  FUZZ_CHECK(head.failed() == expected.failed, expected.failed
                                                   ? "a block beyond the limit was taken"
                                                   : "a head within the limit failed");
  FUZZ_CHECK(head.blocks() == expected.blocks, "head: " + std::to_string(head.blocks()) +
                                                   " blocks, cutting at once gives " +
                                                   std::to_string(expected.blocks));
  FUZZ_CHECK(head.statusLine() == expected.statusLine, "head: status line \"" + head.statusLine() +
                                                           "\", cutting at once gives \"" +
                                                           expected.statusLine + "\"");
  FUZZ_CHECK(head.headerLines() == expected.headerLines,
             "head: the header lines differ from cutting at once");
  if (head.failed()) FUZZ_CHECK(!head.partial(), "a failed head holds bytes");
}

#define NBFUZZ_DECODE(...) decodeAs<__VA_ARGS__>(#__VA_ARGS__, transport, line, body, document)

void decodeAsEveryResultType(const error_code& transport, const std::string& line,
                             const Bytes& body) {
  // The product parses with its value limit (lowered at start-up): a body
  // beyond it counts as no JSON.
  Json::Value parsed;
  const char* text = reinterpret_cast<const char*>(body.data());
  const Json::Value* document =
      !body.empty() && nbfuzz::modelWireJson(text, text + body.size(), parsed) ? &parsed : nullptr;
  decodeResultless(transport, line, body);
  decodeAsMap(transport, line, body);
  NBFUZZ_DECODE(bool);
  NBFUZZ_DECODE(int);
  NBFUZZ_DECODE(float);
  NBFUZZ_DECODE(std::string);
  NBFUZZ_DECODE(Json::Value);
  NBFUZZ_DECODE(sr::LidarAutoTweakRequestResult);
  NBFUZZ_DECODE(sr::LidarAutoTweakStatus);
  NBFUZZ_DECODE(nubo::core::ActionStatus);
  NBFUZZ_DECODE(nubo::core::Location);
  NBFUZZ_DECODE(nubo::core::Pose);
  NBFUZZ_DECODE(HomePose);
  NBFUZZ_DECODE(Rectangle);
  NBFUZZ_DECODE(lp::AuxLocalizationStatus);
  NBFUZZ_DECODE(lp::PointPDF);
  NBFUZZ_DECODE(sr::PowerStatus);
  NBFUZZ_DECODE(sr::LaserScan);
  NBFUZZ_DECODE(sr::DeviceInfo);
  NBFUZZ_DECODE(sr::BaseHealthInfo);
  NBFUZZ_DECODE(sr::NetworkStatus);
  NBFUZZ_DECODE(mp::RemotePathFinderResult);
  NBFUZZ_DECODE(po::MoveActionInfo);
  NBFUZZ_DECODE(po::UpdateInfo);
  NBFUZZ_DECODE(po::UpdateProgress);
  NBFUZZ_DECODE(ro::ResponseUserDefinedObject);
  NBFUZZ_DECODE(mp::Path);
  NBFUZZ_DECODE(po::CorvantaTavVersionInfo);
  NBFUZZ_DECODE(is::ImpactSensorValue);
  NBFUZZ_DECODE(Readings);
  NBFUZZ_DECODE(po::ScheduledTask);
  NBFUZZ_DECODE(std::vector<nubo::core::Line>);
  NBFUZZ_DECODE(std::vector<po::ScheduledTask>);
  NBFUZZ_DECODE(std::vector<is::ImpactSensorValue>);
  NBFUZZ_DECODE(std::vector<nubo::core::DisabledSensorMaskData>);
  NBFUZZ_DECODE(std::vector<sr::OperationAuditLog>);
  NBFUZZ_DECODE(std::vector<is::ImpactSensorInfo>);
  NBFUZZ_DECODE(std::vector<nubo::features::Region>);
  NBFUZZ_DECODE(std::vector<nubo::core::SensorBriefInfo>);
}

#undef NBFUZZ_DECODE

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nubo::system::serialization::json::setJsonValueLimit(nbfuzz::kFuzzJsonValueLimit);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const nbfuzz::AllocationLimit allocations(size);
  nbfuzz::Input input(data, size);
  const std::uint8_t choice = input.byte();
  const error_code transport =
      (choice % 16) == 15 ? error_code(ECONNRESET, boost::system::system_category()) : error_code();
  const std::string rest = input.restAsString();
  const std::size_t lf = rest.find('\n');
  const std::size_t lineLength = lf == std::string::npos ? rest.size() : lf + 1;
  const std::string line = rest.substr(0, lineLength);
  const Bytes body(rest.begin() + static_cast<std::ptrdiff_t>(lineLength), rest.end());
  checkHead(rest, choice);
  decodeAsEveryResultType(transport, line, body);
  return 0;
}
