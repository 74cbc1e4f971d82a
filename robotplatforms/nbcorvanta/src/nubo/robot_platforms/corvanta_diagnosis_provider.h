#ifndef NUBO_ROBOT_PLATFORMS_CORVANTA_DIAGNOSIS_PROVIDER_H
#define NUBO_ROBOT_PLATFORMS_CORVANTA_DIAGNOSIS_PROVIDER_H

#include <string>

#include <boost/shared_ptr.hpp>
#include <json/json.h>

#include "nubo/robot_platforms/diagnosis_provider.h"
#include "nubo/robot_platforms/tcp/corvanta_async_client.h"

namespace nubo { namespace robot_platforms {

// The diagnosis service of a robot controller, over the transport's
// diagnosis request. The service answers with an envelope:
//   {"result": "success", "response": the sub-command's reply (may be absent)}
//   {"result": "error", "error": {"code": text, "message": text}}
//
// diagnosisRequest sends one request, awaited on the calling thread for the
// request time-out, and returns the "response" member (null when absent). An
// error envelope throws std::runtime_error with its message; an envelope of
// any other shape throws ParseInvalidException "parse invalid"; request
// failures throw the error handler's exceptions.
//
// No state besides the client; one provider may serve several threads.
class CorvantaDiagnosisProvider : public nubo::features::DiagnosisProvider {
public:
  // How long each request is awaited, in milliseconds.
  static constexpr int kRequestTimeoutMs = 30000;

  // Keeps the client; sends nothing. An empty client pointer:
  // InvalidArgumentsException "no transport client".
  explicit CorvantaDiagnosisProvider(boost::shared_ptr<detail::CorvantaAsyncClient> client,
                                     int timeoutMs = kRequestTimeoutMs);
  ~CorvantaDiagnosisProvider() override;

  Json::Value diagnosisRequest(const std::string& command, const Json::Value& args) override;

private:
  const boost::shared_ptr<detail::CorvantaAsyncClient> client_;
  const int timeoutMs_;
};

}}  // namespace nubo::robot_platforms

#endif
