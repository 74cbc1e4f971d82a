#ifndef NUBO_ROBOT_PLATFORMS_OBJECTS_COMPOSITE_MAP_ERROR_TEXT_H
#define NUBO_ROBOT_PLATFORMS_OBJECTS_COMPOSITE_MAP_ERROR_TEXT_H

#include <exception>
#include <string>

#include "system/exception_base.h"

namespace nubo { namespace robot_platforms { namespace objects { namespace detail {

// Runs body and turns what it throws into the error text of the facades'
// error-text operations: the description of a library exception, what() of
// any other standard exception, "Unknown Exception." for anything else.
// Clears the text and returns true when body returns.
template <class Body>
bool runWithErrorText(std::string& errorText, Body body) {
  try {
    body();
  } catch (const nubo::system::detail::ExceptionBase& error) {
    errorText = error.toString();
    return false;
  } catch (const std::exception& error) {
    errorText = error.what();
    return false;
  } catch (...) {
    errorText = "Unknown Exception.";
    return false;
  }
  errorText.clear();
  return true;
}

}}}}  // namespace nubo::robot_platforms::objects::detail

#endif
