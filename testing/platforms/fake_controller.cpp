/*
 * Plays the controller's side of a connection that carries JSON frames, each ended by a blank
 * line. Input from the loopback server is cut into frames, recorded and passed to the responder
 * chosen by the frame's command; the reply is a list of steps (write, delay, wait, close) put on
 * one queue. A single writer thread carries out that queue in order for every connection, so a
 * delay in one reply also holds up those queued after it. The mutex guards the records,
 * responders, queue and flags, and changed_ announces their changes to the writer and to waiting
 * tests.
 */
#include "fake_controller.h"

#include <cstdio>

#include "system/serialization/json/json_convert.h"

namespace nubo { namespace testing {

namespace json = nubo::system::serialization::json;

namespace {

const char kTerminator[] = "\r\n\r\n";
const std::chrono::milliseconds kGateLimit(30000);
// A gate has a condition variable of its own, which stopping the controller does not signal, so
// waits on gates are cut into slices of this length with a look at stopping_ between them.
const int kSlicesMs = 50;

}  // namespace

// ---------------------------------------------------------------------------

FakeGate::FakeGate() : open_(false) {}

// The flag is set under the mutex so that a waiter cannot miss the notification between testing
// the flag and going to sleep.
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

// Returns at once when the gate is already open, and false only if it is still shut at the
// timeout.
bool FakeGate::waitOpen(std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return opened_.wait_for(lock, timeout, [this] { return open_; });
}

// ---------------------------------------------------------------------------

FakeReply::FakeReply() {}

FakeReply FakeReply::result(const Json::Value& request, const Json::Value& result) {
  return frame(replyEnvelope(request, result));
}

// The builder returns a reference to the temporary, which is copied into the result before the
// temporary ends.
FakeReply FakeReply::frame(const Json::Value& envelope) { return FakeReply().writeFrame(envelope); }

FakeReply FakeReply::raw(const std::string& bytes) { return FakeReply().write(bytes); }

FakeReply FakeReply::close() { return FakeReply().closeConnection(); }

FakeReply& FakeReply::write(const std::string& bytes) {
  Step step;
  step.kind = Step::Write;
  step.bytes = bytes;
  // Set although a write does not use it: a duration left to default initialisation has no defined
  // value, and steps are copied whole.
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

// A reply without steps means no answer; enqueue_ drops it.
bool FakeReply::silent() const { return steps_.empty(); }

const std::vector<FakeReply::Step>& FakeReply::steps() const { return steps_; }

// The terminator cannot turn up inside the envelope, since JSON text escapes line breaks within
// strings and FastWriter puts the value on one line.
std::string frameText(const Json::Value& envelope) {
  return Json::FastWriter().write(envelope) + kTerminator;
}

Json::Value replyEnvelope(const Json::Value& request, const Json::Value& result) {
  Json::Value envelope(Json::objectValue);
  // Echoes the request's id so that the client can match the reply to it. A request that is not an
  // object gets a null id.
  envelope["request_id"] = request.isObject() ? json::member(request, "request_id") : Json::Value();
  envelope["result"] = result;
  return envelope;
}

// ---------------------------------------------------------------------------

FakeController::FakeController(const std::string& address, std::uint16_t port)
    : server_(address, port), stopping_(false), writing_(false), responding_(0) {
  LoopbackServer::Events events;
  events.received = [this](const LoopbackServer::ConnectionPtr& connection, const char* data,
                           std::size_t size) { receive_(connection, data, size); };
  // framing_ is used without the mutex, here and in receive_, so the server must not run these two
  // callbacks at the same time.
  events.ended = [this](const LoopbackServer::ConnectionPtr& connection) {
    framing_.erase(connection->id());
  };
  writer_ = std::thread([this] { writeLoop_(); });
  server_.start(events, LoopbackServer::Watch);
}

FakeController::~FakeController() {
  {
    // Set before the server is stopped and the writer joined, because the writer's loop, delays,
    // gate waits and sends all look at this flag to end early. Steps still in the queue are
    // dropped. The join must come before the members go, as the writer uses server_ and the queue.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  server_.stop();
  writer_.join();
}

const std::string& FakeController::host() const { return server_.host(); }

std::uint16_t FakeController::port() const { return server_.port(); }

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

// Goes to the newest connection only, and is dropped when there is none.
void FakeController::send(const FakeReply& output) {
  const LoopbackServer::ConnectionPtr newest = server_.newest();
  if (newest) enqueue_(newest->id(), output);
}

// Closing goes through the queue, so output queued earlier is carried out first and the
// connections may still be open when this returns; waitForDisconnects tells when they have ended.
void FakeController::closeConnections() {
  const std::vector<LoopbackServer::ConnectionPtr> open = server_.open();
  for (std::size_t i = 0; i < open.size(); ++i) enqueue_(open[i]->id(), FakeReply::close());
}

std::vector<Json::Value> FakeController::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

std::vector<std::string> FakeController::frames() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return frames_;
}

std::size_t FakeController::connections() const { return server_.accepted(); }

std::size_t FakeController::disconnects() const { return server_.ended(); }

bool FakeController::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

bool FakeController::waitForConnections(std::size_t count,
                                        std::chrono::milliseconds timeout) const {
  return server_.waitForAccepted(count, timeout);
}

bool FakeController::waitForDisconnects(std::size_t count,
                                        std::chrono::milliseconds timeout) const {
  return server_.waitForEnded(count, timeout);
}

// True once nothing is queued, being carried out or being worked out by a responder. A request is
// recorded and counted in responding_ under one lock, so calling this after waitForRequests also
// covers the reply to that request. Inside a responder it can only time out, as that responder is
// itself counted.
bool FakeController::waitForOutput(std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, timeout,
                           [&] { return output_.empty() && !writing_ && responding_ == 0; });
}

bool FakeController::isStopping_() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stopping_;
}

// Takes input in pieces of any size. For "A\r\n\r" no terminator is found and scanFrom becomes 4 -
// 3 = 1; when "\nB" follows, the search from 1 finds it at 1, "A" is handed on, start becomes 5,
// and "B" stays for the next call with scanFrom back at 0.
void FakeController::receive_(const LoopbackServer::ConnectionPtr& connection, const char* data,
                              std::size_t size) {
  Framing& framing = framing_[connection->id()];
  std::string& input = framing.input;
  input.append(data, size);
  std::size_t start = 0;
  for (;;) {
    const std::size_t from = framing.scanFrom > start ? framing.scanFrom : start;
    const std::size_t at = input.find(kTerminator, from);
    if (at == std::string::npos) {
      // The last three bytes may be the start of a terminator split between two reads, so the next
      // search begins with them, while earlier bytes are not searched again.
      framing.scanFrom = input.size() >= 3 ? input.size() - 3 : 0;
      // Bytes before start belong to frames already handed on. Without this, the subtraction at
      // the end could go below zero: 3 - 5 in the case above.
      if (framing.scanFrom < start) framing.scanFrom = start;
      break;
    }
    onFrame_(connection, input.substr(start, at - start));
    start = at + 4;
  }
  input.erase(0, start);
  framing.scanFrom -= start;
}

void FakeController::onFrame_(const LoopbackServer::ConnectionPtr& connection,
                              const std::string& frame) {
  Json::Value request;
  try {
    Json::Reader reader;
    // A failed parse may leave a partly filled value, so it is replaced by null. The frame is
    // still recorded and counted as a request.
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
    // Request and frame are added under one lock, so the same index in requests() and frames()
    // means the same message. The responder is copied here and called after the lock is released,
    // so it may itself call respond() or send(), which take the same mutex.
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
    // The reply is still empty, so the client gets no answer, but the steps below run as usual and
    // responding_ goes back down.
    std::fprintf(stderr, "fake controller: responder failed: %s\n", e.what());
  }
  // Must come before responding_ is lowered; otherwise waitForOutput could see an empty queue and
  // no responder at work while the reply is still on its way.
  enqueue_(connection->id(), reply);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    --responding_;
  }
  changed_.notify_all();
}

void FakeController::enqueue_(int connection, const FakeReply& reply) {
  if (reply.silent()) return;
  {
    // All steps go in under one lock, so another reply's steps cannot land between them.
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
      // Set under the same lock as the removal, so waitForOutput never sees the step as neither
      // queued nor in progress.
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

// Called without the mutex held, since the delay, isStopping_ and the send's stop check each take
// it.
void FakeController::carryOut_(const Output& output) {
  const FakeReply::Step& step = output.step;
  switch (step.kind) {
    case FakeReply::Step::Delay: {
      std::unique_lock<std::mutex> lock(mutex_);
      // changed_ is also signalled for new requests and output; the condition makes those wake-ups
      // resume the wait, so only stopping shortens the delay.
      changed_.wait_for(lock, step.pause, [this] { return stopping_; });
      return;
    }
    case FakeReply::Step::Wait: {
      const std::chrono::steady_clock::time_point limit =
          std::chrono::steady_clock::now() + kGateLimit;
      // Without a gate the step ends at once. When the limit passes, only this step is given up
      // and the reply's later steps still follow.
      while (step.gate && !step.gate->waitOpen(std::chrono::milliseconds(kSlicesMs))) {
        if (isStopping_() || std::chrono::steady_clock::now() >= limit) return;
      }
      return;
    }
    case FakeReply::Step::Write:
    case FakeReply::Step::Close:
      break;
  }
  // Looked up by id only now, as the connection may have ended while earlier steps were waiting.
  const LoopbackServer::ConnectionPtr connection = server_.find(output.connection);
  if (!connection) return;  // already closed
  if (step.kind == FakeReply::Step::Close) {
    // The poll thread sees the end of the stream and forgets the connection.
    connection->shutdown();
    server_.wake();
    return;
  }
  connection->sendAll(step.bytes.data(), step.bytes.size(), [this] { return isStopping_(); });
}

}}  // namespace nubo::testing
