#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <json/json.h>

#include "system/serialization/json/json_helpers.h"
#include "system/serialization/json/plain_json_parse.h"

namespace js = nubo::system::serialization::json;

namespace {

struct ReaderResult {
  bool parsed;
  Json::Value document;
};

ReaderResult readerParse(const std::string& text) {
  ReaderResult result{false, Json::Value()};
  try {
    Json::Reader reader;
    result.parsed = reader.parse(text.data(), text.data() + text.size(), result.document, false);
  } catch (...) {
    result.parsed = false;
  }
  if (!result.parsed) result.document = Json::Value();
  return result;
}

// What the guarded parse gives must be what the reader gives, type for type
// (Json::Value's equality compares types first, so an Int64 never equals a
// UInt64 or a double of the same value).
void expectAsReader(const std::string& text) {
  const ReaderResult expected = readerParse(text);
  Json::Value document;
  const bool parsed = js::parseJson(text.data(), text.data() + text.size(), document);
  EXPECT_EQ(parsed, expected.parsed) << text;
  EXPECT_TRUE(document == expected.document) << text << "\n gave " << document.toStyledString()
                                             << " for " << expected.document.toStyledString();
}

std::string nested(int depth) {
  return std::string(static_cast<std::size_t>(depth), '[') + "1" +
         std::string(static_cast<std::size_t>(depth), ']');
}

TEST(PlainJsonParseTest, PlainTextsTakeTheQuickRoadToTheReadersDocument) {
  const std::vector<std::string> texts = {
      R"({"pitch":0.0,"roll":0.0,"x":1.25,"y":-3.5,"yaw":0.75,"z":0.0})",
      R"({"request_id":42,"result":{"pose":{"x":1e-3,"y":-2.5E+2}},"error":null})",
      " \t\r\n [ true , false , null , {} , [] , \"\" ] \n",
      R"({"a":1,"a":{"b":2},"":[]})",  // a repeated name keeps the last value
      R"(["\"\\\/\b\f\n\r\t", "\u0041\u00e9\u20ac\uFFFF", "a\u0000b"])",
      std::string("[\"raw \x01 control and \xff\xfe bytes\"]"),
      std::string("\"a\0b\"", 5),
      "2147483647", "2147483648", "-2147483648", "-2147483649", "9223372036854775807",
      "9223372036854775808", "18446744073709551615", "18446744073709551616",
      "-9223372036854775808", "-9223372036854775809", "123456789012345678901234567890",
      "-0", "-0.0", "0", "0e0", "1E+2", "1e-2", "0.1", "1.7976931348623157e308", "5e-324",
      "2.2250738585072014e-308", "3.141592653589793238462643383279", "[-1.5e-7,4.9e+10]",
      nested(js::kPlainJsonDepth),
  };
  for (const std::string& text : texts) {
    Json::Value quick;
    EXPECT_TRUE(js::parsePlainJson(text.data(), text.data() + text.size(), quick)) << text;
    const ReaderResult expected = readerParse(text);
    ASSERT_TRUE(expected.parsed) << text;
    EXPECT_TRUE(quick == expected.document) << text << "\n gave " << quick.toStyledString()
                                            << " for " << expected.document.toStyledString();
    expectAsReader(text);
  }
}

TEST(PlainJsonParseTest, TextsOutsideThePlainFormMeanWhatTheReaderSays) {
  const std::vector<std::string> texts = {
      "", "   ", "/* c */ {\"a\":1}", "{\"a\":1 // c\n}", "01", "-01", "1.", ".5", "-", "+1",
      "1e", "1e+", "1.5.3", "{} tail", "1 2", "truex", "tru", "nul", "[1,]", "[,1]",
      "{\"a\":1,}", "{\"\":1,}", "{\"a\" 1}", "{a:1}", "{1:2}", "[1 2]", "\"open",
      R"(["\ud83d\ude00"])", R"(["\udc00"])", R"(["\ud800"])", R"(["\ud800\u0041"])",
      R"(["\x"])", R"(["\u12"])", R"(["\u12g4"])", "1e999", "-1e999", "1e-999",
      "[1e400]", nested(js::kPlainJsonDepth + 1), nested(999), nested(1001), "[\"a\"\x01]",
  };
  for (const std::string& text : texts) {
    Json::Value quick;
    EXPECT_FALSE(js::parsePlainJson(text.data(), text.data() + text.size(), quick)) << text;
    expectAsReader(text);
  }
}

// Random texts near the plain form: documents of every kind of value, then
// cut, spliced or with a character changed, so that both roads and the
// places where one hands over to the other are crossed many times.
TEST(PlainJsonParseTest, RandomTextsNearThePlainFormParseAsTheReaderParsesThem) {
  std::mt19937 random(20270101);
  const std::vector<std::string> atoms = {
      "0", "-0", "7", "-12", "2147483648", "-9223372036854775809", "18446744073709551616",
      "0.5", "-1.25e-3", "6.02E23", "1e308", "1e-320", "true", "false", "null", "\"\"",
      "\"x\\ny\"", "\"\\u00e9\"", "\"\\ud83d\\ude00\"", "\"a\\\"b\"", "01", "1.", "/**/1"};
  const std::string alphabet = "{}[],:\"\\ -+.eE0123456789tfnul/*\nxu";
  std::function<std::string(int)> generate = [&](int depth) -> std::string {
    const unsigned choice = random() % (depth > 4 ? 1 : 3);
    if (choice == 0) return atoms[random() % atoms.size()];
    std::string text(1, choice == 1 ? '[' : '{');
    const unsigned count = random() % 4;
    for (unsigned i = 0; i < count; ++i) {
      if (i > 0) text += random() % 2 ? "," : " , ";
      if (choice == 2) text += "\"k" + std::to_string(random() % 3) + "\":";
      text += generate(depth + 1);
    }
    return text + (choice == 1 ? ']' : '}');
  };
  for (int round = 0; round < 20000; ++round) {
    std::string text = generate(0);
    switch (random() % 4) {
      case 0:
        break;
      case 1:
        text.resize(random() % (text.size() + 1));
        break;
      case 2:
        text[random() % text.size()] = alphabet[random() % alphabet.size()];
        break;
      default:
        text.insert(random() % (text.size() + 1), 1, alphabet[random() % alphabet.size()]);
        break;
    }
    expectAsReader(text);
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
