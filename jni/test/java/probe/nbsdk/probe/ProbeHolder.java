package nbsdk.probe;

/** A Java object holding a native test value through its _cPointer field. */
public class ProbeHolder {
  private long _cPointer;

  public ProbeHolder() {}

  public long pointer() {
    return _cPointer;
  }

  public static native void attach(Object target, String text);

  public static native String read(Object target);

  public static native void release(Object target);

  /** A new object of the class with a container attached; null when that fails. */
  public static native Object create(String classPath, String text);

  public static native int liveValues();
}
