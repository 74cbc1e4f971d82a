#ifndef NUBO_TESTING_PLATFORMS_FAKE_AGENT_SERVICES_H
#define NUBO_TESTING_PLATFORMS_FAKE_AGENT_SERVICES_H

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <json/json.h>

#include "fake_agent.h"

namespace nubo { namespace testing {

// The agent's list of scheduled tasks, served on a fake agent under
// "/corvanta/api/device/0000/scheduled-tasks" as the agent keeps it:
//   GET    .../scheduled-tasks        the list, in the order of addition
//   POST   .../scheduled-tasks        adds the body's task under a new id
//                                     (1, 2, ...; the body's id is ignored);
//                                     answers true
//   GET    .../scheduled-tasks/<id>   the task
//   PUT    .../scheduled-tasks/<id>   replaces the task by the body (keeping
//                                     the id); answers the stored task
//   DELETE .../scheduled-tasks/<id>   removes it; answers true
// An id that names no task gets 404; a body that is not a JSON object gets
// 400. With dateSeconds(s) the agent stores each start date with s seconds
// in place of the ones sent (an agent that keeps the seconds).
//
// The list lives as long as any of the agent's responders (they share it);
// its operations are safe from any thread.
class FakeTaskList {
public:
  static const char* const kPath;  // "/corvanta/api/device/0000/scheduled-tasks"

  // Serves the list on `agent`, which must outlive nothing of it.
  explicit FakeTaskList(FakeAgent& agent);

  void dateSeconds(int seconds);
  // The tasks as the agent holds them, in order.
  std::vector<Json::Value> tasks() const;
  // Adds a task directly (as if added before), under the next id; gives it.
  int add(Json::Value task);

private:
  struct State;
  std::shared_ptr<State> state_;
};

// The agent's firmware update, served on a fake agent under
// "/corvanta/api/device/0000/firmware/":
//   GET "info"          the update on offer (setInfo)
//   PUT "start-update"  starts it: true; false while one runs
//   GET "progress"      before a start: step 0 of the steps, status 0; after
//                       a start each read gives the next of the steps given
//                       to setSteps (status 1 while running), the last with
//                       status 2 (done) for every later read
class FakeFirmwareUpdate {
public:
  // One progress value: the step (1-based), its name and its percentage.
  struct Step {
    int step;
    std::string name;
    unsigned int progress;
  };

  explicit FakeFirmwareUpdate(FakeAgent& agent);

  void setInfo(const Json::Value& info);
  void setSteps(const std::vector<Step>& steps);
  // Starts the agent accepted so far.
  std::size_t starts() const;

private:
  struct State;
  std::shared_ptr<State> state_;
};

}}  // namespace nubo::testing

#endif
