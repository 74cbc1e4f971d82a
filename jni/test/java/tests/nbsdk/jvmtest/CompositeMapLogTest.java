package nbsdk.jvmtest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;

import com.brenwix.corvanta.robot.CompositeMap;
import com.brenwix.corvanta.robot.GridMap;
import com.brenwix.corvanta.robot.PointsMap;
import com.brenwix.corvanta.robot.UnknownMapLayer;
import com.brenwix.corvanta.robot.MapMetaData;
import com.brenwix.corvanta.tav.CompositeMapHelper;
import java.io.File;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import nbsdk.probe.LogProbe;
import nbsdk.probe.NativeLibraries;
import org.junit.AfterClass;
import org.junit.BeforeClass;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

/** The log records of the map-file natives (through the probe library, which captures them). */
public class CompositeMapLogTest {
  @Rule public TemporaryFolder folder = new TemporaryFolder();

  @BeforeClass
  public static void capture() {
    NativeLibraries.loadProbe();
    LogProbe.captureAndroidLog(true);
  }

  @AfterClass
  public static void release() {
    LogProbe.captureAndroidLog(false);
  }

  static List<String> errors() {
    List<String> errors = new ArrayList<>();
    for (String record : LogProbe.takeAndroidLog()) {
      if (record.startsWith("6 ")) errors.add(record);
    }
    return errors;
  }

  @Test
  public void aFailedSaveIsLoggedWithPathAndErrorText() {
    LogProbe.takeAndroidLog();
    String path = new File(folder.getRoot(), "missing/map.bwcm").getPath();
    CompositeMap map = new CompositeMap();
    map.setMetaData(new MapMetaData());
    map.setMaps(new ArrayList<>());
    String error = CompositeMapHelper.saveFile(path, map);
    assertNotNull(error);
    assertEquals(Arrays.asList("6 deckmonitor_jni_debug: failed to save \"" + path + "\" : " + error + "."),
                 errors());
  }

  @Test
  public void aFailedLoadIsLoggedWithPath() {
    LogProbe.takeAndroidLog();
    String path = new File(folder.getRoot(), "absent.bwcm").getPath();
    assertNull(CompositeMapHelper.loadFile(path));
    List<String> errors = errors();
    assertEquals(1, errors.size());
    assertTrue(errors.get(0), errors.get(0).startsWith(
        "6 deckmonitor_jni_debug: failed to load \"" + path + "\" : "));
  }

  @Test
  public void aSaveAndALoadTraceTheirSteps() {
    LogProbe.takeAndroidLog();
    String path = new File(folder.getRoot(), "traced.bwcm").getPath();
    CompositeMap map = new CompositeMap();
    map.setMetaData(new MapMetaData());
    map.setMaps(new ArrayList<>());
    assertNull(CompositeMapHelper.saveFile(path, map));
    assertNotNull(CompositeMapHelper.loadFile(path));
    String tag = "3 deckmonitor_jni_debug: ";
    assertEquals(Arrays.asList(tag + "start", tag + "file " + path + ":", tag + "will save data",
                               tag + "OK", tag + "start", tag + "OK"),
                 Arrays.asList(LogProbe.takeAndroidLog()));
  }

  @Test
  public void layersGoByTheirTypeTextAndTheirKind() {
    LogProbe.takeAndroidLog();
    CompositeMap map = (CompositeMap) LogProbe.oddCompositeMap();
    assertNotNull(map);
    ArrayList<Object> layers = map.getMaps();
    assertEquals(3, layers.size());
    assertEquals("grid", ((GridMap) layers.get(0)).getName());
    UnknownMapLayer pretender = (UnknownMapLayer) layers.get(1);
    assertEquals("pretender", pretender.getName());
    assertArrayEquals(new byte[] {9, 9, 9}, pretender.getRawBody());
    assertTrue(layers.get(2) instanceof PointsMap);
    List<String> warnings = new ArrayList<>();
    for (String record : LogProbe.takeAndroidLog()) {
      if (record.startsWith("5 ")) warnings.add(record);
    }
    assertEquals(Arrays.asList("5 deckmonitor_jni_debug: Map Layer Type \"vnd.brenwix.map-layer/other\" "
                               + "is not implemented in JNI currently."), warnings);
  }
}
