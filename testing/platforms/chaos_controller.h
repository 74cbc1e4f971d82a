#ifndef NUBO_TESTING_PLATFORMS_CHAOS_CONTROLLER_H
#define NUBO_TESTING_PLATFORMS_CHAOS_CONTROLLER_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>

#include <json/json.h>

#include "fake_controller.h"

namespace nubo { namespace testing {

// A fake controller that misbehaves at random: each request it receives is
// answered, answered in pieces, surrounded by garbage, withheld, delayed,
// followed by a close of the connection or by a frame too long for the
// client. The choices come from a generator seeded by the caller, drawn on
// the server's poll thread in the order the requests arrive, so a seed
// replays the same choices for the same request sequence.
//
// The result of an answered request comes from the command's result
// function, by default {"echo": the request's "args"}.
class ChaosController {
public:
  typedef std::function<Json::Value(const Json::Value& request)> ResultFunction;

  // Chances, in requests per thousand, of each misbehaviour; the rest are
  // answered whole.
  struct Odds {
    int split = 150;    // the reply written in 2 to 5 pieces
    int garbage = 60;   // garbage frames (not JSON, unknown ids) before the reply
    int silence = 40;   // no reply at all
    int delay = 15;     // the writer stalls up to 10 ms, then replies
    int close = 5;      // the reply (or not), then the connection is closed
    int oversized = 2;  // an unterminated frame longer than oversizedBytes
    // Oversized frames only after this many requests: each keeps the writer
    // busy a while, most of a short run under a sanitizer.
    std::size_t oversizedAfter = 2000;
  };

  // What was injected so far.
  struct Counts {
    std::size_t requests = 0;
    std::size_t whole = 0;
    std::size_t split = 0;
    std::size_t garbage = 0;
    std::size_t silence = 0;
    std::size_t delay = 0;
    std::size_t close = 0;
    std::size_t oversized = 0;
  };

  // `oversizedBytes`: the length of an oversized frame (the client's limit
  // plus a little); `oversizedBudget`: how many such frames at most, since
  // each costs that many bytes on the wire.
  ChaosController(std::uint32_t seed, const Odds& odds, std::size_t oversizedBytes,
                  std::size_t oversizedBudget, const std::string& address = "127.0.0.1");

  ChaosController(const ChaosController&) = delete;
  ChaosController& operator=(const ChaosController&) = delete;

  const std::string& host() const;
  std::uint16_t port() const;

  // The result function of `command`; set before requests arrive.
  void result(const std::string& command, const ResultFunction& function);

  Counts counts() const;
  FakeController& fake();

private:
  FakeReply respond_(const Json::Value& request);
  std::string garbage_();
  Json::Value resultFor_(const Json::Value& request);

  mutable std::mutex mutex_;
  std::mt19937 random_;
  const Odds odds_;
  const std::size_t oversizedBytes_;
  std::size_t oversizedLeft_;
  std::map<std::string, ResultFunction> results_;
  Counts counts_;
  // Last: its threads call back into the members above.
  FakeController fake_;
};

}}  // namespace nubo::testing

#endif
