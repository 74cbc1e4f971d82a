/*
 * Checks the message value types on their own, with no transfer: the two-sided header value, the
 * header map of a request, and the members of requests and responses.
 */
#include <gtest/gtest.h>

#include "nubo/robot_platforms/agent/corvanta_https_message.h"

namespace {

using nubo::robot_platforms::detail::CorvantaHttpsRequest;
using nubo::robot_platforms::detail::CorvantaHttpsResponse;
using nubo::robot_platforms::detail::HttpHeaderValue;

// A header value holds a number and a text side by side, and the last setter decides which kind
// isString reports. After "x" and then setAsInt(42) the kind is a number, yet the text is still
// "x".
TEST(HttpsMessage, HeaderValueKindsKeepTheOtherKindsValue) {
  const HttpHeaderValue number(7);
  EXPECT_FALSE(number.isString());
  EXPECT_EQ(7, number.getAsInt());
  EXPECT_EQ("", number.getAsString());

  std::string text("x");
  HttpHeaderValue value(text);
  EXPECT_TRUE(value.isString());
  EXPECT_EQ(0, value.getAsInt());
  value.setAsInt(42);
  EXPECT_FALSE(value.isString());
  EXPECT_EQ("x", value.getAsString());
  value.setAsString("y");
  EXPECT_TRUE(value.isString());
  EXPECT_EQ(42, value.getAsInt());
}

// The entry is updated in place, so setting "N" to 42 and then to "t" leaves 42 readable beside
// the text.
TEST(HttpsMessage, SetHeaderReplacesTheEntryOfItsName) {
  CorvantaHttpsRequest request("GET", "/corvanta/x");
  request.setHeader("Accept", "a");
  request.setHeader("Accept", "b");
  ASSERT_EQ(1u, request.getHeaders().size());
  EXPECT_EQ("b", request.getHeaders().at("Accept").getAsString());

  request.setHeader("N", 42);
  request.setHeader("N", std::string("t"));
  EXPECT_TRUE(request.getHeaders().at("N").isString());
  EXPECT_EQ(42, request.getHeaders().at("N").getAsInt());
  EXPECT_EQ("t", request.getHeaderAsString("N"));
}

// Reading a missing header inserts it: two lookups leave two entries. The new entry is of string
// kind even when it was asked for as an int.
TEST(HttpsMessage, RequestGettersAddAnAbsentNameWithTheDefault) {
  CorvantaHttpsRequest request;
  EXPECT_EQ("", request.getMethod());
  EXPECT_EQ(0, request.getHeaderAsInt("Missing"));
  EXPECT_EQ("", request.getHeaderAsString("Other"));
  ASSERT_EQ(2u, request.getHeaders().size());
  EXPECT_TRUE(request.getHeaders().at("Missing").isString());
}

// The body is moved in and must survive the copy of the whole response.
TEST(HttpsMessage, ValuesCopyAndTakeTheirBodies) {
  CorvantaHttpsResponse response;
  EXPECT_TRUE(response.getStatus().empty());
  std::vector<unsigned char> body(3, 'z');
  response.setBody(std::move(body));
  response.setStatus("HTTP/1.1 200 OK");
  const CorvantaHttpsResponse copy = response;
  EXPECT_EQ(std::vector<unsigned char>(3, 'z'), copy.getBody());
  EXPECT_EQ("HTTP/1.1 200 OK", copy.getStatus());

  CorvantaHttpsRequest request("POST", "/a");
  request.setUrl("/b");
  request.setBody(std::vector<unsigned char>{1, 2});
  EXPECT_EQ("/b", request.getResource());
  EXPECT_EQ(2u, request.getBody().size());
}

}  // namespace
