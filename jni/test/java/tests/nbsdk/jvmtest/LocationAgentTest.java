package nbsdk.jvmtest;

import static org.junit.Assert.assertEquals;

import android.graphics.RectF;
import com.brenwix.corvanta.exceptions.RequestFailException;
import com.brenwix.corvanta.geometry.Line;
import com.brenwix.corvanta.geometry.Size;
import com.brenwix.corvanta.robot.MapKind;
import com.brenwix.corvanta.robot.MapType;
import com.brenwix.corvanta.robot.Pose;
import com.brenwix.corvanta.tav.CorvantaTavPlatform;
import java.util.Arrays;
import java.util.Collection;
import java.util.function.Function;
import nbsdk.probe.FakeAgentPeer;
import nbsdk.probe.JniProbe;
import nbsdk.probe.NativeLibraries;
import org.junit.AfterClass;
import org.junit.BeforeClass;
import org.junit.Test;
import org.junit.runner.RunWith;
import org.junit.runners.Parameterized;
import org.junit.runners.Parameterized.Parameter;
import org.junit.runners.Parameterized.Parameters;

/**
 * The location, map and artifact natives on the agent (any port but 1445) against the fake agent:
 * (native, arguments) -> (request and body seen by the fake, Java value or exception).
 */
@RunWith(Parameterized.class)
public class LocationAgentTest {
  static final String HOST = "127.0.0.62";
  static final String POSE = "{\"pitch\":0.25,\"roll\":0.5,\"x\":1.5,\"y\":-2.5,\"yaw\":0.75,\"z\":1.0}";
  static final String POSE_VALUE = "Pose(1.5,-2.5,1.0,0.75,0.25,0.5)";
  static final String LINE = "{\"endp\":{\"x\":3.0,\"y\":-4.0},\"id\":7,\"startp\":{\"x\":1.5,\"y\":2.5}}";
  static final String LINE_VALUE = "Line(7,1.5,2.5,3.0,-4.0)";

  static FakeAgentPeer agent;
  static CorvantaTavPlatform platform;

  /**
   * request: "METHOD /corvanta/..." (null: nothing is sent); answer: the status and body the fake
   * answers with; body: the request's JSON body (null: not compared); result: the Java value, or
   * the class name of the Java exception.
   */
  static Object[] row(String name, String request, int status, String answer, String body,
      Function<CorvantaTavPlatform, Object> call, String result) {
    return new Object[] {name, request, status, answer, body, call, result};
  }

  static final Pose pose = new Pose(1.5f, -2.5f, 1f, 0.75f, 0.25f, 0.5f);

  @Parameters(name = "{0}")
  public static Collection<Object[]> cases() {
    Line line = new Line(7, 1.5f, 2.5f, 3f, -4f);
    String path = "/corvanta/locationprovider/";
    String artifacts = "/corvanta/artifactprovider/";
    return Arrays.asList(new Object[][] {
        row("getPose", "GET " + path + "pose", 200, POSE, "", CorvantaTavPlatform::getPose,
            POSE_VALUE),
        row("setPose", "POST " + path + "pose", 200, "true", POSE,
            p -> { p.setPose(pose); return null; }, "null"),
        row("getLocation", "GET " + path + "location", 200, "{\"x\":1.25,\"y\":2.5,\"z\":0.0}",
            "", CorvantaTavPlatform::getLocation, "Location(1.25,2.5,0.0)"),
        row("getMapLocalization", "GET " + path + "maplocalization", 200, "true", "",
            CorvantaTavPlatform::getMapLocalization, "true"),
        row("setMapLocalization", "PUT " + path + "maplocalization", 200, "true", "true",
            p -> p.setMapLocalization(true), "true"),
        row("getMapUpdate", "GET " + path + "mapupdate", 200, "true", "0",
            CorvantaTavPlatform::getMapUpdate, "true"),
        row("setMapUpdate", "PUT " + path + "mapupdate", 200, "true",
            "{\"kind\":0,\"value\":true}", p -> p.setMapUpdate(true), "true"),
        row("getLocalizationQuality", "GET " + path + "localizationquality", 200, "87", "",
            CorvantaTavPlatform::getLocalizationQuality, "87"),
        row("getHomePose", "GET " + path + "homepose", 200, POSE, "",
            CorvantaTavPlatform::getHomePose, POSE_VALUE),
        row("setHomePose", "PUT " + path + "sethomepose", 200, "true", POSE,
            p -> p.setHomePose(pose), "true"),
        row("clearMap", "DELETE " + path + "map", 200, "true", "0", CorvantaTavPlatform::clearMap,
            "true"),
        row("getAuxLocation", "GET " + path + "auxlocation", 200,
            "{\"circular_error_probability\":0.5,\"id\":3,"
                + "\"location\":{\"x\":1.0,\"y\":2.0,\"z\":0.0},\"tags\":[\"a\"]}",
            "", CorvantaTavPlatform::getAuxLocation, "PointPDF(3,Location(1.0,2.0,0.0),0.5,[a])"),
        row("getKnownArea", "GET " + path + "knownarea", 200,
            "{\"height\":4.0,\"width\":3.0,\"x\":1.0,\"y\":2.0}",
            "{\"kind\":30,\"partially\":false,\"type\":0}",
            p -> p.getKnownArea(MapType.PointMap, MapKind.SLAM_MAP), "RectF(1.0,2.0,4.0,6.0)"),
        row("getAvailableMaps", null, 0, null, null, CorvantaTavPlatform::getAvailableMaps,
            "MapType(0)"),
        // The map travels in its binary stream form.
        row("setMap", "POST " + path + "map", 200, "true", null,
            p -> { p.setMap(MapType.BITMAP_8BIT, new RectF(0f, 0f, 2f, 1f), new Size(2, 1),
                       MapKind.EXPLORE_MAP, new byte[] {1, 2});
                   return null; },
            "null"),
        // A map the agent does not have: its 404 is a request failure.
        row("getMap_notFound", "GET " + path + "map", 404, "{}", null,
            p -> p.getMap(MapType.BITMAP_8BIT, new RectF(0f, 0f, 1f, 1f), MapKind.EXPLORE_MAP),
            "RequestFailException"),
        row("getPose_serverError", "GET " + path + "pose", 500, "{}", "",
            CorvantaTavPlatform::getPose, "RequestFailException"),
        // The controller's alone: nothing is asked of the agent.
        row("getOdometry", null, 0, null, null, CorvantaTavPlatform::getOdometry, "-1.0"),
        row("getWalls", "GET " + artifacts + "walls", 200, "[" + LINE + "]", "",
            CorvantaTavPlatform::getWalls, "Vector[" + LINE_VALUE + "]"),
        row("addWall", "PUT " + artifacts + "wall", 200, "true", LINE,
            p -> p.addWall(1.5f, 2.5f, 3f, -4f, 7), "true"),
        row("removeWallById", "DELETE " + artifacts + "wall", 200, "true", "5",
            p -> p.removeWallById(5), "true"),
        row("clearWalls", "DELETE " + artifacts + "walls", 200, "true", "",
            CorvantaTavPlatform::clearWalls, "true"),
        row("getLines", "GET " + artifacts + "tracks", 200, "[" + LINE + "]", "",
            p -> p.getLines(1), "ArrayList[" + LINE_VALUE + "]"),
        row("addLine", "PUT " + artifacts + "track", 200, "true", LINE, p -> p.addLine(1, line),
            "true"),
        row("addLines", "PUT " + artifacts + "tracks", 200, "true", "[" + LINE + "]",
            p -> p.addLines(1, Arrays.asList(line)), "true"),
        row("removeLineById", "DELETE " + artifacts + "track", 200, "true", "9",
            p -> p.removeLineById(1, 9), "true"),
        row("clearLines", "DELETE " + artifacts + "tracks", 200, "true", "",
            p -> p.clearLines(1), "true"),
        row("getLines_badUsage", null, 0, null, null, p -> p.getLines(7), "null"),
    });
  }

  @Parameter(0) public String name;
  @Parameter(1) public String request;
  @Parameter(2) public int status;
  @Parameter(3) public String answer;
  @Parameter(4) public String body;
  @Parameter(5) public Function<CorvantaTavPlatform, Object> call;
  @Parameter(6) public String result;

  @BeforeClass
  public static void setUp() {
    NativeLibraries.loadProbe();
    JniProbe.setDefaultCaPath(FakeAgentPeer.caFile());
    agent = new FakeAgentPeer(HOST);
    platform = new CorvantaTavPlatform();
    platform.nativeConnect(HOST, agent.port());
  }

  @AfterClass
  public static void tearDown() {
    platform.releaseCPointer();
    agent.close();
  }

  @Test
  public void theRequestGoesOutAndTheValueComesBack() {
    int sent = agent.requests().length;
    if (request != null) {
      String[] methodAndPath = request.split(" ", 2);
      agent.answer(methodAndPath[0], methodAndPath[1], status, answer);
    }
    String value;
    try {
      value = Values.describe(call.apply(platform));
    } catch (RequestFailException e) {
      assertEquals("Request Failed", e.getMessage());
      value = e.getClass().getSimpleName();
    }
    assertEquals(result, value);
    String[] requests = agent.requests();
    if (request == null) {
      assertEquals(sent, requests.length);
      return;
    }
    assertEquals(sent + 1, requests.length);
    assertEquals(request, requests[sent]);
    if (body != null) assertEquals(body, agent.body(sent));
  }
}
