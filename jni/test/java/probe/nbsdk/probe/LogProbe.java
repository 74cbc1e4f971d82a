package nbsdk.probe;

/**
 * A fake controller in the probe library playing the customer-log and diagnosis services, with a
 * controller platform connected to it; receivers and fetchers made over that platform.
 */
public final class LogProbe {
  private LogProbe() {}

  public static native void start();

  public static native void stop();

  /** A com.brenwix.corvanta.log.customer.CustomerLogReceiver holding a native receiver. */
  public static native Object newReceiver();

  /** A com.brenwix.corvanta.diagnosis.MessageLogFetcher holding a native fetcher. */
  public static native Object newFetcher();

  /** "command args" of every service request so far. */
  public static native String[] requests();

  /** The ReadResult read back by the conversion, described. */
  public static native String describeReadResult(Object result);

  /** The SysLogsFetchArg read back by the conversion, described. */
  public static native String describeFetchArg(Object arg);

  /** A SysLogsFetchArg made by the conversion. */
  public static native Object fetchArgToJava(String host, int timeout, String[] keysAndValues);

  /** The LogLevel ("level") or ResultCode ("code") constant of a native value. */
  public static native Object enumToJava(String type, int value);

  /** The native value of a LogLevel ("level") or ResultCode ("code") constant. */
  public static native int enumFromJava(String type, Object constant);

  /** Sends the bindings' Android log records to the probe (true) or back to stderr. */
  public static native void captureAndroidLog(boolean on);

  /** "priority tag: text" of each record captured since the last call. */
  public static native String[] takeAndroidLog();

  /** A com.brenwix.corvanta.robot.CompositeMap of layers that test the dispatch by type text. */
  public static native Object oddCompositeMap();
}
