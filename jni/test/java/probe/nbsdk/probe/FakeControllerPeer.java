package nbsdk.probe;

/**
 * A fake controller on 127.0.0.N:1445 (the port by which the natives pick the controller), run by
 * the test peers library beside libnbsdk.so. Each test class uses its own address, so that tests
 * run in parallel. Results are JSON texts; every request without a script stays unanswered.
 */
public final class FakeControllerPeer implements AutoCloseable {
  public static final int PORT = 1445;
  /** Generous bound of every wait, in milliseconds. */
  public static final int WAIT_MS = 30000;

  private final String host;
  private long handle;

  public FakeControllerPeer(String host) {
    NativeLibraries.loadPeers();
    this.host = host;
    this.handle = start(host, PORT);
  }

  public String host() {
    return host;
  }

  /** Answers every request of the command with one frame carrying the result. */
  public void answer(String command, String resultJson) {
    answerInTurn(handle, command, new String[] {resultJson});
  }

  /** Answers the successive requests of the command in turn; the last answers all after it. */
  public void answerInTurn(String command, String... resultsJson) {
    answerInTurn(handle, command, resultsJson);
  }

  /**
   * Answers every request of the command with the result once {@link #openHeld} has been called;
   * until then the answer, and every later output of the fake, waits (at most 30 s).
   */
  public void answerWhenOpened(String command, String resultJson) {
    answerWhenOpened(handle, command, resultJson);
  }

  /** Lets the answers held by {@link #answerWhenOpened} go, now and later. */
  public void openHeld() {
    openHeld(handle);
  }

  /** The commands of the requests received so far, in order. */
  public String[] commands() {
    return commands(handle);
  }

  /** The "args" of the nth request of the command (from 0) as compact JSON; null for none. */
  public String arguments(String command, int nth) {
    return arguments(handle, command, nth);
  }

  /** Waits until the command has been requested `count` times. */
  public boolean awaitRequests(String command, int count) {
    return waitForRequests(handle, command, count, WAIT_MS);
  }

  public boolean awaitDisconnects(int count) {
    return waitForDisconnects(handle, count, WAIT_MS);
  }

  /** Waits until the fake has accepted `count` connections. */
  public boolean awaitConnections(int count) {
    return waitForConnections(handle, count, WAIT_MS);
  }

  /** Connections accepted so far; an accept may lag behind the client's connect. */
  public int connections() {
    return connections(handle);
  }

  /**
   * The controller's form of a list of lines: id, start x, start y, end x, end y for each line.
   */
  public static String linesJson(float... idStartEnd) {
    NativeLibraries.loadPeers();
    return linesJsonNative(idStartEnd);
  }

  @Override
  public void close() {
    if (handle != 0) {
      stop(handle);
      handle = 0;
    }
  }

  private static native long start(String host, int port);

  private static native String linesJsonNative(float[] idStartEnd);

  private static native void stop(long handle);

  private static native void answerInTurn(long handle, String command, String[] results);

  private static native void answerWhenOpened(long handle, String command, String result);

  private static native void openHeld(long handle);

  private static native String[] commands(long handle);

  private static native String arguments(long handle, String command, int nth);

  private static native boolean waitForRequests(
      long handle, String command, int count, int timeoutMs);

  private static native boolean waitForDisconnects(long handle, int count, int timeoutMs);

  private static native boolean waitForConnections(long handle, int count, int timeoutMs);

  private static native int connections(long handle);
}
