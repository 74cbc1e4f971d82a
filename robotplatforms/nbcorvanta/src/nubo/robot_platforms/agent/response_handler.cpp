#include "nubo/robot_platforms/agent/response_handler.h"

#include "core/error_code.h"
#include "system/serialization/buffer_stream_adaptor.h"
#include "system/serialization/json/json_helpers.h"

namespace nubo { namespace robot_platforms { namespace https_handle { namespace detail {

namespace json = nubo::system::serialization::json;
using nubo::robot_platforms::corvanta::Error;

namespace {

// "HTTP/1.1 200": the protocol version, one blank, then the three digits at
// positions 9 to 11.
const std::string::size_type kShortestStatusLine = 12;
const std::string::size_type kStatusDigits = 9;

bool isPassedThrough(int code) {
  return code == 400 || code == 401 || code == 403 || code == 500 || code == 504;
}

}  // namespace

boost::optional<int> statusCodeOf(const std::string& statusLine) {
  if (statusLine.size() < kShortestStatusLine || statusLine.compare(0, 5, "HTTP/") != 0) {
    return boost::none;
  }
  int code = 0;
  for (std::string::size_type i = kStatusDigits; i < kStatusDigits + 3; ++i) {
    code = code * 10 + (static_cast<unsigned char>(statusLine[i]) - '0');
  }
  return code;
}

StatusOutcome outcomeOfStatus(const boost::system::error_code& received,
                              const std::string& statusLine, bool notFoundIsError) {
  if (received) return StatusOutcome{false, received};
  const boost::optional<int> code = statusCodeOf(statusLine);
  if (!code) return StatusOutcome{false, make_error_code(Error::ConnectionFail)};
  if (isPassedThrough(*code))
    return StatusOutcome{false, make_error_code(static_cast<Error>(*code))};
  if (*code == 404) {
    return StatusOutcome{false, notFoundIsError ? make_error_code(Error::HttpNotFound) : received};
  }
  if (*code >= 200 && *code <= 299) return StatusOutcome{true, received};
  // 400 and above, and the final statuses that carry no result (1xx, 3xx).
  return StatusOutcome{false, make_error_code(Error::HttpInternalServerError)};
}

boost::system::error_code resultlessOutcome(const boost::system::error_code& received,
                                            const std::string& statusLine) {
  if (received) return received;
  const boost::optional<int> code = statusCodeOf(statusLine);
  if (!code) return make_error_code(Error::ConnectionFail);
  if (isPassedThrough(*code)) return make_error_code(static_cast<Error>(*code));
  if (*code == 404 || *code < 400) return received;
  return make_error_code(Error::HttpInternalServerError);
}

boost::system::error_code parseInvalidError() { return make_error_code(Error::ParseInvalid); }

bool parseBody(const std::vector<unsigned char>& body, Json::Value& document) {
  const char* begin = reinterpret_cast<const char*>(body.data());
  return json::parseJson(begin, begin + body.size(), document);
}

bool body_decoder_<bool>::decode(const Json::Value& body) { return json::toInt(body) != 0; }

bool body_reader_<nubo::features::location_provider::Map>::read(
    const std::vector<unsigned char>& body, nubo::features::location_provider::Map& value) {
  try {
    std::vector<unsigned char> bytes(body);
    nubo::system::serialization::BufferStreamAdaptor stream(&bytes);
    nubo::features::location_provider::Map map;
    if (!map.readFromStream(stream)) return false;
    value = map;
    return true;
  } catch (...) {
    return false;  // e.g. no memory for the copy
  }
}

void response_handler_<nubo::system::util::Void>::handle(
    callback_type callback, const boost::system::error_code& error,
    const nubo::robot_platforms::detail::CorvantaHttpsRequest& request,
    const nubo::robot_platforms::detail::CorvantaHttpsResponse& response) {
  (void)request;
  if (!callback) return;
  callback(resultlessOutcome(error, response.getStatus()));
}

}}}}  // namespace nubo::robot_platforms::https_handle::detail
