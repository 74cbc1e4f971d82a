#ifndef NUBO_CORE_ERROR_CODE_H
#define NUBO_CORE_ERROR_CODE_H

#include <string>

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

}}}  // namespace nubo::robot_platforms::corvanta

#endif
