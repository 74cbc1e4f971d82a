// Natives of nbsdk/probe/FakeAgentPeer: a fake agent (HTTPS on a loopback
// address, with a certificate signed by the tests' certificate authority),
// and of the sample values the JVM tests script into the fakes. Test-only.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <jni.h>
#include <json/json.h>

#include "fake_agent.h"
#include "peer_jni.h"
#include "features/location_provider/bitmap_map.h"
#include "features/map_json.h"

namespace {

using namespace nbsdk_peers;
using nubo::testing::FakeAgent;
using nubo::testing::FakeHttpReply;
using nubo::testing::FakeHttpRequest;

FakeAgent* agentOf(jlong handle) {
  return reinterpret_cast<FakeAgent*>(static_cast<std::intptr_t>(handle));
}

}  // namespace

extern "C" JNIEXPORT jlong JNICALL Java_nbsdk_probe_FakeAgentPeer_start(JNIEnv* env, jclass,
                                                                        jstring host) {
  return guarded<jlong>(env, 0, [&]() -> jlong {
    FakeAgent* agent = new FakeAgent(text(env, host), 0);
    return static_cast<jlong>(reinterpret_cast<std::intptr_t>(agent));
  });
}

extern "C" JNIEXPORT void JNICALL Java_nbsdk_probe_FakeAgentPeer_stop(JNIEnv*, jclass,
                                                                      jlong handle) {
  delete agentOf(handle);
}

extern "C" JNIEXPORT jint JNICALL Java_nbsdk_probe_FakeAgentPeer_port(JNIEnv*, jclass,
                                                                      jlong handle) {
  return static_cast<jint>(agentOf(handle)->port());
}

extern "C" JNIEXPORT jstring JNICALL Java_nbsdk_probe_FakeAgentPeer_caFileNative(JNIEnv* env,
                                                                                 jclass) {
  return guarded<jstring>(env, nullptr,
                          [&]() -> jstring { return newString(env, FakeAgent::caFile()); });
}

// Answers every METHOD path request with the status and a JSON body.
extern "C" JNIEXPORT void JNICALL Java_nbsdk_probe_FakeAgentPeer_answer(
    JNIEnv* env, jclass, jlong handle, jstring method, jstring path, jint status, jstring body) {
  guarded<int>(env, 0, [&]() -> int {
    agentOf(handle)->answer(text(env, method), text(env, path),
                            FakeHttpReply::json(parseJson(text(env, body)), status));
    return 0;
  });
}

// "METHOD target" of every request so far, in order.
extern "C" JNIEXPORT jobjectArray JNICALL Java_nbsdk_probe_FakeAgentPeer_requests(JNIEnv* env,
                                                                                  jclass,
                                                                                  jlong handle) {
  return guarded<jobjectArray>(env, nullptr, [&]() -> jobjectArray {
    std::vector<std::string> lines;
    for (const FakeHttpRequest& request : agentOf(handle)->requests()) {
      lines.push_back(request.method + " " + request.target);
    }
    return stringArray(env, lines);
  });
}

// The body of the request at `index` as compact JSON with sorted keys (null
// for a body that is not JSON, "" for none).
extern "C" JNIEXPORT jstring JNICALL Java_nbsdk_probe_FakeAgentPeer_body(JNIEnv* env, jclass,
                                                                         jlong handle, jint index) {
  return guarded<jstring>(env, nullptr, [&]() -> jstring {
    const std::vector<FakeHttpRequest> requests = agentOf(handle)->requests();
    if (index < 0 || static_cast<std::size_t>(index) >= requests.size()) {
      throw std::out_of_range("no such request");
    }
    const FakeHttpRequest& request = requests[static_cast<std::size_t>(index)];
    if (request.body.empty()) return newString(env, "");
    return newString(env, compactJson(request.json()));
  });
}

// The controller's form of a 3 x 2 bitmap map at (0.5, -1.5) with cells of
// 0.25 and the data 1 to 6, time stamp 9: a map a fake can answer with.
extern "C" JNIEXPORT jstring JNICALL
Java_nbsdk_probe_FakeAgentPeer_sampleBitmapMapJsonNative(JNIEnv* env, jclass) {
  return guarded<jstring>(env, nullptr, [&]() -> jstring {
    nubo::features::location_provider::BitmapMap map =
        nubo::features::location_provider::BitmapMap::createMap();
    map.setMapData(0.5f, -1.5f, 3, 2, 0.25f, {1, 2, 3, 4, 5, 6}, 0);
    Json::Value form = nubo::system::serialization::json::Serializer<
        nubo::features::location_provider::Map>::serialize(map);
    form["timestamp"] = 9;
    return newString(env, compactJson(form));
  });
}
