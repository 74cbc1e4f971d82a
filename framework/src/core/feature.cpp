/*
 * Forwards each call on the handle to the shared implementation through checkedImpl_(), which
 * throws before the dereference when the handle is empty.
 */
#include "core/feature.h"

namespace nubo { namespace core {

std::string Feature::featureId() { return checkedImpl_().featureId(); }

std::string Feature::description() { return checkedImpl_().description(); }

std::vector<std::string> Feature::dependencies() { return checkedImpl_().dependencies(); }

bool Feature::initialize() { return checkedImpl_().initialize(); }

bool Feature::finalize() { return checkedImpl_().finalize(); }

}}  // namespace nubo::core
