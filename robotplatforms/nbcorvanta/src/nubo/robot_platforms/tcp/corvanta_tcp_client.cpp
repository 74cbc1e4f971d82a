#include "nubo/robot_platforms/tcp/corvanta_tcp_client.h"

#include <boost/asio/error.hpp>

#include "core/error_code.h"

namespace nubo { namespace robot_platforms { namespace detail {

namespace {

// Completes a request that the controller protocol cannot carry: error 7
// ("unsupported command") and the default value, on the calling thread.
template <class T>
void completeUnsupported(const typename Callback<T>::type& callback) {
  if (!callback) return;
  callback(make_error_code(corvanta::Error::UnsupportedCommand), T());
}

}  // namespace

CorvantaTcpClient::CorvantaTcpClient() : connection_(boost::make_shared<CorvantaTcpConnection>()) {}

CorvantaTcpClient::~CorvantaTcpClient() {
  connection_->stop();
  // On the connection's own thread the engine detaches instead of joining.
  connection_->join();
  // Requests that no thread will fail: those of a client that never
  // connected (its thread never ran) are still pending here.
  connection_->abortAll(boost::asio::error::operation_aborted);
}

void CorvantaTcpClient::asyncConnect(const std::string& host, int port,
                                     const ConnectCallback& callback) {
  connection_->asyncConnect(host, port, callback);
  connection_->start();
}

void CorvantaTcpClient::close() { connection_->stop(); }

// The controller reports these four values only inside "getsystemresource";
// there is no command of their own to send.

void CorvantaTcpClient::asyncGetBatteryPercentage(Callback<int>::type callback) {
  completeUnsupported<int>(callback);
}

void CorvantaTcpClient::asyncGetBatteryIsCharging(Callback<bool>::type callback) {
  completeUnsupported<bool>(callback);
}

void CorvantaTcpClient::asyncGetDCIsConnected(Callback<bool>::type callback) {
  completeUnsupported<bool>(callback);
}

void CorvantaTcpClient::asyncGetBoardTemperature(Callback<int>::type callback) {
  completeUnsupported<int>(callback);
}

}}}  // namespace nubo::robot_platforms::detail
