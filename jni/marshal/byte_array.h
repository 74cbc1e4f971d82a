#ifndef NUBO_JNI_MARSHAL_BYTE_ARRAY_H
#define NUBO_JNI_MARSHAL_BYTE_ARRAY_H

#include <cstdint>
#include <vector>

#include <jni.h>

namespace nubo { namespace jni { namespace internal {

// A new Java byte[] holding a copy of the `size` bytes at `data`. Null data
// gives null for any size. A size above 0x7fffffff, which no Java array can
// hold, raises CxxStdException "source size is too big when creating java
// byte array!" and gives null; so does an array the VM cannot make (its
// OutOfMemoryError pending).
jbyteArray createJavaByteArray(JNIEnv* env, const unsigned char* data, std::uint32_t size);

// Replaces the contents of `out` with the bytes of the Java array; a null or
// empty array leaves it empty.
void assignUByteVectorByJavaByteArray(JNIEnv* env, jbyteArray array,
                                      std::vector<unsigned char>& out);

}}}  // namespace nubo::jni::internal

#endif
