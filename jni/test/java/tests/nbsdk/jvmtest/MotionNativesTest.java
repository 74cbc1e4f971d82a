package nbsdk.jvmtest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotEquals;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;

import android.graphics.RectF;
import com.brenwix.corvanta.action.MoveDirection;
import com.brenwix.corvanta.action.Path;
import com.brenwix.corvanta.robot.Location;
import com.brenwix.corvanta.robot.MoveOption;
import com.brenwix.corvanta.robot.RecoverLocalizationMovement;
import com.brenwix.corvanta.robot.RecoverLocalizationOptions;
import com.brenwix.corvanta.tav.CorvantaTavPlatform;
import com.brenwix.corvanta.tav.MoveAction;
import com.brenwix.corvanta.tav.SweepMoveAction;
import java.util.Arrays;
import java.util.Collection;
import java.util.function.Function;
import nbsdk.probe.FakeControllerPeer;
import org.junit.AfterClass;
import org.junit.BeforeClass;
import org.junit.Test;
import org.junit.experimental.runners.Enclosed;
import org.junit.runner.RunWith;
import org.junit.runners.Parameterized;
import org.junit.runners.Parameterized.Parameter;
import org.junit.runners.Parameterized.Parameters;

/**
 * The motion natives of libnbsdk.so against the fake controller: the arguments reach the request,
 * and the action comes back as a Java action owning its container.
 */
@RunWith(Enclosed.class)
public class MotionNativesTest {
  static final String HOST = "127.0.0.44";
  static final String MOVE = "{\"action_name\":\"MoveAction\",\"action_type\":1,\"id\":77,\"timestamp\":5}";
  static final String SWEEP = "{\"action_name\":\"SweepAction\",\"action_type\":4,\"id\":78,\"timestamp\":5}";
  static final String EMPTY = "{\"action_name\":\"\",\"action_type\":0,\"id\":0,\"timestamp\":5}";

  static PlatformRows.OnController session;
  static FakeControllerPeer fake;
  static CorvantaTavPlatform platform;

  /** One fake and one connected platform for every test of the class. */
  static void setUpPlatform() {
    if (session != null) return;
    session = new PlatformRows.OnController(HOST, f -> {
      for (String command : new String[] {"movetotargets", "movewithappendtargets", "moveto",
               "moveby", "rotateto", "rotate", "recoverlocalization", "backhome"}) {
        f.answer(command, MOVE);
      }
      f.answer("startsweep", SWEEP);
      f.answer("sweepspot", SWEEP);
      f.answer("getcurrentaction", EMPTY);
      f.answer("searchpath", "{\"path_points\":[[1.0,2.0],[3.5,-4.5]]}");
    });
    fake = session.fake;
    platform = session.platform;
  }

  static void tearDownPlatform() {
    if (session == null) return;
    session.close();
    session = null;
    fake = null;
  }

  static int count(String command) {
    return PlatformRows.count(fake, command);
  }

  static MoveOption options(boolean precise, Double speedRatio) {
    MoveOption options = new MoveOption();
    options.setPrecise(precise);
    options.setSpeedRatio(speedRatio);
    return options;
  }

  static final Location[] TARGETS = {new Location(1.25f, 4.5f, 3f), new Location(-0.5f, 2f, 0f)};
  static final String POINTS = "\"points\":[[1.25,4.5],[-0.5,2.0]]";

  /** Each native with its request: command, "args" and the kind of action handed back. */
  @RunWith(Parameterized.class)
  public static class Requests {
    @Parameters(name = "{0}")
    public static Collection<Object[]> cases() {
      RecoverLocalizationOptions recovery = new RecoverLocalizationOptions();
      recovery.setMaxRecoverTimeInMilliSeconds(30);
      recovery.setRecoverMovementType(RecoverLocalizationMovement.RotateOnly);
      return Arrays.asList(new Object[][] {
          {"moveTo_flags", "movetotargets", "{" + POINTS + "}", MoveAction.class,
              (Function<CorvantaTavPlatform, Object>) p -> p.moveTo(TARGETS, false, false)},
          {"moveTo_appending", "movewithappendtargets", "{" + POINTS + "}", MoveAction.class,
              (Function<CorvantaTavPlatform, Object>) p -> p.moveTo(TARGETS, true, false)},
          {"moveTo_options", "moveto",
              "{\"options\":{\"flags\":[\"precise\"],\"speed_ratio\":0.5}," + POINTS
                  + ",\"yaw\":0.25}",
              MoveAction.class,
              (Function<CorvantaTavPlatform, Object>) p
              -> p.moveTo(TARGETS, options(true, 0.5), 0.25f)},
          // Default options: the short command with the targets alone.
          {"moveTo_nullOptions", "movetotargets", "{" + POINTS + "}", MoveAction.class,
              (Function<CorvantaTavPlatform, Object>) p -> p.moveTo(TARGETS, null, -1.5f)},
          {"moveBy_direction", "moveby", "{\"direction\":2,\"options\":{\"flags\":[]}}",
              MoveAction.class,
              (Function<CorvantaTavPlatform, Object>) p -> p.moveBy(MoveDirection.TURN_RIGHT)},
          {"moveBy_backward", "moveby", "{\"direction\":1,\"options\":{\"flags\":[]}}",
              MoveAction.class,
              (Function<CorvantaTavPlatform, Object>) p -> p.moveBy(MoveDirection.BACKWARD)},
          {"moveBy_theta", "moveby", "{\"options\":{\"flags\":[\"precise\"]},\"theta\":0.75}",
              MoveAction.class,
              (Function<CorvantaTavPlatform, Object>) p -> p.moveBy(0.75f, options(true, null))},
          {"rotateTo", "rotateto", "{\"angle\":1.5,\"options\":{\"flags\":[]}}", MoveAction.class,
              (Function<CorvantaTavPlatform, Object>) p -> p.rotateTo(1.5f, 0.25f, 0.5f)},
          {"rotate", "rotate", "{\"angle\":-0.5,\"options\":{\"flags\":[]}}", MoveAction.class,
              (Function<CorvantaTavPlatform, Object>) p -> p.rotate(-0.5f, 1f, 1f)},
          {"recoverLocalization", "recoverlocalization",
              "{\"area\":{\"height\":2.25,\"width\":4.0,\"x\":-1.5,\"y\":0.5},"
                  + "\"options\":{\"max_recover_time\":30,\"recover_movement_type\":\"RotateOnly\"}}",
              MoveAction.class,
              (Function<CorvantaTavPlatform, Object>) p
              -> p.recoverLocalization(new RectF(-1.5f, 0.5f, 2.5f, 2.75f), recovery)},
          {"goHome", "backhome", "null", MoveAction.class,
              (Function<CorvantaTavPlatform, Object>) CorvantaTavPlatform::goHome},
          {"startSweep", "startsweep", "null", SweepMoveAction.class,
              (Function<CorvantaTavPlatform, Object>) CorvantaTavPlatform::startSweep},
          {"sweepSpot", "sweepspot", "{\"point\":{\"x\":1.5,\"y\":2.5}}", SweepMoveAction.class,
              (Function<CorvantaTavPlatform, Object>) p -> p.sweepSpot(new Location(1.5f, 2.5f, 9f))},
      });
    }

    @Parameter(0) public String name;
    @Parameter(1) public String command;
    @Parameter(2) public String arguments;
    @Parameter(3) public Class<?> kind;
    @Parameter(4) public Function<CorvantaTavPlatform, Object> call;

    @BeforeClass
    public static void setUp() {
      setUpPlatform();
    }

    @AfterClass
    public static void tearDown() {
      tearDownPlatform();
    }

    @Test
    public void argumentsReachTheRequestAndTheActionComesBack() throws Exception {
      int before = count(command);
      MoveAction action = (MoveAction) call.apply(platform);
      assertEquals(before + 1, count(command));
      assertEquals(arguments, fake.arguments(command, before));
      assertNotNull(action);
      assertEquals(kind, action.getClass());
      assertNotEquals(0, Expect.pointer(action));
      assertFalse(action.isEmpty());
      boolean sweep = kind == SweepMoveAction.class;
      assertEquals(sweep ? 78 : 77, action.getActionId());
      assertEquals(sweep ? "SweepAction" : "MoveAction", action.getActionName());
      action.releaseCPointer();
      assertEquals(0, Expect.pointer(action));
    }
  }

  /** The natives whose results are not an action, the empty actions and the null arguments. */
  public static class Others {
    @BeforeClass
    public static void setUp() {
      setUpPlatform();
    }

    @AfterClass
    public static void tearDown() {
      tearDownPlatform();
    }

    @Test
    public void searchPathGivesThePointsInOrder() {
      Path path = platform.searchPath(new Location(1.5f, 2.5f, 3.5f));
      assertEquals("{\"x\":1.5,\"y\":2.5}", fake.arguments("searchpath", count("searchpath") - 1));
      assertEquals(2, path.getPoints().size());
      Location second = path.getPoints().get(1);
      assertEquals(3.5f, second.getX(), 0f);
      assertEquals(-4.5f, second.getY(), 0f);
      assertEquals(0f, second.getZ(), 0f);
    }

    /**
     * The controller's "no action" (type 0) is an action with an implementation that answers
     * empty and finished: both wrappings hand it to Java. Only a handle without implementation
     * gives null with the emptiness check.
     */
    @Test
    public void theControllersNoActionComesBackAsAnEmptyFinishedAction() throws Exception {
      fake.answer("rotate", EMPTY);
      try {
        for (MoveAction action : new MoveAction[] {platform.getCurrentAction(),
                 platform.rotate(0.5f, 0f, 0f)}) {
          assertNotNull(action);
          assertNotEquals(0, Expect.pointer(action));
          assertTrue(action.isEmpty());
          assertEquals(com.brenwix.corvanta.action.ActionStatus.FINISHED, action.getStatus());
          assertEquals(0, action.getActionId());
          action.releaseCPointer();
        }
      } finally {
        fake.answer("rotate", MOVE);
      }
    }

    @Test
    public void anEmptyLocationArrayIsPassedOn() {
      int before = count("movetotargets");
      MoveAction action = platform.moveTo(new Location[0], false, false);
      assertEquals(before + 1, count("movetotargets"));
      // The platform's form of an empty list of targets.
      assertEquals("{\"points\":null}", fake.arguments("movetotargets", before));
      action.releaseCPointer();
    }

    @Test
    public void nullArgumentsAreNullPointerExceptionsAndSendNothing() {
      int before = fake.commands().length;
      Expect.thrown(NullPointerException.class, "locations is null",
          () -> platform.moveTo(null, false, false));
      Expect.thrown(NullPointerException.class, "locations is null",
          () -> platform.moveTo(null, options(false, null), 0f));
      Expect.thrown(NullPointerException.class, "location is null",
          () -> platform.moveTo(new Location[] {TARGETS[0], null}, false, false));
      Expect.thrown(NullPointerException.class, "direction is null", () -> platform.moveBy(null));
      Expect.thrown(NullPointerException.class, "target is null", () -> platform.searchPath(null));
      Expect.thrown(NullPointerException.class, "spot is null", () -> platform.sweepSpot(null));
      Expect.thrown(NullPointerException.class, "area is null",
          () -> platform.recoverLocalization(null, null));
      assertEquals(before, fake.commands().length);
    }

    @Test
    public void recoverLocalizationWithoutOptionsSendsNoTimeAndNoMovement() {
      int before = count("recoverlocalization");
      MoveAction action = platform.recoverLocalization(new RectF(0f, 0f, 1f, 2f), null);
      assertEquals("{\"area\":{\"height\":2.0,\"width\":1.0,\"x\":0.0,\"y\":0.0},\"options\":null}",
          fake.arguments("recoverlocalization", before));
      action.releaseCPointer();
    }
  }
}
