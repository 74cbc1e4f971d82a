#include "silent_name_server.h"

#include <dlfcn.h>
#include <netdb.h>

#include <condition_variable>
#include <cstring>
#include <mutex>

namespace {

const char kDomain[] = ".silent.test";
const std::chrono::seconds kLongestHold(120);

struct State {
  std::mutex mutex;
  std::condition_variable changed;
  bool open = false;           // a server exists
  unsigned long session = 0;   // counts the servers made
  std::size_t lookups = 0;     // that reached the current server
  std::size_t held = 0;        // in getaddrinfo now
};

State& state() {
  static State* const shared = new State;  // outlives detached look-up threads
  return *shared;
}

bool silentName(const char* name) {
  const std::size_t length = std::strlen(name);
  const std::size_t suffix = sizeof kDomain - 1;
  return length > suffix && std::strcmp(name + length - suffix, kDomain) == 0;
}

int holdLookUp() {
  State& s = state();
  std::unique_lock<std::mutex> lock(s.mutex);
  if (!s.open) return EAI_AGAIN;
  const unsigned long session = s.session;
  ++s.lookups;
  ++s.held;
  s.changed.notify_all();
  s.changed.wait_for(lock, kLongestHold, [&] { return !s.open || s.session != session; });
  --s.held;
  s.changed.notify_all();
  return EAI_AGAIN;
}

typedef int (*GetAddrInfo)(const char*, const char*, const struct addrinfo*, struct addrinfo**);

GetAddrInfo systemGetAddrInfo() {
  static const GetAddrInfo next =
      reinterpret_cast<GetAddrInfo>(::dlsym(RTLD_NEXT, "getaddrinfo"));
  return next;
}

}  // namespace

// Takes the place of the C library's getaddrinfo for the whole process.
extern "C" int getaddrinfo(const char* __restrict name, const char* __restrict service,
                           const struct addrinfo* __restrict hints,
                           struct addrinfo** __restrict result) {
  if (name != nullptr && silentName(name)) return holdLookUp();
  const GetAddrInfo next = systemGetAddrInfo();
  return next == nullptr ? EAI_SYSTEM : next(name, service, hints, result);
}

namespace nubo { namespace testing {

SilentNameServer::SilentNameServer() {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.open = true;
  ++s.session;
  s.lookups = 0;
}

SilentNameServer::~SilentNameServer() {
  State& s = state();
  std::unique_lock<std::mutex> lock(s.mutex);
  s.open = false;
  s.changed.notify_all();
  s.changed.wait_for(lock, kGenerousWait, [&] { return s.held == 0; });
}

std::string SilentNameServer::host(const std::string& label) { return label + kDomain; }

std::size_t SilentNameServer::lookups() const {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.lookups;
}

bool SilentNameServer::waitForLookups(std::size_t n, std::chrono::milliseconds timeout) const {
  State& s = state();
  std::unique_lock<std::mutex> lock(s.mutex);
  return s.changed.wait_for(lock, timeout, [&] { return s.lookups >= n; });
}

}}  // namespace nubo::testing
