#ifndef NUBO_SYSTEM_UTIL_HOST_LOOKUP_H
#define NUBO_SYSTEM_UTIL_HOST_LOOKUP_H

#include <string>

#include <boost/asio/ip/tcp.hpp>
#include <boost/function.hpp>
#include <boost/system/error_code.hpp>

namespace nubo { namespace system { namespace util {

// The addresses a host name stands for.
typedef boost::asio::ip::tcp::resolver::results_type HostEndpoints;

// Looks a host name up: the host and the service (the port as text); the
// endpoints found, or an error in `error`. It may block for as long as the
// name servers take, so the clients run it on a thread of its own
// (startHostLookup) that they never wait for.
typedef boost::function<HostEndpoints(const std::string& host, const std::string& service,
                                      boost::system::error_code& error)>
    HostLookup;

// What becomes of a look-up: called once, on the look-up's thread; what it
// throws is dropped.
typedef boost::function<void(const boost::system::error_code& error,
                             const HostEndpoints& endpoints)>
    HostLookupDone;

// The default look-up: the system's resolver (getaddrinfo), for addresses of
// a configured family.
HostEndpoints lookUpHost(const std::string& host, const std::string& service,
                         boost::system::error_code& error);

// Whether `host` is a numeric IPv4 or IPv6 address (also in brackets, as a
// URL writes one), which needs no look-up.
bool isNumericHost(const std::string& host);

// Runs `lookup` on a detached thread named `threadName` and hands its outcome
// to `done` on that thread; a look-up that throws fails with
// boost::asio::error::host_not_found. Nothing waits for the thread: a caller
// that no longer wants the outcome leaves `done` to drop it. Throws
// boost::thread_resource_error when the thread cannot start (`done` is then
// never called).
void startHostLookup(const HostLookup& lookup, const std::string& host, const std::string& service,
                     const char* threadName, const HostLookupDone& done);

}}}  // namespace nubo::system::util

#endif
