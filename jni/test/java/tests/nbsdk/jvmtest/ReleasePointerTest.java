package nbsdk.jvmtest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNotEquals;

import com.brenwix.corvanta.tav.MoveAction;
import nbsdk.probe.JniProbe;
import nbsdk.probe.NativeLibraries;
import org.junit.BeforeClass;
import org.junit.Test;

/** The releaseCPointer natives of the action classes, on objects that hold a container. */
public class ReleasePointerTest {
  @BeforeClass
  public static void load() {
    NativeLibraries.loadProbe();
  }

  @Test
  public void releaseTwiceDestroysTheContainerOnce() throws Exception {
    int live = JniProbe.liveProbeActions();
    MoveAction action = (MoveAction) JniProbe.toJava("MoveAction", 9);
    assertNotEquals(0, Expect.pointer(action));
    assertEquals(live + 1, JniProbe.liveProbeActions());

    action.releaseCPointer();
    assertEquals(0, Expect.pointer(action));
    assertEquals("the container held the last share", live, JniProbe.liveProbeActions());
    action.releaseCPointer();
    assertEquals(0, Expect.pointer(action));
    assertEquals("empty", JniProbe.fromJava("MoveAction", action));
  }

  @Test
  public void eachJavaObjectOwnsItsOwnShare() {
    int live = JniProbe.liveProbeActions();
    MoveAction first = (MoveAction) JniProbe.toJava("MoveAction", 4);
    assertEquals("id=4;shares=2", JniProbe.fromJava("MoveAction", first));
    first.releaseCPointer();
    assertEquals(live, JniProbe.liveProbeActions());
  }
}
