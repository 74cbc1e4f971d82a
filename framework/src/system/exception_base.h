#ifndef NUBO_SYSTEM_EXCEPTION_BASE_H
#define NUBO_SYSTEM_EXCEPTION_BASE_H

#include <exception>
#include <string>

namespace nubo { namespace system { namespace detail {

// Base of every exception class the library defines. Carries a message and,
// when the throw site records it with Init, the source file, function and
// line of the throw. what() joins location, class name and message into one
// text that is built on first use and then kept in the object.
//
// The file and function pointers must refer to strings of static lifetime
// (string literals such as __FILE__ and __func__); they are never copied or
// freed. An object is used by one thread at a time: the first what() writes
// the cached text without a lock.
class ExceptionBase : public std::exception {
public:
  explicit ExceptionBase(const std::string& message);
  // Copies message, location and the cached text as they are.
  ExceptionBase(const ExceptionBase& other) = default;
  virtual ~ExceptionBase();

  virtual const char* what() const noexcept override;
  // The name written into the text; derived classes return their own name
  // without namespace.
  virtual std::string getClassName() const;
  virtual std::string getMessage() const;

  // Records the throw site. A text that was already built is not changed.
  void Init(const char* file, const char* function, int line);

  // The description, "<file>(<line>): <class>: <message>", where the
  // location is written only for a line above 0 and ": <message>" only for
  // a non-empty message. Built on the first call and kept afterwards.
  const std::string& toString() const;

private:
  std::string message_;
  const char* file_;
  const char* function_;
  int line_;
  mutable std::string text_;
};

}}}  // namespace nubo::system::detail

#endif
