#ifndef NUBO_JNI_MARSHAL_BOX_MARSHAL_H
#define NUBO_JNI_MARSHAL_BOX_MARSHAL_H

#include <boost/optional.hpp>
#include <jni.h>

#include "marshal/marshal.h"

namespace nubo { namespace system { namespace marshal {

// Optional numbers travel as the standard boxes: an empty optional is null,
// a present value the box's valueOf; a null box, an object of another class
// or a missing box class or unboxing method reads as empty.
template <>
struct Marshal<boost::optional<bool> > {
  static jobject to_jni(JNIEnv* env, const boost::optional<bool>& value);
  static boost::optional<bool> from_jni(JNIEnv* env, jobject object);
};

template <>
struct Marshal<boost::optional<int> > {
  static jobject to_jni(JNIEnv* env, const boost::optional<int>& value);
  static boost::optional<int> from_jni(JNIEnv* env, jobject object);
};

template <>
struct Marshal<boost::optional<double> > {
  static jobject to_jni(JNIEnv* env, const boost::optional<double>& value);
  static boost::optional<double> from_jni(JNIEnv* env, jobject object);
};

}}}  // namespace nubo::system::marshal

#endif
