/*
 * Checks the log record type, which holds either plain text or a JSON payload, and its conversion
 * to and from JSON. A text record points at one shared null payload, while a JSON record owns a
 * payload and keeps its compact text beside it. The tests first build records and switch them
 * between the two forms, then write and read levels, whole records and shared pointers to records
 * through the serializers. Failed calls are followed by checks that the earlier content is still
 * there.
 */
#include "system/util/log_data.h"

#include <stdexcept>
#include <string>

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>
#include <gtest/gtest.h>

#include "json_text.h"
#include "system/serialization/json/json_convert.h"

namespace util = nubo::system::util;
namespace js = nubo::system::serialization::json;
using util::LogData;
using util::LogLevel;

namespace {

using nubo::testing::parseJson;

// Compares the payload by address, not by value: a text record has to point at the shared null
// payload, and a separate JSON null would fail here.
void expectTextRecord(const LogData& d, const std::string& source, LogLevel level,
                      const std::string& text) {
  EXPECT_EQ(source, d.logSource);
  EXPECT_EQ(level, d.logLevel);
  EXPECT_FALSE(d.isJsonLog);
  EXPECT_EQ(LogData::s_spNullJsonLog.get(), d.jsonOfLog.get());
  EXPECT_EQ(text, d.stringOfLog);
}

}  // namespace

TEST(LogData, TextConstructorsShareTheNullPayload) {
  const char raw[] = "hello world";
  expectTextRecord(LogData(), "", util::LogLevelDebug, "");
  expectTextRecord(LogData("a.b", util::LogLevelWarn), "a.b", util::LogLevelWarn, "");
  // The length cuts "hello world" to its first 5 characters; with a null pointer the length has no
  // effect and the text is empty.
  expectTextRecord(LogData("a", util::LogLevelInfo, raw, 5u), "a", util::LogLevelInfo, "hello");
  expectTextRecord(LogData("a", util::LogLevelInfo, static_cast<const char*>(nullptr), 5u), "a",
                   util::LogLevelInfo, "");
  expectTextRecord(LogData("a", util::LogLevelError, raw), "a", util::LogLevelError, raw);
  expectTextRecord(LogData("a", util::LogLevelError, static_cast<const char*>(nullptr)), "a",
                   util::LogLevelError, "");
  // The std::string form keeps an embedded zero byte, so the text has three characters; a C string
  // would end after "x".
  expectTextRecord(LogData("a", util::LogLevelFatal, std::string("x\0y", 3)), "a",
                   util::LogLevelFatal, std::string("x\0y", 3));
  // Needed because expectTextRecord compares addresses, and two null pointers would be equal there
  // too.
  ASSERT_TRUE(LogData::s_spNullJsonLog);
  EXPECT_TRUE(LogData::s_spNullJsonLog->isNull());
}

TEST(LogData, JsonConstructorTakesThePayload) {
  std::unique_ptr<Json::Value> payload = util::makeUniqueJsonLog();
  EXPECT_TRUE(payload->isObject());
  EXPECT_EQ(0u, payload->size());
  (*payload)["speed"] = 1.5;
  (*payload)["list"].append(1);
  // Noted before the constructor empties payload, to show that the record takes over this very
  // object instead of copying it.
  const Json::Value* raw = payload.get();

  const LogData d("src", util::LogLevelInfo, payload);
  EXPECT_FALSE(payload);
  EXPECT_TRUE(d.isJsonLog);
  EXPECT_EQ(raw, d.jsonOfLog.get());
  // Object members come out sorted by name, so "list" precedes "speed" although it was added
  // second.
  EXPECT_EQ("{\"list\":[1],\"speed\":1.5}", d.stringOfLog);

  // Copies share the payload.
  const LogData copy(d);
  EXPECT_EQ(d.jsonOfLog.get(), copy.jsonOfLog.get());
  EXPECT_EQ(d.stringOfLog, copy.stringOfLog);

  std::unique_ptr<Json::Value> empty;
  EXPECT_THROW(LogData("src", util::LogLevelInfo, empty), std::invalid_argument);
}

TEST(LogData, ParsedJsonTextIsStoredCompactly) {
  // Whitespace between tokens disappears, including tabs and line breaks, while the blank inside
  // the string "x y" is content and stays.
  const std::string spaced = "{ \"a\" :\n [ 1 ,\t2 ] ,\r\n \"b\" : \"x y\" }\n";
  const std::string compact = "{\"a\":[1,2],\"b\":\"x y\"}";

  LogData fromString("s", util::LogLevelWarn);
  fromString.setJsonLogByStringOfJson(spaced);
  EXPECT_TRUE(fromString.isJsonLog);
  EXPECT_EQ(compact, fromString.stringOfLog);
  EXPECT_EQ(parseJson(compact), *fromString.jsonOfLog);
  // Parsing has to create a new payload; writing into the shared null value would change other
  // text records as well.
  EXPECT_NE(LogData::s_spNullJsonLog.get(), fromString.jsonOfLog.get());
  EXPECT_EQ("s", fromString.logSource);
  EXPECT_EQ(util::LogLevelWarn, fromString.logLevel);

  LogData fromCString;
  fromCString.setJsonLogByStringOfJson(spaced.c_str());
  EXPECT_EQ(compact, fromCString.stringOfLog);

  // Only the given length is parsed: "[1, 2]" of "[1, 2]garbage".
  const char withTail[] = "[1, 2]garbage";
  LogData fromPrefix;
  fromPrefix.setJsonLogByStringOfJson(withTail, 6u);
  EXPECT_EQ("[1,2]", fromPrefix.stringOfLog);

  LogData scalar;
  scalar.setJsonLogByStringOfJson("42");
  EXPECT_EQ("42", scalar.stringOfLog);
}

TEST(LogData, FailedParseKeepsThePreviousContent) {
  LogData d;
  d.setJsonLogByStringOfJson("{\"k\":1}");
  // The address is compared after each failure, so even a payload replaced by an equal one would
  // be noticed.
  const Json::Value* before = d.jsonOfLog.get();

  const char* bad[] = {"{\"k\":", "", "not json"};
  for (const char* text : bad) {
    try {
      d.setJsonLogByStringOfJson(text);
      ADD_FAILURE() << "no exception for \"" << text << "\"";
    } catch (const std::runtime_error& e) {
      const std::string what = e.what();
      const std::string prefix = "LogData::setJsonLogByStringOfJson(), parse failed: ";
      EXPECT_EQ(0u, what.find(prefix)) << what;
      EXPECT_GT(what.size(), prefix.size()) << "the reader's messages are missing";
    }
    EXPECT_TRUE(d.isJsonLog);
    EXPECT_EQ(before, d.jsonOfLog.get());
    EXPECT_EQ("{\"k\":1}", d.stringOfLog);
  }

  // A failure on a text record leaves it a text record.
  LogData text("s", util::LogLevelInfo, "keep");
  // A null C string counts as a failed parse and throws runtime_error, not the invalid_argument
  // used for an empty payload pointer.
  EXPECT_THROW(text.setJsonLogByStringOfJson(static_cast<const char*>(nullptr)),
               std::runtime_error);
  expectTextRecord(text, "s", util::LogLevelInfo, "keep");
}

TEST(LogData, SettersSwitchBetweenTextAndJson) {
  LogData d("s", util::LogLevelError, "text");

  d.setJsonLog(parseJson("{\"x\":[true]}"));
  EXPECT_TRUE(d.isJsonLog);
  EXPECT_EQ("{\"x\":[true]}", d.stringOfLog);
  // A weak pointer watches the payload without owning it; a shared pointer here would keep it
  // alive and expired() could not become true.
  boost::weak_ptr<Json::Value> previous = d.jsonOfLog;

  d.setTextLog("back");
  expectTextRecord(d, "s", util::LogLevelError, "back");
  EXPECT_TRUE(previous.expired()) << "the previous payload was not released";

  std::unique_ptr<Json::Value> payload(new Json::Value("str"));
  d.setJsonLog(payload);
  EXPECT_FALSE(payload);
  // The text of a JSON string includes its quotes, five characters for str, which sets it apart
  // from the same word as plain text.
  EXPECT_EQ("\"str\"", d.stringOfLog);
  std::unique_ptr<Json::Value> empty;
  EXPECT_THROW(d.setJsonLog(empty), std::invalid_argument);
  EXPECT_EQ("\"str\"", d.stringOfLog);

  d.setTextLog("abcdef", 3u);
  expectTextRecord(d, "s", util::LogLevelError, "abc");
  // Going back to JSON first makes the std::string form start from a JSON record, so it has to
  // reset the flag and the payload too.
  d.setJsonLog(Json::Value(7));
  d.setTextLog(std::string("str"));
  expectTextRecord(d, "s", util::LogLevelError, "str");
  d.setTextLog(static_cast<const char*>(nullptr));
  expectTextRecord(d, "s", util::LogLevelError, "");
  // Text is put in first; otherwise the record would be empty already and the null pointer would
  // show no effect.
  d.setTextLog("x");
  d.setTextLog(static_cast<const char*>(nullptr), 4u);
  expectTextRecord(d, "s", util::LogLevelError, "");
}

TEST(LogLevelJson, NamesBothWays) {
  typedef js::Serializer<LogLevel> S;
  const struct {
    LogLevel level;
    const char* name;
  } cases[] = {{util::LogLevelDebug, "debug"},
               {util::LogLevelInfo, "info"},
               {util::LogLevelWarn, "warn"},
               {util::LogLevelError, "error"},
               {util::LogLevelFatal, "fatal"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Json::Value(c.name), S::serialize(c.level));
    EXPECT_EQ(c.level, S::deserialize(Json::Value(c.name)));
  }
  // Reading is lenient towards strings: an unknown name, an empty one or one in another case
  // becomes fatal. A value that is not a string throws, as checked below.
  EXPECT_EQ(util::LogLevelFatal, S::deserialize(Json::Value("verbose")));
  EXPECT_EQ(util::LogLevelFatal, S::deserialize(Json::Value("")));
  EXPECT_EQ(util::LogLevelFatal, S::deserialize(Json::Value("Debug")));

  for (int bad : {-1, 5, 100}) {
    try {
      // Writing is strict: a number outside the five levels has no name and throws.
      S::serialize(static_cast<LogLevel>(bad));
      ADD_FAILURE() << bad;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ("unknown log level", e.what());
    }
  }
  for (const Json::Value& notString :
       {Json::Value(2), Json::Value(), Json::Value(true), Json::Value(Json::arrayValue)}) {
    try {
      S::deserialize(notString);
      ADD_FAILURE() << notString.toStyledString();
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ("value of log level is not string", e.what());
    }
  }
}

TEST(LogDataJson, WritesTextAndJsonRecords) {
  typedef js::Serializer<LogData> S;
  // A record is written with either stringOfLog or jsonOfLog, chosen by isJsonLog, and not with
  // both.
  EXPECT_EQ(parseJson("{\"logSource\":\"\",\"logLevel\":\"debug\",\"isJsonLog\":false,"
                      "\"stringOfLog\":\"\"}"),
            S::serialize(LogData()));
  EXPECT_FALSE(js::hasMember(S::serialize(LogData()), "jsonOfLog"));

  LogData json("nubo.x", util::LogLevelWarn);
  json.setJsonLogByStringOfJson("{\"a\":{\"b\":[1,\"2\"]}}");
  const Json::Value written = S::serialize(json);
  EXPECT_EQ(parseJson("{\"logSource\":\"nubo.x\",\"logLevel\":\"warn\",\"isJsonLog\":true,"
                      "\"jsonOfLog\":{\"a\":{\"b\":[1,\"2\"]}}}"),
            written);
  EXPECT_FALSE(js::hasMember(written, "stringOfLog"));

  // serializeHelp discards whatever the target held.
  Json::Value target = parseJson("{\"old\":1,\"stringOfLog\":\"stale\"}");
  S::serializeHelp(json, target);
  EXPECT_EQ(written, target);
  // An array cannot take named members, so the target has to be replaced by an object and not just
  // added to.
  Json::Value array(Json::arrayValue);
  array.append(1);
  S::serializeHelp(LogData("s", util::LogLevelError, "t"), array);
  EXPECT_EQ(parseJson("{\"logSource\":\"s\",\"logLevel\":\"error\",\"isJsonLog\":false,"
                      "\"stringOfLog\":\"t\"}"),
            array);

  LogData badLevel("s", static_cast<LogLevel>(9), "t");
  EXPECT_THROW(S::serialize(badLevel), std::runtime_error);
}

TEST(LogDataJson, ReadsTextAndJsonRecords) {
  typedef js::Serializer<LogData> S;
  expectTextRecord(S::deserialize(parseJson("{\"logSource\":\"a.b\",\"logLevel\":\"error\","
                                            "\"isJsonLog\":false,\"stringOfLog\":\"msg\"}")),
                   "a.b", util::LogLevelError, "msg");
  // A missing source and a missing flag read as empty and false.
  expectTextRecord(S::deserialize(parseJson("{\"logLevel\":\"info\",\"stringOfLog\":\"m\"}")), "",
                   util::LogLevelInfo, "m");
  // An empty text is accepted here, whereas a missing one is an error in the next test.
  expectTextRecord(S::deserialize(parseJson("{\"logLevel\":\"verbose\",\"stringOfLog\":\"\"}")), "",
                   util::LogLevelFatal, "");

  // The payload wins over a given text, which is recomputed.
  const LogData json =
      S::deserialize(parseJson("{\"logSource\":\"s\",\"logLevel\":\"info\",\"isJsonLog\":true,"
                               "\"jsonOfLog\":{ \"k\" : [ 1 ] },\"stringOfLog\":\"ignored\"}"));
  EXPECT_TRUE(json.isJsonLog);
  EXPECT_EQ(parseJson("{\"k\":[1]}"), *json.jsonOfLog);
  EXPECT_EQ("{\"k\":[1]}", json.stringOfLog);
  EXPECT_EQ("s", json.logSource);

  // A JSON record without payload carries null.
  const LogData nullJson = S::deserialize(parseJson("{\"logLevel\":\"warn\",\"isJsonLog\":true}"));
  EXPECT_TRUE(nullJson.isJsonLog);
  EXPECT_EQ("null", nullJson.stringOfLog);
  // Its null is a value of its own, so the address comparison still tells this record from a text
  // record.
  EXPECT_NE(LogData::s_spNullJsonLog.get(), nullJson.jsonOfLog.get());
}

TEST(LogDataJson, ReadFailuresLeaveTheTargetUnchanged) {
  typedef js::Serializer<LogData> S;
  // The level is a number or missing; the text is missing, a number, null or an array; the source
  // is a number; the root is not an object. A missing source is accepted, so it is not among the
  // cases.
  const struct {
    const char* json;
    const char* message;  // null: any std::runtime_error
  } cases[] = {
      {"{\"logSource\":\"s\",\"logLevel\":2,\"stringOfLog\":\"m\"}",
       "value of log level is not string"},
      {"{\"logSource\":\"s\",\"stringOfLog\":\"m\"}", "value of log level is not string"},
      {"{\"logSource\":\"s\",\"logLevel\":\"info\",\"isJsonLog\":false}", nullptr},
      {"{\"logSource\":\"s\",\"logLevel\":\"info\",\"stringOfLog\":5}", nullptr},
      {"{\"logSource\":\"s\",\"logLevel\":\"info\",\"stringOfLog\":null}", nullptr},
      {"{\"logSource\":\"s\",\"logLevel\":\"info\",\"stringOfLog\":[\"m\"]}", nullptr},
      {"{\"logSource\":7,\"logLevel\":\"info\",\"stringOfLog\":\"m\"}", nullptr},
      {"[1]", nullptr},
  };
  for (const auto& c : cases) {
    // Source, level and text differ from those in the inputs, so a field written before the
    // failure would be seen.
    LogData target("keep", util::LogLevelWarn, "kept");
    try {
      S::deserializeHelp(parseJson(c.json), target);
      ADD_FAILURE() << "no exception for " << c.json;
    } catch (const std::runtime_error& e) {
      if (c.message) {
        EXPECT_STREQ(c.message, e.what()) << c.json;
      }
    }
    expectTextRecord(target, "keep", util::LogLevelWarn, "kept");
  }
}

TEST(LogDataJson, SharedRecordForms) {
  typedef js::Serializer<boost::shared_ptr<LogData> > Mutable;
  typedef js::Serializer<boost::shared_ptr<LogData const> > Const;

  boost::shared_ptr<LogData> record = boost::make_shared<LogData>("a", util::LogLevelInfo);
  record->setJsonLogByStringOfJson("[1,{\"z\":null}]");
  const Json::Value written = Mutable::serialize(record);
  EXPECT_EQ(js::Serializer<LogData>::serialize(*record), written);
  EXPECT_EQ(written, Const::serialize(record));

  const boost::shared_ptr<LogData> back = Mutable::deserialize(written);
  ASSERT_TRUE(back);
  EXPECT_EQ("a", back->logSource);
  EXPECT_EQ(util::LogLevelInfo, back->logLevel);
  EXPECT_TRUE(back->isJsonLog);
  EXPECT_EQ("[1,{\"z\":null}]", back->stringOfLog);

  const boost::shared_ptr<LogData const> text = Const::deserialize(
      parseJson("{\"logSource\":\"b\",\"logLevel\":\"fatal\",\"stringOfLog\":\"t\"}"));
  ASSERT_TRUE(text);
  expectTextRecord(*text, "b", util::LogLevelFatal, "t");
  // Both temporaries live until the comparison ends, so the addresses differ because each call
  // makes its own record, not because memory was reused elsewhere.
  EXPECT_NE(Const::deserialize(written).get(), Const::deserialize(written).get());

  EXPECT_THROW(Mutable::serialize(boost::shared_ptr<LogData>()), std::invalid_argument);
  EXPECT_THROW(Const::serialize(boost::shared_ptr<LogData const>()), std::invalid_argument);
}

TEST(DiagnosisLogData, DefaultAndCopy) {
  util::diagnosis::LogData d;
  EXPECT_EQ("", d.logSource);
  EXPECT_EQ(util::LogLevelDebug, d.logLevel);
  EXPECT_EQ("", d.logMessage);
  // The level has to occupy exactly four bytes; an underlying type of another size would fail
  // here.
  EXPECT_EQ(4u, sizeof(d.logLevel));
  d.logSource = "s";
  d.logLevel = util::LogLevelError;
  d.logMessage = "m";
  const util::diagnosis::LogData copy = d;
  EXPECT_EQ("s", copy.logSource);
  EXPECT_EQ(util::LogLevelError, copy.logLevel);
  EXPECT_EQ("m", copy.logMessage);
}
