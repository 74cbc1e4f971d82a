#ifndef NUBO_CORE_ACTION_H
#define NUBO_CORE_ACTION_H

#include <cstdint>
#include <string>
#include <type_traits>

#include <boost/shared_ptr.hpp>

#include "core/action_impl.h"
#include "core/object_handle.h"

namespace nubo { namespace core {

// Handle of an action; base of every action handle. Each operation forwards
// to the implementation; a call through an empty handle throws
// OperationFailException, except isEmpty(). The stage is read through the
// sweep action handle.
class Action : public nubo::system::ObjectHandle<Action, detail::ActionImpl> {
public:
  Action() {}
  Action(const boost::shared_ptr<detail::ActionImpl>& impl)
      : nubo::system::ObjectHandle<Action, detail::ActionImpl>(impl) {}

  ActionStatus getStatus();
  double getProgress();
  void cancel();
  ActionStatus waitUntilDone();
  // True for a handle without implementation, otherwise the
  // implementation's answer.
  bool isEmpty();
  std::int32_t getActionId();
  std::string getActionName();
  std::string getReason();
};

namespace detail {

// Narrows an action handle to the action handle T over the same
// implementation object, when that object implements T::interface_type;
// otherwise, and for an empty handle, gives an empty T. Nothing is copied.
template <class T>
struct action_caster {
  static T cast(Action& action) { return nubo::system::detail::narrowHandle<T>(action); }
};

}  // namespace detail

}}  // namespace nubo::core

#endif
