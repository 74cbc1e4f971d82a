#include "nubo/robot_platforms/tcp/response_handler.h"

#include "core/error_code.h"

namespace nubo { namespace robot_platforms { namespace tcp_handle { namespace detail {

namespace json = nubo::system::serialization::json;

boost::system::error_code parseInvalidError() {
  return make_error_code(nubo::robot_platforms::corvanta::Error::ParseInvalid);
}

bool body_decoder_<bool>::decode(const Json::Value& body) {
  return json::toInt(json::member(body, "code")) != 0;
}

unsigned int body_decoder_<unsigned int>::decode(const Json::Value& body) {
  return json::toUInt(body);
}

std::vector<nubo::core::Line> body_decoder_<std::vector<nubo::core::Line> >::decode(
    const Json::Value& body) {
  return json::Serializer<std::vector<nubo::core::Line> >::deserialize(body);
}

void response_handler_<nubo::system::util::Void>::handle(
    callback_type callback, const boost::system::error_code& error,
    const nubo::robot_platforms::detail::CorvantaTcpRequest& request,
    const nubo::robot_platforms::detail::CorvantaTcpResponse& response) {
  (void)request;
  complete(callback, error, response.getBody());
}

void response_handler_<nubo::system::util::Void>::complete(const callback_type& callback,
                                                           const boost::system::error_code& error,
                                                           const Json::Value& body) {
  (void)body;
  if (callback) {
    callback(error);
  }
}

}}}}  // namespace nubo::robot_platforms::tcp_handle::detail
