/*
 * Carries a request or reply as a plain value and converts it to and from JSON. Both ways of
 * reading a reply's identifier, from a parsed envelope and from raw text, end in the same check,
 * so they accept the same identifiers. The serializers at the end build on these classes, and
 * reading a reply goes through the envelope check before a response object is allocated. Nothing
 * here locks, so an object shared between threads needs its protection from the caller.
 */
#include "nubo/robot_platforms/tcp/corvanta_tcp_message.h"

#include <exception>
#include <utility>

#include <boost/make_shared.hpp>

#include "system/serialization/json/json_convert.h"
#include "system/serialization/json/json_helpers.h"

namespace nubo { namespace robot_platforms { namespace detail {

CorvantaTcpRequest::CorvantaTcpRequest(const std::string& command) : command_(command) {}

std::string CorvantaTcpRequest::getCommand() const { return command_; }

// The reference points into the request itself: changes through it alter what is later serialized,
// and it must not outlive the request.
Json::Value& CorvantaTcpRequest::getArguments() { return arguments_; }

const Json::Value& CorvantaTcpRequest::getArguments() const { return arguments_; }

void CorvantaTcpRequest::setArguments(const Json::Value& arguments) { arguments_ = arguments; }

CorvantaTcpResponse::CorvantaTcpResponse() : requestId_(0) {}

unsigned int CorvantaTcpResponse::getRequestId() const { return requestId_; }

void CorvantaTcpResponse::setRequestId(unsigned int requestId) { requestId_ = requestId; }

const Json::Value& CorvantaTcpResponse::getBody() const { return body_; }

void CorvantaTcpResponse::setBody(const Json::Value& body) { body_ = body; }

void CorvantaTcpResponse::setBody(Json::Value&& body) { body_ = std::move(body); }

namespace {

namespace json = nubo::system::serialization::json;

// The identifier of a reply: a boolean (0 or 1) or a number from 0 to
// 4294967295, a real being truncated. False for anything else.
bool readRequestId(const Json::Value& value, unsigned int& id) {
  switch (value.type()) {
    case Json::booleanValue:
    case Json::intValue:
    case Json::uintValue:
      break;
    case Json::realValue: {
      const double real = json::toDouble(value);
      // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
      // The range is tested before truncation: 7.9 is read as 7, but -0.5 and 4294967295.5 are
      // refused.
      if (!(real >= 0.0 && real <= 4294967295.0)) return false;
      break;
    }
    default:
      return false;
  }
  // Integers arrive here without a range check, so a conversion that throws is what turns one
  // away. The identifier is assigned only after the conversion succeeds; on false the caller's
  // variable keeps its old value.
  try {
    id = json::toUInt(value);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

const char* const kRequestIdMember = "request_id";

}  // namespace

bool readRequestIdOfText(const std::string& frame, unsigned int& requestId) {
  const char* valueBegin = nullptr;
  const char* valueEnd = nullptr;
  if (!json::findTopLevelMember(frame.data(), frame.data() + frame.size(), kRequestIdMember,
                                valueBegin, valueEnd)) {
    return false;
  }
  Json::Value id;
  // Only the member's own characters are parsed, so a huge "result" beside it builds no JSON tree.
  return json::parseJson(valueBegin, valueEnd, id) && readRequestId(id, requestId);
}

bool readResponseEnvelope(const Json::Value& value, unsigned int& requestId) {
  if (!value.isObject()) return false;
  const Json::Value& id = json::member(value, kRequestIdMember);
  const Json::Value& result = json::member(value, "result");
  // Only the null type is refused: a "result" of false, 0 or {} still makes a valid reply.
  if (id.isNull() || result.isNull()) return false;
  return readRequestId(id, requestId);
}

}}}  // namespace nubo::robot_platforms::detail

namespace nubo { namespace system { namespace serialization { namespace json {

Json::Value Serializer<boost::shared_ptr<robot_platforms::detail::CorvantaTcpRequest> >::serialize(
    const boost::shared_ptr<robot_platforms::detail::CorvantaTcpRequest>& request) {
  Json::Value value;
  // An empty pointer becomes JSON null, not an object with empty members.
  if (!request) return value;
  value["command"] = request->getCommand();
  value["args"] = request->getArguments();
  return value;
}

boost::shared_ptr<robot_platforms::detail::CorvantaTcpRequest>
Serializer<boost::shared_ptr<robot_platforms::detail::CorvantaTcpRequest> >::deserialize(
    const Json::Value& value) {
  boost::shared_ptr<robot_platforms::detail::CorvantaTcpRequest> request =
      boost::make_shared<robot_platforms::detail::CorvantaTcpRequest>(
          toString(member(value, "command")));
  request->setArguments(member(value, "args"));
  return request;
}

Json::Value Serializer<boost::shared_ptr<robot_platforms::detail::CorvantaTcpResponse> >::serialize(
    const boost::shared_ptr<robot_platforms::detail::CorvantaTcpResponse>& response) {
  Json::Value value;
  if (!response) return value;
  value["request_id"] = Json::Value(static_cast<Json::UInt>(response->getRequestId()));
  // A null body is written as it is, but deserialize refuses that form, so such a response does
  // not survive a round trip.
  value["result"] = response->getBody();
  return value;
}

boost::shared_ptr<robot_platforms::detail::CorvantaTcpResponse>
Serializer<boost::shared_ptr<robot_platforms::detail::CorvantaTcpResponse> >::deserialize(
    const Json::Value& value) {
  boost::shared_ptr<robot_platforms::detail::CorvantaTcpResponse> none;
  unsigned int requestId = 0;
  if (!robot_platforms::detail::readResponseEnvelope(value, requestId)) return none;
  boost::shared_ptr<robot_platforms::detail::CorvantaTcpResponse> response =
      boost::make_shared<robot_platforms::detail::CorvantaTcpResponse>();
  response->setRequestId(requestId);
  response->setBody(member(value, "result"));
  return response;
}

}}}}  // namespace nubo::system::serialization::json
