#ifndef NUBO_ROBOT_PLATFORMS_TCP_CORVANTA_TCP_MESSAGE_H
#define NUBO_ROBOT_PLATFORMS_TCP_CORVANTA_TCP_MESSAGE_H

#include <string>

#include <boost/shared_ptr.hpp>
#include <json/json.h>

#include "system/serialization/json/serializer.h"

namespace nubo { namespace robot_platforms { namespace detail {

// One controller request: a command name and its JSON arguments (null when
// the command takes none). The connection adds the request identifier when
// it writes the request.
class CorvantaTcpRequest {
public:
  explicit CorvantaTcpRequest(const std::string& command);

  std::string getCommand() const;
  Json::Value& getArguments();
  const Json::Value& getArguments() const;
  void setArguments(const Json::Value& arguments);

private:
  std::string command_;
  Json::Value arguments_;
};

// One controller reply: the identifier of the request it answers and the
// reply's "result" (null when a request ended without a reply).
class CorvantaTcpResponse {
public:
  CorvantaTcpResponse();

  unsigned int getRequestId() const;
  void setRequestId(unsigned int requestId);
  const Json::Value& getBody() const;
  void setBody(const Json::Value& body);
  void setBody(Json::Value&& body);

private:
  unsigned int requestId_;
  Json::Value body_;
};

// Whether `value` is a well-formed reply envelope (see the response form
// below), and its identifier.
bool readResponseEnvelope(const Json::Value& value, unsigned int& requestId);

// The identifier of a reply read from its text without parsing it whole (a
// reply refused for what parsing it would cost): the top-level "request_id"
// member, read as the envelope reads it. False when the text has no such
// member or it is no identifier.
bool readRequestIdOfText(const std::string& frame, unsigned int& requestId);

}}}  // namespace nubo::robot_platforms::detail

namespace nubo { namespace system { namespace serialization { namespace json {

// {"command": name, "args": arguments}. Reading takes "command" as a string
// (std::runtime_error when it is not one) and "args" as it is.
template <>
struct Serializer<boost::shared_ptr<robot_platforms::detail::CorvantaTcpRequest> > {
  static Json::Value serialize(
      const boost::shared_ptr<robot_platforms::detail::CorvantaTcpRequest>& request);
  static boost::shared_ptr<robot_platforms::detail::CorvantaTcpRequest> deserialize(
      const Json::Value& value);
};

// {"request_id": identifier, "result": body}. Reading gives an empty pointer
// for anything but an object whose "request_id" is a number from 0 to
// 4294967295 (a real is truncated) or a boolean and whose "result" is present
// and not null.
template <>
struct Serializer<boost::shared_ptr<robot_platforms::detail::CorvantaTcpResponse> > {
  static Json::Value serialize(
      const boost::shared_ptr<robot_platforms::detail::CorvantaTcpResponse>& response);
  static boost::shared_ptr<robot_platforms::detail::CorvantaTcpResponse> deserialize(
      const Json::Value& value);
};

}}}}  // namespace nubo::system::serialization::json

#endif
