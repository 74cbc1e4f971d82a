#ifndef NUBO_SYSTEM_MESSAGE_MESSAGE_H
#define NUBO_SYSTEM_MESSAGE_MESSAGE_H

#include <cstdint>

namespace nubo { namespace message {

// One message on a topic: the publisher's monotonic time stamp in
// milliseconds and the published value.
template <class T>
struct Message {
  std::int64_t timestamp = 0;
  T payload = T();
};

}}  // namespace nubo::message

#endif
