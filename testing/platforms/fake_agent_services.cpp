/*
 * Puts two in-memory services, a list of scheduled tasks and a firmware update, behind HTTP routes
 * of a fake agent. Each constructor registers responders that capture a shared pointer to the
 * service's state, not the object itself, so the routes still work after the object is gone.
 * Responders run on the agent's connection threads while a test calls the methods from its own, so
 * both sides take the state's mutex first. Construct the service before the client sends requests,
 * since an unscripted path gets 404.
 */
#include "fake_agent_services.h"

#include <cstdlib>

namespace nubo { namespace testing {

namespace {

// The id at the end of a path below `prefix` + "/"; false when it is not a
// whole decimal number.
bool idOfPath(const std::string& path, const std::string& prefix, int& id) {
  // The path must go on past the prefix, which respondUnder ensures by matching only the prefix
  // followed by "/"; the + 1 skips that slash. With nothing after the slash the text is empty and
  // the path is refused.
  const std::string text = path.substr(prefix.size() + 1);
  if (text.empty()) return false;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // strtol stops at the first character it cannot use, so "12x" leaves end at the "x" and is
  // refused instead of being read as 12.
  if (end == nullptr || *end != '\0') return false;
  id = static_cast<int>(value);
  return true;
}

FakeHttpReply flag(bool value) { return FakeHttpReply::json(Json::Value(value)); }

}  // namespace

// ---- Scheduled tasks ----------------------------------------------------------

const char* const FakeTaskList::kPath = "/corvanta/api/device/0000/scheduled-tasks";

// The member functions do not lock. The caller holds the mutex, which is not recursive, from the
// lookup to the end of the change, so that an iterator from find() stays valid while it is used.
struct FakeTaskList::State {
  mutable std::mutex mutex;
  std::vector<Json::Value> tasks;
  int nextId = 1;
  int dateSeconds = -1;  // -1: as sent

  // Under the lock.
  Json::Value stored(Json::Value task, int id) const {
    // Replaces whatever id the body brought, because find() goes by this member.
    task["id"] = id;
    if (dateSeconds >= 0 && task["startDate"].isString()) {
      std::string date = task["startDate"].asString();
      // "YYYY-MM-DDThh:mm:ssZ": the seconds stand just before the "Z".
      if (date.size() >= 3 && date.back() == 'Z') {
        // The remainder keeps the result to two digits: 75 becomes 15, and 7 becomes "07", turning
        // "08:30:00Z" into "08:30:07Z".
        const int s = dateSeconds % 60;
        // The braces list two characters; parentheses would be read as a count and a fill
        // character.
        const std::string seconds{static_cast<char>('0' + s / 10), static_cast<char>('0' + s % 10)};
        date.replace(date.size() - 3, 2, seconds);
        task["startDate"] = date;
      }
    }
    return task;
  }
  std::vector<Json::Value>::iterator find(int id) {
    for (std::vector<Json::Value>::iterator t = tasks.begin(); t != tasks.end(); ++t) {
      if ((*t)["id"].asInt() == id) return t;
    }
    return tasks.end();
  }
};

FakeTaskList::FakeTaskList(FakeAgent& agent) : state_(std::make_shared<State>()) {
  const std::shared_ptr<State> state = state_;
  const std::string prefix = kPath;
  agent.respond("GET", kPath, [state](const FakeHttpRequest&) {
    std::lock_guard<std::mutex> lock(state->mutex);
    Json::Value list(Json::arrayValue);
    for (const Json::Value& task : state->tasks) list.append(task);
    return FakeHttpReply::json(list);
  });
  agent.respond("POST", kPath, [state](const FakeHttpRequest& request) {
    const Json::Value body = request.json();
    // Checked before stored(), which sets a member by name and so needs an object. A refused body
    // uses up no id.
    if (!body.isObject()) return FakeHttpReply::status(400, "not a task");
    std::lock_guard<std::mutex> lock(state->mutex);
    // Ids are not reused: with tasks 1 and 2, deleting 2 and adding another gives 3.
    state->tasks.push_back(state->stored(body, state->nextId++));
    return flag(true);
  });
  agent.respondUnder("GET", kPath, [state, prefix](const FakeHttpRequest& request) {
    int id = 0;
    std::lock_guard<std::mutex> lock(state->mutex);
    if (!idOfPath(request.path(), prefix, id) || state->find(id) == state->tasks.end()) {
      return FakeHttpReply::status(404, "no such task");
    }
    return FakeHttpReply::json(*state->find(id));
  });
  agent.respondUnder("PUT", kPath, [state, prefix](const FakeHttpRequest& request) {
    int id = 0;
    const Json::Value body = request.json();
    std::lock_guard<std::mutex> lock(state->mutex);
    // The id is looked up before the body is judged, so a bad body for an unknown id gets 404, not
    // 400.
    if (!idOfPath(request.path(), prefix, id) || state->find(id) == state->tasks.end()) {
      return FakeHttpReply::status(404, "no such task");
    }
    // The new task takes the old one's slot, so it keeps its place in the list, and the start date
    // goes through the dateSeconds rule again.
    if (!body.isObject()) return FakeHttpReply::status(400, "not a task");
    *state->find(id) = state->stored(body, id);
    return FakeHttpReply::json(*state->find(id));
  });
  agent.respondUnder("DELETE", kPath, [state, prefix](const FakeHttpRequest& request) {
    int id = 0;
    std::lock_guard<std::mutex> lock(state->mutex);
    if (!idOfPath(request.path(), prefix, id) || state->find(id) == state->tasks.end()) {
      return FakeHttpReply::status(404, "no such task");
    }
    state->tasks.erase(state->find(id));
    return flag(true);
  });
}

// Affects only tasks stored from now on; those already in the list keep their dates. A negative
// value goes back to storing dates as sent.
void FakeTaskList::dateSeconds(int seconds) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->dateSeconds = seconds;
}

std::vector<Json::Value> FakeTaskList::tasks() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->tasks;
}

int FakeTaskList::add(Json::Value task) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  const int id = state_->nextId++;
  state_->tasks.push_back(state_->stored(task, id));
  return id;
}

// ---- Firmware update ----------------------------------------------------------

struct FakeFirmwareUpdate::State {
  mutable std::mutex mutex;
  Json::Value info = Json::Value(Json::objectValue);
  std::vector<Step> steps;
  std::size_t starts = 0;
  bool running = false;
  std::size_t nextRead = 0;

  // Under the lock.
  Json::Value progress() {
    Json::Value value(Json::objectValue);
    const unsigned int total = static_cast<unsigned int>(steps.size());
    value["total_steps"] = total;
    if (!running || steps.empty()) {
      value["current_step"] = 0;
      value["current_step_name"] = "";
      value["current_step_progess"] = 0u;
      value["status"] = 0;
      return value;
    }
    // The index is held to the last step because setSteps may shorten the list during a run: with
    // nextRead at 2 and one step left, step 0 is reported.
    const std::size_t at = nextRead < steps.size() ? nextRead : steps.size() - 1;
    // Worked out before nextRead moves on. With three steps the reads find nextRead at 0, 1 and 2
    // and give status 1, 1 and 2; with a single step the first read already gives 2.
    const bool last = nextRead + 1 >= steps.size();
    if (nextRead < steps.size()) ++nextRead;
    value["current_step"] = steps[at].step;
    value["current_step_name"] = steps[at].name;
    value["current_step_progess"] = steps[at].progress;
    value["status"] = last ? 2 : 1;
    if (last) {
      running = false;
      nextRead = steps.size();
    }
    return value;
  }
};

FakeFirmwareUpdate::FakeFirmwareUpdate(FakeAgent& agent) : state_(std::make_shared<State>()) {
  const std::shared_ptr<State> state = state_;
  agent.respond("GET", "/corvanta/api/device/0000/firmware/info", [state](const FakeHttpRequest&) {
    std::lock_guard<std::mutex> lock(state->mutex);
    return FakeHttpReply::json(state->info);
  });
  agent.respond("PUT", "/corvanta/api/device/0000/firmware/start-update",
                [state](const FakeHttpRequest&) {
                  std::lock_guard<std::mutex> lock(state->mutex);
                  // A refused start changes nothing: the run goes on from its current step, and
                  // starts() does not count it.
                  if (state->running) return flag(false);
                  state->running = true;
                  state->nextRead = 0;
                  ++state->starts;
                  return flag(true);
                });
  agent.respond("GET", "/corvanta/api/device/0000/firmware/progress",
                [state](const FakeHttpRequest&) {
                  std::lock_guard<std::mutex> lock(state->mutex);
                  return FakeHttpReply::json(state->progress());
                });
}

void FakeFirmwareUpdate::setInfo(const Json::Value& info) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->info = info;
}

// Does not rewind a run in progress: the next read goes on in the new list at the position reached
// in the old one.
void FakeFirmwareUpdate::setSteps(const std::vector<Step>& steps) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->steps = steps;
}

std::size_t FakeFirmwareUpdate::starts() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->starts;
}

}}  // namespace nubo::testing
