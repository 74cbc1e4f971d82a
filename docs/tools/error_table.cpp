// Prints the error table of the library as the code holds it, one tab-separated
// row a line, for docs/tools/reference.py:
//
//   code <value> <C++ class> <C++ message> <Java class> <Java text>
//       every value of the "corvanta" error category that the error handler
//       turns into an exception of its own, then "other" for the handler's
//       answer to any other value;
//   case <name> <C++ class> <C++ message> <Java class> <Java text>
//       the failures that are not a code of the category: the wait's
//       time-out, foreign codes, a reply's error object, other exceptions;
//   file <name> <C++ class> <C++ message> <Java class> <Java text>
//       the table of the composite-map file natives;
//   timeout <milliseconds>
//       the bound of a request's wait.
//
// Each row is what the handler throws and what the natives' exception table
// makes of it, so the documentation follows the code.
#include <cstdio>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

#include <boost/system/error_code.hpp>

#include "bridge/exception_translation.h"
#include "core/error_code.h"
#include "core/error_handler.h"
#include "core/exceptions.h"
#include "exception_capture.h"
#include "nubo/robot_platforms/corvanta_request_timing.h"
#include "system/exception_base.h"

namespace {

namespace rp = nubo::robot_platforms;
using rp::detail::CorvantaErrorHandler;

// The largest value searched for codes with an exception of their own: past
// every HTTP status.
const int kLastValue = 999;

using nubo::testing::exceptionThrownBy;

// The C++ class and message of an exception.
void describe(const std::exception_ptr& error, std::string& cxxClass, std::string& message) {
  try {
    std::rethrow_exception(error);
  } catch (const nubo::system::detail::ExceptionBase& e) {
    cxxClass = e.getClassName();
    message = e.getMessage();
  } catch (const std::runtime_error& e) {
    cxxClass = "std::runtime_error";
    message = e.what();
  } catch (const std::exception& e) {
    cxxClass = "std::exception";
    message = e.what();
  } catch (...) {
    cxxClass = "(not a std::exception)";
    message = "";
  }
}

void row(const char* kind, const std::string& key, const std::exception_ptr& error,
         const nubo::jni::JavaExceptionSpec& java) {
  std::string cxxClass;
  std::string message;
  describe(error, cxxClass, message);
  std::printf("%s\t%s\t%s\t%s\t%s\t%s\n", kind, key.c_str(), cxxClass.c_str(), message.c_str(),
              java.className.c_str(), java.message.c_str());
}

void row(const char* kind, const std::string& key, const std::function<void()>& raise) {
  const std::exception_ptr error = exceptionThrownBy(raise);
  row(kind, key, error, nubo::jni::javaExceptionFor(error));
}

std::exception_ptr forCode(int value) {
  return exceptionThrownBy([value] {
    CorvantaErrorHandler::handle(boost::system::error_code(value, rp::corvanta::error_category()));
  });
}

bool sameOutcome(const std::exception_ptr& a, const std::exception_ptr& b) {
  std::string classA, messageA, classB, messageB;
  describe(a, classA, messageA);
  describe(b, classB, messageB);
  return classA == classB && messageA == messageB;
}

}  // namespace

int main() {
  // A value no code uses gives the handler's answer to unknown values.
  const std::exception_ptr other = forCode(kLastValue + 1);
  for (int value = 1; value <= kLastValue; ++value) {
    const std::exception_ptr error = forCode(value);
    if (!sameOutcome(error, other)) {
      row("code", std::to_string(value), error, nubo::jni::javaExceptionFor(error));
    }
  }
  row("code", "other", other, nubo::jni::javaExceptionFor(other));

  std::printf("timeout\t%d\n", rp::detail::CorvantaRequestTiming::kDefaultRequestTimeoutMs);
  row("case", "wait", [] { CorvantaErrorHandler::timeout(); });
  row("case", "reset", [] {
    CorvantaErrorHandler::handle(
        boost::system::errc::make_error_code(boost::system::errc::connection_reset));
  });
  row("case", "refused", [] {
    CorvantaErrorHandler::handle(
        boost::system::errc::make_error_code(boost::system::errc::connection_refused));
  });
  row("case", "reply", [] { CorvantaErrorHandler::error("code", "<the reply's message>"); });
  row("case", "standard", [] { throw std::invalid_argument("<its what() text>"); });
  row("case", "unknown", [] { throw 0; });

  const char* const native = "<the native's JNI name>";
  const std::exception_ptr standard =
      exceptionThrownBy([] { throw std::runtime_error("<its what() text>"); });
  row("file", "standard", standard, nubo::jni::javaFileNativeExceptionFor(standard, native));
  const std::exception_ptr unknown = exceptionThrownBy([] { throw 0; });
  row("file", "unknown", unknown, nubo::jni::javaFileNativeExceptionFor(unknown, native));
  return 0;
}
