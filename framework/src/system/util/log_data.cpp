/*
 * Builds log records that carry either text or JSON, and converts records to and from JSON values.
 * The setters keep the flag, the JSON pointer and the text in step: a text record points at one
 * shared null value, while a JSON record also keeps its payload rendered as text. The serializers
 * write the one form a record has, and reading goes back through the setters, so the rendered text
 * is computed again and not stored twice.
 */
#include "system/util/log_data.h"

#include <cstring>
#include <stdexcept>
#include <utility>

#include <boost/make_shared.hpp>

#include "system/serialization/json/json_convert.h"

namespace nubo { namespace system { namespace util {

namespace {

const char kEmptyText[] = "";

}  // namespace

std::unique_ptr<Json::Value> makeUniqueJsonLog() {
  return std::unique_ptr<Json::Value>(new Json::Value(Json::objectValue));
}

// The value is created on the first call, so a record built while static objects elsewhere are
// still being initialised gets a valid pointer; the s_spNullJsonLog reference could still be
// unbound then. Text records share this value, so it must not be changed through any record's
// jsonOfLog.
const boost::shared_ptr<Json::Value>& LogData::nullJsonLog_() {
  // Leaked on purpose: records may still be built or released by other
  // threads while the process exits.
  static const boost::shared_ptr<Json::Value>* const null =
      new boost::shared_ptr<Json::Value>(new Json::Value());
  return *null;
}

const boost::shared_ptr<Json::Value>& LogData::s_spNullJsonLog = LogData::nullJsonLog_();

LogData::LogData() : logLevel(LogLevelDebug), isJsonLog(false), jsonOfLog(nullJsonLog_()) {}

LogData::LogData(const std::string& source, LogLevel level)
    : logSource(source), logLevel(level), isJsonLog(false), jsonOfLog(nullJsonLog_()) {}

// The text need not end in a zero: exactly length bytes are copied, zero bytes included. With null
// text the length is ignored.
LogData::LogData(const std::string& source, LogLevel level, const char* text, unsigned length)
    : logSource(source),
      logLevel(level),
      isJsonLog(false),
      jsonOfLog(nullJsonLog_()),
      stringOfLog(text ? std::string(text, length) : std::string()) {}

LogData::LogData(const std::string& source, LogLevel level, const char* text)
    : logSource(source),
      logLevel(level),
      isJsonLog(false),
      jsonOfLog(nullJsonLog_()),
      stringOfLog(text ? std::string(text) : std::string()) {}

LogData::LogData(const std::string& source, LogLevel level, const std::string& text)
    : logSource(source),
      logLevel(level),
      isJsonLog(false),
      jsonOfLog(nullJsonLog_()),
      stringOfLog(text) {}

// Starts as an empty text record and lets setJsonLog turn it into a JSON one; a null payload makes
// the constructor throw.
LogData::LogData(const std::string& source, LogLevel level, std::unique_ptr<Json::Value>& payload)
    : logSource(source), logLevel(level), isJsonLog(false), jsonOfLog(nullJsonLog_()) {
  setJsonLog(payload);
}

// The text is copied first because that is the step that can fail: if memory runs out, the old
// text, flag and JSON still belong together.
void LogData::setTextLog(const char* text, unsigned length) {
  if (text) {
    stringOfLog.assign(text, length);
  } else {
    stringOfLog.clear();
  }
  isJsonLog = false;
  jsonOfLog = nullJsonLog_();
}

void LogData::setTextLog(const char* text) {
  if (text) {
    stringOfLog.assign(text);
  } else {
    stringOfLog.clear();
  }
  isJsonLog = false;
  jsonOfLog = nullJsonLog_();
}

void LogData::setTextLog(const std::string& text) {
  stringOfLog = text;
  isJsonLog = false;
  jsonOfLog = nullJsonLog_();
}

void LogData::setJsonLog(std::unique_ptr<Json::Value>& payload) {
  if (!payload) throw std::invalid_argument("LogData: empty JSON payload");
  // The text is computed before the payload moves, so a failure leaves both
  // the record and the caller's payload as they were.
  std::string text;
  fastJsonToString_(*payload, text);
  // From here the record owns the payload and the caller's pointer is null.
  jsonOfLog.reset(payload.release());
  isJsonLog = true;
  stringOfLog.swap(text);
}

// Works on a copy, so later changes to the caller's value do not reach the record.
void LogData::setJsonLog(const Json::Value& payload) {
  takeJsonLog_(boost::make_shared<Json::Value>(payload));
}

void LogData::setJsonLogByStringOfJson(const char* text, unsigned length) {
  if (!text) {
    text = kEmptyText;
    length = 0;
  }
  boost::shared_ptr<Json::Value> parsed = boost::make_shared<Json::Value>();
  Json::Reader reader;
  // Parsing fills a fresh value, so text that is not valid JSON throws with the record unchanged.
  // The last argument makes the reader keep comments found in the text; FastWriter does not write
  // them out.
  if (!reader.parse(text, text + length, *parsed, true)) {
    throw std::runtime_error("LogData::setJsonLogByStringOfJson(), parse failed: " +
                             reader.getFormattedErrorMessages());
  }
  takeJsonLog_(parsed);
}

void LogData::setJsonLogByStringOfJson(const char* text) {
  if (!text) text = kEmptyText;
  setJsonLogByStringOfJson(text, static_cast<unsigned>(std::strlen(text)));
}

void LogData::setJsonLogByStringOfJson(const std::string& text) {
  setJsonLogByStringOfJson(text.data(), static_cast<unsigned>(text.size()));
}

// Rendering comes before the swaps so that a failure there changes nothing. The previous JSON
// pointer ends up in the parameter and is released on return.
void LogData::takeJsonLog_(boost::shared_ptr<Json::Value> payload) {
  std::string text;
  fastJsonToString_(*payload, text);
  jsonOfLog.swap(payload);
  isJsonLog = true;
  stringOfLog.swap(text);
}

void LogData::fastJsonToString_(const Json::Value& value, std::string& out) const {
  Json::FastWriter writer;
  out = writer.write(value);
  // FastWriter ends its output with a newline, which is cut so the text can stand inside a log
  // line: {"a":1} plus newline, 8 characters, becomes 7. Newlines inside strings are written
  // escaped and stay.
  if (!out.empty() && out[out.size() - 1] == '\n') out.erase(out.size() - 1);
}

}}}  // namespace nubo::system::util

namespace nubo { namespace system { namespace serialization { namespace json {

using nubo::system::util::LogData;
using nubo::system::util::LogLevel;

Json::Value Serializer<LogLevel>::serialize(LogLevel level) {
  // Switching on the integer lets a value outside the enumerators reach the default branch and
  // throw instead of being written under a wrong name.
  switch (static_cast<std::int32_t>(level)) {
    case nubo::system::util::LogLevelDebug:
      return Json::Value("debug");
    case nubo::system::util::LogLevelInfo:
      return Json::Value("info");
    case nubo::system::util::LogLevelWarn:
      return Json::Value("warn");
    case nubo::system::util::LogLevelError:
      return Json::Value("error");
    case nubo::system::util::LogLevelFatal:
      return Json::Value("fatal");
    default:
      throw std::runtime_error("unknown log level");
  }
}

// Names are compared exactly, in lower case. Any string not matched by the four tests, "fatal"
// among them, reads as LogLevelFatal; a value that is not a string throws.
LogLevel Serializer<LogLevel>::deserialize(const Json::Value& value) {
  if (!value.isString()) throw std::runtime_error("value of log level is not string");
  const std::string name = toString(value);
  if (name == "debug") return nubo::system::util::LogLevelDebug;
  if (name == "info") return nubo::system::util::LogLevelInfo;
  if (name == "warn") return nubo::system::util::LogLevelWarn;
  if (name == "error") return nubo::system::util::LogLevelError;
  return nubo::system::util::LogLevelFatal;
}

void Serializer<LogData>::serializeHelp(const LogData& data, Json::Value& value) {
  value = Json::Value(Json::objectValue);
  value["logSource"] = data.logSource;
  value["logLevel"] = Serializer<LogLevel>::serialize(data.logLevel);
  value["isJsonLog"] = data.isJsonLog;
  // A reader must look at isJsonLog first, since just one of jsonOfLog and stringOfLog is written.
  // A JSON record with a null pointer is written with a JSON null.
  if (data.isJsonLog) {
    value["jsonOfLog"] = data.jsonOfLog ? *data.jsonOfLog : Json::Value();
  } else {
    value["stringOfLog"] = data.stringOfLog;
  }
}

// Everything is read into a local record and moved over at the end, so a bad member throws with
// data untouched.
void Serializer<LogData>::deserializeHelp(const Json::Value& value, LogData& data) {
  LogData read(toString(member(value, "logSource")),
               Serializer<LogLevel>::deserialize(member(value, "logLevel")));
  if (toBool(member(value, "isJsonLog"))) {
    read.setJsonLog(member(value, "jsonOfLog"));
  } else {
    const Json::Value& text = member(value, "stringOfLog");
    // A text record must carry its text as a string; a missing member is an
    // error here, not an empty text.
    if (!text.isString()) throw std::runtime_error("Type is not convertible to string");
    read.setTextLog(toString(text));
  }
  data = std::move(read);
}

Json::Value Serializer<LogData>::serialize(const LogData& data) {
  Json::Value value;
  serializeHelp(data, value);
  return value;
}

LogData Serializer<LogData>::deserialize(const Json::Value& value) {
  LogData data;
  deserializeHelp(value, data);
  return data;
}

Json::Value Serializer<boost::shared_ptr<LogData const> >::serialize(
    const boost::shared_ptr<LogData const>& data) {
  // A null pointer is an error here and is not written as JSON null.
  if (!data) throw std::invalid_argument("value");
  return Serializer<LogData>::serialize(*data);
}

boost::shared_ptr<LogData const> Serializer<boost::shared_ptr<LogData const> >::deserialize(
    const Json::Value& value) {
  // Reads a mutable record; const is added by the pointer conversion on return.
  return Serializer<boost::shared_ptr<LogData> >::deserialize(value);
}

Json::Value Serializer<boost::shared_ptr<LogData> >::serialize(
    const boost::shared_ptr<LogData>& data) {
  if (!data) throw std::invalid_argument("value");
  return Serializer<LogData>::serialize(*data);
}

boost::shared_ptr<LogData> Serializer<boost::shared_ptr<LogData> >::deserialize(
    const Json::Value& value) {
  boost::shared_ptr<LogData> data = boost::make_shared<LogData>();
  Serializer<LogData>::deserializeHelp(value, *data);
  return data;
}

}}}}  // namespace nubo::system::serialization::json
