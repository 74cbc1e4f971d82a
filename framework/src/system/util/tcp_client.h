#ifndef NUBO_SYSTEM_UTIL_TCP_CLIENT_H
#define NUBO_SYSTEM_UTIL_TCP_CLIENT_H

#include <atomic>
#include <cerrno>
#include <memory>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/types.h>

#include <boost/asio/error.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/chrono/duration.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/enable_shared_from_this.hpp>
#include <boost/function.hpp>
#include <boost/noncopyable.hpp>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/system/error_code.hpp>
#include <boost/thread/lock_guard.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>
#include <boost/weak_ptr.hpp>

#include "system/this_thread.h"
#include "system/util/host_lookup.h"
#include "system/util/string_utils.h"

namespace nubo { namespace system { namespace util {

// A generic asynchronous TCP client with its own input/output thread.
//
// It resolves a host name, connects to the resolved endpoints one after the
// other until one accepts, receives into a buffer of BufferSize bytes that is
// part of the object, and sends queued bytes with at most one send in flight.
// Every event goes to the handler, a default-constructed Handler owned by the
// client, which must derive from ITcpClientHandler (usually through
// EmptyTcpClientHandler). Every completion and every handler event runs on the
// thread started by start(), named "TcpClient"; only the host-name look-up
// itself runs elsewhere, on a detached thread of its own ("TcpLookup") that
// knows the client only weakly. A numeric address is not looked up at all.
//
// The client must be owned by a boost::shared_ptr: each outstanding operation
// and the thread function keep it alive. It connects at most once in its life.
//
// Locks, in nesting order: the derived class's own lock, transmitLock_, lock_,
// receiveLock_. No handler event is raised while the client holds any of them,
// so a handler may call stop() or queue bytes. None of them is held during a
// socket call made by writeQueued_: each is held only to hand the bytes or
// the socket over. A look-up in progress has a mutex of its own, taken
// inside lock_ and by the look-up thread alone.
//
// stop() is final: it abandons a host-name look-up in progress, aborts a
// connect attempt, and no further endpoint is tried afterwards; a look-up or
// connect that completes after stop() is reported as a failure with
// boost::asio::error::operation_aborted and never opens a connection. A
// look-up cannot be interrupted once the name server is being asked, so
// stop() does not wait for it: the resolution fails with operation_aborted at
// once, the input/output thread ends as if the look-up had failed, and the
// look-up's result is dropped whenever it comes. Neither stop() nor the
// destructor ever waits for a look-up.
//
// An exception that escapes a handler event is caught by the thread, which
// prints "TCP client IO error in tcp client" and fails the client: the socket
// is closed and the handler is told once, with
// boost::asio::error::connection_aborted, through onReceiveError when the
// connection was established and through onConnectionFailure before that.
template <class Handler, std::size_t BufferSize>
class TcpClient : private boost::noncopyable,
                  public boost::enable_shared_from_this<TcpClient<Handler, BufferSize> > {
public:
  typedef TcpClient<Handler, BufferSize> client_type;
  typedef boost::shared_ptr<client_type> client_pointer;
  typedef boost::asio::ip::tcp::resolver::iterator endpoint_iterator;
  typedef HostEndpoints endpoint_list;
  // Looks a host name up (host_lookup.h): called on a look-up thread of its
  // own, which may block in it for as long as the name servers take.
  typedef nubo::system::util::HostLookup HostLookup;

  // The events of a client. The first argument of each is the client itself,
  // which the handler may cast to the derived class it serves.
  class ITcpClientHandler {
  public:
    virtual ~ITcpClientHandler() {}
    // Resolution succeeded; the iterator is at the first endpoint of the list.
    virtual void onHostResolved(const client_pointer& client, endpoint_iterator endpoints) = 0;
    virtual void onHostResolveFailure(const client_pointer& client,
                                      const boost::system::error_code& error) = 0;
    // The endpoint at the iterator accepted; raised before the first receive.
    virtual void onConnected(const client_pointer& client, endpoint_iterator endpoint) = 0;
    // The last endpoint refused; carries that attempt's error.
    virtual void onConnectionFailure(const client_pointer& client,
                                     const boost::system::error_code& error) = 0;
    virtual void onSendError(const client_pointer& client,
                             const boost::system::error_code& error) = 0;
    // The transmission in flight was sent and nothing else is queued.
    virtual void onSendComplete(const client_pointer& client) = 0;
    // A receive failed; the end of the stream arrives here as
    // boost::asio::error::eof.
    virtual void onReceiveError(const client_pointer& client,
                                const boost::system::error_code& error) = 0;
    // Bytes arrived (size >= 1). The bytes live in the client's receive buffer
    // and are valid only during the call.
    virtual void onReceiveComplete(const client_pointer& client, const std::uint8_t* data,
                                   unsigned int size) = 0;
    // Not raised by the client; a peer that closes arrives as onReceiveError.
    virtual void onConnectionClosed(const client_pointer& client) = 0;
  };

  // A handler that ignores every event; derive from it to override only the
  // events needed.
  class EmptyTcpClientHandler : public ITcpClientHandler {
  public:
    void onHostResolved(const client_pointer&, endpoint_iterator) override {}
    void onHostResolveFailure(const client_pointer&, const boost::system::error_code&) override {}
    void onConnected(const client_pointer&, endpoint_iterator) override {}
    void onConnectionFailure(const client_pointer&, const boost::system::error_code&) override {}
    void onSendError(const client_pointer&, const boost::system::error_code&) override {}
    void onSendComplete(const client_pointer&) override {}
    void onReceiveError(const client_pointer&, const boost::system::error_code&) override {}
    void onReceiveComplete(const client_pointer&, const std::uint8_t*, unsigned int) override {}
    void onConnectionClosed(const client_pointer&) override {}
  };

  // Connection states.
  enum {
    StateIdle = 0,
    StateResolving = 1,
    StateConnecting = 2,
    StateConnected = 3,
    StateFailed = -1
  };

  TcpClient()
      : resolver_(ioService_),
        socket_(ioService_),
        state_(StateIdle),
        handler_(new Handler()),
        transmitting_(false),
        receiving_(false),
        transmitData_(nullptr),
        transmitted_(0),
        socketUsers_(0),
        closeDeferred_(false),
        stopped_(false),
        failureReported_(false),
        failureRaised_(false),
        hostLookup_(&nubo::system::util::lookUpHost) {}

  // Stops the client and waits for its thread. On the client's own thread
  // (the last reference released there) the thread is detached instead.
  virtual ~TcpClient() {
    stop();
    joinOrDetach_();
    delete handler_;
  }

  // Starts resolving host and connecting to port. Returns false, doing
  // nothing, unless the client is idle. Outcomes arrive through the handler
  // once the thread runs (start()).
  bool connect(const std::string& host, int port) {
    const client_pointer self = this->shared_from_this();
    boost::lock_guard<boost::mutex> guard(lock_);
    if (state_ != StateIdle) return false;
    state_ = StateResolving;
    if (stopped_) {
      postResolved_(boost::asio::error::operation_aborted, endpoint_list());
      return true;
    }
    const std::string service = to_string(port);
    boost::system::error_code error;
    boost::asio::ip::make_address(host, error);
    if (!error) {
      // A numeric address needs no name server: resolved here, at once.
      const endpoint_list endpoints =
          resolver_.resolve(host, service,
                            boost::asio::ip::tcp::resolver::numeric_host |
                                boost::asio::ip::tcp::resolver::address_configured,
                            error);
      postResolved_(error, endpoints);
      return true;
    }
    startLookup_(host, service);
    return true;
  }

  // The function that looks host names up; getaddrinfo by default. Set
  // before connect().
  void setHostLookup(const HostLookup& lookup) {
    boost::lock_guard<boost::mutex> guard(lock_);
    hostLookup_ = lookup ? lookup : HostLookup(&nubo::system::util::lookUpHost);
  }

  // Starts the input/output thread unless it was started before.
  void start() {
    client_pointer self = this->shared_from_this();
    boost::lock_guard<boost::mutex> guard(lock_);
    if (thread_.joinable()) return;
    thread_ = boost::thread(ThreadMain_(self));
  }

  // Shuts the connection down and closes the socket, cancels a look-up in
  // progress and makes sure no further connect attempt starts. Returns at once.
  void stop() {
    boost::lock_guard<boost::mutex> guard(lock_);
    stopped_ = true;
    resolver_.cancel();
    abandonLookup_();
    closeSocket_();
  }

  // Waits for the input/output thread to end; on that thread itself the thread
  // is detached instead. Does nothing when the thread was never started.
  void join() { joinOrDetach_(); }

  // Waits at most `milliseconds` for the thread to end; true when it has ended
  // (or was never started).
  bool tryJoinFor(unsigned int milliseconds) {
    if (!thread_.joinable()) return true;
    if (thread_.get_id() == boost::this_thread::get_id()) return false;
    return thread_.try_join_for(boost::chrono::milliseconds(milliseconds));
  }

  // The connection state (StateIdle ... StateFailed).
  int state() {
    boost::lock_guard<boost::mutex> guard(lock_);
    return state_;
  }

  // Sets a socket option on the connected socket; the error of the call.
  template <class Option>
  boost::system::error_code setOption(const Option& option) {
    boost::system::error_code error;
    boost::lock_guard<boost::mutex> guard(lock_);
    socket_.set_option(option, error);
    return error;
  }

protected:
  // Starts a transmission of the bytes in pendingBuffer_ unless one is in
  // flight. A derived class queues bytes by appending them to pendingBuffer_
  // under transmitLock_ and then calls this.
  void startTransmit_() {
    boost::lock_guard<boost::mutex> guard(transmitLock_);
    if (transmitting_ || pendingBuffer_.empty()) return;
    transmitting_ = true;
    takePending_();
    doTransmit_();
  }

  // Queues `size` bytes as one block (they stay contiguous, in the order in
  // which blocks are queued) and writes what is queued, like writeQueued_().
  void queueAndWrite_(const std::uint8_t* data, std::size_t size) {
    {
      boost::lock_guard<boost::mutex> guard(transmitLock_);
      pendingBuffer_.insert(pendingBuffer_.end(), data, data + size);
    }
    writeQueued_();
  }

  // Like startTransmit_(), except that the calling thread writes the queued
  // bytes itself when no transmission is in flight: without blocking and
  // without holding any lock of the client, so that other threads queue
  // meanwhile and the input/output thread is not woken for the send. Blocks
  // queued meanwhile are written in the same way, for a few rounds; whatever
  // the socket does not take at once goes on as an ordinary transmission on
  // the input/output thread, which also reports a send error. A caller that
  // finds a transmission in flight returns at once: the owner of the
  // transmission writes its bytes. Raises no handler event on the calling
  // thread: a transmission written whole here raises no onSendComplete.
  void writeQueued_() {
    {
      boost::lock_guard<boost::mutex> guard(transmitLock_);
      if (transmitting_ || pendingBuffer_.empty()) return;
      transmitting_ = true;
      takePending_();
    }
    // This thread owns the transmission now.
    for (int round = 1;; ++round) {
      writeDirect_();
      if (transmitted_ < transmitBuffer_.size()) break;
      boost::lock_guard<boost::mutex> guard(transmitLock_);
      if (pendingBuffer_.empty()) {
        transmitting_ = false;
        return;
      }
      takePending_();
      if (round == kDirectRounds) break;
    }
    doTransmit_();
  }

  boost::asio::io_context ioService_;
  boost::thread thread_;

private:
  // The thread function. It holds the client only while the loop runs: the
  // reference is moved out of the function object, so the thread object
  // stored in the client does not keep the client alive afterwards.
  struct ThreadMain_ {
    explicit ThreadMain_(const client_pointer& client) : client_(client) {}
    void operator()() {
      client_pointer client;
      client.swap(client_);
      client->worker_();
    }
    client_pointer client_;
  };

  void worker_() {
    nubo::system::this_thread::setCurrentThreadName("TcpClient");
    for (;;) {
      try {
        ioService_.run();
        return;
      } catch (...) {
        std::puts("TCP client IO error in tcp client");
        failOnException_();
      }
    }
  }

  // Fails the client after an exception escaped a handler event: closes the
  // socket, stops further attempts and tells the handler once.
  void failOnException_() {
    if (failureReported_) return;
    failureReported_ = true;
    const bool alreadyTold = failureRaised_;
    int state;
    {
      boost::lock_guard<boost::mutex> guard(lock_);
      stopped_ = true;
      resolver_.cancel();
      abandonLookup_();
      closeSocket_();
      state = state_;
      if (state_ == StateResolving || state_ == StateConnecting) state_ = StateFailed;
    }
    if (alreadyTold) return;
    const boost::system::error_code error = boost::asio::error::connection_aborted;
    failureRaised_ = true;
    try {
      if (state == StateConnected) {
        events_()->onReceiveError(this->shared_from_this(), error);
      } else if (state == StateResolving || state == StateConnecting) {
        events_()->onConnectionFailure(this->shared_from_this(), error);
      }
    } catch (...) {
      std::puts("TCP client IO error in tcp client");
    }
  }

  // A look-up in progress, shared with the thread that runs it. The client
  // stays reachable from that thread only through `target`, which is
  // cleared when the client abandons the look-up: a result that comes after
  // that is dropped.
  struct Lookup_ {
    boost::mutex mutex;
    boost::asio::io_context* target;  // guarded by mutex
    boost::weak_ptr<client_type> client;
  };
  typedef boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work_guard;

  // Called with lock_ held: hands a resolution outcome to the input/output
  // thread.
  void postResolved_(const boost::system::error_code& error, const endpoint_list& endpoints) {
    const boost::weak_ptr<client_type> weak(this->shared_from_this());
    boost::asio::post(ioService_, [weak, error, endpoints]() {
      const client_pointer self = weak.lock();
      if (self) self->onAddressResolved_(error, endpoints);
    });
  }

  // Called with lock_ held: runs hostLookup_ on a detached thread. The
  // input/output loop is kept running until the result comes or the look-up
  // is abandoned.
  void startLookup_(const std::string& host, const std::string& service) {
    const boost::shared_ptr<Lookup_> lookup = boost::make_shared<Lookup_>();
    lookup->target = &ioService_;
    lookup->client = this->shared_from_this();
    try {
      startHostLookup(
          hostLookup_, host, service, "TcpLookup",
          [lookup](const boost::system::error_code& error, const endpoint_list& endpoints) {
            boost::lock_guard<boost::mutex> guard(lookup->mutex);
            if (lookup->target == nullptr) return;  // abandoned: dropped
            const boost::weak_ptr<client_type> client = lookup->client;
            boost::asio::post(*lookup->target, [client, lookup, error, endpoints]() {
              const client_pointer self = client.lock();
              if (self) self->onLookupDone_(lookup, error, endpoints);
            });
          });
    } catch (const boost::thread_resource_error&) {
      postResolved_(boost::asio::error::no_memory, endpoint_list());
      return;
    }
    lookup_ = lookup;
    lookupWork_.reset(new work_guard(ioService_.get_executor()));
  }

  // Called with lock_ held: forgets the look-up in progress, if any, and
  // fails the resolution with operation_aborted at once.
  void abandonLookup_() {
    if (!lookup_) return;
    {
      boost::lock_guard<boost::mutex> guard(lookup_->mutex);
      lookup_->target = nullptr;
    }
    lookup_.reset();
    // The destructor also gets here; then nobody is left to tell.
    const boost::weak_ptr<client_type> weak = this->weak_from_this();
    boost::asio::post(ioService_, [weak]() {
      const client_pointer self = weak.lock();
      if (self) self->onAddressResolved_(boost::asio::error::operation_aborted, endpoint_list());
    });
    lookupWork_.reset();
  }

  void onLookupDone_(const boost::shared_ptr<Lookup_>& lookup,
                     const boost::system::error_code& error, const endpoint_list& endpoints) {
    {
      boost::lock_guard<boost::mutex> guard(lock_);
      if (lookup_ != lookup) return;  // abandoned meanwhile
      lookup_.reset();
      lookupWork_.reset();
    }
    onAddressResolved_(error, endpoints);
  }

  void onAddressResolved_(boost::system::error_code error,
                          const boost::asio::ip::tcp::resolver::results_type& results) {
    {
      boost::lock_guard<boost::mutex> guard(lock_);
      if (stopped_) error = boost::asio::error::operation_aborted;
    }
    if (error) {
      failureRaised_ = true;
      events_()->onHostResolveFailure(this->shared_from_this(), error);
      boost::lock_guard<boost::mutex> guard(lock_);
      state_ = StateFailed;
      return;
    }
    events_()->onHostResolved(this->shared_from_this(), results.begin());
    bool failed = false;
    {
      boost::lock_guard<boost::mutex> guard(lock_);
      state_ = StateConnecting;
      endpoint_ = results.begin();
      if (stopped_) {
        error = boost::asio::error::operation_aborted;
      } else if (endpoint_ == endpoint_iterator()) {
        error = boost::asio::error::host_not_found;
      }
      if (error) {
        endpoint_ = endpoint_iterator();
        failed = true;
      } else {
        connect_();
      }
    }
    if (failed) connectionFailed_(error);
  }

  // Called with lock_ held.
  void connect_() {
    const client_pointer self = this->shared_from_this();
    const boost::asio::ip::tcp::endpoint endpoint = endpoint_->endpoint();
    socket_.async_connect(
        endpoint, [self](const boost::system::error_code& error) { self->onConnect_(error); });
  }

  void onConnect_(boost::system::error_code error) {
    if (!error) {
      endpoint_iterator accepted;
      {
        boost::lock_guard<boost::mutex> guard(lock_);
        // A connect that succeeded just before stop() closed the socket.
        if (stopped_) error = boost::asio::error::operation_aborted;
        accepted = endpoint_;
      }
      if (!error) {
        events_()->onConnected(this->shared_from_this(), accepted);
        boost::lock_guard<boost::mutex> guard(lock_);
        state_ = StateConnected;
        boost::lock_guard<boost::mutex> receiveGuard(receiveLock_);
        if (!receiving_) {
          receiving_ = true;
          receive_();
        }
        return;
      }
    }
    bool last;
    {
      boost::lock_guard<boost::mutex> guard(lock_);
      ++endpoint_;
      last = stopped_ || endpoint_ == endpoint_iterator();
      closeSocket_();
      if (last) {
        endpoint_ = endpoint_iterator();
      } else {
        connect_();
      }
    }
    if (last) connectionFailed_(error);
  }

  void connectionFailed_(const boost::system::error_code& error) {
    failureRaised_ = true;
    events_()->onConnectionFailure(this->shared_from_this(), error);
    boost::lock_guard<boost::mutex> guard(lock_);
    state_ = StateFailed;
  }

  // Called with lock_ held.
  void receive_() {
    const client_pointer self = this->shared_from_this();
    if (!socketUsable_()) {
      // Stopped before the receive could start: it ends as an aborted one.
      boost::asio::post(ioService_, [self]() {
        self->onReceiveComplete_(boost::asio::error::operation_aborted, 0);
      });
      return;
    }
    socket_.async_receive(boost::asio::buffer(receiveBuffer_, BufferSize),
                          [self](const boost::system::error_code& error, std::size_t size) {
                            self->onReceiveComplete_(error, size);
                          });
  }

  void onReceiveComplete_(const boost::system::error_code& error, std::size_t size) {
    if (error) {
      failureRaised_ = true;
      events_()->onReceiveError(this->shared_from_this(), error);
      boost::lock_guard<boost::mutex> guard(lock_);
      closeSocket_();
      return;
    }
    if (size != 0) {
      events_()->onReceiveComplete(this->shared_from_this(), receiveBuffer_,
                                   static_cast<unsigned int>(size));
    }
    boost::lock_guard<boost::mutex> guard(lock_);
    receive_();
  }

  // Called by the owner of the transmission: with transmitLock_ held, from
  // the completion of the previous send of the same transmission, or by a
  // caller of writeQueued_ whose direct write left bytes over.
  void doTransmit_() {
    const client_pointer self = this->shared_from_this();
    boost::lock_guard<boost::mutex> guard(lock_);
    if (!socketUsable_()) {
      // Closed by stop(): the send fails at once. The input/output loop may
      // have run out of work already and will then never run the failure,
      // so it holds the client only weakly (no cycle through the loop).
      const boost::weak_ptr<client_type> weak(self);
      boost::asio::post(ioService_, [weak]() {
        const client_pointer client = weak.lock();
        if (client) client->onTransmitComplete_(boost::asio::error::bad_descriptor, 0);
      });
      return;
    }
    socket_.async_send(
        boost::asio::buffer(transmitData_ + transmitted_, transmitBuffer_.size() - transmitted_),
        [self](const boost::system::error_code& error, std::size_t size) {
          self->onTransmitComplete_(error, size);
        });
  }

  // Called with transmitLock_ held, with no transmission in flight.
  void takePending_() {
    transmitBuffer_.swap(pendingBuffer_);
    pendingBuffer_.clear();
    transmitData_ = transmitBuffer_.data();
    transmitted_ = 0;
  }

  // Called by the owner of the transmission, with no lock held: sends as much
  // of transmitBuffer_ as the socket takes without blocking. The socket is
  // kept from being closed meanwhile (see closeSocket_); a socket that is
  // closed or closing is left to the ordinary send, which fails.
  void writeDirect_() {
    int fd;
    {
      boost::lock_guard<boost::mutex> guard(lock_);
      if (!socketUsable_()) return;
      ++socketUsers_;
      fd = socket_.native_handle();
    }
    while (transmitted_ < transmitBuffer_.size()) {
      const ssize_t sent =
          ::send(fd, transmitData_ + transmitted_, transmitBuffer_.size() - transmitted_,
                 MSG_DONTWAIT | MSG_NOSIGNAL);
      if (sent > 0) {
        transmitted_ += static_cast<std::size_t>(sent);
      } else if (sent < 0 && errno == EINTR) {
        continue;
      } else {
        break;  // the socket is full, or failed: the ordinary send goes on
      }
    }
    boost::lock_guard<boost::mutex> guard(lock_);
    if (--socketUsers_ == 0 && closeDeferred_) {
      closeDeferred_ = false;
      boost::system::error_code ignored;
      socket_.close(ignored);
    }
  }

  // Called with lock_ held: open and not being closed.
  bool socketUsable_() const { return socket_.is_open() && !closeDeferred_; }

  void onTransmitComplete_(boost::system::error_code error, std::size_t size) {
    {
      // A send that fails because stop() closed the socket under it (a bad
      // descriptor) is the stop's abort, as for a look-up or a connect.
      boost::lock_guard<boost::mutex> guard(lock_);
      if (error && stopped_) error = boost::asio::error::operation_aborted;
    }
    if (error) {
      // transmitting_ stays set: nothing more is sent on this client.
      failureRaised_ = true;
      events_()->onSendError(this->shared_from_this(), error);
      boost::lock_guard<boost::mutex> guard(lock_);
      closeSocket_();
      return;
    }
    transmitted_ += size;
    if (transmitted_ < transmitBuffer_.size()) {
      doTransmit_();
      return;
    }
    bool idle;
    {
      boost::lock_guard<boost::mutex> guard(transmitLock_);
      transmitting_ = false;
      idle = pendingBuffer_.empty();
    }
    if (idle) events_()->onSendComplete(this->shared_from_this());
    startTransmit_();
  }

  // Called with lock_ held. Outstanding operations are cancelled first, so
  // that they end with operation_aborted and not with the end of stream that
  // the shutdown itself would make a pending receive see. While a thread
  // writes to the socket without the lock (writeDirect_), the descriptor is
  // only shut down, which ends that write, and that thread closes it: it is
  // never closed, and so never reused, under a write in progress.
  void closeSocket_() {
    if (!socketUsable_()) return;
    boost::system::error_code ignored;
    socket_.cancel(ignored);
    socket_.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
    if (socketUsers_ != 0) {
      closeDeferred_ = true;
      return;
    }
    socket_.close(ignored);
  }

  void joinOrDetach_() {
    if (!thread_.joinable()) return;
    if (thread_.get_id() == boost::this_thread::get_id()) {
      thread_.detach();
      return;
    }
    try {
      thread_.join();
    } catch (...) {
      // Interrupted while waiting: the thread no longer runs the client's loop
      // once the client is being destroyed, so it may go on alone.
      thread_.detach();
    }
  }

  ITcpClientHandler* events_() const { return handler_; }

  boost::asio::ip::tcp::resolver resolver_;
  boost::asio::ip::tcp::socket socket_;
  endpoint_iterator endpoint_;
  boost::mutex lock_;
  int state_;
  Handler* handler_;

protected:
  std::atomic<bool> transmitting_;
  std::atomic<bool> receiving_;
  boost::mutex transmitLock_;
  std::vector<std::uint8_t> pendingBuffer_;

private:
  std::vector<std::uint8_t> transmitBuffer_;
  std::uint8_t* transmitData_;
  std::size_t transmitted_;
  std::uint8_t receiveBuffer_[BufferSize];
  int socketUsers_;     // guarded by lock_: threads in writeDirect_
  bool closeDeferred_;  // guarded by lock_: shut down, closed by the last writer
  // Rounds of queued blocks that one caller of writeQueued_ writes itself.
  static const int kDirectRounds = 4;
  boost::mutex receiveLock_;
  bool stopped_;                            // guarded by lock_
  bool failureReported_;                    // input/output thread only
  bool failureRaised_;                      // input/output thread only: a failure event was raised
  HostLookup hostLookup_;                   // guarded by lock_
  boost::shared_ptr<Lookup_> lookup_;       // guarded by lock_: the look-up in progress
  std::unique_ptr<work_guard> lookupWork_;  // guarded by lock_: held while it runs
};

}}}  // namespace nubo::system::util

#endif
