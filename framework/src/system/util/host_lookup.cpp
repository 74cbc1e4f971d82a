#include "system/util/host_lookup.h"

#include <boost/asio/error.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/thread/thread.hpp>

#include "system/this_thread.h"

namespace nubo { namespace system { namespace util {

HostEndpoints lookUpHost(const std::string& host, const std::string& service,
                         boost::system::error_code& error) {
  boost::asio::io_context context;
  boost::asio::ip::tcp::resolver resolver(context);
  return resolver.resolve(host, service, boost::asio::ip::tcp::resolver::address_configured, error);
}

bool isNumericHost(const std::string& host) {
  std::string address = host;
  if (address.size() >= 2 && address[0] == '[' && address[address.size() - 1] == ']') {
    address = address.substr(1, address.size() - 2);
  }
  boost::system::error_code error;
  boost::asio::ip::make_address(address, error);
  return !error;
}

void startHostLookup(const HostLookup& lookup, const std::string& host, const std::string& service,
                     const char* threadName, const HostLookupDone& done) {
  const std::string name(threadName);
  boost::thread thread([lookup, host, service, name, done]() {
    nubo::system::this_thread::setCurrentThreadName(name);
    boost::system::error_code error;
    HostEndpoints endpoints;
    try {
      endpoints = lookup(host, service, error);
    } catch (...) {
      error = boost::asio::error::host_not_found;
    }
    try {
      done(error, endpoints);
    } catch (...) {
      // Nobody is left to tell on this thread.
    }
  });
  thread.detach();
}

}}}  // namespace nubo::system::util
