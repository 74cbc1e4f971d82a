// The controller connection's receive path without a socket: the byte stream
// is cut into frames by CorvantaTcpFrameBuffer (in chunks whose sizes the
// input chooses), each frame is parsed as the connection parses it, read as a
// reply envelope ("request_id", "result"), given its result code, and its
// body is decoded as every result type a transport operation can ask for.
//
// Each frame is parsed as the connection parses it (json::parseJson, with
// its value limit lowered to nbfuzz::kFuzzJsonValueLimit so that small
// inputs reach it); a frame beyond the limit is not parsed, and the request
// its text names is completed instead.
//
// Every accepted reply is matched against a pending table of eight requests,
// as the connection matches it: identifiers from 0 to 127, or across the wrap
// at 2^32, half of them written at once and half when the first frame
// arrives, expiring a few frames after they were written.
//
// Input: one byte seeding the chunk sizes (0: the whole stream in one
// receive) and the pending table, one byte choosing the frame limit (0: the
// connection's default, else that many times 4 bytes), then the byte stream.
//
// Properties:
// - cutting in chunks gives the frames that cutting the whole stream at once
//   gives, up to the first frame beyond the limit; the cutter refuses the
//   stream exactly when such a frame exists, and never buffers more than the
//   limit plus a partial terminator;
// - the value count of a frame is never below the values the reader builds
//   for it; the parse gives the reader's document exactly for the frames
//   within the limit, and reading the id of a refused frame finds a plain
//   unsigned top-level "request_id" (unless an escape may spell its name);
// - nothing on the path throws: not the envelope reader, not the result code,
//   not a decoder (a body that does not decode is error 9, parse invalid);
// - an envelope read back from its own written form, or from its compact
//   text, is the same envelope; a reply with a plain unsigned 32-bit
//   "request_id" and a "result" is never dropped;
// - the result code is the one the protocol's rule gives ("code" and
//   "codestr");
// - a reply takes its request out of the pending table exactly when that
//   request is pending (not answered before, not expired); requests expire
//   exactly when written the expiry before, and the table is swept only when
//   one may have expired; every request leaves the table exactly once;
// - every completion calls its callback exactly once, with the connection's
//   error unchanged (and the body left unread) or with success or parse
//   invalid;
// - the request form (the other direction of the same protocol, which a
//   peer speaking to the library reads) fails only with std::runtime_error
//   and reads back its own writing.

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/system/error_code.hpp>
#include <json/json.h>

#include "core/error_code.h"
#include "fuzz_support.h"
#include "json_support.h"
#include "nubo/robot_platforms/tcp/corvanta_async_client.h"
#include "nubo/robot_platforms/tcp/corvanta_tcp_connection.h"
#include "nubo/robot_platforms/tcp/corvanta_tcp_frame_buffer.h"
#include "nubo/robot_platforms/tcp/corvanta_tcp_message.h"
#include "nubo/robot_platforms/tcp/corvanta_tcp_pending_table.h"
#include "nubo/robot_platforms/tcp/response_handler.h"
#include "system/serialization/json/json_helpers.h"

namespace {

using boost::system::error_code;
using nubo::robot_platforms::detail::CorvantaTcpConnection;
using nubo::robot_platforms::detail::CorvantaTcpFrameBuffer;
using nubo::robot_platforms::detail::CorvantaTcpPendingTable;
using nubo::robot_platforms::detail::CorvantaTcpRequest;
using nubo::robot_platforms::detail::CorvantaTcpResponse;
using nubo::robot_platforms::tcp_handle::detail::response_handler_;
using nubo::system::util::Void;
namespace json = nubo::system::serialization::json;
namespace corvanta = nubo::robot_platforms::corvanta;
namespace lp = nubo::features::location_provider;
namespace mp = nubo::features::motion_planner;
namespace sr = nubo::features::system_resource;
namespace is = nubo::features::impact_sensor;
namespace po = nubo::robot_platforms::detail::objects;
namespace ro = nubo::robot_platforms::objects;

typedef boost::shared_ptr<CorvantaTcpResponse> ResponsePtr;
typedef json::Serializer<ResponsePtr> EnvelopeForm;
typedef boost::shared_ptr<CorvantaTcpRequest> RequestPtr;
typedef json::Serializer<RequestPtr> RequestForm;
typedef nubo::core::detail::_Rectangle<Eigen::Matrix<float, 2, 1, 0, 2, 1> > Rectangle;

const std::string kTerminator("\r\n\r\n");

// The frames of the whole stream cut at once: every text before a
// terminator, and the unterminated rest.
struct Cut {
  std::vector<std::string> frames;
  std::string tail;
};

Cut cutAtOnce(const std::string& stream) {
  Cut cut;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = stream.find(kTerminator, start);
    if (at == std::string::npos) break;
    cut.frames.push_back(stream.substr(start, at - start));
    start = at + kTerminator.size();
  }
  cut.tail = stream.substr(start);
  return cut;
}

void checkCutting(const std::string& stream, std::uint8_t splitSeed, std::size_t limit,
                  std::vector<std::string>& frames) {
  CorvantaTcpFrameBuffer buffer;
  bool refused = false;
  nbfuzz::Choices choices(splitSeed);
  const std::uint8_t* const data = reinterpret_cast<const std::uint8_t*>(stream.data());
  std::size_t pos = 0;
  while (pos < stream.size()) {
    std::size_t chunk = stream.size() - pos;
    if (splitSeed != 0) {
      const std::size_t pick = choices.upTo(splitSeed);
      if (pick < chunk) chunk = pick;
    }
    if (!buffer.append(data + pos, chunk, limit, frames)) {
      refused = true;
      break;
    }
    pos += chunk;
    FUZZ_CHECK(buffer.buffered() <= limit + kTerminator.size() - 1,
               "the cutter holds more than the frame limit and a partial terminator");
  }

  const Cut whole = cutAtOnce(stream);
  FUZZ_CHECK(frames.size() <= whole.frames.size(), "more frames than the stream holds");
  for (std::size_t i = 0; i < frames.size(); ++i) {
    FUZZ_CHECK(frames[i] == whole.frames[i], "frame " + std::to_string(i) + " differs");
    FUZZ_CHECK(frames[i].size() <= limit, "a frame beyond the limit was delivered");
  }
  const std::size_t next = frames.size();
  const std::size_t nextLength =
      next < whole.frames.size() ? whole.frames[next].size() : whole.tail.size();
  if (refused) {
    FUZZ_CHECK(nextLength > limit, "refused a stream whose next frame fits the limit");
    FUZZ_CHECK(buffer.buffered() == 0, "a refused stream left bytes buffered");
  } else {
    FUZZ_CHECK(frames.size() == whole.frames.size(), "a complete frame was not delivered");
    FUZZ_CHECK(buffer.buffered() == whole.tail.size(), "the unterminated rest is not buffered");
    for (const std::string& frame : whole.frames) {
      FUZZ_CHECK(frame.size() <= limit, "accepted a frame beyond the limit");
    }
  }
}

// The envelope reader keeps "result" as it stands and reads back its own
// writing, and its compact text, as the same envelope.
void checkEnvelope(const Json::Value& reply, const ResponsePtr& response) {
  FUZZ_CHECK(reply.isObject(), "an envelope was read from a reply that is not an object");
  FUZZ_CHECK(!response->getBody().isNull(), "an envelope with a null result was accepted");
  FUZZ_CHECK(nbfuzz::sameJson(response->getBody(), reply["result"]),
             "the envelope's body is not the reply's result");

  const Json::Value written = EnvelopeForm::serialize(response);
  ResponsePtr again;
  try {
    again = EnvelopeForm::deserialize(written);
  } catch (...) {
    nbfuzz::fail(__FILE__, __LINE__,
                 "reading a written envelope threw " + nbfuzz::describeCurrentException());
  }
  FUZZ_CHECK(again, "a written envelope does not read back");
  FUZZ_CHECK(again->getRequestId() == response->getRequestId(), "request id changed");
  FUZZ_CHECK(nbfuzz::sameJson(again->getBody(), response->getBody()), "body changed");

  const std::string text = nbfuzz::compactText(written);
  Json::Value parsed;
  FUZZ_CHECK(nbfuzz::parseWireJson(text.data(), text.data() + text.size(), parsed),
             "the compact text of an envelope does not parse: " + text);
  const ResponsePtr fromText = EnvelopeForm::deserialize(parsed);
  FUZZ_CHECK(fromText && fromText->getRequestId() == response->getRequestId(),
             "the compact text of an envelope reads back otherwise: " + text);
}

// A reply whose "request_id" is a plain unsigned 32-bit number and whose
// "result" is not null must be accepted.
void checkAccepted(const Json::Value& reply, const ResponsePtr& response) {
  if (!reply.isObject()) return;
  const Json::Value* id = nbfuzz::findMember(reply, "request_id");
  const Json::Value* result = nbfuzz::findMember(reply, "result");
  if (id == nullptr || result == nullptr || result->isNull()) return;
  if (!id->isIntegral() || !id->isUInt()) return;
  FUZZ_CHECK(response, "a reply with a valid id and a result was dropped");
  FUZZ_CHECK(response->getRequestId() == id->asUInt(), "the request id was read wrongly");
}

// The result code as the protocol states it: 0 unless the body is an object
// with "codestr" and a "code" that converts to the unsigned 0 (null, false,
// 0, a real from 0 up to 1); then "codestr" read as a string names it.
int protocolResultCode(const Json::Value& body) {
  const Json::Value* code = nbfuzz::findMember(body, "code");
  const Json::Value* name = nbfuzz::findMember(body, "codestr");
  if (code == nullptr || name == nullptr) return 0;
  bool zero = false;
  switch (code->type()) {
    case Json::nullValue:
      zero = true;
      break;
    case Json::booleanValue:
      zero = !code->asBool();
      break;
    case Json::intValue:
      zero = code->asInt64() == 0;
      break;
    case Json::uintValue:
      zero = code->asUInt64() == 0;
      break;
    case Json::realValue:
      zero = code->asDouble() >= 0.0 && code->asDouble() < 1.0;
      break;
    default:
      zero = false;
  }
  if (!zero) return 0;
  std::string text;
  if (name->isString()) {
    text = name->asString();
  } else if (name->isBool()) {
    text = name->asBool() ? "true" : "false";
  } else if (!name->isNull()) {
    return -1;  // not readable as text
  }
  static const std::map<std::string, corvanta::Error> kNames = {
      {"unauthorized", corvanta::Error::UnauthorizedRequest},
      {"path_find_fail", corvanta::Error::PathFindFail},
      {"unsupported_command", corvanta::Error::UnsupportedCommand},
      {"invalid_arguments", corvanta::Error::InvalidArguments},
      {"out_of_resource", corvanta::Error::OutOfResource},
      {"operation_fail", corvanta::Error::OperationFail},
  };
  if (text == "done") return 0;
  const auto found = kNames.find(text);
  return found == kNames.end() ? -1 : static_cast<int>(found->second);
}

int checkedResultCode(const Json::Value& body) {
  int code = 0;
  try {
    code = CorvantaTcpConnection::resultCode(body);
  } catch (...) {
    nbfuzz::fail(__FILE__, __LINE__, "the result code threw " + nbfuzz::describeCurrentException());
  }
  switch (code) {
    case 0:
    case -1:
    case static_cast<int>(corvanta::Error::UnauthorizedRequest):
    case static_cast<int>(corvanta::Error::PathFindFail):
    case static_cast<int>(corvanta::Error::UnsupportedCommand):
    case static_cast<int>(corvanta::Error::InvalidArguments):
    case static_cast<int>(corvanta::Error::OutOfResource):
    case static_cast<int>(corvanta::Error::OperationFail):
      break;
    default:
      nbfuzz::fail(__FILE__, __LINE__, "an unknown result code " + std::to_string(code));
  }
  FUZZ_CHECK(code == protocolResultCode(body),
             "result code " + std::to_string(code) + ", the protocol gives " +
                 std::to_string(protocolResultCode(body)) + " for " + nbfuzz::compactText(body));
  return code;
}

template <class T>
void decodeAs(const char* name, const error_code& error, const CorvantaTcpResponse& response) {
  const CorvantaTcpRequest request("command");
  int calls = 0;
  error_code delivered;
  try {
    response_handler_<T>::handle(
        [&](const error_code& e, T) {
          ++calls;
          delivered = e;
        },
        error, request, response);
  } catch (...) {
    nbfuzz::fail(
        __FILE__, __LINE__,
        std::string("decoding as ") + name + " threw " + nbfuzz::describeCurrentException());
  }
  FUZZ_CHECK(calls == 1, std::string("decoding as ") + name + " called back " +
                             std::to_string(calls) + " times");
  if (error) {
    FUZZ_CHECK(delivered == error, std::string(name) + ": the connection's error was replaced");
  } else {
    FUZZ_CHECK(!delivered || delivered == corvanta::Error::ParseInvalid,
               std::string(name) +
                   ": a decoding failure other than parse invalid: " + delivered.message());
  }
}

void decodeAsVoid(const error_code& error, const CorvantaTcpResponse& response) {
  const CorvantaTcpRequest request("command");
  int calls = 0;
  error_code delivered;
  response_handler_<Void>::handle(
      [&](const error_code& e) {
        ++calls;
        delivered = e;
      },
      error, request, response);
  FUZZ_CHECK(calls == 1 && delivered == error, "a request without a result completed wrongly");
}

#define NBFUZZ_DECODE(...) decodeAs<__VA_ARGS__>(#__VA_ARGS__, error, response)

// Every result type of the transport interface.
void decodeAsEveryResultType(const error_code& error, const CorvantaTcpResponse& response) {
  decodeAsVoid(error, response);
  NBFUZZ_DECODE(bool);
  NBFUZZ_DECODE(int);
  NBFUZZ_DECODE(unsigned int);
  NBFUZZ_DECODE(float);
  NBFUZZ_DECODE(std::string);
  NBFUZZ_DECODE(Json::Value);
  NBFUZZ_DECODE(nubo::core::Pose);
  NBFUZZ_DECODE(boost::optional<nubo::core::Pose>);
  NBFUZZ_DECODE(nubo::core::Location);
  NBFUZZ_DECODE(nubo::core::ActionStatus);
  NBFUZZ_DECODE(Rectangle);
  NBFUZZ_DECODE(std::vector<nubo::core::Line>);
  NBFUZZ_DECODE(std::vector<nubo::core::SensorBriefInfo>);
  NBFUZZ_DECODE(std::vector<nubo::core::DisabledSensorMaskData>);
  NBFUZZ_DECODE(po::MoveActionInfo);
  NBFUZZ_DECODE(po::UpdateProgress);
  NBFUZZ_DECODE(po::UpdateInfo);
  NBFUZZ_DECODE(po::SystemResourceInfo);
  NBFUZZ_DECODE(po::CorvantaTavVersionInfo);
  NBFUZZ_DECODE(ro::ResponseUserDefinedObject);
  NBFUZZ_DECODE(mp::Path);
  NBFUZZ_DECODE(mp::RemotePathFinderResult);
  NBFUZZ_DECODE(std::vector<nubo::features::Region>);
  NBFUZZ_DECODE(lp::PointPDF);
  NBFUZZ_DECODE(lp::Map);
  NBFUZZ_DECODE(lp::AuxLocalizationStatus);
  NBFUZZ_DECODE(sr::PowerStatus);
  NBFUZZ_DECODE(sr::NetworkStatus);
  NBFUZZ_DECODE(sr::LidarAutoTweakStatus);
  NBFUZZ_DECODE(sr::LidarAutoTweakRequestResult);
  NBFUZZ_DECODE(sr::LaserScan);
  NBFUZZ_DECODE(sr::DeviceInfo);
  NBFUZZ_DECODE(sr::BaseHealthInfo);
  NBFUZZ_DECODE(std::vector<sr::OperationAuditLog>);
  NBFUZZ_DECODE(is::ImpactSensorValue);
  NBFUZZ_DECODE(std::vector<is::ImpactSensorValue>);
  NBFUZZ_DECODE(std::vector<is::ImpactSensorInfo>);
  NBFUZZ_DECODE(std::map<int, is::ImpactSensorValue>);
}

#undef NBFUZZ_DECODE

void checkRequestForm(const Json::Value& frame) {
  RequestPtr request;
  try {
    request = RequestForm::deserialize(frame);
  } catch (const std::runtime_error&) {
    return;
  } catch (...) {
    nbfuzz::fail(__FILE__, __LINE__,
                 "reading a request threw " + nbfuzz::describeCurrentException());
  }
  FUZZ_CHECK(request, "the request form read no request and threw nothing");
  const RequestPtr again = RequestForm::deserialize(RequestForm::serialize(request));
  FUZZ_CHECK(again && again->getCommand() == request->getCommand() &&
                 nbfuzz::sameJson(again->getArguments(), request->getArguments()),
             "a request does not read back from its own writing");
}

// The pending table of the connection, with a model of what it must hold.
class Matching {
public:
  explicit Matching(std::uint8_t seed)
      : firstId_(seed >= 128 ? 0xFFFFFFFCu : seed),
        expiry_(1 + seed % 8),
        table_(firstId_, expiry_),
        now_(0) {
    for (std::uint32_t i = 0; i < kRequests; ++i) {
      CorvantaTcpPendingTable::Context context;
      context.request = boost::make_shared<CorvantaTcpRequest>("command");
      const bool sent = i % 2 == 0;
      const std::uint32_t id = table_.add(context, sent, now_);
      FUZZ_CHECK(id == firstId_ + i, "identifiers do not count up from the first one");
      if (sent) {
        written_[id] = now_;
      } else {
        unsent_.insert(id);
      }
    }
  }

  // A frame arrives: the clock moves on, the unsent requests are written with
  // the first frame, and expired requests are swept.
  void nextFrame() {
    ++now_;
    if (now_ == 1) {
      std::vector<CorvantaTcpPendingTable::Written> written;
      table_.markAllSent(now_, written);
      std::set<std::uint32_t> ids;
      for (const CorvantaTcpPendingTable::Written& w : written) {
        FUZZ_CHECK(w.second, "a written request without its request");
        ids.insert(w.first);
      }
      FUZZ_CHECK(ids == unsent_ && ids.size() == written.size(),
                 "markAllSent did not write exactly the unsent requests");
      for (std::uint32_t id : unsent_) written_[id] = now_;
      unsent_.clear();
    }
    std::set<std::uint32_t> due;
    for (const auto& request : written_) {
      if (request.second + expiry_ <= now_) due.insert(request.first);
    }
    if (!table_.sweepDue(now_)) {
      FUZZ_CHECK(due.empty(), "a request expired while no sweep was due");
      return;
    }
    std::vector<CorvantaTcpPendingTable::Context> expired;
    table_.takeExpired(now_, expired);
    std::set<std::uint32_t> ids;
    for (const CorvantaTcpPendingTable::Context& context : expired) ids.insert(context.requestId);
    FUZZ_CHECK(ids == due && ids.size() == expired.size(),
               "the sweep did not take exactly the expired requests");
    for (std::uint32_t id : ids) written_.erase(id);
  }

  void reply(std::uint32_t id) {
    CorvantaTcpPendingTable::Context context;
    const bool taken = table_.take(id, context);
    const bool pending = written_.count(id) + unsent_.count(id) > 0;
    FUZZ_CHECK(taken == pending, "reply " + std::to_string(id) +
                                     (taken ? " took a request that is not pending"
                                            : " did not take its pending request"));
    if (!taken) return;
    FUZZ_CHECK(context.requestId == id && context.request,
               "a reply took another request than its own");
    written_.erase(id);
    unsent_.erase(id);
  }

  void finish() {
    std::vector<CorvantaTcpPendingTable::Context> rest;
    table_.takeAll(rest);
    std::set<std::uint32_t> ids;
    for (const CorvantaTcpPendingTable::Context& context : rest) ids.insert(context.requestId);
    std::set<std::uint32_t> pending(unsent_);
    for (const auto& request : written_) pending.insert(request.first);
    FUZZ_CHECK(ids == pending && ids.size() == rest.size(),
               "the table did not hold exactly the requests still pending");
    FUZZ_CHECK(table_.size() == 0, "requests left in the table after takeAll");
  }

private:
  static const std::uint32_t kRequests = 8;
  const std::uint32_t firstId_;
  const std::uint64_t expiry_;
  CorvantaTcpPendingTable table_;
  std::uint64_t now_;
  std::map<std::uint32_t, std::uint64_t> written_;  // pending and written, with the time
  std::set<std::uint32_t> unsent_;                  // pending, not yet written
};

// A frame of more values than the parse takes: the request its text names
// is taken out and completed (with parse invalid), as the connection does.
void handleRefused(const std::string& frame, const Json::Value* document, Matching& matching) {
  unsigned int id = 0;
  bool named = false;
  try {
    named = nubo::robot_platforms::detail::readRequestIdOfText(frame, id);
  } catch (...) {
    nbfuzz::fail(__FILE__, __LINE__,
                 "reading the id of a refused reply threw " + nbfuzz::describeCurrentException());
  }
  // A plain unsigned "request_id" of a document read whole is found, unless
  // an escape may spell a name.
  const Json::Value* member =
      document == nullptr ? nullptr : nbfuzz::findMember(*document, "request_id");
  if (member != nullptr && member->isIntegral() && member->isUInt() &&
      frame.find('\\') == std::string::npos) {
    FUZZ_CHECK(named && id == member->asUInt(), "the id of a refused reply was not read");
  }
  if (named) matching.reply(id);
}

void handleFrame(const std::string& frame, Matching& matching) {
  matching.nextFrame();
  const char* const begin = frame.data();
  const char* const end = begin + frame.size();
  Json::Value document;
  const bool modelled = nbfuzz::modelWireJson(begin, end, document);
  Json::Value reply;
  const bool parsed = json::parseJson(begin, end, reply);
  FUZZ_CHECK(parsed == modelled, parsed ? "a frame beyond the limit or no JSON was parsed"
                                        : "a frame within the limit was not parsed");
  if (!parsed) {
    if (!json::withinJsonValueLimit(begin, end)) {
      Json::Value readable;
      const bool read = nbfuzz::parseWireJson(begin, end, readable);
      handleRefused(frame, read ? &readable : nullptr, matching);
    }
    return;
  }
  FUZZ_CHECK(nbfuzz::sameJson(reply, document), "the parse gave another document than the reader");
  checkRequestForm(reply);

  ResponsePtr response;
  try {
    response = EnvelopeForm::deserialize(reply);
  } catch (...) {
    nbfuzz::fail(__FILE__, __LINE__,
                 "reading the envelope threw " + nbfuzz::describeCurrentException());
  }
  checkAccepted(reply, response);
  if (!response) return;
  checkEnvelope(reply, response);
  matching.reply(response->getRequestId());

  const int code = checkedResultCode(response->getBody());
  const error_code error(code, corvanta::error_category());
  decodeAsEveryResultType(error, *response);
  // The same body after a failure of the connection: delivered unread.
  if (!error) decodeAsEveryResultType(make_error_code(corvanta::Error::ConnectionLost), *response);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  json::setJsonValueLimit(nbfuzz::kFuzzJsonValueLimit);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const nbfuzz::AllocationLimit allocations(size);
  nbfuzz::Input input(data, size);
  const std::uint8_t splitSeed = input.byte();
  const std::uint8_t limitChoice = input.byte();
  const std::size_t limit = limitChoice == 0 ? CorvantaTcpConnection::kDefaultMaxFrameSize
                                             : static_cast<std::size_t>(limitChoice) * 4u;
  const std::string stream = input.restAsString();

  std::vector<std::string> frames;
  checkCutting(stream, splitSeed, limit, frames);
  Matching matching(splitSeed);
  for (const std::string& frame : frames) handleFrame(frame, matching);
  matching.finish();
  return 0;
}
