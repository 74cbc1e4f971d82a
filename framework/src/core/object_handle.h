#ifndef NUBO_CORE_OBJECT_HANDLE_H
#define NUBO_CORE_OBJECT_HANDLE_H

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

}}  // namespace nubo::system

#endif
