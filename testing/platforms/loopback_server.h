#ifndef NUBO_TESTING_PLATFORMS_LOOPBACK_SERVER_H
#define NUBO_TESTING_PLATFORMS_LOOPBACK_SERVER_H

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nubo { namespace testing {

// One accepted connection of a LoopbackServer. The socket closes when the last
// reference goes.
class LoopbackConnection {
public:
  LoopbackConnection(int id, int fd);
  ~LoopbackConnection();
  LoopbackConnection(const LoopbackConnection&) = delete;
  LoopbackConnection& operator=(const LoopbackConnection&) = delete;

  // 1 for the first connection a server accepted, then 2, 3, ...
  int id() const;
  // The socket; -1 once the connection was reset.
  int fd() const;

  // Shuts the connection down both ways: the peer reads the end of the stream,
  // and a read or write blocked on this side returns. Safe from any thread.
  void shutdown();
  // Aborts the connection: the peer sees a reset (RST) instead of an orderly
  // end, and the socket is closed. Safe from any thread.
  void reset();

  // Writes every byte, waiting while the socket is full; false when the peer
  // is gone or `stopping` (asked between waits) returns true.
  bool sendAll(const char* data, std::size_t size, const std::function<bool()>& stopping);

private:
  const int id_;
  mutable std::mutex mutex_;
  int fd_;
};

// The socket plumbing of the loopback fakes: a TCP socket bound to a loopback
// address and listening, and one thread that polls it (and, in Watch mode,
// every open connection).
//
//   Watch:   the poll thread reads every connection and hands the bytes to
//            `received`; the end of the stream or an error drops the
//            connection. Sockets are non-blocking.
//   HandOff: the poll thread only accepts; each connection is the owner's
//            from `accepted` on (its socket is blocking), and the owner calls
//            drop() when it is done with it.
//
// Events run on the poll thread, with no lock of the server held, so they may
// call any member but stop(). Counts of accepted and ended connections and the
// waits on them are kept here.
class LoopbackServer {
public:
  typedef std::shared_ptr<LoopbackConnection> ConnectionPtr;
  enum Mode { Watch, HandOff };

  struct Events {
    std::function<void(const ConnectionPtr&)> accepted;
    // Bytes that arrived on a watched connection.
    std::function<void(const ConnectionPtr&, const char* data, std::size_t size)> received;
    // A connection was dropped (by either side).
    std::function<void(const ConnectionPtr&)> ended;
  };

  // Binds address:port (port 0: a free port) and listens; std::runtime_error
  // when it cannot. Nothing is accepted before start().
  LoopbackServer(const std::string& address, std::uint16_t port);
  // Stops the poll thread and closes every connection still open.
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  void start(const Events& events, Mode mode);
  // Ends the poll thread (waits for it); connections stay open until they are
  // dropped or the server is destroyed. A second call does nothing.
  void stop();
  // Makes the poll thread look at its connections again (after a shutdown).
  void wake();

  const std::string& host() const;
  std::uint16_t port() const;

  // Open connections, oldest first; the newest (null when none); one by id
  // (null when it is no longer open).
  std::vector<ConnectionPtr> open() const;
  ConnectionPtr newest() const;
  ConnectionPtr find(int id) const;

  // Forgets an open connection, shuts it down and counts it as ended; raises
  // `ended`. Does nothing for a connection already dropped.
  void drop(const ConnectionPtr& connection);

  std::size_t accepted() const;  // accepted so far
  std::size_t ended() const;     // dropped so far
  bool waitForAccepted(std::size_t count, std::chrono::milliseconds timeout) const;
  bool waitForEnded(std::size_t count, std::chrono::milliseconds timeout) const;

private:
  void pollLoop_();
  void accept_();
  void receive_(const ConnectionPtr& connection);

  std::string host_;
  std::uint16_t port_;
  int listenFd_;
  int wakeFds_[2];
  Events events_;
  Mode mode_;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool stopping_;
  bool started_;
  std::map<int, ConnectionPtr> open_;
  int nextConnection_;
  std::size_t accepted_;
  std::size_t ended_;
  std::thread poller_;
};

// A loopback port where nothing listens: a connect is refused. The port stays
// bound, without listening, for the object's life, so no one else takes it.
class RefusingPort {
public:
  explicit RefusingPort(const std::string& address = "127.0.0.1");
  ~RefusingPort();
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;

  const std::string& host() const;
  std::uint16_t port() const;

private:
  std::string host_;
  std::uint16_t port_;
  int fd_;
};

// A loopback listener that never accepts and whose accept queue is already
// full: the kernel drops further connection requests, so a connect to it
// stays in progress until it is aborted (or the system gives up, minutes
// later).
class StalledListener {
public:
  explicit StalledListener(const std::string& address = "127.0.0.1");
  ~StalledListener();
  StalledListener(const StalledListener&) = delete;
  StalledListener& operator=(const StalledListener&) = delete;

  const std::string& host() const;
  std::uint16_t port() const;
  // True when a connection request was seen to stall.
  bool stalled() const;

private:
  std::string host_;
  std::uint16_t port_;
  int fd_;
  std::vector<int> fillers_;
  bool stalled_;
};

}}  // namespace nubo::testing

#endif
