#ifndef NUBO_CORE_ACTION_IMPL_H
#define NUBO_CORE_ACTION_IMPL_H

#include <cstdint>
#include <string>

#include <boost/enable_shared_from_this.hpp>
#include <boost/noncopyable.hpp>

#include "core/action_status.h"

namespace nubo { namespace core { namespace detail {

// Implementation interface of every action (a move, a sweep) that a feature
// starts. The move action interface appends its operations; the platforms
// supply the concrete implementations. Always owned by boost::shared_ptr.
class ActionImpl : private boost::noncopyable, public boost::enable_shared_from_this<ActionImpl> {
public:
  virtual ~ActionImpl();

  virtual ActionStatus getStatus() = 0;
  virtual std::string getStage() = 0;
  virtual double getProgress() = 0;
  // Asks the robot to cancel the action.
  virtual void cancel() = 0;
  // Blocks until the action has ended; the status it ended in.
  virtual ActionStatus waitUntilDone() = 0;
  // True when this implementation stands for no action at all.
  virtual bool isEmpty() = 0;
  virtual std::int32_t getActionId() = 0;
  virtual std::string getActionName() = 0;
  // The robot's reason for the action's state.
  virtual std::string getReason() = 0;
};

}}}  // namespace nubo::core::detail

#endif
