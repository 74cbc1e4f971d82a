package nbsdk.jvmtest;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;

import android.graphics.RectF;
import com.brenwix.corvanta.exceptions.CxxStdException;
import com.brenwix.corvanta.exceptions.InvalidArgumentException;
import com.brenwix.corvanta.exceptions.UnsupportedCommandException;
import com.brenwix.corvanta.geometry.Size;
import com.brenwix.corvanta.robot.Location;
import com.brenwix.corvanta.robot.MapKind;
import com.brenwix.corvanta.robot.MapType;
import com.brenwix.corvanta.robot.PointMap;
import com.brenwix.corvanta.robot.PointPDF;
import com.brenwix.corvanta.robot.Pose;
import com.brenwix.corvanta.tav.CorvantaTavPlatform;
import com.brenwix.corvanta.tav.Map;
import com.brenwix.corvanta.tav.SweepMoveAction;
import java.util.Arrays;
import java.util.Collection;
import java.util.function.Function;
import nbsdk.probe.FakeAgentPeer;
import nbsdk.probe.FakeControllerPeer;
import nbsdk.probe.NativeLibraries;
import org.junit.AfterClass;
import org.junit.BeforeClass;
import org.junit.Test;
import org.junit.experimental.runners.Enclosed;
import org.junit.runner.RunWith;
import org.junit.runners.Parameterized;
import org.junit.runners.Parameterized.Parameter;
import org.junit.runners.Parameterized.Parameters;

/**
 * The location and map natives of libnbsdk.so against the fake controller: the request each one
 * sends and the Java value it hands back, the arguments refused before anything is sent, and the
 * natives of a native-backed map.
 */
@RunWith(Enclosed.class)
public class LocationNativesTest {
  static final String HOST = "127.0.0.60";
  static final String POSE = "{\"pitch\":0.25,\"roll\":0.5,\"x\":1.5,\"y\":-2.5,\"yaw\":0.75,\"z\":1.0}";
  static final String POINTS_MAP = "{\"points\":[{\"circular_error_probability\":0.5,\"id\":3,"
      + "\"location\":{\"x\":1.0,\"y\":2.0,\"z\":0.0},\"tags\":[\"a\",\"b\"]}],"
      + "\"timestamp\":4,\"type\":1}";
  static final String DONE = "{\"code\":1,\"codestr\":\"done\"}";
  static final String SWEEP = "{\"action_name\":\"SweepAction\",\"action_type\":4,\"id\":78,\"timestamp\":5}";

  static PlatformRows.OnController session;
  static FakeControllerPeer fake;
  static CorvantaTavPlatform platform;

  static void setUpPlatform() {
    if (session != null) return;
    session = new PlatformRows.OnController(HOST, f -> {});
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

  static Object[] row(String name, String command, String answer, String arguments,
      Function<CorvantaTavPlatform, Object> call, String result) {
    return new Object[] {name, command, answer, arguments, call, result};
  }

  static PointMap onePointMap() {
    PointPDF point = new PointPDF(3, new Location(1f, 2f, 0f), 0.5f, Arrays.asList("a", "b"));
    return new PointMap(Arrays.asList(point), 4L);
  }

  /**
   * Each native with its request: command (null: none is sent), the fake's answer, the request's
   * "args" and the Java value handed back.
   */
  @RunWith(Parameterized.class)
  public static class Requests {
    @Parameters(name = "{0}")
    public static Collection<Object[]> cases() {
      NativeLibraries.loadPeers();
      String bitmap = FakeAgentPeer.sampleBitmapMapJson();
      String bitmapValue = "Map((0.5,-1.5),3x2,(0.25,0.25),9,[1, 2, 3, 4, 5, 6])";
      RectF area = new RectF(0.5f, 1f, 2.5f, 4.5f);
      String areaArgs = "\"area\":{\"height\":3.5,\"width\":2.0,\"x\":0.5,\"y\":1.0}";
      return Arrays.asList(new Object[][] {
          row("getPose", "getpose", POSE, "null", CorvantaTavPlatform::getPose,
              "Pose(1.5,-2.5,1.0,0.75,0.25,0.5)"),
          row("setPose", "setpose", DONE, POSE,
              p -> { p.setPose(new Pose(1.5f, -2.5f, 1f, 0.75f, 0.25f, 0.5f)); return null; },
              "null"),
          row("getLocation", "getlocation", "{\"x\":1.25,\"y\":2.5,\"z\":0.0}", "null",
              CorvantaTavPlatform::getLocation, "Location(1.25,2.5,0.0)"),
          row("getMapLocalization", "getlocalization", DONE, "null",
              CorvantaTavPlatform::getMapLocalization, "true"),
          row("setMapLocalization", "setlocalization", DONE, "{\"value\":true}",
              p -> p.setMapLocalization(true), "true"),
          row("getMapUpdate", "getupdate", DONE, "{\"kind\":0}",
              CorvantaTavPlatform::getMapUpdate, "true"),
          row("setMapUpdate", "setupdate", DONE, "{\"kind\":0,\"value\":false}",
              p -> p.setMapUpdate(false), "true"),
          row("getLocalizationQuality", "getlocalizationquality", "87", "null",
              CorvantaTavPlatform::getLocalizationQuality, "87"),
          row("getHomePose", "gethomepose",
              "{\"optional\":true,\"x\":1.5,\"y\":-2.5,\"yaw\":0.75}", "null",
              CorvantaTavPlatform::getHomePose, "Pose(1.5,-2.5,0.0,0.75,0.0,0.0)"),
          // A robot without home pose: null and no exception.
          row("getHomePose_none", "gethomepose", "{\"optional\":false}", "null",
              CorvantaTavPlatform::getHomePose, "null"),
          row("setHomePose", "sethomepose", DONE, POSE,
              p -> p.setHomePose(new Pose(1.5f, -2.5f, 1f, 0.75f, 0.25f, 0.5f)), "true"),
          row("clearMap", "clearmap", DONE, "0", CorvantaTavPlatform::clearMap, "true"),
          row("getAuxLocation", "getauxlocation",
              "{\"circular_error_probability\":0.5,\"id\":3,"
                  + "\"location\":{\"x\":1.0,\"y\":2.0,\"z\":0.0},\"tags\":[\"a\",\"b\"]}",
              "null", CorvantaTavPlatform::getAuxLocation,
              "PointPDF(3,Location(1.0,2.0,0.0),0.5,[a, b])"),
          // The controller knows the one bitmap type without asking.
          row("getAvailableMaps", null, null, null, CorvantaTavPlatform::getAvailableMaps,
              "MapType(0)"),
          // Whatever the type argument, the bitmap's known area is asked for.
          row("getKnownArea_points", "getknownarea",
              "{\"height\":4.0,\"width\":3.0,\"x\":1.0,\"y\":2.0}",
              "{\"kind\":10,\"partially\":false,\"type\":0}",
              p -> p.getKnownArea(MapType.PointMap, MapKind.SWEEP_MAP), "RectF(1.0,2.0,4.0,6.0)"),
          row("getKnownArea_bitmap", "getknownarea",
              "{\"height\":4.0,\"width\":3.0,\"x\":1.0,\"y\":2.0}",
              "{\"kind\":10,\"partially\":false,\"type\":0}",
              p -> p.getKnownArea(MapType.BITMAP_8BIT, MapKind.SWEEP_MAP),
              "RectF(1.0,2.0,4.0,6.0)"),
          row("getMap_bitmap", "getmapdata", bitmap,
              "{" + areaArgs + ",\"kind\":0,\"partially\":false,\"type\":0}",
              p -> p.getMap(MapType.BITMAP_8BIT, area, MapKind.EXPLORE_MAP), bitmapValue),
          row("getMap_uwbPoints", "getmapdata", POINTS_MAP,
              "{" + areaArgs + ",\"kind\":20,\"partially\":false,\"type\":1}",
              p -> p.getMap(MapType.PointMap, area, MapKind.UWB_MAP),
              "PointMap(ArrayList[PointPDF(3,Location(1.0,2.0,0.0),0.5,[a, b])],4)"),
          // A points map asked for as another kind comes back as a plain map value.
          row("getMap_pointsAsExplore", "getmapdata", POINTS_MAP,
              "{" + areaArgs + ",\"kind\":0,\"partially\":false,\"type\":1}",
              p -> p.getMap(MapType.PointMap, area, MapKind.EXPLORE_MAP), "Map(*"),
          // The UWB map that is no points map: null instead of a failing cast.
          row("getMap_uwbBitmap", "getmapdata", bitmap,
              "{" + areaArgs + ",\"kind\":20,\"partially\":false,\"type\":1}",
              p -> p.getMap(MapType.PointMap, area, MapKind.UWB_MAP), "null"),
          row("setMap_cutToDimension", "setmapdata", DONE,
              "{\"kind\":10,\"map\":{\"dimension_x\":2,\"dimension_y\":1,\"map_data\":\"UkxFgX8CAAAABwg=\","
                  + "\"real_x\":1.0,\"real_y\":2.0,\"resolution\":1.5,\"type\":0},"
                  + "\"partially\":false,\"type\":0}",
              p -> { p.setMap(MapType.BITMAP_8BIT, new RectF(1f, 2f, 4f, 3f), new Size(2, 1),
                         MapKind.SWEEP_MAP, new byte[] {7, 8, 9});
                     return null; },
              "null"),
          row("setPointMap", "setmapdata", DONE,
              "{\"kind\":20,\"map\":{\"points\":[{\"circular_error_probability\":0.5,\"id\":3,"
                  + "\"location\":{\"x\":1.0,\"y\":2.0},\"tags\":[\"a\",\"b\"]}],"
                  + "\"type\":1},\"partially\":false,\"type\":1}",
              p -> { p.setPointMap(onePointMap()); return null; }, "null"),
          row("getOdometry", "getstatistics", "12.5", "{\"option\":1}",
              CorvantaTavPlatform::getOdometry, "12.5"),
      });
    }

    @Parameter(0) public String name;
    @Parameter(1) public String command;
    @Parameter(2) public String answer;
    @Parameter(3) public String arguments;
    @Parameter(4) public Function<CorvantaTavPlatform, Object> call;
    @Parameter(5) public String result;

    @BeforeClass
    public static void setUp() {
      setUpPlatform();
    }

    @AfterClass
    public static void tearDown() {
      tearDownPlatform();
    }

    @Test
    public void theRequestGoesOutAndTheValueComesBack() {
      int sent = fake.commands().length;
      int before = command == null ? 0 : count(command);
      if (command != null) fake.answer(command, answer);
      String value = Values.describe(call.apply(platform));
      if (result.endsWith("*")) {
        String prefix = result.substring(0, result.length() - 1);
        assertTrue(value, value.startsWith(prefix));
      } else {
        assertEquals(result, value);
      }
      if (command == null) {
        assertEquals(sent, fake.commands().length);
        return;
      }
      assertEquals(before + 1, count(command));
      if (arguments != null) assertEquals(arguments, fake.arguments(command, before));
    }
  }

  /** Arguments refused before anything is sent: (native call) -> (Java exception, text). */
  @RunWith(Parameterized.class)
  public static class Refusals {
    static final RectF AREA = new RectF(0f, 0f, 2f, 2f);

    static Object[] refusal(String name, Class<? extends Throwable> type, String text,
        Expect.Call call) {
      return new Object[] {name, type, text, call};
    }

    static Expect.Call setMap(Size dimension, byte[] cells) {
      return () -> platform.setMap(MapType.BITMAP_8BIT, AREA, dimension, MapKind.EXPLORE_MAP, cells);
    }

    @Parameters(name = "{0}")
    public static Collection<Object[]> cases() {
      return Arrays.asList(new Object[][] {
          refusal("setMap_zeroWidth", InvalidArgumentException.class, "Invalid Argument.",
              setMap(new Size(0, 2), new byte[4])),
          refusal("setMap_negativeHeight", InvalidArgumentException.class, "Invalid Argument.",
              setMap(new Size(2, -1), new byte[4])),
          refusal("setMap_noDimension", InvalidArgumentException.class, "Invalid Argument.",
              setMap(null, new byte[4])),
          refusal("setMap_countBeyond32Bits", InvalidArgumentException.class,
              "Invalid Argument.", setMap(new Size(65536, 65536), new byte[4])),
          refusal("setMap_fewerCellsThanDimension", InvalidArgumentException.class,
              "Invalid Argument.", setMap(new Size(2, 2), new byte[3])),
          refusal("setMap_nullCells", NullPointerException.class, "cells is null",
              setMap(new Size(2, 2), null)),
          refusal("setPose_null", NullPointerException.class, "pose is null", () -> platform.setPose(null)),
          refusal("getMap_nullArea", NullPointerException.class, "area is null",
              () -> platform.getMap(MapType.BITMAP_8BIT, null, MapKind.EXPLORE_MAP)),
          refusal("setHomePose_null", CxxStdException.class, "get the java pose class fail",
              () -> platform.setHomePose(null)),
          refusal("setPointMap_nullPoints", CxxStdException.class, "get PointsPdf Faild",
              () -> platform.setPointMap(new PointMap(null, 1L))),
          refusal("setPointMap_null", CxxStdException.class, "can not find the java PointMap class",
              () -> platform.setPointMap(null)),
      });
    }

    @Parameter(0) public String name;
    @Parameter(1) public Class<? extends Throwable> type;
    @Parameter(2) public String text;
    @Parameter(3) public Expect.Call call;

    @BeforeClass
    public static void setUp() {
      setUpPlatform();
    }

    @AfterClass
    public static void tearDown() {
      tearDownPlatform();
    }

    @Test
    public void nothingIsSent() {
      int sent = fake.commands().length;
      Expect.thrown(type, text, call);
      assertEquals(sent, fake.commands().length);
    }
  }

  /** A request the controller refuses reaches Java as the exception of its error. */
  public static class Failures {
    @BeforeClass
    public static void setUp() {
      setUpPlatform();
    }

    @AfterClass
    public static void tearDown() {
      tearDownPlatform();
    }

    @Test
    public void refusedRequestsRaiseTheirJavaExceptions() {
      fake.answer("sethomepose", "{\"code\":0,\"codestr\":\"invalid_arguments\"}");
      Expect.thrown(InvalidArgumentException.class, "Invalid Argument.",
          () -> platform.setHomePose(new Pose(1f, 2f, 0f, 0.5f, 0f, 0f)));
      fake.answer("setlocalization", "{\"code\":0,\"codestr\":\"unsupported_command\"}");
      Expect.thrown(UnsupportedCommandException.class, "Unsupported Command.",
          () -> platform.setMapLocalization(false));
      assertEquals(1, count("sethomepose"));
      assertEquals(1, count("setlocalization"));
    }
  }

  /** The natives of a native-backed map, on the sweep map of a sweep action. */
  public static class MapObject {
    @BeforeClass
    public static void setUp() {
      setUpPlatform();
    }

    @AfterClass
    public static void tearDown() {
      tearDownPlatform();
    }

    @Test
    public void aMapAnswersFromItsHandle() throws Exception {
      fake.answer("startsweep", SWEEP);
      fake.answer("getmapdata", FakeAgentPeer.sampleBitmapMapJson());
      SweepMoveAction sweep = platform.startSweep();
      Map map = sweep.getSweepMap(new com.brenwix.corvanta.tav.MapType(0),
          new RectF(0.5f, 1f, 2.5f, 4.5f));
      sweep.releaseCPointer();
      assertEquals(9L, map.getTimestamp());
      assertArrayEquals(new byte[] {1, 2, 3, 4, 5, 6}, map.getMapData());
      assertEquals("(0.5,-1.5)", Values.describe(map.getMapPosition()));
      assertEquals("(0.25,0.25)", Values.describe(map.getMapResolution()));
      assertEquals("3x2", Values.describe(map.getMapDimension()));
      // The area (0.5, -1.5, 0.75, 0.5) as left, top, right, bottom.
      assertEquals("RectF(0.5,-1.5,1.25,-1.0)", Values.describe(map.getMapArea()));
      map.releaseCPointer();
      assertEquals(0, Expect.pointer(map));
      assertEquals(0L, map.getTimestamp());
      assertNull(map.getMapData());
    }

    @Test
    public void aFreshMapGivesTheDefaults() {
      Map map = new Map();
      assertEquals(0L, map.getTimestamp());
      assertNull(map.getMapData());
      assertNull(map.getMapPosition());
      assertNull(map.getMapResolution());
      assertNull(map.getMapDimension());
      assertNull(map.getMapArea());
      map.releaseCPointer();
    }
  }
}
