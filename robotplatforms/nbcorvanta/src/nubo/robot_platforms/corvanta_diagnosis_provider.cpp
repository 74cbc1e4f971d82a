#include "nubo/robot_platforms/corvanta_diagnosis_provider.h"

#include <utility>

#include "core/error_handler.h"
#include "nubo/robot_platforms/corvanta_request_timing.h"
#include "nubo/robot_platforms/service_envelope.h"
#include "system/serialization/json/json_convert.h"
#include "system/util/async_synchronizer.h"

namespace nubo { namespace robot_platforms {

namespace json = nubo::system::serialization::json;
using detail::Callback;
using detail::CorvantaAsyncClient;
using detail::CorvantaErrorHandler;

CorvantaDiagnosisProvider::CorvantaDiagnosisProvider(boost::shared_ptr<CorvantaAsyncClient> client,
                                                     int timeoutMs)
    : client_(detail::checkedClient(std::move(client))), timeoutMs_(timeoutMs) {}

CorvantaDiagnosisProvider::~CorvantaDiagnosisProvider() {}

Json::Value CorvantaDiagnosisProvider::diagnosisRequest(const std::string& command,
                                                        const Json::Value& args) {
  const boost::shared_ptr<CorvantaAsyncClient> client = client_;
  const Json::Value reply = nubo::system::util::awaitFor<Json::Value, CorvantaErrorHandler>(
      timeoutMs_, [client, command, args](Callback<Json::Value>::type callback) {
        client->asyncDiagnosisRequest(command, args, callback);
      });
  detail::checkServiceEnvelope(reply);
  return json::member(reply, "response");
}

}}  // namespace nubo::robot_platforms
