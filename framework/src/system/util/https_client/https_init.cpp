/*
 * Keeps one process-wide set-up object behind an atomic pointer: its constructor runs the library
 * set-up and its destructor undoes it. init() creates the object on first need, and destroy()
 * deletes it, after which init() can build a new one. Both hold the same mutex while they change
 * the pointer, so a set-up and a teardown never overlap. With OpenSSL before 1.1.0, the object's
 * lifetime also covers the table of mutexes behind the locking callback.
 */
#include "system/util/https_client/https_init.h"

#include <stdexcept>

#include <curl/curl.h>
#include <openssl/crypto.h>
#include <openssl/opensslv.h>

#if OPENSSL_VERSION_NUMBER < 0x10100000L
#include <pthread.h>
#endif

namespace nubo { namespace system { namespace util {

namespace {

bool curlGlobalInit() { return curl_global_init(CURL_GLOBAL_ALL) == CURLE_OK; }

void curlGlobalCleanup() { curl_global_cleanup(); }

#if OPENSSL_VERSION_NUMBER < 0x10100000L
// OpenSSL before 1.1.0 leaves thread safety to the application: one mutex
// per lock number and a function that names the calling thread.
pthread_mutex_t* g_locks = nullptr;

unsigned long threadId() { return static_cast<unsigned long>(pthread_self()); }

void lockingCallback(int mode, int n, const char* /*file*/, int /*line*/) {
  // Only the lock bit is tested. The read and write bits are ignored, so readers exclude each
  // other too.
  if (mode & CRYPTO_LOCK) {
    pthread_mutex_lock(&g_locks[n]);
  } else {
    pthread_mutex_unlock(&g_locks[n]);
  }
}

bool installLocking() {
  const int count = CRYPTO_num_locks();
  g_locks = static_cast<pthread_mutex_t*>(
      CRYPTO_malloc(static_cast<int>(count * sizeof(pthread_mutex_t)), __FILE__, __LINE__));
  if (g_locks == nullptr) {
    return false;
  }
  for (int i = 0; i < count; ++i) {
    pthread_mutex_init(&g_locks[i], nullptr);
  }
  // Registered only once every mutex is initialised, because OpenSSL may call back from any thread
  // as soon as it has the pointers.
  CRYPTO_set_id_callback(threadId);
  CRYPTO_set_locking_callback(lockingCallback);
  return true;
}

void removeLocking() {
  // The identity callback stays installed: it is harmless and a thread
  // may still be asking for it.
  CRYPTO_set_locking_callback(nullptr);
  // With the callback cleared, new OpenSSL calls no longer reach the mutexes. None may still be
  // held here.
  const int count = CRYPTO_num_locks();
  for (int i = 0; i < count; ++i) {
    pthread_mutex_destroy(&g_locks[i]);
  }
  CRYPTO_free(g_locks);
  g_locks = nullptr;
}
#endif

}  // namespace

std::atomic<HttpsInit*> HttpsInit::init_(nullptr);
boost::mutex HttpsInit::lock_;
HttpsInit::GlobalInitFunction HttpsInit::globalInit_ = curlGlobalInit;
HttpsInit::GlobalCleanupFunction HttpsInit::globalCleanup_ = curlGlobalCleanup;

HttpsInit::HttpsInit(GlobalInitFunction initFunction, GlobalCleanupFunction cleanupFunction)
    : cleanup_(cleanupFunction) {
  if (!initFunction()) {
    throw std::runtime_error("HttpsInit: global set-up of the HTTP library failed");
  }
#if OPENSSL_VERSION_NUMBER < 0x10100000L
  if (!installLocking()) {
    // A constructor that throws gets no destructor call, so the finished curl set-up is undone
    // here.
    cleanup_();
    throw std::runtime_error("HttpsInit: cannot allocate the TLS library's locks");
  }
#endif
}

HttpsInit::~HttpsInit() {
#if OPENSSL_VERSION_NUMBER < 0x10100000L
  removeLocking();
#endif
  cleanup_();
}

void HttpsInit::init() {
  // Fast path without the mutex: this acquire pairs with the release store below, so a non-null
  // pointer means a completed set-up.
  if (init_.load(std::memory_order_acquire) != nullptr) {
    return;
  }
  boost::mutex::scoped_lock guard(lock_);
  if (init_.load(std::memory_order_relaxed) == nullptr) {
    // A throwing constructor leaves init_ null, so a later call retries.
    init_.store(new HttpsInit(globalInit_, globalCleanup_), std::memory_order_release);
  }
}

void HttpsInit::destroy() {
  boost::mutex::scoped_lock guard(lock_);
  HttpsInit* current = init_.load(std::memory_order_relaxed);
  if (current != nullptr) {
    // Cleared before the delete, so that a concurrent init() misses the fast path and waits for
    // the mutex until the teardown is over.
    init_.store(nullptr, std::memory_order_release);
    delete current;
  }
}

void HttpsInit::setGlobalFunctions(GlobalInitFunction initFunction,
                                   GlobalCleanupFunction cleanupFunction) {
  boost::mutex::scoped_lock guard(lock_);
  // An existing set-up is unaffected, as it holds its own copy of the cleanup pointer.
  globalInit_ = initFunction != nullptr ? initFunction : curlGlobalInit;
  globalCleanup_ = cleanupFunction != nullptr ? cleanupFunction : curlGlobalCleanup;
}

}}}  // namespace nubo::system::util
