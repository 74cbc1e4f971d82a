package com.brenwix.corvanta.geometry;

/** A variant of the fixture without getSegmentId. */
public class Line {
  private final int segmentId;
  private final float startX, startY, endX, endY;

  public Line(int segmentId, float startX, float startY, float endX, float endY) {
    this.segmentId = segmentId;
    this.startX = startX;
    this.startY = startY;
    this.endX = endX;
    this.endY = endY;
  }

  public int id() { return segmentId; }
  public float getStartX() { return startX; }
  public float getStartY() { return startY; }
  public float getEndX() { return endX; }
  public float getEndY() { return endY; }
}
