#include "natives/action_values.h"

#include <vector>

#include "bridge/java_collections.h"
#include "bridge/jni_calls.h"
#include "bridge/local_ref.h"
#include "core/location.h"

namespace nubo { namespace jni {

namespace {

const char* const kActionStatusClass = "com/brenwix/corvanta/action/ActionStatus";
const char* const kActionStatusSignature = "Lcom/brenwix/corvanta/action/ActionStatus;";
const char* const kLocationClass = "com/brenwix/corvanta/robot/Location";
const char* const kPathClass = "com/brenwix/corvanta/action/Path";

const char* statusConstantName(nubo::core::ActionStatus status) {
  switch (status) {
    case nubo::core::ActionStatusRunning:
      return "RUNNING";
    case nubo::core::ActionStatusFinished:
      return "FINISHED";
    case nubo::core::ActionStatusPaused:
      return "PAUSED";
    case nubo::core::ActionStatusStopped:
      return "STOPPED";
    case nubo::core::ActionStatusError:
      return "ERROR";
    case nubo::core::ActionStatusWaitingForStart:
    default:
      return "WAITING_FOR_START";
  }
}

}  // namespace

jobject getStatus(JNIEnv* env, nubo::core::ActionStatus status) {
  LocalRef<jclass> cls = findClass(env, kActionStatusClass);
  if (!cls) {
    return nullptr;
  }
  const jfieldID field =
      staticFieldId(env, cls.get(), statusConstantName(status), kActionStatusSignature);
  if (field == nullptr) {
    return nullptr;
  }
  return env->GetStaticObjectField(cls.get(), field);
}

jobject newJavaPath(JNIEnv* env, const nubo::features::motion_planner::Path& path) {
  const std::vector<nubo::core::Location>& points = path.getPoints();
  JavaListBuilder locations(env, JavaListBuilder::Vector);
  if (!locations.ok()) {
    return nullptr;
  }
  LocalRef<jclass> locationClass = findClass(env, kLocationClass);
  if (!locationClass) {
    return nullptr;
  }
  const jmethodID makeLocation = methodId(env, locationClass.get(), "<init>", "(FFF)V");
  if (makeLocation == nullptr) {
    return nullptr;
  }
  for (const nubo::core::Location& point : points) {
    LocalRef<jobject> location = adoptLocal(
        env, env->NewObject(locationClass.get(), makeLocation, static_cast<jfloat>(point.x()),
                            static_cast<jfloat>(point.y()), static_cast<jfloat>(point.z())));
    if (exceptionPending(env) || !location) {
      return nullptr;
    }
    if (locations.add(location.get()) == JavaListBuilder::Failed) {
      return nullptr;
    }
  }
  LocalRef<jobject> vector = adoptLocal(env, locations.release());
  return newObject(env, kPathClass, "(Ljava/util/Vector;)V", vector.get()).release();
}

bool readAreaOfRectF(JNIEnv* env, jobject area, nubo::system::marshal::JniRectangle& rectangle) {
  LocalRef<jclass> cls = objectClass(env, area);
  if (!cls) {
    return false;
  }
  const jfieldID left = fieldId(env, cls.get(), "left", "F");
  if (left == nullptr) {
    return false;
  }
  const jfloat x = env->GetFloatField(area, left);
  const jfieldID top = fieldId(env, cls.get(), "top", "F");
  if (top == nullptr) {
    return false;
  }
  const jfloat y = env->GetFloatField(area, top);
  const jmethodID width = methodId(env, cls.get(), "width", "()F");
  if (width == nullptr) {
    return false;
  }
  const jfloat w = callFloat(env, area, width);
  const jmethodID height = methodId(env, cls.get(), "height", "()F");
  if (height == nullptr) {
    return false;
  }
  const jfloat h = callFloat(env, area, height);
  rectangle = nubo::system::marshal::JniRectangle(x, y, w, h);
  return true;
}

}}  // namespace nubo::jni
