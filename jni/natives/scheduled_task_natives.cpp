// The scheduled task and firmware update natives of
// com/brenwix/corvanta/tav/CorvantaTavPlatform. Only the agent offers them:
// on a controller connection each returns its default at once, without a
// request and without a Java exception. A null task raises
// NullPointerException and sends nothing.
#include <cstddef>
#include <string>
#include <vector>

#include <jni.h>

#include "bridge/java_collections.h"
#include "bridge/java_string.h"
#include "bridge/jni_calls.h"
#include "bridge/local_ref.h"
#include "features/platform_objects.h"
#include "marshal/marshal.h"
#include "marshal/scheduled_task_marshal.h"
#include "natives/platform_natives.h"

using nubo::jni::LocalRef;
using nubo::jni::onAgent;
using nubo::jni::requireArgument;
using nubo::system::marshal::Marshal;

namespace {

typedef nubo::robot_platforms::detail::objects::ScheduledTask ScheduledTask;
typedef nubo::robot_platforms::detail::objects::UpdateInfo UpdateInfo;
typedef nubo::robot_platforms::detail::objects::UpdateProgress UpdateProgress;

ScheduledTask readTask(JNIEnv* env, jobject task) {
  requireArgument(env, task, "task");
  return Marshal<ScheduledTask>::from_jni(env, task);
}

jobject newTask(JNIEnv* env, const ScheduledTask& task) {
  return Marshal<ScheduledTask>::to_jni(env, task);
}

jobject newTaskVector(JNIEnv* env, const std::vector<ScheduledTask>& tasks) {
  nubo::jni::JavaListBuilder vector(env, nubo::jni::JavaListBuilder::Vector);
  if (!vector.ok()) {
    return nullptr;
  }
  for (const ScheduledTask& task : tasks) {
    LocalRef<jobject> element = nubo::jni::adoptLocal(env, newTask(env, task));
    nubo::jni::throwIfExceptionPending(env);
    if (vector.add(element.get()) == nubo::jni::JavaListBuilder::Failed) {
      return nullptr;
    }
  }
  return vector.release();
}

// The four texts are made one by one, each checked before the next: after a
// failed one (its OutOfMemoryError pending) nothing more is asked of the VM.
jobject newUpdateInfo(JNIEnv* env, const UpdateInfo& info) {
  const std::string* const values[] = {&info.current_version, &info.new_version,
                                       &info.new_version_release_date,
                                       &info.new_version_change_log};
  LocalRef<jstring> texts[4];
  for (std::size_t i = 0; i < 4; ++i) {
    texts[i] = nubo::jni::adoptLocal(env, nubo::jni::newJavaString(env, *values[i]));
    if (!texts[i]) {
      return nullptr;
    }
  }
  return nubo::jni::newObject(
             env, "com/brenwix/corvanta/FirmwareUpdate/FirmwareUpdateInfo",
             "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
             texts[0].get(), texts[1].get(), texts[2].get(), texts[3].get())
      .release();
}

// The unsigned counts travel as Java ints (above 2147483647: negative); the
// status stays out.
jobject newUpdateProgress(JNIEnv* env, const UpdateProgress& progress) {
  const char* const path = "com/brenwix/corvanta/FirmwareUpdate/FirmwareUpdateProgress";
  LocalRef<jclass> cls = nubo::jni::findClass(env, path);
  if (!cls) {
    return nullptr;
  }
  const jmethodID constructor =
      nubo::jni::methodId(env, cls.get(), "<init>", "(IIILjava/lang/String;)V");
  if (constructor == nullptr) {
    return nullptr;
  }
  LocalRef<jstring> name =
      nubo::jni::adoptLocal(env, nubo::jni::newJavaString(env, progress.current_step_name));
  if (!name) {
    return nullptr;
  }
  if (nubo::jni::exceptionPending(env)) {
    nubo::jni::rethrowPendingException(env);
    return nullptr;
  }
  LocalRef<jobject> object = nubo::jni::adoptLocal(
      env, env->NewObject(cls.get(), constructor, static_cast<jint>(progress.current_step),
                          static_cast<jint>(progress.total_steps),
                          static_cast<jint>(progress.current_step_progress), name.get()));
  if (nubo::jni::exceptionPending(env)) {
    return nullptr;
  }
  return object.release();
}

jboolean toJava(bool value) { return value ? JNI_TRUE : JNI_FALSE; }

}  // namespace

extern "C" JNIEXPORT jboolean JNICALL NUBO_PLATFORM_NATIVE(addScheduledTask)(JNIEnv* env,
                                                                             jobject self,
                                                                             jobject task) {
  return onAgent(env, self, jboolean(JNI_FALSE), [&](auto& agent) -> jboolean {
    return toJava(agent.addScheduledTask(readTask(env, task)));
  });
}

extern "C" JNIEXPORT jboolean JNICALL NUBO_PLATFORM_NATIVE(deleteScheduledTask)(JNIEnv* env,
                                                                                jobject self,
                                                                                jint id) {
  return onAgent(env, self, jboolean(JNI_FALSE), [&](auto& agent) -> jboolean {
    return toJava(agent.deleteScheduledTask(static_cast<int>(id)));
  });
}

extern "C" JNIEXPORT jobject JNICALL NUBO_PLATFORM_NATIVE(getScheduledTask)(JNIEnv* env,
                                                                            jobject self, jint id) {
  return onAgent(env, self, jobject(nullptr), [&](auto& agent) -> jobject {
    return newTask(env, agent.getScheduledTask(static_cast<int>(id)));
  });
}

extern "C" JNIEXPORT jobject JNICALL NUBO_PLATFORM_NATIVE(updateScheduledTask)(JNIEnv* env,
                                                                               jobject self,
                                                                               jobject task) {
  return onAgent(env, self, jobject(nullptr), [&](auto& agent) -> jobject {
    return newTask(env, agent.updateScheduledTask(readTask(env, task)));
  });
}

extern "C" JNIEXPORT jobject JNICALL NUBO_PLATFORM_NATIVE(getScheduledTasks)(JNIEnv* env,
                                                                             jobject self) {
  return onAgent(env, self, jobject(nullptr), [&](auto& agent) -> jobject {
    return newTaskVector(env, agent.getScheduledTasks());
  });
}

extern "C" JNIEXPORT jboolean JNICALL NUBO_PLATFORM_NATIVE(startFirmwareUpdate)(JNIEnv* env,
                                                                                jobject self) {
  return onAgent(env, self, jboolean(JNI_FALSE),
                 [&](auto& agent) -> jboolean { return toJava(agent.startFirmwareUpdate()); });
}

extern "C" JNIEXPORT jobject JNICALL NUBO_PLATFORM_NATIVE(getFirmwareUpdateInfo)(JNIEnv* env,
                                                                                 jobject self) {
  return onAgent(env, self, jobject(nullptr),
                 [&](auto& agent) -> jobject { return newUpdateInfo(env, agent.getUpdateInfo()); });
}

extern "C" JNIEXPORT jobject JNICALL NUBO_PLATFORM_NATIVE(getFirmwareUpdateProgress)(JNIEnv* env,
                                                                                     jobject self) {
  return onAgent(env, self, jobject(nullptr), [&](auto& agent) -> jobject {
    return newUpdateProgress(env, agent.getFirmwareUpdateProgress());
  });
}
