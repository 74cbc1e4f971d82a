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
  const char* name = category.name();
  const char* ownName = own.name();
  return name != nullptr && ownName != nullptr && std::strcmp(name, ownName) == 0;
}

[[noreturn]] void throwProtocolError(int value) {
  switch (value) {
    case 1:
      throw ConnectionTimeOutException("connection timeout");
    case 2:
      throw AlreadyConnectedException("already connected");
    case 3:
      throw ConnectionLostException("connection lost");
    case 4:
      throw UnauthorizedRequestException("unauthorized request");
    case 5:
      throw RequestTimeOutException("request timeout");
    case 6:
      throw PathFindFailException("path find fail");
    case 7:
      throw UnsupportedCommandException("unsupported command");
    case 8:
      throw ConnectionFailException("connection fail");
    case 9:
      throw ParseInvalidException("parse invalid");
    case 10:
      throw InvalidArgumentsException("invalid arguments");
    case 11:
      throw OutOfResourceException("out of resource");
    case 12:
      throw OperationFailException("operation fail");
    case 400:
      throw HttpBadRequestException("bad request");
    case 401:
      throw HttpUnauthorizedException("unauthorized");
    case 403:
      throw HttpForbiddenException("forbidden");
    case 404:
      throw HttpNotFoundException("not found");
    case 500:
      throw HttpInternalServerErrorException("internal server error");
    case 504:
      throw HttpGatewayTimeoutException("gateway timeout");
    default:
      throw ConnectionFailException("connection failure");
  }
}

}  // namespace

void CorvantaErrorHandler::handle(const boost::system::error_code& error) {
  if (error.value() == 0) {
    return;
  }
  if (isProtocolCategory(error.category())) {
    throwProtocolError(error.value());
  }
  if (error == boost::system::errc::connection_reset ||
      error == boost::system::errc::connection_aborted) {
    throw ConnectionLostException("connection lost");
  }
  error_handler_log.warn_out("Unknown error: %s", error.message().c_str());
  throw ConnectionFailException(error.message());
}

void CorvantaErrorHandler::timeout() { throwProtocolError(1); }

void CorvantaErrorHandler::request_timeout() { throwProtocolError(5); }

void CorvantaErrorHandler::bad_request() { throwProtocolError(400); }

void CorvantaErrorHandler::bad_response() { throwProtocolError(9); }

void CorvantaErrorHandler::error(const std::string& /*code*/, const std::string& message) {
  throw std::runtime_error(message);
}

}}}  // namespace nubo::robot_platforms::detail
