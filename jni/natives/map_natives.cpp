// The natives of com/brenwix/corvanta/tav/Map: the values of the map handle
// its container holds. They make no request. An object without container,
// or whose container holds an empty handle, gives the no-container default.
// (releaseCPointer is with the other release natives.)
#include <limits>
#include <optional>
#include <vector>

#include <jni.h>

#include "bridge/local_ref.h"
#include "bridge/object_container.h"
#include "bridge/run_native.h"
#include "core/exceptions.h"
#include "features/location_provider/map.h"
#include "marshal/geometry_marshal.h"

using nubo::jni::LocalRef;
using nubo::jni::runNative;
using nubo::system::marshal::JniRectangle;
using nubo::system::marshal::JniVector2f;
using nubo::system::marshal::JniVector2i;
using nubo::system::marshal::Marshal;

namespace {

typedef nubo::features::location_provider::Map Map;

// The translation boundary, then `read` with a copy of the held map handle; `noMap` when the
// object has no container or the handle is empty.
template <class R, class Read>
R onMap(JNIEnv* env, jobject self, R noMap, R afterException, Read&& read) {
  return runNative<R>(env, afterException, [&]() -> R {
    const std::optional<Map> map = nubo::jni::copyHeldValue<Map>(env, self);
    if (!map || !map->getImpl()) {
      return noMap;
    }
    return read(*map);
  });
}

}  // namespace

extern "C" JNIEXPORT jlong JNICALL Java_com_brenwix_corvanta_tav_Map_getTimestamp(JNIEnv* env,
                                                                                  jobject self) {
  return onMap(env, self, jlong(0), jlong(-1),
               [&](const Map& map) -> jlong { return static_cast<jlong>(map.getMapTimestamp()); });
}

extern "C" JNIEXPORT jbyteArray JNICALL Java_com_brenwix_corvanta_tav_Map_getMapData(JNIEnv* env,
                                                                                     jobject self) {
  return onMap(
      env, self, jbyteArray(nullptr), jbyteArray(nullptr), [&](const Map& map) -> jbyteArray {
        const std::vector<unsigned char>& cells = map.getMapData();
        if (cells.size() > static_cast<std::size_t>(std::numeric_limits<jsize>::max())) {
          throw nubo::robot_platforms::OutOfResourceException("map too large for a Java array");
        }
        const jsize length = static_cast<jsize>(cells.size());
        LocalRef<jbyteArray> bytes = nubo::jni::adoptLocal(env, env->NewByteArray(length));
        if (!bytes) {
          return nullptr;
        }
        if (length > 0) {
          env->SetByteArrayRegion(bytes.get(), 0, length,
                                  reinterpret_cast<const jbyte*>(cells.data()));
        }
        return bytes.release();
      });
}

extern "C" JNIEXPORT jobject JNICALL
Java_com_brenwix_corvanta_tav_Map_getMapPosition(JNIEnv* env, jobject self) {
  return onMap(env, self, jobject(nullptr), jobject(nullptr), [&](const Map& map) -> jobject {
    return Marshal<JniVector2f>::to_jni(env, map.getMapPosition());
  });
}

extern "C" JNIEXPORT jobject JNICALL
Java_com_brenwix_corvanta_tav_Map_getMapResolution(JNIEnv* env, jobject self) {
  return onMap(env, self, jobject(nullptr), jobject(nullptr), [&](const Map& map) -> jobject {
    return Marshal<JniVector2f>::to_jni(env, map.getMapResolution());
  });
}

extern "C" JNIEXPORT jobject JNICALL
Java_com_brenwix_corvanta_tav_Map_getMapDimension(JNIEnv* env, jobject self) {
  return onMap(env, self, jobject(nullptr), jobject(nullptr), [&](const Map& map) -> jobject {
    return Marshal<JniVector2i>::to_jni(env, map.getMapDimension());
  });
}

// The area (x, y, width, height) as the RectF (x, y, x + width, y + height).
extern "C" JNIEXPORT jobject JNICALL Java_com_brenwix_corvanta_tav_Map_getMapArea(JNIEnv* env,
                                                                                  jobject self) {
  return onMap(env, self, jobject(nullptr), jobject(nullptr), [&](const Map& map) -> jobject {
    const JniRectangle area = map.getMapArea();
    return Marshal<JniRectangle>::to_jni(env, area);
  });
}
