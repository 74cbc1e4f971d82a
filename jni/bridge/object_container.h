#ifndef NUBO_JNI_BRIDGE_OBJECT_CONTAINER_H
#define NUBO_JNI_BRIDGE_OBJECT_CONTAINER_H

#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include <jni.h>

#include "bridge/local_ref.h"

namespace nubo { namespace jni {

// The heap holder of one native value that a Java object owns through its
// long field "_cPointer" (the holder's address; 0 for none). Made with new by
// the native that first attaches the value and deleted only by the
// releaseCPointer native of the Java class, by the nativeConnect that
// replaces it, or by a failing native before the address was handed over.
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

// Threads: an application calls the natives of one Java object from several
// threads at once, a release or a new connect among them. So no native uses
// the container's own value across its work: it takes a copy of the value
// (the held values are handles or shared pointers, whose copies share one
// implementation) and works on that, so a release meanwhile drops the
// container's share only and the implementation lives until the native's
// copy is gone.
//
// One process-wide guard orders every access to a "_cPointer": a native's
// read of the field together with the copy of the value, and a release's or
// connect's swap of the field. It is held for nothing else: never across a
// call into the robot, a destructor, a class or field look-up or a call of
// Java code. A container taken out of its field is destroyed after the
// guard is left, by the thread that took it.

namespace detail {

// The "_cPointer" "J" field of the object's class; null for a null object or
// a class without such a field (the NoSuchFieldError is cleared: a class
// without the field simply has no container).
jfieldID containerField(JNIEnv* env, jobject object);
// The guard above.
std::mutex& containerGuard();
// The address in the field (null for 0). The caller holds the guard.
void* readContainerAddress(JNIEnv* env, jobject object, jfieldID field);
// Stores the address (null: 0) and gives the one stored before; takes the
// guard.
void* exchangeContainerAddress(JNIEnv* env, jobject object, jfieldID field, void* address);
// A new object of the class at `path` through "()V"; null when a step fails,
// with the VM's error pending.
LocalRef<jobject> newDefaultObject(JNIEnv* env, const char* path);

}  // namespace detail

// A copy of the value held by the object's container; none for a null
// object, a class without the field, or a field of 0. What every native
// works on.
template <class T>
std::optional<T> copyHeldValue(JNIEnv* env, jobject object) {
  const jfieldID field = detail::containerField(env, object);
  if (field == nullptr) {
    return std::nullopt;
  }
  std::lock_guard<std::mutex> guard(detail::containerGuard());
  const ObjectContainer<T>* container =
      static_cast<const ObjectContainer<T>*>(detail::readContainerAddress(env, object, field));
  if (container == nullptr) {
    return std::nullopt;
  }
  return std::optional<T>(container->value);
}

// Attaches a container to a new object, one that no other thread can reach
// yet and that holds none; false when the object is null or its class lacks
// the field.
template <class T>
bool setObjectContainer(JNIEnv* env, jobject object, ObjectContainer<T>* container) {
  const jfieldID field = detail::containerField(env, object);
  if (field == nullptr) {
    return false;
  }
  detail::exchangeContainerAddress(env, object, field, container);
  return true;
}

// Takes the object's container out of its field, which is then 0: the
// caller owns it (empty when there was none). Of two threads taking at
// once, one gets the container and the other nothing.
template <class T>
std::unique_ptr<ObjectContainer<T>> takeObjectContainer(JNIEnv* env, jobject object) {
  const jfieldID field = detail::containerField(env, object);
  if (field == nullptr) {
    return std::unique_ptr<ObjectContainer<T>>();
  }
  return std::unique_ptr<ObjectContainer<T>>(static_cast<ObjectContainer<T>*>(
      detail::exchangeContainerAddress(env, object, field, nullptr)));
}

// What the releaseCPointer natives do: with no container nothing; otherwise
// "_cPointer" is set to 0 and the container deleted (its value destroyed),
// so a second call does nothing. Natives running on the object meanwhile
// keep their copies.
template <class T>
void releaseObjectContainer(JNIEnv* env, jobject object) {
  takeObjectContainer<T>(env, object);
}

// Attaches a new container to an object that may already hold one: the new
// one goes into the field in one swap with the old one, which is then
// released (as releaseCPointer releases it), so an object never holds two
// and of two connects at once each releases what it replaced. When the
// object cannot take it (no "_cPointer" field) the new container is deleted.
// True when attached.
template <class T>
bool replaceObjectContainer(JNIEnv* env, jobject object,
                            std::unique_ptr<ObjectContainer<T>> container) {
  const jfieldID field = detail::containerField(env, object);
  if (field == nullptr) {
    return false;
  }
  std::unique_ptr<ObjectContainer<T>> old(static_cast<ObjectContainer<T>*>(
      detail::exchangeContainerAddress(env, object, field, container.get())));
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
