/*
 * Supplies the concrete part of an otherwise abstract interface: fixed identity texts and an empty
 * dependency list, leaving the robot operations to derived platform classes.
 */
#include "features/system_resource/system_resource_impl.h"

namespace nubo { namespace features { namespace detail {

SystemResourceImpl::SystemResourceImpl() {}

SystemResourceImpl::~SystemResourceImpl() {}

std::string SystemResourceImpl::featureId() { return "nubo.features.system_resource"; }

std::string SystemResourceImpl::description() { return "System resource of robots"; }

std::vector<std::string> SystemResourceImpl::dependencies() { return std::vector<std::string>(); }

}}}  // namespace nubo::features::detail
