#ifndef NUBO_SYSTEM_UTIL_LOG_LEVEL_TAG_H
#define NUBO_SYSTEM_UTIL_LOG_LEVEL_TAG_H

#include "system/util/log_data.h"

namespace nubo { namespace system { namespace util {

// The four-letter tag of a level in console and file lines; a value outside
// the scale is tagged like debug.
inline const char* logLevelTag(LogLevel level) {
  switch (static_cast<int>(level)) {
    case 1:
      return "INFO";
    case 2:
      return "WARN";
    case 3:
      return "ERRO";
    case 4:
      return "FATL";
    default:
      return "DBUG";
  }
}

}}}  // namespace nubo::system::util

#endif  // NUBO_SYSTEM_UTIL_LOG_LEVEL_TAG_H
