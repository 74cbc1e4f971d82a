#ifndef NUBO_SYSTEM_UTIL_HTTPS_ENGINE_H
#define NUBO_SYSTEM_UTIL_HTTPS_ENGINE_H

#include <cstddef>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <boost/asio/error.hpp>
#include <boost/chrono/duration.hpp>
#include <boost/chrono/system_clocks.hpp>
#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/lock_guard.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>
#include <boost/weak_ptr.hpp>
#include <curl/curl.h>

#include "system/http/url_origin.h"
#include "system/util/host_lookup.h"
#include "system/util/https_client/https_init.h"
#include "system/util/https_name_table.h"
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
// redirects followed (at most 5) but only to the scheme, host and port of the
// URL they come from: a redirect elsewhere is refused before anything is sent
// there (the request's body, its credentials). Each transfer ends at its
// deadline (send()'s, at most 500 s after send()); its connection step (the
// host name's look-up, TCP and TLS) must be done within 10 s, so that a
// silent host fails the transfer long before a caller's wait runs out. A
// transfer that moves less than 1 KiB a second for 30 s ends as well, so that
// a trickle cannot hold it. The status line is the last response block's,
// the header lines are those of every block (interim answers and redirects
// included) in arrival order. A transfer that fails in any way (refused, TLS
// failure, time-out, too many redirects, a redirect refused, a body cut
// short, a body over 64 MiB, a header block over 1 MiB, a response head that
// never completes, a host name that cannot be looked up) completes as "no
// response": an empty status line, no header lines and an empty body; a log
// line says why.
//
// Host names: libcurl never looks a name up itself (its look-up would hold
// the worker, even when the transfer is abandoned). A numeric host is taken
// as it stands; a name is looked up on a thread of its own ("HttpsLookup",
// the look-up function of setHostLookup(), getaddrinfo by default) that
// nothing waits for, one look-up per name at a time, while the transfer is
// held; the addresses found go to the transfer (CURLOPT_RESOLVE, so that the
// TLS server name and the certificate check still use the name) and are kept
// for 60 s for the transfers after it. A transfer whose look-up has not
// finished within its connection step's time (or by its deadline) completes
// then; the look-up's late result is kept or dropped, never waited for.
//
// Threads: the threads that call send(), the look-up threads, and the worker,
// which makes every call on the multi handle, runs both writers and every
// completion. The worker sleeps in curl_multi_poll until libcurl has work, a
// held transfer's time is up or it is woken (curl_multi_wakeup): when a
// transfer is queued while it sleeps (one queued while it is awake is taken
// before it would sleep), when one is held or released by its look-up, or
// when the engine stops. Every
// handle libcurl uses, the multi handle's own included, runs without
// signals: the engine never changes the process's signal dispositions.
//
// Locks: lock_ guards starting and stopping (the thread and the started and
// stopped flags); contexts_lock_ guards the transfer table, the name table,
// the look-up function, the closed flag and the multi handle's pointer as
// seen by other threads; joinLock_ is held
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
// transfer in flight keep it alive (a look-up thread knows it only weakly);
// it lives until it is stopped and the last of them is done.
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

  typedef boost::chrono::steady_clock Clock;
  typedef Clock::time_point TimePoint;

  static const std::size_t kMaxBodyBytes = 64u * 1024u * 1024u;
  static const std::size_t kMaxHeadBlockBytes = 1024u * 1024u;
  static const long kTransferTimeoutSeconds = 500;
  static const long kConnectTimeoutSeconds = 10;
  static const long kMaxRedirects = 5;
  static const long kLowSpeedBytesPerSecond = 1024;
  static const long kLowSpeedSeconds = 30;
  // How long the addresses found for a host name are used.
  static const long kNameKeptSeconds = 60;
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
        polling_(false),
        names_(boost::chrono::seconds(kNameKeptSeconds)),
        hostLookup_(&lookUpHost),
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
    CURLM* multi = makeHttpsMulti(kMaxKeptConnections);
    if (multi == nullptr) throw std::runtime_error("HttpsClient: curl_multi_init failed");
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
  // ("Name: value"). The body is copied. The transfer ends at `deadline`, or
  // 500 s from now when that comes first (the first form).
  void send(unsigned int id, const std::string& method, const std::string& url,
            const std::vector<std::string>& headerLines, const std::vector<unsigned char>& body) {
    send(id, method, url, headerLines, body,
         Clock::now() + boost::chrono::seconds(kTransferTimeoutSeconds));
  }

  void send(unsigned int id, const std::string& method, const std::string& url,
            const std::vector<std::string>& headerLines, const std::vector<unsigned char>& body,
            const TimePoint& deadline) {
    client_pointer self = this->shared_from_this();
    if (!isClosed_()) {
      std::unique_ptr<CurlContext> context(new CurlContext(id, self));
      if (prepare_(*context, method, url, headerLines, body, deadline)) {
        const std::string name = context->name;
        const std::string host = context->host;
        const std::string port = context->port;
        bool taken = false;
        bool lookUp = false;
        HostLookup lookup;
        {
          boost::lock_guard<boost::mutex> guard(contexts_lock_);
          if (!closed_) taken = admit_(context, lookUp);
          if (lookUp) lookup = hostLookup_;
          // A worker that is awake takes what waits before it would sleep.
          const bool waiting = taken && transfers_.hasWaiting();
          if (taken && curl_m_ != nullptr && (polling_ || !waiting)) curl_multi_wakeup(curl_m_);
        }
        if (taken) {
          if (lookUp) startLookup_(lookup, name, host, port);
          return;
        }
      }
    }
    completeEmpty_(self, id);
  }

  // The function that looks host names up (host_lookup.h); lookUpHost
  // (getaddrinfo) by default, and again for an empty one. It is called on a
  // thread of its own for each name that is not known, and is never waited
  // for. Takes effect for the look-ups that start from now on.
  void setHostLookup(const HostLookup& lookup) {
    boost::lock_guard<boost::mutex> guard(contexts_lock_);
    hostLookup_ = lookup ? lookup : HostLookup(&lookUpHost);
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
          resolveList(nullptr),
          easy(nullptr),
          client(owner),
          bodyTooLarge(false),
          failureCode(CURLE_OK) {
      errorText[0] = '\0';
    }
    ~CurlContext() {
      if (easy != nullptr) curl_easy_cleanup(easy);
      curl_slist_free_all(headerList);
      curl_slist_free_all(resolveList);
    }
    CurlContext(const CurlContext&) = delete;
    CurlContext& operator=(const CurlContext&) = delete;

    unsigned int requestId;
    HttpsResponseHead head;
    std::string method;
    std::string url;
    curl_slist* headerList;
    curl_slist* resolveList;  // the addresses of the host name, once looked up
    CURL* easy;
    Response response;
    client_pointer client;  // keeps the engine alive while the transfer is in flight
    bool bodyTooLarge;
    TimePoint deadline;         // of the whole transfer
    TimePoint connectDeadline;  // of its connection step, the look-up included
    // The host name to look up, as "host:port" and in parts; empty for a
    // numeric host (and for a URL that libcurl refuses before any look-up).
    std::string name;
    std::string host;
    std::string port;
    std::string resolveEntry;  // what the look-up found (httpsResolveEntry)
    // Why the engine itself failed the transfer (empty when it did not), and
    // the libcurl code that names that failure in the log.
    std::string failure;
    CURLcode failureCode;
    char errorText[CURL_ERROR_SIZE];
  };

  typedef HttpsTransferTable<CURL*, CurlContext> Table;
  typedef HttpsNameTable<CURL*, TimePoint> Names;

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

  // Builds the easy handle and works out whether its host name needs a
  // look-up; false (logged) when libcurl refuses.
  bool prepare_(CurlContext& context, const std::string& method, const std::string& url,
                const std::vector<std::string>& headerLines, const std::vector<unsigned char>& body,
                const TimePoint& deadline) {
    const TimePoint now = Clock::now();
    const TimePoint latest = now + boost::chrono::seconds(kTransferTimeoutSeconds);
    context.deadline = deadline < latest ? deadline : latest;
    context.connectDeadline = now + boost::chrono::seconds(kConnectTimeoutSeconds);
    context.method = method;
    context.url = url;
    context.headerList = makeHttpsHeaderList(headerLines);
    context.easy = curl_easy_init();
    // No signals before anything else: even the clean-up of a handle that
    // has them would touch the process's SIGPIPE disposition.
    if (context.easy != nullptr) curl_easy_setopt(context.easy, CURLOPT_NOSIGNAL, 1L);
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
    settings.maxRedirects = kMaxRedirects;
    settings.maxBodyBytes = static_cast<curl_off_t>(kMaxBodyBytes);
    settings.lowSpeedBytesPerSecond = kLowSpeedBytesPerSecond;
    settings.lowSpeedSeconds = kLowSpeedSeconds;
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
    nubo::system::http::UrlOrigin origin;
    if (!nubo::system::http::urlOrigin(url, nubo::system::http::MissingScheme::Https, origin)) {
      // Never handed to libcurl, which might look up what it reads of it.
      fail_(context, "the URL cannot be read", CURLE_URL_MALFORMAT);
    } else if (origin.scheme == "https" && !isNumericHost(origin.host)) {
      // Any other scheme is refused by libcurl before it looks anything up.
      context.host = origin.host;
      context.port = origin.port;
      context.name = origin.host + ":" + origin.port;
    }
    return true;
  }

  static void fail_(CurlContext& context, const std::string& why, CURLcode code) {
    context.failure = why;
    context.failureCode = code;
  }

  // Called with contexts_lock_ held: keeps a new transfer, waiting to start
  // or, while its host name is looked up, held. `lookUp` tells whether the
  // caller must start that look-up. False when the table refuses it (the
  // context then stays with the caller).
  bool admit_(std::unique_ptr<CurlContext>& context, bool& lookUp) {
    lookUp = false;
    CurlContext& transfer = *context;
    CURL* easy = transfer.easy;
    std::string known;
    if (transfer.name.empty() || names_.known(transfer.name, Clock::now(), known)) {
      transfer.resolveEntry = known;
      return transfers_.insert(easy, std::move(context));
    }
    const std::string name = transfer.name;
    const TimePoint due =
        transfer.connectDeadline < transfer.deadline ? transfer.connectDeadline : transfer.deadline;
    if (!transfers_.hold(easy, std::move(context))) return false;
    lookUp = names_.wait(name, easy, due);
    return true;
  }

  // Looks `name` up on a thread of its own; its outcome goes to lookupDone_
  // if the engine still exists by then.
  void startLookup_(const HostLookup& lookup, const std::string& name, const std::string& host,
                    const std::string& port) {
    const boost::weak_ptr<client_type> weak = this->weak_from_this();
    try {
      startHostLookup(lookup, host, port, "HttpsLookup",
                      [weak, name, host, port](const boost::system::error_code& error,
                                               const HostEndpoints& endpoints) {
                        const client_pointer self = weak.lock();
                        if (self) self->lookupDone_(name, host, port, error, endpoints);
                      });
    } catch (const boost::thread_resource_error&) {
      lookupDone_(name, host, port, boost::asio::error::no_memory, HostEndpoints());
    }
  }

  // The outcome of the look-up of `name`: the transfers that wait for it go
  // on to start, with its addresses or with the failure.
  void lookupDone_(const std::string& name, const std::string& host, const std::string& port,
                   const boost::system::error_code& error, const HostEndpoints& endpoints) {
    const std::string entry = error ? std::string() : httpsResolveEntry(host, port, endpoints);
    const std::string failure = "the host name " + host + " cannot be looked up: " +
                                (error ? error.message() : std::string("it has no address"));
    boost::lock_guard<boost::mutex> guard(contexts_lock_);
    if (closed_) return;
    const std::vector<CURL*> keys = names_.finish(name, entry, Clock::now());
    for (std::size_t i = 0; i < keys.size(); ++i) {
      CurlContext* transfer = transfers_.find(keys[i]);
      if (transfer == nullptr) continue;
      if (entry.empty()) {
        fail_(*transfer, failure, CURLE_COULDNT_RESOLVE_HOST);
      } else {
        transfer->resolveEntry = entry;
      }
      transfers_.release(keys[i]);
    }
    if (!keys.empty() && curl_m_ != nullptr) curl_multi_wakeup(curl_m_);
  }

  static std::size_t curl_head_writer(char* data, std::size_t size, std::size_t count,
                                      void* userdata) {
    CurlContext* context = static_cast<CurlContext*>(userdata);
    const std::size_t bytes = size * count;
    const std::size_t blocks = context->head.blocks();
    if (!context->head.append(data, bytes)) return 0;  // 0 aborts the transfer
    // A redirect's head is complete before libcurl follows it: one that
    // leaves the origin ends the transfer here.
    if (context->head.blocks() != blocks && !context->head.redirectLocation().empty() &&
        !redirectAllowed_(*context)) {
      return 0;
    }
    return bytes;
  }

  // Whether the redirect that the last block of the head names stays on the
  // scheme, host and port of the URL it comes from; when it does not, the
  // transfer's failure says where it led.
  static bool redirectAllowed_(CurlContext& context) {
    const std::string& location = context.head.redirectLocation();
    char* current = nullptr;
    curl_easy_getinfo(context.easy, CURLINFO_EFFECTIVE_URL, &current);
    std::string target;
    nubo::system::http::UrlOrigin from;
    nubo::system::http::UrlOrigin to;
    if (current != nullptr && nubo::system::http::redirectTarget(current, location, target) &&
        nubo::system::http::urlOrigin(current, nubo::system::http::MissingScheme::Refused, from) &&
        nubo::system::http::urlOrigin(target, nubo::system::http::MissingScheme::Refused, to) &&
        from == to) {
      return true;
    }
    fail_(context,
          "a redirect to another scheme, host or port is not followed: " +
              (target.empty() ? location : target),
          CURLE_WRITE_ERROR);
    return false;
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
        if (!addWaiting_(multi)) break;
        int running = 0;
        const CURLMcode performed = curl_multi_perform(multi, &running);
        if (performed != CURLM_OK) {
          logger_.error_out("curl_multi_perform: %s(%d)", curl_multi_strerror(performed),
                            static_cast<int>(performed));
          break;
        }
        finishDone_(multi);
        const int waitMs = expireHeld_();
        if (!waitForWork_(multi, waitMs)) break;
      }
    } catch (const std::exception& e) {
      logger_.error_out("HTTPS worker failed: %s", e.what());
    } catch (...) {
      logger_.error_out("HTTPS worker failed: unknown exception");
    }
    completeRest_(multi);
    curl_multi_cleanup(multi);
  }

  // Sleeps in curl_multi_poll until libcurl has work, `waitMs` have passed or
  // the worker is woken; returns at once when a transfer waits to start
  // (queued while the worker was awake, without a wake-up). False when
  // curl_multi_poll fails.
  bool waitForWork_(CURLM* multi, int waitMs) {
    {
      boost::lock_guard<boost::mutex> guard(contexts_lock_);
      if (closed_ || transfers_.hasWaiting()) return true;
      polling_ = true;
    }
    const CURLMcode polled = curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
    {
      boost::lock_guard<boost::mutex> guard(contexts_lock_);
      polling_ = false;
    }
    if (polled != CURLM_OK) {
      logger_.error_out("curl_multi_poll: %s(%d)", curl_multi_strerror(polled),
                        static_cast<int>(polled));
      return false;
    }
    return true;
  }

  // Hands the transfers waiting to start to libcurl, with the time they have
  // left and the addresses of their host names; those that cannot start
  // complete as "no response". False once the engine is closed.
  bool addWaiting_(CURLM* multi) {
    std::vector<CurlContext*> adding;
    {
      boost::lock_guard<boost::mutex> guard(contexts_lock_);
      if (closed_) return false;
      const std::vector<CURL*> keys = transfers_.takeWaiting();
      // Only the worker takes waiting and added transfers out: these stay.
      for (std::size_t i = 0; i < keys.size(); ++i) adding.push_back(transfers_.find(keys[i]));
    }
    for (std::size_t i = 0; i < adding.size(); ++i) {
      CurlContext& transfer = *adding[i];
      if (!startable_(transfer)) {
        failNow_(transfer.easy);
        continue;
      }
      const CURLMcode added = curl_multi_add_handle(multi, transfer.easy);
      if (added != CURLM_OK) {
        logger_.warn_out("curl_multi_add_handle: %s(%d)", curl_multi_strerror(added),
                         static_cast<int>(added));
        failNow_(transfer.easy);
      }
    }
    return true;
  }

  // Sets the time limits and the addresses of a transfer about to start;
  // false (with the failure set) when it must not start.
  bool startable_(CurlContext& transfer) {
    if (!transfer.failure.empty()) return false;
    const TimePoint now = Clock::now();
    if (transfer.deadline <= now) {
      fail_(transfer, "the deadline passed before the transfer started", CURLE_OPERATION_TIMEDOUT);
      return false;
    }
    if (!transfer.resolveEntry.empty()) {
      transfer.resolveList = curl_slist_append(nullptr, transfer.resolveEntry.c_str());
      if (transfer.resolveList == nullptr) {
        fail_(transfer, "cannot make the transfer (out of memory)", CURLE_OUT_OF_MEMORY);
        return false;
      }
    }
    const CURLcode result =
        startHttpsTransfer(transfer.easy, curlMillisecondsUntil_(transfer.deadline, now),
                           curlMillisecondsUntil_(transfer.connectDeadline, now),
                           transfer.resolveList);
    if (result != CURLE_OK) {
      fail_(transfer, std::string("libcurl refused an option: ") + curl_easy_strerror(result),
            result);
      return false;
    }
    return true;
  }

  // Whole milliseconds from `now` until `then`, rounded up, at least 1: a
  // limit runs out at its time, never before it.
  static long millisecondsUntil_(const TimePoint& then, const TimePoint& now) {
    if (then <= now) return 1;
    const boost::chrono::microseconds left =
        boost::chrono::duration_cast<boost::chrono::microseconds>(then - now);
    const long long ms = (left.count() + 999) / 1000;
    return ms < 1 ? 1 : static_cast<long>(ms);
  }

  // A limit for libcurl that runs out at `then` by our clock, never before
  // it. libcurl times a transfer on a clock of its own (the raw monotonic
  // clock where the system has one, which is not slewed as ours is) from a
  // start a little after ours; the clocks drift apart by up to 0.05%, so a
  // limit of exactly the time left could end a transfer a little before its
  // deadline, and its caller would see no time-out. One millisecond and a
  // thousandth of the time more cover that drift.
  static long curlMillisecondsUntil_(const TimePoint& then, const TimePoint& now) {
    const long ms = millisecondsUntil_(then, now);
    return ms + 1 + ms / 1000;
  }

  // Completes a transfer that the worker did not hand to libcurl.
  void failNow_(CURL* easy) {
    std::unique_ptr<CurlContext> context = takeContext_(easy);
    if (!context) return;
    succeeded_(*context, context->failureCode);
    complete_(*context, false);
  }

  // Completes the held transfers whose look-up has run out of time; returns
  // how long the worker may sleep until the next one does (at most the
  // poll period, in milliseconds).
  int expireHeld_() {
    std::vector<std::unique_ptr<CurlContext> > expired;
    long long waitMs = kPollTimeoutMs;
    {
      boost::lock_guard<boost::mutex> guard(contexts_lock_);
      const TimePoint now = Clock::now();
      const std::vector<CURL*> keys = names_.takeDue(now);
      for (std::size_t i = 0; i < keys.size(); ++i) {
        std::unique_ptr<CurlContext> context = transfers_.take(keys[i]);
        if (context) expired.push_back(std::move(context));
      }
      TimePoint due;
      if (names_.nextDue(due)) {
        const long long untilDue = millisecondsUntil_(due, now);
        if (untilDue < waitMs) waitMs = untilDue;
      }
    }
    for (std::size_t i = 0; i < expired.size(); ++i) {
      fail_(*expired[i], "the host name " + expired[i]->host + " was not looked up in time",
            CURLE_OPERATION_TIMEDOUT);
      succeeded_(*expired[i], CURLE_OPERATION_TIMEDOUT);
      complete_(*expired[i], false);
    }
    return static_cast<int>(waitMs);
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
    if (!context.failure.empty()) {
      why = context.failure.c_str();
    } else if (context.bodyTooLarge) {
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
      names_.clearWaiting();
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
  bool polling_;           // contexts_lock_: the worker sleeps in curl_multi_poll
  Table transfers_;        // contexts_lock_
  Names names_;            // contexts_lock_
  HostLookup hostLookup_;  // contexts_lock_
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
const long HttpsClient<Handler>::kConnectTimeoutSeconds;
template <class Handler>
const long HttpsClient<Handler>::kMaxRedirects;
template <class Handler>
const long HttpsClient<Handler>::kMaxKeptConnections;
template <class Handler>
const long HttpsClient<Handler>::kLowSpeedBytesPerSecond;
template <class Handler>
const long HttpsClient<Handler>::kLowSpeedSeconds;
template <class Handler>
const long HttpsClient<Handler>::kNameKeptSeconds;
template <class Handler>
const long HttpsClient<Handler>::kPollTimeoutMs;

}}}  // namespace nubo::system::util

#endif
