package com.brenwix.corvanta.robot;

import java.util.ArrayList;
import java.util.List;

/** A variant of the fixture without getYaw; records which getters were called. */
public class Pose {
  public static final List<String> CALLS = new ArrayList<>();
  private final float x, y, z, yaw, pitch, roll;

  public Pose(float x, float y, float z, float yaw, float pitch, float roll) {
    this.x = x;
    this.y = y;
    this.z = z;
    this.yaw = yaw;
    this.pitch = pitch;
    this.roll = roll;
  }

  public float getX() { CALLS.add("getX"); return x; }
  public float getY() { CALLS.add("getY"); return y; }
  public float getZ() { CALLS.add("getZ"); return z; }
  public float getPitch() { CALLS.add("getPitch"); return pitch; }
  public float getRoll() { CALLS.add("getRoll"); return roll; }
}
