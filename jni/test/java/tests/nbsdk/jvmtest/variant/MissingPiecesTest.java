package nbsdk.jvmtest.variant;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;

import com.brenwix.corvanta.exceptions.CxxStdException;
import com.brenwix.corvanta.robot.MoveOption;
import com.brenwix.corvanta.robot.Pose;
import java.lang.reflect.Field;
import java.util.Arrays;
import java.util.List;
import nbsdk.probe.JniProbe;
import nbsdk.probe.NativeLibraries;
import org.junit.BeforeClass;
import org.junit.Test;

/**
 * Runs with look-alike fixtures first on the class path: a Pose without getYaw, a MoveOption
 * without the track-with-obstacle-avoidance accessors, an OperationAuditLog without setSource.
 * (The test calls none of the missing methods itself.)
 */
public class MissingPiecesTest {
  @BeforeClass
  public static void load() {
    NativeLibraries.loadProbe();
  }

  @SuppressWarnings("unchecked")
  static List<String> poseCalls() throws ReflectiveOperationException {
    Field calls = Pose.class.getField("CALLS");
    return (List<String>) calls.get(null);
  }

  @Test
  public void poseWithoutGetYawFailsAfterReadingXYZ() throws Exception {
    poseCalls().clear();
    try {
      JniProbe.fromJava("Pose", new Pose(1, 2, 3, 4, 5, 6));
      throw new AssertionError("expected a conversion failure");
    } catch (CxxStdException e) {
      assertEquals("get the java pose class function getYaw fail", e.getMessage());
    }
    assertEquals(Arrays.asList("getX", "getY", "getZ"), poseCalls());
  }

  @Test
  public void moveOptionWithoutTrackWithOAStillConverts() {
    MoveOption option = (MoveOption) JniProbe.toJava("MoveOptions", new long[] {0xFF}, new double[] {2},
        null);
    assertTrue(option.isAppending());
    assertTrue(option.isReturnUnreachableDirectly());
    assertEquals(Double.valueOf(2), option.getSpeedRatio());
    // bit 7 cannot be read back: its getter is missing too
    assertEquals("flags=0x7f;speed=2", JniProbe.fromJava("MoveOptions", option));
  }

  @Test
  public void missingRequiredSetterLeavesTheVmError() {
    try {
      JniProbe.toJava("OperationAuditLog", new long[] {1, 0}, null, new String[] {"p", "s", "c", "t"});
      throw new AssertionError("expected NoSuchMethodError");
    } catch (NoSuchMethodError e) {
      assertTrue(e.getMessage(), e.getMessage().contains("setSource"));
    }
  }

  @Test
  public void defaultMoveOptionReadsAsNoFlags() {
    MoveOption option = new MoveOption();
    assertFalse(option.isAppending());
    assertNull(option.getSpeedRatio());
    assertEquals("flags=0x00;speed=none", JniProbe.fromJava("MoveOptions", option));
  }
}
