#ifndef NUBO_TESTING_EXCEPTION_CAPTURE_H
#define NUBO_TESTING_EXCEPTION_CAPTURE_H

#include <exception>
#include <functional>

namespace nubo { namespace testing {

// The exception that `call` throws, kept for a look after the call; null
// when it returns.
inline std::exception_ptr exceptionThrownBy(const std::function<void()>& call) {
  try {
    call();
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

}}  // namespace nubo::testing

#endif
