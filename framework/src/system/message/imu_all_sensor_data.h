/*
 * Groups four three-axis readings as single-precision vectors; the explicit zeros matter because
 * Eigen leaves a default-constructed fixed-size vector uninitialised.
 */
#ifndef NUBO_SYSTEM_MESSAGE_IMU_ALL_SENSOR_DATA_H
#define NUBO_SYSTEM_MESSAGE_IMU_ALL_SENSOR_DATA_H

#include <Eigen/Core>

namespace nubo { namespace message { namespace imu {

// One sample of every inertial sensor.
struct ImuAllSensorData {
  Eigen::Vector3f acc = Eigen::Vector3f::Zero();
  Eigen::Vector3f gyro = Eigen::Vector3f::Zero();
  Eigen::Vector3f gyroIntegral = Eigen::Vector3f::Zero();
  Eigen::Vector3f compass = Eigen::Vector3f::Zero();
};

}}}  // namespace nubo::message::imu

#endif
