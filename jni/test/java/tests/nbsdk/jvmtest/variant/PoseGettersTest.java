package nbsdk.jvmtest.variant;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;

import com.brenwix.corvanta.exceptions.CxxStdException;
import com.brenwix.corvanta.robot.Pose;
import com.brenwix.corvanta.tav.CorvantaTavPlatform;
import java.lang.reflect.Field;
import java.util.Arrays;
import java.util.List;
import nbsdk.probe.FakeControllerPeer;
import nbsdk.probe.NativeLibraries;
import org.junit.AfterClass;
import org.junit.BeforeClass;
import org.junit.Test;

/**
 * The pose natives with the look-alike Pose without getYaw, against the fake controller: neither
 * sends anything; setPose leaves the VM's NoSuchMethodError, setHomePose fails its conversion.
 */
public class PoseGettersTest {
  static final String HOST = "127.0.0.63";
  static FakeControllerPeer fake;
  static CorvantaTavPlatform platform;

  @BeforeClass
  public static void setUp() {
    NativeLibraries.loadProduct();
    fake = new FakeControllerPeer(HOST);
    platform = new CorvantaTavPlatform();
    platform.nativeConnect(HOST, FakeControllerPeer.PORT);
  }

  @AfterClass
  public static void tearDown() {
    platform.releaseCPointer();
    fake.close();
  }

  @SuppressWarnings("unchecked")
  static List<String> poseCalls() throws ReflectiveOperationException {
    Field calls = Pose.class.getField("CALLS");
    return (List<String>) calls.get(null);
  }

  @Test
  public void setPoseStopsAtTheMissingGetter() throws Exception {
    poseCalls().clear();
    boolean thrown = false;
    try {
      platform.setPose(new Pose(1, 2, 3, 4, 5, 6));
    } catch (NoSuchMethodError e) {
      thrown = true;
      assertTrue(e.getMessage(), e.getMessage().contains("getYaw"));
    }
    assertTrue(thrown);
    assertEquals(Arrays.asList("getX", "getY", "getZ"), poseCalls());
    assertEquals(0, fake.commands().length);
  }

  @Test
  public void setHomePoseFailsItsConversion() throws Exception {
    poseCalls().clear();
    try {
      platform.setHomePose(new Pose(1, 2, 3, 4, 5, 6));
      throw new AssertionError("expected a conversion failure");
    } catch (CxxStdException e) {
      assertEquals("get the java pose class function getYaw fail", e.getMessage());
    }
    assertFalse(poseCalls().isEmpty());
    assertEquals(0, fake.commands().length);
  }
}
