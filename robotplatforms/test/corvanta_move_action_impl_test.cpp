/*
 * Checks the remote move and sweep actions, which hold a client and an action id and turn queries
 * into requests about that id. Tables of rows run the requests against a recording transport, with
 * the move action's rows applied to both action classes. The larger part is about waitUntilDone,
 * which repeats status requests with a pause in between until a final status, a failure, a
 * time-out or a thread interruption ends it. A last test drives a sweep action over TCP, from its
 * construction by the factory to the end of the wait.
 */
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <boost/chrono/duration.hpp>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/thread.hpp>
#include <gtest/gtest.h>
#include <json/json.h>

#include "core/error_code.h"
#include "core/exceptions.h"
#include "features/actions/sweep_move_action.h"
#include "features/location_provider/bitmap_map.h"
#include "motion_feature_test_support.h"
#include "nubo/robot_platforms/corvanta_move_action_impl.h"
#include "nubo/robot_platforms/corvanta_action_factory.h"
#include "nubo/robot_platforms/corvanta_sweep_action_impl.h"
#include "tcp_client_test_support.h"

namespace {

using nubo::actions::detail::MoveActionImpl;
using nubo::actions::detail::SweepMoveActionImpl;
using nubo::core::ActionStatus;
using nubo::core::Location;
using nubo::features::location_provider::BitmapMap;
using nubo::features::location_provider::Map;
using nubo::features::location_provider::MapType;
using nubo::features::location_provider::MapTypeBitmap8Bit;
using nubo::features::location_provider::MapTypePoints;
using nubo::features::motion_planner::Path;
using nubo::robot_platforms::detail::CorvantaAsyncClient;
using nubo::robot_platforms::detail::CorvantaMoveActionImpl;
using nubo::robot_platforms::detail::CorvantaRequestTiming;
using nubo::robot_platforms::detail::CorvantaSweepActionImpl;
using nubo::system::util::Void;
using nubo::testing::CompletionThread;
using nubo::testing::jsonOf;
using nubo::testing::RecordedCall;
using nubo::testing::RecordingTransport;
using nubo::testing::Reply;
using nubo::testing::RequestRow;

typedef SweepMoveActionImpl::Rectangle Rectangle;

// The rows spell this id out as "[42]" in their expected arguments, so the two have to change
// together.
const unsigned int kId = 42;

// Creates a new path at every call. A row that compares implementations by pointer must therefore
// use one and the same result for its reply and its check.
Path aPath() {
  return Path(std::vector<Location>{Location(1.0, 2.0, 0.0), Location(3.0, 4.0, 0.0)});
}

// ---- The move action's requests, on the move and on the sweep action --------

std::vector<RequestRow<MoveActionImpl> > moveRows() {
  // Taken once and copied into the lambdas; the copies share one implementation, which the pointer
  // comparisons rely on.
  const Path path = aPath();
  // The negative run time and the free-form stage text must come back as they are. waitUntilDone
  // appears here with a status that is final at once, so that it fits the pattern of one request
  // per row.
  return nubo::testing::numberRows<MoveActionImpl>({
      {"getStatus", "asyncGetStatus", jsonOf("[42]"),
       Reply::success(nubo::core::ActionStatusPaused),
       [](MoveActionImpl& a) { EXPECT_EQ(nubo::core::ActionStatusPaused, a.getStatus()); }},
      {"getStage", "asyncGetStage", jsonOf("[42]"), Reply::success(std::string("SWEEP_BEGIN")),
       [](MoveActionImpl& a) { EXPECT_EQ("SWEEP_BEGIN", a.getStage()); }},
      {"cancel", "asyncCancel", jsonOf("[42]"), Reply::success(),
       [](MoveActionImpl& a) { a.cancel(); }},
      // A final status at once: one request, no pause.
      {"waitUntilDone", "asyncGetStatus", jsonOf("[42]"),
       Reply::success(nubo::core::ActionStatusStopped),
       [](MoveActionImpl& a) { EXPECT_EQ(nubo::core::ActionStatusStopped, a.waitUntilDone()); }},
      {"getReason", "asyncGetActionReason", jsonOf("[42]"), Reply::success(std::string("blocked")),
       [](MoveActionImpl& a) { EXPECT_EQ("blocked", a.getReason()); }},
      {"getRemainingPath", "asyncGetRemainingPath", jsonOf("[42]"), Reply::success(path),
       [path](MoveActionImpl& a) { EXPECT_EQ(path.getImpl(), a.getRemainingPath().getImpl()); }},
      {"getRemainingMilestones", "asyncGetRemainingMilestones", jsonOf("[42]"),
       Reply::success(path),
       [path](MoveActionImpl& a) {
         EXPECT_EQ(path.getImpl(), a.getRemainingMilestones().getImpl());
       }},
      {"getRunTime", "asyncGetRunTime", jsonOf("[42]"), Reply::success(-77),
       [](MoveActionImpl& a) { EXPECT_EQ(-77, a.getRunTime()); }},
  });
}

enum class ActionClass { Move, Sweep };

// A row of the table tied to the action class it runs on, under a name that is unique across both
// classes.
struct MoveActionParam {
  RequestRow<MoveActionImpl> row;
  ActionClass subject;
  std::string name;
};

// Lets GoogleTest show the name instead of the bytes of the struct.
void PrintTo(const MoveActionParam& p, std::ostream* os) { *os << p.name; }

// Repeats the move action's rows for both classes, since a sweep action has to answer them in the
// same way. The prefix separates the names, as in "MoveAction_cancel" and "SweepAction_cancel".
std::vector<MoveActionParam> moveParams() {
  std::vector<MoveActionParam> params;
  for (const ActionClass subject : {ActionClass::Move, ActionClass::Sweep}) {
    for (const RequestRow<MoveActionImpl>& row : moveRows()) {
      params.push_back(
          {row, subject,
           (subject == ActionClass::Move ? "MoveAction_" : "SweepAction_") + row.name});
    }
  }
  return params;
}

class MoveActionRequestTest : public ::testing::TestWithParam<MoveActionParam> {};

TEST_P(MoveActionRequestTest, OneRequestByIdAndItsOutcome) {
  const ActionClass subject = GetParam().subject;
  // The helper passes in client and timing, and the lambda adds the id and the name. Its stated
  // return type brings the two classes to their common interface.
  nubo::testing::runRequestRow<MoveActionImpl>(
      GetParam().row,
      [subject](const boost::shared_ptr<CorvantaAsyncClient>& client,
                const CorvantaRequestTiming& timing) -> boost::shared_ptr<MoveActionImpl> {
        if (subject == ActionClass::Move) {
          return boost::make_shared<CorvantaMoveActionImpl>(client, kId, "MoveAction", timing);
        }
        return boost::make_shared<CorvantaSweepActionImpl>(client, kId, "SweepAction", timing);
      });
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, MoveActionRequestTest, ::testing::ValuesIn(moveParams()),
                         [](const ::testing::TestParamInfo<MoveActionParam>& info) {
                           return info.param.name;
                         });

// ---- The sweep action's own requests ----------------------------------------

std::vector<RequestRow<SweepMoveActionImpl> > sweepRows() {
  BitmapMap sweepMap = BitmapMap::createMap();
  // The general handle shares the bitmap map's implementation, so the pointer comparison in the
  // map rows holds for either handle.
  const Map map = sweepMap;
  // The two map queries differ from the others in that they send no action id. They pass the map
  // type as a number, 1 for points and 0 for the bitmap, then the area where there is one, and the
  // kind at the end.
  return nubo::testing::numberRows<SweepMoveActionImpl>({
      {"pause", "asyncPause", jsonOf("[42]"), Reply::success(),
       [](SweepMoveActionImpl& a) { a.pause(); }},
      {"resume", "asyncResume", jsonOf("[42]"), Reply::success(),
       [](SweepMoveActionImpl& a) { a.resume(); }},
      // Always the sweep map (kind 10), whatever the map type.
      {"getSweepMapOfPoints", "asyncGetMap",
       jsonOf(R"([1, {"x": 0.5, "y": 1.0, "width": 2.0, "height": 3.5}, 10])"), Reply::success(map),
       [map](SweepMoveActionImpl& a) {
         EXPECT_EQ(map.getImpl(),
                   a.getSweepMap(MapTypePoints, Rectangle(0.5f, 1.0f, 2.0f, 3.5f)).getImpl());
       }},
      {"getSweepMapOfBitmap", "asyncGetMap",
       jsonOf(R"([0, {"x": 0.0, "y": 0.0, "width": 0.0, "height": 0.0}, 10])"), Reply::success(map),
       [map](SweepMoveActionImpl& a) {
         // A default rectangle is sent with four zeros and is not left out.
         EXPECT_EQ(map.getImpl(), a.getSweepMap(MapTypeBitmap8Bit, Rectangle()).getImpl());
       }},
      {"getSweepMapArea", "asyncGetKnownArea", jsonOf("[1, 10]"),
       Reply::success(Rectangle(1.0f, 2.0f, 3.0f, 4.0f)),
       [](SweepMoveActionImpl& a) {
         // The first and the last number are enough to notice a rectangle whose fields were
         // shifted or reordered.
         const Rectangle area = a.getSweepMapArea(MapTypePoints);
         EXPECT_EQ(1.0f, area.x());
         EXPECT_EQ(4.0f, area.height());
       }},
      {"getSweepTime", "asyncGetSweepTimeById", jsonOf("[42]"), Reply::success(3600),
       [](SweepMoveActionImpl& a) { EXPECT_EQ(3600, a.getSweepTime()); }},
      {"getSweepArea", "asyncGetSweepAreaById", jsonOf("[42]"), Reply::success(12.5f),
       [](SweepMoveActionImpl& a) { EXPECT_EQ(12.5f, a.getSweepArea()); }},
  });
}

class SweepActionRequestTest : public ::testing::TestWithParam<RequestRow<SweepMoveActionImpl> > {};

TEST_P(SweepActionRequestTest, OneRequestByIdAndItsOutcome) {
  nubo::testing::runRequestRow<SweepMoveActionImpl>(
      GetParam(),
      [](const boost::shared_ptr<CorvantaAsyncClient>& client,
         const CorvantaRequestTiming& timing) -> boost::shared_ptr<SweepMoveActionImpl> {
        // The name has no influence on the requests; the class and the id determine them.
        return boost::make_shared<CorvantaSweepActionImpl>(client, kId, "SweepSpotAction", timing);
      });
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, SweepActionRequestTest, ::testing::ValuesIn(sweepRows()),
                         nubo::testing::RowName());

// ---- Answers without a request ----------------------------------------------

TEST(RemoteActionTest, LocalAnswersSendNothing) {
  const auto transport = boost::make_shared<RecordingTransport>();
  CorvantaMoveActionImpl move(transport, kId, "RotateAction");
  CorvantaSweepActionImpl sweep(transport, kId, "SweepAction");
  for (MoveActionImpl* action : std::vector<MoveActionImpl*>{&move, &sweep}) {
    // The progress is a constant answer of the action itself, not something obtained from the
    // robot.
    EXPECT_EQ(0.0, action->getProgress());
    EXPECT_FALSE(action->isEmpty());
    EXPECT_EQ(42, action->getActionId());
  }
  EXPECT_EQ("RotateAction", move.getActionName());
  EXPECT_EQ("SweepAction", sweep.getActionName());
  // Only the bitmap type is listed, although getSweepMap passes on a request for points as well,
  // as the rows above show.
  EXPECT_EQ(std::vector<MapType>{MapTypeBitmap8Bit}, sweep.getAvailableSweepMaps());
  // Placed at the end so that it covers the constructors and the queries above together.
  EXPECT_TRUE(transport->calls().empty());
}

// An action with id 0 is empty, yet asks the robot about id 0.
TEST(RemoteActionTest, IdZeroIsEmptyButStillAsks) {
  const auto transport = boost::make_shared<RecordingTransport>();
  transport->setReply("asyncGetRunTime", 5);
  CorvantaMoveActionImpl action(transport, 0, "MoveAction");
  EXPECT_TRUE(action.isEmpty());
  EXPECT_EQ(5, action.getRunTime());
  // There is no shortcut for the empty action: the request is made and really carries 0.
  EXPECT_EQ(0u, transport->lastCall("asyncGetRunTime").value<unsigned int>(0));
}

// ---- waitUntilDone -----------------------------------------------------------

// Answers the status requests in turn from a list; each answer is a status or
// a failure code.
class StatusScript {
public:
  explicit StatusScript(std::vector<Reply> replies) : replies_(std::move(replies)) {}

  // Moves the script into state that the transport's lambda co-owns. The lambda does not refer to
  // this object, so it stays valid if the script goes away before the transport.
  void install(RecordingTransport& transport) {
    const auto self = shared_;
    self->replies = replies_;
    transport.setScript("asyncGetStatus", [self](const RecordedCall&) {
      // Requests and times() may come from different threads, and both touch the shared state.
      std::lock_guard<std::mutex> lock(self->mutex);
      self->times.push_back(std::chrono::steady_clock::now());
      // Past the end the last reply is repeated: with four replies the fifth request computes
      // min(4, 3) = 3. A wait that polls too often thus shows up as a wrong count instead of an
      // index out of range. The list must hold at least one reply, because size() - 1 would wrap
      // around for an empty one.
      const std::size_t i = std::min(self->next++, self->replies.size() - 1);
      return self->replies[i];
    });
  }
  // Returns a copy made under the lock, so the caller can go through it without holding anything.
  std::vector<std::chrono::steady_clock::time_point> times() const {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->times;
  }

private:
  // What the installed lambda and this object have in common; the mutex guards the other members
  // once the script is installed.
  struct Shared {
    std::mutex mutex;
    std::vector<Reply> replies;
    std::size_t next = 0;
    std::vector<std::chrono::steady_clock::time_point> times;
  };
  std::vector<Reply> replies_;
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

Reply status(ActionStatus s) { return Reply::success(s); }

// One millisecond between two polls keeps the tests quick, and the long time-out keeps a slow
// machine from ending a wait early.
const CorvantaRequestTiming kQuickPolling(30000, boost::chrono::milliseconds(1));

// The number of requests is checked besides the final status. Since the script repeats its last
// reply, one poll too many would still return the right status and only the count would tell.
struct WaitCase {
  const char* name;
  std::vector<Reply> replies;
  ActionStatus ends;
  std::size_t requests;
};

TEST(WaitUntilDoneTest, PollsUntilAFinalStatus) {
  using namespace nubo::core;
  // Waiting, running and paused must all keep the loop going; finished, stopped and error must end
  // it. The long run of pauses shows that there is no limit on repeated paused answers at this
  // length.
  const std::vector<WaitCase> cases = {
      {"running, paused, running, stopped",
       {status(ActionStatusRunning), status(ActionStatusPaused), status(ActionStatusRunning),
        status(ActionStatusStopped)},
       ActionStatusStopped,
       4},
      {"waiting, waiting, finished",
       {status(ActionStatusWaitingForStart), status(ActionStatusWaitingForStart),
        status(ActionStatusFinished)},
       ActionStatusFinished,
       3},
      {"error at once", {status(ActionStatusError)}, ActionStatusError, 1},
      {"paused for long, then finished",
       {status(ActionStatusPaused), status(ActionStatusPaused), status(ActionStatusPaused),
        status(ActionStatusPaused), status(ActionStatusPaused), status(ActionStatusFinished)},
       ActionStatusFinished,
       6},
  };
  for (const WaitCase& c : cases) {
    for (const bool sweepAction : {false, true}) {
      // Names the case and the class in a failure message, since all combinations run inside one
      // test.
      SCOPED_TRACE(std::string(c.name) + (sweepAction ? " (sweep action)" : " (move action)"));
      const auto transport = boost::make_shared<RecordingTransport>();
      StatusScript script(c.replies);
      script.install(*transport);
      CorvantaMoveActionImpl move(transport, kId, "MoveAction", kQuickPolling);
      CorvantaSweepActionImpl sweep(transport, kId, "SweepAction", kQuickPolling);
      // The cast gives both branches of the conditional the interface type; the object that is not
      // chosen sends nothing, so the count below belongs to the chosen one alone.
      MoveActionImpl& action = sweepAction ? static_cast<MoveActionImpl&>(sweep) : move;
      EXPECT_EQ(c.ends, action.waitUntilDone());
      // Counts requests of any operation, so a stray query besides the status would fail here too.
      EXPECT_EQ(c.requests, transport->calls().size());
      for (const RecordedCall& call : transport->calls()) {
        EXPECT_EQ("asyncGetStatus", call.operation);
        EXPECT_EQ(kId, call.value<unsigned int>(0));
      }
    }
  }
}

// A failed status request ends the wait with its exception; nothing more is
// asked.
TEST(WaitUntilDoneTest, FailedRequestEndsTheWait) {
  using namespace nubo::core;
  const auto transport = boost::make_shared<RecordingTransport>();
  // Value 3 in the library's own error category is the code that must surface as
  // ConnectionLostException.
  StatusScript script({status(ActionStatusRunning), status(ActionStatusPaused),
                       Reply::failure(boost::system::error_code(
                           3, nubo::robot_platforms::corvanta::error_category()))});
  script.install(*transport);
  CorvantaMoveActionImpl action(transport, kId, "MoveAction", kQuickPolling);
  nubo::testing::expectPlatformException([&] { action.waitUntilDone(); }, "ConnectionLostException",
                                         "connection lost");
  // Two answers that keep the loop going plus the failed one: 3 requests. A fourth would mean that
  // the loop retried after the failure.
  EXPECT_EQ(3u, transport->calls().size());
}

// An unanswered status request ends the wait with the time-out.
TEST(WaitUntilDoneTest, UnansweredRequestEndsTheWait) {
  const auto transport = boost::make_shared<RecordingTransport>();
  const auto late = std::make_shared<nubo::testing::Gate>();
  // Answers on a worker thread, because holding the gate closed on the calling thread would block
  // the wait itself before its time-out could run.
  transport->setScript(
      "asyncGetStatus",
      [late](const RecordedCall&) {
        late->wait();
        return status(nubo::core::ActionStatusRunning);
      },
      CompletionThread::Worker);
  CorvantaMoveActionImpl action(transport, kId, "MoveAction",
                                CorvantaRequestTiming(20, boost::chrono::milliseconds(1)));
  nubo::testing::expectPlatformException([&] { action.waitUntilDone(); },
                                         "ConnectionTimeOutException", "connection timeout");
  // Lets the delayed answer through only after the time-out was seen. Waiting for idle then makes
  // the count below final and keeps the worker from using the transport after the test.
  late->open();
  EXPECT_TRUE(transport->waitUntilIdle());
  EXPECT_EQ(1u, transport->calls().size());
}

// A robot that keeps answering "waiting for start" never ends the loop; an
// interruption of the waiting thread does, both in the pause between two
// requests and while a request is outstanding.
TEST(WaitUntilDoneTest, InterruptionEndsAWaitThatNeverEnds) {
  // The two rounds stop the thread at different places: blocked until an answer arrives, or
  // sleeping between two polls.
  for (const bool duringRequest : {false, true}) {
    SCOPED_TRACE(duringRequest ? "during a request" : "during the pause");
    const auto transport = boost::make_shared<RecordingTransport>();
    const auto late = std::make_shared<nubo::testing::Gate>();
    if (duringRequest) {
      transport->setScript(
          "asyncGetStatus",
          [late](const RecordedCall&) {
            late->wait();
            return status(nubo::core::ActionStatusWaitingForStart);
          },
          CompletionThread::Worker);
    } else {
      transport->setReply("asyncGetStatus", nubo::core::ActionStatusWaitingForStart);
    }
    // Pauses and requests far longer than the test may take.
    const auto action = boost::make_shared<CorvantaMoveActionImpl>(
        transport, kId, "MoveAction", CorvantaRequestTiming(600000, boost::chrono::minutes(10)));
    // Opened only in the handler for the interruption, so it separates that way out from a normal
    // return of waitUntilDone.
    const auto interrupted = std::make_shared<nubo::testing::Gate>();
    // Captures shared pointers by value: the thread may have to be detached below and would then
    // outlive this round of the loop.
    boost::thread waiter([action, interrupted] {
      try {
        action->waitUntilDone();
      } catch (const boost::thread_interrupted&) {
        interrupted->open();
      }
    });
    // The interruption must not come before the first request. Boost keeps it pending until the
    // next interruption point, and the thread could then leave without having asked anything,
    // which the count of 1 below would report.
    ASSERT_TRUE(
        nubo::testing::waitUntil([&] { return transport->callCount("asyncGetStatus") > 0; }));
    waiter.interrupt();
    // The limit is far shorter than the ten-minute pause, so a join in time can only come from the
    // interruption.
    EXPECT_TRUE(waiter.try_join_for(boost::chrono::seconds(30)));
    EXPECT_TRUE(interrupted->isOpen());
    // The interrupted wait must not send another request on its way out.
    EXPECT_EQ(1u, transport->calls().size());
    // Releases the worker in the round with an outstanding request; in the other round no one
    // waits on this gate.
    late->open();
    EXPECT_TRUE(transport->waitUntilIdle());
    // Still joinable only if the join above ran out of time. Detaching then lets the test report
    // the failure without waiting for the thread.
    if (waiter.joinable()) waiter.detach();
  }
}

// The library's own pacing: one second between two status requests. The one
// test here that takes real seconds (three).
TEST(WaitUntilDoneTest, WaitsOneSecondBetweenRequestsByDefault) {
  using namespace nubo::core;
  const auto transport = boost::make_shared<RecordingTransport>();
  StatusScript script({status(ActionStatusRunning), status(ActionStatusPaused),
                       status(ActionStatusRunning), status(ActionStatusStopped)});
  script.install(*transport);
  // Built without a timing argument, which is what puts the default pause to the test.
  CorvantaMoveActionImpl action(transport, kId, "MoveAction");
  EXPECT_EQ(ActionStatusStopped, action.waitUntilDone());
  const auto times = script.times();
  // Four requests have three gaps between them, hence the three seconds.
  ASSERT_EQ(4u, times.size());
  for (std::size_t i = 1; i < times.size(); ++i) {
    // Only a lower bound: the times are taken as requests arrive, so a gap contains the pause plus
    // whatever time the machine needs.
    EXPECT_GE(times[i] - times[i - 1], std::chrono::milliseconds(1000)) << i;
  }
}

// ---- Over the controller's TCP client ----------------------------------------

class RemoteActionOverTcpTest : public nubo::testing::ConnectedClientTest {};

TEST_F(RemoteActionOverTcpTest, QueriesByIdFailuresAndTimeOut) {
  using nubo::robot_platforms::detail::CorvantaActionFactory;
  using nubo::robot_platforms::detail::objects::MoveActionInfo;
  // Type 5 makes the factory build a sweep action, although the handle it returns is a general
  // one; the cast that follows depends on that.
  nubo::actions::MoveAction action =
      CorvantaActionFactory::constructAction(client, MoveActionInfo(0, 77, "", 5));
  nubo::actions::SweepMoveAction sweep =
      nubo::core::detail::action_caster<nubo::actions::SweepMoveAction>::cast(action);
  // Ends the test here if the narrowing failed, since the calls below need an implementation.
  ASSERT_TRUE(sweep.getImpl());

  int statusCalls = 0;
  fake.respond("actionstatus", [&statusCalls](const Json::Value& request) {
    // The counter rises after the comparison, so requests one and two get code 1 (running) and
    // later ones code 2 (finished).
    return nubo::testing::FakeReply::result(
        request, jsonOf(statusCalls++ < 2 ? R"({"code": 1})" : R"({"code": 2})"));
  });
  fake.answer("actionstage", Json::Value("SWEEP_SWEEPING"));
  fake.answer("pauseaction", jsonOf(R"({"code": 0, "codestr": "done"})"));
  // The controller describes an area by its corners while the library uses origin and size: the
  // height becomes 4.0 - (-2.0) = 6.0.
  fake.answer("getknownarea",
              jsonOf(R"({"min_x": -1.0, "min_y": -2.0, "max_x": 3.0, "max_y": 4.0})"));
  fake.answer("cancelaction", jsonOf(R"({"code": 0, "codestr": "invalid_arguments"})"));

  // Uses up the first of the two running answers; the wait at the end of the test gets the second.
  EXPECT_EQ(nubo::core::ActionStatusRunning, sweep.getStatus());
  EXPECT_EQ("SWEEP_SWEEPING", sweep.getStage());
  sweep.pause();
  const Rectangle area = sweep.getSweepMapArea(MapTypeBitmap8Bit);
  EXPECT_EQ(-1.0f, area.x());
  EXPECT_EQ(6.0f, area.height());
  // Has to precede the wait below, which adds further status requests to the single one expected
  // here.
  for (const char* command : {"actionstatus", "actionstage", "pauseaction"}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(Json::Value(77), nubo::testing::onlyArgumentsOf(fake, command)["id"]);
  }
  // Over the wire, too, the area request names the sweep map by its kind and not by the action's
  // id.
  EXPECT_EQ(Json::Value(10), nubo::testing::onlyArgumentsOf(fake, "getknownarea")["kind"]);
  nubo::testing::expectPlatformException([&] { sweep.cancel(); }, "InvalidArgumentsException",
                                         "invalid arguments");

  // Waiting for the end over the wire: running once more, then finished.
  CorvantaSweepActionImpl quick(client, 77, "SweepSpotAction", kQuickPolling);
  // The same action seen through a second object: it needs the id alone, since the state is kept
  // by the controller.
  EXPECT_EQ(nubo::core::ActionStatusFinished, quick.waitUntilDone());
  // One request from getStatus above and two from the wait, running and then finished.
  EXPECT_EQ(3u, nubo::testing::requestsOf(fake, "actionstatus").size());

  // No answer is set up for the sweep time, so the short timing has to end this call.
  CorvantaSweepActionImpl impatient(client, 77, "SweepSpotAction", nubo::testing::shortTiming());
  nubo::testing::expectPlatformException([&] { impatient.getSweepTime(); },
                                         "ConnectionTimeOutException", "connection timeout");
  // The request was sent once and was not repeated after the time-out.
  EXPECT_EQ(1u, nubo::testing::requestsOf(fake, "getsweeptimebyid").size());
}

}  // namespace
