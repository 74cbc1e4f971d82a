#ifndef NUBO_ROBOT_PLATFORMS_CORVANTA_CUSTOMER_LOG_PROVIDER_H
#define NUBO_ROBOT_PLATFORMS_CORVANTA_CUSTOMER_LOG_PROVIDER_H

#include <string>

#include <boost/shared_ptr.hpp>
#include <json/json.h>

#include "nubo/robot_platforms/customer_log_message.h"
#include "nubo/robot_platforms/tcp/corvanta_async_client.h"

namespace nubo { namespace robot_platforms {

// The client side of the controller's customer-log service: one service
// request per call through the transport's customer-log request, awaited on
// the calling thread for the request time-out.
//
// Failures: a request failure throws the error handler's exception; an error
// envelope std::runtime_error with the service's message; an envelope of any
// other shape ParseInvalidException "parse invalid". A success envelope with a
// result code other than Ok is no failure: the code is returned. When a call
// throws, its output argument keeps what it held.
//
// No state besides the client; one provider may be shared.
class CorvantaCustomerLogProvider {
public:
  // How long each request is awaited, in milliseconds.
  static constexpr int kRequestTimeoutMs = 30000;

  // Keeps the client; sends nothing. An empty client pointer:
  // InvalidArgumentsException "no transport client".
  explicit CorvantaCustomerLogProvider(boost::shared_ptr<detail::CorvantaAsyncClient> client,
                                       int timeoutMs = kRequestTimeoutMs);

  // Sends the sub-command with its arguments (null ones too). On success
  // `response` takes the envelope's "response" member (null when absent) and
  // the envelope's "resultCode" is returned (ResultCodeUnknown when it is
  // missing or has no known name).
  customer_log_message::ResultCode customerLogRequest(const std::string& command,
                                                      const Json::Value& args,
                                                      Json::Value& response);
  // "log_data/status"; a reply without response gives the default status.
  customer_log_message::ResultCode queryServerStatus(customer_log_message::ServerStatus& status);
  // "log_data/read" from `startSeqNum` for at most `maxCount` records; a
  // reply without response gives the default result.
  customer_log_message::ResultCode readLogs(long long startSeqNum,
                                            customer_log_message::ReadResult& result,
                                            unsigned int maxCount);

private:
  const boost::shared_ptr<detail::CorvantaAsyncClient> client_;
  const int timeoutMs_;
};

}}  // namespace nubo::robot_platforms

#endif
