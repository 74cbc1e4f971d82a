#ifndef NUBO_SYSTEM_DIAGNOSIS_DIAGNOSIS_RESPONSE_H
#define NUBO_SYSTEM_DIAGNOSIS_DIAGNOSIS_RESPONSE_H

#include <string>

#include <json/json.h>

#include "system/diagnosis/diagnosis_message.h"
#include "system/diagnosis/diagnosis_message_json.h"
#include "system/diagnosis/message_list_json.h"

// Reply envelopes of the diagnosis commands.
namespace nubo { namespace system { namespace util { namespace diagnosis_response {

// {"result": "success", "response": response}
Json::Value ok(const Json::Value& response);
// {"result": "success"}
Json::Value ok();
// {"result": "error", "error": {"code": code, "message": message}}
Json::Value error(const std::string& code, const std::string& message);

// {"result": "success", "response": {"info": the four numbers' form,
//  "msg": the message list, or null when the reply carries no list}}
template <class T>
Json::Value ok(const diagnosis_message::ResumableReadResponse<T>& response) {
  namespace sj = nubo::system::serialization::json;
  Json::Value body;
  body["info"] = sj::Serializer<diagnosis_message::ResumableReadResponseInfo>::serialize(response);
  if (response.msg) {
    body["msg"] =
        sj::Serializer<std::vector<nubo::message::Message<T> > >::serialize(*response.msg);
  } else {
    body["msg"] = Json::Value();
  }
  return ok(body);
}

}}}}  // namespace nubo::system::util::diagnosis_response

#endif
