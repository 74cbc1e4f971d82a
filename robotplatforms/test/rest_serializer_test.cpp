#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <json/json.h>

#include "decoded_values.h"
#include "nubo/robot_platforms/agent/rest_serializer.h"
#include "nubo/robot_platforms/agent/scheduled_task.h"
#include "json_form_cases.h"

namespace {

using nubo::core::Line;
using nubo::core::Location;
using nubo::core::Point;
using nubo::robot_platforms::detail::Serializer;
using nubo::testing::decoded::same;
namespace mp = nubo::features::motion_planner;
namespace is = nubo::features::impact_sensor;
namespace po = nubo::robot_platforms::detail::objects;

typedef std::map<int, is::ImpactSensorValue> Readings;

po::ScheduledTask task(int id, int year, int month, int day, int hour, int minute, bool enabled,
                       int repeat, const std::string& text, int maxWorkMinute) {
  po::ScheduledTask t;
  t.id = id;
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  t.enabled = enabled;
  t.repeat = repeat;
  t.task = text;
  t.maxWorkMinute = maxWorkMinute;
  return t;
}

is::ImpactSensorValue reading(float value) {
  is::ImpactSensorValue r;
  r.value = value;
  return r;
}

std::string compact(const Json::Value& value) { return Json::FastWriter().write(value); }

// ---- request bodies, byte for byte -------------------------------------

struct BodyCase {
  const char* name;
  std::function<Json::Value()> write;
  std::string text;  // the compact text sent; "" when the value sends no body
};

template <class T>
BodyCase body(const char* name, const T& value, const std::string& text) {
  return {name, [value] { return Serializer<T>::serialize(value); }, text};
}

TEST(RestBodies, AreTheCompactTextOfEachForm) {
  const Line line(Point(1, 2), Point(3.5f, 4), 3);
  const BodyCase cases[] = {
      body("point", Point(1, -2.5f), "{\"x\":1.0,\"y\":-2.5}\n"),
      // Widened, not rounded to the decimal text of the float.
      body("point widened", Point(0.1f, 0), "{\"x\":0.10000000149011612,\"y\":0.0}\n"),
      body("line", line,
           "{\"endp\":{\"x\":3.5,\"y\":4.0},\"id\":3,\"startp\":{\"x\":1.0,\"y\":2.0}}\n"),
      body("line negative id", Line(Point(), Point(), -7),
           "{\"endp\":{\"x\":0.0,\"y\":0.0},\"id\":-7,\"startp\":{\"x\":0.0,\"y\":0.0}}\n"),
      body("lines", std::vector<Line>{line, Line(Point(), Point(1, 1), 4)},
           "[{\"endp\":{\"x\":3.5,\"y\":4.0},\"id\":3,\"startp\":{\"x\":1.0,\"y\":2.0}},"
           "{\"endp\":{\"x\":1.0,\"y\":1.0},\"id\":4,\"startp\":{\"x\":0.0,\"y\":0.0}}]\n"),
      // The locations' common form: two decimals, z dropped.
      body("path", mp::Path(std::vector<Location>{Location(1.004, 2, 9), Location(3.25, -4, 0)}),
           "{\"path_points\":[[1.0,2.0],[3.25,-4.0]]}\n"),
      body("path without points", mp::Path(), "{\"path_points\":null}\n"),
      body("sensor value", reading(0.25f), "0.25\n"),
      body("sensor values", Readings{{10, reading(1.5f)}, {2, reading(-1)}, {-3, reading(0)}},
           "{\"-3\":0.0,\"10\":1.5,\"2\":-1.0}\n"),
      body("version", po::CorvantaTavVersionInfo(), "\"\"\n"),
      body("task", task(12, 2024, 5, 6, 7, 8, true, 127, "sweep", 90),
           "{\"enabled\":true,\"id\":12,\"maxWorkMinute\":90,\"repeat\":127,"
           "\"startDate\":\"2024-05-06T07:08:00Z\",\"task\":\"sweep\"}\n"),
      body("task with a short year", task(0, 99, 5, 6, 0, 0, false, 0, "", 0),
           "{\"enabled\":false,\"id\":0,\"maxWorkMinute\":0,\"repeat\":0,"
           "\"startDate\":\"0099-05-06T00:00:00Z\",\"task\":\"\"}\n"),
      body("tasks", std::vector<po::ScheduledTask>{task(1, 2030, 12, 31, 23, 59, true, 1, "a", 5)},
           "[{\"enabled\":true,\"id\":1,\"maxWorkMinute\":5,\"repeat\":1,"
           "\"startDate\":\"2030-12-31T23:59:00Z\",\"task\":\"a\"}]\n"),
      // Empty lists are empty arrays, so that no body is sent for them.
      body("no lines", std::vector<Line>(), ""),
      body("no tasks", std::vector<po::ScheduledTask>(), ""),
      body("no readings", Readings(), ""),
  };
  for (const BodyCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Json::Value value = c.write();
    if (c.text.empty()) {
      EXPECT_TRUE(value.empty());
    } else {
      EXPECT_FALSE(value.empty());
      EXPECT_EQ(c.text, compact(value));
    }
  }
  EXPECT_TRUE(Serializer<std::vector<Line> >::serialize(std::vector<Line>()).isArray());
  EXPECT_TRUE(Serializer<std::vector<po::ScheduledTask> >::serialize({}).isArray());
}

TEST(RestBodies, VersionAndSensorValueWriteTheirTextAndValueOnly) {
  po::CorvantaTavVersionInfo version;
  version.tav_version = "2.6.6";
  version.timestamp = 99;
  EXPECT_EQ("\"2.6.6\"\n", compact(Serializer<po::CorvantaTavVersionInfo>::serialize(version)));
  is::ImpactSensorValue value = reading(2);
  value.time = 12345;
  EXPECT_EQ("2.0\n", compact(Serializer<is::ImpactSensorValue>::serialize(value)));
}

// ---- response bodies ----------------------------------------------------

struct ReadCase {
  const char* name;
  std::string json;
  std::function<void(const Json::Value&)> check;
};

template <class T>
ReadCase reads(const char* name, const std::string& json,
               const std::function<bool(const T&)>& matches) {
  return {name, json,
          [matches](const Json::Value& v) { EXPECT_TRUE(matches(Serializer<T>::deserialize(v))); }};
}

template <class T>
ReadCase readsAs(const char* name, const std::string& json, const T& expected) {
  return reads<T>(name, json, [expected](const T& got) { return same(got, expected); });
}

// Documents of the wrong kind fail with the conversion layer's error.
template <class T>
ReadCase readFails(const char* name, const std::string& json) {
  return {name, json, [](const Json::Value& v) {
            EXPECT_THROW(Serializer<T>::deserialize(v), std::runtime_error);
          }};
}

TEST(RestBodies, ReadEachForm) {
  const Line line(Point(1, 2), Point(3.5f, 4), 3);
  const ReadCase cases[] = {
      readsAs("point", R"({"x": 1.5, "y": -2})", Point(1.5f, -2)),
      readsAs("point missing members", "{}", Point()),
      readFails<Point>("point with text", R"({"x": "1"})"),
      readFails<Point>("point from array", "[1, 2]"),

      readsAs("line", R"({"id": 3, "startp": {"x": 1, "y": 2}, "endp": {"x": 3.5, "y": 4}})", line),
      readsAs("line truncates a real id", R"({"id": 3.9})", Line(Point(), Point(), 3)),
      readFails<Line>("line with text id", R"({"id": "3"})"),
      readFails<Line>("line with array point", R"({"startp": [1, 2]})"),

      readsAs("lines", R"([{"id": 3, "startp": {"x": 1, "y": 2}, "endp": {"x": 3.5, "y": 4}}])",
              std::vector<Line>{line}),
      readsAs("lines from null", "null", std::vector<Line>()),
      readsAs("lines from a number", "5", std::vector<Line>()),
      readsAs("lines from an empty object", "{}", std::vector<Line>()),
      readFails<std::vector<Line> >("lines from an object", R"({"0": {"id": 1}})"),
      readFails<std::vector<Line> >("lines with a bad element", "[7]"),

      readsAs("path", R"({"path_points": [[1, 2], [3.5, -4]]})",
              mp::Path(std::vector<Location>{Location(1, 2, 0), Location(3.5, -4, 0)})),
      readsAs("path without points", R"({"other": 1})", mp::Path(std::vector<Location>())),
      readFails<mp::Path>("path from a number", "7"),

      readsAs("sensor value", "0.25", reading(0.25f)),
      readsAs("sensor value integer", "3", reading(3)),
      readFails<is::ImpactSensorValue>("sensor value text", R"("0.25")"),
      readFails<is::ImpactSensorValue>("sensor value object", R"({"value": 1})"),

      readsAs("sensor values", R"({"2": 0.5, "10": 1, "x": 9})",
              Readings{{2, reading(0.5f)}, {10, reading(1)}}),
      readsAs("sensor values, empty name is 0", R"({"": 4})", Readings{{0, reading(4)}}),
      // "07" sorts before "7", so the value of "7" is stored last.
      readsAs("sensor values, same key twice", R"({"7": 1, "07": 2})", Readings{{7, reading(1)}}),
      readsAs("sensor values from an array", "[1, 2]", Readings()),
      readsAs("sensor values from null", "null", Readings()),
      readFails<Readings>("sensor values with a text value", R"({"1": "x"})"),

      reads<po::CorvantaTavVersionInfo>("version", R"("2.6.6_rtm")",
                                        [](const po::CorvantaTavVersionInfo& v) {
                                          return v.tav_version == "2.6.6_rtm" && v.timestamp == 0;
                                        }),
      reads<po::CorvantaTavVersionInfo>(
          "version from null", "null",
          [](const po::CorvantaTavVersionInfo& v) { return v.tav_version.empty(); }),
      readFails<po::CorvantaTavVersionInfo>("version from a number", "7"),
      readFails<po::CorvantaTavVersionInfo>("version from an object", R"({"tav_version": "1"})"),

      readsAs("task",
              R"({"id": 4, "enabled": true, "task": "sweep", "repeat": 62, )"
              R"("maxWorkMinute": 45, "startDate": "2024-05-06T07:08:59Z"})",
              task(4, 2024, 5, 6, 7, 8, true, 62, "sweep", 45)),
      readsAs("task, text after the pattern", R"({"startDate": "1999-12-31T23:59:00Z+garbage"})",
              task(0, 1999, 12, 31, 23, 59, false, 0, "", 0)),
      readsAs("task, date in words",
              R"({"id": 5, "task": "t", "repeat": 1, "startDate": "the sixth of May"})",
              task(5, 0, 0, 0, 0, 0, false, 1, "t", 0)),
      readsAs("task, date without the time", R"({"startDate": "2024-05-06"})",
              task(0, 0, 0, 0, 0, 0, false, 0, "", 0)),
      readsAs("task, missing members", "{}", po::ScheduledTask()),
      readsAs("task, text flag", R"({"enabled": "no"})", task(0, 0, 0, 0, 0, 0, true, 0, "", 0)),
      readFails<po::ScheduledTask>("task with text id", R"({"id": "4"})"),
      readFails<po::ScheduledTask>("task with a numeric date", R"({"startDate": 20240506})"),
      readFails<po::ScheduledTask>("task from an array", "[]"),

      reads<std::vector<po::ScheduledTask> >(
          "tasks", R"([{"id": 1, "startDate": "2030-01-02T03:04:05Z"}, {"id": 2}])",
          [](const std::vector<po::ScheduledTask>& got) {
            return same(got,
                        std::vector<po::ScheduledTask>{task(1, 2030, 1, 2, 3, 4, false, 0, "", 0),
                                                       task(2, 0, 0, 0, 0, 0, false, 0, "", 0)});
          }),
      reads<std::vector<po::ScheduledTask> >(
          "no tasks", "[]", [](const std::vector<po::ScheduledTask>& got) { return got.empty(); }),
      readFails<std::vector<po::ScheduledTask> >("tasks from an object", R"({"a": {"id": 1}})"),
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " <- " + c.json);
    c.check(nubo::testing::parseJson(c.json));
  }
}

// A task written and read back keeps every field; seconds on the agent's
// side are dropped on reading, so they never come back.
TEST(RestBodies, TasksRoundTripThroughTheirText) {
  const std::vector<po::ScheduledTask> tasks = {
      task(7, 2024, 2, 29, 0, 0, true, 127, "sweep {\"room\": 1}", 600),
      task(-1, 1970, 1, 1, 12, 30, false, -5, "", -1),
  };
  const Json::Value written = Serializer<std::vector<po::ScheduledTask> >::serialize(tasks);
  const std::vector<po::ScheduledTask> read =
      Serializer<std::vector<po::ScheduledTask> >::deserialize(
          nubo::testing::parseJson(compact(written)));
  EXPECT_TRUE(same(tasks, read));
}

}  // namespace
