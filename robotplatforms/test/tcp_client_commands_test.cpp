// Every operation of the controller client against a fake controller on
// loopback: the command and arguments it writes, and what it delivers for a
// sample reply.

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <boost/optional.hpp>
#include <boost/optional/optional_io.hpp>
#include <gtest/gtest.h>
#include <json/json.h>

#include "core/line.h"
#include "features/location_provider/bitmap_map.h"
#include "features/system_resource/laser_point_records.h"
#include "system/serialization/json/json_convert.h"
#include "system/serialization/json/json_helpers.h"
#include "tcp_client_test_support.h"

namespace {

using boost::system::error_code;
using nubo::core::Line;
using nubo::core::Location;
using nubo::core::Point;
using nubo::core::Pose;
using nubo::core::Rotation;
using nubo::robot_platforms::corvanta::Error;
using nubo::system::util::Void;
using nubo::testing::Completion;
using nubo::testing::ConnectedClientTest;
using nubo::testing::FakeReply;
using nubo::testing::parseJson;
using nubo::testing::recorder;
namespace json = nubo::system::serialization::json;
namespace lp = nubo::features::location_provider;
namespace mp = nubo::features::motion_planner;
namespace sr = nubo::features::system_resource;
namespace is = nubo::features::impact_sensor;
namespace ap = nubo::features::artifact_provider;
namespace po = nubo::robot_platforms::detail::objects;
namespace ro = nubo::robot_platforms::objects;

typedef nubo::robot_platforms::detail::CorvantaTcpClient Client;
typedef nubo::core::detail::_Rectangle<Eigen::Matrix<float, 2, 1, 0, 2, 1> > Rectangle;
typedef std::shared_ptr<Completion> CompletionPtr;

// ---------------------------------------------------------------------------
// Sample values and their wire texts

// The byte-array text of some bytes.
std::string bytesText(const std::vector<unsigned char>& bytes) {
  return json::toString(json::Serializer<std::vector<unsigned char> >::serialize(bytes));
}

void appendLittleEndian32(std::vector<unsigned char>& out, std::uint32_t word) {
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<unsigned char>((word >> shift) & 0xFFu));
  }
}

void appendFloat(std::vector<unsigned char>& out, float value) {
  std::uint32_t word;
  std::memcpy(&word, &value, sizeof word);
  appendLittleEndian32(out, word);
}

// The 20-byte wire record of a line, built here independently of the form.
void appendLineRecord(std::vector<unsigned char>& out, const Line& line) {
  appendFloat(out, line.startP().x());
  appendFloat(out, line.startP().y());
  appendFloat(out, line.endP().x());
  appendFloat(out, line.endP().y());
  appendLittleEndian32(out, static_cast<std::uint32_t>(line.id()));
}

const Line kLineA(Point(0.5f, 1.5f), Point(2.5f, -3.5f), 7);
const Line kLineB(Point(-1.0f, 0.25f), Point(4.0f, 8.0f), 9);

std::string lineText(const Line& line) {
  std::vector<unsigned char> bytes;
  appendLineRecord(bytes, line);
  return bytesText(bytes);
}

std::string linesText() {
  std::vector<unsigned char> bytes;
  appendLineRecord(bytes, kLineA);
  appendLineRecord(bytes, kLineB);
  return bytesText(bytes);
}

const std::vector<unsigned char> kCells = {1, 2, 3, 4, 5, 6};

lp::Map sampleMap() {
  lp::BitmapMap map = lp::BitmapMap::createMap();
  map.setMapData(0.5f, -1.5f, 3, 2, 0.25f, kCells, 0);
  return map;
}

// The bitmap form of sampleMap(), without "type".
Json::Value sampleMapForm() {
  Json::Value form = parseJson(
      R"({"real_x":0.5,"real_y":-1.5,"dimension_x":3,"dimension_y":2,"resolution":0.25})");
  form["map_data"] = bytesText(kCells);
  return form;
}

const Pose kPose(Location(1.5, -2.5, 0.25), Rotation(0.5, 0.125, -0.75));
const char* const kPoseText = R"({"x":1.5,"y":-2.5,"z":0.25,"yaw":0.5,"pitch":0.125,"roll":-0.75})";

mp::MoveOptions options(std::uint32_t flags, boost::optional<double> speedRatio = boost::none) {
  mp::MoveOptions result;
  result.flags = flags;
  result.speed_ratio = speedRatio;
  return result;
}

nubo::features::Region sampleRegion() {
  nubo::features::Region region;
  region.id = 3;
  region.label = "kitchen";
  region.points[0] = Eigen::Vector2f(0.5f, 0.5f);
  region.points[1] = Eigen::Vector2f(2.5f, 0.5f);
  region.points[2] = Eigen::Vector2f(2.5f, 1.5f);
  region.points[3] = Eigen::Vector2f(0.5f, 1.5f);
  region.rad = 0.25f;
  region.type = 1;
  region.number = 2;
  return region;
}

const char* const kRegionText =
    R"({"id":3,"label":"kitchen","points":[{"x":0.5,"y":0.5},{"x":2.5,"y":0.5},)"
    R"({"x":2.5,"y":1.5},{"x":0.5,"y":1.5}],"rad":0.25,"type":1,"number":2})";

const char* const kActionText =
    R"({"timestamp":5,"id":77,"action_name":"MoveAction","action_type":3})";

void expectAction(const po::MoveActionInfo& action) {
  EXPECT_EQ(5u, action.timestamp);
  EXPECT_EQ(77u, action.id);
  EXPECT_EQ("MoveAction", action.action_name);
  EXPECT_EQ(3, action.action_type);
}

std::vector<Location> points(const mp::Path& path) { return path.getPoints(); }

void expectPoints(const std::vector<std::pair<double, double> >& expected, const mp::Path& path) {
  const std::vector<Location> got = path.getPoints();
  ASSERT_EQ(expected.size(), got.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(expected[i].first, got[i].x()) << i;
    EXPECT_EQ(expected[i].second, got[i].y()) << i;
    EXPECT_EQ(0.0, got[i].z()) << i;
  }
}

// ---------------------------------------------------------------------------
// The table

// One operation called with sample arguments: the command and "args" it must
// write, the "result" the fake controller answers with, and what the
// callback must then receive.
struct CommandCase {
  std::string operation;
  std::function<void(Client&, const CompletionPtr&)> call;
  std::string command;
  Json::Value args;
  Json::Value result;
  std::function<void(const Completion&)> check;
};

// Success: error 0 and a value of T that `expect` examines.
template <class T>
std::function<void(const Completion&)> delivers(std::function<void(const T&)> expect) {
  return [expect](const Completion& completion) {
    EXPECT_FALSE(completion.error()) << completion.error().message();
    expect(completion.value<T>());
  };
}

std::function<void(const Completion&)> deliversNothing() {
  return [](const Completion& completion) {
    EXPECT_FALSE(completion.error()) << completion.error().message();
    EXPECT_FALSE(completion.hasValue());
  };
}

// Failure with the protocol error `value` and the default value of T, which
// `expectDefault` examines.
template <class T>
std::function<void(const Completion&)> fails(Error value,
                                             std::function<void(const T&)> expectDefault) {
  return [value, expectDefault](const Completion& completion) {
    EXPECT_EQ(make_error_code(value), completion.error());
    expectDefault(completion.value<T>());
  };
}

std::function<void(const Completion&)> failsWithoutValue(Error value) {
  return [value](const Completion& completion) {
    EXPECT_EQ(make_error_code(value), completion.error());
    EXPECT_FALSE(completion.hasValue());
  };
}

std::function<void(const Completion&)> deliversFlag(bool expected) {
  return delivers<bool>([expected](const bool& flag) { EXPECT_EQ(expected, flag); });
}

const Json::Value kNull;
const char* const kDoneTrue = R"({"code":1,"codestr":"done"})";
const char* const kDoneFalse = R"({"code":0,"codestr":"done"})";

std::vector<CommandCase> commandCases() {
  using J = Json::Value;
  std::vector<CommandCase> cases;
  auto add = [&cases](const std::string& operation,
                      std::function<void(Client&, const CompletionPtr&)> call,
                      const std::string& command, const J& args, const J& result,
                      std::function<void(const Completion&)> check) {
    cases.push_back(CommandCase{operation, call, command, args, result, check});
  };
  const J doneTrue = parseJson(kDoneTrue);

  // Maps, poses and localization.
  add(
      "asyncGetStage",
      [](Client& c, const CompletionPtr& o) { c.asyncGetStage(7u, recorder<std::string>(o)); },
      "actionstage", parseJson(R"({"id":7})"), J("running"),
      delivers<std::string>([](const std::string& s) { EXPECT_EQ("running", s); }));
  {
    J result = sampleMapForm();
    result["type"] = 0;
    result["timestamp"] = 9;
    add(
        "asyncGetMap",
        [](Client& c, const CompletionPtr& o) {
          c.asyncGetMap(lp::MapTypeBitmap8Bit, Rectangle(1.5f, 2.5f, 10.0f, 20.0f),
                        lp::MapKindSweepMap, recorder<lp::Map>(o));
        },
        "getmapdata",
        parseJson(R"({"type":0,"kind":10,"partially":false,)"
                  R"("area":{"x":1.5,"y":2.5,"width":10.0,"height":20.0}})"),
        result, delivers<lp::Map>([](const lp::Map& map) {
          EXPECT_EQ(lp::MapTypeBitmap8Bit, map.getMapType());
          EXPECT_EQ(3, map.getMapDimension()[0]);
          EXPECT_EQ(2, map.getMapDimension()[1]);
          EXPECT_EQ(0.5f, map.getMapPosition()[0]);
          EXPECT_EQ(-1.5f, map.getMapPosition()[1]);
          EXPECT_EQ(9u, map.getMapTimestamp());
          EXPECT_EQ(kCells, map.getMapData());
        }));
  }
  {
    J package = parseJson(R"({"type":0,"kind":20,"partially":true})");
    package["map"] = sampleMapForm();
    package["map"]["type"] = 0;
    add(
        "asyncSetMap",
        [](Client& c, const CompletionPtr& o) {
          c.asyncSetMap(sampleMap(), lp::MapTypeBitmap8Bit, lp::MapKindUwbMap, true,
                        recorder<bool>(o));
        },
        "setmapdata", package, doneTrue, deliversFlag(true));
    J pair(Json::arrayValue);
    package["partially"] = false;
    package["kind"] = 0;
    pair.append(package);
    pair.append(parseJson(kPoseText));
    add(
        "asyncSetMapAndPose",
        [](Client& c, const CompletionPtr& o) {
          c.asyncSetMapAndPose(kPose, sampleMap(), lp::MapTypeBitmap8Bit, lp::MapKindExploreMap,
                               false, recorder<bool>(o));
        },
        "setmapandpose", pair, parseJson(kDoneFalse), deliversFlag(false));
  }
  add(
      "asyncGetKnownArea",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetKnownArea(lp::MapTypeBitmap8Bit, lp::MapKindSweepMap, recorder<Rectangle>(o));
      },
      "getknownarea", parseJson(R"({"type":0,"kind":10,"partially":false})"),
      parseJson(R"({"min_x":-1.5,"min_y":-2.5,"max_x":3.5,"max_y":4.5})"),
      delivers<Rectangle>([](const Rectangle& area) {
        EXPECT_EQ(-1.5f, area.x());
        EXPECT_EQ(-2.5f, area.y());
        EXPECT_EQ(5.0f, area.width());
        EXPECT_EQ(7.0f, area.height());
      }));
  add(
      "asyncClearMap",
      [](Client& c, const CompletionPtr& o) {
        c.asyncClearMap(lp::MapKindSweepMap, recorder<bool>(o));
      },
      "clearmap", J(10), parseJson(R"({"code":1})"), deliversFlag(true));
  add(
      "asyncGetLocation",
      [](Client& c, const CompletionPtr& o) { c.asyncGetLocation(recorder<Location>(o)); },
      "getlocation", kNull, parseJson(R"({"x":1.25,"y":-2.5,"z":9.0})"),
      delivers<Location>([](const Location& l) {
        EXPECT_EQ(1.25, l.x());
        EXPECT_EQ(-2.5, l.y());
        EXPECT_EQ(0.0, l.z());
      }));
  add(
      "asyncGetPose", [](Client& c, const CompletionPtr& o) { c.asyncGetPose(recorder<Pose>(o)); },
      "getpose", kNull, parseJson(kPoseText), delivers<Pose>([](const Pose& p) {
        EXPECT_EQ(1.5, p.x());
        EXPECT_EQ(-2.5, p.y());
        EXPECT_EQ(0.25, p.z());
        EXPECT_EQ(0.5, p.yaw());
        EXPECT_EQ(0.125, p.pitch());
        EXPECT_EQ(-0.75, p.roll());
      }));
  add(
      "asyncSetPose",
      [](Client& c, const CompletionPtr& o) { c.asyncSetPose(kPose, recorder<bool>(o)); },
      "setpose", parseJson(kPoseText), parseJson(R"({"code":0,"codestr":"invalid_arguments"})"),
      fails<bool>(Error::InvalidArguments, [](const bool& flag) { EXPECT_FALSE(flag); }));
  add(
      "asyncGetMapLocalization",
      [](Client& c, const CompletionPtr& o) { c.asyncGetMapLocalization(recorder<bool>(o)); },
      "getlocalization", kNull, doneTrue, deliversFlag(true));
  add(
      "asyncSetMapLocalization",
      [](Client& c, const CompletionPtr& o) { c.asyncSetMapLocalization(true, recorder<bool>(o)); },
      "setlocalization", parseJson(R"({"value":true})"), parseJson(R"({"code":1})"),
      deliversFlag(true));
  add(
      "asyncGetMapUpdate",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetMapUpdate(lp::MapKindSweepMap, recorder<bool>(o));
      },
      "getupdate", parseJson(R"({"kind":10})"), parseJson(kDoneFalse), deliversFlag(false));
  add(
      "asyncSetMapUpdate",
      [](Client& c, const CompletionPtr& o) {
        c.asyncSetMapUpdate(false, lp::MapKindUwbMap, recorder<bool>(o));
      },
      "setupdate", parseJson(R"({"value":false,"kind":20})"), doneTrue, deliversFlag(true));
  add(
      "asyncGetLocalizationQuality",
      [](Client& c, const CompletionPtr& o) { c.asyncGetLocalizationQuality(recorder<int>(o)); },
      "getlocalizationquality", kNull, J(87),
      delivers<int>([](const int& q) { EXPECT_EQ(87, q); }));
  add(
      "asyncGetAuxLocation",
      [](Client& c, const CompletionPtr& o) { c.asyncGetAuxLocation(recorder<lp::PointPDF>(o)); },
      "getauxlocation", kNull,
      parseJson(R"({"id":3,"location":{"x":1.5,"y":2.5},"circular_error_probability":0.25,)"
                R"("tags":["a","b"]})"),
      delivers<lp::PointPDF>([](const lp::PointPDF& p) {
        EXPECT_EQ(3u, p.id);
        EXPECT_EQ(1.5, p.location.x());
        EXPECT_EQ(2.5, p.location.y());
        EXPECT_EQ(0.25f, p.circularErrorProbability);
        EXPECT_EQ((std::vector<std::string>{"a", "b"}), p.tags);
      }));
  add(
      "asyncGetHomePose",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetHomePose(recorder<boost::optional<Pose> >(o));
      },
      "gethomepose", kNull, parseJson(R"({"optional":true,"x":2.5,"y":0.5,"yaw":1.5})"),
      delivers<boost::optional<Pose> >([](const boost::optional<Pose>& p) {
        ASSERT_TRUE(p);
        EXPECT_EQ(2.5, p->x());
        EXPECT_EQ(0.5, p->y());
        EXPECT_EQ(1.5, p->yaw());
      }));
  add(
      "asyncSetHomePose",
      [](Client& c, const CompletionPtr& o) { c.asyncSetHomePose(kPose, recorder<bool>(o)); },
      "sethomepose", parseJson(kPoseText), doneTrue, deliversFlag(true));
  add(
      "asyncGetAuxLocalizationStatus",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetAuxLocalizationStatus(lp::AuxLocalizationSource(2),
                                        recorder<lp::AuxLocalizationStatus>(o));
      },
      "getauxlocalizationstatus", parseJson(R"({"source":2})"),
      parseJson(R"({"source":2,"enableMapUpdate":true,"isSupported":true,)"
                R"("secondsSinceLastReport":12})"),
      delivers<lp::AuxLocalizationStatus>([](const lp::AuxLocalizationStatus& s) {
        EXPECT_EQ(2, static_cast<int>(s.source));
        EXPECT_TRUE(s.enableMapUpdate);
        EXPECT_TRUE(s.isSupported);
        EXPECT_EQ(12, s.secondsSinceLastReport);
      }));

  // One running action.
  add(
      "asyncGetRemainingPath",
      [](Client& c, const CompletionPtr& o) { c.asyncGetRemainingPath(8u, recorder<mp::Path>(o)); },
      "getremainingpath", parseJson(R"({"id":8})"),
      parseJson(R"({"path_points":[[1.5,2.5],[3.0,4.25]]})"),
      delivers<mp::Path>([](const mp::Path& p) {
        expectPoints({{1.5, 2.5}, {3.0, 4.25}}, p);
      }));
  add(
      "asyncGetRemainingMilestones",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetRemainingMilestones(9u, recorder<mp::Path>(o));
      },
      "getremainingmilestones", parseJson(R"({"id":9})"), parseJson(R"({"path_points":null})"),
      delivers<mp::Path>([](const mp::Path& p) { EXPECT_TRUE(points(p).empty()); }));
  add(
      "asyncGetActionReason",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetActionReason(10u, recorder<std::string>(o));
      },
      "getactionreason", parseJson(R"({"id":10})"), J("blocked"),
      delivers<std::string>([](const std::string& s) { EXPECT_EQ("blocked", s); }));
  add(
      "asyncGetRunTime",
      [](Client& c, const CompletionPtr& o) { c.asyncGetRunTime(11u, recorder<int>(o)); },
      "getruntime", parseJson(R"({"id":11})"), J("5"),
      fails<int>(Error::ParseInvalid, [](const int& v) { EXPECT_EQ(0, v); }));
  add(
      "asyncGetSweepTimeById",
      [](Client& c, const CompletionPtr& o) { c.asyncGetSweepTimeById(12u, recorder<int>(o)); },
      "getsweeptimebyid", parseJson(R"({"id":12})"), J(600),
      delivers<int>([](const int& v) { EXPECT_EQ(600, v); }));
  add(
      "asyncGetSweepAreaById",
      [](Client& c, const CompletionPtr& o) { c.asyncGetSweepAreaById(13u, recorder<float>(o)); },
      "getsweepareabyid", parseJson(R"({"id":13})"), J(12.5),
      delivers<float>([](const float& v) { EXPECT_EQ(12.5f, v); }));
  add(
      "asyncSweepSpot",
      [](Client& c, const CompletionPtr& o) {
        c.asyncSweepSpot(Location(1.5, 2.5, 9.0), recorder<po::MoveActionInfo>(o));
      },
      "sweepspot", parseJson(R"({"point":{"x":1.5,"y":2.5}})"), parseJson(kActionText),
      delivers<po::MoveActionInfo>(expectAction));

  // Moves: the flag word picks the command and form.
  const std::vector<Location> targets = {Location(1.234, 4.567, 3.0), Location(-0.5, 2.0, 0.0)};
  const J shortMove = parseJson(R"({"points":[[1.23,4.57],[-0.5,2.0]]})");
  const struct {
    std::uint32_t flags;
    boost::optional<double> speed;
    const char* command;
  } shortForms[] = {
      {0u, boost::none, "movetotargets"},
      {mp::MoveOptionFlagMilestone, 0.5, "moveto"},
      {mp::MoveOptionFlagAppending, boost::none, "movewithappendtargets"},
      {mp::MoveOptionFlagAppending | mp::MoveOptionFlagMilestone, 0.5, "movewithappend"},
  };
  for (const auto& form : shortForms) {
    const std::uint32_t flags = form.flags;
    const boost::optional<double> speed = form.speed;
    add(
        "asyncMoveTo",
        [targets, flags, speed](Client& c, const CompletionPtr& o) {
          c.asyncMoveTo(targets, options(flags, speed), 0.25f, recorder<po::MoveActionInfo>(o));
        },
        form.command, shortMove, parseJson(kActionText),
        delivers<po::MoveActionInfo>(expectAction));
  }
  add(
      "asyncMoveTo",
      [targets](Client& c, const CompletionPtr& o) {
        c.asyncMoveTo(targets,
                      options(mp::MoveOptionFlagAppending | mp::MoveOptionFlagNoSmooth, 0.5), 0.25f,
                      recorder<po::MoveActionInfo>(o));
      },
      "moveto",
      parseJson(R"({"points":[[1.23,4.57],[-0.5,2.0]],)"
                R"("options":{"flags":["appending","no_smooth"],"speed_ratio":0.5},"yaw":0.25})"),
      parseJson(R"({"code":0,"codestr":"path_find_fail"})"),
      fails<po::MoveActionInfo>(Error::PathFindFail, [](const po::MoveActionInfo& a) {
        EXPECT_EQ(0u, a.id);
        EXPECT_EQ("", a.action_name);
      }));
  add(
      "asyncMoveBy",
      [](Client& c, const CompletionPtr& o) {
        c.asyncMoveBy(nubo::core::Direction(nubo::core::TURN_RIGHT), options(0),
                      recorder<po::MoveActionInfo>(o));
      },
      "moveby", parseJson(R"({"direction":2,"options":{"flags":[]}})"), parseJson(kActionText),
      delivers<po::MoveActionInfo>(expectAction));
  add(
      "asyncMoveByTheta",
      [](Client& c, const CompletionPtr& o) {
        c.asyncMoveByTheta(0.75f, options(mp::MoveOptionFlagPrecise),
                           recorder<po::MoveActionInfo>(o));
      },
      "moveby", parseJson(R"({"theta":0.75,"options":{"flags":["precise"]}})"),
      parseJson(kActionText), delivers<po::MoveActionInfo>(expectAction));
  add(
      "asyncRotateTo",
      [](Client& c, const CompletionPtr& o) {
        c.asyncRotateTo(Rotation(1.5, 0.25, 0.5), options(mp::MoveOptionFlagWithYaw, 2.5),
                        recorder<po::MoveActionInfo>(o));
      },
      "rotateto", parseJson(R"({"angle":1.5,"options":{"flags":["with_yaw"],"speed_ratio":2.5}})"),
      parseJson(kActionText), delivers<po::MoveActionInfo>(expectAction));
  add(
      "asyncRotate",
      [](Client& c, const CompletionPtr& o) {
        c.asyncRotate(Rotation(-0.5, 1.0, 1.0), options(0), recorder<po::MoveActionInfo>(o));
      },
      "rotate", parseJson(R"({"angle":-0.5,"options":{"flags":[]}})"), parseJson(kActionText),
      delivers<po::MoveActionInfo>(expectAction));
  add(
      "asyncRecoverLocalization",
      [](Client& c, const CompletionPtr& o) {
        mp::RecoverLocalizationOptions recovery(30);
        recovery.recover_movement_type = mp::RotateOnly;
        c.asyncRecoverLocalization(Rectangle(-1.5f, 0.5f, 4.0f, 2.25f), recovery,
                                   recorder<po::MoveActionInfo>(o));
      },
      "recoverlocalization",
      parseJson(R"({"area":{"x":-1.5,"y":0.5,"width":4.0,"height":2.25},)"
                R"("options":{"max_recover_time":30,"recover_movement_type":"RotateOnly"}})"),
      parseJson(kActionText), delivers<po::MoveActionInfo>(expectAction));
  add(
      "asyncCancel",
      [](Client& c, const CompletionPtr& o) { c.asyncCancel(4294967295u, recorder<Void>(o)); },
      "cancelaction", parseJson(R"({"id":4294967295})"), parseJson(kDoneFalse), deliversNothing());
  add(
      "asyncGetStatus",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetStatus(5u, recorder<nubo::core::ActionStatus>(o));
      },
      "actionstatus", parseJson(R"({"id":5})"), parseJson(R"({"code":2})"),
      delivers<nubo::core::ActionStatus>([](const nubo::core::ActionStatus& s) {
        EXPECT_EQ(nubo::core::ActionStatusFinished, s);
      }));
  add(
      "asyncGetCurrentAction",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetCurrentAction(recorder<po::MoveActionInfo>(o));
      },
      "getcurrentaction", kNull, parseJson(kActionText),
      delivers<po::MoveActionInfo>(expectAction));
  add(
      "asyncSearchPath",
      [](Client& c, const CompletionPtr& o) {
        c.asyncSearchPath(Location(1.5, 2.5, 3.5), recorder<mp::Path>(o));
      },
      "searchpath", parseJson(R"({"x":1.5,"y":2.5})"), parseJson(R"({"path_points":[[1.0,2.0]]})"),
      delivers<mp::Path>([](const mp::Path& p) {
        expectPoints({{1.0, 2.0}}, p);
      }));
  {
    J args = parseJson(R"({"begin":{"x":0.5,"y":1.5},"end":{"x":4.0,"y":-2.0},)"
                       R"("map_is_update":true})");
    args["eyeshot_map"] = sampleMapForm();
    args["eyeshot_map_pose"] = parseJson(kPoseText);
    args["robot_pose"] = parseJson(kPoseText);
    add(
        "asyncSearchPathByRemote",
        [](Client& c, const CompletionPtr& o) {
          mp::RemotePathFinderResource resource;
          resource.eyeshot_map = lp::BitmapMap::createMap();
          resource.eyeshot_map.setMapData(0.5f, -1.5f, 3, 2, 0.25f, kCells, 0);
          resource.eyeshot_map_pose = kPose;
          resource.map_is_update = true;
          c.asyncSearchPathByRemote(Location(0.5, 1.5, 0.0), Location(4.0, -2.0, 0.0), resource,
                                    recorder<mp::RemotePathFinderResult>(o));
        },
        "searchpathbyremote", args,
        parseJson(R"({"path_points":[[1.5,2.5]],)"
                  R"("result_type":"RemotePathFinderResultTypeSuccess"})"),
        delivers<mp::RemotePathFinderResult>([](const mp::RemotePathFinderResult& r) {
          EXPECT_EQ(mp::RemotePathFinderResultTypeSuccess, r.result_type);
          expectPoints({{1.5, 2.5}}, r.path);
        }));
  }
  add(
      "asyncCancelRemotePathfinder",
      [](Client& c, const CompletionPtr& o) { c.asyncCancelRemotePathfinder(recorder<bool>(o)); },
      "cancelremotepathfinder", kNull, doneTrue, deliversFlag(true));
  add(
      "asyncSetMovementEnable",
      [](Client& c, const CompletionPtr& o) { c.asyncSetMovementEnable(false, recorder<bool>(o)); },
      "setmovementenable", parseJson(R"({"value":false})"), doneTrue, deliversFlag(true));
  add(
      "asyncGetMovementEnable",
      [](Client& c, const CompletionPtr& o) { c.asyncGetMovementEnable(recorder<bool>(o)); },
      "getmovementenable", kNull, parseJson(kDoneFalse), deliversFlag(false));
  add(
      "asyncPause", [](Client& c, const CompletionPtr& o) { c.asyncPause(1u, recorder<Void>(o)); },
      "pauseaction", parseJson(R"({"id":1})"), parseJson(R"({"code":0,"codestr":"unauthorized"})"),
      failsWithoutValue(Error::UnauthorizedRequest));
  add(
      "asyncResume",
      [](Client& c, const CompletionPtr& o) { c.asyncResume(2u, recorder<Void>(o)); },
      "resumeaction", parseJson(R"({"id":2})"), J(true), deliversNothing());

  // System resource.
  add(
      "asyncGetSystemResource",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetSystemResource(recorder<po::SystemResourceInfo>(o));
      },
      "getsystemresource", kNull,
      parseJson(R"({"battery_percentage":80,"board_temperature10":415,"is_charging":true,)"
                R"("dcin_connected":true,"on_dock":false})"),
      delivers<po::SystemResourceInfo>([](const po::SystemResourceInfo& r) {
        EXPECT_EQ(80, r.battery_percentage);
        EXPECT_EQ(41, r.board_temperature);
        EXPECT_TRUE(r.is_charging);
        EXPECT_TRUE(r.dcin_connected);
        EXPECT_FALSE(r.on_dock);
      }));
  add(
      "asyncGetPowerStatus",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetPowerStatus(recorder<sr::PowerStatus>(o));
      },
      "getpowerstatus", kNull,
      parseJson(R"({"batteryPercentage":55,"isCharging":true,"isDCConnected":false,)"
                R"("dockingStatus":"on_dock","sleepMode":"awake","powerStage":"running"})"),
      delivers<sr::PowerStatus>([](const sr::PowerStatus& p) {
        EXPECT_EQ(55, p.batteryPercentage);
        EXPECT_TRUE(p.isCharging);
        EXPECT_FALSE(p.isDCConnected);
        EXPECT_EQ(sr::DockingStatusOnDock, p.dockingStatus);
        EXPECT_EQ(sr::SleepModeAwake, p.sleepMode);
        EXPECT_EQ(sr::PowerStageRunning, p.powerStage);
      }));
  add(
      "asyncWakeUp", [](Client& c, const CompletionPtr& o) { c.asyncWakeUp(recorder<Void>(o)); },
      "wakeup", kNull, parseJson(kDoneTrue), deliversNothing());
  add(
      "asyncGetTAVVersion",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetTAVVersion(recorder<po::CorvantaTavVersionInfo>(o));
      },
      "gettavversion", kNull, parseJson(R"({"tav_version":"1.2.3","timestamp":99})"),
      delivers<po::CorvantaTavVersionInfo>([](const po::CorvantaTavVersionInfo& v) {
        EXPECT_EQ("1.2.3", v.tav_version);
        EXPECT_EQ(99u, v.timestamp);
      }));
  {
    std::vector<unsigned char> records;
    sr::appendLaserPointRecords(
        {nubo::core::LaserPoint(2.5f, 0.5f, true), nubo::core::LaserPoint(0.0f, 1.0f, false)},
        records);
    J result = parseJson(R"({"x":1.5,"y":-0.5,"yaw":0.25,"timestamp":7})");
    result["laser_points"] = bytesText(records);
    add(
        "asyncGetLaserScan",
        [](Client& c, const CompletionPtr& o) { c.asyncGetLaserScan(recorder<sr::LaserScan>(o)); },
        "getlaserscan", kNull, result, delivers<sr::LaserScan>([](const sr::LaserScan& s) {
          ASSERT_EQ(2u, s.getLaserPoints().size());
          EXPECT_EQ(2.5f, s.getLaserPoints()[0].distance());
          EXPECT_TRUE(s.getLaserPoints()[0].valid());
          EXPECT_FALSE(s.getLaserPoints()[1].valid());
          EXPECT_TRUE(s.getHasPose());
          EXPECT_EQ(1.5, s.getLaserPointsPose().x());
          EXPECT_EQ(0.25, s.getLaserPointsPose().yaw());
        }));
  }
  add(
      "asyncGetDeviceInfo",
      [](Client& c, const CompletionPtr& o) { c.asyncGetDeviceInfo(recorder<sr::DeviceInfo>(o)); },
      "getdeviceinfo", kNull,
      parseJson(R"({"deviceID":"D1","modelId":4,"modelName":"M","manufacturerId":2,)"
                R"("manufacturerName":"Brenwix","hardwareVersion":"h1","softwareVersion":"s2"})"),
      delivers<sr::DeviceInfo>([](const sr::DeviceInfo& d) {
        EXPECT_EQ("D1", d.deviceID());
        EXPECT_EQ(4, d.modelID());
        EXPECT_EQ("Brenwix", d.manufacturerName());
        EXPECT_EQ("s2", d.softwareVersion());
      }));
  add(
      "asyncRestartModule",
      [](Client& c, const CompletionPtr& o) {
        c.asyncRestartModule(sr::RestartModeHard, recorder<bool>(o));
      },
      "restartmodule", parseJson(R"({"restartMode":1})"), doneTrue, deliversFlag(true));
  add(
      "asyncStartCalibration",
      [](Client& c, const CompletionPtr& o) {
        c.asyncStartCalibration(sr::CalibrationType(3), recorder<Void>(o));
      },
      "startcalibration", parseJson(R"({"calibration_type":3})"), parseJson(kDoneTrue),
      deliversNothing());
  add(
      "asyncStopCalibration",
      [](Client& c, const CompletionPtr& o) { c.asyncStopCalibration(recorder<Void>(o)); },
      "stopclabration", kNull, parseJson(R"({"code":0,"codestr":"operation_fail"})"),
      failsWithoutValue(Error::OperationFail));
  add(
      "asyncSetSystemParameter",
      [](Client& c, const CompletionPtr& o) {
        c.asyncSetSystemParameter("base.max_speed", "0.5", recorder<bool>(o));
      },
      "setsystemparameter", parseJson(R"({"param":"base.max_speed","value":"0.5"})"), doneTrue,
      deliversFlag(true));
  add(
      "asyncGetSystemParameterVal",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetSystemParameterVal("base.max_speed", recorder<std::string>(o));
      },
      "getsystemparameter", parseJson(R"({"param":"base.max_speed"})"), J("0.5"),
      delivers<std::string>([](const std::string& s) { EXPECT_EQ("0.5", s); }));
  add(
      "asyncGetRobotHealth",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetRobotHealth(recorder<sr::BaseHealthInfo>(o));
      },
      "getrobothealth", kNull,
      parseJson(R"({"hasWarning":true,"hasError":false,"hasFatal":false,"baseError":[)"
                R"({"id":3,"errorCode":17,"level":1,"component":2,"componentErrorCode":5,)"
                R"("message":"bumper"}],"hasLidarDisconnected":true})"),
      delivers<sr::BaseHealthInfo>([](const sr::BaseHealthInfo& h) {
        EXPECT_TRUE(h.hasWarning);
        EXPECT_FALSE(h.hasError);
        ASSERT_EQ(1u, h.baseError.size());
        EXPECT_EQ(3, h.baseError[0].id);
        EXPECT_EQ(17u, h.baseError[0].errorCode);
        EXPECT_EQ("bumper", h.baseError[0].message);
        EXPECT_EQ(boost::optional<bool>(true), h.hasLidarDisconnected);
        EXPECT_FALSE(h.hasTavDisconnected);
      }));
  add(
      "asyncClearRobotHealth",
      [](Client& c, const CompletionPtr& o) { c.asyncClearRobotHealth(-3, recorder<Void>(o)); },
      "clearrobothealth", J(-3), parseJson(kDoneTrue), deliversNothing());
  add(
      "asyncConfigurateNetwork",
      [](Client& c, const CompletionPtr& o) {
        c.asyncConfigurateNetwork(sr::NetworkMode(1), {{"ssid", "lab"}, {"channel", "6"}},
                                  recorder<bool>(o));
      },
      "confignetwork", parseJson(R"({"networkmode":1,"option":{"ssid":"lab","channel":"6"}})"),
      doneTrue, deliversFlag(true));
  add(
      "asyncConfigurateNetwork",
      [](Client& c, const CompletionPtr& o) {
        c.asyncConfigurateNetwork(sr::NetworkMode(2), {}, recorder<bool>(o));
      },
      "confignetwork", parseJson(R"({"networkmode":2,"option":null})"), doneTrue,
      deliversFlag(true));
  add(
      "asyncGetNetworkStatus",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetNetworkStatus(recorder<sr::NetworkStatus>(o));
      },
      "getnetworkstatus", kNull, parseJson(R"({"networkstatus":{"ssid":"lab","mode":"station"}})"),
      delivers<sr::NetworkStatus>([](const sr::NetworkStatus& n) {
        EXPECT_EQ((std::map<std::string, std::string>{{"mode", "station"}, {"ssid", "lab"}}),
                  n.options);
      }));
  add(
      "asyncStartHeartBeat",
      [](Client& c, const CompletionPtr& o) {
        c.asyncStartHeartBeat(5000, recorder<unsigned int>(o));
      },
      "heartbeat", parseJson(R"({"operation":"start","timeout":5000})"), J(3000000000u),
      delivers<unsigned int>([](const unsigned int& token) { EXPECT_EQ(3000000000u, token); }));
  add(
      "asyncRefreshHeartBeat",
      [](Client& c, const CompletionPtr& o) {
        c.asyncRefreshHeartBeat(3000000000u, recorder<Void>(o));
      },
      "heartbeat", parseJson(R"({"operation":"refresh","token":3000000000})"), parseJson(kDoneTrue),
      deliversNothing());
  add(
      "asyncStopHeartBeat",
      [](Client& c, const CompletionPtr& o) { c.asyncStopHeartBeat(31u, recorder<Void>(o)); },
      "heartbeat", parseJson(R"({"operation":"stop","token":31})"), parseJson(kDoneTrue),
      deliversNothing());
  add(
      "asyncGetBinaryConfig",
      [](Client& c, const CompletionPtr& o) { c.asyncGetBinaryConfig(recorder<std::string>(o)); },
      "getbinaryconfig", kNull, J("abc"),
      delivers<std::string>([](const std::string& s) { EXPECT_EQ("abc", s); }));
  add(
      "asyncGetRobotConfig",
      [](Client& c, const CompletionPtr& o) { c.asyncGetRobotConfig(recorder<std::string>(o)); },
      "getrobotconfig", kNull, parseJson(R"({"a":1})"),
      fails<std::string>(Error::ParseInvalid, [](const std::string& s) { EXPECT_EQ("", s); }));
  add(
      "asyncUpdateBinaryConfig",
      [](Client& c, const CompletionPtr& o) {
        c.asyncUpdateBinaryConfig(parseJson(R"({"k":[1,2]})"), recorder<bool>(o));
      },
      "updatebinaryconfig", parseJson(R"({"config_to_update":{"k":[1,2]}})"), doneTrue,
      deliversFlag(true));
  add(
      "asyncUpdateRobotConfig",
      [](Client& c, const CompletionPtr& o) {
        c.asyncUpdateRobotConfig(parseJson(R"({"speed":0.5})"), recorder<bool>(o));
      },
      "updaterobotconfig", parseJson(R"({"custom_config":{"speed":0.5}})"), doneTrue,
      deliversFlag(true));
  add(
      "asyncGetRobotFeaturesInfo",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetRobotFeaturesInfo(recorder<std::string>(o));
      },
      "getrobotfeaturesinfo", kNull, J("features"),
      delivers<std::string>([](const std::string& s) { EXPECT_EQ("features", s); }));
  add(
      "asyncSendInternalEvent",
      [](Client& c, const CompletionPtr& o) {
        c.asyncSendInternalEvent(nubo::features::InternalEventMessage(4, parseJson(R"({"a":1})")),
                                 recorder<Void>(o));
      },
      "sendinternalevent", parseJson(R"({"internal_event":4,"args":{"a":1}})"),
      parseJson(kDoneTrue), deliversNothing());
  add(
      "asyncGetOperationAuditLogs",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetOperationAuditLogs(recorder<std::vector<sr::OperationAuditLog> >(o));
      },
      "getoperationauditlogs", kNull,
      parseJson(R"([{"timestamp":5,"peer_ip":"127.0.0.1","level":2,"source":"app",)"
                R"("content":"moved","timestampstr":"t5"}])"),
      delivers<std::vector<sr::OperationAuditLog> >(
          [](const std::vector<sr::OperationAuditLog>& logs) {
            ASSERT_EQ(1u, logs.size());
            EXPECT_EQ(5u, logs[0].timestamp);
            EXPECT_EQ(sr::OperationAuditLevelMinor, logs[0].level);
            EXPECT_EQ("moved", logs[0].content);
            EXPECT_EQ("t5", logs[0].timestampstr);
          }));
  {
    J args(Json::objectValue);
    args["payload"] = bytesText({9, 8, 7});
    J result = parseJson(R"({"result":3})");
    result["payload"] = bytesText({1, 2});
    add(
        "asyncSendAndRecvUserDefinedKBUSMessage",
        [](Client& c, const CompletionPtr& o) {
          ro::RequestUserDefinedObject request;
          request.payload = {9, 8, 7};
          c.asyncSendAndRecvUserDefinedKBUSMessage(request,
                                                   recorder<ro::ResponseUserDefinedObject>(o));
        },
        "sendandrecvuserdefinedkbusmessage", args, result,
        delivers<ro::ResponseUserDefinedObject>([](const ro::ResponseUserDefinedObject& r) {
          EXPECT_EQ((std::vector<unsigned char>{1, 2}), r.payload);
          EXPECT_EQ(3, r.result);
        }));
  }

  // Walls (usage 0) and tracks (usage 1).
  {
    J reply(Json::objectValue);
    reply["lines"] = linesText();
    const auto expectLines = [](const std::vector<Line>& lines) {
      ASSERT_EQ(2u, lines.size());
      EXPECT_EQ(0.5f, lines[0].startP().x());
      EXPECT_EQ(-3.5f, lines[0].endP().y());
      EXPECT_EQ(7, lines[0].id());
      EXPECT_EQ(8.0f, lines[1].endP().y());
      EXPECT_EQ(9, lines[1].id());
    };
    add(
        "asyncGetLines",
        [](Client& c, const CompletionPtr& o) {
          c.asyncGetLines(ap::ArtifactUsageVirtualWall, recorder<std::vector<Line> >(o));
        },
        "getwalls", kNull, reply, delivers<std::vector<Line> >(expectLines));
    add(
        "asyncGetLines",
        [](Client& c, const CompletionPtr& o) {
          c.asyncGetLines(ap::ArtifactUsageVirtualTrack, recorder<std::vector<Line> >(o));
        },
        "getlines", parseJson(R"({"usage":"virtual_track"})"), reply,
        delivers<std::vector<Line> >(expectLines));
  }
  const struct {
    ap::ArtifactUsage usage;
    const char* name;
    const char* addOne;
    const char* addMany;
    const char* removeOne;
  } usages[] = {
      {ap::ArtifactUsageVirtualWall, "virtual_wall", "addwall", "addwalls", "clearwallbyid"},
      {ap::ArtifactUsageVirtualTrack, "virtual_track", "addline", "addlines", "removelinebyid"},
  };
  for (const auto& u : usages) {
    const ap::ArtifactUsage usage = u.usage;
    J one(Json::objectValue);
    one["usage"] = u.name;
    one["line"] = lineText(kLineA);
    J many(Json::objectValue);
    many["usage"] = u.name;
    many["lines"] = linesText();
    J byId(Json::objectValue);
    byId["usage"] = u.name;
    byId["id"] = 4000000000u;
    add(
        "asyncAddLine",
        [usage](Client& c, const CompletionPtr& o) {
          c.asyncAddLine(usage, kLineA, recorder<bool>(o));
        },
        u.addOne, one, doneTrue, deliversFlag(true));
    add(
        "asyncAddLines",
        [usage](Client& c, const CompletionPtr& o) {
          c.asyncAddLines(usage, {kLineA, kLineB}, recorder<bool>(o));
        },
        u.addMany, many, doneTrue, deliversFlag(true));
    add(
        "asyncRemoveLineById",
        [usage](Client& c, const CompletionPtr& o) {
          c.asyncRemoveLineById(usage, 4000000000u, recorder<bool>(o));
        },
        u.removeOne, byId, doneTrue, deliversFlag(true));
    add(
        "asyncMoveLine",
        [usage](Client& c, const CompletionPtr& o) {
          c.asyncMoveLine(usage, kLineA, recorder<bool>(o));
        },
        "moveline", one, doneTrue, deliversFlag(true));
    add(
        "asyncMoveLines",
        [usage](Client& c, const CompletionPtr& o) {
          c.asyncMoveLines(usage, {kLineA, kLineB}, recorder<bool>(o));
        },
        "movelines", many, parseJson(kDoneFalse), deliversFlag(false));
  }
  add(
      "asyncClearLines",
      [](Client& c, const CompletionPtr& o) {
        c.asyncClearLines(ap::ArtifactUsageVirtualWall, recorder<bool>(o));
      },
      "clearwalls", kNull, doneTrue, deliversFlag(true));
  add(
      "asyncClearLines",
      [](Client& c, const CompletionPtr& o) {
        c.asyncClearLines(ap::ArtifactUsageVirtualTrack, recorder<bool>(o));
      },
      "clearlines", parseJson(R"({"usage":"virtual_track"})"), doneTrue, deliversFlag(true));

  // Sweeping and sensors.
  add(
      "asyncStartSweep",
      [](Client& c, const CompletionPtr& o) { c.asyncStartSweep(recorder<po::MoveActionInfo>(o)); },
      "startsweep", kNull, parseJson(kActionText), delivers<po::MoveActionInfo>(expectAction));
  add(
      "asyncGoHome",
      [](Client& c, const CompletionPtr& o) { c.asyncGoHome(recorder<po::MoveActionInfo>(o)); },
      "backhome", kNull, parseJson(kActionText), delivers<po::MoveActionInfo>(expectAction));
  add(
      "asyncGetSensors",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetSensors(recorder<std::vector<is::ImpactSensorInfo> >(o));
      },
      "getsensors", kNull,
      parseJson(R"([{"id":1,"pose":{"x":0.25,"y":0.0,"z":0.0,"yaw":1.5,"pitch":0.0,"roll":0.0},)"
                R"("type":1,"coreSensorType":"cliff","refreshFreq":10.5}])"),
      delivers<std::vector<is::ImpactSensorInfo> >(
          [](const std::vector<is::ImpactSensorInfo>& sensors) {
            ASSERT_EQ(1u, sensors.size());
            EXPECT_EQ(1, sensors[0].id);
            EXPECT_EQ(is::ImpactSensorTypeAnalog, sensors[0].type);
            EXPECT_EQ(nubo::core::SensorTypeCliff, sensors[0].coreSensorType);
            EXPECT_EQ(1.5, sensors[0].pose.yaw());
            EXPECT_EQ(10.5f, sensors[0].refreshFreq);
          }));
  add(
      "asyncGetSensorValues",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetSensorValues(recorder<std::map<int, is::ImpactSensorValue> >(o));
      },
      "getsensorvalues", kNull,
      parseJson(R"({"3":{"time":5,"value":0.5},"x":{"time":6,"value":1.5}})"),
      delivers<std::map<int, is::ImpactSensorValue> >(
          [](const std::map<int, is::ImpactSensorValue>& values) {
            ASSERT_EQ(1u, values.size());
            ASSERT_EQ(1u, values.count(3));
            EXPECT_EQ(5u, values.at(3).time);
            EXPECT_EQ(0.5f, values.at(3).value);
          }));
  add(
      "asyncGetSensorValuesById",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetSensorValuesById({1, -3}, recorder<std::vector<is::ImpactSensorValue> >(o));
      },
      "getsensorvaluesbyid", parseJson(R"({"sensors":[1,-3]})"),
      parseJson(R"([{"time":1,"value":0.25},{"time":2,"value":0.75}])"),
      delivers<std::vector<is::ImpactSensorValue> >(
          [](const std::vector<is::ImpactSensorValue>& values) {
            ASSERT_EQ(2u, values.size());
            EXPECT_EQ(1u, values[0].time);
            EXPECT_EQ(0.75f, values[1].value);
          }));
  add(
      "asyncGetSensorValue",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetSensorValue(3, recorder<is::ImpactSensorValue>(o));
      },
      "getsensorvalue", parseJson(R"({"sensorId":3})"), parseJson(R"({"time":5,"value":1.5})"),
      delivers<is::ImpactSensorValue>([](const is::ImpactSensorValue& v) {
        EXPECT_EQ(5u, v.time);
        EXPECT_EQ(1.5f, v.value);
      }));

  // Firmware.
  add(
      "asyncGetUpdateInfo",
      [](Client& c, const CompletionPtr& o) { c.asyncGetUpdateInfo(recorder<po::UpdateInfo>(o)); },
      "getfirmwareinfo", kNull,
      parseJson(R"({"current_version":"1.0","new_version":"1.1",)"
                R"("new_version_change_log":"fixes","new_version_release_date":"2026-01-02"})"),
      delivers<po::UpdateInfo>([](const po::UpdateInfo& u) {
        EXPECT_EQ("1.0", u.current_version);
        EXPECT_EQ("1.1", u.new_version);
        EXPECT_EQ("fixes", u.new_version_change_log);
        EXPECT_EQ("2026-01-02", u.new_version_release_date);
      }));
  add(
      "asyncStartFirmwareUpdate",
      [](Client& c, const CompletionPtr& o) { c.asyncStartFirmwareUpdate(recorder<bool>(o)); },
      "startfirmwareupdate", kNull, doneTrue, deliversFlag(true));
  add(
      "asyncGetFirmwareUpdateProgress",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetFirmwareUpdateProgress(recorder<po::UpdateProgress>(o));
      },
      "getfirmwareprogress", kNull,
      parseJson(R"({"current_step":2,"current_step_name":"flash","current_step_progess":40,)"
                R"("total_steps":5,"status":1})"),
      delivers<po::UpdateProgress>([](const po::UpdateProgress& p) {
        EXPECT_EQ(2, p.current_step);
        EXPECT_EQ("flash", p.current_step_name);
        EXPECT_EQ(40u, p.current_step_progress);
        EXPECT_EQ(5u, p.total_steps);
        EXPECT_EQ(1, p.status);
      }));
  add(
      "asyncDiagnosisRequest",
      [](Client& c, const CompletionPtr& o) {
        c.asyncDiagnosisRequest("getstats", kNull, recorder<Json::Value>(o));
      },
      "diagnosis", parseJson(R"({"command":"getstats","args":null})"),
      parseJson(R"({"anything":[1,"two"],"code":3})"),
      delivers<Json::Value>([](const Json::Value& v) {
        EXPECT_EQ(parseJson(R"({"anything":[1,"two"],"code":3})"), v);
      }));

  // Sweeps and regions.
  add(
      "asyncGetRobotTrack",
      [](Client& c, const CompletionPtr& o) { c.asyncGetRobotTrack(50, recorder<mp::Path>(o)); },
      "getrobottrack", parseJson(R"({"count":50})"),
      parseJson(R"({"path_points":[[0.5,0.5],[1.0,1.5]]})"),
      delivers<mp::Path>([](const mp::Path& p) {
        expectPoints({{0.5, 0.5}, {1.0, 1.5}}, p);
      }));
  add(
      "asyncGetSweepArea",
      [](Client& c, const CompletionPtr& o) { c.asyncGetSweepArea(recorder<float>(o)); },
      "getsweeparea", kNull, J(3.5), delivers<float>([](const float& a) { EXPECT_EQ(3.5f, a); }));
  add(
      "asyncStartRegionSweep",
      [](Client& c, const CompletionPtr& o) {
        c.asyncStartRegionSweep({1u, 4000000000u}, {3u, 4u}, recorder<po::MoveActionInfo>(o));
      },
      "startregionsweep", parseJson(R"({"ids":[1,4000000000],"numbers":[3,4]})"),
      parseJson(kActionText), delivers<po::MoveActionInfo>(expectAction));
  {
    J regions(Json::objectValue);
    regions["regions"].append(parseJson(kRegionText));
    add(
        "asyncInsertRegions",
        [](Client& c, const CompletionPtr& o) {
          c.asyncInsertRegions({sampleRegion()}, recorder<Void>(o));
        },
        "insertregions", regions, parseJson(kDoneTrue), deliversNothing());
  }
  add(
      "asyncRemoveRegions",
      [](Client& c, const CompletionPtr& o) { c.asyncRemoveRegions({}, recorder<Void>(o)); },
      "removeregions", parseJson(R"({"ids":[]})"), parseJson(kDoneTrue), deliversNothing());
  add(
      "asyncUpdateRegions",
      [](Client& c, const CompletionPtr& o) { c.asyncUpdateRegions({}, recorder<Void>(o)); },
      "updateregions", parseJson(R"({"regions":[]})"), parseJson(kDoneTrue), deliversNothing());
  {
    J regions(Json::arrayValue);
    regions.append(parseJson(kRegionText));
    add(
        "asyncGetRegions",
        [](Client& c, const CompletionPtr& o) {
          c.asyncGetRegions(recorder<std::vector<nubo::features::Region> >(o));
        },
        "getregions", kNull, regions,
        delivers<std::vector<nubo::features::Region> >(
            [](const std::vector<nubo::features::Region>& r) {
              ASSERT_EQ(1u, r.size());
              EXPECT_EQ(3u, r[0].id);
              EXPECT_EQ("kitchen", r[0].label);
              EXPECT_EQ(2.5f, r[0].points[2][0]);
              EXPECT_EQ(1.5f, r[0].points[2][1]);
              EXPECT_EQ(2u, r[0].number);
            }));
  }
  add(
      "asyncGetSweepingRegions",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetSweepingRegions(recorder<std::vector<nubo::features::Region> >(o));
      },
      "getsweepingregions", kNull, parseJson(R"({"not":"a list"})"),
      fails<std::vector<nubo::features::Region> >(
          Error::ParseInvalid,
          [](const std::vector<nubo::features::Region>& r) { EXPECT_TRUE(r.empty()); }));
  add(
      "asyncStartFollowPathSweep",
      [](Client& c, const CompletionPtr& o) {
        c.asyncStartFollowPathSweep(
            mp::Path(std::vector<Location>{Location(1.0, 2.0, 5.0), Location(3.5, 4.5, 0.0)}),
            recorder<po::MoveActionInfo>(o));
      },
      "startfollowpathsweep", parseJson(R"({"path":{"path_points":[[1.0,2.0],[3.5,4.5]]}})"),
      parseJson(kActionText), delivers<po::MoveActionInfo>(expectAction));
  add(
      "asyncGetPaintedSweepPath",
      [](Client& c, const CompletionPtr& o) { c.asyncGetPaintedSweepPath(recorder<mp::Path>(o)); },
      "getpaintedsweeppath", kNull, parseJson(R"({"path_points":[[2.0,3.0]]})"),
      delivers<mp::Path>([](const mp::Path& p) {
        expectPoints({{2.0, 3.0}}, p);
      }));
  add(
      "asyncVoiceRespond",
      [](Client& c, const CompletionPtr& o) { c.asyncVoiceRespond(recorder<Void>(o)); },
      "voicerespond", kNull, J(0), deliversNothing());
  add(
      "asyncGetStatistics",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetStatistics(nubo::features::statistics_provider::StatisticsOptionOdometry,
                             recorder<Json::Value>(o));
      },
      "getstatistics", parseJson(R"({"option":1})"), parseJson(R"({"odometry":12.5})"),
      delivers<Json::Value>(
          [](const Json::Value& v) { EXPECT_EQ(parseJson(R"({"odometry":12.5})"), v); }));
  {
    const std::vector<unsigned char> image = {0x7F, 0x45, 0x4C, 0x46, 0, 0, 0, 0, 0, 0, 1};
    J args(Json::objectValue);
    args["binary"] = bytesText(image);
    add(
        "asyncStartFirmwareUpgrade",
        [image](Client& c, const CompletionPtr& o) {
          c.asyncStartFirmwareUpgrade(image, recorder<Void>(o));
        },
        "startfwupgrade", args, parseJson(kDoneTrue), deliversNothing());
  }
  add(
      "asyncPublishSensorData",
      [](Client& c, const CompletionPtr& o) {
        c.asyncPublishSensorData("depth", "frame", parseJson(R"({"w":2})"), recorder<Void>(o));
      },
      "publishsensordata", parseJson(R"({"topic":"depth","datatype":"frame","data":{"w":2}})"),
      parseJson(kDoneTrue), deliversNothing());
  add(
      "asyncGetDisabledSensorsMaskData",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetDisabledSensorsMaskData(
            recorder<std::vector<nubo::core::DisabledSensorMaskData> >(o));
      },
      "getdisabledsensorsmaskdata", kNull, parseJson(R"([{"id":2,"isAlways":true}])"),
      delivers<std::vector<nubo::core::DisabledSensorMaskData> >(
          [](const std::vector<nubo::core::DisabledSensorMaskData>& masks) {
            ASSERT_EQ(1u, masks.size());
            EXPECT_EQ(2, masks[0].id);
            EXPECT_TRUE(masks[0].isAlways);
          }));
  add(
      "asyncSetSensorsMaskCtrlData",
      [](Client& c, const CompletionPtr& o) {
        nubo::core::SensorMaskCtrlData mask;
        mask.id = 1;
        mask.isEnabled = false;
        mask.isAlways = true;
        c.asyncSetSensorsMaskCtrlData({mask}, recorder<bool>(o));
      },
      "setsensorsmaskctrldata",
      parseJson(R"({"mask_ctrl_data":[{"id":1,"isEnabled":false,"isAlways":true}]})"), doneTrue,
      deliversFlag(true));
  add(
      "asyncGetSensorsBriefInfo",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetSensorsBriefInfo(recorder<std::vector<nubo::core::SensorBriefInfo> >(o));
      },
      "getsensorsbriefinfo", kNull,
      parseJson(R"([{"id":1,"type":"sonar","isEnabled":true,"maskPermanencyType":"Always"}])"),
      delivers<std::vector<nubo::core::SensorBriefInfo> >(
          [](const std::vector<nubo::core::SensorBriefInfo>& infos) {
            ASSERT_EQ(1u, infos.size());
            EXPECT_EQ(1, infos[0].id);
            EXPECT_EQ(nubo::core::SensorTypeSonar, infos[0].type);
            EXPECT_TRUE(infos[0].isEnabled);
            EXPECT_EQ(nubo::core::SensorMaskDataPermanencyTypeAlways, infos[0].maskPermanencyType);
          }));
  add(
      "asyncShutdownCorvcore",
      [](Client& c, const CompletionPtr& o) {
        nubo::core::CorvcoreShutdownParam param;
        param.restartTimeIntervalMinute() = 15;
        c.asyncShutdownCorvcore(param, recorder<bool>(o));
      },
      "shutdowncorvcore",
      parseJson(R"({"corvcore_shutdown_param":{"restartTimeIntervalMinute":15}})"), doneTrue,
      deliversFlag(true));
  add(
      "asyncCustomerLogRequest",
      [](Client& c, const CompletionPtr& o) {
        c.asyncCustomerLogRequest("fetch", parseJson(R"({"from":3})"), recorder<Json::Value>(o));
      },
      "customer_log", parseJson(R"({"command":"fetch","args":{"from":3}})"),
      parseJson(R"({"code":0,"codestr":"done","logs":[]})"),
      delivers<Json::Value>([](const Json::Value& v) {
        EXPECT_EQ(parseJson(R"({"code":0,"codestr":"done","logs":[]})"), v);
      }));

  // Lidar auto-tweak.
  add(
      "asyncBeginLidarAutoTweak",
      [](Client& c, const CompletionPtr& o) {
        c.asyncBeginLidarAutoTweak(recorder<sr::LidarAutoTweakRequestResult>(o));
      },
      "beginlidarautotweak", kNull, J(2),
      delivers<sr::LidarAutoTweakRequestResult>(
          [](const sr::LidarAutoTweakRequestResult& r) { EXPECT_EQ(2, static_cast<int>(r)); }));
  add(
      "asyncGetLidarAutoTweakStatus",
      [](Client& c, const CompletionPtr& o) {
        c.asyncGetLidarAutoTweakStatus(recorder<sr::LidarAutoTweakStatus>(o));
      },
      "getlidarautotweakstatus", kNull, J(4),
      delivers<sr::LidarAutoTweakStatus>(
          [](const sr::LidarAutoTweakStatus& s) { EXPECT_EQ(4, static_cast<int>(s)); }));
  add(
      "asyncAcceptLidarTweakResult",
      [](Client& c, const CompletionPtr& o) { c.asyncAcceptLidarTweakResult(recorder<bool>(o)); },
      "acceptlidartweakresult", kNull, doneTrue, deliversFlag(true));
  add(
      "asyncResetLidarTweakResult",
      [](Client& c, const CompletionPtr& o) { c.asyncResetLidarTweakResult(recorder<Void>(o)); },
      "resetlidartweakresult", kNull, parseJson(kDoneTrue), deliversNothing());
  add(
      "asyncCancelLidarTweak",
      [](Client& c, const CompletionPtr& o) { c.asyncCancelLidarTweak(recorder<Void>(o)); },
      "cancellidartweak", kNull, parseJson(R"({"code":0,"codestr":"out_of_resource"})"),
      failsWithoutValue(Error::OutOfResource));
  return cases;
}

// ---------------------------------------------------------------------------

class CorvantaTcpClientCommandsTest : public ConnectedClientTest {
protected:
  // The result that the fake controller answers every command with; shared
  // with its responder, which runs on the fake's own thread.
  struct Script {
    std::mutex mutex;
    Json::Value result;
  };

  CorvantaTcpClientCommandsTest() : script_(std::make_shared<Script>()) {}

  void SetUp() override {
    ConnectedClientTest::SetUp();
    const std::shared_ptr<Script> script = script_;
    fake.respondToOthers([script](const Json::Value& request) {
      std::lock_guard<std::mutex> lock(script->mutex);
      return FakeReply::result(request, script->result);
    });
  }

  void answerWith(const Json::Value& result) {
    std::lock_guard<std::mutex> lock(script_->mutex);
    script_->result = result;
  }

  std::shared_ptr<Script> script_;
};

TEST_F(CorvantaTcpClientCommandsTest, EveryOperationSendsItsCommandAndDeliversTheDecodedReply) {
  const std::vector<CommandCase> cases = commandCases();
  std::set<std::string> operations;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const CommandCase& c = cases[i];
    SCOPED_TRACE(c.operation + " -> " + c.command);
    operations.insert(c.operation);
    answerWith(c.result);

    const std::shared_ptr<Completion> completion = std::make_shared<Completion>();
    c.call(*client, completion);
    ASSERT_TRUE(completion->wait());
    EXPECT_NE(std::this_thread::get_id(), completion->thread());

    ASSERT_TRUE(fake.waitForRequests(i + 1));
    const Json::Value request = fake.requests()[i];
    EXPECT_EQ(c.command, json::toString(json::member(request, "command")));
    EXPECT_EQ(c.args, json::member(request, "args"))
        << "sent: " << json::member(request, "args").toStyledString();
    EXPECT_EQ((std::vector<std::string>{"args", "command", "request_id"}),
              request.getMemberNames());
    c.check(*completion);
    EXPECT_EQ(1, completion->calls());
  }
  // Each of the interface's operations that the controller carries has a
  // row: all 112 but the four that it does not (below).
  EXPECT_EQ(108u, operations.size());
  EXPECT_EQ(cases.size(), fake.requests().size());
}

// The battery percentage, charging state, DC connection and board
// temperature are not controller commands: they complete at once, on the
// calling thread, with "unsupported command" and send nothing.
TEST_F(CorvantaTcpClientCommandsTest, ValuesWithoutACommandCompleteAtOnceAsUnsupported) {
  const std::function<void(Client&, const CompletionPtr&)> calls[] = {
      [](Client& c, const CompletionPtr& o) { c.asyncGetBatteryPercentage(recorder<int>(o)); },
      [](Client& c, const CompletionPtr& o) { c.asyncGetBatteryIsCharging(recorder<bool>(o)); },
      [](Client& c, const CompletionPtr& o) { c.asyncGetDCIsConnected(recorder<bool>(o)); },
      [](Client& c, const CompletionPtr& o) { c.asyncGetBoardTemperature(recorder<int>(o)); },
  };
  for (const auto& call : calls) {
    const std::shared_ptr<Completion> completion = std::make_shared<Completion>();
    call(*client, completion);
    ASSERT_EQ(1, completion->calls());
    EXPECT_EQ(std::this_thread::get_id(), completion->thread());
    EXPECT_EQ(make_error_code(Error::UnsupportedCommand), completion->error());
  }
  // Nothing went out: a request sent afterwards is the first one recorded.
  const std::shared_ptr<Completion> pose = std::make_shared<Completion>();
  answerWith(parseJson(kPoseText));
  client->asyncGetPose(recorder<Pose>(pose));
  ASSERT_TRUE(pose->wait());
  ASSERT_EQ(1u, fake.requests().size());
  EXPECT_EQ("getpose", json::toString(json::member(fake.requests()[0], "command")));
  // Their default values: 0 and false.
  const std::shared_ptr<Completion> percentage = std::make_shared<Completion>();
  client->asyncGetBatteryPercentage(recorder<int>(percentage));
  EXPECT_EQ(0, percentage->value<int>());
  const std::shared_ptr<Completion> charging = std::make_shared<Completion>();
  client->asyncGetBatteryIsCharging(recorder<bool>(charging));
  EXPECT_FALSE(charging->value<bool>());
}

// A usage other than walls and tracks has no wire form: the seven line
// operations throw from the call, send nothing and never call back.
TEST_F(CorvantaTcpClientCommandsTest, UnknownArtifactUsageThrowsAndSendsNothing) {
  const ap::ArtifactUsage unknown = static_cast<ap::ArtifactUsage>(2);
  const std::shared_ptr<Completion> completion = std::make_shared<Completion>();
  const std::vector<std::function<void()> > calls = {
      [&] { client->asyncGetLines(unknown, recorder<std::vector<Line> >(completion)); },
      [&] { client->asyncAddLine(unknown, kLineA, recorder<bool>(completion)); },
      [&] { client->asyncAddLines(unknown, {kLineA}, recorder<bool>(completion)); },
      [&] { client->asyncRemoveLineById(unknown, 1u, recorder<bool>(completion)); },
      [&] { client->asyncClearLines(unknown, recorder<bool>(completion)); },
      [&] { client->asyncMoveLine(unknown, kLineA, recorder<bool>(completion)); },
      [&] { client->asyncMoveLines(unknown, {kLineA}, recorder<bool>(completion)); },
  };
  for (std::size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(i);
    try {
      calls[i]();
      ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ("value", e.what());
    }
  }
  // The next request is the first one on the wire, and nothing called back.
  answerWith(parseJson(kDoneTrue));
  const std::shared_ptr<Completion> after = std::make_shared<Completion>();
  client->asyncClearLines(ap::ArtifactUsageVirtualWall, recorder<bool>(after));
  ASSERT_TRUE(after->wait());
  ASSERT_EQ(1u, fake.requests().size());
  EXPECT_EQ("clearwalls", json::toString(json::member(fake.requests()[0], "command")));
  EXPECT_EQ(0, completion->calls());
}

}  // namespace
