#ifndef NUBO_CORE_FEATURE_IMPL_H
#define NUBO_CORE_FEATURE_IMPL_H

#include <string>
#include <vector>

#include <boost/enable_shared_from_this.hpp>
#include <boost/noncopyable.hpp>

namespace nubo { namespace core { namespace detail {

// Implementation interface of every feature. Each feature interface derives
// from it and appends its own operations; the platforms supply the concrete
// implementations. Always owned by boost::shared_ptr, never copied.
class FeatureImpl : private boost::noncopyable, public boost::enable_shared_from_this<FeatureImpl> {
public:
  virtual ~FeatureImpl();

  // The dotted identifier of the feature's kind, e.g.
  // "nubo.features.sweep_motion_planner".
  virtual std::string featureId() = 0;
  // A one-sentence description.
  virtual std::string description() = 0;
  // Identifiers of the features this one depends on; empty for every
  // feature of the library.
  virtual std::vector<std::string> dependencies() = 0;
  virtual bool initialize() = 0;
  virtual bool finalize() = 0;
};

}}}  // namespace nubo::core::detail

#endif
