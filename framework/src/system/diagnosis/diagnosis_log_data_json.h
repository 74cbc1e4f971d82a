#ifndef NUBO_SYSTEM_DIAGNOSIS_DIAGNOSIS_LOG_DATA_JSON_H
#define NUBO_SYSTEM_DIAGNOSIS_DIAGNOSIS_LOG_DATA_JSON_H

#include <json/json.h>

#include "system/serialization/json/serializer.h"
#include "system/util/log_data.h"

namespace nubo { namespace system { namespace serialization { namespace json {

// A diagnosis log record as {"logSource": string, "logLevel": the level's
// number, "logMessage": string}. Reading a level outside the scale throws
// std::runtime_error "unknown log level".
template <>
struct Serializer<nubo::system::util::diagnosis::LogData> {
  static Json::Value serialize(const nubo::system::util::diagnosis::LogData& data);
  static nubo::system::util::diagnosis::LogData deserialize(const Json::Value& value);
};

}}}}  // namespace nubo::system::serialization::json

#endif
