#ifndef NUBO_ROBOT_PLATFORMS_AGENT_SCHEDULED_TASK_H
#define NUBO_ROBOT_PLATFORMS_AGENT_SCHEDULED_TASK_H

#include <string>

namespace nubo { namespace robot_platforms { namespace detail { namespace objects {

// One scheduled task of the agent: work the robot starts by itself at a set
// date and time. The agent defines what the repeat and task fields mean; the
// library carries them unchanged. A default task has every number 0, the
// flag false and an empty task text.
struct ScheduledTask {
  ScheduledTask()
      : id(0),
        hour(0),
        minute(0),
        year(0),
        month(0),
        day(0),
        maxWorkMinute(0),
        enabled(false),
        repeat(0) {}

  int id;  // get, update and delete address the task by it
  int hour;
  int minute;
  int year;           // calendar year, e.g. 2024
  int month;          // 1 to 12
  int day;            // day of the month
  int maxWorkMinute;  // longest time the task may work
  bool enabled;
  int repeat;  // week repeat, as the agent defines it
  std::string task;
};

}}}}  // namespace nubo::robot_platforms::detail::objects

#endif
