#ifndef NUBO_ROBOT_PLATFORMS_TCP_CALLBACK_H
#define NUBO_ROBOT_PLATFORMS_TCP_CALLBACK_H

#include <boost/function.hpp>
#include <boost/system/error_code.hpp>

#include "system/util/async_synchronizer.h"

namespace nubo { namespace robot_platforms { namespace detail {

// The completion callback of a transport operation with a result of type T:
// the error code and the result, by value. It is the callback that awaitFor
// hands to the operation it waits for.
template <class T>
struct Callback {
  typedef boost::function<void(const boost::system::error_code&, T)> type;
};

// Operations without a result take the error code alone.
template <>
struct Callback<nubo::system::util::Void> {
  typedef boost::function<void(const boost::system::error_code&)> type;
};

}}}  // namespace nubo::robot_platforms::detail

#endif
