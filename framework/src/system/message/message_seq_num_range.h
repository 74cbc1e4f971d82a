#ifndef NUBO_SYSTEM_MESSAGE_MESSAGE_SEQ_NUM_RANGE_H
#define NUBO_SYSTEM_MESSAGE_MESSAGE_SEQ_NUM_RANGE_H

#include <cstdint>

#include <json/json.h>

#include "system/serialization/json/serializer.h"

namespace nubo { namespace message {

// An inclusive range of sequence numbers; (-1, -1) means no messages.
struct message_seq_num_range_t {
  std::int64_t first = -1;
  std::int64_t last = -1;
};

inline bool operator==(const message_seq_num_range_t& a, const message_seq_num_range_t& b) {
  return a.first == b.first && a.last == b.last;
}
inline bool operator!=(const message_seq_num_range_t& a, const message_seq_num_range_t& b) {
  return !(a == b);
}

}}  // namespace nubo::message

namespace nubo { namespace system { namespace serialization { namespace json {

// {"first": text, "last": text}, each a signed 64-bit number as decimal JSON
// text; a missing member reads as 0.
template <>
struct Serializer<nubo::message::message_seq_num_range_t> {
  static Json::Value serialize(const nubo::message::message_seq_num_range_t& range);
  static nubo::message::message_seq_num_range_t deserialize(const Json::Value& value);
};

}}}}  // namespace nubo::system::serialization::json

#endif
