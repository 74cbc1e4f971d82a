#ifndef NUBO_JNI_BRIDGE_JAVA_STRING_H
#define NUBO_JNI_BRIDGE_JAVA_STRING_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <jni.h>

namespace nubo { namespace jni {

// Texts cross the boundary as UTF-16, never as the VM's modified UTF-8:
// native texts (robot names, messages, file contents) need not be valid
// UTF-8, and NewStringUTF must never see invalid bytes.

// Decodes UTF-8 up to the first NUL byte (or the end) into UTF-16. Each
// ill-formed sequence (a stray continuation byte, a truncated sequence, an
// overlong form, an encoded surrogate, a value above U+10FFFF) becomes one
// U+FFFD per maximal invalid subpart, and decoding goes on after it.
std::vector<std::uint16_t> utf8ToUtf16(const char* text, std::size_t size);

// Encodes UTF-16 as UTF-8; an unpaired surrogate becomes U+FFFD. U+0000
// becomes a NUL byte.
std::string utf16ToUtf8(const std::uint16_t* text, std::size_t size);

// A new Java string of the native text up to its first NUL byte; null when
// the VM cannot make it (its OutOfMemoryError pending).
jstring newJavaString(JNIEnv* env, const std::string& text);

// The text of a Java string as UTF-8; the empty text for a null string.
std::string readJavaString(JNIEnv* env, jstring text);

// Whether the text holds a NUL character. Such a text names no host and no
// file: the system calls would read only the part before the NUL, which
// names another one.
bool holdsNul(const std::string& text);

// The constant name of a Java enum object (its name()); the empty text for
// a null object or a class without "name" "()Ljava/lang/String;".
std::string readJavaEnumName(JNIEnv* env, jobject constant);

}}  // namespace nubo::jni

#endif
