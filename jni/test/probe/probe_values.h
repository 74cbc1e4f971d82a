#ifndef NUBO_JNI_TEST_PROBE_PROBE_VALUES_H
#define NUBO_JNI_TEST_PROBE_PROBE_VALUES_H

#include <atomic>
#include <cstdint>
#include <string>

#include "features/actions/move_action_impl.h"

// Native values that the probe natives attach to Java objects, each counting
// its live instances so that the JVM tests can see containers destroyed.
namespace nubo { namespace jni { namespace probe {

extern std::atomic<int> g_liveValues;
extern std::atomic<int> g_liveActions;
extern std::atomic<int> g_livePlatforms;

// The test type held by ProbeHolder's container.
struct ProbeValue {
  explicit ProbeValue(const std::string& text) : text(text) { ++g_liveValues; }
  ProbeValue(const ProbeValue& other) : text(other.text) { ++g_liveValues; }
  ~ProbeValue() { --g_liveValues; }
  std::string text;
};

// A move action that answers its id and nothing else.
class ProbeMoveAction : public nubo::actions::detail::MoveActionImpl {
public:
  explicit ProbeMoveAction(std::int32_t id) : id_(id) { ++g_liveActions; }
  ~ProbeMoveAction() override { --g_liveActions; }

  nubo::core::ActionStatus getStatus() override { return nubo::core::ActionStatus(); }
  std::string getStage() override { return std::string(); }
  double getProgress() override { return 0; }
  void cancel() override {}
  nubo::core::ActionStatus waitUntilDone() override { return nubo::core::ActionStatus(); }
  bool isEmpty() override { return false; }
  std::int32_t getActionId() override { return id_; }
  std::string getActionName() override { return "probe"; }
  std::string getReason() override { return std::string(); }
  nubo::features::motion_planner::Path getRemainingPath() override {
    return nubo::features::motion_planner::Path();
  }
  nubo::features::motion_planner::Path getRemainingMilestones() override {
    return nubo::features::motion_planner::Path();
  }
  std::int32_t getRunTime() override { return 0; }

private:
  std::int32_t id_;
};

// Throws the native exception named `kind`: a platform exception's class
// name, or "runtime_error", "ExceptionBase", "ConversionError", "bad_alloc",
// "not_std", each with `text` where it carries one.
[[noreturn]] void throwNamed(const std::string& kind, const std::string& text);

}}}  // namespace nubo::jni::probe

#endif
