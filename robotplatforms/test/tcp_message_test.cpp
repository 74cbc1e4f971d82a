// The controller's request and reply envelopes as JSON forms, without a
// socket.

#include "nubo/robot_platforms/tcp/corvanta_tcp_message.h"

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <gtest/gtest.h>
#include <json/json.h>

#include "json_form_cases.h"
#include "system/serialization/json/json_convert.h"

namespace {

using nubo::robot_platforms::detail::CorvantaTcpRequest;
using nubo::robot_platforms::detail::CorvantaTcpResponse;
using nubo::testing::parseJson;
namespace json = nubo::system::serialization::json;

TEST(CorvantaTcpResponseFormTest, ReadsOnlyWellFormedEnvelopes) {
  typedef nubo::system::serialization::json::Serializer<boost::shared_ptr<CorvantaTcpResponse> >
      Form;
  // The id is compared only in legal rows. Refused rows carry 0 as a filler, because the loop
  // moves on before reading it.
  struct Case {
    const char* text;
    bool legal;
    unsigned int id;
  };
  // A legal id is a number or boolean that fits 32 unsigned bits once its fraction is dropped: 9.9
  // reads as 9, true as 1, and 4294967295 is the last value accepted. -0.5 is refused even though
  // truncation would give 0, so the sign is judged before the fraction goes. The result may be of
  // any JSON type, 0 and {} included, but must be present and not null.
  const Case cases[] = {
      {"{\"request_id\":7,\"result\":{}}", true, 7},
      {"{\"request_id\":0,\"result\":0}", true, 0},
      {"{\"request_id\":4294967295,\"result\":\"r\"}", true, 4294967295u},
      {"{\"request_id\":9.9,\"result\":[]}", true, 9},
      {"{\"request_id\":true,\"result\":1}", true, 1},
      {"{\"request_id\":false,\"result\":1}", true, 0},
      {"{\"request_id\":4294967296,\"result\":1}", false, 0},
      {"{\"request_id\":-1,\"result\":1}", false, 0},
      {"{\"request_id\":-0.5,\"result\":1}", false, 0},
      {"{\"request_id\":\"7\",\"result\":1}", false, 0},
      {"{\"request_id\":[7],\"result\":1}", false, 0},
      {"{\"request_id\":null,\"result\":1}", false, 0},
      {"{\"request_id\":7,\"result\":null}", false, 0},
      {"{\"request_id\":7}", false, 0},
      {"{\"result\":1}", false, 0},
      {"[1]", false, 0},
      {"7", false, 0},
  };
  for (const Case& c : cases) {
    const Json::Value value = parseJson(c.text);
    const boost::shared_ptr<CorvantaTcpResponse> response = Form::deserialize(value);
    ASSERT_EQ(c.legal, static_cast<bool>(response)) << c.text;
    // A refused envelope deserializes to a null pointer, so the getters below must not be reached
    // for it.
    if (!response) continue;
    EXPECT_EQ(c.id, response->getRequestId()) << c.text;
    EXPECT_EQ(json::member(value, "result"), response->getBody()) << c.text;
    // JsonCpp equality compares the value type as well as the number, hence the cast to UInt. The
    // id is written back in its converted form: the 9.9 row gives 9 and the true row gives 1.
    EXPECT_EQ(Json::Value(static_cast<Json::UInt>(c.id)), Form::serialize(response)["request_id"]);
  }
}

TEST(CorvantaTcpRequestFormTest, WritesCommandAndArguments) {
  typedef nubo::system::serialization::json::Serializer<boost::shared_ptr<CorvantaTcpRequest> >
      Form;
  const boost::shared_ptr<CorvantaTcpRequest> request =
      boost::make_shared<CorvantaTcpRequest>("setpose");
  // The arguments are edited in place through the getter, so the change has to show up in the
  // serialized form below.
  request->getArguments()["x"] = 2;
  const Json::Value value = Form::serialize(request);
  // Comparing the whole object also proves that no further members are written beside command and
  // args.
  EXPECT_EQ(parseJson("{\"command\":\"setpose\",\"args\":{\"x\":2}}"), value);
  const boost::shared_ptr<CorvantaTcpRequest> back = Form::deserialize(value);
  EXPECT_EQ("setpose", back->getCommand());
  EXPECT_EQ(request->getArguments(), back->getArguments());
}

}  // namespace
