package nbsdk.probe;

/** A Java object holding a probe platform pair: the dispatch rule of the platform natives. */
public class ProbePlatform {
  private long _cPointer;

  public ProbePlatform() {}

  public long pointer() {
    return _cPointer;
  }

  public native void connect(int flag);

  public native String name();

  public native int count();

  public native String controllerOnly();

  public native String agentOnly();

  public native String poseText(Object pose);

  public native void fail(String kind);

  public native void releaseCPointer();

  public static native int liveFacades();
}
