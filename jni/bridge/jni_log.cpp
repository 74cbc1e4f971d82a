#include "bridge/jni_log.h"

#include <cstdarg>

#include "platform/android_log.h"

namespace nubo { namespace jni {

const char* const kJniLogTag = "deckmonitor_jni_debug";

void logDebug(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  __android_log_vprint(ANDROID_LOG_DEBUG, kJniLogTag, format, arguments);
  va_end(arguments);
}

void logError(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  __android_log_vprint(ANDROID_LOG_ERROR, kJniLogTag, format, arguments);
  va_end(arguments);
}

}}  // namespace nubo::jni
