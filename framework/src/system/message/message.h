#ifndef NUBO_SYSTEM_MESSAGE_MESSAGE_H
#define NUBO_SYSTEM_MESSAGE_MESSAGE_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace nubo { namespace message {

// One message on a topic: the publisher's monotonic time stamp in
// milliseconds and the published value.
template <class T>
struct Message {
  std::int64_t timestamp = 0;
  T payload = T();
};

// The bytes a payload holds outside its own object (the characters of its
// strings, say), for the byte bound of a topic's queue. Specialise it for a
// payload type that holds such bytes; the default counts none.
template <class T>
struct PayloadHeapBytes {
  static std::size_t of(const T&) { return 0; }
};

template <>
struct PayloadHeapBytes<std::string> {
  static std::size_t of(const std::string& text) { return text.size(); }
};

}}  // namespace nubo::message

#endif
