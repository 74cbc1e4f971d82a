#ifndef NUBO_JNI_MARSHAL_SYSTEM_RESOURCE_MARSHAL_H
#define NUBO_JNI_MARSHAL_SYSTEM_RESOURCE_MARSHAL_H

#include <jni.h>

#include "core/corvcore_shutdown_param.h"
#include "features/system_resource/operation_audit_log.h"
#include "system/message/depth_camera_frame.h"
#include "marshal/marshal.h"

namespace nubo { namespace system { namespace marshal {

// com/brenwix/corvanta/robot/CorvcoreShutdownParam: the restart interval in
// minutes through setRestartTimeIntervalMinute / getRestartTimeIntervalMinute
// (both optional; 0 when missing or for a null object).
template <>
struct Marshal<nubo::core::CorvcoreShutdownParam> {
  static jobject to_jni(JNIEnv* env, const nubo::core::CorvcoreShutdownParam& value);
  static nubo::core::CorvcoreShutdownParam from_jni(JNIEnv* env, jobject object);
};

// com/brenwix/corvanta/robot/OperationAuditLog, made through "()V" and all
// six setters (each required): the time stamp as an int (its low 32 bits),
// the peer address, the level constant, source, content and the time-stamp
// text. Read through the object's own getters, strictly: the int time stamp
// is sign-extended to 64 bits, a null level or text is a failure.
template <>
struct Marshal<nubo::features::system_resource::OperationAuditLog> {
  static jobject to_jni(JNIEnv* env,
                        const nubo::features::system_resource::OperationAuditLog& value);
  static nubo::features::system_resource::OperationAuditLog from_jni(JNIEnv* env, jobject object);
};

// com/brenwix/corvanta/message/DepthCameraFrame, made through "()V" and its
// setters, each optional: six float limits, columns and rows, the data as an
// ArrayList of Float. Read through the getters of the class: a null object
// or a missing class gives an empty frame, a missing getter leaves its field
// 0 or empty.
template <>
struct Marshal<nubo::message::depth_camera::DepthCameraFrame> {
  static jobject to_jni(JNIEnv* env, const nubo::message::depth_camera::DepthCameraFrame& value);
  static nubo::message::depth_camera::DepthCameraFrame from_jni(JNIEnv* env, jobject object);
};

}}}  // namespace nubo::system::marshal

#endif
