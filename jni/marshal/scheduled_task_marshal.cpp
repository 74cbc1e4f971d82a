#include "marshal/scheduled_task_marshal.h"

#include <string>

#include "bridge/java_string.h"
#include "bridge/jni_calls.h"
#include "bridge/local_ref.h"

namespace nubo { namespace system { namespace marshal {

using nubo::jni::LocalRef;
using nubo::robot_platforms::detail::objects::ScheduledTask;

namespace {

const char* const kScheduledTaskClass = "com/brenwix/corvanta/robot/ScheduledTask";

}  // namespace

jobject Marshal<ScheduledTask>::to_jni(JNIEnv* env, const ScheduledTask& value) {
  LocalRef<jstring> task = nubo::jni::adoptLocal(env, nubo::jni::newJavaString(env, value.task));
  if (!task) {
    return nullptr;
  }
  return nubo::jni::newObject(env, kScheduledTaskClass, "(ILjava/lang/String;IZIIIIII)V",
                              static_cast<jint>(value.id), task.get(),
                              static_cast<jint>(value.repeat),
                              static_cast<jboolean>(value.enabled ? JNI_TRUE : JNI_FALSE),
                              static_cast<jint>(value.maxWorkMinute), static_cast<jint>(value.year),
                              static_cast<jint>(value.month), static_cast<jint>(value.day),
                              static_cast<jint>(value.hour), static_cast<jint>(value.minute))
      .release();
}

ScheduledTask Marshal<ScheduledTask>::from_jni(JNIEnv* env, jobject object) {
  LocalRef<jclass> cls = nubo::jni::objectClass(env, object);
  if (!cls) {
    return ScheduledTask();
  }
  static const char* const kIntGetters[] = {"getTaskId", "getWeekRepeat", "getMaxDuration",
                                            "getYear",   "getMonth",      "getDay",
                                            "getHour",   "getMinute"};
  jmethodID ints[8];
  for (int i = 0; i < 8; ++i) {
    ints[i] = nubo::jni::optionalMethodId(env, cls.get(), kIntGetters[i], "()I");
    if (ints[i] == nullptr) {
      return ScheduledTask();
    }
  }
  const jmethodID getTask =
      nubo::jni::optionalMethodId(env, cls.get(), "getTask", "()Ljava/lang/String;");
  const jmethodID isEnabled = nubo::jni::optionalMethodId(env, cls.get(), "isEnabled", "()Z");
  if (getTask == nullptr || isEnabled == nullptr) {
    return ScheduledTask();
  }
  LocalRef<jobject> text = nubo::jni::callObject(env, object, getTask);
  if (!text) {
    return ScheduledTask();
  }
  ScheduledTask task;
  task.task = nubo::jni::readJavaString(env, static_cast<jstring>(text.get()));
  task.id = nubo::jni::callInt(env, object, ints[0]);
  task.repeat = nubo::jni::callInt(env, object, ints[1]);
  task.maxWorkMinute = nubo::jni::callInt(env, object, ints[2]);
  task.year = nubo::jni::callInt(env, object, ints[3]);
  task.month = nubo::jni::callInt(env, object, ints[4]);
  task.day = nubo::jni::callInt(env, object, ints[5]);
  task.hour = nubo::jni::callInt(env, object, ints[6]);
  task.minute = nubo::jni::callInt(env, object, ints[7]);
  task.enabled = nubo::jni::callBoolean(env, object, isEnabled);
  return task;
}

}}}  // namespace nubo::system::marshal
