package nbsdk.jvmtest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNotEquals;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;

import com.brenwix.corvanta.tav.MoveAction;
import nbsdk.probe.JniProbe;
import nbsdk.probe.NativeLibraries;
import org.junit.BeforeClass;
import org.junit.Test;

/**
 * A Java action over an empty handle (one without implementation) holds a container, yet no
 * native reaches the handle: each answers as without a container. And the status conversion over
 * probe actions that answer any native status.
 */
public class EmptyActionHandleTest {
  @BeforeClass
  public static void load() {
    NativeLibraries.loadProbe();
  }

  @Test
  public void anEmptyHandleAnswersTheDefaults() throws Exception {
    MoveAction action = (MoveAction) JniProbe.toJava("MoveAction");
    assertNotEquals(0, Expect.pointer(action));
    assertTrue(action.isEmpty());
    assertNull(action.getStatus());
    assertEquals(0.0, action.getProgress(), 0.0);
    assertEquals(-1, action.getActionId());
    assertNull(action.waitUntilDone());
    assertNull(action.getActionName());
    assertNull(action.getReason());
    assertNull(action.getRemainingPath());
    assertNull(action.getRemainingMilestones());
    action.cancel();
    action.releaseCPointer();
    assertEquals(0, Expect.pointer(action));
  }

  @Test
  public void eachNativeStatusBecomesItsConstantAndAnyOtherWaitsForStart() {
    com.brenwix.corvanta.action.ActionStatus[] constants =
        com.brenwix.corvanta.action.ActionStatus.values();
    // 6 and 7: values the enumeration can hold beyond its named ones.
    for (long status = 0; status < 8; ++status) {
      MoveAction action = (MoveAction) JniProbe.toJava("StatusAction", status);
      com.brenwix.corvanta.action.ActionStatus expected =
          status <= 5 ? constants[(int) status] : constants[0];
      assertEquals("status " + status, expected, action.getStatus());
      assertEquals("status " + status, expected, action.waitUntilDone());
      action.releaseCPointer();
    }
  }

  @Test
  public void anActionOverAnImplementationAnswersThroughIt() {
    MoveAction action = (MoveAction) JniProbe.toJava("MoveAction", 31);
    assertEquals(31, action.getActionId());
    assertEquals("probe", action.getActionName());
    assertEquals(false, action.isEmpty());
    assertEquals(com.brenwix.corvanta.action.ActionStatus.WAITING_FOR_START, action.getStatus());
    assertEquals(0, action.getRemainingPath().getPoints().size());
    action.releaseCPointer();
  }
}
