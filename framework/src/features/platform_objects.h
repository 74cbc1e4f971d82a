#ifndef NUBO_FEATURES_PLATFORM_OBJECTS_H
#define NUBO_FEATURES_PLATFORM_OBJECTS_H

#include <string>
#include <vector>

#include <json/json.h>

// The records that the platform layer exchanges with the robot besides the
// feature values. All are plain values; a default one has every number 0,
// every flag false and every text and byte vector empty.

namespace nubo { namespace robot_platforms { namespace detail { namespace objects {

// The identity of a remote action started by a motion request.
struct MoveActionInfo {
  MoveActionInfo() : timestamp(0), id(0), action_type(0) {}
  MoveActionInfo(unsigned long long timestamp, unsigned int id, const std::string& action_name,
                 int action_type)
      : timestamp(timestamp), id(id), action_name(action_name), action_type(action_type) {}

  unsigned long long timestamp;
  unsigned int id;
  std::string action_name;
  int action_type;  // the action kind the platform layer builds the action object from
};

// A short summary of the robot's power and temperature.
struct SystemResourceInfo {
  SystemResourceInfo()
      : battery_percentage(0),
        board_temperature(0),
        is_charging(false),
        dcin_connected(false),
        on_dock(false) {}

  int battery_percentage;
  int board_temperature;  // degrees Celsius
  bool is_charging;
  bool dcin_connected;  // DC input connected
  bool on_dock;
};

// The version of the robot's TAV module.
struct CorvantaTavVersionInfo {
  CorvantaTavVersionInfo() : timestamp(0) {}

  unsigned long long timestamp;
  std::string tav_version;
};

// What a firmware update would install.
struct UpdateInfo {
  std::string current_version;
  std::string new_version;
  std::string new_version_change_log;
  std::string new_version_release_date;
};

// How far a firmware update has come.
struct UpdateProgress {
  UpdateProgress() : current_step(0), total_steps(0), current_step_progress(0), status(0) {}

  int current_step;
  unsigned int total_steps;
  std::string current_step_name;
  unsigned int current_step_progress;
  int status;
};

}}}}  // namespace nubo::robot_platforms::detail::objects

namespace nubo { namespace features {

// An internal event sent to the robot: its code and its arguments (any JSON
// value, null by default).
struct InternalEventMessage {
  InternalEventMessage() : internal_event(0), args() {}
  InternalEventMessage(int internal_event, const Json::Value& args)
      : internal_event(internal_event), args(args) {}

  int internal_event;
  Json::Value args;
};

}}  // namespace nubo::features

namespace nubo { namespace robot_platforms { namespace objects {

// The opaque payload of a user-defined message on the robot's internal KBUS
// bus.
struct RequestUserDefinedObject {
  std::vector<unsigned char> payload;
};

// The robot's answer to a user-defined KBUS message: its payload and a
// result code.
struct ResponseUserDefinedObject {
  ResponseUserDefinedObject() : result(0) {}

  std::vector<unsigned char> payload;
  int result;
};

}}}  // namespace nubo::robot_platforms::objects

#endif
