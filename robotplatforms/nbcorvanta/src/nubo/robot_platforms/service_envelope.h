#ifndef NUBO_ROBOT_PLATFORMS_SERVICE_ENVELOPE_H
#define NUBO_ROBOT_PLATFORMS_SERVICE_ENVELOPE_H

#include <json/json.h>

namespace nubo { namespace robot_platforms { namespace detail {

// The envelope in which the controller's diagnosis and customer-log services
// answer:
//   {"result": "success", ...the service's own members}
//   {"result": "error", "error": {"code": text, "message": text}}
//
// Returns normally for a success envelope. For an error envelope throws
// std::runtime_error carrying the message (CorvantaErrorHandler::error). Any
// other value (not an object, no "result", a "result" that is not one of the
// two texts, an error object whose code or message is not a text) throws
// ParseInvalidException "parse invalid".
void checkServiceEnvelope(const Json::Value& reply);

}}}  // namespace nubo::robot_platforms::detail

#endif
