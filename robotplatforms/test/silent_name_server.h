#ifndef NUBO_ROBOTPLATFORMS_TEST_SILENT_NAME_SERVER_H
#define NUBO_ROBOTPLATFORMS_TEST_SILENT_NAME_SERVER_H

// A name server that never answers, for the host names of one domain
// ("silent.test"). This test program brings its own getaddrinfo, which every
// resolver of the process reaches (the library's look-ups and libcurl's own
// alike): a look-up of such a name blocks while a SilentNameServer exists and
// fails (EAI_AGAIN) once it is gone, or after 120 s without one going. Every
// other name is looked up by the system as usual.

#include <chrono>
#include <cstddef>
#include <string>

#include "sync_helpers.h"

namespace nubo { namespace testing {

class SilentNameServer {
public:
  // At most one at a time.
  SilentNameServer();
  // Lets every look-up still held fail, and waits (with a bound) until each
  // has left getaddrinfo.
  ~SilentNameServer();
  SilentNameServer(const SilentNameServer&) = delete;
  SilentNameServer& operator=(const SilentNameServer&) = delete;

  // A host name in the silent domain ("<label>.silent.test").
  static std::string host(const std::string& label = "agent");

  // The look-ups that have reached this server, ended or not.
  std::size_t lookups() const;
  // Waits until at least `n` have.
  bool waitForLookups(std::size_t n, std::chrono::milliseconds timeout = kGenerousWait) const;
};

}}  // namespace nubo::testing

#endif
