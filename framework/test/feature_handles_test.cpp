/*
 * Checks that the feature handles pass each call to their implementation with the arguments
 * unchanged and bring its answer back. Fakes behind the handles write every call down as text and
 * keep the text of the answer. Tables of rows pair the expected call text with a lambda that makes
 * the call through a handle, and the same tables serve for working handles and for those that must
 * refuse. Further tests cover the identity of features, casts between handles, and which moveBy
 * calls compile.
 */
#include <cstdint>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>
#include <gtest/gtest.h>

#include "core/action.h"
#include "core/direction.h"
#include "core/exceptions.h"
#include "core/feature.h"
#include "core/line.h"
#include "core/location.h"
#include "core/pose.h"
#include "core/rotation.h"
#include "features/actions/move_action.h"
#include "features/actions/sweep_move_action.h"
#include "features/artifact_provider/artifact_provider.h"
#include "features/location_provider/bitmap_map.h"
#include "features/location_provider/location_provider.h"
#include "features/motion_planner/motion_planner.h"
#include "features/motion_planner/sweep_motion_planner.h"
#include "handle_forwarding.h"

namespace {

using nubo::actions::MoveAction;
using nubo::actions::SweepMoveAction;
using nubo::core::Direction;
using nubo::core::Feature;
using nubo::core::Line;
using nubo::core::Location;
using nubo::core::Point;
using nubo::core::Pose;
using nubo::core::Rotation;
using nubo::core::detail::feature_caster;
using nubo::features::ArtifactProvider;
using nubo::features::LocationProvider;
using nubo::features::MotionPlanner;
using nubo::features::Region;
using nubo::features::SweepMotionPlanner;
using nubo::features::detail::ArtifactProviderImpl;
using nubo::features::detail::LocationProviderImpl;
using nubo::features::detail::MotionPlannerImpl;
using nubo::features::detail::SweepMotionPlannerImpl;
using nubo::testing::expectForwarding;
using nubo::testing::expectRefused;
using nubo::testing::Row;

namespace ap = nubo::features::artifact_provider;
namespace lp = nubo::features::location_provider;
namespace mp = nubo::features::motion_planner;

// The short name for the area type that the location and motion interfaces share.
typedef LocationProviderImpl::Rectangle Rectangle;

// Text forms of the values that cross the handles: a call reaching a fake is
// recorded as "op(arg,...)", and a handle's result is compared with the text
// of the value that the fake handed back. Handles (maps, paths, actions) are
// shown by the address of their implementation, so a result that is not the
// very object the fake returned shows up.

std::string text(bool v) { return v ? "true" : "false"; }
std::string text(int v) { return std::to_string(v); }
// The suffix keeps unsigned values apart from signed ones: 5u is written as "5u", and an int 5 as
// "5".
std::string text(unsigned int v) { return std::to_string(v) + "u"; }
std::string text(float v) {
  std::ostringstream out;
  // Nine significant digits are enough to tell any two different float values apart; with the
  // default of six, close values could look equal.
  out.precision(9);
  out << v << "f";
  return out.str();
}
// The quotes make an empty string visible.
std::string text(const std::string& v) { return "'" + v + "'"; }
// Taken for enum types only. Without it an unscoped enum would be promoted and written by the int
// overload; the "#" keeps an enum argument from looking like a plain number.
template <class E, class = typename std::enable_if<std::is_enum<E>::value>::type>
std::string text(E v) {
  return "#" + std::to_string(static_cast<long long>(v));
}
// Two handles give the same text only when they refer to the same implementation object.
std::string address(const void* p) {
  std::ostringstream out;
  out << p;
  return out.str();
}
// Location(1, 2, 3) becomes "(1 2 3)".
std::string text(const Location& v) {
  std::ostringstream out;
  out << "(" << v.x() << " " << v.y() << " " << v.z() << ")";
  return out.str();
}
std::string text(const Rotation& v) {
  std::ostringstream out;
  out << "rot(" << v.yaw() << " " << v.pitch() << " " << v.roll() << ")";
  return out.str();
}
// Built from the two parts, so a pose at (1, 2, 3) with a yaw of 0.25 reads "pose(1 2 3)rot(0.25 0
// 0)".
std::string text(const Pose& v) { return "pose" + text(v.location()) + text(v.rotation()); }
// The direction is an enum, so it appears in the "#" form.
std::string text(const Direction& v) { return "dir" + text(v.direction()); }
std::string text(const Rectangle& v) {
  return "rect(" + text(v.x()) + " " + text(v.y()) + " " + text(v.width()) + " " +
         text(v.height()) + ")";
}
std::string text(const Point& v) { return "pt(" + text(v.x()) + " " + text(v.y()) + ")"; }
std::string text(const Line& v) {
  return "line(" + text(v.startP()) + text(v.endP()) + text(v.id()) + ")";
}
// The address stands for the map; its content is not compared.
std::string text(const lp::Map& v) { return "map@" + address(v.getImpl().get()); }
std::string text(const lp::PointPDF& v) {
  return "pdf(" + text(v.id) + text(v.location) + text(v.circularErrorProbability) + ")";
}
std::string text(const lp::AuxLocalizationStatus& v) {
  return "aux(" + text(v.source) + text(v.enableMapUpdate) + text(v.isSupported) +
         text(v.secondsSinceLastReport) + ")";
}
// An option that is not set is written as "-", which keeps it apart from one set to 0. The cast
// selects the float overload, so a ratio of 0.5 reads "0.5f".
std::string text(const mp::MoveOptions& v) {
  return "opts(" + text(v.flags) + " " + (v.speed_ratio ? text(float(*v.speed_ratio)) : "-") + ")";
}
// Both fields are optional and follow the same rule; with neither set the text is "recover(- -)".
std::string text(const mp::RecoverLocalizationOptions& v) {
  return "recover(" + (v.max_recover_time ? text(*v.max_recover_time) : "-") + " " +
         (v.recover_movement_type ? text(*v.recover_movement_type) : "-") + ")";
}
// Shows both the identity of the path and its points, so a copy with equal points but another
// implementation still differs.
std::string text(const mp::Path& v) {
  std::string points;
  for (const Location& l : v.getPoints()) {
    points += text(l);
  }
  return "path@" + address(v.getImpl().get()) + points;
}
// Writes the corners in their order along with the other fields, so a changed or moved corner
// shows up.
std::string text(const Region& v) {
  std::string corners;
  for (const Region::Vector2f& c : v.points) {
    corners += text(c.x()) + " " + text(c.y()) + ";";
  }
  return "region(" + text(v.id) + text(v.label) + corners + text(v.rad) + text(v.type) +
         text(v.number) + ")";
}
std::string text(const nubo::core::Action& v) { return "action@" + address(v.getImpl().get()); }
// Ends every element with ";", so {3u, 4u} becomes "[3u;4u;]" and an empty list "[]". It must
// stand after the overloads for the element types: for a type from another namespace, such as
// Region, an overload declared later in this one would not be found.
template <class T>
std::string text(const std::vector<T>& v) {
  std::string out = "[";
  for (const T& e : v) {
    out += text(e) + ";";
  }
  return out + "]";
}

// Builds the text by which calls are compared, for example "getRobotTrack(-7)" or "moveTo([(1 2
// 0);(3 4 0);],true,false)". The fakes and the rows both use it, so the two sides cannot differ in
// format.
template <class... A>
std::string call(const std::string& op, const A&... args) {
  std::string out;
  ((out += "," + text(args)), ...);
  // Every argument was added with a comma in front, and the first comma is cut off here. The test
  // for empty is needed because substr(1) on an empty string throws.
  return op + "(" + (out.empty() ? out : out.substr(1)) + ")";
}

// The fakes record calls and answers in the text forms above.
class Recorder : public nubo::testing::RecordingFake {
protected:
  // The recording operations of the fakes call this first, before they make their answer, so the
  // arguments are written down as they arrived.
  template <class... A>
  void record(const std::string& op, const A&... args) {
    recordCall(call(op, args...));
  }
  // Notes the text of the value and returns the value itself, so what comes out of the handle can
  // be compared with what the fake gave.
  template <class R>
  R give(const R& value) {
    answer = text(value);
    return value;
  }
  // The answers are derived from serial, so they change as it does; a quarter has an exact float
  // form, as in 3.25 for a serial of 3.
  float aFloat() const { return static_cast<float>(serial) + 0.25f; }
  // The opposite signs make swapped coordinates visible: a serial of 2 gives "(2 -2 0.5)".
  Location aLocation() const { return Location(serial, -serial, 0.5); }
  Rectangle aRectangle() const { return Rectangle(float(serial), 1.5f, 2.0f, 3.0f); }
  // A path of one point, which is enough because its text also carries the address.
  mp::Path aPath() const { return mp::Path(std::vector<Location>{aLocation()}); }
};

// A sweep action that does nothing, only so that the motion fakes can hand
// back actions of both kinds.
class IdleSweepAction : public nubo::actions::detail::SweepMoveActionImpl {
public:
  nubo::core::ActionStatus getStatus() override { return nubo::core::ActionStatusRunning; }
  std::string getStage() override { return ""; }
  double getProgress() override { return 0; }
  void cancel() override {}
  // Returns at once, so nothing that waits for this action can block.
  nubo::core::ActionStatus waitUntilDone() override { return nubo::core::ActionStatusFinished; }
  bool isEmpty() override { return false; }
  std::int32_t getActionId() override { return 0; }
  std::string getActionName() override { return ""; }
  std::string getReason() override { return ""; }
  mp::Path getRemainingPath() override { return mp::Path(); }
  mp::Path getRemainingMilestones() override { return mp::Path(); }
  std::int32_t getRunTime() override { return 0; }
  void pause() override {}
  void resume() override {}
  std::vector<lp::MapType> getAvailableSweepMaps() override { return {}; }
  lp::Map getSweepMap(lp::MapType, Rectangle) override { return lp::Map(); }
  Rectangle getSweepMapArea(lp::MapType) override { return Rectangle(); }
  std::int32_t getSweepTime() override { return 0; }
  float getSweepArea() override { return 0; }
};

class RecordingLocationProvider : public LocationProviderImpl, public Recorder {
public:
  // Neither this nor finalize() is recorded, so setting up or closing a fake leaves no trace among
  // the calls.
  bool initialize() override { return true; }
  bool finalize() override { return true; }

  std::vector<lp::MapType> getAvailableMaps() override {
    record("getAvailableMaps");
    // Between one and three entries, depending on serial: 4 % 3 + 1 makes two. The length of the
    // list is thus part of what the handle has to bring back.
    return give(std::vector<lp::MapType>(serial % 3 + 1, lp::MapTypePoints));
  }
  lp::Map getMap(lp::MapType type, Rectangle area, lp::MapKind kind) override {
    record("getMap", type, area, kind);
    // A new map for each call, so its address identifies this very answer.
    return give(lp::Map(lp::BitmapMap::createMap()));
  }
  bool setMap(const lp::Map& map, lp::MapType type, lp::MapKind kind, bool partially) override {
    record("setMap", map, type, kind, partially);
    return give(aBool());
  }
  bool setMapAndPose(const Pose& pose, const lp::Map& map, const lp::MapType& type,
                     const lp::MapKind& kind, bool partially) override {
    // The arguments are recorded in the order of the signature, which is also the order that the
    // matching row expects.
    record("setMapAndPose", pose, map, type, kind, partially);
    return give(aBool());
  }
  Rectangle getKnownArea(lp::MapType type, lp::MapKind kind) override {
    record("getKnownArea", type, kind);
    return give(aRectangle());
  }
  bool clearMap(lp::MapKind kind) override {
    record("clearMap", kind);
    return give(aBool());
  }
  Location getLocation() override {
    record("getLocation");
    return give(aLocation());
  }
  Pose getPose() override {
    record("getPose");
    return give(Pose(aLocation(), Rotation(0.5, 0, -0.5)));
  }
  bool setPose(const Pose& pose) override {
    record("setPose", pose);
    return give(aBool());
  }
  bool getMapLocalization() override {
    record("getMapLocalization");
    return give(aBool());
  }
  bool setMapLocalization(bool on) override {
    record("setMapLocalization", on);
    return give(aBool());
  }
  bool getMapUpdate(lp::MapKind kind) override {
    record("getMapUpdate", kind);
    return give(aBool());
  }
  bool setMapUpdate(bool on, lp::MapKind kind) override {
    record("setMapUpdate", on, kind);
    return give(aBool());
  }
  std::int32_t getLocalizationQuality() override {
    record("getLocalizationQuality");
    return give(anInt());
  }
  lp::PointPDF getAuxLocation() override {
    record("getAuxLocation");
    // The fields set here follow serial, so the answer does not stay the same from call to call as
    // serial moves on.
    lp::PointPDF point;
    point.id = static_cast<unsigned int>(serial);
    point.location = aLocation();
    point.circularErrorProbability = aFloat();
    return give(point);
  }
  // Writes a home pose on every other call, as a robot with and without one.
  bool getHomePose(Pose& pose) override {
    // Recorded before the pose is overwritten, so the text shows what the caller passed in.
    record("getHomePose", pose);
    const bool hasHome = aBool();
    if (hasHome) {
      pose = Pose(aLocation(), Rotation(1, 2, 3));
    }
    // This operation has two results, the return value and the pose, so the answer is put together
    // by hand instead of by give(). The row for getHomePose joins the two in the same order.
    answer = text(hasHome) + text(pose);
    return hasHome;
  }
  bool setHomePose(Pose pose) override {
    record("setHomePose", pose);
    return give(aBool());
  }
  lp::AuxLocalizationStatus getAuxLocalizationStatus(lp::AuxLocalizationSource source) override {
    record("getAuxLocalizationStatus", source);
    lp::AuxLocalizationStatus status;
    // The source from the call is sent back, so the answer also depends on the argument.
    status.source = source;
    status.isSupported = aBool();
    status.secondsSinceLastReport = anInt();
    return give(status);
  }
};

class RecordingArtifactProvider : public ArtifactProviderImpl, public Recorder {
public:
  bool initialize() override { return true; }
  bool finalize() override { return true; }

  std::vector<Line> getLines(ap::ArtifactUsage usage) override {
    record("getLines", usage);
    // Four different coordinates, so that swapped points or axes would show; the id changes with
    // the call.
    return give(std::vector<Line>{Line(Point(1, 2), Point(3, 4), anInt())});
  }
  bool addLine(ap::ArtifactUsage usage, const Line& line) override {
    record("addLine", usage, line);
    return give(aBool());
  }
  bool addLines(ap::ArtifactUsage usage, const std::vector<Line>& lines) override {
    record("addLines", usage, lines);
    return give(aBool());
  }
  // The id is unsigned and is recorded with the "u" suffix, so a detour through a signed type
  // could not hide.
  bool removeLineById(ap::ArtifactUsage usage, unsigned int id) override {
    record("removeLineById", usage, id);
    return give(aBool());
  }
  bool clearLines(ap::ArtifactUsage usage) override {
    record("clearLines", usage);
    return give(aBool());
  }
  bool moveLine(ap::ArtifactUsage usage, const Line& line) override {
    record("moveLine", usage, line);
    return give(aBool());
  }
  bool moveLines(ap::ArtifactUsage usage, const std::vector<Line>& lines) override {
    record("moveLines", usage, lines);
    return give(aBool());
  }
};

// The motion operations, over either motion interface.
template <class Interface>
class RecordingMotionPlannerOf : public Interface, public Recorder {
public:
  bool initialize() override { return true; }
  bool finalize() override { return true; }

  // The four moveTo overloads are recorded under one name. The arguments tell them apart: a list
  // stands in brackets and a single location does not, and options begin with "opts(" where the
  // older form has two flags.
  MoveAction moveTo(const std::vector<Location>& locations, bool appending,
                    bool isMilestone) override {
    record("moveTo", locations, appending, isMilestone);
    return give(anAction());
  }
  MoveAction moveTo(const Location& location, bool appending, bool isMilestone) override {
    record("moveTo", location, appending, isMilestone);
    return give(anAction());
  }
  MoveAction moveTo(const std::vector<Location>& locations, const mp::MoveOptions& options,
                    float yaw) override {
    record("moveTo", locations, options, yaw);
    return give(anAction());
  }
  MoveAction moveTo(const Location& location, const mp::MoveOptions& options, float yaw) override {
    record("moveTo", location, options, yaw);
    return give(anAction());
  }
  MoveAction moveBy(const Direction& direction) override {
    record("moveBy", direction);
    return give(anAction());
  }
  MoveAction moveBy(const Direction& direction, const mp::MoveOptions& options) override {
    record("moveBy", direction, options);
    return give(anAction());
  }
  // Recorded as a float, such as "2.5f", while the overloads above it write a direction as "dir#"
  // and its number. A call that landed in the wrong overload would show.
  MoveAction moveBy(float theta, const mp::MoveOptions& options) override {
    record("moveBy", theta, options);
    return give(anAction());
  }
  MoveAction rotateTo(const Rotation& orientation) override {
    record("rotateTo", orientation);
    return give(anAction());
  }
  MoveAction rotateTo(const Rotation& orientation, const mp::MoveOptions& options) override {
    record("rotateTo", orientation, options);
    return give(anAction());
  }
  MoveAction rotate(const Rotation& rotation) override {
    record("rotate", rotation);
    return give(anAction());
  }
  MoveAction rotate(const Rotation& rotation, const mp::MoveOptions& options) override {
    record("rotate", rotation, options);
    return give(anAction());
  }
  MoveAction recoverLocalization(const Rectangle& area,
                                 const mp::RecoverLocalizationOptions& options) override {
    record("recoverLocalization", area, options);
    return give(anAction());
  }
  // Returns an action even though none was started, because only the forwarding matters here.
  MoveAction getCurrentAction() override {
    record("getCurrentAction");
    return give(anAction());
  }
  mp::Path searchPath(const Location& target) override {
    record("searchPath", target);
    return give(aPath());
  }
  // The resource has no text form and is not part of the record; the result is a default one and
  // sets no answer text.
  mp::RemotePathFinderResult searchPathByRemote(const Location& begin, const Location& end,
                                                const mp::RemotePathFinderResource&) override {
    record("searchPathByRemote", begin, end);
    return mp::RemotePathFinderResult();
  }
  bool cancelRemotePathFinder() override {
    record("cancelRemotePathFinder");
    return give(aBool());
  }
  mp::Path getRobotTrack(std::int32_t count) override {
    record("getRobotTrack", count);
    return give(aPath());
  }

protected:
  // A new action for each call, so its address is unique among the living ones. The sweep action
  // sits behind a plain MoveAction here, and aSweep() uses the same class behind a
  // SweepMoveAction.
  static MoveAction anAction() { return MoveAction(boost::make_shared<IdleSweepAction>()); }
};

typedef RecordingMotionPlannerOf<MotionPlannerImpl> RecordingMotionPlanner;

// Adds the sweep operations to the recorded motion operations. One object can thus stand behind a
// MotionPlanner and a SweepMotionPlanner, which the tests on identity and casting rely on.
class RecordingSweepMotionPlanner : public RecordingMotionPlannerOf<SweepMotionPlannerImpl> {
public:
  SweepMoveAction startSweep() override {
    record("startSweep");
    return give(aSweep());
  }
  SweepMoveAction sweepSpot(const Location& location) override {
    record("sweepSpot", location);
    return give(aSweep());
  }
  // Returns the plain kind of action, unlike the operations here that start a sweep.
  MoveAction goHome() override {
    record("goHome");
    return give(anAction());
  }
  float getSweepArea() override {
    record("getSweepArea");
    return give(aFloat());
  }
  // Two lists of the same type follow each other, so only their order in the record tells ids from
  // numbers.
  SweepMoveAction startRegionSweep(const std::vector<unsigned int>& ids,
                                   const std::vector<unsigned int>& numbers) override {
    record("startRegionSweep", ids, numbers);
    return give(aSweep());
  }
  void insertRegion(const Region& region) override {
    record("insertRegion", region);
    // Takes the place of give() in operations without a result; the rows turn such calls into an
    // empty string.
    giveNothing();
  }
  void insertRegions(const std::vector<Region>& regions) override {
    record("insertRegions", regions);
    giveNothing();
  }
  void removeRegion(unsigned int id) override {
    record("removeRegion", id);
    giveNothing();
  }
  void removeRegions(const std::vector<unsigned int>& ids) override {
    record("removeRegions", ids);
    giveNothing();
  }
  void updateRegion(const Region& region) override {
    record("updateRegion", region);
    giveNothing();
  }
  void updateRegions(const std::vector<Region>& regions) override {
    record("updateRegions", regions);
    giveNothing();
  }
  std::vector<Region> getRegions() override {
    record("getRegions");
    return give(someRegions());
  }
  std::vector<Region> getSweepingRegions() override {
    record("getSweepingRegions");
    return give(someRegions());
  }
  SweepMoveAction startFollowPathSweep(const mp::Path& path) override {
    record("startFollowPathSweep", path);
    return give(aSweep());
  }
  mp::Path getPaintedSweepPath() override {
    record("getPaintedSweepPath");
    return give(aPath());
  }

private:
  static SweepMoveAction aSweep() { return SweepMoveAction(boost::make_shared<IdleSweepAction>()); }
  // Two equal regions whose id follows serial, so both the number of entries and their content are
  // compared.
  std::vector<Region> someRegions() const {
    Region region;
    region.id = static_cast<unsigned int>(serial);
    region.label = "room";
    return std::vector<Region>(2, region);
  }
};

// A handle of type Handle that holds `impl`, an implementation of another
// kind, as a handle can after its Feature part has been assigned.
template <class Handle, class Impl>
Handle handleOverOtherKind(const boost::shared_ptr<Impl>& impl) {
  Handle handle;
  // The assignment goes through the base class and replaces the held implementation without the
  // typed constructor, which accepts only the matching interface. The handle's own type stays as
  // it was, so its operations must check what they hold.
  static_cast<Feature&>(handle) = Feature(impl);
  return handle;
}

// Each row gives the call text that the fake should record and a lambda that makes the call and
// returns the text of the result. The lambdas capture by value because the rows are used after
// this function has returned.
std::vector<Row<LocationProvider>> locationRows() {
  const Rectangle area(1.5f, -2.0f, 3.0f, 4.0f);
  // The expected text contains the address of this map's implementation, so the row matches only
  // if the very same map reaches the fake.
  const lp::Map map = lp::BitmapMap::createMap();
  const Pose pose(Location(1, 2, 3), Rotation(0.25, 0, 0));
  const lp::MapType points = lp::MapTypePoints;
  const lp::MapKind sweep = lp::MapKindSweepMap;
  // A number cast to the enum, which the handle must pass on as it stands.
  const lp::AuxLocalizationSource source = static_cast<lp::AuxLocalizationSource>(7);
  typedef LocationProvider H;
  return {
      {call("getAvailableMaps"), [](H& h) { return text(h.getAvailableMaps()); }},
      {call("getMap", points, area, sweep),
       [=](H& h) { return text(h.getMap(points, area, sweep)); }},
      {call("setMap", map, lp::MapTypeBitmap8Bit, lp::MapKindUwbMap, true),
       [=](H& h) { return text(h.setMap(map, lp::MapTypeBitmap8Bit, lp::MapKindUwbMap, true)); }},
      {call("setMapAndPose", pose, map, points, sweep, false),
       [=](H& h) { return text(h.setMapAndPose(pose, map, points, sweep, false)); }},
      {call("getKnownArea", points, lp::MapKindSlamMap),
       [=](H& h) { return text(h.getKnownArea(points, lp::MapKindSlamMap)); }},
      // The shortcut clears the map of kind 0.
      {call("clearMap", lp::MapKind(0)), [](H& h) { return text(h.clearMap()); }},
      {call("clearMap", sweep), [=](H& h) { return text(h.clearMap(sweep)); }},
      {call("getLocation"), [](H& h) { return text(h.getLocation()); }},
      {call("getPose"), [](H& h) { return text(h.getPose()); }},
      {call("setPose", pose), [=](H& h) { return text(h.setPose(pose)); }},
      {call("getMapLocalization"), [](H& h) { return text(h.getMapLocalization()); }},
      {call("setMapLocalization", false), [](H& h) { return text(h.setMapLocalization(false)); }},
      {call("getMapUpdate", sweep), [=](H& h) { return text(h.getMapUpdate(sweep)); }},
      {call("setMapUpdate", true, lp::MapKindUwbMap),
       [](H& h) { return text(h.setMapUpdate(true, lp::MapKindUwbMap)); }},
      {call("getLocalizationQuality"), [](H& h) { return text(h.getLocalizationQuality()); }},
      {call("getAuxLocation"), [](H& h) { return text(h.getAuxLocation()); }},
      // The caller's pose is written on a robot with a home pose and left
      // as it was on one without.
      {call("getHomePose", pose),
       [=](H& h) {
         // The captured pose is const inside the lambda, so the call needs a copy that it can
         // write to.
         Pose home = pose;
         // A statement of its own, because the pose may be read only after the call. In one
         // expression the order of the two would not be fixed.
         const bool found = h.getHomePose(home);
         return text(found) + text(home);
       }},
      {call("setHomePose", pose), [=](H& h) { return text(h.setHomePose(pose)); }},
      {call("getAuxLocalizationStatus", source),
       [=](H& h) { return text(h.getAuxLocalizationStatus(source)); }},
  };
}

// The first seven rows name the usage themselves, nearly all of them the virtual track. The last
// five call shortcuts that take no usage and must reach the fake with the virtual wall.
std::vector<Row<ArtifactProvider>> artifactRows() {
  // All five numbers differ, so a swapped or lost field changes the text; the negative id checks
  // that the sign survives.
  const Line line(Point(0.5f, 1), Point(2, -3), -4);
  // Two lines that differ, so that their order in the list is checked as well.
  const std::vector<Line> lines{line, Line(Point(1, 1), Point(2, 2), 9)};
  const ap::ArtifactUsage track = ap::ArtifactUsageVirtualTrack;
  const ap::ArtifactUsage wall = ap::ArtifactUsageVirtualWall;
  typedef ArtifactProvider H;
  return {
      {call("getLines", track), [=](H& h) { return text(h.getLines(track)); }},
      {call("addLine", track, line), [=](H& h) { return text(h.addLine(track, line)); }},
      {call("addLines", track, lines), [=](H& h) { return text(h.addLines(track, lines)); }},
      // The id travels bit for bit.
      {call("removeLineById", track, 0xFFFFFFFEu),
       [=](H& h) { return text(h.removeLineById(track, 0xFFFFFFFEu)); }},
      {call("clearLines", track), [=](H& h) { return text(h.clearLines(track)); }},
      {call("moveLine", track, line), [=](H& h) { return text(h.moveLine(track, line)); }},
      {call("moveLines", wall, lines), [=](H& h) { return text(h.moveLines(wall, lines)); }},
      // The wall shortcuts work on virtual walls.
      {call("getLines", wall), [](H& h) { return text(h.getWalls()); }},
      {call("addLine", wall, line), [=](H& h) { return text(h.addWall(line)); }},
      {call("addLines", wall, lines), [=](H& h) { return text(h.addWalls(lines)); }},
      {call("removeLineById", wall, 5u), [](H& h) { return text(h.clearWallById(5u)); }},
      {call("clearLines", wall), [](H& h) { return text(h.clearWalls()); }},
  };
}

// Has rows for the overloads of moveTo, moveBy, rotateTo and rotate, each with arguments that lead
// to just one of them. The table is used for a plain planner and for a sweep planner.
std::vector<Row<MotionPlanner>> motionRows() {
  const std::vector<Location> targets{Location(1, 2, 0), Location(3, 4, 0)};
  const Location target(5, 6, 0);
  mp::MoveOptions options;
  // Two flags together, so a handle that kept only one of them would be noticed.
  options.flags = mp::MoveOptionFlagPrecise | mp::MoveOptionFlagWithYaw;
  // One half is exact as a float, so the text is "0.5f" on both sides.
  options.speed_ratio = 0.5;
  const Direction backward(nubo::core::BACKWARD);
  const Rotation turn(1.25, 0, 0);
  const Rectangle area(0, 0, 2, 2);
  mp::RecoverLocalizationOptions recovery(5000);
  // Set so that the record shows a value here instead of the "-" of an unset option.
  recovery.recover_movement_type = mp::RotateOnly;
  typedef MotionPlanner H;
  // The first two rows use opposite flags, true and false and then false and true, so a handle
  // that swapped the two would fail.
  return {
      {call("moveTo", targets, true, false),
       [=](H& h) { return text(h.moveTo(targets, true, false)); }},
      {call("moveTo", target, false, true),
       [=](H& h) { return text(h.moveTo(target, false, true)); }},
      {call("moveTo", targets, options, 0.75f),
       [=](H& h) { return text(h.moveTo(targets, options, 0.75f)); }},
      {call("moveTo", target, options, -0.75f),
       [=](H& h) { return text(h.moveTo(target, options, -0.75f)); }},
      {call("moveBy", backward), [=](H& h) { return text(h.moveBy(backward)); }},
      {call("moveBy", backward, options), [=](H& h) { return text(h.moveBy(backward, options)); }},
      {call("moveBy", 2.5f, options), [=](H& h) { return text(h.moveBy(2.5f, options)); }},
      {call("rotateTo", turn), [=](H& h) { return text(h.rotateTo(turn)); }},
      {call("rotateTo", turn, options), [=](H& h) { return text(h.rotateTo(turn, options)); }},
      {call("rotate", turn), [=](H& h) { return text(h.rotate(turn)); }},
      {call("rotate", turn, options), [=](H& h) { return text(h.rotate(turn, options)); }},
      {call("recoverLocalization", area, recovery),
       [=](H& h) { return text(h.recoverLocalization(area, recovery)); }},
      {call("getCurrentAction"), [](H& h) { return text(h.getCurrentAction()); }},
      {call("searchPath", target), [=](H& h) { return text(h.searchPath(target)); }},
      {call("getRobotTrack", -7), [](H& h) { return text(h.getRobotTrack(-7)); }},
  };
}

// Covers the operations that a sweep planner adds. Those without a result use the comma operator:
// the call is made first, and the lambda then returns an empty string as its result.
std::vector<Row<SweepMotionPlanner>> sweepRows() {
  const Location spot(1, -1, 0);
  // Different from the numbers in the next line, so the row for startRegionSweep fails if the two
  // lists are swapped.
  const std::vector<unsigned int> ids{3u, 4u};
  const std::vector<unsigned int> numbers{1u, 2u};
  Region region;
  region.id = 12;
  region.label = "kitchen";
  // Only the third corner is set, which also checks that corners keep their place.
  region.points[2] = Region::Vector2f(2.0f, 3.5f);
  region.rad = 0.5f;
  region.type = -1;
  region.number = 2;
  // The second region has its default values, so a list with unlike entries is sent through.
  const std::vector<Region> regions{region, Region()};
  // The path is recorded with its address and its points, so the handle must pass on this same
  // path and not a rebuilt one.
  const mp::Path path(std::vector<Location>{spot, Location(2, 2, 0)});
  typedef SweepMotionPlanner H;
  // The id 4000000000 in one of the rows is above the largest 32-bit int, 2147483647, so it would
  // change if it were passed on as a signed number.
  return {
      {call("startSweep"), [](H& h) { return text(h.startSweep()); }},
      {call("sweepSpot", spot), [=](H& h) { return text(h.sweepSpot(spot)); }},
      {call("goHome"), [](H& h) { return text(h.goHome()); }},
      {call("getSweepArea"), [](H& h) { return text(h.getSweepArea()); }},
      {call("startRegionSweep", ids, numbers),
       [=](H& h) { return text(h.startRegionSweep(ids, numbers)); }},
      {call("insertRegion", region), [=](H& h) { return h.insertRegion(region), std::string(); }},
      {call("insertRegions", regions),
       [=](H& h) { return h.insertRegions(regions), std::string(); }},
      {call("removeRegion", 4000000000u),
       [](H& h) { return h.removeRegion(4000000000u), std::string(); }},
      {call("removeRegions", ids), [=](H& h) { return h.removeRegions(ids), std::string(); }},
      {call("updateRegion", region), [=](H& h) { return h.updateRegion(region), std::string(); }},
      {call("updateRegions", regions),
       [=](H& h) { return h.updateRegions(regions), std::string(); }},
      {call("getRegions"), [](H& h) { return text(h.getRegions()); }},
      {call("getSweepingRegions"), [](H& h) { return text(h.getSweepingRegions()); }},
      {call("startFollowPathSweep", path),
       [=](H& h) { return text(h.startFollowPathSweep(path)); }},
      {call("getPaintedSweepPath"), [](H& h) { return text(h.getPaintedSweepPath()); }},
  };
}

TEST(FeatureHandlesTest, LocationProviderForwardsEachOperation) {
  // The handle shares ownership of the fake with the test, which can therefore still read the
  // records.
  const auto fake = boost::make_shared<RecordingLocationProvider>();
  expectForwarding(locationRows(), LocationProvider(fake), fake);
}

TEST(FeatureHandlesTest, ArtifactProviderForwardsEachOperation) {
  const auto fake = boost::make_shared<RecordingArtifactProvider>();
  expectForwarding(artifactRows(), ArtifactProvider(fake), fake);
}

TEST(FeatureHandlesTest, MotionPlannerForwardsEachOperation) {
  // Implements the motion interface alone, without the sweep operations.
  const auto plain = boost::make_shared<RecordingMotionPlanner>();
  expectForwarding(motionRows(), MotionPlanner(plain), plain);
  // The motion operations work the same over a sweep implementation.
  const auto sweep = boost::make_shared<RecordingSweepMotionPlanner>();
  expectForwarding(motionRows(), MotionPlanner(sweep), sweep);
}

// Whether moveBy(an A, options) compiles on an H.
template <class H, class A, class = void>
struct CompilesMoveByWithOptions : std::false_type {};
// Chosen when the call in the decltype is valid; otherwise the substitution fails quietly and the
// false version above remains. The cast to void makes the type match the default third parameter
// whatever moveBy returns. A call to a deleted or ambiguous overload also counts as not compiling.
template <class H, class A>
struct CompilesMoveByWithOptions<H, A,
                                 decltype(void(std::declval<H&>().moveBy(
                                     std::declval<A>(), std::declval<const mp::MoveOptions&>())))>
    : std::true_type {};

// The same check for moveBy with a single argument.
template <class H, class A, class = void>
struct CompilesMoveBy : std::false_type {};
template <class H, class A>
struct CompilesMoveBy<H, A, decltype(void(std::declval<H&>().moveBy(std::declval<A>())))>
    : std::true_type {};

// A direction value with options used to convert to float and ask for a turn
// (TURN_LEFT: 3 radians, BACKWARD: 1 radian) instead of a move; the call no
// longer compiles. A Direction, or a number as theta, still does.
TEST(FeatureHandlesTest, MoveByADirectionValueWithOptionsDoesNotCompile) {
  typedef nubo::core::ACTION_DIRECTION Value;
  // Asked for the handles as well as for the interfaces behind them, because each declares its own
  // moveBy overloads. The form with a const reference makes sure that a named value is refused
  // like a temporary.
  EXPECT_FALSE((CompilesMoveByWithOptions<MotionPlanner, Value>::value));
  EXPECT_FALSE((CompilesMoveByWithOptions<MotionPlanner, const Value&>::value));
  EXPECT_FALSE((CompilesMoveByWithOptions<SweepMotionPlanner, Value>::value));
  EXPECT_FALSE((CompilesMoveByWithOptions<MotionPlannerImpl, Value>::value));
  EXPECT_FALSE((CompilesMoveByWithOptions<SweepMotionPlannerImpl, Value>::value));

  // The opposite cases make sure that the check does not refuse everything: a Direction still
  // moves, and float, double and int are still accepted as an angle.
  EXPECT_TRUE((CompilesMoveByWithOptions<MotionPlanner, Direction>::value));
  EXPECT_TRUE((CompilesMoveByWithOptions<SweepMotionPlanner, const Direction&>::value));
  EXPECT_TRUE((CompilesMoveByWithOptions<MotionPlannerImpl, Direction>::value));
  EXPECT_TRUE((CompilesMoveByWithOptions<MotionPlanner, float>::value));
  EXPECT_TRUE((CompilesMoveByWithOptions<MotionPlanner, double>::value));
  EXPECT_TRUE((CompilesMoveByWithOptions<MotionPlanner, int>::value));
  // Without options a direction value has only the Direction overload.
  EXPECT_TRUE((CompilesMoveBy<MotionPlanner, Value>::value));
}

TEST(FeatureHandlesTest, SweepMotionPlannerForwardsEachOperation) {
  // The sweep rows need a fake of the sweep kind; the motion operations of this class are tested
  // above.
  const auto fake = boost::make_shared<RecordingSweepMotionPlanner>();
  expectForwarding(sweepRows(), SweepMotionPlanner(fake), fake);
}

TEST(FeatureHandlesTest, EmptyHandlesAndHandlesOverAnotherKindRefuseEveryOperation) {
  // The handles made here hold no implementation, so there is nothing a call could reach.
  expectRefused(locationRows(), LocationProvider());
  expectRefused(artifactRows(), ArtifactProvider());
  expectRefused(motionRows(), MotionPlanner());
  expectRefused(sweepRows(), SweepMotionPlanner());

  // The two providers share a feature identifier but not an interface.
  const auto artifacts = boost::make_shared<RecordingArtifactProvider>();
  const auto locations = boost::make_shared<RecordingLocationProvider>();
  const auto plain = boost::make_shared<RecordingMotionPlanner>();
  expectRefused(locationRows(), handleOverOtherKind<LocationProvider>(artifacts), artifacts.get());
  expectRefused(artifactRows(), handleOverOtherKind<ArtifactProvider>(locations), locations.get());
  expectRefused(motionRows(), handleOverOtherKind<MotionPlanner>(locations), locations.get());
  // The plain planner has all the motion operations, but that does not make it a sweep planner.
  expectRefused(sweepRows(), handleOverOtherKind<SweepMotionPlanner>(plain), plain.get());
}

// Reads the identity through a plain Feature, so the answers come from the interface classes; the
// fakes do not override them.
TEST(FeatureHandlesTest, InterfacesAnswerTheirIdentity) {
  struct Case {
    // A pointer to the common base, so that all four kinds fit into one table.
    boost::shared_ptr<nubo::core::detail::FeatureImpl> impl;
    const char* id;
    const char* description;
  };
  const Case cases[] = {
      {boost::make_shared<RecordingLocationProvider>(), "nubo.features.location_provider",
       "Location provider provides robot pose and environment maps"},
      {boost::make_shared<RecordingArtifactProvider>(), "nubo.features.location_provider",
       "Artifact provider provides robot pose and environment maps"},
      {boost::make_shared<RecordingMotionPlanner>(), "nubo.features.motion_planner",
       "Motion planner plan motion of robots"},
      {boost::make_shared<RecordingSweepMotionPlanner>(), "nubo.features.sweep_motion_planner",
       "Sweep Motion Planner plan motion of vacuum robots"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Feature feature(c.impl);
    EXPECT_EQ(feature.featureId(), c.id);
    EXPECT_EQ(feature.description(), c.description);
    EXPECT_TRUE(feature.dependencies().empty());
  }

  // Also read through the narrower handles over a sweep implementation.
  const auto sweep = boost::make_shared<RecordingSweepMotionPlanner>();
  // The answer depends on the implementation and not on the type of the handle: a MotionPlanner
  // over a sweep implementation reports the identifier of the sweep planner.
  MotionPlanner planner(sweep);
  SweepMotionPlanner sweeper(sweep);
  EXPECT_EQ(planner.featureId(), "nubo.features.sweep_motion_planner");
  EXPECT_EQ(sweeper.description(), "Sweep Motion Planner plan motion of vacuum robots");
}

// Casts succeed when the implementation has the interface asked for. When it does not, the result
// is an empty handle, not an exception, so a caller has to look at getImpl() before using it.
TEST(FeatureHandlesTest, FeatureCasterNarrowsByInterfaceNotByIdentifier) {
  const auto sweep = boost::make_shared<RecordingSweepMotionPlanner>();
  const auto plain = boost::make_shared<RecordingMotionPlanner>();
  const auto locations = boost::make_shared<RecordingLocationProvider>();
  const auto artifacts = boost::make_shared<RecordingArtifactProvider>();

  Feature empty;
  Feature overSweep(sweep);
  Feature overPlain(plain);
  Feature overLocations(locations);
  Feature overArtifacts(artifacts);

  // Four ways to fail: no implementation, an unrelated one, one that is too general, and one with
  // the same identifier but another interface.
  EXPECT_FALSE(feature_caster<SweepMotionPlanner>::cast(empty).getImpl());
  EXPECT_FALSE(feature_caster<SweepMotionPlanner>::cast(overLocations).getImpl());
  EXPECT_FALSE(feature_caster<SweepMotionPlanner>::cast(overPlain).getImpl());
  EXPECT_FALSE(feature_caster<LocationProvider>::cast(overArtifacts).getImpl());

  SweepMotionPlanner narrowed = feature_caster<SweepMotionPlanner>::cast(overSweep);
  // The new handle refers to the same object as the Feature and does not copy it.
  EXPECT_EQ(narrowed.getImpl(), overSweep.getImpl());
  narrowed.removeRegion(3);
  // Exactly one call has reached the fake, so the casts themselves call nothing that is recorded.
  // The 3 became unsigned on the way, hence "3u".
  EXPECT_EQ(sweep->calls, std::vector<std::string>{call("removeRegion", 3u)});
  // The cast to the more general planner works too, since a sweep implementation also offers the
  // motion operations.
  EXPECT_EQ(feature_caster<MotionPlanner>::cast(overSweep).getImpl(), overSweep.getImpl());
  EXPECT_EQ(feature_caster<ArtifactProvider>::cast(overArtifacts).getImpl(),
            overArtifacts.getImpl());
}

}  // namespace
