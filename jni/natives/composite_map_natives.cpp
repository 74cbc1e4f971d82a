// Natives of com/brenwix/corvanta/tav/CompositeMapHelper: composite maps
// loaded from and saved to map files. The reader and writer report the
// file's errors in their error text; a save replaces the file only once the
// new one is complete, so a failed save leaves the previous file as it was.
#include <string>

#include <boost/shared_ptr.hpp>
#include <jni.h>

#include "bridge/java_string.h"
#include "bridge/jni_calls.h"
#include "bridge/jni_log.h"
#include "bridge/run_native.h"
#include "marshal/composite_map_marshal.h"
#include "nubo/robot_platforms/objects/composite_map_reader.h"
#include "nubo/robot_platforms/objects/composite_map_writer.h"

namespace {

using nubo::robot_platforms::objects::CompositeMap;
using nubo::system::marshal::Marshal;

const char* const kLoadFileName = "Java_com_brenwix_corvanta_tav_CompositeMapHelper_loadFile";
const char* const kSaveFileName = "Java_com_brenwix_corvanta_tav_CompositeMapHelper_saveFile";

// The error text of a path holding a NUL: the part before it names another
// file, which is neither read nor written.
const char* const kNulInPath = "path holds a NUL character";

// The path; false for a null path (NullPointerException pending), which
// names no file: a save must not report it saved.
bool readPath(JNIEnv* env, jstring path, std::string& out) {
  if (path == nullptr) {
    nubo::jni::throwNullPointerException(env, "path");
    return false;
  }
  out = nubo::jni::readJavaString(env, path);
  return true;
}

}  // namespace

// static CompositeMap loadFile(String path): the map in the file; null when
// it cannot be loaded (logged with the reader's error text) and for a path
// holding a NUL.
extern "C" JNIEXPORT jobject JNICALL
Java_com_brenwix_corvanta_tav_CompositeMapHelper_loadFile(JNIEnv* env, jclass, jstring path) {
  return nubo::jni::runFileNative<jobject>(env, kLoadFileName, nullptr, [&]() -> jobject {
    nubo::jni::logDebug("start");
    std::string file;
    if (!readPath(env, path, file)) return nullptr;
    std::string errorText;
    boost::shared_ptr<CompositeMap> map;
    if (nubo::jni::holdsNul(file)) {
      errorText = kNulInPath;
    } else {
      nubo::robot_platforms::objects::CompositeMapReader reader;
      map = reader.loadFile(errorText, file);
    }
    if (!errorText.empty() || !map) {
      nubo::jni::logError("failed to load \"%s\" : %s.", file.c_str(), errorText.c_str());
      return nullptr;
    }
    nubo::jni::logDebug("OK");
    return Marshal<CompositeMap>::to_jni(env, *map);
  });
}

// static String saveFile(String path, CompositeMap map): null when saved,
// otherwise the writer's error text (for a path holding a NUL, kNulInPath,
// before the map is read). After a Java exception (a map that does
// not convert, a null path) the result is null and Java sees the exception.
extern "C" JNIEXPORT jstring JNICALL Java_com_brenwix_corvanta_tav_CompositeMapHelper_saveFile(
    JNIEnv* env, jclass, jstring path, jobject map) {
  std::string errorText;
  const bool failed = nubo::jni::runFileNative<bool>(env, kSaveFileName, true, [&]() -> bool {
    nubo::jni::logDebug("start");
    std::string file;
    if (!readPath(env, path, file)) return true;
    if (nubo::jni::holdsNul(file)) {
      errorText = kNulInPath;
      nubo::jni::logError("failed to save \"%s\" : %s.", file.c_str(), errorText.c_str());
      return true;
    }
    const CompositeMap native = Marshal<CompositeMap>::from_jni(env, map);
    nubo::jni::logDebug("file %s:", file.c_str());
    nubo::robot_platforms::objects::CompositeMapWriter writer;
    nubo::jni::logDebug("will save data");
    if (writer.saveFile(errorText, file, native)) {
      nubo::jni::logDebug("OK");
      return false;
    }
    nubo::jni::logError("failed to save \"%s\" : %s.", file.c_str(), errorText.c_str());
    return true;
  });
  // Nothing more is made in Java while an exception is pending.
  if (!failed || nubo::jni::exceptionPending(env)) return nullptr;
  return nubo::jni::newJavaString(env, errorText);
}
