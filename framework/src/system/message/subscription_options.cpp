/*
 * Maps subscription options to and from JSON, with the delivery mode as a name looked up in one
 * table that both directions share.
 */
#include "system/message/subscription_options.h"

#include <stdexcept>

#include "system/serialization/json/json_convert.h"

namespace nubo { namespace system { namespace serialization { namespace json {

namespace {

// Indexed by the enum's value, so the order must match SubscriptionQos and kQosCount the number of
// names.
const char* const kQosNames[] = {"at_most_once", "at_least_once", "exact_once", "resumable_mode"};
const int kQosCount = 4;

[[noreturn]] void invalidQos() { throw std::invalid_argument("Invalid argument for qos"); }

}  // namespace

Json::Value Serializer<nubo::message::SubscriptionQos>::serialize(
    nubo::message::SubscriptionQos qos) {
  const std::int32_t index = qos;
  // The enum can hold any 32-bit value, so -1 or 4 must throw here before it indexes the table.
  if (index < 0 || index >= kQosCount) invalidQos();
  return Json::Value(kQosNames[index]);
}

nubo::message::SubscriptionQos Serializer<nubo::message::SubscriptionQos>::deserialize(
    const Json::Value& value) {
  // A missing "qos" is refused here too, as it is no string.
  if (value.type() != Json::stringValue) invalidQos();
  const std::string name = toString(value);
  for (int i = 0; i < kQosCount; ++i) {
    if (name == kQosNames[i]) return static_cast<nubo::message::SubscriptionQos>(i);
  }
  invalidQos();
}

Json::Value Serializer<nubo::message::SubscriptionOptions>::serialize(
    const nubo::message::SubscriptionOptions& options) {
  Json::Value out;
  out["qos"] = Serializer<nubo::message::SubscriptionQos>::serialize(options.qos);
  out["timeoutInSeconds"] = options.timeoutInSeconds;
  return out;
}

nubo::message::SubscriptionOptions Serializer<nubo::message::SubscriptionOptions>::deserialize(
    const Json::Value& value) {
  nubo::message::SubscriptionOptions options;
  options.qos = Serializer<nubo::message::SubscriptionQos>::deserialize(member(value, "qos"));
  // A missing member replaces the default 30 with 0, so a publication 1 ms after the last activity
  // already retires the subscription.
  options.timeoutInSeconds = toInt(member(value, "timeoutInSeconds"));
  return options;
}

}}}}  // namespace nubo::system::serialization::json
