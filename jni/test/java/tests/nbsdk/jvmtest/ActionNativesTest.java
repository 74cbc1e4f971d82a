package nbsdk.jvmtest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotEquals;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;

import android.graphics.RectF;
import com.brenwix.corvanta.action.ActionStatus;
import com.brenwix.corvanta.action.MoveDirection;
import com.brenwix.corvanta.action.Path;
import com.brenwix.corvanta.exceptions.InvalidArgumentException;
import com.brenwix.corvanta.robot.Location;
import com.brenwix.corvanta.tav.Action;
import com.brenwix.corvanta.tav.CorvantaTavPlatform;
import com.brenwix.corvanta.tav.Map;
import com.brenwix.corvanta.tav.MapType;
import com.brenwix.corvanta.tav.MoveAction;
import com.brenwix.corvanta.tav.SweepMoveAction;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.TimeUnit;
import nbsdk.probe.FakeAgentPeer;
import nbsdk.probe.FakeControllerPeer;
import nbsdk.probe.NativeLibraries;
import org.junit.After;
import org.junit.Before;
import org.junit.BeforeClass;
import org.junit.Test;

/**
 * The natives of the Java action classes in libnbsdk.so, on actions that the motion natives hand
 * back from the fake controller.
 */
public class ActionNativesTest {
  static final String HOST = "127.0.0.45";
  static final String MOVE = "{\"action_name\":\"MoveAction\",\"action_type\":1,\"id\":77,\"timestamp\":5}";
  static final String SWEEP = "{\"action_name\":\"SweepAction\",\"action_type\":4,\"id\":78,\"timestamp\":5}";
  static final String RUNNING = "{\"code\":1}";
  static final String DONE = "{\"code\":0,\"codestr\":\"done\"}";

  FakeControllerPeer fake;
  CorvantaTavPlatform platform;

  @BeforeClass
  public static void load() {
    NativeLibraries.loadProduct();
  }

  @Before
  public void connect() {
    fake = new FakeControllerPeer(HOST);
    fake.answer("moveby", MOVE);
    fake.answer("startsweep", SWEEP);
    platform = new CorvantaTavPlatform();
    platform.nativeConnect(HOST, FakeControllerPeer.PORT);
  }

  @After
  public void close() {
    platform.releaseCPointer();
    fake.close();
  }

  static void expectPoints(Path path, float... xy) {
    assertEquals(xy.length / 2, path.getPoints().size());
    for (int i = 0; i < xy.length / 2; ++i) {
      Location point = path.getPoints().get(i);
      assertEquals(xy[2 * i], point.getX(), 0f);
      assertEquals(xy[2 * i + 1], point.getY(), 0f);
    }
  }

  @Test
  public void aMoveActionAnswersThroughItsOwnContainer() {
    fake.answer("actionstatus", RUNNING);
    fake.answer("getactionreason", "\"blocked by \\u00e9\"");
    fake.answer("getremainingpath", "{\"path_points\":[[1.0,2.0],[3.5,4.5]]}");
    fake.answer("getremainingmilestones", "{\"path_points\":[]}");
    fake.answer("cancelaction", DONE);
    MoveAction action = platform.moveBy(MoveDirection.FORWARD);

    assertFalse(action.isEmpty());
    assertEquals(77, action.getActionId());
    assertEquals("MoveAction", action.getActionName());
    assertEquals(0.0, action.getProgress(), 0.0);
    assertEquals(ActionStatus.RUNNING, action.getStatus());
    assertEquals("blocked by \u00e9", action.getReason());
    expectPoints(action.getRemainingPath(), 1f, 2f, 3.5f, 4.5f);
    expectPoints(action.getRemainingMilestones());
    action.cancel();
    for (String command : new String[] {"actionstatus", "getactionreason", "getremainingpath",
             "getremainingmilestones", "cancelaction"}) {
      assertEquals(command, "{\"id\":77}", fake.arguments(command, 0));
    }
    action.releaseCPointer();
  }

  /** Each point's local reference is deleted: the JNI checker reports a table that grows. */
  @Test
  public void aLongPathKeepsTheLocalReferencesBounded() {
    int n = 5000;
    StringBuilder points = new StringBuilder("{\"path_points\":[");
    for (int i = 0; i < n; ++i) {
      points.append(i == 0 ? "" : ",").append("[").append(i).append(".5,1.0]");
    }
    fake.answer("getremainingmilestones", points.append("]}").toString());
    MoveAction action = platform.moveBy(MoveDirection.FORWARD);
    Path path = action.getRemainingMilestones();
    assertEquals(n, path.getPoints().size());
    assertEquals(4999.5f, path.getPoints().get(n - 1).getX(), 0f);
    action.releaseCPointer();
  }

  @Test
  public void eachStatusBecomesItsConstant() {
    // (The controller's decoder refuses other codes as unparsable.)
    String[] names = {"WAITING_FOR_START", "RUNNING", "FINISHED", "PAUSED", "STOPPED", "ERROR"};
    int[] codes = {0, 1, 2, 3, 4, 5};
    MoveAction action = platform.moveBy(MoveDirection.FORWARD);
    for (int i = 0; i < codes.length; ++i) {
      fake.answer("actionstatus", "{\"code\":" + codes[i] + "}");
      assertEquals("code " + codes[i], ActionStatus.valueOf(names[i]), action.getStatus());
    }
    action.releaseCPointer();
  }

  @Test
  public void aFailedRequestReachesJavaAsItsException() {
    fake.answer("cancelaction", "{\"code\":0,\"codestr\":\"invalid_arguments\"}");
    MoveAction action = platform.moveBy(MoveDirection.FORWARD);
    Expect.thrown(InvalidArgumentException.class, "Invalid Argument.", action::cancel);
    action.releaseCPointer();
  }

  @Test(timeout = 60000)
  public void waitUntilDoneFollowsTheStatusesToTheEnd() {
    fake.answerInTurn("actionstatus", RUNNING, "{\"code\":3}", "{\"code\":2}");
    MoveAction action = platform.moveBy(MoveDirection.FORWARD);
    assertEquals(ActionStatus.FINISHED, action.waitUntilDone());
    assertTrue(fake.awaitRequests("actionstatus", 3));
    action.releaseCPointer();
  }

  /** waitUntilDone blocks only its own thread: another one cancels, and both return. */
  @Test(timeout = 60000)
  public void anotherThreadCancelsWhileOneWaits() throws Exception {
    fake.answer("actionstatus", RUNNING);
    fake.answer("cancelaction", DONE);
    MoveAction action = platform.moveBy(MoveDirection.FORWARD);
    CompletableFuture<ActionStatus> waiting = CompletableFuture.supplyAsync(action::waitUntilDone);
    assertTrue(fake.awaitRequests("actionstatus", 1));
    assertEquals(ActionStatus.RUNNING, action.getStatus());
    action.cancel();
    fake.answer("actionstatus", "{\"code\":4}");
    assertEquals(ActionStatus.STOPPED, waiting.get(30, TimeUnit.SECONDS));
    assertEquals("{\"id\":77}", fake.arguments("cancelaction", 0));
    action.releaseCPointer();
  }

  @Test
  public void aSweepActionHasItsOwnNativesAndTheActionOnes() throws Exception {
    fake.answer("pauseaction", DONE);
    fake.answer("resumeaction", DONE);
    fake.answer("actionstatus", "{\"code\":3}");
    fake.answer("getknownarea", "{\"min_x\":1.0,\"min_y\":2.0,\"max_x\":4.0,\"max_y\":6.0}");
    fake.answer("getmapdata", FakeAgentPeer.sampleBitmapMapJson());
    SweepMoveAction sweep = platform.startSweep();
    assertEquals(78, sweep.getActionId());
    assertEquals("SweepAction", sweep.getActionName());

    sweep.pause();
    assertEquals(ActionStatus.PAUSED, ((Action) sweep).getStatus());
    sweep.resume();
    assertEquals("{\"id\":78}", fake.arguments("pauseaction", 0));
    assertEquals("{\"id\":78}", fake.arguments("resumeaction", 0));
    assertEquals("{\"id\":78}", fake.arguments("actionstatus", 0));

    MapType type = sweep.getAvailableSweepMaps();
    assertEquals(0, type.getValue());

    RectF area = sweep.getSweepMapArea();
    assertEquals(1f, area.left, 0f);
    assertEquals(2f, area.top, 0f);
    assertEquals(4f, area.right, 0f);
    assertEquals(6f, area.bottom, 0f);
    assertEquals("{\"kind\":10,\"partially\":false,\"type\":0}", fake.arguments("getknownarea", 0));

    Map map = sweep.getSweepMap(new MapType(1), new RectF(0.5f, 1f, 2.5f, 4.5f));
    assertNotNull(map);
    assertNotEquals(0, Expect.pointer(map));
    assertEquals(
        "{\"area\":{\"height\":3.5,\"width\":2.0,\"x\":0.5,\"y\":1.0},\"kind\":10,\"partially\":false,"
            + "\"type\":0}",
        fake.arguments("getmapdata", 0));
    map.releaseCPointer();
    assertEquals(0, Expect.pointer(map));
    sweep.releaseCPointer();
  }

  /** An action keeps its share of the platform: released platform, calls fail orderly. */
  @Test
  public void anActionOutlivesItsPlatformObject() throws Exception {
    fake.answer("actionstatus", RUNNING);
    MoveAction action = platform.moveBy(MoveDirection.FORWARD);
    platform.disconnect();
    platform.releaseCPointer();
    assertTrue(fake.awaitDisconnects(1));
    assertEquals(77, action.getActionId());
    Throwable thrown = null;
    try {
      action.getStatus();
    } catch (Throwable t) {
      thrown = t;
    }
    assertTrue("the closed client's failure: " + thrown,
        thrown != null && thrown.getClass().getName().startsWith("com.brenwix.corvanta.exceptions."));
    assertNull(platform.getSDKVersion());
    action.releaseCPointer();
    action.releaseCPointer();
    assertEquals(0, Expect.pointer(action));
    assertTrue(action.isEmpty());
  }
}
