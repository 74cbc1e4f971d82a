package nbsdk.jvmtest.variant;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import com.brenwix.corvanta.geometry.Line;
import com.brenwix.corvanta.tav.CorvantaTavPlatform;
import java.util.Arrays;
import nbsdk.probe.FakeControllerPeer;
import nbsdk.probe.NativeLibraries;
import org.junit.AfterClass;
import org.junit.BeforeClass;
import org.junit.Test;

/**
 * The line natives with the look-alike Line without getSegmentId, against the fake controller:
 * such a line is sent as the default line, not refused.
 */
public class LineGettersTest {
  static final String HOST = "127.0.0.64";
  static final String DONE = "{\"code\":1,\"codestr\":\"done\"}";
  static FakeControllerPeer fake;
  static CorvantaTavPlatform platform;

  @BeforeClass
  public static void setUp() {
    NativeLibraries.loadProduct();
    fake = new FakeControllerPeer(HOST);
    fake.answer("addline", DONE);
    fake.answer("addlines", DONE);
    platform = new CorvantaTavPlatform();
    platform.nativeConnect(HOST, FakeControllerPeer.PORT);
  }

  @AfterClass
  public static void tearDown() {
    platform.releaseCPointer();
    fake.close();
  }

  @Test
  public void aLineWithoutItsIdGoesAsTheDefaultLine() {
    String defaultLine = FakeControllerPeer.linesJson(0f, 0f, 0f, 0f, 0f);
    assertTrue(platform.addLine(1, new Line(7, 1.5f, 2.5f, 3f, -4f)));
    assertEquals("{\"line\":" + defaultLine + ",\"usage\":\"virtual_track\"}",
        fake.arguments("addline", 0));
    assertTrue(platform.addLines(1, Arrays.asList(new Line(7, 1.5f, 2.5f, 3f, -4f))));
    assertEquals("{\"lines\":" + defaultLine + ",\"usage\":\"virtual_track\"}",
        fake.arguments("addlines", 0));
  }
}
