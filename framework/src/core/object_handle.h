#ifndef NUBO_CORE_OBJECT_HANDLE_H
#define NUBO_CORE_OBJECT_HANDLE_H

#include <type_traits>

#include <boost/shared_ptr.hpp>

namespace nubo { namespace system {

namespace detail {

// Thrown (as nubo::robot_platforms::OperationFailException) by a call
// through a handle that holds no implementation, or whose implementation is
// not of the interface the handle needs.
[[noreturn]] void throwEmptyHandle();
[[noreturn]] void throwHandleOfOtherKind();

}  // namespace detail

// Base of the public handles: a small copyable object over a shared,
// polymorphic implementation. Copies share the implementation; nothing is
// copied. Not polymorphic itself. HandleT is the handle class, ImplT its
// implementation interface.
//
// A derived handle whose operations need a narrower interface declares
//   typedef <its interface> interface_type;
// and a constructor from boost::shared_ptr<interface_type>, and forwards each
// operation through implAs_<interface_type>().
template <class HandleT, class ImplT>
class ObjectHandle {
public:
  typedef ImplT interface_type;

  // An empty handle.
  ObjectHandle() {}
  // A handle sharing ownership of `impl`.
  ObjectHandle(const boost::shared_ptr<ImplT>& impl) : impl_(impl) {}

  // The shared implementation; empty for an empty handle.
  const boost::shared_ptr<ImplT>& getImpl() const { return impl_; }

protected:
  // The implementation for a call; an empty handle throws instead.
  ImplT& checkedImpl_() const {
    if (!impl_) {
      detail::throwEmptyHandle();
    }
    return *impl_;
  }

  // The implementation as interface I, as a temporary share that keeps it
  // alive for the call made through it. Throws for an empty handle and for
  // an implementation of another kind.
  template <class I>
  boost::shared_ptr<I> implAs_() const {
    if (!impl_) {
      detail::throwEmptyHandle();
    }
    boost::shared_ptr<I> impl = boost::dynamic_pointer_cast<I>(impl_);
    if (!impl) {
      detail::throwHandleOfOtherKind();
    }
    return impl;
  }

  boost::shared_ptr<ImplT> impl_;
};

namespace detail {

// Narrows `handle` (a handle derived from Base) to the handle T over the same
// implementation object, when that object implements T::interface_type;
// otherwise, and for an empty handle, gives an empty T. Nothing is copied.
// The feature, action and map casters are this one rule.
template <class T, class Base>
T narrowHandle(const Base& handle) {
  typedef typename T::interface_type Interface;
  static_assert(std::is_base_of<Base, T>::value, "T must be a handle of the same family");
  static_assert(std::is_constructible<T, const boost::shared_ptr<Interface>&>::value,
                "T must declare its own interface_type and a constructor from it");
  const boost::shared_ptr<Interface> impl =
      boost::dynamic_pointer_cast<Interface>(handle.getImpl());
  if (!impl) {
    return T();
  }
  return T(impl);
}

}  // namespace detail

}}  // namespace nubo::system

#endif
