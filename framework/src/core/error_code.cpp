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
    case 1:
      return "Request timeout";
    case 2:
      return "Already connected";
    case 3:
      return "Connection Lost";
    case 4:
      return "Unauthorized Request";
    case 5:
      return "Request Timeout";
    case 6:
      return "Path Find Fail";
    case 7:
      return "Unsupported Command";
    default:
      return "Unknown";
  }
}

const boost::system::error_category& error_category() { return corvanta_category_instance; }

boost::system::error_code make_error_code(Error value) {
  return boost::system::error_code(static_cast<int>(value), corvanta_category_instance);
}

}}}  // namespace nubo::robot_platforms::corvanta
