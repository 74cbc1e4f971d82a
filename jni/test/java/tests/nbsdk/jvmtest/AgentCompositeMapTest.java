package nbsdk.jvmtest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import com.brenwix.corvanta.exceptions.OperationFailException;
import com.brenwix.corvanta.robot.CompositeMap;
import com.brenwix.corvanta.robot.GridMap;
import com.brenwix.corvanta.robot.LineMap;
import com.brenwix.corvanta.robot.Pose;
import com.brenwix.corvanta.tav.CorvantaTavPlatform;
import java.util.ArrayList;
import java.util.Arrays;
import org.junit.Test;

/**
 * The composite-map natives of the platform object on the agent, against the fake agent. Run
 * from the probe library, which sets the agent's certificate authority to the tests' one.
 */
public class AgentCompositeMapTest extends PlatformRows.OnAgent {
  static final String HOST = "127.0.0.83";

  public AgentCompositeMapTest() {
    super(HOST);
  }

  @Test
  public void theMapIsReadFromTheAgent() {
    agent.answer("GET", "/corvanta/locationprovider/knownarea", 200,
        "{\"x\":-1.0,\"y\":-2.0,\"width\":3.0,\"height\":4.0}");
    // Nothing else is scripted: the agent answers 404, and the layers it must have come empty.
    CompositeMap map = platform.getCompositeMap();
    assertEquals(Arrays.asList("GET /corvanta/locationprovider/knownarea",
                     "GET /corvanta/locationprovider/map", "GET /corvanta/artifactprovider/walls",
                     "GET /corvanta/artifactprovider/tracks", "GET /corvanta/locationprovider/map",
                     "GET /corvanta/locationprovider/homepose"),
        Arrays.asList(agent.requests()));
    ArrayList<Object> layers = map.getMaps();
    assertEquals(3, layers.size());
    assertEquals("explore", ((GridMap) layers.get(0)).getUsage());
    assertEquals("virtual_walls", ((LineMap) layers.get(1)).getUsage());
    assertEquals("virtual_tracks", ((LineMap) layers.get(2)).getUsage());
  }

  @Test
  public void theMapIsAppliedThroughTheAgentStartingWithThePose() {
    agent.answer("POST", "/corvanta/locationprovider/pose", 200, "false");
    Expect.thrown(OperationFailException.class, null,
        () -> platform.setCompositeMap(new CompositeMap(), new Pose(1f, 2f, 0f, 0.5f, 0f, 0f)));
    assertEquals(Arrays.asList("POST /corvanta/locationprovider/pose"),
        Arrays.asList(agent.requests()));
    String pose = agent.body(0);
    assertTrue(pose, pose.contains("\"x\":1.0") && pose.contains("\"yaw\":0.5"));
  }
}
