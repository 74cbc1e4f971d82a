#include "fake_controller.h"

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

#include "system/serialization/json/json_convert.h"

namespace nubo { namespace testing {

namespace json = nubo::system::serialization::json;

namespace {

const char kTerminator[] = "\r\n\r\n";
const std::chrono::milliseconds kGateLimit(30000);
const int kSlicesMs = 50;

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
    const int error = errno;
    ::close(fd);
    throw std::runtime_error("bind " + address + " failed: " + std::strerror(error));
  }
  return fd;
}

void setNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL, 0) | O_NONBLOCK); }

}  // namespace

// ---------------------------------------------------------------------------

FakeGate::FakeGate() : open_(false) {}

void FakeGate::open() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
  }
  opened_.notify_all();
}

bool FakeGate::isOpen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return open_;
}

bool FakeGate::waitOpen(std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return opened_.wait_for(lock, timeout, [this] { return open_; });
}

// ---------------------------------------------------------------------------

FakeReply::FakeReply() {}

FakeReply FakeReply::result(const Json::Value& request, const Json::Value& result) {
  return frame(replyEnvelope(request, result));
}

FakeReply FakeReply::frame(const Json::Value& envelope) { return FakeReply().writeFrame(envelope); }

FakeReply FakeReply::raw(const std::string& bytes) { return FakeReply().write(bytes); }

FakeReply FakeReply::close() { return FakeReply().closeConnection(); }

FakeReply& FakeReply::write(const std::string& bytes) {
  Step step;
  step.kind = Step::Write;
  step.bytes = bytes;
  step.pause = std::chrono::milliseconds(0);
  steps_.push_back(step);
  return *this;
}

FakeReply& FakeReply::writeFrame(const Json::Value& envelope) { return write(frameText(envelope)); }

FakeReply& FakeReply::delay(std::chrono::milliseconds pause) {
  Step step;
  step.kind = Step::Delay;
  step.pause = pause;
  steps_.push_back(step);
  return *this;
}

FakeReply& FakeReply::waitFor(const std::shared_ptr<FakeGate>& gate) {
  Step step;
  step.kind = Step::Wait;
  step.pause = std::chrono::milliseconds(0);
  step.gate = gate;
  steps_.push_back(step);
  return *this;
}

FakeReply& FakeReply::closeConnection() {
  Step step;
  step.kind = Step::Close;
  step.pause = std::chrono::milliseconds(0);
  steps_.push_back(step);
  return *this;
}

FakeReply& FakeReply::then(const FakeReply& next) {
  steps_.insert(steps_.end(), next.steps_.begin(), next.steps_.end());
  return *this;
}

bool FakeReply::silent() const { return steps_.empty(); }

const std::vector<FakeReply::Step>& FakeReply::steps() const { return steps_; }

std::string frameText(const Json::Value& envelope) {
  return Json::FastWriter().write(envelope) + kTerminator;
}

Json::Value replyEnvelope(const Json::Value& request, const Json::Value& result) {
  Json::Value envelope(Json::objectValue);
  envelope["request_id"] = request.isObject() ? json::member(request, "request_id") : Json::Value();
  envelope["result"] = result;
  return envelope;
}

// ---------------------------------------------------------------------------

struct FakeController::Connection {
  Connection(int id_, int fd_) : id(id_), fd(fd_), scanFrom(0) {}
  ~Connection() { ::close(fd); }
  const int id;
  const int fd;
  std::string input;     // reader thread only
  std::size_t scanFrom;  // reader thread only
};

FakeController::FakeController(const std::string& address, std::uint16_t port)
    : host_(address),
      port_(0),
      listenFd_(-1),
      stopping_(false),
      nextConnection_(1),
      accepted_(0),
      ended_(0),
      writing_(false),
      responding_(0) {
  wakeFds_[0] = wakeFds_[1] = -1;
  listenFd_ = boundSocket(address, port);
  if (::listen(listenFd_, 64) != 0) {
    ::close(listenFd_);
    throw std::runtime_error("listen failed");
  }
  setNonBlocking(listenFd_);
  port_ = boundPort(listenFd_);
  if (::pipe2(wakeFds_, O_CLOEXEC | O_NONBLOCK) != 0) {
    ::close(listenFd_);
    throw std::runtime_error("pipe failed");
  }
  reader_ = std::thread([this] { readLoop_(); });
  writer_ = std::thread([this] { writeLoop_(); });
}

FakeController::~FakeController() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  wake_();
  reader_.join();
  writer_.join();
  open_.clear();
  ::close(listenFd_);
  ::close(wakeFds_[0]);
  ::close(wakeFds_[1]);
}

const std::string& FakeController::host() const { return host_; }

std::uint16_t FakeController::port() const { return port_; }

void FakeController::answer(const std::string& command, const Json::Value& result) {
  respond(command,
          [result](const Json::Value& request) { return FakeReply::result(request, result); });
}

void FakeController::respond(const std::string& command, const Responder& responder) {
  std::lock_guard<std::mutex> lock(mutex_);
  responders_[command] = responder;
}

void FakeController::respondToOthers(const Responder& responder) {
  std::lock_guard<std::mutex> lock(mutex_);
  others_ = responder;
}

void FakeController::send(const FakeReply& output) {
  int newest = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!open_.empty()) newest = open_.rbegin()->first;
  }
  if (newest != 0) enqueue_(newest, output);
}

void FakeController::closeConnections() {
  std::vector<int> ids;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::map<int, std::shared_ptr<Connection> >::const_iterator it = open_.begin();
         it != open_.end(); ++it) {
      ids.push_back(it->first);
    }
  }
  for (std::size_t i = 0; i < ids.size(); ++i) enqueue_(ids[i], FakeReply::close());
}

std::vector<Json::Value> FakeController::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

std::vector<std::string> FakeController::frames() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return frames_;
}

std::size_t FakeController::connections() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return accepted_;
}

std::size_t FakeController::disconnects() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return ended_;
}

bool FakeController::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

bool FakeController::waitForConnections(std::size_t count,
                                        std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return accepted_ >= count; });
}

bool FakeController::waitForDisconnects(std::size_t count,
                                        std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return ended_ >= count; });
}

bool FakeController::waitForOutput(std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, timeout,
                           [&] { return output_.empty() && !writing_ && responding_ == 0; });
}

void FakeController::wake_() {
  const char byte = 1;
  if (::write(wakeFds_[1], &byte, 1) < 0) {
    // The pipe is full: a wake-up is pending anyway.
  }
}

void FakeController::readLoop_() {
  for (;;) {
    std::vector<std::shared_ptr<Connection> > connections;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) return;
      for (std::map<int, std::shared_ptr<Connection> >::const_iterator it = open_.begin();
           it != open_.end(); ++it) {
        connections.push_back(it->second);
      }
    }
    std::vector<pollfd> fds(2 + connections.size());
    fds[0].fd = wakeFds_[0];
    fds[1].fd = listenFd_;
    for (std::size_t i = 0; i < connections.size(); ++i) fds[2 + i].fd = connections[i]->fd;
    for (std::size_t i = 0; i < fds.size(); ++i) {
      fds[i].events = POLLIN;
      fds[i].revents = 0;
    }
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      std::perror("fake controller: poll");
      return;
    }
    if (fds[0].revents != 0) {
      char drain[64];
      while (::read(wakeFds_[0], drain, sizeof drain) > 0) {
      }
    }
    if (fds[1].revents != 0) accept_();
    for (std::size_t i = 0; i < connections.size(); ++i) {
      if (fds[2 + i].revents != 0) receive_(connections[i]);
    }
  }
}

void FakeController::accept_() {
  for (;;) {
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      const int id = nextConnection_++;
      open_[id] = std::make_shared<Connection>(id, fd);
      ++accepted_;
    }
    changed_.notify_all();
  }
}

void FakeController::receive_(const std::shared_ptr<Connection>& connection) {
  char chunk[65536];
  for (;;) {
    const ssize_t got = ::recv(connection->fd, chunk, sizeof chunk, 0);
    if (got > 0) {
      connection->input.append(chunk, static_cast<std::size_t>(got));
      continue;
    }
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (got < 0 && errno == EINTR) continue;
    drop_(connection);  // end of stream or error
    break;
  }
  std::string& input = connection->input;
  std::size_t start = 0;
  for (;;) {
    const std::size_t from = connection->scanFrom > start ? connection->scanFrom : start;
    const std::size_t at = input.find(kTerminator, from);
    if (at == std::string::npos) {
      connection->scanFrom = input.size() >= 3 ? input.size() - 3 : 0;
      if (connection->scanFrom < start) connection->scanFrom = start;
      break;
    }
    onFrame_(connection, input.substr(start, at - start));
    start = at + 4;
  }
  input.erase(0, start);
  connection->scanFrom -= start;
}

void FakeController::drop_(const std::shared_ptr<Connection>& connection) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (open_.erase(connection->id) == 0) return;
    ++ended_;
  }
  ::shutdown(connection->fd, SHUT_RDWR);
  changed_.notify_all();
}

void FakeController::onFrame_(const std::shared_ptr<Connection>& connection,
                              const std::string& frame) {
  Json::Value request;
  try {
    Json::Reader reader;
    if (!reader.parse(frame, request, false)) request = Json::Value();
  } catch (const std::exception&) {
    request = Json::Value();
  }
  std::string command;
  if (request.isObject()) {
    try {
      command = json::toString(json::member(request, "command"));
    } catch (const std::exception&) {
      command.clear();
    }
  }
  Responder responder;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(request);
    frames_.push_back(frame);
    std::map<std::string, Responder>::const_iterator found = responders_.find(command);
    responder = found != responders_.end() ? found->second : others_;
    if (responder) ++responding_;
  }
  changed_.notify_all();
  if (!responder) return;
  FakeReply reply;
  try {
    reply = responder(request);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fake controller: responder failed: %s\n", e.what());
  }
  enqueue_(connection->id, reply);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    --responding_;
  }
  changed_.notify_all();
}

void FakeController::enqueue_(int connection, const FakeReply& reply) {
  if (reply.silent()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::size_t i = 0; i < reply.steps().size(); ++i) {
      Output output;
      output.connection = connection;
      output.step = reply.steps()[i];
      output_.push_back(output);
    }
  }
  changed_.notify_all();
}

void FakeController::writeLoop_() {
  for (;;) {
    Output output;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return stopping_ || !output_.empty(); });
      if (stopping_) return;
      output = output_.front();
      output_.pop_front();
      writing_ = true;
    }
    carryOut_(output);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      writing_ = false;
    }
    changed_.notify_all();
  }
}

void FakeController::carryOut_(const Output& output) {
  const FakeReply::Step& step = output.step;
  switch (step.kind) {
    case FakeReply::Step::Delay: {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait_for(lock, step.pause, [this] { return stopping_; });
      return;
    }
    case FakeReply::Step::Wait: {
      const std::chrono::steady_clock::time_point limit =
          std::chrono::steady_clock::now() + kGateLimit;
      while (step.gate && !step.gate->waitOpen(std::chrono::milliseconds(kSlicesMs))) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_ || std::chrono::steady_clock::now() >= limit) return;
      }
      return;
    }
    case FakeReply::Step::Write:
    case FakeReply::Step::Close:
      break;
  }
  std::shared_ptr<Connection> connection;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    std::map<int, std::shared_ptr<Connection> >::const_iterator found =
        open_.find(output.connection);
    if (found == open_.end()) return;  // already closed
    connection = found->second;
  }
  if (step.kind == FakeReply::Step::Close) {
    // The reader sees the end of the stream and forgets the connection.
    ::shutdown(connection->fd, SHUT_RDWR);
    wake_();
    return;
  }
  writeAll_(connection, step.bytes);
}

bool FakeController::writeAll_(const std::shared_ptr<Connection>& connection,
                               const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t sent =
        ::send(connection->fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (sent > 0) {
      done += static_cast<std::size_t>(sent);
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return false;
      }
      pollfd fd;
      fd.fd = connection->fd;
      fd.events = POLLOUT;
      fd.revents = 0;
      ::poll(&fd, 1, kSlicesMs);
      continue;
    }
    return false;  // the peer is gone
  }
  return true;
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
    if (::connect(filler, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0) continue;
    if (errno != EINPROGRESS) break;
    pollfd fd;
    fd.fd = filler;
    fd.events = POLLOUT;
    fd.revents = 0;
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
