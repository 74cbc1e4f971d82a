#ifndef NUBO_JNI_BRIDGE_LOCAL_REF_H
#define NUBO_JNI_BRIDGE_LOCAL_REF_H

#include <jni.h>

namespace nubo { namespace jni {

// Owns one JNI local reference and deletes it when it goes out of scope, so
// that every exit of a native (a return, a C++ exception) frees what it made.
// Move-only. DeleteLocalRef is one of the JNI calls allowed while a Java
// exception is pending, so the holder is safe on every path.
//
// The owner of the result of a conversion hands it on with release().
template <class T = jobject>
class LocalRef {
public:
  LocalRef() noexcept : env_(nullptr), ref_(nullptr) {}
  LocalRef(JNIEnv* env, T ref) noexcept : env_(env), ref_(ref) {}
  LocalRef(LocalRef&& other) noexcept : env_(other.env_), ref_(other.release()) {}
  LocalRef& operator=(LocalRef&& other) noexcept {
    if (this != &other) {
      reset();
      env_ = other.env_;
      ref_ = other.release();
    }
    return *this;
  }
  LocalRef(const LocalRef&) = delete;
  LocalRef& operator=(const LocalRef&) = delete;
  ~LocalRef() { reset(); }

  T get() const noexcept { return ref_; }
  explicit operator bool() const noexcept { return ref_ != nullptr; }

  // Gives up ownership: the caller now owns the reference.
  T release() noexcept {
    T ref = ref_;
    ref_ = nullptr;
    return ref;
  }

  void reset() noexcept {
    if (ref_ != nullptr && env_ != nullptr) {
      env_->DeleteLocalRef(ref_);
    }
    ref_ = nullptr;
  }

private:
  JNIEnv* env_;
  T ref_;
};

// Takes ownership of a local reference returned by a JNI call.
template <class T>
LocalRef<T> adoptLocal(JNIEnv* env, T ref) noexcept {
  return LocalRef<T>(env, ref);
}

}}  // namespace nubo::jni

#endif
