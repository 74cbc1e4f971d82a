#ifndef NUBO_SYSTEM_UTIL_HTTPS_CLIENT_H
#define NUBO_SYSTEM_UTIL_HTTPS_CLIENT_H

#include <cstddef>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/lock_guard.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>
#include <curl/curl.h>

#include "system/util/https_client/https_init.h"
#include "system/util/https_response_head.h"
#include "system/util/https_transfer_options.h"
#include "system/util/https_transfer_table.h"
#include "system/util/log_scope.h"

namespace nubo { namespace system { namespace util {

// The HTTPS transfer engine of one agent connection: libcurl's multi interface
// driven by one worker thread of its own. A caller hands it a complete request
// (method, URL, header lines, body) under a request identifier; when the
// transfer has ended the worker hands the raw response (status line, header
// lines, body) and the identifier to a new Handler object:
//
//   handler.receiveComplete(client, id, statusLine, headerLines, body)
//
// exactly once per send(). The engine knows nothing of REST or JSON.
//
// Transfers: HTTPS only (a URL without a scheme is https; "http://" and
// redirects to any other scheme fail), HTTP/1.1, no proxy, peer and host
// verification with the verify flag (against the CA path when it is set),
// redirects followed (at most 5), 500 s per transfer. The status line is the
// last response block's, the header lines are those of every block (interim
// answers and redirects included) in arrival order. A transfer that fails in
// any way (refused, TLS failure, time-out, too many redirects, a body cut
// short, a body over 64 MiB, a header block over 1 MiB, a response head that
// never completes) completes as "no response": an empty status line, no header
// lines and an empty body; a log line says why.
//
// Threads: the threads that call send(), and the worker, which makes every
// call on the multi handle, runs both writers and every completion. The
// worker sleeps in curl_multi_poll and is woken (curl_multi_wakeup) when a
// transfer is queued or the engine stops.
//
// Locks: lock_ guards starting and stopping (the thread and the started and
// stopped flags); contexts_lock_ guards the transfer table, the closed flag
// and the multi handle's pointer as seen by other threads; joinLock_ is held
// by a stop() that waits for the worker (never on the worker). Only start()
// holds two (lock_, then contexts_lock_). None is held while a completion
// runs or while libcurl transfers, so a completion may lock what it likes,
// send() again or stop() the engine.
//
// Stop (stop(), also run by the destructor) is final and completes every
// transfer in flight at once, as "no response"; a send() after it completes at
// once on the calling thread, before send() returns, the same way. Called from
// a completion (on the worker thread) stop() does not wait for the worker: the
// worker completes the remaining transfers as soon as that completion returns
// and then ends. Elsewhere stop() returns once the worker has ended (also when
// an earlier stop() came from the worker), so every transfer has completed by
// then. A completion that throws fails the engine the same way (the exception
// is logged).
//
// Ownership: the engine must be owned by a boost::shared_ptr when start() and
// send() are called (boost::bad_weak_ptr otherwise). The worker and every
// transfer in flight keep it alive; it lives until it is stopped and the last
// of them is done.
template <class Handler>
class HttpsClient : public boost::enable_shared_from_this<HttpsClient<Handler> > {
public:
  typedef HttpsClient<Handler> client_type;
  typedef boost::shared_ptr<client_type> client_pointer;

  // What the writers collect of one transfer.
  struct Response {
    std::string statusLine;
    std::vector<std::string> headerLines;
    std::vector<unsigned char> body;
  };

  static const std::size_t kMaxBodyBytes = 64u * 1024u * 1024u;
  static const std::size_t kMaxHeadBlockBytes = 1024u * 1024u;
  static const long kTransferTimeoutSeconds = 500;
  static const long kMaxRedirects = 5;
  // Open connections kept for reuse (HTTP/1.1 carries one transfer at a time
  // on each).
  static const long kMaxKeptConnections = 32;

  // Copies the settings and sets up the HTTP and TLS libraries for the
  // process (once). Starts nothing.
  explicit HttpsClient(const HttpsClientConfig& config)
      : curl_m_(nullptr),
        stopped_(false),
        started_(false),
        closed_(false),
        logger_("nubo.system.util.HttpsClient"),
        verifyPeer_(config.verifyPeer()),
        caPath_(config.caPath()) {
    HttpsInit::init();
  }

  // Stops the engine. The destructor runs on the worker thread only when the
  // worker's own reference was the last, as the worker's last act; the
  // thread is then let go instead of joined.
  virtual ~HttpsClient() {
    stop();
    if (thread_.joinable()) thread_.detach();
  }

  HttpsClient(const HttpsClient&) = delete;
  HttpsClient& operator=(const HttpsClient&) = delete;

  // Creates the multi handle and starts the worker. A second call, or a call
  // after stop(), does nothing. Throws boost::thread_resource_error when the
  // thread cannot start and std::runtime_error when libcurl cannot make a
  // multi handle.
  void start() {
    client_pointer self = this->shared_from_this();
    boost::lock_guard<boost::mutex> guard(lock_);
    if (stopped_ || started_) return;
    CURLM* multi = curl_multi_init();
    if (multi == nullptr) throw std::runtime_error("HttpsClient: curl_multi_init failed");
    // libcurl otherwise sizes its cache of open connections by the transfers
    // in progress at the moment, and closes the connections of a burst of
    // parallel requests as soon as fewer remain, to open (and handshake) them
    // again on the next burst.
    curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, kMaxKeptConnections);
    {
      boost::lock_guard<boost::mutex> contexts(contexts_lock_);
      curl_m_ = multi;
    }
    try {
      thread_ = boost::thread(WorkerMain_(self, multi));
      workerId_ = thread_.get_id();
      started_ = true;
    } catch (...) {
      {
        boost::lock_guard<boost::mutex> contexts(contexts_lock_);
        curl_m_ = nullptr;
      }
      curl_multi_cleanup(multi);
      throw;
    }
  }

  // Hands one transfer to the worker and returns; after stop(), or when
  // libcurl refuses to set the transfer up (logged), it completes the request
  // at once instead, as "no response". Each header line is complete text
  // ("Name: value"). The body is copied.
  void send(unsigned int id, const std::string& method, const std::string& url,
            const std::vector<std::string>& headerLines, const std::vector<unsigned char>& body) {
    client_pointer self = this->shared_from_this();
    if (!isClosed_()) {
      std::unique_ptr<CurlContext> context(new CurlContext(id, self));
      if (prepare_(*context, method, url, headerLines, body)) {
        CURL* easy = context->easy;
        boost::lock_guard<boost::mutex> guard(contexts_lock_);
        if (!closed_ && transfers_.insert(easy, std::move(context))) {
          if (curl_m_ != nullptr) curl_multi_wakeup(curl_m_);
          return;
        }
      }
    }
    completeEmpty_(self, id);
  }

  // Ends the engine: see the class comment. A later call only waits for the
  // worker to end.
  void stop() {
    bool first = false;
    bool started = false;
    {
      boost::lock_guard<boost::mutex> guard(lock_);
      first = !stopped_;
      stopped_ = true;
      started = started_;
    }
    if (first) {
      boost::lock_guard<boost::mutex> guard(contexts_lock_);
      closed_ = true;
      if (curl_m_ != nullptr) curl_multi_wakeup(curl_m_);
    }
    // start() no longer touches thread_ and workerId_ once stopped_ is set.
    if (started && boost::this_thread::get_id() == workerId_) return;
    boost::lock_guard<boost::mutex> guard(joinLock_);
    if (thread_.joinable()) {
      thread_.join();
    } else if (first && !started) {
      completeRest_(nullptr);  // nothing was handed to libcurl
    }
  }

private:
  struct CurlContext {
    CurlContext(unsigned int id, const client_pointer& owner)
        : requestId(id),
          head(kMaxHeadBlockBytes),
          headerList(nullptr),
          easy(nullptr),
          client(owner),
          bodyTooLarge(false) {
      errorText[0] = '\0';
    }
    ~CurlContext() {
      if (easy != nullptr) curl_easy_cleanup(easy);
      curl_slist_free_all(headerList);
    }
    CurlContext(const CurlContext&) = delete;
    CurlContext& operator=(const CurlContext&) = delete;

    unsigned int requestId;
    HttpsResponseHead head;
    std::string method;
    std::string url;
    curl_slist* headerList;
    CURL* easy;
    Response response;
    client_pointer client;  // keeps the engine alive while the transfer is in flight
    bool bodyTooLarge;
    char errorText[CURL_ERROR_SIZE];
  };

  typedef HttpsTransferTable<CURL*, CurlContext> Table;

  struct WorkerMain_ {
    WorkerMain_(const client_pointer& client, CURLM* multi) : client_(client), multi_(multi) {}
    void operator()() {
      client_pointer client;
      client.swap(client_);
      client->worker_(multi_);
    }
    client_pointer client_;
    CURLM* multi_;
  };

  bool isClosed_() {
    boost::lock_guard<boost::mutex> guard(contexts_lock_);
    return closed_;
  }

  // Builds the easy handle; false (logged) when libcurl refuses.
  bool prepare_(CurlContext& context, const std::string& method, const std::string& url,
                const std::vector<std::string>& headerLines,
                const std::vector<unsigned char>& body) {
    context.method = method;
    context.url = url;
    context.headerList = makeHttpsHeaderList(headerLines);
    context.easy = curl_easy_init();
    if (context.headerList == nullptr || context.easy == nullptr) {
      logger_.warn_out("HTTPS request %08x: cannot make the transfer (out of memory)",
                       context.requestId);
      return false;
    }
    HttpsTransferSettings settings;
    settings.verifyPeer = verifyPeer_;
    settings.caPath = &caPath_;
    settings.method = &context.method;
    settings.url = &context.url;
    settings.headerList = context.headerList;
    settings.body = &body;
    settings.timeoutSeconds = kTransferTimeoutSeconds;
    settings.maxRedirects = kMaxRedirects;
    settings.maxBodyBytes = static_cast<curl_off_t>(kMaxBodyBytes);
    settings.headWriter = &curl_head_writer;
    settings.headData = &context;
    settings.bodyWriter = &curl_body_writer;
    settings.bodyData = &context;
    settings.errorBuffer = context.errorText;
    const CURLcode result = configureHttpsTransfer(context.easy, settings);
    if (result != CURLE_OK) {
      logger_.warn_out("HTTPS request %08x: libcurl refused an option: %s(%d)", context.requestId,
                       curl_easy_strerror(result), static_cast<int>(result));
      return false;
    }
    return true;
  }

  static std::size_t curl_head_writer(char* data, std::size_t size, std::size_t count,
                                      void* userdata) {
    CurlContext* context = static_cast<CurlContext*>(userdata);
    const std::size_t bytes = size * count;
    return context->head.append(data, bytes) ? bytes : 0;  // 0 aborts the transfer
  }

  static std::size_t curl_body_writer(char* data, std::size_t size, std::size_t count,
                                      void* userdata) {
    CurlContext* context = static_cast<CurlContext*>(userdata);
    const std::size_t bytes = size * count;
    std::vector<unsigned char>& body = context->response.body;
    if (bytes > kMaxBodyBytes - body.size()) {
      context->bodyTooLarge = true;
      return 0;  // aborts the transfer
    }
    body.insert(body.end(), reinterpret_cast<const unsigned char*>(data),
                reinterpret_cast<const unsigned char*>(data) + bytes);
    return bytes;
  }

  void worker_(CURLM* multi) {
    try {
      for (;;) {
        std::vector<CURL*> adding;
        {
          boost::lock_guard<boost::mutex> guard(contexts_lock_);
          if (closed_) break;
          adding = transfers_.takeWaiting();
        }
        for (std::size_t i = 0; i < adding.size(); ++i) {
          const CURLMcode added = curl_multi_add_handle(multi, adding[i]);
          if (added != CURLM_OK) {
            logger_.warn_out("curl_multi_add_handle: %s(%d)", curl_multi_strerror(added),
                             static_cast<int>(added));
            std::unique_ptr<CurlContext> context = takeContext_(adding[i]);
            if (context) complete_(*context, false);
          }
        }
        int running = 0;
        const CURLMcode performed = curl_multi_perform(multi, &running);
        if (performed != CURLM_OK) {
          logger_.error_out("curl_multi_perform: %s(%d)", curl_multi_strerror(performed),
                            static_cast<int>(performed));
          break;
        }
        finishDone_(multi);
        const CURLMcode polled = curl_multi_poll(multi, nullptr, 0, kPollTimeoutMs, nullptr);
        if (polled != CURLM_OK) {
          logger_.error_out("curl_multi_poll: %s(%d)", curl_multi_strerror(polled),
                            static_cast<int>(polled));
          break;
        }
      }
    } catch (const std::exception& e) {
      logger_.error_out("HTTPS worker failed: %s", e.what());
    } catch (...) {
      logger_.error_out("HTTPS worker failed: unknown exception");
    }
    completeRest_(multi);
    curl_multi_cleanup(multi);
  }

  // Completes every transfer that libcurl reports done.
  void finishDone_(CURLM* multi) {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* easy = message->easy_handle;
      const CURLcode result = message->data.result;
      curl_multi_remove_handle(multi, easy);
      std::unique_ptr<CurlContext> context = takeContext_(easy);
      if (!context) {
        logger_.debug_out("contexts_.erase nullptr");
        curl_easy_cleanup(easy);
        continue;
      }
      complete_(*context, succeeded_(*context, result));
    }
  }

  std::unique_ptr<CurlContext> takeContext_(CURL* easy) {
    boost::lock_guard<boost::mutex> guard(contexts_lock_);
    return transfers_.take(easy);
  }

  // Whether a finished transfer gave a response; logs why not.
  bool succeeded_(const CurlContext& context, CURLcode result) {
    if (result == CURLE_OK && !context.head.statusLine().empty()) return true;
    const char* why = nullptr;
    if (context.bodyTooLarge) {
      why = "the response body is larger than 64 MiB";
    } else if (context.head.failed()) {
      why = "a response header block is larger than 1 MiB";
    } else if (result == CURLE_OK) {
      why = "the response head never completed";
    } else if (context.errorText[0] != '\0') {
      why = context.errorText;
    } else {
      why = curl_easy_strerror(result);
    }
    logger_.warn_out("HTTPS request %08x %s %s: no response: %s (libcurl %d)", context.requestId,
                     context.method.c_str(), context.url.c_str(), why, static_cast<int>(result));
    return false;
  }

  // Takes every transfer left out of the table for good and completes it as
  // "no response"; those handed to libcurl are first taken back from `multi`.
  void completeRest_(CURLM* multi) {
    std::vector<typename Table::Entry> rest;
    {
      boost::lock_guard<boost::mutex> guard(contexts_lock_);
      closed_ = true;
      curl_m_ = nullptr;
      rest = transfers_.takeAll();
    }
    for (std::size_t i = 0; i < rest.size(); ++i) {
      if (rest[i].added && multi != nullptr) curl_multi_remove_handle(multi, rest[i].key);
    }
    for (std::size_t i = 0; i < rest.size(); ++i) {
      try {
        complete_(*rest[i].transfer, false);
      } catch (const std::exception& e) {
        logger_.error_out("HTTPS completion failed: %s", e.what());
      } catch (...) {
        logger_.error_out("HTTPS completion failed: unknown exception");
      }
      rest[i].transfer.reset();
    }
  }

  // Hands a transfer's outcome to a new handler, with no lock held.
  static void complete_(CurlContext& context, bool succeeded) {
    Response& response = context.response;
    if (succeeded) {
      response.statusLine.swap(context.head.statusLine());
      response.headerLines.swap(context.head.headerLines());
    } else {
      response = Response();
    }
    Handler handler;
    handler.receiveComplete(context.client, context.requestId, response.statusLine,
                            response.headerLines, response.body);
  }

  static void completeEmpty_(const client_pointer& self, unsigned int id) {
    Response response;
    Handler handler;
    handler.receiveComplete(self, id, response.statusLine, response.headerLines, response.body);
  }

  static const long kPollTimeoutMs = 1000;

  CURLM* curl_m_;
  boost::thread thread_;
  boost::thread::id workerId_;
  boost::mutex lock_;
  boost::mutex contexts_lock_;
  boost::mutex joinLock_;  // one joiner at a time
  bool stopped_;           // lock_
  bool started_;           // lock_
  bool closed_;            // contexts_lock_: no transfer is taken any more
  Table transfers_;
  LogScope logger_;
  const bool verifyPeer_;
  const std::string caPath_;
};

template <class Handler>
const std::size_t HttpsClient<Handler>::kMaxBodyBytes;
template <class Handler>
const std::size_t HttpsClient<Handler>::kMaxHeadBlockBytes;
template <class Handler>
const long HttpsClient<Handler>::kTransferTimeoutSeconds;
template <class Handler>
const long HttpsClient<Handler>::kMaxRedirects;
template <class Handler>
const long HttpsClient<Handler>::kMaxKeptConnections;
template <class Handler>
const long HttpsClient<Handler>::kPollTimeoutMs;

}}}  // namespace nubo::system::util

#endif
