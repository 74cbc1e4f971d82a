#ifndef NUBO_SYSTEM_UTIL_UUID_H
#define NUBO_SYSTEM_UTIL_UUID_H

#include <string>

#include <boost/uuid/uuid.hpp>

namespace nubo { namespace system { namespace util {

// A new random (version 4, RFC 4122 variant) UUID from the process-wide
// generator, a Mersenne Twister seeded once per process from boost uuid's
// entropy source. Callable from any thread: draws are serialised by a
// process-wide mutex. Throws boost::lock_error if the mutex fails.
boost::uuids::uuid generateUuid();

// The text form of a new UUID: 36 characters, lower-case hexadecimal digits
// in groups of 8-4-4-4-12 separated by '-'.
std::string generateUuidString();

}}}  // namespace nubo::system::util

#endif
