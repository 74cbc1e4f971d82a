#ifndef NUBO_TESTING_JSON_TEXT_H
#define NUBO_TESTING_JSON_TEXT_H

#include <string>

#include <gtest/gtest.h>
#include <json/json.h>

namespace nubo { namespace testing {

// The value of a JSON text written in a test; a text that does not parse
// fails the test and gives null.
inline Json::Value parseJson(const std::string& text) {
  Json::Value v;
  Json::Reader reader;
  EXPECT_TRUE(reader.parse(text, v)) << text;
  return v;
}

}}  // namespace nubo::testing

#endif
