#include "probe_values.h"

#include <new>
#include <stdexcept>

#include "core/exceptions.h"
#include "marshal/marshal.h"
#include "system/exception_base.h"

namespace nubo { namespace jni { namespace probe {

std::atomic<int> g_liveValues{0};
std::atomic<int> g_liveActions{0};
std::atomic<int> g_livePlatforms{0};

void throwNamed(const std::string& kind, const std::string& text) {
  namespace rp = nubo::robot_platforms;
#define NUBO_PROBE_THROW(Name) \
  if (kind == #Name) throw rp::Name(text)
  NUBO_PROBE_THROW(HttpBadRequestException);
  NUBO_PROBE_THROW(HttpUnauthorizedException);
  NUBO_PROBE_THROW(HttpForbiddenException);
  NUBO_PROBE_THROW(HttpNotFoundException);
  NUBO_PROBE_THROW(HttpInternalServerErrorException);
  NUBO_PROBE_THROW(HttpGatewayTimeoutException);
  NUBO_PROBE_THROW(UnsupportedCommandException);
  NUBO_PROBE_THROW(UnauthorizedRequestException);
  NUBO_PROBE_THROW(RequestTimeOutException);
  NUBO_PROBE_THROW(PathFindFailException);
  NUBO_PROBE_THROW(ParseInvalidException);
  NUBO_PROBE_THROW(OutOfResourceException);
  NUBO_PROBE_THROW(OperationFailException);
  NUBO_PROBE_THROW(InvalidArgumentsException);
  NUBO_PROBE_THROW(ConnectionTimeOutException);
  NUBO_PROBE_THROW(ConnectionLostException);
  NUBO_PROBE_THROW(ConnectionFailException);
  NUBO_PROBE_THROW(AlreadyConnectedException);
#undef NUBO_PROBE_THROW
  if (kind == "runtime_error") throw std::runtime_error(text);
  if (kind == "ExceptionBase") throw nubo::system::detail::ExceptionBase(text);
  if (kind == "ConversionError") throw nubo::system::marshal::ConversionError(text);
  if (kind == "bad_alloc") throw std::bad_alloc();
  if (kind == "not_std") throw 42;
  throw std::logic_error("unknown probe exception kind " + kind);
}

}}}  // namespace nubo::jni::probe
