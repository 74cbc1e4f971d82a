#ifndef NUBO_ROBOTPLATFORMS_TEST_TCP_CLIENT_COMMANDS_TEST_SUPPORT_H
#define NUBO_ROBOTPLATFORMS_TEST_TCP_CLIENT_COMMANDS_TEST_SUPPORT_H

// The table of the controller client's operations against a fake controller
// on loopback: for each, the command and arguments it writes and what it
// delivers for a sample reply. The rows stand in one test file per
// command-set file of the client (location, motion, system); each row is a
// test of its own, named by its operation, on a connection of its own.

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <thread>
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
#include "platform_samples_test_support.h"
#include "tcp_client_test_support.h"

namespace tcp_commands_test {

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
using nubo::testing::delivers;
using nubo::testing::deliversFlag;
using nubo::testing::deliversNothing;
using nubo::testing::fails;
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
using namespace platform_samples;

typedef nubo::robot_platforms::detail::CorvantaTcpClient Client;
typedef nubo::core::detail::_Rectangle<Eigen::Matrix<float, 2, 1, 0, 2, 1> > Rectangle;
typedef std::shared_ptr<Completion> CompletionPtr;

// ---------------------------------------------------------------------------
// Sample values and their wire texts

// The byte-array text of some bytes.
inline std::string bytesText(const std::vector<unsigned char>& bytes) {
  return json::toString(json::Serializer<std::vector<unsigned char> >::serialize(bytes));
}

inline void appendLittleEndian32(std::vector<unsigned char>& out, std::uint32_t word) {
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<unsigned char>((word >> shift) & 0xFFu));
  }
}

inline void appendFloat(std::vector<unsigned char>& out, float value) {
  std::uint32_t word;
  std::memcpy(&word, &value, sizeof word);
  appendLittleEndian32(out, word);
}

// The 20-byte wire record of a line, built here independently of the form.
inline void appendLineRecord(std::vector<unsigned char>& out, const Line& line) {
  appendFloat(out, line.startP().x());
  appendFloat(out, line.startP().y());
  appendFloat(out, line.endP().x());
  appendFloat(out, line.endP().y());
  appendLittleEndian32(out, static_cast<std::uint32_t>(line.id()));
}

inline std::string lineText(const Line& line) {
  std::vector<unsigned char> bytes;
  appendLineRecord(bytes, line);
  return bytesText(bytes);
}

inline std::string linesText() {
  std::vector<unsigned char> bytes;
  appendLineRecord(bytes, kLineA);
  appendLineRecord(bytes, kLineB);
  return bytesText(bytes);
}

// The bitmap form of sampleMap(), without "type".
inline Json::Value sampleMapForm() {
  Json::Value form = parseJson(
      R"({"real_x":0.5,"real_y":-1.5,"dimension_x":3,"dimension_y":2,"resolution":0.25})");
  form["map_data"] = bytesText(kCells);
  return form;
}

inline std::vector<Location> points(const mp::Path& path) { return path.getPoints(); }

// ---------------------------------------------------------------------------
// The table

// One operation called with sample arguments: the command and "args" it must
// write, the "result" the fake controller answers with, and what the
// callback must then receive.
struct CommandCase {
  std::string name;  // the test's: the operation, and its command where it has several rows
  std::string operation;
  std::function<void(Client&, const CompletionPtr&)> call;
  std::string command;
  Json::Value args;
  Json::Value result;
  std::function<void(const Completion&)> check;
};

inline std::function<void(const Completion&)> failsWithoutValue(Error value) {
  return [value](const Completion& completion) {
    EXPECT_EQ(make_error_code(value), completion.error());
    EXPECT_FALSE(completion.hasValue());
  };
}

const Json::Value kNull;
const char* const kDoneTrue = R"({"code":1,"codestr":"done"})";
const char* const kDoneFalse = R"({"code":0,"codestr":"done"})";

// The rows of a table, in the order they are added.
class CaseList {
public:
  void operator()(const std::string& operation,
                  std::function<void(Client&, const CompletionPtr&)> call,
                  const std::string& command, const Json::Value& args, const Json::Value& result,
                  std::function<void(const Completion&)> check) {
    cases_.push_back(CommandCase{std::string(), operation, call, command, args, result, check});
  }

  // The rows, each named by its operation without "async"; an operation with
  // several rows adds the command, and a number where that repeats too.
  std::vector<CommandCase> named() const {
    std::map<std::string, int> perOperation;
    for (const CommandCase& c : cases_) ++perOperation[c.operation];
    std::map<std::string, int> seen;
    std::vector<CommandCase> result = cases_;
    for (CommandCase& c : result) {
      std::string name = c.operation.substr(c.operation.compare(0, 5, "async") == 0 ? 5 : 0);
      if (perOperation[c.operation] > 1) name += "_" + c.command;
      const int repeat = ++seen[name];
      if (repeat > 1) name += "_" + std::to_string(repeat);
      c.name = name;
    }
    return result;
  }

private:
  std::vector<CommandCase> cases_;
};

inline void PrintTo(const CommandCase& c, std::ostream* os) {
  *os << c.operation << " -> " << c.command;
}

inline std::string rowName(const ::testing::TestParamInfo<CommandCase>& info) {
  return info.param.name;
}

// The rows of each command-set file, defined in its test file.
std::vector<CommandCase> locationCommandCases();
std::vector<CommandCase> motionCommandCases();
std::vector<CommandCase> systemCommandCases();

// ---------------------------------------------------------------------------

// A client connected to a fake controller that answers every command with
// the result it was last given.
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

// The rows: each command-set file's test file instantiates it with its table
// (the test itself is in tcp_client_commands_test.cpp).
class CorvantaTcpClientCommandRowTest : public CorvantaTcpClientCommandsTest,
                                        public ::testing::WithParamInterface<CommandCase> {};

}  // namespace tcp_commands_test

#endif
