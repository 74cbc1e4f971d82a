#include "system/exception_base.h"

#include <sstream>

namespace nubo { namespace system { namespace detail {

ExceptionBase::ExceptionBase(const std::string& message)
    : message_(message), file_("<unknown file>"), function_("<unknown func>"), line_(-1) {}

ExceptionBase::~ExceptionBase() {}

const char* ExceptionBase::what() const noexcept {
  // Building the text allocates; should that fail, fall back to a fixed
  // text rather than letting an exception escape a noexcept function.
  try {
    return toString().c_str();
  } catch (...) {
    return "ExceptionBase";
  }
}

std::string ExceptionBase::getClassName() const { return "ExceptionBase"; }

std::string ExceptionBase::getMessage() const { return message_; }

void ExceptionBase::Init(const char* file, const char* function, int line) {
  file_ = file;
  function_ = function;
  line_ = line;
}

const std::string& ExceptionBase::toString() const {
  if (!text_.empty()) {
    return text_;
  }
  std::ostringstream out;
  if (line_ > 0) {
    out << file_ << "(" << line_ << ")";
  }
  out << ": " << getClassName();
  const std::string message = getMessage();
  if (!message.empty()) {
    out << ": " << message;
  }
  text_ = out.str();
  return text_;
}

}}}  // namespace nubo::system::detail
