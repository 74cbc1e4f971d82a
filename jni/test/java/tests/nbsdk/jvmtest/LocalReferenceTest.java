package nbsdk.jvmtest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import com.brenwix.corvanta.robot.PointMap;
import com.brenwix.corvanta.robot.PointPDF;
import java.util.ArrayList;
import java.util.List;
import nbsdk.probe.JniProbe;
import nbsdk.probe.NativeLibraries;
import org.junit.BeforeClass;
import org.junit.Test;

/**
 * Conversions of 100,000 elements in one native call. Every element's local references are
 * deleted as the loop goes: the JNI checker fails the test when more than a handful stay alive,
 * and the VM would run out of local references long before the end.
 */
public class LocalReferenceTest {
  static final int COUNT = 100000;

  @BeforeClass
  public static void load() {
    NativeLibraries.loadProbe();
  }

  @Test
  public void largeFloatListBothWays() {
    @SuppressWarnings("unchecked")
    List<Float> list = (List<Float>) JniProbe.toJava("FloatList", COUNT);
    assertEquals(COUNT, list.size());
    assertEquals(Float.valueOf((COUNT - 1) / 2f), list.get(COUNT - 1));
    assertEquals("n=100000;first=0;last=49999.5", JniProbe.fromJava("FloatList", list));
  }

  @Test
  public void largeStringListBothWays() {
    @SuppressWarnings("unchecked")
    List<String> list = (List<String>) JniProbe.toJava("StringList", COUNT);
    assertEquals(COUNT, list.size());
    assertEquals("s99999", list.get(COUNT - 1));
    assertEquals("n=100000;first=s0;last=s99999", JniProbe.fromJava("StringList", list));
  }

  @Test
  public void largePointsMapBothWays() {
    PointMap map = (PointMap) JniProbe.toJava("PointsMap", 5, COUNT);
    assertEquals(COUNT, map.getPoints().size());
    PointPDF last = map.getPoints().get(COUNT - 1);
    assertEquals(COUNT - 1, last.getId());
    assertEquals("5;n=100000;first=0;0,-0,0;0.5;[t0];last=99999;99999,-99999,0;0.5;[t99999]",
        JniProbe.fromJava("PointsMap", map));
  }

  @Test
  public void largeListFromJava() {
    List<String> tags = new ArrayList<>();
    for (int i = 0; i < COUNT; ++i) tags.add("tag" + i);
    PointPDF point = new PointPDF(1, null, 0f, tags);
    String description = JniProbe.fromJava("PointPDF", point);
    assertTrue(description.startsWith("1;0,0,0;0;[tag0|tag1|"));
    assertTrue(description.endsWith("|tag99999]"));
  }
}
