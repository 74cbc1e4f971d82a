#ifndef NUBO_TESTING_STUCK_LOOKUP_H
#define NUBO_TESTING_STUCK_LOOKUP_H

// A host-name look-up for the clients' look-up seam (host_lookup.h) that
// blocks until the test lets it go, as one does whose name server never
// answers, and the numeric endpoints of a test server to answer with.

#include <cstdint>
#include <memory>
#include <string>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/system/error_code.hpp>

#include "sync_helpers.h"
#include "system/util/host_lookup.h"

namespace nubo { namespace testing {

// Counts the look-ups that entered and left; each blocks until `release`
// opens. It outlives the test that made it: the look-up threads are never
// joined, so hold it by a shared pointer.
struct StuckLookup {
  Gate release;
  Latch entered;
  Latch left;

  // A look-up that waits for the gate, then gives `answer` (with `error`).
  static nubo::system::util::HostLookup of(
      const std::shared_ptr<StuckLookup>& stuck,
      const nubo::system::util::HostEndpoints& answer = nubo::system::util::HostEndpoints(),
      const boost::system::error_code& failure = boost::system::error_code()) {
    return [stuck, answer, failure](const std::string&, const std::string&,
                                    boost::system::error_code& error) {
      stuck->entered.count();
      stuck->release.wait();
      stuck->left.count();
      error = failure;
      return answer;
    };
  }
};

// The endpoint of a numeric address and port, as a look-up gives it.
inline nubo::system::util::HostEndpoints numericEndpoints(const std::string& address,
                                                          std::uint16_t port) {
  boost::asio::io_context context;
  boost::asio::ip::tcp::resolver resolver(context);
  return resolver.resolve(address, std::to_string(port),
                          boost::asio::ip::tcp::resolver::numeric_host);
}

}}  // namespace nubo::testing

#endif
