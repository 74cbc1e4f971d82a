#ifndef NUBO_JNI_MARSHAL_STRING_MARSHAL_H
#define NUBO_JNI_MARSHAL_STRING_MARSHAL_H

#include <string>

#include <jni.h>

#include "marshal/marshal.h"

namespace nubo { namespace system { namespace marshal {

// Texts: to_jni makes a Java string of the native text up to its first NUL
// byte, decoding UTF-8 and replacing what does not decode (null when the VM
// cannot allocate it); from_jni reads a Java string (null: the empty text).
template <>
struct Marshal<std::string> {
  static jobject to_jni(JNIEnv* env, const std::string& value);
  static std::string from_jni(JNIEnv* env, jobject object);
};

}}}  // namespace nubo::system::marshal

#endif
