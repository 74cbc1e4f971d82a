package nbsdk.probe;

/** Test-only natives of the probe library that reach the boundary and the conversions. */
public final class JniProbe {
  private JniProbe() {}

  /** Throws the named native exception ("kind" or "kind:text") inside the native boundary. */
  public static native void throwNative(String kind);

  /** Throws a native runtime_error whose what() is the given bytes. */
  public static native int throwNativeBytes(byte[] what);

  /** The same inside the boundary of the composite-map file natives. */
  public static native void throwFileNative(String kind);

  /** Runs the action (which throws), then throws a native exception. */
  public static native void throwAfterJava(Runnable action);

  /** Converts the native value built from the arguments to its Java form. */
  public static native Object toJava(String type, long[] ints, double[] reals, String[] texts);

  /** Converts the Java object to the native value and describes it. */
  public static native String fromJava(String type, Object value);

  public static native String stringFromBytes(byte[] bytes);

  public static native byte[] stringToBytes(String text);

  public static native String enumName(Object constant);

  public static native byte[] copyBytes(byte[] data);

  public static native byte[] createByteArray(long size, boolean withData);

  public static native int liveProbeActions();

  public static Object toJava(String type, long... ints) {
    return toJava(type, ints, null, null);
  }

  public static Object toJavaReals(String type, double... reals) {
    return toJava(type, null, reals, null);
  }
}
