package nbsdk.jvmtest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;

import com.brenwix.corvanta.robot.CompositeMap;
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
}
