package nbsdk.jvmtest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import com.brenwix.corvanta.action.ActionStatus;
import com.brenwix.corvanta.action.MoveDirection;
import com.brenwix.corvanta.action.Path;
import com.brenwix.corvanta.exceptions.ConnectionFailException;
import com.brenwix.corvanta.exceptions.RequestFailException;
import com.brenwix.corvanta.robot.Location;
import com.brenwix.corvanta.tav.CorvantaTavPlatform;
import com.brenwix.corvanta.tav.MoveAction;
import com.brenwix.corvanta.tav.SweepMoveAction;
import java.util.Arrays;
import java.util.List;
import org.junit.Test;

/**
 * The platform, motion and action natives on the agent (any port but 1445) against the fake
 * agent. The natives run from the probe library, which holds the product's natives and adds one
 * test native: it sets the library-wide certificate-authority file of the agent's HTTPS client to
 * the tests' authority, so the shipped library's own behaviour stays as it is.
 */
public class AgentPlatformTest extends PlatformRows.OnAgent {
  static final String HOST = "127.0.0.46";
  static final String MOVE = "{\"action_name\":\"MoveAction\",\"action_type\":1,\"id\":77,\"timestamp\":5}";
  static final String SWEEP = "{\"action_name\":\"SweepAction\",\"action_type\":4,\"id\":78,\"timestamp\":5}";

  public AgentPlatformTest() {
    super(HOST);
  }

  List<String> requests() {
    return Arrays.asList(agent.requests());
  }

  @Test
  public void connectingSendsNothingAndTheVersionsComeFromTheAgent() {
    assertEquals("2.6.6_rtm", platform.getSDKVersion());
    assertEquals(0, agent.requests().length);
    agent.answer("GET", "/corvanta/systemresource/tavversion", 200, "\"agent-tav-2.0\"");
    assertEquals("agent-tav-2.0", platform.getTAVVersion());
    assertEquals(Arrays.asList("GET /corvanta/systemresource/tavversion"), requests());
  }

  @Test
  public void movingAndTheActionGoThroughTheAgent() {
    agent.answer("PUT", "/corvanta/motionplanner/movebyaction", 200, MOVE);
    agent.answer("GET", "/corvanta/action/status", 200, "{\"code\":2}");
    agent.answer("PUT", "/corvanta/action/cancellation", 200, "{}");
    MoveAction action = platform.moveBy(MoveDirection.TURN_LEFT);
    assertEquals(77, action.getActionId());
    assertEquals("MoveAction", action.getActionName());
    assertEquals(ActionStatus.FINISHED, action.getStatus());
    assertEquals(ActionStatus.FINISHED, action.waitUntilDone());
    action.cancel();
    assertEquals(Arrays.asList("PUT /corvanta/motionplanner/movebyaction",
                     "GET /corvanta/action/status", "GET /corvanta/action/status",
                     "PUT /corvanta/action/cancellation"),
        requests());
    assertEquals("{\"direction\":3,\"options\":{\"flags\":[]}}", agent.body(0));
    assertEquals("{\"id\":77}", agent.body(1));
    assertEquals("{\"id\":77}", agent.body(3));
    action.releaseCPointer();
  }

  @Test
  public void sweepingAndSearchingAPath() {
    agent.answer("POST", "/corvanta/motionplanner/sweepaction", 200, SWEEP);
    agent.answer("PUT", "/corvanta/action/pause", 200, "{}");
    agent.answer("GET", "/corvanta/motionplanner/path", 200, "{\"path_points\":[[1.0,2.0]]}");
    SweepMoveAction sweep = platform.startSweep();
    assertEquals(78, sweep.getActionId());
    sweep.pause();
    assertEquals("{\"id\":78}", agent.body(1));
    Path path = platform.searchPath(new Location(1.5f, 2.5f, 0f));
    assertEquals(1, path.getPoints().size());
    assertEquals(2f, path.getPoints().get(0).getY(), 0f);
    sweep.releaseCPointer();
  }

  @Test
  public void anAgentErrorStatusIsARequestFailure() {
    agent.answer("GET", "/corvanta/systemresource/tavversion", 500, "{}");
    Expect.thrown(RequestFailException.class, "Request Failed", platform::getTAVVersion);
  }

  @Test
  public void afterDisconnectEveryRequestFailsAtOnce() {
    platform.disconnect();
    assertEquals("2.6.6_rtm", platform.getSDKVersion());
    Expect.thrown(ConnectionFailException.class, "Connection Failed.",
        () -> platform.moveBy(MoveDirection.FORWARD));
    assertTrue(requests().isEmpty());
  }
}
