package nbsdk.jvmtest;

import static org.junit.Assert.assertEquals;

import android.graphics.RectF;
import com.brenwix.corvanta.geometry.Line;
import com.brenwix.corvanta.geometry.Size;
import com.brenwix.corvanta.robot.MapKind;
import com.brenwix.corvanta.robot.MapType;
import com.brenwix.corvanta.robot.PointMap;
import com.brenwix.corvanta.tav.CorvantaTavPlatform;
import java.util.Arrays;
import java.util.Collection;
import java.util.function.Function;
import nbsdk.probe.NativeLibraries;
import org.junit.BeforeClass;
import org.junit.Test;
import org.junit.runner.RunWith;
import org.junit.runners.Parameterized;
import org.junit.runners.Parameterized.Parameter;
import org.junit.runners.Parameterized.Parameters;

/**
 * The location, map and artifact natives on a platform object without container: each gives its
 * no-container default, throws nothing and reads none of its arguments (null ones included).
 */
@RunWith(Parameterized.class)
public class LocationDefaultsTest {
  static Object[] row(String name, Function<CorvantaTavPlatform, Object> call, String value) {
    return new Object[] {name, call, value};
  }

  @Parameters(name = "{0}")
  public static Collection<Object[]> cases() {
    RectF area = new RectF(0f, 0f, 1f, 1f);
    return Arrays.asList(new Object[][] {
        row("getPose", CorvantaTavPlatform::getPose, "null"),
        row("setPose", p -> { p.setPose(null); return null; }, "null"),
        row("getLocation", CorvantaTavPlatform::getLocation, "null"),
        row("getMapLocalization", CorvantaTavPlatform::getMapLocalization, "false"),
        row("setMapLocalization", p -> p.setMapLocalization(true), "false"),
        row("getMapUpdate", CorvantaTavPlatform::getMapUpdate, "false"),
        row("setMapUpdate", p -> p.setMapUpdate(true), "false"),
        row("getLocalizationQuality", CorvantaTavPlatform::getLocalizationQuality, "-1"),
        row("getHomePose", CorvantaTavPlatform::getHomePose, "null"),
        row("setHomePose", p -> p.setHomePose(null), "false"),
        row("clearMap", CorvantaTavPlatform::clearMap, "false"),
        row("getAuxLocation", CorvantaTavPlatform::getAuxLocation, "null"),
        row("getAvailableMaps", CorvantaTavPlatform::getAvailableMaps, "null"),
        row("getKnownArea", p -> p.getKnownArea(MapType.BITMAP_8BIT, MapKind.EXPLORE_MAP), "null"),
        // The area is read first; a readable one, then no container.
        row("getMap", p -> p.getMap(MapType.BITMAP_8BIT, area, MapKind.EXPLORE_MAP), "null"),
        row("setMap", p -> { p.setMap(MapType.BITMAP_8BIT, area, new Size(0, 0),
                                 MapKind.EXPLORE_MAP, null);
                             return null; }, "null"),
        row("setPointMap", p -> { p.setPointMap(new PointMap(null, 0L)); return null; }, "null"),
        row("getOdometry", CorvantaTavPlatform::getOdometry, "-1.0"),
        row("getWalls", CorvantaTavPlatform::getWalls, "null"),
        row("addWall", p -> p.addWall(0f, 0f, 1f, 1f, 1), "false"),
        row("removeWallById", p -> p.removeWallById(1), "false"),
        row("clearWalls", CorvantaTavPlatform::clearWalls, "false"),
        row("getLines", p -> p.getLines(0), "null"),
        row("addLine", p -> p.addLine(0, new Line(1, 0f, 0f, 1f, 1f)), "false"),
        row("addLines", p -> p.addLines(0, null), "false"),
        row("removeLineById", p -> p.removeLineById(0, 1), "false"),
        row("clearLines", p -> p.clearLines(0), "false"),
    });
  }

  @Parameter(0) public String name;
  @Parameter(1) public Function<CorvantaTavPlatform, Object> call;
  @Parameter(2) public String value;

  @BeforeClass
  public static void load() {
    NativeLibraries.loadProduct();
  }

  @Test
  public void theNoContainerDefault() {
    CorvantaTavPlatform platform = new CorvantaTavPlatform();
    assertEquals(value, Values.describe(call.apply(platform)));
  }
}
