/*
 * Answers requests with randomly chosen misbehaviour on top of a FakeController, which hands
 * incoming requests to respond_. That method first builds the proper reply through resultFor_,
 * then makes one draw that decides whether the reply is sent whole, cut, delayed, withheld, mixed
 * with garbage_ or replaced. The generator, the budget, the counters and the result functions
 * share mutex_, held for the whole of respond_.
 */
#include "chaos_controller.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "system/serialization/json/json_convert.h"

namespace nubo { namespace testing {

namespace json = nubo::system::serialization::json;

namespace {

const char kTerminator[] = "\r\n\r\n";

}  // namespace

ChaosController::ChaosController(std::uint32_t seed, const Odds& odds, std::size_t oversizedBytes,
                                 std::size_t oversizedBudget, const std::string& address)
    : random_(seed),
      odds_(odds),
      oversizedBytes_(oversizedBytes),
      oversizedLeft_(oversizedBudget),
      fake_(address, 0) {
  fake_.respondToOthers([this](const Json::Value& request) { return respond_(request); });
}

const std::string& ChaosController::host() const { return fake_.host(); }

std::uint16_t ChaosController::port() const { return fake_.port(); }

void ChaosController::result(const std::string& command, const ResultFunction& function) {
  std::lock_guard<std::mutex> lock(mutex_);
  results_[command] = function;
}

ChaosController::Counts ChaosController::counts() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Copied under the lock, so the numbers belong together and no request is seen half counted.
  return counts_;
}

FakeController& ChaosController::fake() { return fake_; }

// Runs with mutex_ held by respond_, so a result function must not call result() or counts() on
// this object: the mutex is not recursive.
Json::Value ChaosController::resultFor_(const Json::Value& request) {
  std::string command;
  if (request.isObject()) {
    try {
      command = json::toString(json::member(request, "command"));
    } catch (const std::exception&) {
      // A command that cannot be read counts as an empty name, which normally leads to the echo
      // below.
      command.clear();
    }
  }
  const std::map<std::string, ResultFunction>::const_iterator found = results_.find(command);
  if (found != results_.end()) return found->second(request);
  Json::Value echo(Json::objectValue);
  echo["echo"] = request.isObject() ? json::member(request, "args") : Json::Value();
  return echo;
}

// Called with mutex_ held: one or more frames that the client must drop.
std::string ChaosController::garbage_() {
  std::string text;
  const int frames = 1 + static_cast<int>(random_() % 3);
  for (int i = 0; i < frames; ++i) {
    switch (random_() % 7) {
      case 0:
        text += "this is not JSON";
        break;
      case 1: {
        // A well-formed reply to a request nobody made: far from every
        // identifier of the run.
        Json::Value stray(Json::objectValue);
        // Setting the top bit lifts the identifier to 2147483648 or more: a draw of 5 becomes
        // 2147483653.
        stray["request_id"] = Json::Value(static_cast<Json::UInt>(random_() | 0x80000000u));
        stray["result"] = Json::Value(Json::objectValue);
        text += Json::FastWriter().write(stray);
        break;
      }
      case 2:
        text += "{\"result\": 1}";
        break;
      case 3:
        text += "[1, 2, 3]";
        break;
      case 4:
        text += "{\"request_id\": \"abc\", \"result\": null}";
        break;
      case 5: {
        // Deeper than any parser should recurse.
        const std::size_t depth = 2000 + random_() % 8000;
        // Brackets balance, so the frame is valid JSON and tests nesting alone, 2000 to 9999
        // levels deep.
        text += std::string(depth, '[') + std::string(depth, ']');
        break;
      }
      default: {
        const std::size_t size = random_() % 200;
        for (std::size_t k = 0; k < size; ++k) text += static_cast<char>(random_() & 0xFF);
        break;
      }
    }
    text += kTerminator;
  }
  return text;
}

FakeReply ChaosController::respond_(const Json::Value& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  ++counts_.requests;
  // Built before the draw, so the command's result function runs even when the reply is then
  // withheld.
  const std::string reply = frameText(replyEnvelope(request, resultFor_(request)));
  // One draw from 0 to 999 is compared with consecutive bands, each subtraction removing the band
  // just passed. With the default odds a draw of 30 becomes 28 after oversized and 23 after close,
  // which is below 40: silence. The bands add up to 272, leaving 728 in a thousand whole.
  int draw = static_cast<int>(random_() % 1000);

  if (draw < odds_.oversized && oversizedLeft_ > 0 && counts_.requests > odds_.oversizedAfter) {
    --oversizedLeft_;
    ++counts_.oversized;
    // No terminator anywhere: the client has to give up on the frame.
    return FakeReply::raw(std::string(oversizedBytes_, 'x'));
  }
  draw -= odds_.oversized;
  if (draw < odds_.close) {
    ++counts_.close;
    FakeReply out;
    if (random_() % 2 == 0) out.write(reply);
    return out.closeConnection();
  }
  draw -= odds_.close;
  if (draw < odds_.silence) {
    ++counts_.silence;
    return FakeReply();
  }
  draw -= odds_.silence;
  if (draw < odds_.delay) {
    ++counts_.delay;
    return FakeReply().delay(std::chrono::milliseconds(random_() % 11)).write(reply);
  }
  draw -= odds_.delay;
  if (draw < odds_.garbage) {
    ++counts_.garbage;
    FakeReply out;
    out.write(garbage_());
    // Garbage split from the reply or run into it.
    if (random_() % 2 == 0) return out.write(reply);
    FakeReply joined;
    // A single write, so the last garbage terminator and the start of the reply are handed over
    // together.
    return joined.write(out.steps()[0].bytes + reply);
  }
  draw -= odds_.garbage;
  if (draw < odds_.split) {
    ++counts_.split;
    // 2 to 5 pieces cut at random places (inside the terminator too).
    const std::size_t pieces = 2 + random_() % 4;
    std::vector<std::size_t> cuts;
    // Cuts lie between 1 and size - 1, so neither end of the reply is a cut. Equal cuts may be
    // drawn.
    for (std::size_t i = 1; i < pieces; ++i) cuts.push_back(1 + random_() % (reply.size() - 1));
    std::sort(cuts.begin(), cuts.end());
    cuts.push_back(reply.size());
    FakeReply out;
    std::size_t from = 0;
    for (std::size_t i = 0; i < cuts.size(); ++i) {
      // Skips the empty piece between equal cuts: 40 bytes cut at 10, 10 and 25 go out as 10, 15
      // and 15 bytes. The cut added at reply.size() sends the tail.
      if (cuts[i] > from) out.write(reply.substr(from, cuts[i] - from));
      if (cuts[i] > from) from = cuts[i];
    }
    return out;
  }
  ++counts_.whole;
  return FakeReply::raw(reply);
}

}}  // namespace nubo::testing
