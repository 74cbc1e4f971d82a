#include "system/diagnosis/diagnosis_response.h"

namespace nubo { namespace system { namespace util { namespace diagnosis_response {

Json::Value ok(const Json::Value& response) {
  Json::Value out;
  out["result"] = "success";
  out["response"] = response;
  return out;
}

Json::Value ok() {
  Json::Value out;
  out["result"] = "success";
  return out;
}

Json::Value error(const std::string& code, const std::string& message) {
  Json::Value out;
  out["result"] = "error";
  out["error"]["code"] = code;
  out["error"]["message"] = message;
  return out;
}

}}}}  // namespace nubo::system::util::diagnosis_response
