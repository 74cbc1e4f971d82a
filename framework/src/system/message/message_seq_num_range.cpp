/*
 * Converts a sequence number range to and from a JSON object, with both ends as decimal text,
 * since JSON readers that hold numbers as doubles lose exactness above 2^53.
 */
#include "system/message/message_seq_num_range.h"

#include "system/serialization/json/json_convert.h"
#include "system/serialization/json/json_helpers.h"

namespace nubo { namespace system { namespace serialization { namespace json {

Json::Value Serializer<nubo::message::message_seq_num_range_t>::serialize(
    const nubo::message::message_seq_num_range_t& range) {
  Json::Value out;
  out["first"] = int64ToJsonStringValue(range.first);
  out["last"] = int64ToJsonStringValue(range.last);
  return out;
}

nubo::message::message_seq_num_range_t
Serializer<nubo::message::message_seq_num_range_t>::deserialize(const Json::Value& value) {
  nubo::message::message_seq_num_range_t range;
  // An empty object gives (0, 0), not the (-1, -1) that means no messages.
  range.first = jsonStringValueToInt64(member(value, "first"));
  range.last = jsonStringValueToInt64(member(value, "last"));
  return range;
}

}}}}  // namespace nubo::system::serialization::json
