package nbsdk.jvmtest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNotEquals;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;

import android.graphics.RectF;
import com.brenwix.corvanta.action.MoveDirection;
import com.brenwix.corvanta.exceptions.ConnectionFailException;
import com.brenwix.corvanta.robot.Location;
import com.brenwix.corvanta.tav.CorvantaTavPlatform;
import java.util.Arrays;
import nbsdk.probe.FakeControllerPeer;
import nbsdk.probe.NativeLibraries;
import org.junit.After;
import org.junit.Before;
import org.junit.BeforeClass;
import org.junit.Test;

/**
 * The platform container of CorvantaTavPlatform in libnbsdk.so: connecting to the fake controller
 * (port 1445) or to the agent (any other port), the version natives, disconnect and release.
 */
public class TavPlatformTest {
  static final String HOST = "127.0.0.41";
  /** Nothing listens here: connecting is refused. */
  static final String SILENT_HOST = "127.0.0.42";

  FakeControllerPeer fake;

  @BeforeClass
  public static void load() {
    NativeLibraries.loadProduct();
  }

  @Before
  public void startFake() {
    fake = new FakeControllerPeer(HOST);
    fake.answer("gettavversion", "{\"tav_version\":\"tav-1.2.3\",\"timestamp\":5}");
  }

  @After
  public void stopFake() {
    fake.close();
  }

  static void expectPlatformDefaults(CorvantaTavPlatform platform) {
    assertNull(platform.getSDKVersion());
    assertNull(platform.getTAVVersion());
    assertNull(platform.moveTo(new Location[0], false, false));
    assertNull(platform.moveTo(new Location[0], null, 1.0f));
    assertNull(platform.moveBy(MoveDirection.FORWARD));
    assertNull(platform.moveBy(0.5f, null));
    assertNull(platform.rotateTo(1, 2, 3));
    assertNull(platform.rotate(1, 2, 3));
    assertNull(platform.recoverLocalization(new RectF(0, 0, 1, 1), null));
    assertNull(platform.searchPath(new Location(1, 2, 3)));
    assertNull(platform.getCurrentAction());
    assertNull(platform.goHome());
    assertNull(platform.startSweep());
    assertNull(platform.sweepSpot(new Location(1, 2, 3)));
    // Arguments are not read before the container test.
    assertNull(platform.moveTo(null, false, false));
    assertNull(platform.moveBy(null));
    assertNull(platform.searchPath(null));
    assertNull(platform.sweepSpot(null));
    platform.disconnect();
  }

  @Test
  public void aFreshObjectAnswersEveryDefaultAndThrowsNothing() throws Exception {
    CorvantaTavPlatform platform = new CorvantaTavPlatform();
    expectPlatformDefaults(platform);
    platform.releaseCPointer();
    platform.releaseCPointer();
    assertEquals(0, Expect.pointer(platform));
  }

  @Test
  public void connectsToTheControllerOnPort1445() throws Exception {
    CorvantaTavPlatform platform = new CorvantaTavPlatform();
    platform.nativeConnect(HOST, FakeControllerPeer.PORT);
    assertNotEquals(0, Expect.pointer(platform));
    assertTrue(fake.awaitConnections(1));
    assertEquals("2.6.6_rtm", platform.getSDKVersion());
    assertEquals("tav-1.2.3", platform.getTAVVersion());
    assertEquals(Arrays.asList("gettavversion"), Arrays.asList(fake.commands()));
    platform.releaseCPointer();
    assertTrue("releasing closes the connection", fake.awaitDisconnects(1));
  }

  @Test
  public void disconnectClosesTheClientAndKeepsTheContainer() throws Exception {
    CorvantaTavPlatform platform = new CorvantaTavPlatform();
    platform.nativeConnect(HOST, FakeControllerPeer.PORT);
    long pointer = Expect.pointer(platform);
    platform.disconnect();
    assertTrue(fake.awaitDisconnects(1));
    assertEquals(pointer, Expect.pointer(platform));
    assertEquals("2.6.6_rtm", platform.getSDKVersion());
    Throwable thrown = null;
    try {
      platform.getTAVVersion();
    } catch (Throwable t) {
      thrown = t;
    }
    assertTrue("a closed client fails: " + thrown,
        thrown != null && thrown.getClass().getName().startsWith("com.brenwix.corvanta.exceptions."));
    assertEquals(0, fake.commands().length);
    platform.disconnect();
    platform.releaseCPointer();
    assertEquals(0, Expect.pointer(platform));
  }

  @Test
  public void releasingTwiceLeavesTheDefaults() throws Exception {
    CorvantaTavPlatform platform = new CorvantaTavPlatform();
    platform.nativeConnect(HOST, FakeControllerPeer.PORT);
    platform.releaseCPointer();
    platform.releaseCPointer();
    assertEquals(0, Expect.pointer(platform));
    expectPlatformDefaults(platform);
    assertEquals(0, fake.commands().length);
  }

  @Test
  public void aSecondConnectReplacesTheContainer() throws Exception {
    CorvantaTavPlatform platform = new CorvantaTavPlatform();
    platform.nativeConnect(HOST, FakeControllerPeer.PORT);
    platform.nativeConnect(HOST, FakeControllerPeer.PORT);
    assertTrue(fake.awaitConnections(2));
    assertTrue("the first container's connection is closed", fake.awaitDisconnects(1));
    assertEquals("tav-1.2.3", platform.getTAVVersion());
    platform.releaseCPointer();
  }

  @Test
  public void aRefusedControllerThrowsAndLeavesTheObjectAsItWas() throws Exception {
    CorvantaTavPlatform fresh = new CorvantaTavPlatform();
    Expect.thrown(ConnectionFailException.class, "Connection Failed.",
        () -> fresh.nativeConnect(SILENT_HOST, FakeControllerPeer.PORT));
    assertEquals(0, Expect.pointer(fresh));

    CorvantaTavPlatform connected = new CorvantaTavPlatform();
    connected.nativeConnect(HOST, FakeControllerPeer.PORT);
    long pointer = Expect.pointer(connected);
    Expect.thrown(ConnectionFailException.class, "Connection Failed.",
        () -> connected.nativeConnect(SILENT_HOST, FakeControllerPeer.PORT));
    assertEquals(pointer, Expect.pointer(connected));
    assertEquals("tav-1.2.3", connected.getTAVVersion());
    connected.releaseCPointer();
  }

  @Test
  public void anyOtherPortChoosesTheAgentWithoutTraffic() throws Exception {
    for (int port : new int[] {1446, 1, 65535}) {
      CorvantaTavPlatform platform = new CorvantaTavPlatform();
      platform.nativeConnect(SILENT_HOST, port);
      assertNotEquals(0, Expect.pointer(platform));
      assertEquals("2.6.6_rtm", platform.getSDKVersion());
      platform.disconnect();
      assertEquals("2.6.6_rtm", platform.getSDKVersion());
      // A disconnected agent fails at once, without a request.
      Expect.thrown(ConnectionFailException.class, "Connection Failed.", platform::getTAVVersion);
      platform.releaseCPointer();
    }
    assertEquals(0, fake.connections());
  }

  /**
   * Each endpoint names none: the connect fails before anything is looked up or sent, and the
   * object keeps what it held (a fresh one nothing, a connected one its container).
   */
  void expectRefused(Object[][] endpoints) throws Exception {
    CorvantaTavPlatform connected = new CorvantaTavPlatform();
    connected.nativeConnect(HOST, FakeControllerPeer.PORT);
    long pointer = Expect.pointer(connected);
    for (Object[] endpoint : endpoints) {
      String host = (String) endpoint[0];
      int port = (Integer) endpoint[1];
      String name = String.valueOf(host).replace("\u0000", "<NUL>") + " port " + port;
      CorvantaTavPlatform fresh = new CorvantaTavPlatform();
      try {
        Expect.thrown(ConnectionFailException.class, "Connection Failed.",
            () -> fresh.nativeConnect(host, port));
        assertEquals(0, Expect.pointer(fresh));
        Expect.thrown(ConnectionFailException.class, "Connection Failed.",
            () -> connected.nativeConnect(host, port));
        assertEquals(pointer, Expect.pointer(connected));
      } catch (AssertionError e) {
        throw new AssertionError(name + ": " + e.getMessage(), e);
      }
    }
    assertEquals("tav-1.2.3", connected.getTAVVersion());
    // A connection made by one of them would have been accepted before this one's.
    CorvantaTavPlatform last = new CorvantaTavPlatform();
    last.nativeConnect(HOST, FakeControllerPeer.PORT);
    assertEquals("tav-1.2.3", last.getTAVVersion());
    assertEquals(2, fake.connections());
    connected.releaseCPointer();
    last.releaseCPointer();
  }

  /** A port outside 1 to 65535 would wrap onto another; it is refused before the host is read. */
  @Test
  public void aPortOutsideTheRangeIsRefused() throws Exception {
    expectRefused(new Object[][] {{HOST, FakeControllerPeer.PORT + 65536},
        {HOST, FakeControllerPeer.PORT - 65536}, {HOST, 1446 + 65536}, {HOST, 0}, {HOST, -1},
        {HOST, 65536}, {HOST, Integer.MIN_VALUE}, {HOST, Integer.MAX_VALUE}, {null, 0}});
  }

  /** The host would be read up to the NUL, which names another one. */
  @Test
  public void aHostHoldingANulIsRefused() throws Exception {
    expectRefused(new Object[][] {{HOST + "\u0000.evil.example", FakeControllerPeer.PORT},
        {HOST + "\u0000", FakeControllerPeer.PORT}, {"\u0000" + HOST, FakeControllerPeer.PORT},
        {SILENT_HOST + "\u0000.evil.example", 1446}});
  }

  @Test
  public void aNullHostIsANullPointerException() throws Exception {
    CorvantaTavPlatform platform = new CorvantaTavPlatform();
    Expect.thrown(NullPointerException.class, "host is null",
        () -> platform.nativeConnect(null, FakeControllerPeer.PORT));
    assertEquals(0, Expect.pointer(platform));
  }
}
