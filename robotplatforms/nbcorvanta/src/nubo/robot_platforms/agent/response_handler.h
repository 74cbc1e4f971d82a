#ifndef NUBO_ROBOT_PLATFORMS_AGENT_RESPONSE_HANDLER_H
#define NUBO_ROBOT_PLATFORMS_AGENT_RESPONSE_HANDLER_H

#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <boost/optional.hpp>
#include <boost/system/error_code.hpp>
#include <json/json.h>

#include "core/action_status.h"
#include "core/core_json.h"
#include "core/line.h"
#include "core/pose.h"
#include "features/impact_sensor/impact_sensor_types.h"
#include "features/location_provider/map.h"
#include "features/map_json.h"
#include "features/motion_json.h"
#include "features/motion_planner/path.h"
#include "features/platform_objects.h"
#include "features/platform_objects_json.h"
#include "features/system_resource/system_resource_enums.h"
#include "features/system_resource_json.h"
#include "nubo/robot_platforms/agent/corvanta_https_message.h"
#include "nubo/robot_platforms/agent/rest_serializer.h"
#include "nubo/robot_platforms/agent/scheduled_task.h"
#include "nubo/robot_platforms/tcp/callback.h"
#include "system/serialization/json/json_convert.h"
#include "system/serialization/json/serializer.h"
#include "system/serialization/json/value_decoder.h"
#include "system/util/async_synchronizer.h"

// Turns what the HTTPS request layer reports for one finished REST request
// (the transport's error code, the request, and the response's status line
// and body) into the one call of the operation's callback: an error code of
// the protocol category and a value of the operation's result type.
//
// Status line to error code, the first rule that applies deciding:
//   - a non-zero transport error is passed on unchanged;
//   - no status code, i.e. the line is not an HTTP/1.x status line of at
//     least 12 characters ("HTTP/1.1 200"; empty when no response came):
//     connection fail (8);
//   - 400, 401, 403, 500, 504: the status itself;
//   - 404: the status itself for the results that cannot be absent (a flag,
//     a map, an action's status, one scheduled task); for every other result
//     success with the default value, since the agent then does not offer it;
//   - any other status of 400 or more: 500;
//   - 200 to 299: the value decoded from the body, or parse invalid (9) with
//     the default value when the body does not hold one;
//   - below 200, or 300 to 399 (a final status that carries no result): 500.
// Every error comes with the default-constructed value. Requests without a
// result take the same rules but never read the body, and a 1xx, 2xx or 3xx
// status is success for them.
//
// Bodies are JSON documents read whole as the value (no envelope), through
// the values' JSON forms, their REST forms (rest_serializer.h), the value
// rules both transports share (value_decoder.h) or the rules below; a map
// body is the map's binary stream form instead.
//
// The handlers hold no state, log nothing, take no lock and let no exception
// out on account of the response. They run on the transfer worker thread.
namespace nubo { namespace robot_platforms { namespace https_handle { namespace detail {

// The status code of an HTTP/1.x status line: the three characters after
// "HTTP/1.x " read as decimal digits, (c1 - '0') * 100 + (c2 - '0') * 10 +
// (c3 - '0'), without checking that they are digits (other characters give
// some other number, which the rules classify). None when the line is shorter
// than 12 characters or does not begin with "HTTP/".
boost::optional<int> statusCodeOf(const std::string& statusLine);

// What the status line means for a request with a result.
struct StatusOutcome {
  bool decodeBody;                  // 2xx: the value comes from the body
  boost::system::error_code error;  // the code to deliver (with the default
                                    // value unless the body is decoded)
};

// `notFoundIsError`: whether a 404 is delivered as error 404 or as success.
StatusOutcome outcomeOfStatus(const boost::system::error_code& received,
                              const std::string& statusLine, bool notFoundIsError);

// The code delivered to a request without a result.
boost::system::error_code resultlessOutcome(const boost::system::error_code& received,
                                            const std::string& statusLine);

// The code delivered when a 2xx body does not decode.
boost::system::error_code parseInvalidError();

// Results for which a 404 is an error: the agent answers it for a flag it
// cannot give, a map it does not have, an action or a scheduled task it does
// not know; reading those as false, an empty map, "waiting for start" or a
// blank task would report a failure as an answer.
template <class T>
struct not_found_is_error_ : std::false_type {};
template <>
struct not_found_is_error_<bool> : std::true_type {};
template <>
struct not_found_is_error_<nubo::features::location_provider::Map> : std::true_type {};
template <>
struct not_found_is_error_<nubo::core::ActionStatus> : std::true_type {};
template <>
struct not_found_is_error_<nubo::robot_platforms::detail::objects::ScheduledTask> : std::true_type {
};

// Reads a parsed body as a T; throws (any std::exception) when the body does
// not hold a T. The general case (the type's common JSON form), the plain
// values, the optional home pose and the lidar enumerations follow the rules
// that both transports share (ValueDecoder, value_decoder.h).
template <class T>
struct body_decoder_ : nubo::system::serialization::json::ValueDecoder<T> {};

// The values whose REST form differs from their common form.
template <class T>
struct rest_form_decoder_ {
  static T decode(const Json::Value& body) {
    return nubo::robot_platforms::detail::Serializer<T>::deserialize(body);
  }
};

template <>
struct body_decoder_<nubo::features::motion_planner::Path>
    : rest_form_decoder_<nubo::features::motion_planner::Path> {};
template <>
struct body_decoder_<nubo::robot_platforms::detail::objects::CorvantaTavVersionInfo>
    : rest_form_decoder_<nubo::robot_platforms::detail::objects::CorvantaTavVersionInfo> {};
template <>
struct body_decoder_<nubo::features::impact_sensor::ImpactSensorValue>
    : rest_form_decoder_<nubo::features::impact_sensor::ImpactSensorValue> {};
template <>
struct body_decoder_<std::map<int, nubo::features::impact_sensor::ImpactSensorValue> >
    : rest_form_decoder_<std::map<int, nubo::features::impact_sensor::ImpactSensorValue> > {};
template <>
struct body_decoder_<std::vector<nubo::core::Line> >
    : rest_form_decoder_<std::vector<nubo::core::Line> > {};
template <>
struct body_decoder_<nubo::robot_platforms::detail::objects::ScheduledTask>
    : rest_form_decoder_<nubo::robot_platforms::detail::objects::ScheduledTask> {};
template <>
struct body_decoder_<std::vector<nubo::robot_platforms::detail::objects::ScheduledTask> >
    : rest_form_decoder_<std::vector<nubo::robot_platforms::detail::objects::ScheduledTask> > {};

// A flag: the body read as an int, true when not 0 (JSON true and numbers
// whose integer part is not 0; false, null and 0 give false).
template <>
struct body_decoder_<bool> {
  static bool decode(const Json::Value& body);
};

// Lists: element by element, up to the body's size, with the element type's
// common form. A body of size 0 (null, a number, a string, a boolean, an
// empty object or array) is the empty list; an object with members cannot be
// indexed and does not decode.
template <class E>
struct body_decoder_<std::vector<E> > {
  static std::vector<E> decode(const Json::Value& body) {
    std::vector<E> result;
    const Json::ArrayIndex size = body.size();
    result.reserve(size);
    for (Json::ArrayIndex index = 0; index < size; ++index) {
      result.push_back(nubo::system::serialization::json::Serializer<E>::deserialize(
          nubo::system::serialization::json::element(body, index)));
    }
    return result;
  }
};

// Reads the body bytes as a T. Returns false when they do not hold one; never
// throws. The general case parses one JSON document and decodes it.
template <class T>
struct body_reader_ {
  static bool read(const std::vector<unsigned char>& body, T& value);
};

// A map travels in its binary stream form, not as JSON. On failure `value`
// stays untouched.
template <>
struct body_reader_<nubo::features::location_provider::Map> {
  static bool read(const std::vector<unsigned char>& body,
                   nubo::features::location_provider::Map& value);
};

// Parses the bytes as one JSON document (see parseJson); false when they are
// none.
bool parseBody(const std::vector<unsigned char>& body, Json::Value& document);

template <class T>
bool body_reader_<T>::read(const std::vector<unsigned char>& body, T& value) {
  try {
    Json::Value document;
    if (!parseBody(body, document)) return false;
    value = body_decoder_<T>::decode(document);
    return true;
  } catch (...) {
    // Whatever a form or the conversion layer throws: the body does not hold
    // a T. Nothing may escape onto the worker thread.
    return false;
  }
}

// Completes one request of result type T. The callback is called exactly
// once, outside any catching: an exception that the callback itself throws
// passes to the caller and is not turned into a second call. An empty
// callback is not called.
template <class T>
struct response_handler_ {
  typedef typename nubo::robot_platforms::detail::Callback<T>::type callback_type;

  // The request layer's completion of a request; the request is not read.
  static void handle(callback_type callback, const boost::system::error_code& error,
                     const nubo::robot_platforms::detail::CorvantaHttpsRequest& request,
                     const nubo::robot_platforms::detail::CorvantaHttpsResponse& response) {
    (void)request;
    if (!callback) return;
    const StatusOutcome outcome =
        outcomeOfStatus(error, response.getStatus(), not_found_is_error_<T>::value);
    // One value and one call: the default unless the body is decoded, and the
    // default again when it does not decode.
    T value = T();
    boost::system::error_code delivered = outcome.error;
    if (outcome.decodeBody && !body_reader_<T>::read(response.getBody(), value)) {
      value = T();
      delivered = parseInvalidError();
    }
    callback(delivered, std::move(value));
  }
};

// Requests without a result: the error code alone; the body is never read.
template <>
struct response_handler_<nubo::system::util::Void> {
  typedef nubo::robot_platforms::detail::Callback<nubo::system::util::Void>::type callback_type;

  static void handle(callback_type callback, const boost::system::error_code& error,
                     const nubo::robot_platforms::detail::CorvantaHttpsRequest& request,
                     const nubo::robot_platforms::detail::CorvantaHttpsResponse& response);
};

}}}}  // namespace nubo::robot_platforms::https_handle::detail

#endif
