#include "marshal/string_marshal.h"

#include "bridge/java_string.h"

namespace nubo { namespace system { namespace marshal {

jobject Marshal<std::string>::to_jni(JNIEnv* env, const std::string& value) {
  return nubo::jni::newJavaString(env, value);
}

std::string Marshal<std::string>::from_jni(JNIEnv* env, jobject object) {
  return nubo::jni::readJavaString(env, static_cast<jstring>(object));
}

}}}  // namespace nubo::system::marshal
