#ifndef NUBO_JNI_BRIDGE_JAVA_COLLECTIONS_H
#define NUBO_JNI_BRIDGE_JAVA_COLLECTIONS_H

#include <jni.h>

#include "bridge/jni_calls.h"
#include "bridge/local_ref.h"

namespace nubo { namespace jni {

// The Java collections the natives make and read: lists built element by
// element, lists and maps read, maps built entry by entry.

// Building a java.util.ArrayList (through "add", which answers whether it
// took the element) or a java.util.Vector (through "addElement", which
// answers nothing) element by element. The builder looks up the class and
// its methods once; each add is followed by the step that every native
// filling a Java collection takes: a pending exception is described to the
// log, cleared and thrown again, and the caller drops the list.
class JavaListBuilder {
public:
  enum Kind { ArrayList, Vector };

  enum AddResult {
    Added,    // the element is in the list (a Vector always takes it)
    Refused,  // "add" answered false
    Failed    // the add threw; the exception is pending again
  };

  // Makes the new list; check ok() afterwards (false: the VM's error pending).
  explicit JavaListBuilder(JNIEnv* env, Kind kind = ArrayList);

  bool ok() const { return static_cast<bool>(list_); }
  AddResult add(jobject element);
  // The list, handed to the caller.
  jobject release() { return list_.release(); }

private:
  JNIEnv* env_;
  Kind kind_;
  LocalRef<jobject> list_;
  jmethodID add_;
};

// Reading any java.util.List: its size and its elements.
class JavaListReader {
public:
  // A reader over `list`; an object that is null or not a List reads as
  // empty.
  JavaListReader(JNIEnv* env, jobject list);

  // Negative sizes read as 0.
  jint size() const { return size_; }
  // The element at `index` (JavaExceptionPending when "get" throws).
  LocalRef<jobject> get(jint index) const;

private:
  JNIEnv* env_;
  jobject list_;
  jmethodID get_;
  jint size_;
};

// Building a java.util.HashMap or java.util.TreeMap entry by entry through
// "put" (the previous value it answers is dropped).
class JavaMapBuilder {
public:
  enum Kind { HashMap, TreeMap };

  // Makes the new map; check ok() afterwards (false: the VM's error pending).
  explicit JavaMapBuilder(JNIEnv* env, Kind kind = HashMap);

  bool ok() const { return static_cast<bool>(map_); }
  // False when "put" threw (its exception pending).
  bool put(jobject key, jobject value);
  // The map, handed to the caller.
  jobject release() { return map_.release(); }

private:
  JNIEnv* env_;
  LocalRef<jobject> map_;
  jmethodID put_;
};

// Reading a Java map through its keys: "keySet", Set.toArray, and for each
// key of the array, in its order, a visit. What a visit does with the key
// and its value (reads it, passes it over, refuses it) is the caller's.
class JavaMapReader {
public:
  // How the methods are looked up: optional (a missing one leaves nothing
  // pending) or required (the VM's NoSuchMethodError or NoClassDefFoundError
  // stays pending).
  enum Lookup { Optional, Required };

  // The first piece that was not found, in the order of the look-ups.
  enum Missing { None, MapClass, KeySet, Get, SetClass, ToArray };

  // The outcome of a walk.
  enum Walk {
    Walked,     // every key was visited
    NoKeySet,   // "keySet" answered null: nothing visited
    NoKeyArray  // "toArray" answered null: nothing visited
  };

  // One key of the walk; `value()` calls the map's "get" with it.
  class Entry {
  public:
    Entry(JNIEnv* env, jobject map, jmethodID get, jobject key)
        : env_(env), map_(map), get_(get), key_(key) {}

    jobject key() const { return key_; }
    // The map's value of the key (JavaExceptionPending when "get" throws).
    LocalRef<jobject> value() const;

  private:
    JNIEnv* env_;
    jobject map_;
    jmethodID get_;
    jobject key_;
  };

  // Looks up "keySet" and "get" on `mapClass` (null: MapClass missing) and
  // "toArray" on java/util/Set, stopping at the first one missing.
  JavaMapReader(JNIEnv* env, jclass mapClass, Lookup lookup = Optional);

  bool ok() const { return missing_ == None; }
  Missing missing() const { return missing_; }

  // Visits every key of `map` (an object of the class given above):
  // visit(const Entry&). JavaExceptionPending when a call into the map
  // throws.
  template <class Visit>
  Walk walk(jobject map, Visit&& visit) const {
    LocalRef<jobject> keys = callObject(env_, map, keySet_);
    if (!keys) {
      return NoKeySet;
    }
    LocalRef<jobject> array = callObject(env_, keys.get(), toArray_);
    if (!array) {
      return NoKeyArray;
    }
    const jsize count = env_->GetArrayLength(static_cast<jarray>(array.get()));
    for (jsize i = 0; i < count; ++i) {
      LocalRef<jobject> key = keyAt(array.get(), i);
      visit(Entry(env_, map, get_, key.get()));
    }
    return Walked;
  }

private:
  LocalRef<jobject> keyAt(jobject array, jsize index) const;

  JNIEnv* env_;
  jmethodID keySet_;
  jmethodID get_;
  jmethodID toArray_;
  Missing missing_;
};

}}  // namespace nubo::jni

#endif
