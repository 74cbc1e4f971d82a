#ifndef NUBO_FEATURES_SYSTEM_RESOURCE_OPERATION_AUDIT_LOG_H
#define NUBO_FEATURES_SYSTEM_RESOURCE_OPERATION_AUDIT_LOG_H

#include <cstdint>
#include <string>

namespace nubo { namespace features { namespace system_resource {

// How much an audited operation matters.
enum OperationAuditLevel : std::int32_t {
  OperationAuditLevelCritical = 0,
  OperationAuditLevelMajor = 1,
  OperationAuditLevelMinor = 2,
  OperationAuditLevelTrivial = 3
};

// One record of the robot's operation audit log. Its producer sets every
// field; a record built without one has time stamp 0, the critical level and
// empty texts.
struct OperationAuditLog {
  // The copy constructor would suppress these; they keep the record an
  // ordinary value.
  OperationAuditLog() : timestamp(0), level(OperationAuditLevelCritical) {}
  OperationAuditLog& operator=(const OperationAuditLog& other) = default;
  OperationAuditLog(const OperationAuditLog& other);
  ~OperationAuditLog();

  std::uint64_t timestamp;
  std::string peer_ip;  // address of the peer that performed the operation
  OperationAuditLevel level;
  std::string source;
  std::string content;
  std::string timestampstr;  // the time stamp as text
};

}}}  // namespace nubo::features::system_resource

#endif
