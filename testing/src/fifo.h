#ifndef NUBO_TESTING_FIFO_H
#define NUBO_TESTING_FIFO_H

// A FIFO (named pipe) made with mkfifo, for tests of readers that must refuse
// it instead of waiting in open() for a writer that never comes.

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "sync_helpers.h"

namespace nubo { namespace testing {

// How long a call that should refuse a FIFO at once may take, for the
// sanitizer and emulator legs on a loaded machine.
const std::chrono::milliseconds kFifoRefusalBound(10000);

class Fifo {
public:
  // Makes the FIFO at `path` (made() tells whether that worked); removes it
  // when destroyed.
  explicit Fifo(std::string path) : path_(std::move(path)) {
    made_ = ::mkfifo(path_.c_str(), 0600) == 0;
  }
  ~Fifo() {
    if (made_) ::unlink(path_.c_str());
  }
  Fifo(const Fifo&) = delete;
  Fifo& operator=(const Fifo&) = delete;

  bool made() const { return made_; }
  const std::string& path() const { return path_; }

  // Runs `call` on a thread of its own; whether it returned within `bound`.
  // A call still waiting then is let go by opening the FIFO for writing and
  // closing it again (the reader sees an empty pipe), so that a failing test
  // ends instead of hanging.
  bool returnsWithin(const std::function<void()>& call,
                     std::chrono::milliseconds bound = kFifoRefusalBound) const {
    Gate returned;
    std::thread caller([&] {
      call();
      returned.open();
    });
    const bool inTime = returned.wait(bound);
    while (!returned.wait(std::chrono::milliseconds(10))) {
      const int writer = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) ::close(writer);
    }
    caller.join();
    return inTime;
  }

private:
  std::string path_;
  bool made_;
};

}}  // namespace nubo::testing

#endif  // NUBO_TESTING_FIFO_H
