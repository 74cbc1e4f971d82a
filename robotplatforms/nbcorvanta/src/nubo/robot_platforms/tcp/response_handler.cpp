#include "nubo/robot_platforms/tcp/response_handler.h"

#include <cmath>
#include <limits>
#include <stdexcept>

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

int body_decoder_<int>::decode(const Json::Value& body) { return json::toInt(body); }

std::string body_decoder_<std::string>::decode(const Json::Value& body) {
  return json::toString(body);
}

float body_decoder_<float>::decode(const Json::Value& body) {
  const double value = json::toDouble(body);
  // Narrowing a finite double beyond float's range has no defined result.
  if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) {
    throw std::runtime_error("Value is out of float range");
  }
  return static_cast<float>(value);
}

Json::Value body_decoder_<Json::Value>::decode(const Json::Value& body) { return body; }

nubo::features::system_resource::LidarAutoTweakRequestResult body_decoder_<
    nubo::features::system_resource::LidarAutoTweakRequestResult>::decode(const Json::Value& body) {
  return static_cast<nubo::features::system_resource::LidarAutoTweakRequestResult>(
      json::toInt(body));
}

nubo::features::system_resource::LidarAutoTweakStatus body_decoder_<
    nubo::features::system_resource::LidarAutoTweakStatus>::decode(const Json::Value& body) {
  return static_cast<nubo::features::system_resource::LidarAutoTweakStatus>(json::toInt(body));
}

boost::optional<nubo::core::Pose> body_decoder_<boost::optional<nubo::core::Pose> >::decode(
    const Json::Value& body) {
  if (json::hasMember(body, "optional") && !json::toBool(json::member(body, "optional"))) {
    return boost::none;
  }
  return json::Serializer<nubo::core::Pose>::deserialize(body);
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
