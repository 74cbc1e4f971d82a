#ifndef NUBO_JNI_MARSHAL_COMPOSITE_MAP_SUPPORT_H
#define NUBO_JNI_MARSHAL_COMPOSITE_MAP_SUPPORT_H

#include <string>

#include <jni.h>

#include "bridge/java_collections.h"
#include "bridge/java_string.h"
#include "bridge/jni_calls.h"
#include "bridge/local_ref.h"
#include "marshal/composite_map_marshal.h"

// What the conversions of composite maps (composite_map_marshal.cpp) and of
// their layers (map_layer_marshal.cpp) share: the Java classes and
// signatures, and the steps both take.
namespace nubo { namespace system { namespace marshal { namespace composite {

const char* const kGridMapClass = "com/brenwix/corvanta/robot/GridMap";
const char* const kLineMapClass = "com/brenwix/corvanta/robot/LineMap";
const char* const kCompositeLineClass = "com/brenwix/corvanta/robot/CompositeLine";
const char* const kPoseMapClass = "com/brenwix/corvanta/robot/PoseMap";
const char* const kCompositePoseClass = "com/brenwix/corvanta/robot/CompositePose";
const char* const kPointsMapClass = "com/brenwix/corvanta/robot/PointsMap";
const char* const kUnknownLayerClass = "com/brenwix/corvanta/robot/UnknownMapLayer";

const char* const kSetMetaData = "(Lcom/brenwix/corvanta/robot/MapMetaData;)V";
const char* const kGetMetaData = "()Lcom/brenwix/corvanta/robot/MapMetaData;";
const char* const kSetString = "(Ljava/lang/String;)V";
const char* const kGetString = "()Ljava/lang/String;";
const char* const kSetLocation = "(Lcom/brenwix/corvanta/robot/Location;)V";
const char* const kGetLocation = "()Lcom/brenwix/corvanta/robot/Location;";
const char* const kGetHashMap = "()Ljava/util/HashMap;";
const char* const kSetHashMap = "(Ljava/util/HashMap;)V";

// The text of an object that must be a Java string; null gives the empty
// text, another kind of object the conversion failure `text`.
inline std::string textOf(JNIEnv* env, jobject object, const std::string& text) {
  if (object == nullptr) {
    return std::string();
  }
  nubo::jni::LocalRef<jclass> stringClass = nubo::jni::findOptionalClass(env, "java/lang/String");
  if (!stringClass || !nubo::jni::isInstanceOf(env, object, stringClass.get())) {
    throw ConversionError(text);
  }
  return nubo::jni::readJavaString(env, static_cast<jstring>(object));
}

// A reader of the java.util.HashMaps of metadata, lines and poses, its
// pieces looked up optionally (nothing pending when one is missing).
inline nubo::jni::JavaMapReader hashMapReader(JNIEnv* env) {
  nubo::jni::LocalRef<jclass> cls = nubo::jni::findOptionalClass(env, "java/util/HashMap");
  return nubo::jni::JavaMapReader(env, cls.get());
}

// Metadata object of a layer or entry; null (error pending) when it cannot
// be made.
inline nubo::jni::LocalRef<jobject> javaMetaData(
    JNIEnv* env, const nubo::robot_platforms::objects::Metadata& metadata) {
  return nubo::jni::adoptLocal(
      env, Marshal<nubo::robot_platforms::objects::Metadata>::to_jni(env, metadata));
}

}}}}  // namespace nubo::system::marshal::composite

#endif
