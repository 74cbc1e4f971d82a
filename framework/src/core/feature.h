#ifndef NUBO_CORE_FEATURE_H
#define NUBO_CORE_FEATURE_H

#include <string>
#include <type_traits>
#include <vector>

#include <boost/pointer_cast.hpp>
#include <boost/shared_ptr.hpp>

#include "core/feature_impl.h"
#include "core/object_handle.h"

namespace nubo { namespace core {

// Handle of a feature of a platform; base of every feature handle. Each
// operation forwards to the implementation; a call through an empty handle
// throws OperationFailException.
class Feature : public nubo::system::ObjectHandle<Feature, detail::FeatureImpl> {
public:
  Feature() {}
  Feature(const boost::shared_ptr<detail::FeatureImpl>& impl)
      : nubo::system::ObjectHandle<Feature, detail::FeatureImpl>(impl) {}

  std::string featureId();
  std::string description();
  std::vector<std::string> dependencies();
  bool initialize();
  bool finalize();
};

namespace detail {

// Narrows a generic feature handle to the feature handle T over the same
// implementation object, when that object implements T::interface_type;
// otherwise, and for an empty handle, gives an empty T. Nothing is copied.
template <class T>
struct feature_caster {
  static T cast(Feature& feature) { return nubo::system::detail::narrowHandle<T>(feature); }
};

}  // namespace detail

}}  // namespace nubo::core

#endif
