/*
 * Names the calling thread through pthread_setname_np, shortening the name first and logging
 * problems rather than returning them.
 */
#include "system/this_thread.h"

#include <pthread.h>

#include "system/util/log_scope.h"

namespace nubo { namespace system { namespace this_thread {

namespace {

nubo::system::util::LogScope s_log("nubo.system.this_thread");

// The platform's limit is 16 bytes including the terminating zero.
const std::string::size_type kMaxNameLength = 15;

}  // namespace

void setCurrentThreadName(const std::string& name) {
  std::string trimmed(name);
  if (trimmed.size() > kMaxNameLength) {
    s_log.warn_out("Setting thread name to %s, but exceed the length limit (16 bytes), trimming",
                   name.c_str());
    // Linux refuses an overlong name outright with ERANGE instead of cutting it.
    trimmed.resize(kMaxNameLength);
  }
  // The error number is the return value, not errno; 34 is logged as 00000022.
  const int error = pthread_setname_np(pthread_self(), trimmed.c_str());
  if (error != 0) {
    s_log.warn_out("Failed to set thread name to %s, error %08x", name.c_str(),
                   static_cast<unsigned>(error));
  }
}

}}}  // namespace nubo::system::this_thread
