#ifndef NUBO_CORE_ERROR_CODE_H
#define NUBO_CORE_ERROR_CODE_H

#include <string>
#include <type_traits>

#include <boost/system/error_code.hpp>

namespace nubo { namespace robot_platforms { namespace corvanta {

// The error category of both request protocols (controller and agent).
// Values: 1 connection timeout, 2 already connected, 3 connection lost,
// 4 unauthorized request, 5 request timeout, 6 path find fail, 7 unsupported
// command, 8 connection fail, 9 parse invalid, 10 invalid arguments, 11 out of
// resource, 12 operation fail; the HTTP statuses 400, 401, 403, 404, 500 and
// 504 travel as themselves. 0 is success.
//
// The category holds no data. Its message texts are for logging only; the
// error handler uses fixed texts of its own for the exceptions.
class corvanta_error_category : public boost::system::error_category {
public:
  virtual ~corvanta_error_category();

  const char* name() const BOOST_NOEXCEPT override;
  std::string message(int value) const override;
  using boost::system::error_category::message;
};

// The one instance in the process; every code of the protocol is made from a
// value and this category.
const boost::system::error_category& error_category();

// The values of the category by name. An `Error` converts to an error code of
// the category implicitly: `callback(Error::UnsupportedCommand)`, and compares
// with one: `error == Error::ParseInvalid`.
enum class Error : int {
  ConnectionTimeout = 1,
  AlreadyConnected = 2,
  ConnectionLost = 3,
  UnauthorizedRequest = 4,
  RequestTimeout = 5,
  PathFindFail = 6,
  UnsupportedCommand = 7,
  ConnectionFail = 8,
  ParseInvalid = 9,
  InvalidArguments = 10,
  OutOfResource = 11,
  OperationFail = 12,
  HttpBadRequest = 400,
  HttpUnauthorized = 401,
  HttpForbidden = 403,
  HttpNotFound = 404,
  HttpInternalServerError = 500,
  HttpGatewayTimeout = 504
};

boost::system::error_code make_error_code(Error value);

}}}  // namespace nubo::robot_platforms::corvanta

namespace boost { namespace system {
template <>
struct is_error_code_enum<nubo::robot_platforms::corvanta::Error> : std::true_type {};
}}  // namespace boost::system

#endif
