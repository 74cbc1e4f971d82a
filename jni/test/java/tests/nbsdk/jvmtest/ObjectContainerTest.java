package nbsdk.jvmtest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNotEquals;
import static org.junit.Assert.assertNull;

import com.brenwix.corvanta.exceptions.CxxStdException;
import com.brenwix.corvanta.exceptions.OperationFailException;
import com.brenwix.corvanta.robot.Pose;
import nbsdk.probe.NativeLibraries;
import nbsdk.probe.ProbeHolder;
import nbsdk.probe.ProbeIntField;
import nbsdk.probe.ProbeNoField;
import nbsdk.probe.ProbePlatform;
import org.junit.BeforeClass;
import org.junit.Test;

/**
 * Native containers attached to Java objects through _cPointer, and the dispatch rule of the
 * platform natives, over the probe's test types.
 */
public class ObjectContainerTest {
  @BeforeClass
  public static void load() {
    NativeLibraries.loadProbe();
  }

  @Test
  public void freshObjectHasNoContainer() throws Exception {
    ProbeHolder holder = new ProbeHolder();
    assertNull(ProbeHolder.read(holder));
    ProbeHolder.release(holder);
    assertEquals(0, Expect.pointer(holder));
  }

  @Test
  public void attachReplacesAndReleaseDestroys() throws Exception {
    int live = ProbeHolder.liveValues();
    ProbeHolder holder = new ProbeHolder();
    ProbeHolder.attach(holder, "first");
    assertEquals("first", ProbeHolder.read(holder));
    assertNotEquals(0, holder.pointer());
    assertEquals(live + 1, ProbeHolder.liveValues());

    ProbeHolder.attach(holder, "second");
    assertEquals("second", ProbeHolder.read(holder));
    assertEquals("the old container is released first", live + 1, ProbeHolder.liveValues());

    ProbeHolder.release(holder);
    assertEquals(0, holder.pointer());
    assertNull(ProbeHolder.read(holder));
    assertEquals(live, ProbeHolder.liveValues());
    ProbeHolder.release(holder);  // a second release does nothing
    assertEquals(0, holder.pointer());
    assertEquals(live, ProbeHolder.liveValues());
  }

  @Test
  public void classWithoutLongPointerFieldHasNoContainer() {
    int live = ProbeHolder.liveValues();
    ProbeNoField noField = new ProbeNoField();
    ProbeHolder.attach(noField, "lost");  // nothing to attach to: freed at once
    assertNull(ProbeHolder.read(noField));
    ProbeHolder.release(noField);

    ProbeIntField intField = new ProbeIntField();
    ProbeHolder.attach(intField, "lost");
    assertNull(ProbeHolder.read(intField));
    assertEquals(0, intField._cPointer);
    assertEquals(live, ProbeHolder.liveValues());
  }

  @Test
  public void nativeBackedObjectStartsWithOneContainer() throws Exception {
    int live = ProbeHolder.liveValues();
    Object made = ProbeHolder.create("nbsdk/probe/ProbeHolder", "made");
    assertEquals(ProbeHolder.class, made.getClass());
    assertEquals("made", ProbeHolder.read(made));
    assertEquals(live + 1, ProbeHolder.liveValues());
    ProbeHolder.release(made);
    assertEquals(live, ProbeHolder.liveValues());
    assertEquals(0, Expect.pointer(made));
  }

  @Test
  public void nativeBackedObjectOfAClassWithoutPointerIsNull() {
    int live = ProbeHolder.liveValues();
    assertNull(ProbeHolder.create("nbsdk/probe/ProbeNoField", "x"));
    assertEquals("the container is freed", live, ProbeHolder.liveValues());
  }

  @Test
  public void nativeBackedObjectOfAMissingClassOrConstructorLeavesTheVmError() {
    int live = ProbeHolder.liveValues();
    Expect.thrown(NoClassDefFoundError.class, null, () -> ProbeHolder.create("nbsdk/probe/Missing", "x"));
    Expect.thrown(NoSuchMethodError.class, null,
        () -> ProbeHolder.create("nbsdk/probe/ProbeNoDefaultConstructor", "x"));
    assertEquals(live, ProbeHolder.liveValues());
  }

  @Test
  public void freshPlatformGivesEveryNoContainerDefault() throws Exception {
    ProbePlatform platform = new ProbePlatform();
    assertNull(platform.name());
    assertEquals(-1, platform.count());
    assertNull(platform.controllerOnly());
    assertNull(platform.agentOnly());
    // Arguments are not read before the container test.
    assertNull(platform.poseText(new Object()));
    platform.fail("OperationFailException");  // nothing runs, nothing is thrown
    platform.releaseCPointer();
    assertEquals(0, platform.pointer());
  }

  @Test
  public void flagOneDispatchesToTheController() {
    ProbePlatform platform = new ProbePlatform();
    platform.connect(1);
    assertEquals("controller", platform.name());
    assertEquals(1, platform.count());
    assertEquals("controller-only", platform.controllerOnly());
    assertNull("an operation of the other platform gives its default", platform.agentOnly());
    platform.releaseCPointer();
  }

  @Test
  public void flagZeroDispatchesToTheAgent() {
    ProbePlatform platform = new ProbePlatform();
    platform.connect(0);
    assertEquals("agent", platform.name());
    assertEquals(0, platform.count());
    assertEquals("agent-only", platform.agentOnly());
    assertNull(platform.controllerOnly());
    platform.releaseCPointer();
  }

  @Test
  public void failuresInsideTheDispatchAreTranslatedAndTheContainerStays() {
    ProbePlatform platform = new ProbePlatform();
    platform.connect(1);
    Expect.thrown(OperationFailException.class, "Operation Failed.",
        () -> platform.fail("OperationFailException"));
    Expect.thrown(CxxStdException.class, "get the java pose class fail",
        () -> platform.poseText(new Object()));
    assertEquals("1.000000", platform.poseText(new Pose(1, 2, 3, 0, 0, 0)));
    assertEquals("controller", platform.name());
    platform.releaseCPointer();
  }

  @Test
  public void reconnectReplacesAndReleaseTwiceDestroysOnce() throws Exception {
    int live = ProbePlatform.liveFacades();
    ProbePlatform platform = new ProbePlatform();
    platform.connect(1);
    assertEquals("a pair holds two facades", live + 2, ProbePlatform.liveFacades());
    platform.connect(0);
    assertEquals(live + 2, ProbePlatform.liveFacades());
    assertEquals("agent", platform.name());

    platform.releaseCPointer();
    platform.releaseCPointer();
    assertEquals(0, platform.pointer());
    assertEquals(live, ProbePlatform.liveFacades());
    assertNull(platform.name());
    assertEquals(-1, platform.count());
  }
}
