/*
 * Generates the out-of-line members of the platform exceptions by expanding one macro once per
 * class. Each expansion hands the message to ExceptionBase and makes getClassName() return the
 * class's own identifier. The list must match the declarations in the header: a class declared
 * there but not expanded here fails to link once it is used, and a name expanded here without a
 * declaration does not compile.
 */
#include "core/exceptions.h"

namespace nubo { namespace robot_platforms {

// Destructor and getClassName are defined here so that each class has its
// virtual table in this one unit.
#define NUBO_DEFINE_PLATFORM_EXCEPTION(Name)                                               \
  Name::Name(const std::string& message) : nubo::system::detail::ExceptionBase(message) {} \
  Name::~Name() {}                                                                         \
  std::string Name::getClassName() const { return #Name; }

// The # operator turns the macro argument into a string literal, so here getClassName() returns
// "ConnectionTimeOutException", without its namespace; renaming a class changes that text too.
NUBO_DEFINE_PLATFORM_EXCEPTION(ConnectionTimeOutException)
NUBO_DEFINE_PLATFORM_EXCEPTION(AlreadyConnectedException)
NUBO_DEFINE_PLATFORM_EXCEPTION(ConnectionLostException)
NUBO_DEFINE_PLATFORM_EXCEPTION(UnauthorizedRequestException)
NUBO_DEFINE_PLATFORM_EXCEPTION(RequestTimeOutException)
NUBO_DEFINE_PLATFORM_EXCEPTION(PathFindFailException)
NUBO_DEFINE_PLATFORM_EXCEPTION(UnsupportedCommandException)
NUBO_DEFINE_PLATFORM_EXCEPTION(ConnectionFailException)
NUBO_DEFINE_PLATFORM_EXCEPTION(ParseInvalidException)
NUBO_DEFINE_PLATFORM_EXCEPTION(InvalidArgumentsException)
NUBO_DEFINE_PLATFORM_EXCEPTION(OutOfResourceException)
NUBO_DEFINE_PLATFORM_EXCEPTION(OperationFailException)
NUBO_DEFINE_PLATFORM_EXCEPTION(HttpBadRequestException)
NUBO_DEFINE_PLATFORM_EXCEPTION(HttpUnauthorizedException)
NUBO_DEFINE_PLATFORM_EXCEPTION(HttpForbiddenException)
NUBO_DEFINE_PLATFORM_EXCEPTION(HttpNotFoundException)
NUBO_DEFINE_PLATFORM_EXCEPTION(HttpInternalServerErrorException)
NUBO_DEFINE_PLATFORM_EXCEPTION(HttpGatewayTimeoutException)

#undef NUBO_DEFINE_PLATFORM_EXCEPTION

}}  // namespace nubo::robot_platforms
