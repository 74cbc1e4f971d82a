#ifndef NUBO_CORE_EXCEPTIONS_H
#define NUBO_CORE_EXCEPTIONS_H

#include <string>

#include "system/exception_base.h"

namespace nubo { namespace robot_platforms {

// The platform exceptions: what a failed or refused request turns into for
// the application. Each class only names itself; message, location and the
// what() text come from ExceptionBase. CorvantaErrorHandler throws them with
// fixed messages, other code throws them with messages of its own.
#define NUBO_DECLARE_PLATFORM_EXCEPTION(Name)               \
  class Name : public nubo::system::detail::ExceptionBase { \
  public:                                                   \
    explicit Name(const std::string& message);              \
    Name(const Name& other) = default;                      \
    virtual ~Name();                                        \
    std::string getClassName() const override;              \
  }

NUBO_DECLARE_PLATFORM_EXCEPTION(ConnectionTimeOutException);
NUBO_DECLARE_PLATFORM_EXCEPTION(AlreadyConnectedException);
NUBO_DECLARE_PLATFORM_EXCEPTION(ConnectionLostException);
NUBO_DECLARE_PLATFORM_EXCEPTION(UnauthorizedRequestException);
NUBO_DECLARE_PLATFORM_EXCEPTION(RequestTimeOutException);
NUBO_DECLARE_PLATFORM_EXCEPTION(PathFindFailException);
NUBO_DECLARE_PLATFORM_EXCEPTION(UnsupportedCommandException);
NUBO_DECLARE_PLATFORM_EXCEPTION(ConnectionFailException);
NUBO_DECLARE_PLATFORM_EXCEPTION(ParseInvalidException);
NUBO_DECLARE_PLATFORM_EXCEPTION(InvalidArgumentsException);
NUBO_DECLARE_PLATFORM_EXCEPTION(OutOfResourceException);
NUBO_DECLARE_PLATFORM_EXCEPTION(OperationFailException);
NUBO_DECLARE_PLATFORM_EXCEPTION(HttpBadRequestException);
NUBO_DECLARE_PLATFORM_EXCEPTION(HttpUnauthorizedException);
NUBO_DECLARE_PLATFORM_EXCEPTION(HttpForbiddenException);
NUBO_DECLARE_PLATFORM_EXCEPTION(HttpNotFoundException);
NUBO_DECLARE_PLATFORM_EXCEPTION(HttpInternalServerErrorException);
NUBO_DECLARE_PLATFORM_EXCEPTION(HttpGatewayTimeoutException);

#undef NUBO_DECLARE_PLATFORM_EXCEPTION

}}  // namespace nubo::robot_platforms

#endif
