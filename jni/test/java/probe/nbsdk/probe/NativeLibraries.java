package nbsdk.probe;

/**
 * Loads the native library a JVM test runs against: the product, libnbsdk.so
 * (system property nbsdk.library), or the probe library, which holds the
 * product's natives and test-only ones (nbsdk.probe.library). A test loads
 * one of the two, never both. Beside either, a test may load the test peers
 * (nbsdk.peers.library): the fake controller and fake agent, which share
 * nothing with the product's library.
 */
public final class NativeLibraries {
  private NativeLibraries() {}

  public static synchronized void loadProduct() {
    System.load(path("nbsdk.library"));
  }

  public static synchronized void loadProbe() {
    System.load(path("nbsdk.probe.library"));
  }

  public static synchronized void loadPeers() {
    System.load(path("nbsdk.peers.library"));
  }

  private static String path(String property) {
    String path = System.getProperty(property);
    if (path == null || path.isEmpty()) {
      throw new IllegalStateException("system property " + property + " is not set");
    }
    return path;
  }
}
