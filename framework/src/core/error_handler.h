#ifndef NUBO_CORE_ERROR_HANDLER_H
#define NUBO_CORE_ERROR_HANDLER_H

#include <string>

#include <boost/system/error_code.hpp>

#include "core/error_code.h"
#include "core/exceptions.h"

namespace nubo { namespace robot_platforms { namespace detail {

// Turns the error code of a finished request into the platform exception the
// application sees (core/exceptions.h). Stateless; only static operations, and
// used as a type: the error policy of nubo::system::util::awaitFor.
class CorvantaErrorHandler {
public:
  // Returns for a code of value 0 (of any category); throws otherwise:
  // - a code of the "corvanta" category (this library's instance, or another
  //   category object with the same name) by its value: 1..12 and the HTTP
  //   statuses 400, 401, 403, 404, 500, 504 to their own exceptions, any
  //   other value to ConnectionFailException "connection failure";
  // - a foreign code equivalent to connection reset or connection aborted:
  //   ConnectionLostException "connection lost";
  // - any other foreign code: logs "Unknown error: <text>" at warn and
  //   throws ConnectionFailException with the code's own text.
  static void handle(const boost::system::error_code& error);

  // ConnectionTimeOutException "connection timeout" (value 1).
  [[noreturn]] static void timeout();
  // RequestTimeOutException "request timeout" (value 5).
  [[noreturn]] static void request_timeout();
  // HttpBadRequestException "bad request" (value 400).
  [[noreturn]] static void bad_request();
  // ParseInvalidException "parse invalid" (value 9): a reply lacks members.
  [[noreturn]] static void bad_response();
  // A reply that carries an error object: std::runtime_error with the
  // message alone; the code is not used.
  [[noreturn]] static void error(const std::string& code, const std::string& message);

private:
  CorvantaErrorHandler() = delete;
};

}}}  // namespace nubo::robot_platforms::detail

#endif
