#ifndef NUBO_SYSTEM_UTIL_HTTPS_CLIENT_HTTPS_INIT_H
#define NUBO_SYSTEM_UTIL_HTTPS_CLIENT_HTTPS_INIT_H

#include <atomic>
#include <string>
#include <utility>

#include <boost/thread/mutex.hpp>

namespace nubo { namespace system { namespace util {

// Process-wide set-up of the HTTP library (libcurl) and, for OpenSSL before
// 1.1.0, the thread identity and locking callbacks that the TLS library
// needs before more than one thread uses it. An object of this class is the
// set-up itself; at most one exists. Every HTTPS transfer engine calls
// init() when it is built.
class HttpsInit {
public:
  // The library's global set-up and its undoing. The set-up returns true
  // on success.
  typedef bool (*GlobalInitFunction)();
  typedef void (*GlobalCleanupFunction)();

  // Sets the libraries up unless they already are; returns when the
  // set-up is complete. Safe to call from several threads at once: one
  // of them does the work. Throws std::runtime_error when the library's
  // global set-up fails; nothing is then recorded, so a later call tries
  // again.
  static void init();
  // Undoes the set-up if it exists. Must not run while transfers are in
  // progress.
  static void destroy();

  // Replaces the library's global set-up and cleanup for set-ups made
  // from now on (tests count calls with these); null restores curl's own.
  // A set-up always undoes itself with the cleanup it was made with.
  static void setGlobalFunctions(GlobalInitFunction initFunction,
                                 GlobalCleanupFunction cleanupFunction);

private:
  HttpsInit(GlobalInitFunction initFunction, GlobalCleanupFunction cleanupFunction);
  ~HttpsInit();
  HttpsInit(const HttpsInit&) = delete;
  HttpsInit& operator=(const HttpsInit&) = delete;

  GlobalCleanupFunction cleanup_;

  static std::atomic<HttpsInit*> init_;
  static boost::mutex lock_;
  static GlobalInitFunction globalInit_;
  static GlobalCleanupFunction globalCleanup_;
};

// Settings an HTTPS client is built from.
class HttpsClientConfig {
public:
  HttpsClientConfig(bool verifyPeer, std::string caPath)
      : verifyPeer_(verifyPeer), caPath_(std::move(caPath)) {}

  // Whether the client checks the server's certificate against the
  // certificate-authority file.
  bool verifyPeer() const { return verifyPeer_; }
  bool& verifyPeer() { return verifyPeer_; }
  // Path of the file of trusted certificate authorities.
  const std::string& caPath() const { return caPath_; }
  std::string& caPath() { return caPath_; }

private:
  bool verifyPeer_;
  std::string caPath_;
};

}}}  // namespace nubo::system::util

#endif
