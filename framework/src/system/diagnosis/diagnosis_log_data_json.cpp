/*
 * Converts a diagnosis log record to and from a JSON object, carrying the level as a plain number
 * that is checked against the scale when read.
 */
#include "system/diagnosis/diagnosis_log_data_json.h"

#include <stdexcept>

#include "system/serialization/json/json_convert.h"

namespace nubo { namespace system { namespace serialization { namespace json {

using nubo::system::util::LogLevel;

Json::Value Serializer<nubo::system::util::diagnosis::LogData>::serialize(
    const nubo::system::util::diagnosis::LogData& data) {
  Json::Value out;
  out["logSource"] = data.logSource;
  out["logLevel"] = static_cast<int>(data.logLevel);
  out["logMessage"] = data.logMessage;
  return out;
}

nubo::system::util::diagnosis::LogData
Serializer<nubo::system::util::diagnosis::LogData>::deserialize(const Json::Value& value) {
  nubo::system::util::diagnosis::LogData data;
  data.logSource = toString(member(value, "logSource"));
  const int level = toInt(member(value, "logLevel"));
  // Both ends of the scale, debug and fatal, are accepted. The test runs on the int before the
  // cast, so no record leaves here with a level outside that range.
  if (level < nubo::system::util::LogLevelDebug || level > nubo::system::util::LogLevelFatal) {
    throw std::runtime_error("unknown log level");
  }
  data.logLevel = static_cast<LogLevel>(level);
  data.logMessage = toString(member(value, "logMessage"));
  return data;
}

}}}}  // namespace nubo::system::serialization::json
