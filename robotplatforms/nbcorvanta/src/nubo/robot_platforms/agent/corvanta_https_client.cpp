// The REST client's frame: construction and ending, the connect step, the
// request envelope, and the operations that the agent does not offer.

#include "nubo/robot_platforms/agent/corvanta_https_client.h"

#include "core/error_code.h"
#include "core/exceptions.h"
#include "nubo/robot_platforms/agent/rest_path.h"
#include "system/serialization/buffer_stream_adaptor.h"

namespace nubo { namespace robot_platforms { namespace detail {

using nubo::system::util::Void;

namespace {

const char* const kAccept = "application/vnd.brenwix.cloud.version+json";

// Completes a request that the agent cannot carry: error 7 ("unsupported
// command") and the default value, on the calling thread.
template <class T>
void completeUnsupported(const typename Callback<T>::type& callback) {
  if (callback) callback(make_error_code(corvanta::Error::UnsupportedCommand), T());
}

template <>
void completeUnsupported<Void>(const Callback<Void>::type& callback) {
  if (callback) callback(make_error_code(corvanta::Error::UnsupportedCommand));
}

// The agent has no such operation at all.
void refuse(const char* function, int line) {
  UnauthorizedRequestException error("");
  error.Init(__FILE__, function, line);
  throw error;
}

}  // namespace

CorvantaHttpsClient::CorvantaHttpsClient()
    : connection_(boost::make_shared<CorvantaHttpsConnection>()),
      requestTimeoutMs_(CorvantaHttpsConnection::kDefaultTimeoutMs) {}

CorvantaHttpsClient::CorvantaHttpsClient(const std::string& caPath)
    : connection_(boost::make_shared<CorvantaHttpsConnection>(caPath)),
      requestTimeoutMs_(CorvantaHttpsConnection::kDefaultTimeoutMs) {}

CorvantaHttpsClient::~CorvantaHttpsClient() { connection_->stop(); }

void CorvantaHttpsClient::setDefaultCaPath(const std::string& caPath) {
  CorvantaHttpsConnection::setDefaultCaPath(caPath);
}

void CorvantaHttpsClient::clearDefaultCaPath() { CorvantaHttpsConnection::clearDefaultCaPath(); }

std::string CorvantaHttpsClient::defaultCaPath() {
  return CorvantaHttpsConnection::defaultCaPath();
}

void CorvantaHttpsClient::fakeConnect(const std::string& host, int port) {
  connection_->asyncConnect(host, port);
  connection_->start();
}

void CorvantaHttpsClient::close() { connection_->stop(); }

void CorvantaHttpsClient::setRequestTimeoutMs(unsigned long timeoutMs) {
  requestTimeoutMs_ = timeoutMs;
}

boost::shared_ptr<CorvantaHttpsRequest> CorvantaHttpsClient::makeRequest_(const std::string& method,
                                                                          const std::string& path) {
  const boost::shared_ptr<CorvantaHttpsRequest> request =
      boost::make_shared<CorvantaHttpsRequest>(method, rest_path::corvantaPath(path));
  HttpHeaderMap headers;
  headers["Accept"].setAsString(kAccept);
  request->setHeaders(headers);
  return request;
}

std::vector<unsigned char> CorvantaHttpsClient::jsonBodyBytes_(const Json::Value& body) {
  const std::string text = Json::FastWriter().write(body);
  return std::vector<unsigned char>(text.begin(), text.end());
}

std::vector<unsigned char> CorvantaHttpsClient::packageBodyBytes_(
    const objects::MapPackage& package) {
  std::vector<unsigned char> bytes;
  nubo::system::serialization::BufferStreamAdaptor stream(&bytes);
  package.writeToStream(stream);
  return bytes;
}

// The agent keeps no system resource record and takes no internal events;
// both complete at once instead of leaving the caller to its time-out.

void CorvantaHttpsClient::asyncGetSystemResource(
    Callback<objects::SystemResourceInfo>::type callback) {
  completeUnsupported<objects::SystemResourceInfo>(callback);
}

void CorvantaHttpsClient::asyncSendInternalEvent(nubo::features::InternalEventMessage const&,
                                                 Callback<Void>::type callback) {
  completeUnsupported<Void>(callback);
}

// The agent updates its firmware through the firmware-update operations, not
// from an uploaded image.
void CorvantaHttpsClient::asyncStartFirmwareUpgrade(std::vector<unsigned char> const&,
                                                    Callback<Void>::type callback) {
  completeUnsupported<Void>(callback);
}

void CorvantaHttpsClient::asyncStartCalibration(nubo::features::system_resource::CalibrationType,
                                                Callback<Void>::type) {
  refuse(__func__, __LINE__);
}

void CorvantaHttpsClient::asyncStopCalibration(Callback<Void>::type) { refuse(__func__, __LINE__); }

void CorvantaHttpsClient::asyncStartHeartBeat(int, Callback<unsigned int>::type) {
  refuse(__func__, __LINE__);
}

void CorvantaHttpsClient::asyncRefreshHeartBeat(unsigned int, Callback<Void>::type) {
  refuse(__func__, __LINE__);
}

void CorvantaHttpsClient::asyncStopHeartBeat(unsigned int, Callback<Void>::type) {
  refuse(__func__, __LINE__);
}

}}}  // namespace nubo::robot_platforms::detail
