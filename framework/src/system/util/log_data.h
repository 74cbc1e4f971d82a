#ifndef NUBO_SYSTEM_UTIL_LOG_DATA_H
#define NUBO_SYSTEM_UTIL_LOG_DATA_H

#include <cstdint>
#include <memory>
#include <string>

#include <boost/shared_ptr.hpp>
#include <json/json.h>

#include "system/message/message.h"
#include "system/serialization/json/serializer.h"

namespace nubo { namespace system { namespace util {

// Severity of a log record. Filters compare levels numerically: a record
// passes a minimum level when its value is greater than or equal to it.
enum LogLevel : std::int32_t {
  LogLevelDebug = 0,
  LogLevelInfo = 1,
  LogLevelWarn = 2,
  LogLevelError = 3,
  LogLevelFatal = 4,
};

// A new, empty JSON object for a JSON log record; fill it and hand it to a
// JSON log call or to the LogData constructor that takes a payload.
std::unique_ptr<Json::Value> makeUniqueJsonLog();

// One log record, as the log manager hands it to every sink. It carries either
// plain text or a JSON payload, and in both cases a text form:
//   - a text record (isJsonLog false) points jsonOfLog at the shared null
//     payload s_spNullJsonLog, so text records allocate no JSON value;
//   - a JSON record (isJsonLog true) has stringOfLog equal to the compact JSON
//     text of its payload as it was when the payload was set.
// Change a record through its constructors and setters, which keep these
// rules; once shared (as boost::shared_ptr<const LogData>) a record is never
// changed, so sinks read it from any thread without a lock. Copying a record
// copies the strings and shares the payload.
class LogData {
public:
  // Empty source, level debug, empty text.
  LogData();
  // A text record with empty text.
  LogData(const std::string& source, LogLevel level);
  // A text record with the first `length` characters of `text`; a null text
  // gives the empty text.
  LogData(const std::string& source, LogLevel level, const char* text, unsigned length);
  // A text record with the zero-terminated `text`; null gives the empty text.
  LogData(const std::string& source, LogLevel level, const char* text);
  LogData(const std::string& source, LogLevel level, const std::string& text);
  // A JSON record that takes ownership of `payload` (which is left empty).
  // Throws std::invalid_argument for an empty payload.
  LogData(const std::string& source, LogLevel level, std::unique_ptr<Json::Value>& payload);

  // Make the record a text record with the given text (a null text clears
  // it); a previous payload is released. Source and level stay.
  void setTextLog(const char* text, unsigned length);
  void setTextLog(const char* text);
  void setTextLog(const std::string& text);

  // Make the record a JSON record: the first form takes ownership of
  // `payload` (left empty; std::invalid_argument if it is empty), the second
  // stores a copy of `payload`. stringOfLog becomes its compact text.
  void setJsonLog(std::unique_ptr<Json::Value>& payload);
  void setJsonLog(const Json::Value& payload);

  // Parse `text` as JSON and make the parsed value the record's payload;
  // stringOfLog becomes the compact text of the parsed value, not the given
  // text. On a parse error throws std::runtime_error
  // "LogData::setJsonLogByStringOfJson(), parse failed: " followed by the
  // parser's messages, and the record keeps its previous content. A null text
  // parses as the empty text (and so fails).
  void setJsonLogByStringOfJson(const char* text, unsigned length);
  void setJsonLogByStringOfJson(const char* text);
  void setJsonLogByStringOfJson(const std::string& text);

  // The null JSON value that every text record shares. Never modify it.
  static const boost::shared_ptr<Json::Value>& s_spNullJsonLog;

  std::string logSource;
  LogLevel logLevel;
  bool isJsonLog;
  boost::shared_ptr<Json::Value> jsonOfLog;
  std::string stringOfLog;

private:
  // Compact text of `value`: no spaces, no line breaks, no final line feed.
  void fastJsonToString_(const Json::Value& value, std::string& out) const;
  void takeJsonLog_(boost::shared_ptr<Json::Value> payload);
  // The shared null payload, created on first use and never destroyed, so a
  // record built during static initialisation or at process exit still finds
  // it.
  static const boost::shared_ptr<Json::Value>& nullJsonLog_();
};

namespace diagnosis {

// A log record as it travels on a diagnosis topic.
struct LogData {
  std::string logSource;
  LogLevel logLevel = LogLevelDebug;
  std::string logMessage;
};

}  // namespace diagnosis

}}}  // namespace nubo::system::util

namespace nubo { namespace message {

// A diagnosis record holds the characters of its source and its message.
template <>
struct PayloadHeapBytes<nubo::system::util::diagnosis::LogData> {
  static std::size_t of(const nubo::system::util::diagnosis::LogData& data) {
    return data.logSource.size() + data.logMessage.size();
  }
};

}}  // namespace nubo::message

namespace nubo { namespace system { namespace serialization { namespace json {

// A level as its name: "debug", "info", "warn", "error", "fatal". Writing a
// value outside the scale throws std::runtime_error "unknown log level";
// reading a value that is not a string throws std::runtime_error "value of log
// level is not string", and any unknown name reads as fatal.
template <>
struct Serializer<nubo::system::util::LogLevel> {
  static Json::Value serialize(nubo::system::util::LogLevel level);
  static nubo::system::util::LogLevel deserialize(const Json::Value& value);
};

// A record as {"logSource", "logLevel", "isJsonLog", then "jsonOfLog" (the
// payload, embedded as JSON) for a JSON record or "stringOfLog" for a text
// record}. Reading a JSON record recomputes the text from the payload; reading
// a text record requires "stringOfLog" to be a JSON string.
template <>
struct Serializer<nubo::system::util::LogData> {
  static void serializeHelp(const nubo::system::util::LogData& data, Json::Value& value);
  // Fills `data` only when the whole object could be read; on an exception
  // `data` is left as it was.
  static void deserializeHelp(const Json::Value& value, nubo::system::util::LogData& data);
  static Json::Value serialize(const nubo::system::util::LogData& data);
  static nubo::system::util::LogData deserialize(const Json::Value& value);
};

// Shared records: the form of the pointed-to record. Writing an empty pointer
// throws std::invalid_argument; reading makes a new record.
template <>
struct Serializer<boost::shared_ptr<nubo::system::util::LogData const> > {
  static Json::Value serialize(const boost::shared_ptr<nubo::system::util::LogData const>& data);
  static boost::shared_ptr<nubo::system::util::LogData const> deserialize(const Json::Value& value);
};

template <>
struct Serializer<boost::shared_ptr<nubo::system::util::LogData> > {
  static Json::Value serialize(const boost::shared_ptr<nubo::system::util::LogData>& data);
  static boost::shared_ptr<nubo::system::util::LogData> deserialize(const Json::Value& value);
};

}}}}  // namespace nubo::system::serialization::json

#endif
