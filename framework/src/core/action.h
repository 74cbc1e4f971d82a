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
    static T cast(Action& action) {
        typedef typename T::interface_type Interface;
        static_assert(std::is_base_of<Action, T>::value, "T must be an action handle");
        static_assert(std::is_constructible<T, const boost::shared_ptr<Interface>&>::value,
                      "T must declare its own interface_type and a constructor from it");
        if (!action.getImpl()) {
            return T();
        }
        const boost::shared_ptr<Interface> impl =
            boost::dynamic_pointer_cast<Interface>(action.getImpl());
        if (!impl) {
            return T();
        }
        return T(impl);
    }
};

}  // namespace detail

}}  // namespace nubo::core

#endif
