/*
 * Gives the audit record's copy constructor and destructor a single out-of-line definition in this
 * translation unit.
 */
#include "features/system_resource/operation_audit_log.h"

namespace nubo { namespace features { namespace system_resource {

OperationAuditLog::OperationAuditLog(const OperationAuditLog& other) = default;

OperationAuditLog::~OperationAuditLog() {}

}}}  // namespace nubo::features::system_resource
