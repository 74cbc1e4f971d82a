#ifndef NUBO_JNI_BRIDGE_OBJECT_CONTAINER_H
#define NUBO_JNI_BRIDGE_OBJECT_CONTAINER_H

#include <memory>
#include <utility>

#include <jni.h>

#include "bridge/local_ref.h"

namespace nubo { namespace jni {

// The heap holder of one native value that a Java object owns through its
// long field "_cPointer" (the holder's address; 0 for none). Made with new by
// the native that first attaches the value and deleted only by the
// releaseCPointer native of the Java class, or by a failing native before
// the address was handed over.
//
// The held value is the container's first and only member: a container of
// a handle that derives from another handle without adding members (a move
// action from an action) can then be read as a container of the base.
template <class T>
struct ObjectContainer {
  template <class... Args>
  explicit ObjectContainer(Args&&... args) : value(std::forward<Args>(args)...) {}

  T value;
};

namespace detail {

// The address in the object's "_cPointer" "J" field; null for a null object,
// a field of 0, or a class without such a field (the NoSuchFieldError is
// cleared: a class without the field simply has no container).
void* readContainerAddress(JNIEnv* env, jobject object);
// Stores the address (null: 0); false when the object is null or its class
// lacks the field (the error cleared as above).
bool writeContainerAddress(JNIEnv* env, jobject object, void* address);
// A new object of the class at `path` through "()V"; null when a step fails,
// with the VM's error pending.
LocalRef<jobject> newDefaultObject(JNIEnv* env, const char* path);

}  // namespace detail

template <class T>
ObjectContainer<T>* getObjectContainer(JNIEnv* env, jobject object) {
  return static_cast<ObjectContainer<T>*>(detail::readContainerAddress(env, object));
}

template <class T>
bool setObjectContainer(JNIEnv* env, jobject object, ObjectContainer<T>* container) {
  return detail::writeContainerAddress(env, object, container);
}

// What the releaseCPointer natives do: with no container nothing; otherwise
// the held value is destroyed, the container deleted and "_cPointer" set to
// 0, so a second call does nothing.
template <class T>
void releaseObjectContainer(JNIEnv* env, jobject object) {
  ObjectContainer<T>* container = getObjectContainer<T>(env, object);
  if (container == nullptr) {
    return;
  }
  delete container;
  detail::writeContainerAddress(env, object, nullptr);
}

// Attaches a new container to an object that may already hold one: the old
// container is released first (as releaseCPointer releases it), so an
// object never holds two. When the object cannot take it (no "_cPointer"
// field) the new container is deleted. True when attached.
template <class T>
bool replaceObjectContainer(JNIEnv* env, jobject object,
                            std::unique_ptr<ObjectContainer<T>> container) {
  releaseObjectContainer<T>(env, object);
  if (!setObjectContainer(env, object, container.get())) {
    return false;
  }
  container.release();
  return true;
}

// A new native-backed Java object: an object of the class at `path` made
// through "()V", with a new container holding `value` attached. Null when the
// class, the constructor or the construction fails (the VM's error pending)
// or when the class has no "_cPointer" field; the container is then freed.
template <class T>
jobject newNativeBackedObject(JNIEnv* env, const char* path, T value) {
  LocalRef<jobject> object = detail::newDefaultObject(env, path);
  if (!object) {
    return nullptr;
  }
  std::unique_ptr<ObjectContainer<T>> container(new ObjectContainer<T>(std::move(value)));
  if (!setObjectContainer(env, object.get(), container.get())) {
    return nullptr;
  }
  container.release();
  return object.release();
}

}}  // namespace nubo::jni

#endif
