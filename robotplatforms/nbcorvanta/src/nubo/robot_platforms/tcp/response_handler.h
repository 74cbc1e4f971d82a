#ifndef NUBO_ROBOT_PLATFORMS_TCP_RESPONSE_HANDLER_H
#define NUBO_ROBOT_PLATFORMS_TCP_RESPONSE_HANDLER_H

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <boost/optional.hpp>
#include <boost/system/error_code.hpp>
#include <json/json.h>

#include "core/core_json.h"
#include "core/line.h"
#include "core/pose.h"
#include "features/map_json.h"
#include "features/motion_json.h"
#include "features/platform_objects_json.h"
#include "features/system_resource/system_resource_enums.h"
#include "features/system_resource_json.h"
#include "nubo/robot_platforms/tcp/callback.h"
#include "nubo/robot_platforms/tcp/corvanta_tcp_message.h"
#include "system/serialization/json/json_convert.h"
#include "system/serialization/json/serializer.h"
#include "system/serialization/json/value_decoder.h"
#include "system/util/async_synchronizer.h"

// Turns what the controller connection reports for one request (an error
// code and, when the controller answered, the reply's "result") into the one
// call of the operation's callback: the error code and a value of the
// operation's result type.
//
// Most result types decode with their JSON form
// (Serializer<T>::deserialize, all included here); the plain values, the
// optional home pose and the lidar enumerations by the rules that both
// transports share (value_decoder.h); the flags and the lists have decoders
// of their own below.
namespace nubo { namespace robot_platforms { namespace tcp_handle { namespace detail {

// The code delivered when a reply arrived but its body does not decode
// (value 9, "parse invalid", of the protocol category).
boost::system::error_code parseInvalidError();

// Decodes a reply body into a T; throws (any std::exception) when the body
// does not hold a T. The general case (the type's JSON form), the plain
// values, the optional home pose and the lidar enumerations follow the rules
// that both transports share (ValueDecoder).
template <class T>
struct body_decoder_ : nubo::system::serialization::json::ValueDecoder<T> {};

// The result flag of a reply: its member "code" read as an int, true when it
// is not 0 (false when 0, missing or null). A body that is neither an object
// nor null does not decode.
template <>
struct body_decoder_<bool> {
  static bool decode(const Json::Value& body);
};

// The body itself as an unsigned int.
template <>
struct body_decoder_<unsigned int> {
  static unsigned int decode(const Json::Value& body);
};

// Lists: the body is read as an array, element by element with the element
// type's form. A body of size 0 (null, a number, a string, a boolean, an
// empty object or array) is the empty list; an object with members cannot be
// indexed and does not decode.
template <class E>
struct body_decoder_<std::vector<E> > {
  static std::vector<E> decode(const Json::Value& body) {
    std::vector<E> result;
    const Json::ArrayIndex size = body.size();
    result.reserve(size);
    for (Json::ArrayIndex index = 0; index < size; ++index) {
      result.push_back(
          body_decoder_<E>::decode(nubo::system::serialization::json::element(body, index)));
    }
    return result;
  }
};

// The line list is the exception: its form reads the byte array under
// "lines", 20-byte records.
template <>
struct body_decoder_<std::vector<nubo::core::Line> > {
  static std::vector<nubo::core::Line> decode(const Json::Value& body);
};

// Completes one request of result type T. The callback is called exactly
// once, outside any catching: an exception that the callback itself throws
// passes to the caller and is not turned into a second call.
template <class T>
struct response_handler_ {
  typedef typename nubo::robot_platforms::detail::Callback<T>::type callback_type;

  // The connection's completion of a request. The request is not consulted;
  // the response's body is the reply's "result" (null when no reply came).
  static void handle(callback_type callback, const boost::system::error_code& error,
                     const nubo::robot_platforms::detail::CorvantaTcpRequest& request,
                     const nubo::robot_platforms::detail::CorvantaTcpResponse& response) {
    (void)request;
    complete(callback, error, response.getBody());
  }

  // A non-zero error is delivered unchanged with a default-constructed T and
  // the body is not read; otherwise the decoded body, or error 9 with a
  // default-constructed T when it does not decode. An empty callback is not
  // called.
  static void complete(const callback_type& callback, const boost::system::error_code& error,
                       const Json::Value& body) {
    if (!callback) {
      return;
    }
    if (error) {
      callback(error, T());
      return;
    }
    T value = T();
    bool decoded = false;
    try {
      value = body_decoder_<T>::decode(body);
      decoded = true;
    } catch (...) {
      // Whatever a form or the conversion layer throws: the reply does
      // not hold a T. Nothing may escape onto the connection's thread.
    }
    if (!decoded) {
      callback(parseInvalidError(), T());
      return;
    }
    callback(error, std::move(value));
  }
};

// Requests without a result: the error code alone, whatever the body holds.
template <>
struct response_handler_<nubo::system::util::Void> {
  typedef nubo::robot_platforms::detail::Callback<nubo::system::util::Void>::type callback_type;

  static void handle(callback_type callback, const boost::system::error_code& error,
                     const nubo::robot_platforms::detail::CorvantaTcpRequest& request,
                     const nubo::robot_platforms::detail::CorvantaTcpResponse& response);

  static void complete(const callback_type& callback, const boost::system::error_code& error,
                       const Json::Value& body);
};

}}}}  // namespace nubo::robot_platforms::tcp_handle::detail

#endif
