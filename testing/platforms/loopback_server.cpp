/*
 * Gives tests real TCP endpoints on loopback addresses: a server, a port that refuses and a
 * listener that stalls. The server binds and listens on construction; start() then stores the
 * events and launches one thread, which polls a wake-up pipe, the listening socket and, in Watch
 * mode, the open connections. accept_ numbers a connection and enters it in open_, receive_ passes
 * its bytes on, and drop() removes and counts it. mutex_ guards that table, the counters and the
 * stop flag, and is released before an event is raised, so a handler can call back into the
 * server.
 */
#include "loopback_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace nubo { namespace testing {

namespace {

// Longest wait, in milliseconds, for room in a full socket before sendAll asks `stopping` again.
const int kSliceMs = 50;

sockaddr_in loopbackAddress(const std::string& address, std::uint16_t port) {
  sockaddr_in in;
  std::memset(&in, 0, sizeof in);
  in.sin_family = AF_INET;
  in.sin_port = htons(port);
  if (::inet_pton(AF_INET, address.c_str(), &in.sin_addr) != 1) {
    throw std::runtime_error("not an IPv4 address: " + address);
  }
  return in;
}

// Reads the port back from the socket, because after a bind to port 0 only the kernel knows which
// one it picked.
std::uint16_t boundPort(int fd) {
  sockaddr_in in;
  socklen_t length = sizeof in;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&in), &length) != 0) {
    throw std::runtime_error("getsockname failed");
  }
  return ntohs(in.sin_port);
}

int boundSocket(const std::string& address, std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  const sockaddr_in in = loopbackAddress(address, port);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&in), sizeof in) != 0) {
    // Saved first, since close() may overwrite errno before the message is built.
    const int error = errno;
    ::close(fd);
    throw std::runtime_error("bind " + address + " failed: " + std::strerror(error));
  }
  return fd;
}

void setNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL, 0) | O_NONBLOCK); }

}  // namespace

// ---------------------------------------------------------------------------

LoopbackConnection::LoopbackConnection(int id, int fd) : id_(id), fd_(fd) {}

LoopbackConnection::~LoopbackConnection() {
  if (fd_ >= 0) ::close(fd_);
}

int LoopbackConnection::id() const { return id_; }

int LoopbackConnection::fd() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return fd_;
}

// Leaves the descriptor open, so its number cannot pass to a new socket while another thread still
// polls or reads it. Closing is left to reset() or the destructor.
void LoopbackConnection::shutdown() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
}

void LoopbackConnection::reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (fd_ < 0) return;
  // Closing with a zero linger time sends a reset instead of a FIN.
  linger abort;
  abort.l_onoff = 1;
  abort.l_linger = 0;
  ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  ::close(fd_);
  // Keeps the destructor from closing the same number again, when it may already belong to another
  // socket, and tells sendAll to give up.
  fd_ = -1;
}

// Copes with partial writes: of 10 bytes, if the first send takes 4, done becomes 4 and the next
// send offers the remaining 6 from data + 4. A size of 0 returns true without touching the socket.
// After a false return, part of the data may already have gone out.
bool LoopbackConnection::sendAll(const char* data, std::size_t size,
                                 const std::function<bool()>& stopping) {
  std::size_t done = 0;
  while (done < size) {
    const int fd = this->fd();
    if (fd < 0) return false;
    // MSG_NOSIGNAL makes a write to a vanished peer fail with an error; otherwise SIGPIPE would by
    // default end the whole test process.
    const ssize_t sent = ::send(fd, data + done, size - done, MSG_NOSIGNAL);
    if (sent > 0) {
      done += static_cast<std::size_t>(sent);
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (stopping && stopping()) return false;
      pollfd out;
      out.fd = fd;
      out.events = POLLOUT;
      out.revents = 0;
      ::poll(&out, 1, kSliceMs);
      continue;
    }
    return false;  // the peer is gone
  }
  return true;
}

// ---------------------------------------------------------------------------

LoopbackServer::LoopbackServer(const std::string& address, std::uint16_t port)
    : host_(address),
      port_(0),
      listenFd_(-1),
      mode_(Watch),
      stopping_(false),
      started_(false),
      nextConnection_(1),
      accepted_(0),
      ended_(0) {
  wakeFds_[0] = wakeFds_[1] = -1;
  listenFd_ = boundSocket(address, port);
  if (::listen(listenFd_, 128) != 0) {
    ::close(listenFd_);
    throw std::runtime_error("listen failed");
  }
  // accept_ keeps accepting until a call fails. On a blocking socket the last call would hang the
  // poll thread instead.
  setNonBlocking(listenFd_);
  port_ = boundPort(listenFd_);
  if (::pipe2(wakeFds_, O_CLOEXEC | O_NONBLOCK) != 0) {
    ::close(listenFd_);
    throw std::runtime_error("pipe failed");
  }
}

LoopbackServer::~LoopbackServer() {
  // The poll thread must be gone first: it adds to open_ and polls the descriptors closed below.
  // Connections still open here are shut down without being counted as ended and without an
  // `ended` event.
  stop();
  std::map<int, ConnectionPtr> open;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    open.swap(open_);
  }
  for (std::map<int, ConnectionPtr>::const_iterator it = open.begin(); it != open.end(); ++it) {
    it->second->shutdown();
  }
  open.clear();
  ::close(listenFd_);
  ::close(wakeFds_[0]);
  ::close(wakeFds_[1]);
}

void LoopbackServer::start(const Events& events, Mode mode) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A server starts at most once, and not at all after stop(). The events and mode are stored
  // before the thread exists, so the thread can read them without the lock.
  if (started_ || stopping_) return;
  started_ = true;
  events_ = events;
  mode_ = mode;
  poller_ = std::thread([this] { pollLoop_(); });
}

void LoopbackServer::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  // The poll has no timeout, so setting the flag alone would leave the thread asleep; the byte
  // written by wake() brings it back to the check at the top of its loop.
  changed_.notify_all();
  wake();
  if (poller_.joinable()) poller_.join();
}

void LoopbackServer::wake() {
  const char byte = 1;
  if (::write(wakeFds_[1], &byte, 1) < 0) {
    // The pipe is full: a wake-up is pending anyway.
  }
}

const std::string& LoopbackServer::host() const { return host_; }

std::uint16_t LoopbackServer::port() const { return port_; }

std::vector<LoopbackServer::ConnectionPtr> LoopbackServer::open() const {
  std::vector<ConnectionPtr> connections;
  std::lock_guard<std::mutex> lock(mutex_);
  for (std::map<int, ConnectionPtr>::const_iterator it = open_.begin(); it != open_.end(); ++it) {
    connections.push_back(it->second);
  }
  return connections;
}

LoopbackServer::ConnectionPtr LoopbackServer::newest() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Ids only grow, so the last key in the map is the latest connection still open.
  return open_.empty() ? ConnectionPtr() : open_.rbegin()->second;
}

LoopbackServer::ConnectionPtr LoopbackServer::find(int id) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::map<int, ConnectionPtr>::const_iterator found = open_.find(id);
  return found == open_.end() ? ConnectionPtr() : found->second;
}

void LoopbackServer::drop(const ConnectionPtr& connection) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The erase decides who wins when two threads drop the same connection: the second finds
    // nothing and returns, so it is counted and reported once. `ended` runs on the thread that
    // called drop().
    if (open_.erase(connection->id()) == 0) return;
    ++ended_;
  }
  connection->shutdown();
  changed_.notify_all();
  if (events_.ended) events_.ended(connection);
}

std::size_t LoopbackServer::accepted() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return accepted_;
}

std::size_t LoopbackServer::ended() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return ended_;
}

bool LoopbackServer::waitForAccepted(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  // Compares with the running total, not with the connections open now, so one that came and went
  // still counts. A count of 0 is met at once.
  return changed_.wait_for(lock, timeout, [&] { return accepted_ >= count; });
}

bool LoopbackServer::waitForEnded(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return ended_ >= count; });
}

void LoopbackServer::pollLoop_() {
  for (;;) {
    // A copy of the table, so the lock is not held during the poll. The shared pointers also keep
    // each connection alive until its result has been handled.
    std::vector<ConnectionPtr> watched;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) return;
      if (mode_ == Watch) {
        for (std::map<int, ConnectionPtr>::const_iterator it = open_.begin(); it != open_.end();
             ++it) {
          watched.push_back(it->second);
        }
      }
    }
    // Slot 0 is the pipe, slot 1 the listening socket, and watched[i] sits at 2 + i: three
    // connections make five slots, the last one for watched[2].
    std::vector<pollfd> fds(2 + watched.size());
    fds[0].fd = wakeFds_[0];
    fds[1].fd = listenFd_;
    for (std::size_t i = 0; i < watched.size(); ++i) fds[2 + i].fd = watched[i]->fd();
    for (std::size_t i = 0; i < fds.size(); ++i) {
      fds[i].events = POLLIN;
      fds[i].revents = 0;
    }
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      std::perror("loopback server: poll");
      return;
    }
    if (fds[0].revents != 0) {
      char drain[64];
      // Empties the pipe, however many wake-ups piled up; a leftover byte would make the next poll
      // return immediately. The pipe is non-blocking, so the last read fails instead of waiting.
      while (::read(wakeFds_[0], drain, sizeof drain) > 0) {
      }
    }
    if (fds[1].revents != 0) accept_();
    for (std::size_t i = 0; i < watched.size(); ++i) {
      if (fds[2 + i].revents != 0) receive_(watched[i]);
    }
  }
}

void LoopbackServer::accept_() {
  // accept4 does not pass on the listening socket's non-blocking flag, so the mode of each new
  // connection is set here.
  const int flags = SOCK_CLOEXEC | (mode_ == Watch ? SOCK_NONBLOCK : 0);
  for (;;) {
    const int fd = ::accept4(listenFd_, nullptr, nullptr, flags);
    if (fd < 0) return;
    ConnectionPtr connection;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      const int id = nextConnection_++;
      connection = std::make_shared<LoopbackConnection>(id, fd);
      open_[id] = connection;
      ++accepted_;
    }
    changed_.notify_all();
    if (events_.accepted) events_.accepted(connection);
  }
}

void LoopbackServer::receive_(const ConnectionPtr& connection) {
  char chunk[65536];
  // Reads until the socket has no more to give. If a handler drops the connection meanwhile, the
  // next read meets the shutdown and the second drop() has no effect.
  for (;;) {
    const int fd = connection->fd();
    if (fd < 0) {
      drop(connection);
      return;
    }
    const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
    if (got > 0) {
      if (events_.received) events_.received(connection, chunk, static_cast<std::size_t>(got));
      continue;
    }
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (got < 0 && errno == EINTR) continue;
    drop(connection);  // end of stream or error
    return;
  }
}

// ---------------------------------------------------------------------------

RefusingPort::RefusingPort(const std::string& address) : host_(address), port_(0), fd_(-1) {
  fd_ = boundSocket(address, 0);
  port_ = boundPort(fd_);
}

RefusingPort::~RefusingPort() { ::close(fd_); }

const std::string& RefusingPort::host() const { return host_; }

std::uint16_t RefusingPort::port() const { return port_; }

StalledListener::StalledListener(const std::string& address)
    : host_(address), port_(0), fd_(-1), stalled_(false) {
  fd_ = boundSocket(address, 0);
  // A backlog of 0 keeps the accept queue as short as the system allows, so few fillers are
  // needed.
  if (::listen(fd_, 0) != 0) {
    ::close(fd_);
    throw std::runtime_error("listen failed");
  }
  port_ = boundPort(fd_);
  const sockaddr_in target = loopbackAddress(address, port_);
  // Fill the accept queue until a connection request is no longer answered.
  for (int i = 0; i < 8 && !stalled_; ++i) {
    const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (filler < 0) break;
    fillers_.push_back(filler);
    // An immediate success took a place in the queue, so the next filler is tried. EINPROGRESS
    // means the outcome has to be polled for.
    if (::connect(filler, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0) continue;
    if (errno != EINPROGRESS) break;
    pollfd fd;
    fd.fd = filler;
    fd.events = POLLOUT;
    fd.revents = 0;
    // A handshake on loopback normally completes well within 200 ms, so silence for that long
    // means the queue is full. The fillers stay open to keep it that way.
    if (::poll(&fd, 1, 200) == 0) stalled_ = true;  // still in progress
  }
}

StalledListener::~StalledListener() {
  for (std::size_t i = 0; i < fillers_.size(); ++i) ::close(fillers_[i]);
  ::close(fd_);
}

const std::string& StalledListener::host() const { return host_; }

std::uint16_t StalledListener::port() const { return port_; }

bool StalledListener::stalled() const { return stalled_; }

}}  // namespace nubo::testing
