// The location and map natives of com/brenwix/corvanta/tav/CorvantaTavPlatform:
// pose, location, localization and map-update switches, home pose, maps and
// the known area. Each reads the platform container, converts its Java
// arguments, calls the operation of the same name on the platform the flag
// names and hands the result back; odometry is the controller's alone.
//
// A null pose of setPose, area of getMap or cell array of setMap raises
// NullPointerException and sends nothing. setMap refuses a dimension that
// is not positive, whose cell count does not fit 32 bits, or that holds
// more cells than the array gives, with InvalidArgumentsException. A map
// handle that comes back empty, or a points map that is not one, gives null.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <jni.h>

#include "bridge/jni_calls.h"
#include "bridge/jni_log.h"
#include "bridge/local_ref.h"
#include "core/exceptions.h"
#include "core/location.h"
#include "core/pose.h"
#include "features/location_provider/bitmap_map.h"
#include "features/location_provider/map.h"
#include "features/location_provider/map_types.h"
#include "features/location_provider/point_pdf.h"
#include "features/location_provider/points_map.h"
#include "marshal/byte_array.h"
#include "marshal/enum_marshal.h"
#include "marshal/geometry_marshal.h"
#include "marshal/points_map_marshal.h"
#include "natives/action_values.h"
#include "natives/corvanta_platforms.h"
#include "natives/platform_natives.h"

using nubo::jni::CorvantaPlatforms;
using nubo::jni::LocalRef;
using nubo::jni::onController;
using nubo::jni::onPlatform;
using nubo::jni::requireArgument;
using nubo::jni::runNative;
using nubo::system::marshal::JniRectangle;
using nubo::system::marshal::JniVector2f;
using nubo::system::marshal::JniVector2i;
using nubo::system::marshal::Marshal;

namespace {

namespace lp = nubo::features::location_provider;

const char* const kMapTypeClass = "com/brenwix/corvanta/robot/MapType";
const char* const kMapValueClass = "com/brenwix/corvanta/robot/Map";
const char* const kMapValueSignature =
    "(Lcom/brenwix/corvanta/geometry/PointF;Lcom/brenwix/corvanta/geometry/Size;"
    "Lcom/brenwix/corvanta/geometry/PointF;J[B)V";

jboolean toJava(bool value) { return value ? JNI_TRUE : JNI_FALSE; }

// The six getters of a Java pose, each looked up on the object's own class
// just before its call. False when one is missing (its NoSuchMethodError
// pending): the caller then calls nothing.
bool readPoseByGetters(JNIEnv* env, jobject object, nubo::core::Pose& pose) {
  LocalRef<jclass> cls = nubo::jni::objectClass(env, object);
  if (!cls) {
    return false;
  }
  static const char* const kGetters[] = {"getX", "getY", "getZ", "getYaw", "getPitch", "getRoll"};
  double values[6];
  for (int i = 0; i < 6; ++i) {
    const jmethodID getter = nubo::jni::methodId(env, cls.get(), kGetters[i], "()F");
    if (getter == nullptr) {
      return false;
    }
    values[i] = nubo::jni::callFloat(env, object, getter);
  }
  pose.x() = values[0];
  pose.y() = values[1];
  pose.z() = values[2];
  pose.yaw() = values[3];
  pose.pitch() = values[4];
  pose.roll() = values[5];
  return true;
}

// The plain Java value of a bitmap map: position, dimension, resolution,
// time stamp and a copy of the cells.
jobject newJavaMapValue(JNIEnv* env, const lp::Map& map) {
  nubo::jni::logDebug("get Map");
  LocalRef<jclass> cls = nubo::jni::findClass(env, kMapValueClass);
  if (!cls) {
    return nullptr;
  }
  const jmethodID constructor = nubo::jni::methodId(env, cls.get(), "<init>", kMapValueSignature);
  if (constructor == nullptr) {
    return nullptr;
  }
  nubo::jni::logDebug("will get Map data");
  LocalRef<jobject> position =
      nubo::jni::adoptLocal(env, Marshal<JniVector2f>::to_jni(env, map.getMapPosition()));
  nubo::jni::throwIfExceptionPending(env);
  LocalRef<jobject> dimension =
      nubo::jni::adoptLocal(env, Marshal<JniVector2i>::to_jni(env, map.getMapDimension()));
  nubo::jni::throwIfExceptionPending(env);
  LocalRef<jobject> resolution =
      nubo::jni::adoptLocal(env, Marshal<JniVector2f>::to_jni(env, map.getMapResolution()));
  nubo::jni::throwIfExceptionPending(env);
  const std::vector<unsigned char>& cells = map.getMapData();
  if (cells.size() > static_cast<std::size_t>(std::numeric_limits<jsize>::max())) {
    throw nubo::robot_platforms::OutOfResourceException("map too large for a Java array");
  }
  const jsize length = static_cast<jsize>(cells.size());
  LocalRef<jbyteArray> bytes = nubo::jni::adoptLocal(env, env->NewByteArray(length));
  if (!bytes) {
    throw nubo::jni::JavaExceptionPending();
  }
  if (length > 0) {
    env->SetByteArrayRegion(bytes.get(), 0, length, reinterpret_cast<const jbyte*>(cells.data()));
  }
  const jlong timestamp = static_cast<jlong>(map.getMapTimestamp());
  LocalRef<jobject> result = nubo::jni::adoptLocal(
      env, env->NewObject(cls.get(), constructor, position.get(), dimension.get(), resolution.get(),
                          timestamp, bytes.get()));
  nubo::jni::throwIfExceptionPending(env);
  return result.release();
}

// The number of cells of a dimension for setMap: both sides positive, the
// product within 32 bits and no more than the array holds.
std::size_t checkedCellCount(const JniVector2i& dimension, jsize available) {
  const std::int64_t width = dimension[0];
  const std::int64_t height = dimension[1];
  if (width <= 0 || height <= 0) {
    throw nubo::robot_platforms::InvalidArgumentsException("map dimension not positive");
  }
  const std::int64_t count = width * height;
  if (count > std::numeric_limits<std::int32_t>::max()) {
    throw nubo::robot_platforms::InvalidArgumentsException("map cell count beyond 32 bits");
  }
  if (count > available) {
    throw nubo::robot_platforms::InvalidArgumentsException("map cells fewer than its dimension");
  }
  return static_cast<std::size_t>(count);
}

}  // namespace

extern "C" JNIEXPORT jobject JNICALL
Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_getPose(JNIEnv* env, jobject self) {
  return onPlatform(env, self, jobject(nullptr), [&](auto& facade) -> jobject {
    return Marshal<nubo::core::Pose>::to_jni(env, facade.getPose());
  });
}

extern "C" JNIEXPORT void JNICALL
Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_setPose(JNIEnv* env, jobject self, jobject pose) {
  onPlatform(env, self, [&](auto& facade) {
    requireArgument(env, pose, "pose");
    nubo::core::Pose value;
    if (!readPoseByGetters(env, pose, value)) {
      return;
    }
    facade.setPose(value);
  });
}

extern "C" JNIEXPORT jobject JNICALL
Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_getLocation(JNIEnv* env, jobject self) {
  return onPlatform(env, self, jobject(nullptr), [&](auto& facade) -> jobject {
    return Marshal<nubo::core::Location>::to_jni(env, facade.getLocation());
  });
}

extern "C" JNIEXPORT jboolean JNICALL
Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_getMapLocalization(JNIEnv* env, jobject self) {
  return onPlatform(env, self, jboolean(JNI_FALSE),
                    [&](auto& facade) -> jboolean { return toJava(facade.getMapLocalization()); });
}

extern "C" JNIEXPORT jboolean JNICALL
Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_setMapLocalization(JNIEnv* env, jobject self,
                                                                     jboolean on) {
  return onPlatform(env, self, jboolean(JNI_FALSE), [&](auto& facade) -> jboolean {
    return toJava(facade.setMapLocalization(on == JNI_TRUE));
  });
}

extern "C" JNIEXPORT jboolean JNICALL
Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_getMapUpdate(JNIEnv* env, jobject self) {
  return onPlatform(env, self, jboolean(JNI_FALSE), [&](auto& facade) -> jboolean {
    return toJava(facade.getMapUpdate(lp::MapKindExploreMap));
  });
}

extern "C" JNIEXPORT jboolean JNICALL
Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_setMapUpdate(JNIEnv* env, jobject self,
                                                               jboolean on) {
  return onPlatform(env, self, jboolean(JNI_FALSE), [&](auto& facade) -> jboolean {
    return toJava(facade.setMapUpdate(on == JNI_TRUE, lp::MapKindExploreMap));
  });
}

extern "C" JNIEXPORT jint JNICALL
Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_getLocalizationQuality(JNIEnv* env,
                                                                         jobject self) {
  return onPlatform(env, self, jint(-1), [&](auto& facade) -> jint {
    return static_cast<jint>(facade.getLocalizationQuality());
  });
}

// A robot without home pose gives null.
extern "C" JNIEXPORT jobject JNICALL
Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_getHomePose(JNIEnv* env, jobject self) {
  return onPlatform(env, self, jobject(nullptr), [&](auto& facade) -> jobject {
    nubo::core::Pose pose;
    if (!facade.getHomePose(pose)) {
      return nullptr;
    }
    return Marshal<nubo::core::Pose>::to_jni(env, pose);
  });
}

extern "C" JNIEXPORT jboolean JNICALL Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_setHomePose(
    JNIEnv* env, jobject self, jobject pose) {
  return onPlatform(env, self, jboolean(JNI_FALSE), [&](auto& facade) -> jboolean {
    const nubo::core::Pose value = Marshal<nubo::core::Pose>::from_jni(env, pose);
    return toJava(facade.setHomePose(value));
  });
}

extern "C" JNIEXPORT jboolean JNICALL
Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_clearMap(JNIEnv* env, jobject self) {
  return onPlatform(env, self, jboolean(JNI_FALSE),
                    [&](auto& facade) -> jboolean { return toJava(facade.clearMap()); });
}

extern "C" JNIEXPORT jobject JNICALL
Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_getAuxLocation(JNIEnv* env, jobject self) {
  return onPlatform(env, self, jobject(nullptr), [&](auto& facade) -> jobject {
    return Marshal<lp::PointPDF>::to_jni(env, facade.getAuxLocation());
  });
}

// Only the first map type of the list comes back.
extern "C" JNIEXPORT jobject JNICALL
Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_getAvailableMaps(JNIEnv* env, jobject self) {
  return onPlatform(env, self, jobject(nullptr), [&](auto& facade) -> jobject {
    const std::vector<lp::MapType> types = facade.getAvailableMaps();
    if (types.empty()) {
      return nullptr;
    }
    return nubo::jni::newObject(env, kMapTypeClass, "(I)V", static_cast<jint>(types.front()))
        .release();
  });
}

// The Java map type is not read: the robot is always asked for the 8-bit
// bitmap's known area.
extern "C" JNIEXPORT jobject JNICALL Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_getKnownArea(
    JNIEnv* env, jobject self, jobject /*type*/, jobject kind) {
  return onPlatform(env, self, jobject(nullptr), [&](auto& facade) -> jobject {
    const lp::MapKind mapKind = Marshal<lp::MapKind>::from_jni(env, kind);
    const JniRectangle area = facade.getKnownArea(lp::MapTypeBitmap8Bit, mapKind);
    return Marshal<JniRectangle>::to_jni(env, area);
  });
}

// The area is read before the container: an area without its fields or
// methods gives null without reaching the robot. The points map of the UWB
// map comes back in its own Java form, every other map as a Java Map value.
extern "C" JNIEXPORT jobject JNICALL Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_getMap(
    JNIEnv* env, jobject self, jobject type, jobject area, jobject kind) {
  return runNative<jobject>(env, nullptr, [&]() -> jobject {
    requireArgument(env, area, "area");
    JniRectangle rectangle;
    if (!nubo::jni::readAreaOfRectF(env, area, rectangle)) {
      return nullptr;
    }
    const lp::MapKind mapKind = Marshal<lp::MapKind>::from_jni(env, kind);
    const lp::MapType mapType = Marshal<lp::MapType>::from_jni(env, type);
    return nubo::jni::withPlatform<CorvantaPlatforms>(
        env, self, jobject(nullptr), [&](auto& facade) -> jobject {
          const lp::Map map = facade.getMap(mapType, rectangle, mapKind);
          if (!map.getImpl()) {
            return nullptr;
          }
          if (mapType == lp::MapTypePoints && mapKind == lp::MapKindUwbMap) {
            const lp::PointsMap points = lp::detail::map_caster<lp::PointsMap>::cast(map);
            if (!points.getImpl()) {
              return nullptr;
            }
            return Marshal<lp::PointsMap>::to_jni(env, points);
          }
          return newJavaMapValue(env, map);
        });
  });
}

// The cells become a bitmap map whose corner is the area's and whose
// resolution is the area's width per cell; an array longer than the
// dimension is cut to it.
extern "C" JNIEXPORT void JNICALL Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_setMap(
    JNIEnv* env, jobject self, jobject type, jobject area, jobject dimension, jobject kind,
    jbyteArray cells) {
  nubo::jni::logDebug("will set the map");
  onPlatform(env, self, [&](auto& facade) {
    const lp::MapType mapType = Marshal<lp::MapType>::from_jni(env, type);
    const lp::MapKind mapKind = Marshal<lp::MapKind>::from_jni(env, kind);
    const JniRectangle rectangle = Marshal<JniRectangle>::from_jni(env, area);
    const JniVector2i size = Marshal<JniVector2i>::from_jni(env, dimension);
    requireArgument(env, cells, "cells");
    const std::size_t count = checkedCellCount(size, env->GetArrayLength(cells));
    std::vector<unsigned char> data(count, 0);
    env->GetByteArrayRegion(cells, 0, static_cast<jsize>(count),
                            reinterpret_cast<jbyte*>(data.data()));
    nubo::jni::throwIfExceptionPending(env);
    const float resolution = rectangle.width() / static_cast<float>(size[0]);
    lp::BitmapMap bitmap = lp::BitmapMap::createMap();
    bitmap.setMapData(rectangle.x(), rectangle.y(), size[0], size[1], resolution, std::move(data),
                      0);
    facade.setMap(bitmap, mapType, mapKind, false);
  });
}

extern "C" JNIEXPORT void JNICALL Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_setPointMap(
    JNIEnv* env, jobject self, jobject pointMap) {
  onPlatform(env, self, [&](auto& facade) {
    const lp::PointsMap points = Marshal<lp::PointsMap>::from_jni(env, pointMap);
    facade.setMap(points, lp::MapTypePoints, lp::MapKindUwbMap, false);
  });
}

extern "C" JNIEXPORT jdouble JNICALL
Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_getOdometry(JNIEnv* env, jobject self) {
  return onController(env, self, jdouble(-1.0),
                      [&](auto& controller) -> jdouble { return controller.getOdometry(); });
}
