#ifndef NUBO_FEATURES_SYSTEM_RESOURCE_POWER_STATUS_H
#define NUBO_FEATURES_SYSTEM_RESOURCE_POWER_STATUS_H

#include <cstdint>

namespace nubo { namespace features { namespace system_resource {

// Whether the robot sleeps. The underlying type is fixed so that any number
// the robot sends can be held (and written back as "unknown").
enum SleepMode : std::int32_t {
  SleepModeUnknown = 0,
  SleepModeAwake = 1,
  SleepModeWakingUp = 2,
  SleepModeAsleep = 3
};

// Where the robot is in its power cycle.
enum PowerStage : std::int32_t {
  PowerStageUnknown = 0,
  PowerStageStarting = 1,
  PowerStageRunning = 2,
  PowerStageRestarting = 3,
  PowerStageShuttingDown = 4,
  PowerStageError = 5
};

// Whether the robot stands on its charging dock.
enum DockingStatus : std::int32_t {
  DockingStatusUnknown = 0,
  DockingStatusOnDock = 1,
  DockingStatusNotOnDock = 2
};

// The whole power state of the robot in one record.
struct PowerStatus {
  PowerStatus()
      : isDCConnected(false),
        dockingStatus(DockingStatusUnknown),
        isCharging(false),
        batteryPercentage(0),
        sleepMode(SleepModeUnknown),
        powerStage(PowerStageUnknown) {}

  bool isDCConnected;
  DockingStatus dockingStatus;
  bool isCharging;
  std::int32_t batteryPercentage;  // percent
  SleepMode sleepMode;
  PowerStage powerStage;
};

}}}  // namespace nubo::features::system_resource

#endif
