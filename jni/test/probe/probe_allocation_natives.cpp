// Probe natives that make the JVM's allocating JNI calls fail on demand, as
// they fail when the VM is out of memory: an OutOfMemoryError pending and
// null returned. With them a JVM test shows that a native stops calling
// into the VM after a failed call (the JNI checker reports any call made
// with the error pending) and that the error reaches Java. Test-only.
//
// The calls are intercepted through the VM's JNI function table (JVMTI
// SetJNIFunctionTable, no capability needed); each wrapper forwards to the
// function the table held before, so the JNI checker still sees every call.
// Only calls of the thread that armed the failure, made from this library
// (the natives under test, not the VM's own libraries), are counted.
#include <dlfcn.h>

#include <atomic>
#include <cstdarg>
#include <mutex>

#include <jni.h>
#include <jvmti.h>

namespace {

const jniNativeInterface* g_original = nullptr;
jniNativeInterface g_table;
std::atomic<JNIEnv*> g_armed{nullptr};
int g_failAt = 0;  // the thread's nth allocating call fails; 0: none
int g_seen = 0;    // allocating calls of the armed thread so far

// Whether the code at `address` is this library's.
bool inThisLibrary(const void* address) {
  static Dl_info self;
  static const bool known = dladdr(reinterpret_cast<const void*>(&inThisLibrary), &self) != 0;
  Dl_info caller;
  return known && dladdr(address, &caller) != 0 && caller.dli_fbase == self.dli_fbase;
}

// True when this call, made at `caller`, is the armed thread's one to fail;
// then the OutOfMemoryError is pending.
bool failsHere(JNIEnv* env, const void* caller) {
  if (g_armed.load() != env || !inThisLibrary(caller)) return false;
  ++g_seen;
  if (g_seen != g_failAt) return false;
  jclass error = g_original->FindClass(env, "java/lang/OutOfMemoryError");
  if (error != nullptr) {
    g_original->ThrowNew(env, error, "injected allocation failure");
    g_original->DeleteLocalRef(env, error);
  }
  return true;
}

jstring JNICALL newString(JNIEnv* env, const jchar* units, jsize length) {
  return failsHere(env, __builtin_return_address(0)) ? nullptr
                                                     : g_original->NewString(env, units, length);
}

jstring JNICALL newStringUtf(JNIEnv* env, const char* text) {
  return failsHere(env, __builtin_return_address(0)) ? nullptr
                                                     : g_original->NewStringUTF(env, text);
}

jobject newObjectFrom(const void* caller, JNIEnv* env, jclass cls, jmethodID constructor,
                      va_list args) {
  return failsHere(env, caller) ? nullptr : g_original->NewObjectV(env, cls, constructor, args);
}

jobject JNICALL newObjectV(JNIEnv* env, jclass cls, jmethodID constructor, va_list args) {
  return newObjectFrom(__builtin_return_address(0), env, cls, constructor, args);
}

jobject JNICALL newObject(JNIEnv* env, jclass cls, jmethodID constructor, ...) {
  va_list args;
  va_start(args, constructor);
  jobject object = newObjectFrom(__builtin_return_address(0), env, cls, constructor, args);
  va_end(args);
  return object;
}

jobject JNICALL newObjectA(JNIEnv* env, jclass cls, jmethodID constructor, const jvalue* args) {
  return failsHere(env, __builtin_return_address(0))
             ? nullptr
             : g_original->NewObjectA(env, cls, constructor, args);
}

jobjectArray JNICALL newObjectArray(JNIEnv* env, jsize length, jclass cls, jobject initial) {
  return failsHere(env, __builtin_return_address(0))
             ? nullptr
             : g_original->NewObjectArray(env, length, cls, initial);
}

#define NUBO_PROBE_NEW_ARRAY(Type, type)                            \
  type##Array JNICALL new##Type##Array(JNIEnv* env, jsize length) { \
    return failsHere(env, __builtin_return_address(0))              \
               ? nullptr                                            \
               : g_original->New##Type##Array(env, length);         \
  }
NUBO_PROBE_NEW_ARRAY(Boolean, jboolean)
NUBO_PROBE_NEW_ARRAY(Byte, jbyte)
NUBO_PROBE_NEW_ARRAY(Char, jchar)
NUBO_PROBE_NEW_ARRAY(Short, jshort)
NUBO_PROBE_NEW_ARRAY(Int, jint)
NUBO_PROBE_NEW_ARRAY(Long, jlong)
NUBO_PROBE_NEW_ARRAY(Float, jfloat)
NUBO_PROBE_NEW_ARRAY(Double, jdouble)
#undef NUBO_PROBE_NEW_ARRAY

// Installs the wrappers once; false (IllegalStateException pending) when the
// VM offers no JVMTI environment.
bool install(JNIEnv* env) {
  static std::once_flag once;
  static bool installed = false;
  std::call_once(once, [env] {
    JavaVM* vm = nullptr;
    jvmtiEnv* jvmti = nullptr;
    jniNativeInterface* current = nullptr;
    if (env->GetJavaVM(&vm) != JNI_OK ||
        vm->GetEnv(reinterpret_cast<void**>(&jvmti), JVMTI_VERSION_1_2) != JNI_OK ||
        jvmti->GetJNIFunctionTable(&current) != JVMTI_ERROR_NONE) {
      return;
    }
    // The copy the VM handed out stays allocated: the wrappers forward to it
    // for the rest of the process.
    g_original = current;
    g_table = *current;
    g_table.NewString = newString;
    g_table.NewStringUTF = newStringUtf;
    g_table.NewObject = newObject;
    g_table.NewObjectV = newObjectV;
    g_table.NewObjectA = newObjectA;
    g_table.NewObjectArray = newObjectArray;
    g_table.NewBooleanArray = newBooleanArray;
    g_table.NewByteArray = newByteArray;
    g_table.NewCharArray = newCharArray;
    g_table.NewShortArray = newShortArray;
    g_table.NewIntArray = newIntArray;
    g_table.NewLongArray = newLongArray;
    g_table.NewFloatArray = newFloatArray;
    g_table.NewDoubleArray = newDoubleArray;
    installed = jvmti->SetJNIFunctionTable(&g_table) == JVMTI_ERROR_NONE;
  });
  if (!installed) {
    jclass error = env->FindClass("java/lang/IllegalStateException");
    if (error != nullptr) env->ThrowNew(error, "no JNI function table to intercept");
  }
  return installed;
}

}  // namespace

// static void failAllocation(int nth): the calling thread's nth allocating
// JNI call from now on fails; 0 stops counting and failing.
extern "C" JNIEXPORT void JNICALL Java_nbsdk_probe_JniProbe_failAllocation(JNIEnv* env, jclass,
                                                                           jint nth) {
  if (nth <= 0) {
    g_armed.store(nullptr);
    return;
  }
  if (!install(env)) return;
  g_failAt = nth;
  g_seen = 0;
  g_armed.store(env);
}

// static int allocations(): the allocating calls counted since the last
// failAllocation, the failed one included.
extern "C" JNIEXPORT jint JNICALL Java_nbsdk_probe_JniProbe_allocations(JNIEnv*, jclass) {
  return g_seen;
}
