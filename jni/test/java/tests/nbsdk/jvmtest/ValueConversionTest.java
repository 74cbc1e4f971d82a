package nbsdk.jvmtest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertSame;
import static org.junit.Assert.assertTrue;

import android.graphics.RectF;
import com.brenwix.corvanta.action.MoveDirection;
import com.brenwix.corvanta.exceptions.CxxStdException;
import com.brenwix.corvanta.exceptions.InvalidArgumentException;
import com.brenwix.corvanta.geometry.Line;
import com.brenwix.corvanta.geometry.PointF;
import com.brenwix.corvanta.geometry.Size;
import com.brenwix.corvanta.message.DepthCameraFrame;
import com.brenwix.corvanta.robot.CorvcoreShutdownParam;
import com.brenwix.corvanta.robot.ImpactSensorType;
import com.brenwix.corvanta.robot.ImpactSensorValue;
import com.brenwix.corvanta.robot.Location;
import com.brenwix.corvanta.robot.MapKind;
import com.brenwix.corvanta.robot.MapType;
import com.brenwix.corvanta.robot.MoveOption;
import com.brenwix.corvanta.robot.OperationAuditLevel;
import com.brenwix.corvanta.robot.OperationAuditLog;
import com.brenwix.corvanta.robot.PointMap;
import com.brenwix.corvanta.robot.PointPDF;
import com.brenwix.corvanta.robot.Pose;
import com.brenwix.corvanta.robot.RecoverLocalizationMovement;
import com.brenwix.corvanta.robot.RecoverLocalizationOptions;
import com.brenwix.corvanta.robot.RestartMode;
import com.brenwix.corvanta.robot.SensorType;
import com.brenwix.corvanta.tav.MoveAction;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collection;
import java.util.LinkedList;
import java.util.List;
import nbsdk.probe.JniProbe;
import nbsdk.probe.NativeLibraries;
import org.junit.BeforeClass;
import org.junit.Test;
import org.junit.experimental.runners.Enclosed;
import org.junit.runner.RunWith;
import org.junit.runners.Parameterized;
import org.junit.runners.Parameterized.Parameter;
import org.junit.runners.Parameterized.Parameters;

/**
 * The value conversions in both directions. The probe builds a native value from numbers and
 * texts and converts it to Java (toJava), or converts a Java object to the native value and
 * describes it (fromJava: doubles with 17 digits, floats with 9).
 */
@RunWith(Enclosed.class)
public class ValueConversionTest {
  static final double NAN = Double.NaN;

  static long[] ints(long... v) {
    return v;
  }

  static double[] reals(double... v) {
    return v;
  }

  static String[] texts(String... v) {
    return v;
  }

  static Object toJava(String type, long[] i, double[] r, String[] t) {
    return JniProbe.toJava(type, i, r, t);
  }

  static String fromJava(String type, Object value) {
    return JniProbe.fromJava(type, value);
  }

  @SafeVarargs
  static <T> ArrayList<T> list(T... elements) {
    ArrayList<T> out = new ArrayList<>();
    for (T element : elements) out.add(element);
    return out;
  }

  /** Native value -> Java -> native value: the description after the round trip. */
  @RunWith(Parameterized.class)
  public static class RoundTrip {
    @Parameters(name = "{0}")
    public static Collection<Object[]> rows() {
      return Arrays.asList(new Object[][] {
          {"Location narrowed to float", "Location", null, reals(0.1, 0.2, 0.3), null,
           "0.10000000149011612,0.20000000298023224,0.30000001192092896"},
          {"Pose", "Pose", null, reals(1, 2, 3, 0.5, -0.25, 4), null, "1,2,3;0.5,-0.25,4"},
          {"Line", "Line", ints(7), reals(1.5, 2.5, -3, 4), null, "7:1.5,2.5->-3,4"},
          {"RectF", "RectF", null, reals(1, 2, 3, 4), null, "1,2,3,4"},
          {"PointF", "PointF", null, reals(1.25, -2), null, "1.25,-2"},
          {"Size", "Size", ints(640, 480), null, null, "640,480"},
          {"ImpactSensorValue unsigned time", "ImpactSensorValue", ints(4294967295L), reals(1.5),
           null, "4294967295,1.5"},
          {"PointPDF", "PointPDF", ints(3), reals(1, 2, 0, 0.5), texts("a", "b"),
           "3;1,2,0;0.5;[a|b]"},
          {"PointPDF without tags", "PointPDF", ints(4), reals(0, 0, 0, 1), null, "4;0,0,0;1;[]"},
          {"PointsMap", "PointsMap", ints(1234567890123L, 2), null, null,
           "1234567890123;[0;0,-0,0;0.5;[t0]|1;1,-1,0;0.5;[t1]]"},
          {"PointsMap empty", "PointsMap", ints(7, 0), null, null, "7;[]"},
          {"MoveOptions bits 0 and 7", "MoveOptions", ints(0x81), reals(0.75), null,
           "flags=0x81;speed=0.75"},
          {"MoveOptions all bits", "MoveOptions", ints(0xFF), reals(NAN), null,
           "flags=0xff;speed=none"},
          {"MoveOptions none", "MoveOptions", ints(0), null, null, "flags=0x00;speed=none"},
          {"RecoverLocalizationOptions", "RecoverLocalizationOptions", ints(1, 5000, 1, 2), null,
           null, "time=5000;movement=2"},
          {"RecoverLocalizationOptions empty", "RecoverLocalizationOptions", ints(0, 0, 0, 0), null,
           null, "time=none;movement=none"},
          {"RecoverLocalizationOptions unknown movement", "RecoverLocalizationOptions",
           ints(0, 0, 1, 9), null, null, "time=none;movement=0"},
          {"DepthCameraFrame", "DepthCameraFrame", ints(2, 1), reals(0.5, 8, -0.5, 0.5, -1, 1, 1.5, 2.5),
           null, "0.5,8,-0.5,0.5,-1,1;2,1;[1.5|2.5]"},
          {"DepthCameraFrame without data", "DepthCameraFrame", ints(0, 0), reals(0, 0, 0, 0, 0, 0),
           null, "0,0,0,0,0,0;0,0;[]"},
          {"CorvcoreShutdownParam", "CorvcoreShutdownParam", ints(15), null, null, "15"},
          {"OperationAuditLog", "OperationAuditLog", ints(1700000000, 1), null,
           texts("10.0.0.2", "app", "moved", "2023-11-14"), "1700000000;10.0.0.2;1;app;moved;2023-11-14"},
          {"OperationAuditLog time stamp keeps 32 bits", "OperationAuditLog", ints(4294967296L, 3),
           null, texts("p", "s", "c", "t"), "0;p;3;s;c;t"},
          {"OperationAuditLog time stamp -1", "OperationAuditLog", ints(-1, 2), null,
           texts("p", "s", "c", "t"), "-1;p;2;s;c;t"},
          {"OperationAuditLog unknown level", "OperationAuditLog", ints(0, 9), null,
           texts("", "", "", ""), "0;;3;;;"},
          {"MoveDirection 3", "MoveDirection", ints(3), null, null, "3"},
          {"MapType 1", "MapType", ints(1), null, null, "1"},
          {"MapType 2 is a bitmap", "MapType", ints(2), null, null, "0"},
          {"MapKind 30", "MapKind", ints(30), null, null, "30"},
          {"MapKind 5 is the explore map", "MapKind", ints(5), null, null, "0"},
          {"RestartMode hard", "RestartMode", ints(1), null, null, "1"},
          {"RestartMode soft", "RestartMode", ints(0), null, null, "0"},
          {"ImpactSensorType analog", "ImpactSensorType", ints(1), null, null, "1"},
          {"SensorType 5", "SensorType", ints(5), null, null, "5"},
          {"SensorType 9 is unknown", "SensorType", ints(9), null, null, "-1"},
          {"OperationAuditLevel 2", "OperationAuditLevel", ints(2), null, null, "2"},
          {"RecoverLocalizationMovement", "RecoverLocalizationMovement", ints(3), null, null, "3"},
          {"RecoverLocalizationMovement none", "RecoverLocalizationMovement", ints(), null, null, "none"},
          {"Boolean", "Boolean", ints(1), null, null, "true"},
          {"Boolean false", "Boolean", ints(0), null, null, "false"},
          {"Boolean none", "Boolean", ints(), null, null, "none"},
          {"Integer", "Integer", ints(-7), null, null, "-7"},
          {"Integer none", "Integer", ints(), null, null, "none"},
          {"Double", "Double", null, reals(0.1), null, "0.10000000000000001"},
          {"Double none", "Double", null, reals(), null, "none"},
          {"FloatList", "FloatList", null, reals(1.5, -2, 0.1), null, "[1.5|-2|0.100000001]"},
          {"StringList", "StringList", null, null, texts("a", "", "\u00fc\u20ac"), "[a||\u00fc\u20ac]"},
          {"string", "string", null, null, texts("h\u00e9llo \uD83D\uDE00"), "h\u00e9llo \uD83D\uDE00"},
          {"MoveAction", "MoveAction", ints(12), null, null, "id=12;shares=2"},
          {"MoveAction empty", "MoveAction", ints(), null, null, "empty"},
      });
    }

    @Parameter(0) public String name;
    @Parameter(1) public String type;
    @Parameter(2) public long[] ints;
    @Parameter(3) public double[] reals;
    @Parameter(4) public String[] texts;
    @Parameter(5) public String expected;

    @BeforeClass
    public static void load() {
      NativeLibraries.loadProbe();
    }

    @Test
    public void comesBackUnchanged() {
      Object java = toJava(type, ints, reals, texts);
      if (!expected.equals("none")) assertNotNull(java);
      assertEquals(expected, fromJava(type, java));
      if (java instanceof MoveAction) ((MoveAction) java).releaseCPointer();
    }
  }

  /** Native value -> Java: the Java object's own fields. */
  public static class ToJava {
    @BeforeClass
    public static void load() {
      NativeLibraries.loadProbe();
    }

    @Test
    public void rectangleBecomesLeftTopRightBottom() {
      RectF r = (RectF) JniProbe.toJavaReals("RectF", 1, 2, 3, 4);
      assertEquals(1f, r.left, 0f);
      assertEquals(2f, r.top, 0f);
      assertEquals(4f, r.right, 0f);
      assertEquals(6f, r.bottom, 0f);
    }

    @Test
    public void valuesArriveThroughTheirConstructors() {
      Location l = (Location) JniProbe.toJavaReals("Location", 0.1, 0.2, 0.3);
      assertEquals(0.1f, l.getX(), 0f);
      assertEquals(0.3f, l.getZ(), 0f);
      Pose p = (Pose) JniProbe.toJavaReals("Pose", 1, 2, 3, 4, 5, 6);
      assertEquals(4f, p.getYaw(), 0f);
      assertEquals(6f, p.getRoll(), 0f);
      Line line = (Line) toJava("Line", ints(9), reals(1, 2, 3, 4), null);
      assertEquals(9, line.getSegmentId());
      assertEquals(4f, line.getEndY(), 0f);
      PointF point = (PointF) JniProbe.toJavaReals("PointF", 5, 6);
      assertEquals(6f, point.getY(), 0f);
      Size size = (Size) JniProbe.toJava("Size", 3, 4);
      assertEquals(3, size.getWidth());
      assertEquals(4, size.getHeight());
    }

    @Test
    public void sensorTimeIsZeroExtended() {
      ImpactSensorValue v = (ImpactSensorValue) toJava("ImpactSensorValue", ints(4294967295L), reals(2), null);
      assertEquals(4294967295L, v.getTime());
      assertEquals(2f, v.getValue(), 0f);
    }

    @Test
    public void moveOptionBitsCallTheirSetters() {
      MoveOption o = (MoveOption) toJava("MoveOptions", ints(0x81), reals(0.5), null);
      assertTrue(o.isAppending());
      assertTrue(o.isTrackWithOA());
      assertFalse(o.isMilestone() || o.isNoSmooth() || o.isKeyPoints() || o.isPrecise()
          || o.isWithYaw() || o.isReturnUnreachableDirectly());
      assertEquals(Double.valueOf(0.5), o.getSpeedRatio());
      assertNull(((MoveOption) JniProbe.toJava("MoveOptions", 0)).getSpeedRatio());
    }

    @Test
    public void recoverOptionsCarryBoxAndConstant() {
      RecoverLocalizationOptions o =
          (RecoverLocalizationOptions) JniProbe.toJava("RecoverLocalizationOptions", 1, 300, 1, 1);
      assertEquals(Integer.valueOf(300), o.getMaxRecoverTimeInMilliSeconds());
      assertSame(RecoverLocalizationMovement.NoMove, o.getRecoverMovementType());
      RecoverLocalizationOptions unknown =
          (RecoverLocalizationOptions) JniProbe.toJava("RecoverLocalizationOptions", 0, 0, 1, 0);
      assertNull(unknown.getMaxRecoverTimeInMilliSeconds());
      assertSame(RecoverLocalizationMovement.Unknown, unknown.getRecoverMovementType());
    }

    @Test
    public void auditLogTimeStampIsTheLow32Bits() {
      OperationAuditLog log = (OperationAuditLog) toJava("OperationAuditLog", ints(4294967296L, 0), null,
          texts("peer", "source", "content", "when"));
      assertEquals(0, log.getTimestamp());
      assertSame(OperationAuditLevel.OperationAuditLevelCritical, log.getOperationAuditLevel());
      assertEquals("peer", log.getPeerIp());
      assertEquals("when", log.getTimestampstr());
    }

    @Test
    public void depthFrameDataIsAnArrayListOfFloat() {
      DepthCameraFrame f = (DepthCameraFrame) toJava("DepthCameraFrame", ints(3, 2), reals(1, 2, 3, 4, 5, 6, 0.25), null);
      assertEquals(3, f.getCols());
      assertEquals(6f, f.getMaxFovYaw(), 0f);
      assertEquals(list(0.25f), f.getData());
      DepthCameraFrame empty = (DepthCameraFrame) toJava("DepthCameraFrame", ints(0, 0), reals(), null);
      assertNotNull("an empty list, not null", empty.getData());
      assertTrue(empty.getData().isEmpty());
    }

    @Test
    public void pointsMapHoldsItsPointsAndTimeStamp() {
      PointMap map = (PointMap) JniProbe.toJava("PointsMap", 99, 3);
      assertEquals(99L, map.getTimestamp());
      assertEquals(3, map.getPoints().size());
      PointPDF last = map.getPoints().get(2);
      assertEquals(2, last.getId());
      assertEquals(-2f, last.getLocation().getY(), 0f);
      assertEquals(list("t2"), last.getTags());
    }

    @Test
    public void emptyPointsMapHandleFailsAsAnOperation() {
      Expect.thrown(com.brenwix.corvanta.exceptions.OperationFailException.class, "Operation Failed.",
          () -> JniProbe.toJava("EmptyPointsMap"));
    }

    @Test
    public void enumValuesPickTheirConstants() {
      assertSame(MoveDirection.TURN_LEFT, JniProbe.toJava("MoveDirection", 3));
      assertSame(MapType.BITMAP_8BIT, JniProbe.toJava("MapType", 2));
      assertSame(MapKind.EXPLORE_MAP, JniProbe.toJava("MapKind", 0));
      assertSame(MapKind.EXPLORE_MAP, JniProbe.toJava("MapKind", 5));
      assertSame(MapKind.UWB_MAP, JniProbe.toJava("MapKind", 20));
      assertSame(RestartMode.SOFT, JniProbe.toJava("RestartMode", 0));
      assertSame(ImpactSensorType.Unknown, JniProbe.toJava("ImpactSensorType", 7));
      assertSame(SensorType.MagTapeDetector, JniProbe.toJava("SensorType", 5));
      assertSame(SensorType.Unknown, JniProbe.toJava("SensorType", -1));
      assertSame(OperationAuditLevel.OperationAuditLevelTrivial, JniProbe.toJava("OperationAuditLevel", 8));
    }

    @Test
    public void valuesWithoutAConstantGiveNull() {
      assertNull(JniProbe.toJava("MoveDirection", 4));
      assertNull(JniProbe.toJava("MoveDirection", -1));
      assertNull(JniProbe.toJava("RestartMode", 2));
      assertNull(JniProbe.toJava("RecoverLocalizationMovement"));
      assertNull(JniProbe.toJava("Integer"));
    }

    @Test
    public void listsAreArrayLists() {
      Object floats = JniProbe.toJavaReals("FloatList", 1.5, 2.5);
      assertEquals(ArrayList.class, floats.getClass());
      assertEquals(list(1.5f, 2.5f), floats);
      Object none = JniProbe.toJava("FloatList", 0);
      assertEquals(new ArrayList<Float>(), none);
      assertEquals(list("x", "y"), toJava("StringList", null, null, texts("x", "y")));
    }
  }

  /** Java -> native value: objects made in Java, including the edge cases of each member. */
  @RunWith(Parameterized.class)
  public static class FromJava {
    static final class Bare {}

    @Parameters(name = "{0}")
    public static Collection<Object[]> rows() {
      List<String> tagsWithNull = new ArrayList<>(Arrays.asList("a", null));
      List<Object> tagsWithNumber = new ArrayList<>(Arrays.asList("a", 5));
      DepthCameraFrame frame = new DepthCameraFrame();
      frame.setData(list(1.5f, null, 2.5f));
      frame.setCols(4);
      OperationAuditLog audit = auditLog(-1, OperationAuditLevel.OperationAuditLevelMinor, "p", "s", "c", "t");
      MoveOption bits = new MoveOption();
      bits.setMilestone(true);
      bits.setTrackWithOA(true);
      bits.setSpeedRatio(1.25);
      RecoverLocalizationOptions recover = new RecoverLocalizationOptions();
      recover.setRecoverMovementType(RecoverLocalizationMovement.RotateOnly);
      CorvcoreShutdownParam shutdown = new CorvcoreShutdownParam();
      shutdown.setRestartTimeIntervalMinute(30);
      return Arrays.asList(new Object[][] {
          {"Location", "Location", new Location(0.1f, -2f, 3f), "0.10000000149011612,-2,3"},
          {"Location null", "Location", null, "0,0,0"},
          {"Location without getters", "Location", new Bare(), "0,0,0"},
          {"Line", "Line", new Line(5, 1, 2, 3, 4), "5:1,2->3,4"},
          {"Line without getters", "Line", new Bare(), "0:0,0->0,0"},
          {"RectF", "RectF", new RectF(1, 2, 4, 6), "1,2,3,4"},
          {"RectF null", "RectF", null, "0,0,0,0"},
          {"PointF null", "PointF", null, "0,0"},
          {"Size null", "Size", null, "0,0"},
          {"Pose", "Pose", new Pose(1, 2, 3, 4, 5, 6), "1,2,3;4,5,6"},
          {"ImpactSensorValue time above 32 bits", "ImpactSensorValue",
           new ImpactSensorValue(0x100000005L, 2f), "5,2"},
          {"PointPDF null location and tags", "PointPDF", new PointPDF(1, null, 0.5f, null), "1;0,0,0;0.5;[]"},
          {"PointPDF", "PointPDF", new PointPDF(2, new Location(1, 1, 1), 2f, list("x")), "2;1,1,1;2;[x]"},
          {"PointMap", "PointsMap", new PointMap(list(new PointPDF(8, null, 1f, null)), 42L), "42;[8;0,0,0;1;[]]"},
          {"PointMap empty list", "PointsMap", new PointMap(new ArrayList<>(), 3L), "3;[]"},
          {"MoveOption", "MoveOptions", bits, "flags=0x82;speed=1.25"},
          {"MoveOption null", "MoveOptions", null, "flags=0x00;speed=none"},
          {"MoveOption of another class", "MoveOptions", new Bare(), "flags=0x00;speed=none"},
          {"RecoverLocalizationOptions", "RecoverLocalizationOptions", recover, "time=none;movement=2"},
          {"RecoverLocalizationOptions null", "RecoverLocalizationOptions", null, "time=none;movement=none"},
          {"DepthCameraFrame null element", "DepthCameraFrame", frame, "0,0,0,0,0,0;4,0;[1.5|0|2.5]"},
          {"DepthCameraFrame null", "DepthCameraFrame", null, "0,0,0,0,0,0;0,0;[]"},
          {"CorvcoreShutdownParam", "CorvcoreShutdownParam", shutdown, "30"},
          {"CorvcoreShutdownParam null", "CorvcoreShutdownParam", null, "0"},
          {"OperationAuditLog time stamp -1", "OperationAuditLog", audit, "-1;p;2;s;c;t"},
          {"MapType PointMap", "MapType", MapType.PointMap, "1"},
          {"MapType null", "MapType", null, "0"},
          {"MapKind SWEEP_MAP", "MapKind", MapKind.SWEEP_MAP, "10"},
          {"MapKind null", "MapKind", null, "0"},
          {"RestartMode HARD", "RestartMode", RestartMode.HARD, "1"},
          {"RestartMode null is soft", "RestartMode", null, "0"},
          {"SensorType Unknown", "SensorType", SensorType.Unknown, "-1"},
          {"SensorType Bumper", "SensorType", SensorType.Bumper, "0"},
          {"SensorType null", "SensorType", null, "-1"},
          {"ImpactSensorType Digital", "ImpactSensorType", ImpactSensorType.Digital, "0"},
          {"OperationAuditLevel null is trivial", "OperationAuditLevel", null, "3"},
          {"RecoverLocalizationMovement null", "RecoverLocalizationMovement", null, "none"},
          {"RecoverLocalizationMovement Unknown", "RecoverLocalizationMovement",
           RecoverLocalizationMovement.Unknown, "0"},
          {"MoveDirection BACKWARD", "MoveDirection", MoveDirection.BACKWARD, "1"},
          {"Integer null", "Integer", null, "none"},
          {"Integer", "Integer", 17, "17"},
          {"Integer given a Long", "Integer", 17L, "none"},
          {"Double", "Double", 2.5, "2.5"},
          {"Boolean", "Boolean", Boolean.TRUE, "true"},
          {"FloatList null", "FloatList", null, "[]"},
          {"FloatList with null", "FloatList", list(1.5f, null, 2.5f), "[1.5|0|2.5]"},
          {"FloatList of another List", "FloatList", new LinkedList<>(Arrays.asList(1f, 2f)), "[1|2]"},
          {"FloatList with a Double", "FloatList", list(2.5d), "[2.5]"},
          {"StringList with null", "StringList", list("a", null, "b"), "[a||b]"},
          {"StringList null", "StringList", null, "[]"},
          {"MoveAction without container", "MoveAction", new MoveAction(), "empty"},
          {"MoveAction null", "MoveAction", null, "empty"},
          {"string null", "string", null, ""},
          {"string", "string", "\u00e9\uD83D\uDE00", "\u00e9\uD83D\uDE00"},
          {"PointPDF null tag", "PointPDF", new PointPDF(1, null, 0f, tagsWithNull), failure("get tagName Fail")},
          {"PointPDF tag of another class", "PointPDF", pointWithAnyTags(tagsWithNumber), failure("get tagName Fail")},
      });
    }

    @SuppressWarnings("unchecked")
    static PointPDF pointWithAnyTags(List<?> tags) {
      return new PointPDF(1, null, 0f, (List<String>) tags);
    }

    static String failure(String text) {
      return "CxxStdException: " + text;
    }

    static OperationAuditLog auditLog(int timestamp, OperationAuditLevel level, String peer, String source,
        String content, String when) {
      OperationAuditLog log = new OperationAuditLog();
      log.setTimestamp(timestamp);
      log.setOperationAuditLevel(level);
      log.setPeerIp(peer);
      log.setSource(source);
      log.setContent(content);
      log.setTimestampstr(when);
      return log;
    }

    @Parameter(0) public String name;
    @Parameter(1) public String type;
    @Parameter(2) public Object value;
    @Parameter(3) public String expected;

    @BeforeClass
    public static void load() {
      NativeLibraries.loadProbe();
    }

    @Test
    public void readsAsTheNativeValue() {
      String description;
      try {
        description = fromJava(type, value);
      } catch (CxxStdException e) {
        description = "CxxStdException: " + e.getMessage();
      }
      assertEquals(expected, description);
    }
  }

  /** Strict members: each missing piece is a conversion failure with its own text. */
  @RunWith(Parameterized.class)
  public static class StrictFailures {
    static final class Bare {}

    static final class TimeOnly {
      public long getTime() {
        return 1;
      }
    }

    static final class PointsOnly {
      public List<PointPDF> getPoints() {
        return null;
      }
    }

    static final class NullPoints {
      public List<PointPDF> getPoints() {
        return null;
      }

      public long getTimestamp() {
        return 1;
      }
    }

    @Parameters(name = "{0}")
    public static Collection<Object[]> rows() {
      OperationAuditLevel minor = OperationAuditLevel.OperationAuditLevelMinor;
      return Arrays.asList(new Object[][] {
          {"Pose null", "Pose", null, "get the java pose class fail"},
          {"Pose of another class", "Pose", new Location(1, 2, 3), "get the java pose class fail"},
          {"ImpactSensorValue null", "ImpactSensorValue", null, "can not find the java ImpactSensorValue Class"},
          {"ImpactSensorValue without getTime", "ImpactSensorValue", new Bare(),
           "can not find the java impactSensorValue Class Method: getTime"},
          {"ImpactSensorValue without getValue", "ImpactSensorValue", new TimeOnly(),
           "can not find the java ImpactSensorValue Class Method: getValue"},
          {"PointPDF null", "PointPDF", null, "can not find the java PointPDF Class"},
          {"PointPDF without getId", "PointPDF", new Bare(), "can not find the java PointPDF Class Method: getId"},
          {"PointMap null", "PointsMap", null, "can not find the java PointMap class"},
          {"PointMap without getPoints", "PointsMap", new Bare(), "can not find the PointMap class Method: getPoints"},
          {"PointMap without getTimestamp", "PointsMap", new PointsOnly(),
           "can not find the PointMap class Method: getTimestamp"},
          {"PointMap null points", "PointsMap", new NullPoints(), "get PointsPdf Faild"},
          {"PointMap point of another class", "PointsMap", new PointMap(listOf(new Bare()), 1L),
           "can not find the java PointPDF Class Method: getId"},
          {"OperationAuditLog null", "OperationAuditLog", null, "can not find the java OperationAuditLog class"},
          {"OperationAuditLog without getters", "OperationAuditLog", new Bare(),
           "get the java OperationAuditLog getTimestamp method fail"},
          {"OperationAuditLog null level", "OperationAuditLog", FromJava.auditLog(0, null, "p", "s", "c", "t"),
           "get the java OperationAuditLog operationAuditLevel fail"},
          {"OperationAuditLog null peer", "OperationAuditLog", FromJava.auditLog(0, minor, null, "s", "c", "t"),
           "get the java OperationAuditLog peerId fail"},
          {"OperationAuditLog null source", "OperationAuditLog", FromJava.auditLog(0, minor, "p", null, "c", "t"),
           "get the java OperationAuditLog source fail"},
          {"OperationAuditLog null content", "OperationAuditLog", FromJava.auditLog(0, minor, "p", "s", null, "t"),
           "get the java OperationAuditLog content fail"},
          {"OperationAuditLog null time-stamp text", "OperationAuditLog",
           FromJava.auditLog(0, minor, "p", "s", "c", null), "get the java OperationAuditLog timestampstr fail"},
          {"MoveDirection null", "MoveDirection", null, "invalid MoveDirection"},
      });
    }

    @SuppressWarnings({"unchecked", "rawtypes"})
    static List<PointPDF> listOf(Object element) {
      List list = new ArrayList();
      list.add(element);
      return list;
    }

    @Parameter(0) public String name;
    @Parameter(1) public String type;
    @Parameter(2) public Object value;
    @Parameter(3) public String text;

    @BeforeClass
    public static void load() {
      NativeLibraries.loadProbe();
    }

    @Test
    public void failsWithItsText() {
      Expect.thrown(CxxStdException.class, text, () -> fromJava(type, value));
    }
  }

  public static class Enums {
    @BeforeClass
    public static void load() {
      NativeLibraries.loadProbe();
    }

    @Test
    public void unknownImpactSensorTypeRaisesInvalidArgument() {
      Expect.thrown(InvalidArgumentException.class, "Invalid ImpactSensorType.",
          () -> fromJava("ImpactSensorType", ImpactSensorType.Unknown));
      Expect.thrown(InvalidArgumentException.class, "Invalid ImpactSensorType.",
          () -> fromJava("ImpactSensorType", null));
    }

    @Test
    public void enumNameIsReadThroughName() {
      assertEquals("SLAM_MAP", JniProbe.enumName(MapKind.SLAM_MAP));
      assertEquals("", JniProbe.enumName(null));
      assertEquals("", JniProbe.enumName(new Object()));
    }

    @Test
    public void everyConstantComesBack() {
      for (MoveDirection d : MoveDirection.values()) {
        assertSame(d, JniProbe.toJava("MoveDirection", Long.parseLong(fromJava("MoveDirection", d))));
      }
      for (SensorType t : SensorType.values()) {
        assertSame(t, JniProbe.toJava("SensorType", Long.parseLong(fromJava("SensorType", t))));
      }
      for (MapKind k : MapKind.values()) {
        assertSame(k, JniProbe.toJava("MapKind", Long.parseLong(fromJava("MapKind", k))));
      }
      for (OperationAuditLevel l : OperationAuditLevel.values()) {
        assertSame(l, JniProbe.toJava("OperationAuditLevel", Long.parseLong(fromJava("OperationAuditLevel", l))));
      }
    }
  }
}
