/*
 * Turns error codes into typed exceptions. handle() returns for value 0 and otherwise sorts by
 * category: protocol codes go through the switch in throwProtocolError(), a reset or aborted
 * connection becomes ConnectionLostException, and the rest is logged and thrown as
 * ConnectionFailException. The other members throw at once, for callers that have no error code at
 * hand.
 */
#include "core/error_handler.h"

#include <cstring>
#include <stdexcept>

#include <boost/system/error_code.hpp>

#include "core/error_code.h"
#include "core/exceptions.h"
#include "system/util/log_scope.h"

namespace nubo { namespace robot_platforms { namespace detail {

namespace {

nubo::system::util::LogScope error_handler_log("nubo.robot_platforms.detail.CorvantaErrorHandler");

// A code belongs to the protocol when its category is our instance, or a
// category object of the same name (a second copy of the category built into
// another copy of the library). boost's own comparison goes by identity only.
bool isProtocolCategory(const boost::system::error_category& category) {
  const boost::system::error_category& own = corvanta::error_category();
  if (category == own) {
    return true;
  }
  // Another copy of the category has its own address and may have its own name literal, so the
  // text is compared and not the pointers. strcmp must not be given null, hence the two checks
  // before it.
  const char* name = category.name();
  const char* ownName = own.name();
  return name != nullptr && ownName != nullptr && std::strcmp(name, ownName) == 0;
}

[[noreturn]] void throwProtocolError(int value) {
  // Error has a fixed underlying type, so casting a number outside the list is well defined and
  // lands in the default case: 503 throws ConnectionFailException with "connection failure", a
  // text that differs from that of value 8.
  switch (static_cast<corvanta::Error>(value)) {
    case corvanta::Error::ConnectionTimeout:
      throw ConnectionTimeOutException("connection timeout");
    case corvanta::Error::AlreadyConnected:
      throw AlreadyConnectedException("already connected");
    case corvanta::Error::ConnectionLost:
      throw ConnectionLostException("connection lost");
    case corvanta::Error::UnauthorizedRequest:
      throw UnauthorizedRequestException("unauthorized request");
    case corvanta::Error::RequestTimeout:
      throw RequestTimeOutException("request timeout");
    case corvanta::Error::PathFindFail:
      throw PathFindFailException("path find fail");
    case corvanta::Error::UnsupportedCommand:
      throw UnsupportedCommandException("unsupported command");
    case corvanta::Error::ConnectionFail:
      throw ConnectionFailException("connection fail");
    case corvanta::Error::ParseInvalid:
      throw ParseInvalidException("parse invalid");
    case corvanta::Error::InvalidArguments:
      throw InvalidArgumentsException("invalid arguments");
    case corvanta::Error::OutOfResource:
      throw OutOfResourceException("out of resource");
    case corvanta::Error::OperationFail:
      throw OperationFailException("operation fail");
    case corvanta::Error::HttpBadRequest:
      throw HttpBadRequestException("bad request");
    case corvanta::Error::HttpUnauthorized:
      throw HttpUnauthorizedException("unauthorized");
    case corvanta::Error::HttpForbidden:
      throw HttpForbiddenException("forbidden");
    case corvanta::Error::HttpNotFound:
      throw HttpNotFoundException("not found");
    case corvanta::Error::HttpInternalServerError:
      throw HttpInternalServerErrorException("internal server error");
    case corvanta::Error::HttpGatewayTimeout:
      throw HttpGatewayTimeoutException("gateway timeout");
    default:
      throw ConnectionFailException("connection failure");
  }
}

[[noreturn]] void throwProtocolError(corvanta::Error value) {
  throwProtocolError(static_cast<int>(value));
}

}  // namespace

void CorvantaErrorHandler::handle(const boost::system::error_code& error) {
  // Tested before the category, so 0 counts as success whichever category the code carries.
  if (error.value() == 0) {
    return;
  }
  // throwProtocolError() does not return, so the tests below see only codes of foreign categories.
  if (isProtocolCategory(error.category())) {
    throwProtocolError(error.value());
  }
  // The errc values are portable conditions, so the platform's native socket codes match through
  // their category's mapping and need no listing here.
  if (error == boost::system::errc::connection_reset ||
      error == boost::system::errc::connection_aborted) {
    throw ConnectionLostException("connection lost");
  }
  error_handler_log.warn_out("Unknown error: %s", error.message().c_str());
  throw ConnectionFailException(error.message());
}

void CorvantaErrorHandler::timeout() { throwProtocolError(corvanta::Error::ConnectionTimeout); }

void CorvantaErrorHandler::request_timeout() { throwProtocolError(corvanta::Error::RequestTimeout); }

void CorvantaErrorHandler::bad_request() { throwProtocolError(corvanta::Error::HttpBadRequest); }

// Reported as a parse failure, value 9, and not as an HTTP status as in bad_request().
void CorvantaErrorHandler::bad_response() { throwProtocolError(corvanta::Error::ParseInvalid); }

// The code is dropped; only the message reaches the caller, as the what() text of a plain
// std::runtime_error.
void CorvantaErrorHandler::error(const std::string& /*code*/, const std::string& message) {
  throw std::runtime_error(message);
}

}}}  // namespace nubo::robot_platforms::detail
