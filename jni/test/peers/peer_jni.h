// The plumbing both fake peers' natives share: Java text in and out, the JSON
// they script and report, and the guard that turns a C++ exception into a
// Java IllegalStateException. Test-only.
#pragma once

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <jni.h>
#include <json/json.h>

namespace nbsdk_peers {

// The text of a Java string; "" for null.
inline std::string text(JNIEnv* env, jstring value) {
  if (value == nullptr) {
    return std::string();
  }
  const char* chars = env->GetStringUTFChars(value, nullptr);
  if (chars == nullptr) {
    throw std::bad_alloc();
  }
  std::string result(chars);
  env->ReleaseStringUTFChars(value, chars);
  return result;
}

inline jstring newString(JNIEnv* env, const std::string& value) {
  jstring result = env->NewStringUTF(value.c_str());
  if (result == nullptr) {
    throw std::bad_alloc();
  }
  return result;
}

// A new String[] of the texts; null with a pending Java exception when the
// JVM cannot make it.
inline jobjectArray stringArray(JNIEnv* env, const std::vector<std::string>& texts) {
  jclass stringClass = env->FindClass("java/lang/String");
  if (stringClass == nullptr) return nullptr;
  jobjectArray array = env->NewObjectArray(static_cast<jsize>(texts.size()), stringClass, nullptr);
  env->DeleteLocalRef(stringClass);
  if (array == nullptr) return nullptr;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    jstring element = newString(env, texts[i]);
    env->SetObjectArrayElement(array, static_cast<jsize>(i), element);
    env->DeleteLocalRef(element);
  }
  return array;
}

inline Json::Value parseJson(const std::string& text) {
  Json::CharReaderBuilder builder;
  Json::Value value;
  std::string errors;
  std::istringstream stream(text);
  if (!Json::parseFromStream(builder, stream, &value, &errors)) {
    throw std::invalid_argument("not JSON: " + text + " (" + errors + ")");
  }
  return value;
}

inline std::string compactJson(const Json::Value& value) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  return Json::writeString(builder, value);
}

// Throws an IllegalStateException with `what`, unless one is pending already.
inline void throwJava(JNIEnv* env, const char* what) {
  if (env->ExceptionCheck()) {
    return;
  }
  jclass cls = env->FindClass("java/lang/IllegalStateException");
  if (cls != nullptr) {
    env->ThrowNew(cls, what);
    env->DeleteLocalRef(cls);
  }
}

// Runs the body; a C++ exception becomes a Java one and the result `fallback`.
template <class R, class Body>
R guarded(JNIEnv* env, R fallback, Body&& body) noexcept {
  try {
    return body();
  } catch (const std::exception& e) {
    throwJava(env, e.what());
  } catch (...) {
    throwJava(env, "unknown exception");
  }
  return fallback;
}

}  // namespace nbsdk_peers
