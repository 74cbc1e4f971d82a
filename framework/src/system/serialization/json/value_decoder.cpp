#include "system/serialization/json/value_decoder.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace nubo { namespace system { namespace serialization { namespace json {

int ValueDecoder<int>::decode(const Json::Value& value) { return toInt(value); }

std::string ValueDecoder<std::string>::decode(const Json::Value& value) { return toString(value); }

float ValueDecoder<float>::decode(const Json::Value& value) {
  const double real = toDouble(value);
  // 1e39 throws, as float ends near 3.4e38; isfinite lets infinity past, and 1e-50 narrows to 0.
  if (std::isfinite(real) && std::fabs(real) > std::numeric_limits<float>::max()) {
    throw std::runtime_error("Value is out of float range");
  }
  return static_cast<float>(real);
}

Json::Value ValueDecoder<Json::Value>::decode(const Json::Value& value) { return value; }

}}}}  // namespace nubo::system::serialization::json
