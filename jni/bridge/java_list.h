#ifndef NUBO_JNI_BRIDGE_JAVA_LIST_H
#define NUBO_JNI_BRIDGE_JAVA_LIST_H

#include <jni.h>

#include "bridge/local_ref.h"

namespace nubo { namespace jni {

// Building a java.util.ArrayList element by element. The builder looks up
// the class and its methods once; each add is followed by the step that
// every native filling a Java collection takes: a pending exception is
// described to the log, cleared and thrown again, and the caller drops the
// list.
class JavaListBuilder {
public:
  enum AddResult {
    Added,    // "add" answered true
    Refused,  // "add" answered false
    Failed    // "add" threw; the exception is pending again
  };

  // Makes the new list; check ok() afterwards (false: the VM's error pending).
  explicit JavaListBuilder(JNIEnv* env);

  bool ok() const { return static_cast<bool>(list_); }
  AddResult add(jobject element);
  // The list, handed to the caller.
  jobject release() { return list_.release(); }

private:
  JNIEnv* env_;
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

// The add step on its own, for any collection method returning boolean:
// calls it and, if it left an exception pending, describes that exception
// to the log, clears it and throws it again.
JavaListBuilder::AddResult addToCollection(JNIEnv* env, jobject collection, jmethodID add,
                                           jobject element);

// The same step for an add method without result (Vector.addElement):
// false when it threw, with that exception pending again.
bool addToCollectionWithoutResult(JNIEnv* env, jobject collection, jmethodID add, jobject element);

}}  // namespace nubo::jni

#endif
