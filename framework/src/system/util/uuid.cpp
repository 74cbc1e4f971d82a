#include "system/util/uuid.h"

#include <boost/random/mersenne_twister.hpp>
#include <boost/thread/lock_guard.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/uuid/random_generator.hpp>

namespace nubo { namespace system { namespace util {

namespace {

// The generator seeds its engine from boost uuid's entropy source when it is
// constructed, once per process. Generator and mutex are leaked on purpose so
// that a thread still drawing while the process exits never meets a destroyed
// object.
struct UuidSource {
  boost::mutex mutex;
  boost::uuids::basic_random_generator<boost::random::mt19937> generator;
};

UuidSource& uuidSource() {
  static UuidSource* const source = new UuidSource();
  return *source;
}

// Built while the library is loaded, so the first identifier does not pay for
// the seeding.
UuidSource& s_uuidSourceAtLoad = uuidSource();

}  // namespace

boost::uuids::uuid generateUuid() {
  UuidSource& source = uuidSource();
  boost::lock_guard<boost::mutex> lock(source.mutex);
  return source.generator();
}

std::string generateUuidString() {
  static const char kDigits[] = "0123456789abcdef";
  const boost::uuids::uuid id = generateUuid();
  std::string text;
  text.reserve(36);
  for (std::size_t i = 0; i < id.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
    const unsigned byte = id.data[i];
    text.push_back(kDigits[(byte >> 4) & 0xFu]);
    text.push_back(kDigits[byte & 0xFu]);
  }
  return text;
}

}}}  // namespace nubo::system::util
