// Probe natives for the attachment of native objects to Java objects and the
// dispatch rule of the platform natives, over small test types. Test-only.
//   nbsdk/probe/ProbeHolder (and look-alike classes without a long
//   "_cPointer"): a container holding a ProbeValue;
//   nbsdk/probe/ProbePlatform: a container holding a PlatformPair of two
//   probe facades.
#include <memory>
#include <optional>
#include <string>

#include <jni.h>

#include "bridge/java_string.h"
#include "bridge/object_container.h"
#include "bridge/platform_dispatch.h"
#include "bridge/run_native.h"
#include "marshal/geometry_marshal.h"
#include "probe_values.h"

using nubo::jni::ObjectContainer;
using nubo::jni::runNative;
using nubo::jni::probe::ProbeValue;

namespace {

// What a probe facade stands for, counted while it lives.
struct ProbeFacadeState {
  ProbeFacadeState() { ++nubo::jni::probe::g_livePlatforms; }
  ProbeFacadeState(const ProbeFacadeState&) = delete;
  ~ProbeFacadeState() { --nubo::jni::probe::g_livePlatforms; }

  std::string name;
};

// A facade of the probe platform pair: answers its name, fails on demand.
// A handle, as the platform facades are: its copies share one state.
struct ProbeFacade {
  ProbeFacade() : state(std::make_shared<ProbeFacadeState>()) {}

  const std::string& name() const { return state->name; }

  std::shared_ptr<ProbeFacadeState> state;
};

struct ControllerFacade : ProbeFacade {
  int count() const { return 1; }
};
struct AgentFacade : ProbeFacade {
  int count() const { return 0; }
};

typedef nubo::jni::PlatformPair<ControllerFacade, AgentFacade> ProbePlatforms;

}  // namespace

// static void attach(Object target, String text): attaches a new ProbeValue
// to the target, releasing the one it held before.
extern "C" JNIEXPORT void JNICALL Java_nbsdk_probe_ProbeHolder_attach(JNIEnv* env, jclass,
                                                                      jobject self, jstring text) {
  runNative(env, [&] {
    std::unique_ptr<ObjectContainer<ProbeValue> > container(
        new ObjectContainer<ProbeValue>(nubo::jni::readJavaString(env, text)));
    nubo::jni::replaceObjectContainer(env, self, std::move(container));
  });
}

// static String read(Object target): the held text; null without a
// container.
extern "C" JNIEXPORT jstring JNICALL Java_nbsdk_probe_ProbeHolder_read(JNIEnv* env, jclass,
                                                                       jobject self) {
  return runNative<jstring>(env, nullptr, [&]() -> jstring {
    const std::optional<ProbeValue> value = nubo::jni::copyHeldValue<ProbeValue>(env, self);
    if (!value) return nullptr;
    return nubo::jni::newJavaString(env, value->text);
  });
}

// static void release(Object target): what releaseCPointer does.
extern "C" JNIEXPORT void JNICALL Java_nbsdk_probe_ProbeHolder_release(JNIEnv* env, jclass,
                                                                       jobject self) {
  runNative(env, [&] { nubo::jni::releaseObjectContainer<ProbeValue>(env, self); });
}

// static Object create(String classPath, String text): a new object of the
// class with a container holding the text (the way natives hand back
// native-backed objects); null when that fails.
extern "C" JNIEXPORT jobject JNICALL Java_nbsdk_probe_ProbeHolder_create(JNIEnv* env, jclass,
                                                                         jstring classPath,
                                                                         jstring text) {
  return runNative<jobject>(env, nullptr, [&]() -> jobject {
    const std::string path = nubo::jni::readJavaString(env, classPath);
    return nubo::jni::newNativeBackedObject(env, path.c_str(),
                                            ProbeValue(nubo::jni::readJavaString(env, text)));
  });
}

// static int liveValues(): ProbeValues not yet destroyed.
extern "C" JNIEXPORT jint JNICALL Java_nbsdk_probe_ProbeHolder_liveValues(JNIEnv*, jclass) {
  return nubo::jni::probe::g_liveValues.load();
}

// void connect(int flag): attaches a new platform pair with the flag set and
// the named facade given the name "controller" or "agent".
extern "C" JNIEXPORT void JNICALL Java_nbsdk_probe_ProbePlatform_connect(JNIEnv* env, jobject self,
                                                                         jint flag) {
  runNative(env, [&] {
    std::unique_ptr<ObjectContainer<ProbePlatforms> > container(
        new ObjectContainer<ProbePlatforms>());
    container->value.flag = flag != 0 ? 1 : 0;
    if (flag != 0) {
      container->value.controller.state->name = "controller";
    } else {
      container->value.agent.state->name = "agent";
    }
    nubo::jni::replaceObjectContainer(env, self, std::move(container));
  });
}

// String name(): the name of the facade the flag names; null without a
// container.
extern "C" JNIEXPORT jstring JNICALL Java_nbsdk_probe_ProbePlatform_name(JNIEnv* env,
                                                                         jobject self) {
  return runNative<jstring>(env, nullptr, [&]() -> jstring {
    return nubo::jni::withPlatform<ProbePlatforms>(
        env, self, jstring(nullptr),
        [&](const ProbeFacade& facade) { return nubo::jni::newJavaString(env, facade.name()); });
  });
}

// int count(): 1 on the controller, 0 on the agent; -1 without a container
// and -2 after an exception (never seen).
extern "C" JNIEXPORT jint JNICALL Java_nbsdk_probe_ProbePlatform_count(JNIEnv* env, jobject self) {
  return runNative<jint>(env, -2, [&]() -> jint {
    return nubo::jni::withPlatform<ProbePlatforms>(
        env, self, jint(-1), [](const auto& facade) -> jint { return facade.count(); });
  });
}

// String controllerOnly() / agentOnly(): operations of one platform; null
// without a container or on the other platform.
extern "C" JNIEXPORT jstring JNICALL Java_nbsdk_probe_ProbePlatform_controllerOnly(JNIEnv* env,
                                                                                   jobject self) {
  return runNative<jstring>(env, nullptr, [&]() -> jstring {
    return nubo::jni::withControllerPlatform<ProbePlatforms>(
        env, self, jstring(nullptr), [&](ControllerFacade& facade) {
          return nubo::jni::newJavaString(env, facade.name() + "-only");
        });
  });
}

extern "C" JNIEXPORT jstring JNICALL Java_nbsdk_probe_ProbePlatform_agentOnly(JNIEnv* env,
                                                                              jobject self) {
  return runNative<jstring>(env, nullptr, [&]() -> jstring {
    return nubo::jni::withAgentPlatform<ProbePlatforms>(
        env, self, jstring(nullptr), [&](AgentFacade& facade) {
          return nubo::jni::newJavaString(env, facade.name() + "-only");
        });
  });
}

// String poseText(Object pose): converts its argument only after the
// container test (a fresh object answers null whatever the argument), then
// describes the pose.
extern "C" JNIEXPORT jstring JNICALL Java_nbsdk_probe_ProbePlatform_poseText(JNIEnv* env,
                                                                             jobject self,
                                                                             jobject pose) {
  return runNative<jstring>(env, nullptr, [&]() -> jstring {
    return nubo::jni::withPlatform<ProbePlatforms>(
        env, self, jstring(nullptr), [&](const ProbeFacade&) {
          const nubo::core::Pose p =
              nubo::system::marshal::Marshal<nubo::core::Pose>::from_jni(env, pose);
          return nubo::jni::newJavaString(env, std::to_string(p.x()));
        });
  });
}

// void fail(String kind): the facade throws the named native exception.
extern "C" JNIEXPORT void JNICALL Java_nbsdk_probe_ProbePlatform_fail(JNIEnv* env, jobject self,
                                                                      jstring kind) {
  runNative(env, [&] {
    nubo::jni::withPlatform<ProbePlatforms>(env, self, [&](const ProbeFacade& facade) {
      nubo::jni::probe::throwNamed(nubo::jni::readJavaString(env, kind), facade.name());
    });
  });
}

extern "C" JNIEXPORT void JNICALL Java_nbsdk_probe_ProbePlatform_releaseCPointer(JNIEnv* env,
                                                                                 jobject self) {
  runNative(env, [&] { nubo::jni::releaseObjectContainer<ProbePlatforms>(env, self); });
}

// static int liveFacades(): probe facade states not yet destroyed (two per
// pair).
extern "C" JNIEXPORT jint JNICALL Java_nbsdk_probe_ProbePlatform_liveFacades(JNIEnv*, jclass) {
  return nubo::jni::probe::g_livePlatforms.load();
}
