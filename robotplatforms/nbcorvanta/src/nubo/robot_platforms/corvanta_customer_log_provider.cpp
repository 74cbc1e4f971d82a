#include "nubo/robot_platforms/corvanta_customer_log_provider.h"

#include <utility>

#include "core/error_handler.h"
#include "nubo/robot_platforms/corvanta_request_timing.h"
#include "nubo/robot_platforms/service_envelope.h"
#include "system/serialization/json/json_convert.h"
#include "system/util/async_synchronizer.h"

namespace nubo { namespace robot_platforms {

namespace clm = customer_log_message;
namespace json = nubo::system::serialization::json;
using detail::Callback;
using detail::CorvantaAsyncClient;
using detail::CorvantaErrorHandler;

CorvantaCustomerLogProvider::CorvantaCustomerLogProvider(
    boost::shared_ptr<CorvantaAsyncClient> client, int timeoutMs)
    : client_(detail::checkedClient(std::move(client))), timeoutMs_(timeoutMs) {}

clm::ResultCode CorvantaCustomerLogProvider::customerLogRequest(const std::string& command,
                                                                const Json::Value& args,
                                                                Json::Value& response) {
  const boost::shared_ptr<CorvantaAsyncClient> client = client_;
  Json::Value reply = nubo::system::util::awaitFor<Json::Value, CorvantaErrorHandler>(
      timeoutMs_, [client, command, args](Callback<Json::Value>::type callback) {
        client->asyncCustomerLogRequest(command, args, callback);
      });
  detail::checkServiceEnvelope(reply);
  const clm::ResultCode code =
      json::Serializer<clm::ResultCode>::deserialize(json::member(reply, "resultCode"));
  if (json::hasMember(reply, "response")) {
    response.swap(reply["response"]);
  } else {
    response = Json::Value();
  }
  return code;
}

clm::ResultCode CorvantaCustomerLogProvider::queryServerStatus(clm::ServerStatus& status) {
  Json::Value response;
  const clm::ResultCode code = customerLogRequest("log_data/status", Json::Value(), response);
  status = response.isNull() ? clm::ServerStatus()
                             : json::Serializer<clm::ServerStatus>::deserialize(response);
  return code;
}

clm::ResultCode CorvantaCustomerLogProvider::readLogs(long long startSeqNum,
                                                      clm::ReadResult& result,
                                                      unsigned int maxCount) {
  clm::ReadRequest request;
  request.startSeqNum = startSeqNum;
  request.maxCntToRead = maxCount;
  Json::Value response;
  const clm::ResultCode code = customerLogRequest(
      "log_data/read", json::Serializer<clm::ReadRequest>::serialize(request), response);
  result = response.isNull() ? clm::ReadResult()
                             : json::Serializer<clm::ReadResult>::deserialize(response);
  return code;
}

}}  // namespace nubo::robot_platforms
