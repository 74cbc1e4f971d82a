/*
 * Gives the subscription and topic templates their UUID text and millisecond clock through plain
 * functions, so those headers include neither utility.
 */
#include "system/message/subscription.h"

#include <boost/make_shared.hpp>

#include "system/util/clock.h"
#include "system/util/uuid.h"

namespace nubo { namespace message { namespace detail {

boost::shared_ptr<const std::string> makeSharedUuidString() {
  return boost::make_shared<const std::string>(nubo::system::util::generateUuidString());
}

std::int64_t monotonicNowInMs() {
  return nubo::system::util::high_resolution_clock::get_time_in_ms();
}

}}}  // namespace nubo::message::detail
