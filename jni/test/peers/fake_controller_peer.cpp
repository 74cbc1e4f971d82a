// Natives of nbsdk/probe/FakeControllerPeer: a fake controller on a
// loopback address, for JVM tests that drive libnbsdk.so against it. Built
// into a library of its own (the test peers), which shares nothing with the
// product library it is loaded beside. Test-only.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include <jni.h>
#include <json/json.h>

#include "core/core_json.h"
#include "core/line.h"
#include "fake_controller.h"
#include "peer_jni.h"
#include "sync_helpers.h"

namespace {

using namespace nbsdk_peers;
using nubo::testing::FakeController;
using nubo::testing::FakeReply;

std::string commandOf(const Json::Value& request) {
  const Json::Value command = request.get("command", Json::Value());
  return command.isString() ? command.asString() : std::string();
}

// The fake controller with a count of the requests of each command, so that
// a test can wait for the n-th request of one command. Every request passes
// through one of the peer's responders: scripted commands answer from their
// script, the others stay silent.
class Peer {
public:
  Peer(const std::string& host, std::uint16_t port) : fake_(host, port) {
    fake_.respondToOthers([this](const Json::Value& request) {
      count_(request);
      return FakeReply();
    });
  }

  FakeController& fake() { return fake_; }

  // Successive requests of the command get the successive results; the last
  // one answers every request after it.
  void answerInTurn(const std::string& command, const std::vector<Json::Value>& results) {
    std::shared_ptr<std::size_t> next = std::make_shared<std::size_t>(0);
    fake_.respond(command, [this, results, next](const Json::Value& request) {
      std::size_t turn;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        turn = (*next)++;
      }
      count_(request);
      const Json::Value& result = results[turn < results.size() ? turn : results.size() - 1];
      return FakeReply::result(request, result);
    });
  }

  // Every request of the command is answered with `result` once openHeld()
  // has been called (at once after that); until then the answer waits, at
  // most 30 s, and holds back every later output of the fake.
  void answerWhenOpened(const std::string& command, const Json::Value& result) {
    const std::shared_ptr<nubo::testing::Gate> gate = held_;
    fake_.respond(command, [this, gate, result](const Json::Value& request) {
      count_(request);
      return FakeReply().waitFor(gate).then(FakeReply::result(request, result));
    });
  }

  void openHeld() { held_->open(); }

  bool waitForRequests(const std::string& command, std::size_t count,
                       std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    return seen_.wait_for(lock, timeout, [&] { return counts_[command] >= count; });
  }

private:
  void count_(const Json::Value& request) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++counts_[commandOf(request)];
    }
    seen_.notify_all();
  }

  FakeController fake_;
  const std::shared_ptr<nubo::testing::Gate> held_ = std::make_shared<nubo::testing::Gate>();
  std::mutex mutex_;
  std::condition_variable seen_;
  std::map<std::string, std::size_t> counts_;
};

Peer* peerOf(jlong handle) { return reinterpret_cast<Peer*>(static_cast<std::intptr_t>(handle)); }

}  // namespace

extern "C" JNIEXPORT jlong JNICALL Java_nbsdk_probe_FakeControllerPeer_start(JNIEnv* env, jclass,
                                                                             jstring host,
                                                                             jint port) {
  return guarded<jlong>(env, 0, [&]() -> jlong {
    Peer* peer = new Peer(text(env, host), static_cast<std::uint16_t>(port));
    return static_cast<jlong>(reinterpret_cast<std::intptr_t>(peer));
  });
}

extern "C" JNIEXPORT void JNICALL Java_nbsdk_probe_FakeControllerPeer_stop(JNIEnv*, jclass,
                                                                           jlong handle) {
  delete peerOf(handle);
}

extern "C" JNIEXPORT void JNICALL Java_nbsdk_probe_FakeControllerPeer_answerInTurn(
    JNIEnv* env, jclass, jlong handle, jstring command, jobjectArray results) {
  guarded<int>(env, 0, [&]() -> int {
    std::vector<Json::Value> values;
    const jsize n = env->GetArrayLength(results);
    for (jsize i = 0; i < n; ++i) {
      jstring result = static_cast<jstring>(env->GetObjectArrayElement(results, i));
      values.push_back(parseJson(text(env, result)));
      env->DeleteLocalRef(result);
    }
    if (values.empty()) {
      throw std::invalid_argument("no results");
    }
    peerOf(handle)->answerInTurn(text(env, command), values);
    return 0;
  });
}

extern "C" JNIEXPORT void JNICALL Java_nbsdk_probe_FakeControllerPeer_answerWhenOpened(
    JNIEnv* env, jclass, jlong handle, jstring command, jstring result) {
  guarded<int>(env, 0, [&]() -> int {
    peerOf(handle)->answerWhenOpened(text(env, command), parseJson(text(env, result)));
    return 0;
  });
}

extern "C" JNIEXPORT void JNICALL Java_nbsdk_probe_FakeControllerPeer_openHeld(JNIEnv*, jclass,
                                                                               jlong handle) {
  peerOf(handle)->openHeld();
}

// The commands of the request frames received so far, in order.
extern "C" JNIEXPORT jobjectArray JNICALL
Java_nbsdk_probe_FakeControllerPeer_commands(JNIEnv* env, jclass, jlong handle) {
  return guarded<jobjectArray>(env, nullptr, [&]() -> jobjectArray {
    std::vector<std::string> commands;
    for (const Json::Value& request : peerOf(handle)->fake().requests()) {
      commands.push_back(commandOf(request));
    }
    return stringArray(env, commands);
  });
}

// The "args" of the nth request (from 0) of the command as compact JSON
// with sorted keys; null when there is no such request.
extern "C" JNIEXPORT jstring JNICALL Java_nbsdk_probe_FakeControllerPeer_arguments(
    JNIEnv* env, jclass, jlong handle, jstring command, jint nth) {
  return guarded<jstring>(env, nullptr, [&]() -> jstring {
    const std::string wanted = text(env, command);
    jint seen = 0;
    for (const Json::Value& request : peerOf(handle)->fake().requests()) {
      if (commandOf(request) != wanted) continue;
      if (seen++ == nth) {
        return env->NewStringUTF(compactJson(request.get("args", Json::Value())).c_str());
      }
    }
    return nullptr;
  });
}

extern "C" JNIEXPORT jboolean JNICALL Java_nbsdk_probe_FakeControllerPeer_waitForRequests(
    JNIEnv* env, jclass, jlong handle, jstring command, jint count, jint timeoutMs) {
  return guarded<jboolean>(env, JNI_FALSE, [&]() -> jboolean {
    return peerOf(handle)->waitForRequests(text(env, command), static_cast<std::size_t>(count),
                                           std::chrono::milliseconds(timeoutMs))
               ? JNI_TRUE
               : JNI_FALSE;
  });
}

extern "C" JNIEXPORT jboolean JNICALL Java_nbsdk_probe_FakeControllerPeer_waitForDisconnects(
    JNIEnv* env, jclass, jlong handle, jint count, jint timeoutMs) {
  return guarded<jboolean>(env, JNI_FALSE, [&]() -> jboolean {
    return peerOf(handle)->fake().waitForDisconnects(static_cast<std::size_t>(count),
                                                     std::chrono::milliseconds(timeoutMs))
               ? JNI_TRUE
               : JNI_FALSE;
  });
}

extern "C" JNIEXPORT jboolean JNICALL Java_nbsdk_probe_FakeControllerPeer_waitForConnections(
    JNIEnv* env, jclass, jlong handle, jint count, jint timeoutMs) {
  return guarded<jboolean>(env, JNI_FALSE, [&]() -> jboolean {
    return peerOf(handle)->fake().waitForConnections(static_cast<std::size_t>(count),
                                                     std::chrono::milliseconds(timeoutMs))
               ? JNI_TRUE
               : JNI_FALSE;
  });
}

// Connections accepted so far (an accept may lag behind the client's
// connect: wait with waitForConnections).
extern "C" JNIEXPORT jint JNICALL Java_nbsdk_probe_FakeControllerPeer_connections(JNIEnv* env,
                                                                                  jclass,
                                                                                  jlong handle) {
  return guarded<jint>(
      env, 0, [&]() -> jint { return static_cast<jint>(peerOf(handle)->fake().connections()); });
}

// The controller's form of a list of lines, for scripting line answers:
// `values` holds id, start x, start y, end x, end y for each line.
extern "C" JNIEXPORT jstring JNICALL
Java_nbsdk_probe_FakeControllerPeer_linesJsonNative(JNIEnv* env, jclass, jfloatArray values) {
  return guarded<jstring>(env, nullptr, [&]() -> jstring {
    const jsize length = env->GetArrayLength(values);
    std::vector<jfloat> numbers(static_cast<std::size_t>(length));
    if (length > 0) env->GetFloatArrayRegion(values, 0, length, numbers.data());
    std::vector<nubo::core::Line> lines;
    for (std::size_t i = 0; i + 5 <= numbers.size(); i += 5) {
      lines.push_back(nubo::core::Line(nubo::core::Point(numbers[i + 1], numbers[i + 2]),
                                       nubo::core::Point(numbers[i + 3], numbers[i + 4]),
                                       static_cast<std::int32_t>(numbers[i])));
    }
    const Json::Value form =
        nubo::system::serialization::json::Serializer<std::vector<nubo::core::Line> >::serialize(
            lines);
    return env->NewStringUTF(compactJson(form).c_str());
  });
}
