#include "system/util/request_id.h"

#include <cstdlib>

#include <boost/chrono/system_clocks.hpp>
#include <boost/thread/lock_guard.hpp>
#include <boost/thread/mutex.hpp>

namespace nubo { namespace system { namespace util {

namespace {

boost::mutex& randomLock() {
  static boost::mutex* const lock = new boost::mutex();  // leaked on purpose
  return *lock;
}

}  // namespace

std::uint32_t randomFirstRequestId() {
  const boost::chrono::steady_clock::duration sinceStart =
      boost::chrono::steady_clock::now().time_since_epoch();
  const std::uint32_t seed = static_cast<std::uint32_t>(static_cast<std::uint64_t>(
      boost::chrono::duration_cast<boost::chrono::nanoseconds>(sinceStart).count()));
  boost::lock_guard<boost::mutex> guard(randomLock());
  srand48(static_cast<long>(static_cast<std::int32_t>(seed)));
  // The generator's low 16 bits become the identifier's high 16 bits.
  return static_cast<std::uint32_t>(static_cast<std::uint32_t>(lrand48()) << 16);
}

}}}  // namespace nubo::system::util
