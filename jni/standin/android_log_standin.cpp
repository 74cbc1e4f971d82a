// The stand-in for Android's logging call on targets without it.
#include "platform/android_log.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace {

std::atomic<nubo::jni::android_log_standin::Sink> g_sink{nullptr};

char priorityLetter(int priority) {
  switch (priority) {
    case ANDROID_LOG_VERBOSE:
      return 'V';
    case ANDROID_LOG_DEBUG:
      return 'D';
    case ANDROID_LOG_INFO:
      return 'I';
    case ANDROID_LOG_WARN:
      return 'W';
    case ANDROID_LOG_ERROR:
      return 'E';
    case ANDROID_LOG_FATAL:
      return 'F';
    default:
      return '?';
  }
}

// Writes "<letter>/<tag>: <text>\n" with one call, so that lines of
// different threads do not interleave.
void writeToStderr(int priority, const char* tag, const char* text) {
  std::string line;
  line += priorityLetter(priority);
  line += '/';
  line += tag != nullptr ? tag : "";
  line += ": ";
  line += text;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

namespace nubo { namespace jni { namespace android_log_standin {

Sink setSink(Sink sink) { return g_sink.exchange(sink); }

}}}  // namespace nubo::jni::android_log_standin

extern "C" int __android_log_vprint(int priority, const char* tag, const char* format,
                                    va_list arguments) {
  if (format == nullptr) {
    return 0;
  }
  va_list copy;
  va_copy(copy, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (length < 0) {
    return 0;
  }
  std::string text(static_cast<std::size_t>(length) + 1u, '\0');
  std::vsnprintf(&text[0], text.size(), format, arguments);
  text.resize(static_cast<std::size_t>(length));

  const nubo::jni::android_log_standin::Sink sink = g_sink.load();
  if (sink != nullptr) {
    sink(priority, tag, text.c_str());
  } else {
    writeToStderr(priority, tag, text.c_str());
  }
  return length;
}

extern "C" int __android_log_print(int priority, const char* tag, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int written = __android_log_vprint(priority, tag, format, arguments);
  va_end(arguments);
  return written;
}
