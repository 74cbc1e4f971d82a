#ifndef NUBO_JNI_MARSHAL_LIST_MARSHAL_H
#define NUBO_JNI_MARSHAL_LIST_MARSHAL_H

#include <string>
#include <vector>

#include <jni.h>

#include "marshal/marshal.h"

namespace nubo { namespace system { namespace marshal {

// Lists travel as java.util.ArrayList. to_jni appends each element in
// order; an element that cannot be made, or an "add" that answers false or
// throws, drops the list and gives null. from_jni reads any java.util.List
// by "size" and "get"; a null list (or another object) gives an empty
// vector.

// Elements are java.lang.Float boxes; a null element (or one that is not a
// number) reads as 0.
template <>
struct Marshal<std::vector<float> > {
  static jobject to_jni(JNIEnv* env, const std::vector<float>& value);
  static std::vector<float> from_jni(JNIEnv* env, jobject object);
};

// Elements are Java strings; a null element (or one that is not a string)
// reads as the empty text.
template <>
struct Marshal<std::vector<std::string> > {
  static jobject to_jni(JNIEnv* env, const std::vector<std::string>& value);
  static std::vector<std::string> from_jni(JNIEnv* env, jobject object);
};

}}}  // namespace nubo::system::marshal

#endif
