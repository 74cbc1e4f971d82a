#ifndef NUBO_JNI_BRIDGE_JNI_LOG_H
#define NUBO_JNI_BRIDGE_JNI_LOG_H

namespace nubo { namespace jni {

// The tag of every record of the bindings.
extern const char* const kJniLogTag;

// Trace lines (debug priority) and failures (error priority), printf-style,
// written through Android's logging call.
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

}}  // namespace nubo::jni

#endif
