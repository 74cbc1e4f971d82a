#ifndef NUBO_JNI_MARSHAL_MARSHAL_H
#define NUBO_JNI_MARSHAL_MARSHAL_H

#include <stdexcept>
#include <string>

#include <jni.h>

namespace nubo { namespace system { namespace marshal {

// The conversions between native values and Java objects: for each native
// type T one specialisation with
//   static jobject to_jni(JNIEnv*, const T&)  a new local reference owned by
//       the caller (for enums the constant), or null: the Java class,
//       constructor or a required setter is missing (the VM's error is then
//       pending) or the value has no Java form;
//   static T from_jni(JNIEnv*, jobject)  the native value read back.
// The Java classes are known only by path, method names and signatures;
// nothing is cached, each conversion looks up what it needs. Every local
// reference a conversion makes is deleted before it returns, so that only
// the result survives.
//
// Tolerant members read a missing piece as its default. Strict members
// throw ConversionError with their fixed text at the first missing piece;
// the native's boundary turns it into CxxStdException with that text. A
// Java method that throws while a conversion reads an object stops it with
// nubo::jni::JavaExceptionPending, leaving that Java exception for Java.
template <class T, class Enable = void>
struct Marshal;

// A conversion failure of a strict member: what() is the member's text.
class ConversionError : public std::runtime_error {
public:
  explicit ConversionError(const std::string& text) : std::runtime_error(text) {}
};

}}}  // namespace nubo::system::marshal

#endif
