#ifndef NUBO_TESTING_FILE_SIZE_LIMIT_H
#define NUBO_TESTING_FILE_SIZE_LIMIT_H

#include <csignal>

#include <sys/resource.h>

namespace nubo { namespace testing {

// Lowers the file size limit of the process while it lives: writes beyond it
// fail with EFBIG, as on a full disk, instead of raising SIGXFSZ (ignored
// meanwhile). The limit and the signal's handling are restored afterwards.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ok_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  // Whether the lower limit is in force.
  bool ok() const { return ok_; }

private:
  struct rlimit saved_;
  void (*previous_)(int);
  bool ok_;
};

}}  // namespace nubo::testing

#endif
