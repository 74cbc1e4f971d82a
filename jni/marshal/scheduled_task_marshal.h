#ifndef NUBO_JNI_MARSHAL_SCHEDULED_TASK_MARSHAL_H
#define NUBO_JNI_MARSHAL_SCHEDULED_TASK_MARSHAL_H

#include <jni.h>

#include "marshal/marshal.h"
#include "nubo/robot_platforms/agent/scheduled_task.h"

namespace nubo { namespace system { namespace marshal {

// com/brenwix/corvanta/robot/ScheduledTask "(ILjava/lang/String;IZIIIIII)V":
// id, task text, week repeat, enabled, maximum work minutes, year, month,
// day, hour, minute; null when the task text cannot be made. Read through
// the object's own getters, tolerantly: a null object, a missing getter or
// a null task text gives the default record (all 0, disabled, no text).
template <>
struct Marshal<nubo::robot_platforms::detail::objects::ScheduledTask> {
  static jobject to_jni(JNIEnv* env,
                        const nubo::robot_platforms::detail::objects::ScheduledTask& value);
  static nubo::robot_platforms::detail::objects::ScheduledTask from_jni(JNIEnv* env,
                                                                        jobject object);
};

}}}  // namespace nubo::system::marshal

#endif
