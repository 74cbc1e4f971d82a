/*
 * Pairs the protocol's numbers with one shared category object to form boost error codes, and
 * turns such numbers back into text for logs. Codes compare equal by value and category identity,
 * so they have to be made from this one instance.
 */
#include "core/error_code.h"

namespace nubo { namespace robot_platforms { namespace corvanta {

namespace {

// Constant-initialised (the constructor is constexpr and the class has no
// data), so it is usable from any other unit's static initialisation.
const corvanta_error_category corvanta_category_instance{};

}  // namespace

corvanta_error_category::~corvanta_error_category() {}

const char* corvanta_error_category::name() const BOOST_NOEXCEPT { return "corvanta"; }

std::string corvanta_error_category::message(int value) const {
  switch (value) {
    case static_cast<int>(Error::ConnectionTimeout):
      return "Request timeout";
    case static_cast<int>(Error::AlreadyConnected):
      return "Already connected";
    case static_cast<int>(Error::ConnectionLost):
      return "Connection Lost";
    case static_cast<int>(Error::UnauthorizedRequest):
      return "Unauthorized Request";
    case static_cast<int>(Error::RequestTimeout):
      return "Request Timeout";
    case static_cast<int>(Error::PathFindFail):
      return "Path Find Fail";
    case static_cast<int>(Error::UnsupportedCommand):
      return "Unsupported Command";
    // Values 8 to 12 and the HTTP statuses have no case above, so 404, for example, reads
    // "Unknown".
    default:
      return "Unknown";
  }
}

const boost::system::error_category& error_category() { return corvanta_category_instance; }

// boost finds this function by argument-dependent lookup when an Error is converted, so it must
// stay in the namespace of Error.
boost::system::error_code make_error_code(Error value) {
  return boost::system::error_code(static_cast<int>(value), corvanta_category_instance);
}

}}}  // namespace nubo::robot_platforms::corvanta
