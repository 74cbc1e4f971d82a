#ifndef NUBO_SYSTEM_DIAGNOSIS_MESSAGE_LIST_JSON_H
#define NUBO_SYSTEM_DIAGNOSIS_MESSAGE_LIST_JSON_H

#include <cstdint>
#include <vector>

#include <json/json.h>

#include "system/message/message.h"
#include "system/serialization/json/serializer.h"

namespace nubo { namespace system { namespace serialization { namespace json {

// A list of topic messages as a JSON array in list order, each element
// {"timestamp": the low 32 bits of the millisecond time stamp, unsigned,
//  "payload": the payload's own form}. Lists are only written.
template <class T>
struct Serializer<std::vector<nubo::message::Message<T> > > {
  static Json::Value serialize(const std::vector<nubo::message::Message<T> >& messages) {
    Json::Value out(Json::arrayValue);
    for (const nubo::message::Message<T>& message : messages) {
      Json::Value element;
      const std::uint64_t timestamp = static_cast<std::uint64_t>(message.timestamp);
      element["timestamp"] = static_cast<Json::UInt>(timestamp & 0xffffffffu);
      element["payload"] = Serializer<T>::serialize(message.payload);
      out.append(element);
    }
    return out;
  }
};

}}}}  // namespace nubo::system::serialization::json

#endif
