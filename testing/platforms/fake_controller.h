#ifndef NUBO_TESTING_PLATFORMS_FAKE_CONTROLLER_H
#define NUBO_TESTING_PLATFORMS_FAKE_CONTROLLER_H

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <json/json.h>

#include "loopback_server.h"

namespace nubo { namespace testing {

// A gate that a scripted reply can wait on; the test opens it.
class FakeGate {
public:
  FakeGate();
  void open();
  bool isOpen() const;
  // True once the gate is open; false when the timeout ran out first.
  bool waitOpen(std::chrono::milliseconds timeout) const;

private:
  mutable std::mutex mutex_;
  mutable std::condition_variable opened_;
  bool open_;
};

// What the fake controller does in answer to one request (or on its own, see
// FakeController::send): a list of steps carried out in order on the
// controller's writer thread. An empty reply stays silent.
class FakeReply {
public:
  struct Step {
    enum Kind { Write, Delay, Wait, Close };
    Kind kind;
    std::string bytes;                // Write: sent in one write call
    std::chrono::milliseconds pause;  // Delay
    std::shared_ptr<FakeGate> gate;   // Wait
  };

  FakeReply();

  // One frame {"request_id": the request's "request_id", "result": result}.
  static FakeReply result(const Json::Value& request, const Json::Value& result);
  // One frame holding `envelope` as compact JSON.
  static FakeReply frame(const Json::Value& envelope);
  // Bytes as they are (garbage, partial frames, several frames at once).
  static FakeReply raw(const std::string& bytes);
  // Closes the connection (shut down both ways).
  static FakeReply close();

  FakeReply& write(const std::string& bytes);
  FakeReply& writeFrame(const Json::Value& envelope);
  FakeReply& delay(std::chrono::milliseconds pause);
  // Waits until the gate opens (at most 30 s) before the next step.
  FakeReply& waitFor(const std::shared_ptr<FakeGate>& gate);
  FakeReply& closeConnection();
  FakeReply& then(const FakeReply& next);

  bool silent() const;
  const std::vector<Step>& steps() const;

private:
  std::vector<Step> steps_;
};

// The frame text of a value: compact JSON followed by CR LF CR LF.
std::string frameText(const Json::Value& envelope);
// {"request_id": the request's "request_id", "result": result}.
Json::Value replyEnvelope(const Json::Value& request, const Json::Value& result);

// A controller on a loopback address: a real TCP server speaking the
// controller framing. It records every request frame, answers from a script
// (by command name, or a function of the request) and can delay, split,
// garble, withhold or close its output. Requests without a script get no
// answer.
//
// The controller platform is chosen by port 1445, so tests that need it listen
// on 127.0.0.N:1445 with their own N; tests that do not care use port 0 (a
// free port). Its threads (the server's poll thread, which reads, and one
// writing) stop in the destructor.
class FakeController {
public:
  typedef std::function<FakeReply(const Json::Value& request)> Responder;

  // Listens on address:port; std::runtime_error when it cannot.
  explicit FakeController(const std::string& address = "127.0.0.1", std::uint16_t port = 0);
  ~FakeController();

  FakeController(const FakeController&) = delete;
  FakeController& operator=(const FakeController&) = delete;

  const std::string& host() const;
  std::uint16_t port() const;

  // Answers every request of the command with one frame carrying `result`.
  void answer(const std::string& command, const Json::Value& result);
  void respond(const std::string& command, const Responder& responder);
  // For commands without a script of their own.
  void respondToOthers(const Responder& responder);

  // Output of its own, to the newest open connection (dropped when none).
  void send(const FakeReply& output);
  // Closes every open connection.
  void closeConnections();

  // Request frames received so far, parsed (null for a frame that is not
  // JSON), and the same frames as text, terminator excluded.
  std::vector<Json::Value> requests() const;
  std::vector<std::string> frames() const;
  std::size_t connections() const;  // accepted so far
  std::size_t disconnects() const;  // ended so far, by either side

  bool waitForRequests(std::size_t count,
                       std::chrono::milliseconds timeout = std::chrono::seconds(30)) const;
  bool waitForConnections(std::size_t count,
                          std::chrono::milliseconds timeout = std::chrono::seconds(30)) const;
  bool waitForDisconnects(std::size_t count,
                          std::chrono::milliseconds timeout = std::chrono::seconds(30)) const;
  // Waits until every step queued so far has been carried out.
  bool waitForOutput(std::chrono::milliseconds timeout = std::chrono::seconds(30)) const;

private:
  struct Output {
    int connection;
    FakeReply::Step step;
  };
  // What the poll thread has of one connection's input.
  struct Framing {
    Framing() : scanFrom(0) {}
    std::string input;
    std::size_t scanFrom;
  };

  void writeLoop_();
  void receive_(const LoopbackServer::ConnectionPtr& connection, const char* data,
                std::size_t size);
  void onFrame_(const LoopbackServer::ConnectionPtr& connection, const std::string& frame);
  void enqueue_(int connection, const FakeReply& reply);
  void carryOut_(const Output& output);
  bool isStopping_() const;

  LoopbackServer server_;
  std::map<int, Framing> framing_;  // poll thread only

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool stopping_;
  std::vector<Json::Value> requests_;
  std::vector<std::string> frames_;
  std::map<std::string, Responder> responders_;
  Responder others_;
  std::deque<Output> output_;
  bool writing_;
  std::size_t responding_;  // requests whose responder has not been queued yet

  std::thread writer_;
};

}}  // namespace nubo::testing

#endif
