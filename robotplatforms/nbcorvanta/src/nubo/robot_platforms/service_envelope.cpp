/*
 * Sorts a service reply into success, reported error or malformed, testing the JSON kind of each
 * value before converting it.
 */
#include "nubo/robot_platforms/service_envelope.h"

#include "core/error_handler.h"
#include "system/serialization/json/json_convert.h"

namespace nubo { namespace robot_platforms { namespace detail {

namespace json = nubo::system::serialization::json;

void checkServiceEnvelope(const Json::Value& reply) {
  if (!reply.isObject() || !json::hasMember(reply, "result")) {
    CorvantaErrorHandler::bad_response();
  }
  const Json::Value& result = json::member(reply, "result");
  if (!result.isString()) {
    CorvantaErrorHandler::bad_response();
  }
  const std::string text = json::toString(result);
  // The comparison is exact, so "Success" counts as malformed.
  if (text == "success") {
    return;
  }
  if (text != "error") {
    CorvantaErrorHandler::bad_response();
  }
  const Json::Value& error = json::member(reply, "error");
  if (!error.isObject()) {
    CorvantaErrorHandler::bad_response();
  }
  const Json::Value& code = json::member(error, "code");
  const Json::Value& message = json::member(error, "message");
  if (!code.isString() || !message.isString()) {
    CorvantaErrorHandler::bad_response();
  }
  // With code "7" and message "busy", both texts are passed on here; a numeric code 7 was already
  // refused above.
  CorvantaErrorHandler::error(json::toString(code), json::toString(message));
}

}}}  // namespace nubo::robot_platforms::detail
