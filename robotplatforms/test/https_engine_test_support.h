/*
 * Carries completions from the engine's callback to a test that may be waiting on another thread.
 * RecordingHandler::receiveComplete copies a completion's arguments into a Completion and hands it
 * to RecordingEngine::record, which stores it under the mutex, wakes the waiters and then runs the
 * hook. A test sends, calls waitFor, and then reads a snapshot through completions or byId.
 */
#ifndef NUBO_ROBOTPLATFORMS_TEST_HTTPS_ENGINE_TEST_SUPPORT_H
#define NUBO_ROBOTPLATFORMS_TEST_HTTPS_ENGINE_TEST_SUPPORT_H

// A transfer engine whose handler records every completion as it arrived
// (raw status line, header lines and body), for the engine's tests against
// the fake agent.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <boost/pointer_cast.hpp>
#include <boost/shared_ptr.hpp>

#include "fake_agent.h"
#include "sync_helpers.h"
#include "system/util/https_engine.h"

namespace https_test {

struct Completion {
  unsigned int id;
  std::string statusLine;
  std::vector<std::string> headerLines;
  std::string body;
  std::thread::id thread;
};

class RecordingEngine;

// The member is only declared here, since its body calls RecordingEngine::record and so needs the
// complete engine class below.
struct RecordingHandler {
  void receiveComplete(boost::shared_ptr<nubo::system::util::HttpsClient<RecordingHandler> > client,
                       unsigned int id, std::string& statusLine,
                       std::vector<std::string>& headerLines, std::vector<unsigned char>& body);
};

class RecordingEngine : public nubo::system::util::HttpsClient<RecordingHandler> {
public:
  typedef std::function<void(RecordingEngine&, const Completion&)> Hook;

  explicit RecordingEngine(bool verify = true,
                           const std::string& caPath = nubo::testing::FakeAgent::caFile())
      : nubo::system::util::HttpsClient<RecordingHandler>(
            nubo::system::util::HttpsClientConfig(verify, caPath)) {}

  // Runs on the completing thread after each completion is recorded; set it
  // before the first send.
  void setHook(const Hook& hook) { hook_ = hook; }

  void get(unsigned int id, const std::string& url) {
    send(id, "GET", url, std::vector<std::string>(), std::vector<unsigned char>());
  }

  // The inner scope releases the mutex before the notification and the hook. A hook may therefore
  // call completions or byId on the same engine; with the lock still held that would deadlock, as
  // the mutex is not recursive.
  void record(const Completion& completion) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      completions_.push_back(completion);
    }
    changed_.notify_all();
    if (hook_) hook_(*this, completion);
  }

  // Counts completions since construction, not since the last call: after two sends, wait for 2.
  // Returns false if the timeout passes first.
  bool waitFor(std::size_t count,
               std::chrono::milliseconds timeout = nubo::testing::kGenerousWait) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return completions_.size() >= count; });
  }
  std::vector<Completion> completions() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return completions_;
  }
  // The completions by request id.
  std::map<unsigned int, std::vector<Completion> > byId() const {
    std::map<unsigned int, std::vector<Completion> > result;
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::size_t i = 0; i < completions_.size(); ++i) {
      // Completions that share an id stay in arrival order, so a request completed twice shows as
      // a list of size 2.
      result[completions_[i].id].push_back(completions_[i]);
    }
    return result;
  }

private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<Completion> completions_;
  Hook hook_;
};

inline void RecordingHandler::receiveComplete(
    boost::shared_ptr<nubo::system::util::HttpsClient<RecordingHandler> > client, unsigned int id,
    std::string& statusLine, std::vector<std::string>& headerLines,
    std::vector<unsigned char>& body) {
  Completion completion;
  completion.id = id;
  completion.statusLine = statusLine;
  completion.headerLines = headerLines;
  completion.body.assign(body.begin(), body.end());
  completion.thread = std::this_thread::get_id();
  // The client has to be a RecordingEngine, because the cast gives a null pointer for another
  // type.
  boost::dynamic_pointer_cast<RecordingEngine>(client)->record(completion);
}

// A completion with a status line but no headers or body still counts as a response.
inline bool noResponse(const Completion& completion) {
  return completion.statusLine.empty() && completion.headerLines.empty() && completion.body.empty();
}

}  // namespace https_test

#endif
