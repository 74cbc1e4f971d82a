package nbsdk.jvmtest;

import static org.junit.Assert.assertEquals;

import com.brenwix.corvanta.tav.Action;
import com.brenwix.corvanta.tav.Map;
import com.brenwix.corvanta.tav.MoveAction;
import com.brenwix.corvanta.tav.SweepMoveAction;
import nbsdk.probe.NativeLibraries;
import org.junit.BeforeClass;
import org.junit.Test;

/** libnbsdk.so itself: its release natives exist under their JNI names and leave fresh objects alone. */
public class ProductLibraryTest {
  @BeforeClass
  public static void load() {
    NativeLibraries.loadProduct();
  }

  @Test
  public void releaseOfFreshObjectsDoesNothingTwice() throws Exception {
    Object[] objects = {new Action(), new MoveAction(), new SweepMoveAction(), new Map()};
    for (Object object : objects) {
      for (int i = 0; i < 2; ++i) {
        if (object instanceof Action) ((Action) object).releaseCPointer();
        else ((Map) object).releaseCPointer();
        assertEquals(object.getClass().getName(), 0, Expect.pointer(object));
      }
    }
  }
}
