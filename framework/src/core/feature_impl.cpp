/*
 * Defines the feature interface's virtual destructor, which every derived destructor calls.
 */
#include "core/feature_impl.h"

namespace nubo { namespace core { namespace detail {

FeatureImpl::~FeatureImpl() {}

}}}  // namespace nubo::core::detail
