#ifndef NUBO_SYSTEM_MESSAGE_SUBSCRIPTION_OPTIONS_H
#define NUBO_SYSTEM_MESSAGE_SUBSCRIPTION_OPTIONS_H

#include <cstdint>

#include <json/json.h>

#include "system/serialization/json/serializer.h"

namespace nubo { namespace message {

// Delivery mode of a subscription. A topic tells only "at most once" apart from
// the three ordered modes; the diagnosis subscriptions tell the ordered modes
// apart (plain reads for the first two, batch reads with explicit
// acknowledgement for the resumable one).
enum SubscriptionQos : std::int32_t {
  SubscriptionQosAtMostOnce = 0,    // "at_most_once": only the newest message, once
  SubscriptionQosAtLeastOnce = 1,   // "at_least_once": every message, in order
  SubscriptionQosExactOnce = 2,     // "exact_once": as at_least_once
  SubscriptionQosResumableMode = 3  // "resumable_mode": ordered batches with acknowledgement
};

struct SubscriptionOptions {
  SubscriptionQos qos = SubscriptionQosAtMostOnce;
  // A subscription that was not created, read or acknowledged for longer than
  // this is retired by the next publication on its topic.
  int timeoutInSeconds = 30;
};

inline bool isOrderedQos(SubscriptionQos qos) { return qos != SubscriptionQosAtMostOnce; }

}}  // namespace nubo::message

namespace nubo { namespace system { namespace serialization { namespace json {

// A JSON string, one of "at_most_once", "at_least_once", "exact_once",
// "resumable_mode". Anything else, either way, throws std::invalid_argument
// "Invalid argument for qos".
template <>
struct Serializer<nubo::message::SubscriptionQos> {
  static Json::Value serialize(nubo::message::SubscriptionQos qos);
  static nubo::message::SubscriptionQos deserialize(const Json::Value& value);
};

// {"qos": ..., "timeoutInSeconds": integer}; a missing "qos" throws like the
// qos reader, a missing "timeoutInSeconds" reads as 0.
template <>
struct Serializer<nubo::message::SubscriptionOptions> {
  static Json::Value serialize(const nubo::message::SubscriptionOptions& options);
  static nubo::message::SubscriptionOptions deserialize(const Json::Value& value);
};

}}}}  // namespace nubo::system::serialization::json

#endif
