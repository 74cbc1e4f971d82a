package com.brenwix.corvanta.robot;

/** A variant of the fixture without setTrackWithOA / isTrackWithOA. */
public class MoveOption {
  private boolean appending, milestone, noSmooth, keyPoints, precise, withYaw;
  private boolean returnUnreachableDirectly;
  private Double speedRatio;

  public MoveOption() {}

  public boolean isAppending() { return appending; }
  public void setAppending(boolean v) { appending = v; }
  public boolean isMilestone() { return milestone; }
  public void setMilestone(boolean v) { milestone = v; }
  public boolean isNoSmooth() { return noSmooth; }
  public void setNoSmooth(boolean v) { noSmooth = v; }
  public boolean isKeyPoints() { return keyPoints; }
  public void setKeyPoints(boolean v) { keyPoints = v; }
  public boolean isPrecise() { return precise; }
  public void setPrecise(boolean v) { precise = v; }
  public boolean isWithYaw() { return withYaw; }
  public void setWithYaw(boolean v) { withYaw = v; }
  public boolean isReturnUnreachableDirectly() { return returnUnreachableDirectly; }
  public void setReturnUnreachableDirectly(boolean v) { returnUnreachableDirectly = v; }
  public Double getSpeedRatio() { return speedRatio; }
  public void setSpeedRatio(Double v) { speedRatio = v; }
}
