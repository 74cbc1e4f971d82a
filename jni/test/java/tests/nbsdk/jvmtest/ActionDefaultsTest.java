package nbsdk.jvmtest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;

import android.graphics.RectF;
import com.brenwix.corvanta.diagnosis.MessageLogFetcher;
import com.brenwix.corvanta.log.customer.CustomerLogReceiver;
import com.brenwix.corvanta.tav.Action;
import com.brenwix.corvanta.tav.Map;
import com.brenwix.corvanta.tav.MoveAction;
import com.brenwix.corvanta.tav.SweepMoveAction;
import nbsdk.probe.NativeLibraries;
import org.junit.BeforeClass;
import org.junit.Test;

/**
 * The natives of objects that hold no container (never attached, or released): every one gives its
 * no-container default and throws nothing; releaseCPointer does nothing, also twice.
 */
public class ActionDefaultsTest {
  @BeforeClass
  public static void load() {
    NativeLibraries.loadProduct();
  }

  static void expectActionDefaults(Action action) {
    assertTrue(action.isEmpty());
    assertEquals(0.0, action.getProgress(), 0.0);
    assertEquals(-1, action.getActionId());
    assertNull(action.getStatus());
    assertNull(action.waitUntilDone());
    assertNull(action.getActionName());
    assertNull(action.getReason());
    action.cancel();
  }

  @Test
  public void freshActionsOfEachClassAnswerTheirDefaults() {
    for (Action action : new Action[] {new Action(), new MoveAction(), new SweepMoveAction()}) {
      expectActionDefaults(action);
    }
    for (MoveAction move : new MoveAction[] {new MoveAction(), new SweepMoveAction()}) {
      assertNull(move.getRemainingPath());
      assertNull(move.getRemainingMilestones());
    }
    SweepMoveAction sweep = new SweepMoveAction();
    sweep.pause();
    sweep.resume();
    assertNull(sweep.getAvailableSweepMaps());
    assertNull(sweep.getSweepMapArea());
    assertNull(sweep.getSweepMap(null, new RectF(0, 0, 1, 1)));
  }

  @Test
  public void releasedObjectsAnswerTheirDefaults() throws Exception {
    SweepMoveAction sweep = new SweepMoveAction();
    sweep.releaseCPointer();
    sweep.releaseCPointer();
    assertEquals(0, Expect.pointer(sweep));
    expectActionDefaults(sweep);

    Action action = new Action();
    action.releaseCPointer();
    action.releaseCPointer();
    MoveAction move = new MoveAction();
    move.releaseCPointer();
    move.releaseCPointer();
    Map map = new Map();
    map.releaseCPointer();
    map.releaseCPointer();
    MessageLogFetcher fetcher = new MessageLogFetcher();
    fetcher.releaseCPointer();
    fetcher.releaseCPointer();
    assertEquals(0, Expect.pointer(fetcher));
    CustomerLogReceiver receiver = new CustomerLogReceiver();
    receiver.releaseCPointer();
    receiver.releaseCPointer();
    assertEquals(0, Expect.pointer(receiver));
  }

  @Test
  public void aNullSweepAreaIsANullPointerException() {
    Expect.thrown(NullPointerException.class, "area is null",
        () -> new SweepMoveAction().getSweepMap(null, null));
  }
}
