package nbsdk.jvmtest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import android.graphics.RectF;
import com.brenwix.corvanta.action.MoveDirection;
import com.brenwix.corvanta.action.Path;
import com.brenwix.corvanta.diagnosis.MessageLogFetcher;
import com.brenwix.corvanta.internal.CorvantaInternalApi;
import com.brenwix.corvanta.log.customer.CustomerLogReceiver;
import com.brenwix.corvanta.log.customer.CustomerLogReceiverInitArg;
import com.brenwix.corvanta.robot.CompositeMap;
import com.brenwix.corvanta.tav.CompositeMapHelper;
import com.brenwix.corvanta.tav.CorvantaTavPlatform;
import com.brenwix.corvanta.tav.Map;
import com.brenwix.corvanta.tav.MapType;
import com.brenwix.corvanta.tav.MoveAction;
import com.brenwix.corvanta.tav.SweepMoveAction;
import java.io.File;
import java.util.ArrayList;
import java.util.Collection;
import java.util.List;
import java.util.function.Consumer;
import java.util.function.Function;
import java.util.function.Supplier;
import nbsdk.jvmtest.PlatformRows.Row;
import nbsdk.probe.FakeAgentPeer;
import nbsdk.probe.FakeControllerPeer;
import nbsdk.probe.JniProbe;
import org.junit.AfterClass;
import org.junit.BeforeClass;
import org.junit.Rule;
import org.junit.Test;
import org.junit.experimental.runners.Enclosed;
import org.junit.rules.TemporaryFolder;
import org.junit.runner.RunWith;
import org.junit.runners.Parameterized;
import org.junit.runners.Parameterized.Parameters;

/**
 * The natives with the VM's allocations failing in turn, as they fail when it is out of memory:
 * each native, its answer scripted, is called once for every allocation it makes, that
 * allocation failing. The OutOfMemoryError reaches Java, and no JNI call follows the failed one
 * (the JNI checker reports a call made with the error pending, and the test fails on its
 * report).
 */
@RunWith(Enclosed.class)
public class AllocationFailureTest {
  static final String INJECTED = "injected allocation failure";
  /** The allocations failed in turn: the first ones and the last ones of a native. */
  static final int FIRST = 48;
  static final int LAST = 8;

  /**
   * Calls `call` once counting its allocations (its value must pass `check`), then once for each
   * of its first and last allocations with that one failing: each such call must throw the
   * injected OutOfMemoryError and make no allocation after it.
   */
  static void sweep(String name, Supplier<Object> call, Consumer<Object> check) {
    JniProbe.failAllocation(Integer.MAX_VALUE);
    Object value;
    int count;
    try {
      value = call.get();
    } finally {
      count = JniProbe.allocations();
      JniProbe.failAllocation(0);
    }
    check.accept(value);
    for (int nth = 1; nth <= count; ++nth) {
      if (nth > FIRST && nth <= count - LAST) continue;
      Throwable thrown = null;
      int seen;
      JniProbe.failAllocation(nth);
      try {
        call.get();
      } catch (Throwable t) {
        thrown = t;
      } finally {
        seen = JniProbe.allocations();
        JniProbe.failAllocation(0);
      }
      String where = name + ", allocation " + nth + " of " + count;
      assertEquals(where + ": allocations made", nth, seen);
      if (!(thrown instanceof OutOfMemoryError) || !INJECTED.equals(thrown.getMessage())) {
        fail(where + ": expected the injected OutOfMemoryError, got " + thrown);
      }
    }
  }

  /** A row of the controller tables that compare Values.describe texts ("*": a prefix). */
  static Row describedRow(Object[] c) {
    String result = (String) c[5];
    @SuppressWarnings("unchecked")
    Function<CorvantaTavPlatform, Object> call = (Function<CorvantaTavPlatform, Object>) c[4];
    Consumer<Object> check = value -> {
      String text = Values.describe(value);
      if (result.endsWith("*")) {
        assertTrue(text, text.startsWith(result.substring(0, result.length() - 1)));
      } else {
        assertEquals(result, text);
      }
    };
    return c[1] == null ? PlatformRows.silent((String) c[0], true, call, check)
                        : PlatformRows.controller((String) c[0], call, (String) c[1], null,
                            (String) c[2], check);
  }

  /** Every row of the platform tables. */
  @RunWith(Parameterized.class)
  public static class Tables extends PlatformRows.Rows {
    @Parameters(name = "{0}")
    public static Collection<Object[]> cases() {
      List<Row> rows = new ArrayList<>();
      rows.addAll(ScheduledTaskNativesTest.rows());
      rows.addAll(SensorNativesTest.rows());
      rows.addAll(SystemResourceNativesTest.rows());
      for (Object[] c : LocationNativesTest.Requests.cases()) rows.add(describedRow(c));
      for (Object[] c : ArtifactNativesTest.cases()) rows.add(describedRow(c));
      return table("127.0.0.91", "127.0.0.92", rows);
    }

    @Test
    public void eachAllocationFailingReachesJava() {
      platforms().script(row);
      sweep(row.toString(), () -> row.call.apply(platforms().platform(row.onController)),
          row.check);
    }
  }

  /** The natives of the objects a platform hands out, and the map file natives. */
  public static class Objects {
    static final String HOST = "127.0.0.93";

    static PlatformRows.OnController session;
    static FakeControllerPeer fake;
    static CorvantaTavPlatform platform;

    @Rule public TemporaryFolder folder = new TemporaryFolder();

    @BeforeClass
    public static void connect() {
      session = PlatformRows.OnController.onProbe(HOST);
      fake = session.fake;
      platform = session.platform;
      fake.answer("moveby", ActionNativesTest.MOVE);
      fake.answer("startsweep", ActionNativesTest.SWEEP);
      fake.answer("actionstatus", ActionNativesTest.RUNNING);
      fake.answer("getactionreason", "\"blocked\"");
      fake.answer("getremainingpath", "{\"path_points\":[[1.0,2.0],[3.5,4.5],[5.0,6.0]]}");
      fake.answer("getknownarea", PlatformMapLogNativesTest.KNOWN_AREA);
      fake.answer("getmapdata", FakeAgentPeer.sampleBitmapMapJson());
      String walls =
          PlatformMapLogNativesTest.linesForm(new float[][] {{0.5f, 1.5f, 2.5f, -3.5f, 7}});
      fake.answer("getwalls", "{\"lines\":\"" + walls + "\"}");
      fake.answer("getlines", "{\"lines\":\"" + walls + "\"}");
      fake.answer("gethomepose", PlatformMapLogNativesTest.HOME_POSE);
    }

    @AfterClass
    public static void close() {
      session.close();
    }

    static <T> Object onMove(Function<MoveAction, T> read) {
      MoveAction action = platform.moveBy(MoveDirection.FORWARD);
      try {
        return read.apply(action);
      } finally {
        action.releaseCPointer();
      }
    }

    static <T> Object onSweep(Function<SweepMoveAction, T> read) {
      SweepMoveAction action = platform.startSweep();
      try {
        return read.apply(action);
      } finally {
        action.releaseCPointer();
      }
    }

    static Consumer<Object> notNull() {
      return value -> assertNotNull(value);
    }

    @Test
    public void actions() {
      sweep("getStatus", () -> onMove(MoveAction::getStatus), notNull());
      sweep("getActionName", () -> onMove(MoveAction::getActionName),
          value -> assertEquals("MoveAction", value));
      sweep("getReason", () -> onMove(MoveAction::getReason),
          value -> assertEquals("blocked", value));
      sweep("getRemainingPath", () -> onMove(MoveAction::getRemainingPath),
          value -> assertEquals(3, ((Path) value).getPoints().size()));
      sweep("getAvailableSweepMaps", () -> onSweep(SweepMoveAction::getAvailableSweepMaps),
          notNull());
      sweep("getSweepMapArea", () -> onSweep(SweepMoveAction::getSweepMapArea), notNull());
      sweep("getSweepMap and its values", () -> onSweep(sweep -> {
        Map map = sweep.getSweepMap(new MapType(0), new RectF(0f, 0f, 2f, 2f));
        try {
          return new Object[] {map.getMapData(), map.getMapPosition(), map.getMapResolution(),
              map.getMapDimension(), map.getMapArea()};
        } finally {
          map.releaseCPointer();
        }
      }), value -> assertEquals(6, ((byte[]) ((Object[]) value)[0]).length));
    }

    @Test
    public void compositeMaps() {
      sweep("getCompositeMap", platform::getCompositeMap,
          value -> assertEquals(4, ((CompositeMap) value).getMaps().size()));
      String file = new File(folder.getRoot(), "robot.map").getPath();
      assertNull(CompositeMapHelper.saveFile(file, platform.getCompositeMap()));
      sweep("loadFile", () -> CompositeMapHelper.loadFile(file),
          value -> assertEquals(4, ((CompositeMap) value).getMaps().size()));
      String unwritable = new File(folder.getRoot(), "missing/robot.map").getPath();
      sweep("saveFile's error text",
          () -> CompositeMapHelper.saveFile(unwritable, new CompositeMap()), notNull());
    }

    @Test
    public void logReaders() {
      fake.answer("customer_log",
          PlatformMapLogNativesTest.envelope(PlatformMapLogNativesTest.STATUS));
      CustomerLogReceiver receiver = platform.createCustomerLogReceiver();
      sweep("init", () -> receiver.init(new CustomerLogReceiverInitArg()), notNull());
      sweep("queryServerStatus", receiver::queryServerStatus, notNull());
      sweep("getLastRecvStatus", receiver::getLastRecvStatus, notNull());
      fake.answer("customer_log", PlatformMapLogNativesTest.records(5, 7));
      sweep("recvLogs", () -> receiver.recvLogs(3), notNull());
      receiver.releaseCPointer();

      fake.answer("diagnosis", PlatformMapLogNativesTest.piece(new byte[] {1, 2, 3}, 0, 3));
      MessageLogFetcher fetcher = CorvantaInternalApi.createMessageLogFetcher(platform);
      sweep("readSnapshot", () -> fetcher.readSnapshot(6, 0, 3),
          value -> assertEquals(3, ((byte[]) value).length));
      fetcher.releaseCPointer();
    }
  }
}
