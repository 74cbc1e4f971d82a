#ifndef NUBO_SYSTEM_DIAGNOSIS_SERIALIZATION_LOG_DATA_SERIALIZER_H
#define NUBO_SYSTEM_DIAGNOSIS_SERIALIZATION_LOG_DATA_SERIALIZER_H

#include "system/diagnosis/serialization/serializer.h"
#include "system/util/log_data.h"

// Binary form of the diagnosis log record: logSource (string form), the low
// byte of logLevel, logMessage (string form); 9 bytes plus both lengths.
namespace nubo { namespace system { namespace diagnosis { namespace serialization {

NUBO_DIAGNOSIS_BINARY_FORM(nubo::system::util::diagnosis::LogData);

}}}}  // namespace nubo::system::diagnosis::serialization

#endif
