package nbsdk.probe;

/**
 * A fake agent: HTTPS on a loopback address and a free port, with a certificate signed by the
 * tests' certificate authority (caFile()), run by the test peers library. Every request without a
 * script gets 404.
 */
public final class FakeAgentPeer implements AutoCloseable {
  private final String host;
  private long handle;

  public FakeAgentPeer(String host) {
    NativeLibraries.loadPeers();
    this.host = host;
    this.handle = start(host);
  }

  public String host() {
    return host;
  }

  public int port() {
    return port(handle);
  }

  /** The certificate authority file that the agent's certificate is signed by. */
  public static String caFile() {
    NativeLibraries.loadPeers();
    return caFileNative();
  }

  /** The controller's form of a small bitmap map, for scripting map answers. */
  public static String sampleBitmapMapJson() {
    NativeLibraries.loadPeers();
    return sampleBitmapMapJsonNative();
  }

  /** Answers every request of the method on the path ("/corvanta/...") with a JSON body. */
  public void answer(String method, String path, int status, String jsonBody) {
    answer(handle, method, path, status, jsonBody);
  }

  /** "METHOD target" of every request so far. */
  public String[] requests() {
    return requests(handle);
  }

  /** The JSON body of the request at the index, compact with sorted keys; "" for none. */
  public String body(int index) {
    return body(handle, index);
  }

  @Override
  public void close() {
    if (handle != 0) {
      stop(handle);
      handle = 0;
    }
  }

  private static native long start(String host);

  private static native void stop(long handle);

  private static native int port(long handle);

  private static native String caFileNative();

  private static native String sampleBitmapMapJsonNative();

  private static native void answer(
      long handle, String method, String path, int status, String jsonBody);

  private static native String[] requests(long handle);

  private static native String body(long handle, int index);
}
