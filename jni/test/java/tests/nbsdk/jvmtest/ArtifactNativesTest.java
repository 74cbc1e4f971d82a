package nbsdk.jvmtest;

import static org.junit.Assert.assertEquals;

import com.brenwix.corvanta.geometry.Line;
import com.brenwix.corvanta.tav.CorvantaTavPlatform;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collection;
import java.util.Collections;
import java.util.LinkedList;
import java.util.List;
import java.util.function.Function;
import nbsdk.probe.FakeControllerPeer;
import nbsdk.probe.NativeLibraries;
import org.junit.AfterClass;
import org.junit.BeforeClass;
import org.junit.Test;
import org.junit.runner.RunWith;
import org.junit.runners.Parameterized;
import org.junit.runners.Parameterized.Parameter;
import org.junit.runners.Parameterized.Parameters;

/**
 * The artifact natives of libnbsdk.so against the fake controller: (native, arguments) ->
 * (request seen by the fake, Java value). A usage other than 0 and 1 sends nothing.
 */
@RunWith(Parameterized.class)
public class ArtifactNativesTest {
  static final String HOST = "127.0.0.61";

  static FakeControllerPeer fake;
  static CorvantaTavPlatform platform;

  static final String DONE = "{\"code\":1,\"codestr\":\"done\"}";
  static String lines;
  static final String LINES_VALUE = "[Line(7,1.5,2.5,3.0,-4.0), Line(-2,0.0,0.0,1.0,1.0)]";

  static Object[] row(String name, String command, String answer, String arguments,
      Function<CorvantaTavPlatform, Object> call, String result) {
    return new Object[] {name, command, answer, arguments, call, result};
  }

  /** A list class of its own, so that the natives read any List. */
  static List<Line> linked(Line... lines) {
    return new LinkedList<>(Arrays.asList(lines));
  }

  @Parameters(name = "{0}")
  public static Collection<Object[]> cases() {
    NativeLibraries.loadPeers();
    lines = "{\"lines\":" + FakeControllerPeer.linesJson(7f, 1.5f, 2.5f, 3f, -4f, -2f, 0f, 0f, 1f, 1f)
        + "}";
    String oneLine = FakeControllerPeer.linesJson(7f, 1.5f, 2.5f, 3f, -4f);
    Line line = new Line(7, 1.5f, 2.5f, 3f, -4f);
    // Many more lines than a native frame holds local references.
    float[] many = new float[5 * 2000];
    List<String> manyValues = new ArrayList<>();
    for (int i = 0; i < 2000; ++i) {
      many[5 * i] = i;
      many[5 * i + 3] = i * 0.5f;
      manyValues.add("Line(" + i + ",0.0,0.0," + (i * 0.5f) + ",0.0)");
    }
    return Arrays.asList(new Object[][] {
        row("getWalls_many", "getwalls",
            "{\"lines\":" + FakeControllerPeer.linesJson(many) + "}", "null",
            CorvantaTavPlatform::getWalls, "Vector" + manyValues),
        row("getWalls", "getwalls", lines, "null", CorvantaTavPlatform::getWalls,
            "Vector" + LINES_VALUE),
        row("getWalls_none", "getwalls", "{\"lines\":" + FakeControllerPeer.linesJson() + "}", "null", CorvantaTavPlatform::getWalls, "Vector[]"),
        row("addWall", "addwall", DONE, "{\"line\":" + oneLine + ",\"usage\":\"virtual_wall\"}",
            p -> p.addWall(1.5f, 2.5f, 3f, -4f, 7), "true"),
        // The id travels as the unsigned 32-bit number.
        row("removeWallById", "clearwallbyid", DONE, "{\"id\":4294967295,\"usage\":\"virtual_wall\"}",
            p -> p.removeWallById(-1), "true"),
        row("clearWalls", "clearwalls", DONE, "null", CorvantaTavPlatform::clearWalls, "true"),
        // Usage 0 gives the walls, in an ArrayList.
        row("getLines_walls", "getwalls", lines, "null", p -> p.getLines(0),
            "ArrayList" + LINES_VALUE),
        row("getLines_tracks", "getlines", lines, "{\"usage\":\"virtual_track\"}", p -> p.getLines(1),
            "ArrayList" + LINES_VALUE),
        row("getLines_badUsage", null, null, null, p -> p.getLines(2), "null"),
        row("addLine", "addline", DONE, "{\"line\":" + oneLine + ",\"usage\":\"virtual_track\"}",
            p -> p.addLine(1, line), "true"),
        row("addLine_badUsage", null, null, null, p -> p.addLine(5, line), "false"),
        row("addLines", "addlines", DONE, "{\"lines\":" + oneLine + ",\"usage\":\"virtual_track\"}",
            p -> p.addLines(1, linked(line)), "true"),
        row("addLines_immutable", "addwalls", DONE, "{\"lines\":" + oneLine + ",\"usage\":\"virtual_wall\"}",
            p -> p.addLines(0, Collections.singletonList(line)), "true"),
        // An empty list: one request with no lines.
        row("addLines_empty", "addlines", DONE, "{\"lines\":\"\",\"usage\":\"virtual_track\"}",
            p -> p.addLines(1, new ArrayList<Line>()), "true"),
        row("addLines_badUsage", null, null, null, p -> p.addLines(-1, linked(line)), "false"),
        row("removeLineById", "removelinebyid", DONE, "{\"id\":9,\"usage\":\"virtual_track\"}",
            p -> p.removeLineById(1, 9), "true"),
        row("removeLineById_badUsage", null, null, null, p -> p.removeLineById(2, 9), "false"),
        row("clearLines", "clearlines", DONE, "{\"usage\":\"virtual_track\"}", p -> p.clearLines(1), "true"),
        row("clearLines_badUsage", null, null, null, p -> p.clearLines(3), "false"),
    });
  }

  @Parameter(0) public String name;
  @Parameter(1) public String command;
  @Parameter(2) public String answer;
  @Parameter(3) public String arguments;
  @Parameter(4) public Function<CorvantaTavPlatform, Object> call;
  @Parameter(5) public String result;

  @BeforeClass
  public static void setUp() {
    NativeLibraries.loadProduct();
    fake = new FakeControllerPeer(HOST);
    platform = new CorvantaTavPlatform();
    platform.nativeConnect(HOST, FakeControllerPeer.PORT);
  }

  @AfterClass
  public static void tearDown() {
    platform.releaseCPointer();
    fake.close();
  }

  static int count(String command) {
    int n = 0;
    for (String c : fake.commands()) {
      if (c.equals(command)) n++;
    }
    return n;
  }

  @Test
  public void theRequestGoesOutAndTheValueComesBack() {
    int sent = fake.commands().length;
    int before = command == null ? 0 : count(command);
    if (command != null) fake.answer(command, answer);
    assertEquals(result, Values.describe(call.apply(platform)));
    if (command == null) {
      assertEquals(sent, fake.commands().length);
      return;
    }
    assertEquals(before + 1, count(command));
    assertEquals(arguments, fake.arguments(command, before));
  }
}
