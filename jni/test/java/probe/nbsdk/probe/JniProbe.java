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

  /** Sets the certificate-authority file that the agent's HTTPS connections built from now trust. */
  public static native void setDefaultCaPath(String path);

  /**
   * From now on the calling thread's nth allocating JNI call made by the natives (a new string,
   * object or array) fails as it fails when the VM is out of memory: OutOfMemoryError "injected
   * allocation failure" pending, null returned. 0 stops counting; Integer.MAX_VALUE only counts.
   */
  public static native void failAllocation(int nth);

  /** The natives' allocating JNI calls on this thread since failAllocation, a failed one too. */
  public static native int allocations();

  public static Object toJava(String type, long... ints) {
    return toJava(type, ints, null, null);
  }

  public static Object toJavaReals(String type, double... reals) {
    return toJava(type, null, reals, null);
  }
}
