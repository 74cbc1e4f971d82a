/*
 * Drives a recording fake of the asynchronous robot client and checks what it records, how it
 * replies and on which thread. One half covers the default behaviour: a macro list expands into
 * one call per operation, each given a probe as its callback, and the probes are compared with the
 * default completion. The other half sets a value, an error or a script under an operation's name,
 * calls the operation, and reads the result back through the callback or the recorded calls.
 * Replies complete inside the call unless CompletionThread::Worker is asked for. Tests that use
 * the worker therefore wait on a latch, on waitUntilIdle or on the transport's destruction before
 * reading what the callbacks wrote.
 */
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include <boost/bind/bind.hpp>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <json/json.h>

#include "core/core_json.h"
#include "core/error_code.h"
#include "core/error_handler.h"
#include "core/exceptions.h"
#include "recording_transport.h"
#include "sync_helpers.h"
#include "system/util/async_synchronizer.h"

namespace {

using boost::system::error_code;
using nubo::robot_platforms::corvanta::Error;
using nubo::robot_platforms::detail::Callback;
using nubo::robot_platforms::detail::CorvantaAsyncClient;
using nubo::testing::CompletionThread;
using nubo::testing::Latch;
using nubo::testing::RecordedCall;
using nubo::testing::RecordingTransport;
using nubo::testing::Reply;
using nubo::testing::waitUntil;

// False unless the specialization below fits. That one drops out by substitution failure when two
// const T values have no usable ==, so asking about such a type yields false instead of a compile
// error.
template <class T, class = void>
struct comparable : std::false_type {};
template <class T>
struct comparable<T, std::void_t<decltype(std::declval<const T&>() == std::declval<const T&>())> >
    : std::true_type {};

// Lists and maps: their default is the empty one.
template <class T, class = void>
struct has_empty : std::false_type {};
// Chosen when empty() can be called on a const T. Strings match as well as containers.
template <class T>
struct has_empty<T, std::void_t<decltype(std::declval<const T&>().empty())> > : std::true_type {};

// A default argument of every type an operation takes.
template <class A>
std::decay_t<A> argument() {
  // Value-initialized, so numbers are 0 and pointers null. The decay turns a parameter type such
  // as `X const&` into a plain X that can be returned by value.
  return std::decay_t<A>();
}
// Matched on the exact type, const and reference included: argument<nubo::core::Direction>() would
// still take the general template. The spelling here has to agree with the one the operation list
// passes.
template <>
nubo::core::Direction argument<nubo::core::Direction const&>() {
  return nubo::core::Direction(nubo::core::FORWARD);
}

// Counts the completions of one operation and checks them against the
// default completion: error 7 and the default value, on the calling thread.
template <class R>
struct DefaultProbe {
  // Starts at 0 so that the later comparison with 1 catches a lost completion as well as a
  // repeated one.
  int calls = 0;
  std::thread::id thread;
  error_code error;
  // Stays true when R is not a Json::Value and has neither empty() nor ==. For such a type the
  // value goes unchecked and only the count, thread and error are tested.
  bool defaultValue = true;

  // The returned callback holds a plain pointer to this probe, so the probe must stay in place
  // until the completion has run.
  typename Callback<R>::type callback() {
    return [this](const error_code& e, R value) {
      ++calls;
      thread = std::this_thread::get_id();
      error = e;
      // Tested ahead of empty(), which JsonCpp also answers with true for [] and {}. isNull()
      // accepts null alone. The branches not taken are discarded at compile time, so value.empty()
      // is not compiled for, say, an int.
      if constexpr (std::is_same_v<R, Json::Value>) {
        defaultValue = value.isNull();
      } else if constexpr (has_empty<R>::value) {
        defaultValue = value.empty();
      } else if constexpr (comparable<R>::value) {
        // For an int this is value == 0, for a bool value == false.
        defaultValue = value == R();
      }
    };
  }
};

// Operations without a result complete with an error code only, so the callback takes one
// parameter.
template <>
struct DefaultProbe<nubo::system::util::Void> {
  int calls = 0;
  std::thread::id thread;
  error_code error;
  // Nothing sets this. It exists so that expectDefaultCompletion can read the same members from
  // either form of the probe.
  bool defaultValue = true;

  Callback<nubo::system::util::Void>::type callback() {
    return [this](const error_code& e) {
      ++calls;
      thread = std::this_thread::get_id();
      error = e;
    };
  }
};

// Run directly after the call returns and without waiting, so a count of 1 also means that the
// completion happened inside the call. If the callback never ran, probe.thread is still the
// default id, which equals no running thread's id.
template <class Probe>
void expectDefaultCompletion(const char* name, const Probe& probe) {
  // Every operation fails on the same lines below, so the trace is what tells which one it was.
  SCOPED_TRACE(name);
  EXPECT_EQ(1, probe.calls);
  EXPECT_EQ(std::this_thread::get_id(), probe.thread);
  EXPECT_EQ(RecordingTransport::unsupportedCommand(), probe.error);
  EXPECT_TRUE(probe.defaultValue);
}

// Calls every operation once, through the interface, with default arguments,
// and returns the number of arguments each took.
struct CallEveryOperation : nubo::testing::TransportTypes {
  // The returned counts stand in the order of the operation list, which lets the caller match them
  // by index with the recorded calls.
  static std::vector<std::size_t> run(CorvantaAsyncClient& client) {
    std::vector<std::size_t> arities;
// Each expansion has its own braces, so the name `probe` can be declared again for the next
// operation and each probe starts from zero. #name gives the text used in failure traces.
#define NUBO_CALL0(name, R)                \
  {                                        \
    DefaultProbe<R> probe;                 \
    client.name(probe.callback());         \
    expectDefaultCompletion(#name, probe); \
    arities.push_back(0);                  \
  }
// The temporary made by argument<A1>() lives until the end of the call statement, so a parameter
// taken by reference stays valid while the operation runs.
#define NUBO_CALL1(name, R, A1)                    \
  {                                                \
    DefaultProbe<R> probe;                         \
    client.name(argument<A1>(), probe.callback()); \
    expectDefaultCompletion(#name, probe);         \
    arities.push_back(1);                          \
  }
#define NUBO_CALL2(name, R, A1, A2)                                \
  {                                                                \
    DefaultProbe<R> probe;                                         \
    client.name(argument<A1>(), argument<A2>(), probe.callback()); \
    expectDefaultCompletion(#name, probe);                         \
    arities.push_back(2);                                          \
  }
#define NUBO_CALL3(name, R, A1, A2, A3)                                            \
  {                                                                                \
    DefaultProbe<R> probe;                                                         \
    client.name(argument<A1>(), argument<A2>(), argument<A3>(), probe.callback()); \
    expectDefaultCompletion(#name, probe);                                         \
    arities.push_back(3);                                                          \
  }
#define NUBO_CALL4(name, R, A1, A2, A3, A4)                                                        \
  {                                                                                                \
    DefaultProbe<R> probe;                                                                         \
    client.name(argument<A1>(), argument<A2>(), argument<A3>(), argument<A4>(), probe.callback()); \
    expectDefaultCompletion(#name, probe);                                                         \
    arities.push_back(4);                                                                          \
  }
#define NUBO_CALL5(name, R, A1, A2, A3, A4, A5)                                                 \
  {                                                                                             \
    DefaultProbe<R> probe;                                                                      \
    client.name(argument<A1>(), argument<A2>(), argument<A3>(), argument<A4>(), argument<A5>(), \
                probe.callback());                                                              \
    expectDefaultCompletion(#name, probe);                                                      \
    arities.push_back(5);                                                                       \
  }
    // The list picks a macro by the number of arguments before the callback, 0 to 5. An operation
    // with six would need a further macro here and in the list.
    NUBO_TRANSPORT_OPERATIONS(NUBO_CALL0, NUBO_CALL1, NUBO_CALL2, NUBO_CALL3, NUBO_CALL4,
                              NUBO_CALL5)
#undef NUBO_CALL0
#undef NUBO_CALL1
#undef NUBO_CALL2
#undef NUBO_CALL3
#undef NUBO_CALL4
#undef NUBO_CALL5
    return arities;
  }
};

TEST(RecordingTransport, EveryOperationRecordsAndCompletesWithUnsupportedCommandByDefault) {
  const std::vector<std::string>& names = RecordingTransport::operationNames();
  ASSERT_EQ(112u, names.size());
  // A set drops duplicates, so an equal size means that no name occurs twice.
  EXPECT_EQ(112u, std::set<std::string>(names.begin(), names.end()).size());
  EXPECT_EQ("asyncGetStage", names.front());
  EXPECT_EQ("asyncCancelLidarTweak", names.back());

  RecordingTransport transport;
  const std::vector<std::size_t> arities = CallEveryOperation::run(transport);
  const std::vector<RecordedCall> calls = transport.calls();
  // Fatal on a mismatch, because the loop below indexes names by the position of a call.
  ASSERT_EQ(names.size(), calls.size());
  for (std::size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(names[i], calls[i].operation);
    EXPECT_EQ(arities[i], calls[i].arguments.size());
    EXPECT_EQ(arities[i], calls[i].values.size());
    // Together with the matching order this shows that no operation was recorded under another
    // one's name.
    EXPECT_EQ(1u, transport.callCount(names[i]));
  }
}

// Each argument is kept in two forms: value<T>(i) returns the object as passed, and argument(i)
// its JSON form. The callbacks are left as {} because only the recording matters here.
TEST(RecordingTransport, RecordsArgumentsAsValuesAndJson) {
  RecordingTransport transport;
  nubo::features::motion_planner::MoveOptions options;
  options.flags = 5;
  // The values show what the JSON form loses: (1, 2, 3) becomes [1.0, 2.0] and (4.126, 5, 0)
  // becomes [4.13, 5.0], so the third coordinate goes and the rest is rounded to two decimals. The
  // value form keeps everything.
  const std::vector<nubo::core::Location> targets = {nubo::core::Location(1, 2, 3),
                                                     nubo::core::Location(4.126, 5, 0)};
  transport.asyncMoveTo(targets, options, 0.5f, {});
  transport.asyncGetStage(42u, {});
  transport.asyncClearRobotHealth(-3, {});
  transport.asyncMoveBy(nubo::core::Direction(nubo::core::TURN_LEFT), options, {});
  transport.asyncGetLines(nubo::features::artifact_provider::ArtifactUsage(2), {});
  transport.asyncConfigurateNetwork(nubo::features::system_resource::NetworkMode(1),
                                    {{"ssid", "home"}, {"key", "k"}}, {});
  Json::Value args;
  args["a"][0] = 1;
  transport.asyncDiagnosisRequest("status", args, {});
  transport.asyncSetMap(nubo::features::location_provider::Map(),
                        nubo::features::location_provider::MapTypePoints,
                        nubo::features::location_provider::MapKindSweepMap, true, {});
  transport.asyncSetPose(nubo::core::Pose(nubo::core::Location(1, 2, 0)), {});

  const RecordedCall move = transport.lastCall("asyncMoveTo");
  EXPECT_EQ(targets, move.value<std::vector<nubo::core::Location> >(0));
  EXPECT_EQ(5u, move.value<nubo::features::motion_planner::MoveOptions>(1).flags);
  EXPECT_EQ(0.5f, move.value<float>(2));
  Json::Value pairs;
  // Written as 1.0, not 1: JsonCpp compares the type before the number, so an integer 1 would not
  // equal a recorded real 1.0.
  pairs[0][0] = 1.0;
  pairs[0][1] = 2.0;
  pairs[1][0] = 4.13;
  pairs[1][1] = 5.0;
  EXPECT_EQ(pairs, move.argument(0));
  // 0.5 is exact in binary, so widening the float to a double changes nothing. With 0.1f the
  // comparison would fail.
  EXPECT_EQ(Json::Value(0.5), move.argument(2));
  // std::any_cast needs the exact stored type. The argument was stored as a float, so asking for
  // double throws instead of converting.
  EXPECT_THROW(move.value<double>(2), std::bad_any_cast);
  // Three arguments have the indexes 0 to 2, so 3 is the first one out of range.
  EXPECT_THROW(move.argument(3), std::out_of_range);

  // The unsigned suffix matters: JsonCpp keeps signed and unsigned integers as different types,
  // and Json::Value(42) would compare unequal.
  EXPECT_EQ(Json::Value(42u), transport.lastCall("asyncGetStage").argument(0));
  EXPECT_EQ(42u, transport.lastCall("asyncGetStage").value<unsigned int>(0));
  EXPECT_EQ(Json::Value(-3), transport.lastCall("asyncClearRobotHealth").argument(0));
  EXPECT_EQ(Json::Value(3), transport.lastCall("asyncMoveBy").argument(0));
  // No form accepts usage 2, yet the call is recorded with its number.
  EXPECT_EQ(Json::Value(2), transport.lastCall("asyncGetLines").argument(0));

  const RecordedCall network = transport.lastCall("asyncConfigurateNetwork");
  Json::Value object;
  object["ssid"] = "home";
  object["key"] = "k";
  EXPECT_EQ(Json::Value(1), network.argument(0));
  EXPECT_EQ(object, network.argument(1));

  const RecordedCall diagnosis = transport.lastCall("asyncDiagnosisRequest");
  EXPECT_EQ(Json::Value("status"), diagnosis.argument(0));
  EXPECT_EQ(args, diagnosis.argument(1));

  // An empty map has no form: null, and the handle as passed.
  const RecordedCall setMap = transport.lastCall("asyncSetMap");
  EXPECT_TRUE(setMap.argument(0).isNull());
  // The recorded handle is as empty as the one passed in, so the null JSON form did not come from
  // a failed recording.
  EXPECT_FALSE(setMap.value<nubo::features::location_provider::Map>(0).getImpl());
  EXPECT_EQ(Json::Value(1), setMap.argument(1));
  EXPECT_EQ(Json::Value(10), setMap.argument(2));
  EXPECT_EQ(Json::Value(true), setMap.argument(3));

  EXPECT_EQ(nubo::system::serialization::json::Serializer<nubo::core::Pose>::serialize(
                nubo::core::Pose(nubo::core::Location(1, 2, 0))),
            transport.lastCall("asyncSetPose").argument(0));

  // asyncGetPose was not called in this test. Asking for its last call throws and does not hand
  // back an empty record.
  EXPECT_THROW(transport.lastCall("asyncGetPose"), std::logic_error);
  transport.clearCalls();
  EXPECT_TRUE(transport.calls().empty());
}

TEST(RecordingTransport, ScriptsCompleteOnTheCallingThread) {
  RecordingTransport transport;
  nubo::core::Pose pose;
  pose.x() = 3;
  pose.yaw() = 1;
  transport.setReply("asyncGetPose", pose);
  // The script sees the recorded call, so a reply can depend on the arguments: 21 is read as
  // unsigned int, cast and doubled to 42. The cast makes the reply an int, the type this operation
  // delivers.
  transport.setScript("asyncGetRunTime", [](const RecordedCall& call) {
    return Reply::success(static_cast<int>(call.value<unsigned int>(0)) * 2);
  });
  // An error reply needs no value; the callback gets the default one, here an empty optional.
  transport.setError("asyncGetHomePose", make_error_code(Error::ConnectionLost));
  transport.setSuccess("asyncWakeUp");

  std::vector<std::string> seen;
  const std::thread::id self = std::this_thread::get_id();
  transport.asyncGetPose([&](const error_code& e, nubo::core::Pose value) {
    EXPECT_EQ(self, std::this_thread::get_id());
    EXPECT_FALSE(e);
    EXPECT_EQ(pose, value);
    seen.push_back("pose");
  });
  transport.asyncGetRunTime(21u, [&](const error_code& e, int value) {
    EXPECT_FALSE(e);
    EXPECT_EQ(42, value);
    seen.push_back("runtime");
  });
  transport.asyncGetHomePose([&](const error_code& e, boost::optional<nubo::core::Pose> value) {
    EXPECT_EQ(make_error_code(Error::ConnectionLost), e);
    EXPECT_FALSE(value);
    seen.push_back("home");
  });
  transport.asyncWakeUp([&](const error_code& e) {
    EXPECT_FALSE(e);
    seen.push_back("wake");
  });
  // Compared without waiting: the four callbacks must have run inside their calls, in the order
  // the calls were made.
  EXPECT_EQ((std::vector<std::string>{"pose", "runtime", "home", "wake"}), seen);

  // Removing the reply brings back the default completion, not the last value that was set.
  transport.clearScript("asyncGetPose");
  error_code error;
  transport.asyncGetPose([&](const error_code& e, nubo::core::Pose) { error = e; });
  EXPECT_EQ(RecordingTransport::unsupportedCommand(), error);
}

TEST(RecordingTransport, RefusesUnknownOperationsAndMistypedReplies) {
  RecordingTransport transport;
  EXPECT_THROW(transport.setSuccess("asyncNoSuchThing"), std::invalid_argument);
  EXPECT_THROW(transport.clearScript("getpose"), std::invalid_argument);
  // 2.5 is a double and the operation delivers a float. Types must match exactly, so even a
  // convertible value is refused, while 2.5f below is accepted.
  EXPECT_THROW(transport.setReply("asyncGetSweepArea", 2.5), std::invalid_argument);
  EXPECT_THROW(transport.setReply("asyncWakeUp", 1), std::invalid_argument);
  EXPECT_NO_THROW(transport.setReply("asyncGetSweepArea", 2.5f));
  EXPECT_THROW(transport.setScript("asyncGetPose", RecordingTransport::Script()),
               std::invalid_argument);

  // A reply of the wrong type made by a script is reported, and the callback
  // still completes once, with error 12.
  transport.setScript("asyncGetBatteryPercentage",
                      [](const RecordedCall&) { return Reply::success(std::string("50")); });
  std::vector<error_code> errors;
  // The macro passes only if the statement yields exactly one non-fatal failure holding the given
  // text. The check that value is 0 must therefore succeed, since its failure would be a second
  // one.
  EXPECT_NONFATAL_FAILURE(transport.asyncGetBatteryPercentage([&](const error_code& e, int value) {
    errors.push_back(e);
    EXPECT_EQ(0, value);
  }),
                          "the operation delivers int");
  EXPECT_EQ(std::vector<error_code>{make_error_code(Error::OperationFail)}, errors);
}

TEST(RecordingTransport, AThrowingScriptOnTheCallingThreadThrowsFromTheCall) {
  RecordingTransport transport;
  transport.setScript("asyncAddLine",
                      [](const RecordedCall&) -> Reply { throw std::invalid_argument("value"); });
  int calls = 0;
  EXPECT_THROW(
      transport.asyncAddLine(nubo::features::artifact_provider::ArtifactUsage(2),
                             nubo::core::Line(), [&](const error_code&, bool) { ++calls; }),
      std::invalid_argument);
  EXPECT_EQ(0, calls);
  // The call is recorded before its script runs, so it is counted even though the script threw and
  // the callback was not invoked.
  EXPECT_EQ(1u, transport.callCount("asyncAddLine"));
}

TEST(RecordingTransport, WorkerRepliesArriveOnAnotherThreadInCallOrder) {
  RecordingTransport transport;
  transport.setScript(
      "asyncGetSweepTimeById",
      [](const RecordedCall& call) {
        return Reply::success(static_cast<int>(call.value<unsigned int>(0)));
      },
      CompletionThread::Worker);

  const std::thread::id self = std::this_thread::get_id();
  // Guards order and threads, which the worker writes and this thread reads at the end.
  std::mutex mutex;
  std::vector<int> order;
  std::set<std::thread::id> threads;
  Latch latch;
  for (unsigned int i = 0; i < 20; ++i) {
    transport.asyncGetSweepTimeById(i, [&](const error_code& e, int value) {
      EXPECT_FALSE(e);
      {
        std::lock_guard<std::mutex> lock(mutex);
        order.push_back(value);
        threads.insert(std::this_thread::get_id());
      }
      // Counted after the value is stored, so a latch that has reached 20 means that 20 values are
      // in the list.
      latch.count();
    });
  }
  ASSERT_TRUE(latch.waitFor(20));
  // The latch is counted from inside the callback, so the last completion may still be returning
  // when the wait above ends.
  EXPECT_TRUE(transport.waitUntilIdle());
  std::lock_guard<std::mutex> lock(mutex);
  std::vector<int> expected;
  for (int i = 0; i < 20; ++i) expected.push_back(i);
  EXPECT_EQ(expected, order);
  // One id for 20 replies means that a single worker served them, which is what keeps them in call
  // order.
  ASSERT_EQ(1u, threads.size());
  EXPECT_NE(self, *threads.begin());
}

TEST(RecordingTransport, ServesTheBlockingWaitOnEitherThread) {
  using namespace boost::placeholders;
  typedef nubo::robot_platforms::detail::CorvantaErrorHandler Handler;
  const boost::shared_ptr<RecordingTransport> transport = boost::make_shared<RecordingTransport>();
  // The same object seen through the interface. The binds below copy this pointer and so keep the
  // transport alive for the length of a wait.
  const boost::shared_ptr<CorvantaAsyncClient> client = transport;
  nubo::core::Location location(1, 2, 0);
  transport->setReply("asyncGetLocation", location, CompletionThread::Worker);
  // No thread is named, so this completion runs inside the starting call, and the result is there
  // before the wait begins.
  transport->setReply("asyncGetLocalizationQuality", 77);

  EXPECT_EQ(location, (nubo::system::util::awaitFor<nubo::core::Location, Handler>(
                          30000, boost::bind(&CorvantaAsyncClient::asyncGetLocation, client, _1))));
  EXPECT_EQ(
      77, (nubo::system::util::awaitFor<int, Handler>(
              30000, boost::bind(&CorvantaAsyncClient::asyncGetLocalizationQuality, client, _1))));
  // asyncCancel has no script, so it completes with the default error, which the handler turns
  // into this exception. The 5u is bound ahead of the callback and is recorded as argument 0.
  EXPECT_THROW((nubo::system::util::awaitFor<nubo::system::util::Void, Handler>(
                   30000, boost::bind(&CorvantaAsyncClient::asyncCancel, client, 5u, _1))),
               nubo::robot_platforms::UnsupportedCommandException);
  EXPECT_EQ(5u, transport->lastCall("asyncCancel").value<unsigned int>(0));
}

TEST(RecordingTransport, WorkerFailuresAreReportedAndStillComplete) {
  RecordingTransport transport;
  transport.setScript(
      "asyncGetRobotConfig",
      [](const RecordedCall&) -> Reply { throw std::runtime_error("script broke"); },
      CompletionThread::Worker);
  std::vector<error_code> errors;
  // The failure is raised on the worker, which the plain form of this macro does not watch. The
  // idle wait stands inside the statement because the failure must arrive while failures are still
  // being intercepted.
  EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(
      {
        transport.asyncGetRobotConfig(
            [&](const error_code& e, std::string) { errors.push_back(e); });
        ASSERT_TRUE(transport.waitUntilIdle());
      },
      "script broke");
  EXPECT_EQ(std::vector<error_code>{make_error_code(Error::OperationFail)}, errors);

  transport.setSuccess("asyncVoiceRespond", CompletionThread::Worker);
  int after = 0;
  // The first callback throws and the second must still run: one broken callback may not stop the
  // worker or lose the replies queued behind it.
  EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(
      {
        transport.asyncVoiceRespond(
            [](const error_code&) { throw std::runtime_error("callback broke"); });
        transport.asyncVoiceRespond([&](const error_code&) { ++after; });
        ASSERT_TRUE(transport.waitUntilIdle());
      },
      "callback broke");
  EXPECT_EQ(1, after);
}

TEST(RecordingTransport, DestructionDeliversQueuedRepliesFirst) {
  // Declared outside the block because callbacks that run during the transport's destruction still
  // add to it.
  std::atomic<int> delivered(0);
  {
    RecordingTransport transport;
    transport.setSuccess("asyncStopCalibration", CompletionThread::Worker);
    for (int i = 0; i < 10; ++i) {
      transport.asyncStopCalibration([&](const error_code& e) {
        EXPECT_FALSE(e);
        ++delivered;
      });
    }
  }
  // Nothing waits explicitly: between the ten calls and this check only the destructor can have
  // held back until the queue was delivered.
  EXPECT_EQ(10, delivered.load());
}

TEST(RecordingTransport, MayBeReleasedByACallbackOnItsWorker) {
  boost::shared_ptr<RecordingTransport> transport = boost::make_shared<RecordingTransport>();
  const boost::weak_ptr<RecordingTransport> weak = transport;
  transport->setSuccess("asyncWakeUp", CompletionThread::Worker);
  Latch latch;
  // The callback owns a reference to the transport. Once the test drops its own, the callback's
  // copy can be the last, and the destructor then runs on the worker itself, where a thread cannot
  // join itself.
  transport->asyncWakeUp([keep = transport, &latch](const error_code&) { latch.count(); });
  transport.reset();
  ASSERT_TRUE(latch.waitFor(1));
  // Polled, because the latch is counted while the callback still holds its reference; the object
  // goes only when the callback is destroyed.
  EXPECT_TRUE(waitUntil([&] { return weak.expired(); }));
}

TEST(RecordingTransport, RecordsCallsFromManyThreads) {
  RecordingTransport transport;
  transport.setSuccess("asyncPause", CompletionThread::Worker);
  std::atomic<int> completions(0);
  std::vector<std::thread> threads;
  for (unsigned int t = 0; t < 4; ++t) {
    // t is copied because the loop goes on changing it while the thread runs.
    threads.emplace_back([&, t] {
      for (unsigned int i = 0; i < 50; ++i) {
        transport.asyncPause(t * 100 + i, [&](const error_code&) { ++completions; });
        // Has no script, so it completes on the calling thread while asyncPause completes on the
        // worker; both paths record at the same time.
        transport.asyncResume(i, [](const error_code&) {});
      }
    });
  }
  // Joined before the idle wait, so that no new call can arrive once the transport has been found
  // idle.
  for (std::thread& thread : threads) thread.join();
  ASSERT_TRUE(transport.waitUntilIdle());
  // 4 threads times 50 rounds make 200 calls of each operation and 400 records in total; a smaller
  // figure would mean that a record was lost between threads.
  EXPECT_EQ(200, completions.load());
  EXPECT_EQ(200u, transport.callCount("asyncPause"));
  EXPECT_EQ(200u, transport.callCount("asyncResume"));
  EXPECT_EQ(400u, transport.calls().size());
}

}  // namespace
