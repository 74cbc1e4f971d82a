#ifndef NUBO_JNI_PLATFORM_ANDROID_LOG_H
#define NUBO_JNI_PLATFORM_ANDROID_LOG_H

// Android's logging call, which the bindings write their debug log with. On
// Android it is the platform's own; elsewhere (the desktop JVM of the tests,
// the cross build) the bindings carry a stand-in with the same call shape
// that writes one line per record to stderr, or to a sink a test installs.

#ifdef __ANDROID__

#include <android/log.h>

#else

#include <cstdarg>

// The priorities, with Android's values.
enum {
  ANDROID_LOG_VERBOSE = 2,
  ANDROID_LOG_DEBUG = 3,
  ANDROID_LOG_INFO = 4,
  ANDROID_LOG_WARN = 5,
  ANDROID_LOG_ERROR = 6,
  ANDROID_LOG_FATAL = 7
};

extern "C" {
int __android_log_print(int priority, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
int __android_log_vprint(int priority, const char* tag, const char* format, va_list arguments)
    __attribute__((format(printf, 3, 0)));
}

namespace nubo { namespace jni { namespace android_log_standin {

// Receives each record: its priority, tag and formatted text (no newline).
typedef void (*Sink)(int priority, const char* tag, const char* text);

// Sends the records to `sink` from now on (null: back to stderr) and returns
// the sink that was in place. Safe to call from any thread; a record being
// written at the moment of the change goes to either sink.
Sink setSink(Sink sink);

}}}  // namespace nubo::jni::android_log_standin

#endif

#endif
