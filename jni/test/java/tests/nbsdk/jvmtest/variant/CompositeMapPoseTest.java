package nbsdk.jvmtest.variant;

import static org.junit.Assert.assertEquals;

import com.brenwix.corvanta.robot.CompositeMap;
import com.brenwix.corvanta.robot.Pose;
import com.brenwix.corvanta.tav.CorvantaTavPlatform;
import java.lang.reflect.Field;
import java.util.Arrays;
import java.util.List;
import nbsdk.probe.FakeControllerPeer;
import nbsdk.probe.NativeLibraries;
import org.junit.Test;

/** setCompositeMap with a Pose class that lacks getYaw (the variant fixture first). */
public class CompositeMapPoseTest {
  static final String HOST = "127.0.0.82";

  @SuppressWarnings("unchecked")
  static List<String> poseCalls() throws ReflectiveOperationException {
    Field calls = Pose.class.getField("CALLS");
    return (List<String>) calls.get(null);
  }

  @Test
  public void aPoseWithoutAGetterAppliesNothingAndRaisesNothing() throws Exception {
    NativeLibraries.loadProduct();
    try (FakeControllerPeer fake = new FakeControllerPeer(HOST)) {
      CorvantaTavPlatform platform = new CorvantaTavPlatform();
      platform.nativeConnect(HOST, FakeControllerPeer.PORT);
      poseCalls().clear();
      platform.setCompositeMap(new CompositeMap(), new Pose(1, 2, 3, 4, 5, 6));
      assertEquals(Arrays.asList("getX", "getY", "getZ"), poseCalls());
      assertEquals(0, fake.commands().length);
      platform.releaseCPointer();
    }
  }
}
