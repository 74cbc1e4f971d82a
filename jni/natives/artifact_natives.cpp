// The artifact natives of com/brenwix/corvanta/tav/CorvantaTavPlatform:
// virtual walls (usage 0, through the platform's wall operations) and the
// lines of a usage (0 virtual walls, 1 virtual tracks). A usage other than
// these two is refused by the native without a request. Both platforms
// offer every operation.
//
// A null list of addLines raises NullPointerException and sends nothing.
#include <vector>

#include <jni.h>

#include "bridge/java_collections.h"
#include "bridge/jni_calls.h"
#include "bridge/local_ref.h"
#include "core/line.h"
#include "core/point.h"
#include "features/artifact_provider/artifact_usage.h"
#include "marshal/geometry_marshal.h"
#include "natives/platform_natives.h"

using nubo::jni::JavaListBuilder;
using nubo::jni::LocalRef;
using nubo::jni::onPlatform;
using nubo::jni::requireArgument;
using nubo::system::marshal::Marshal;

namespace {

typedef nubo::features::artifact_provider::ArtifactUsage ArtifactUsage;

const char* const kLineClass = "com/brenwix/corvanta/geometry/Line";

jboolean toJava(bool value) { return value ? JNI_TRUE : JNI_FALSE; }

bool knownUsage(jint usage) {
  return usage == nubo::features::artifact_provider::ArtifactUsageVirtualWall ||
         usage == nubo::features::artifact_provider::ArtifactUsageVirtualTrack;
}

ArtifactUsage toUsage(jint usage) { return static_cast<ArtifactUsage>(usage); }

// A new Java list of the kind given, filled with the lines in order; null
// when a class or method is missing, the list cannot be made, or an add
// throws (that exception pending again).
jobject newJavaLines(JNIEnv* env, const std::vector<nubo::core::Line>& lines,
                     JavaListBuilder::Kind kind) {
  JavaListBuilder collection(env, kind);
  if (!collection.ok()) {
    return nullptr;
  }
  LocalRef<jclass> lineClass = nubo::jni::findClass(env, kLineClass);
  if (!lineClass) {
    return nullptr;
  }
  const jmethodID makeLine = nubo::jni::methodId(env, lineClass.get(), "<init>", "(IFFFF)V");
  if (makeLine == nullptr) {
    return nullptr;
  }
  for (const nubo::core::Line& line : lines) {
    LocalRef<jobject> element = nubo::jni::adoptLocal(
        env,
        env->NewObject(lineClass.get(), makeLine, static_cast<jint>(line.id()), line.startP().x(),
                       line.startP().y(), line.endP().x(), line.endP().y()));
    if (nubo::jni::exceptionPending(env) || !element) {
      return nullptr;
    }
    if (collection.add(element.get()) == JavaListBuilder::Failed) {
      return nullptr;
    }
  }
  return collection.release();
}

}  // namespace

extern "C" JNIEXPORT jobject JNICALL
Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_getWalls(JNIEnv* env, jobject self) {
  return onPlatform(env, self, jobject(nullptr), [&](auto& facade) -> jobject {
    const std::vector<nubo::core::Line> walls = facade.getWalls();
    return newJavaLines(env, walls, JavaListBuilder::Vector);
  });
}

extern "C" JNIEXPORT jboolean JNICALL Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_addWall(
    JNIEnv* env, jobject self, jfloat startX, jfloat startY, jfloat endX, jfloat endY, jint id) {
  return onPlatform(env, self, jboolean(JNI_FALSE), [&](auto& facade) -> jboolean {
    const nubo::core::Line line(nubo::core::Point(startX, startY), nubo::core::Point(endX, endY),
                                id);
    return toJava(facade.addWall(line));
  });
}

extern "C" JNIEXPORT jboolean JNICALL
Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_removeWallById(JNIEnv* env, jobject self,
                                                                 jint id) {
  return onPlatform(env, self, jboolean(JNI_FALSE), [&](auto& facade) -> jboolean {
    const unsigned int wallId = static_cast<unsigned int>(id);
    return toJava(facade.clearWallById(wallId));
  });
}

extern "C" JNIEXPORT jboolean JNICALL
Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_clearWalls(JNIEnv* env, jobject self) {
  return onPlatform(env, self, jboolean(JNI_FALSE),
                    [&](auto& facade) -> jboolean { return toJava(facade.clearWalls()); });
}

extern "C" JNIEXPORT jobject JNICALL
Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_getLines(JNIEnv* env, jobject self, jint usage) {
  return onPlatform(env, self, jobject(nullptr), [&](auto& facade) -> jobject {
    if (!knownUsage(usage)) {
      return nullptr;
    }
    const std::vector<nubo::core::Line> lines = facade.getLines(toUsage(usage));
    return newJavaLines(env, lines, JavaListBuilder::ArrayList);
  });
}

// The Java line is read before the usage is checked.
extern "C" JNIEXPORT jboolean JNICALL Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_addLine(
    JNIEnv* env, jobject self, jint usage, jobject line) {
  return onPlatform(env, self, jboolean(JNI_FALSE), [&](auto& facade) -> jboolean {
    const nubo::core::Line value = Marshal<nubo::core::Line>::from_jni(env, line);
    if (!knownUsage(usage)) {
      return JNI_FALSE;
    }
    return toJava(facade.addLine(toUsage(usage), value));
  });
}

// The usage is checked before the list is read; the lines go in one call,
// an empty list as an empty one.
extern "C" JNIEXPORT jboolean JNICALL Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_addLines(
    JNIEnv* env, jobject self, jint usage, jobject list) {
  return onPlatform(env, self, jboolean(JNI_FALSE), [&](auto& facade) -> jboolean {
    if (!knownUsage(usage)) {
      return JNI_FALSE;
    }
    requireArgument(env, list, "lines");
    const nubo::jni::JavaListReader reader(env, list);
    std::vector<nubo::core::Line> lines;
    lines.reserve(static_cast<std::size_t>(reader.size()));
    for (jint i = 0; i < reader.size(); ++i) {
      LocalRef<jobject> element = reader.get(i);
      lines.push_back(Marshal<nubo::core::Line>::from_jni(env, element.get()));
    }
    return toJava(facade.addLines(toUsage(usage), lines));
  });
}

extern "C" JNIEXPORT jboolean JNICALL
Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_removeLineById(JNIEnv* env, jobject self,
                                                                 jint usage, jint id) {
  return onPlatform(env, self, jboolean(JNI_FALSE), [&](auto& facade) -> jboolean {
    if (!knownUsage(usage)) {
      return JNI_FALSE;
    }
    return toJava(facade.removeLineById(toUsage(usage), static_cast<unsigned int>(id)));
  });
}

extern "C" JNIEXPORT jboolean JNICALL Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_clearLines(
    JNIEnv* env, jobject self, jint usage) {
  return onPlatform(env, self, jboolean(JNI_FALSE), [&](auto& facade) -> jboolean {
    if (!knownUsage(usage)) {
      return JNI_FALSE;
    }
    return toJava(facade.clearLines(toUsage(usage)));
  });
}
