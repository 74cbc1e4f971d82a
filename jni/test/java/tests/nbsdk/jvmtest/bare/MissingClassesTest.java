package nbsdk.jvmtest.bare;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import nbsdk.probe.JniProbe;
import nbsdk.probe.NativeLibraries;
import org.junit.BeforeClass;
import org.junit.Test;

/**
 * Runs without the fixture classes: every Java class the natives look up is missing. The VM's
 * own NoClassDefFoundError reaches Java and nothing else is called with it pending.
 */
public class MissingClassesTest {
  @BeforeClass
  public static void load() {
    NativeLibraries.loadProbe();
  }

  static void expectNoClass(String className, Runnable call) {
    try {
      call.run();
      throw new AssertionError("expected NoClassDefFoundError for " + className);
    } catch (NoClassDefFoundError e) {
      assertTrue(e.getMessage(), e.getMessage().contains(className));
    }
  }

  @Test
  public void missingExceptionClassLeavesTheVmError() {
    expectNoClass("com/brenwix/corvanta/exceptions/OperationFailException",
        () -> JniProbe.throwNative("OperationFailException"));
    expectNoClass("com/brenwix/corvanta/exceptions/CxxStdException",
        () -> JniProbe.throwNative("runtime_error:x"));
  }

  @Test
  public void missingValueClassGivesNullWithTheVmError() {
    expectNoClass("com/brenwix/corvanta/robot/Pose", () -> JniProbe.toJavaReals("Pose", 1, 2, 3, 4, 5, 6));
    // the first class a points map needs is the Location of its first point
    expectNoClass("com/brenwix/corvanta/robot/Location", () -> JniProbe.toJava("PointsMap", 1, 3));
    expectNoClass("com/brenwix/corvanta/robot/MapKind", () -> JniProbe.toJava("MapKind", 10));
    expectNoClass("com/brenwix/corvanta/tav/MoveAction", () -> JniProbe.toJava("MoveAction", 1));
  }

  @Test
  public void tolerantMembersReadDefaultsWithoutTheirClasses() {
    assertEquals("flags=0x00;speed=none", JniProbe.fromJava("MoveOptions", new Object()));
    assertEquals("0,0,0", JniProbe.fromJava("Location", new Object()));
    assertEquals("0", JniProbe.fromJava("CorvcoreShutdownParam", new Object()));
  }

  @Test
  public void strictMemberFailsButItsExceptionClassIsMissingToo() {
    expectNoClass("com/brenwix/corvanta/exceptions/CxxStdException", () -> JniProbe.fromJava("Pose", new Object()));
  }
}
