package nbsdk.jvmtest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNotEquals;

import com.brenwix.corvanta.tav.CorvantaTavPlatform;
import com.brenwix.corvanta.utils.RLEUtil;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Base64;
import java.util.Collection;
import java.util.List;
import java.util.function.Consumer;
import java.util.function.Function;
import org.junit.After;
import org.junit.AfterClass;
import org.junit.Before;
import org.junit.BeforeClass;
import org.junit.Test;
import org.junit.runners.Parameterized.Parameter;
import nbsdk.probe.FakeAgentPeer;
import nbsdk.probe.FakeControllerPeer;
import nbsdk.probe.JniProbe;
import nbsdk.probe.NativeLibraries;

/**
 * Tables of platform natives run against the fake controller and the fake agent: each row is a
 * native with its arguments, the request the fake must see (or none), the fake's answer and the
 * check of the Java value. The natives come from the probe library (the product's natives plus
 * the test native that points the agent's HTTPS client at the tests' certificate authority).
 */
public final class PlatformRows {
  /** One native call on one platform. */
  public static final class Row {
    final String name;
    final boolean onController;
    final Function<CorvantaTavPlatform, Object> call;
    /** The controller's command or the agent's "METHOD /corvanta/path"; null: nothing is sent. */
    final String request;
    /** The controller's "args" or the agent's body, as the fake shows them; null: not checked. */
    final String arguments;
    final String answer;
    final int status;
    final Consumer<Object> check;
    /** A check of the request's arguments or body beside the exact text. */
    Consumer<String> sentCheck;

    Row withSent(Consumer<String> check) {
      sentCheck = check;
      return this;
    }

    Row(String name, boolean onController, Function<CorvantaTavPlatform, Object> call,
        String request, String arguments, String answer, int status, Consumer<Object> check) {
      this.name = name;
      this.onController = onController;
      this.call = call;
      this.request = request;
      this.arguments = arguments;
      this.answer = answer;
      this.status = status;
      this.check = check;
    }

    @Override
    public String toString() {
      return (onController ? "controller_" : "agent_") + name;
    }
  }

  static Row controller(String name, Function<CorvantaTavPlatform, Object> call, String command,
      String arguments, String answer, Consumer<Object> check) {
    return new Row(name, true, call, command, arguments, answer, 0, check);
  }

  static Row agent(String name, Function<CorvantaTavPlatform, Object> call, String request,
      String body, String answer, Consumer<Object> check) {
    return agent(name, call, request, body, 200, answer, check);
  }

  static Row agent(String name, Function<CorvantaTavPlatform, Object> call, String request,
      String body, int status, String answer, Consumer<Object> check) {
    return new Row(name, false, call, request, body, answer, status, check);
  }

  /** A call on either platform that sends nothing. */
  static Row silent(String name, boolean onController, Function<CorvantaTavPlatform, Object> call,
      Consumer<Object> check) {
    return new Row(name, onController, call, null, null, null, 0, check);
  }

  /**
   * The rows of a Parameterized class that extends it and gives them with {@link #table}: one
   * fake controller and one fake agent, with a platform connected to each, opened before the
   * class's first row and closed after its last.
   */
  public abstract static class Rows {
    private static PlatformRows platforms;

    @Parameter(0) public Row row;
    @Parameter(1) public String controllerHost;
    @Parameter(2) public String agentHost;

    /** The parameters of the rows, each with the hosts of the fakes. */
    protected static Collection<Object[]> table(
        String controllerHost, String agentHost, List<Row> rows) {
      List<Object[]> out = new ArrayList<>();
      for (Row row : rows) out.add(new Object[] {row, controllerHost, agentHost});
      return out;
    }

    @Before
    public void openPlatforms() throws Exception {
      if (platforms == null) platforms = new PlatformRows(controllerHost, agentHost);
    }

    @AfterClass
    public static void closePlatforms() {
      if (platforms == null) return;
      platforms.close();
      platforms = null;
    }

    protected PlatformRows platforms() {
      return platforms;
    }
  }

  /** The runner of a class's table: each row against the fakes of {@link Rows}. */
  public abstract static class Table extends Rows {
    @Test
    public void theRequestAndTheJavaValue() {
      platforms().run(row);
    }
  }

  /**
   * A fresh fake agent and a platform connected to it for every test of a class that extends it;
   * the natives come from the probe library, which points the agent's client at the tests'
   * certificate authority.
   */
  public abstract static class OnAgent {
    private final String host;
    protected FakeAgentPeer agent;
    protected CorvantaTavPlatform platform;

    protected OnAgent(String host) {
      this.host = host;
    }

    @BeforeClass
    public static void load() {
      NativeLibraries.loadProbe();
      JniProbe.setDefaultCaPath(FakeAgentPeer.caFile());
    }

    @Before
    public void connect() throws Exception {
      agent = new FakeAgentPeer(host);
      platform = new CorvantaTavPlatform();
      platform.nativeConnect(host, agent.port());
      assertNotEquals(0, Expect.pointer(platform));
    }

    @After
    public void close() {
      platform.releaseCPointer();
      agent.close();
    }
  }

  /**
   * One fake controller, scripted before the platform connects, and one platform connected to it,
   * from the product library (or the probe library, see {@link #onProbe}).
   */
  static final class OnController {
    final FakeControllerPeer fake;
    final CorvantaTavPlatform platform;

    OnController(String host, Consumer<FakeControllerPeer> script) {
      this(host, script, false);
    }

    /** The same with the natives of the probe library. */
    static OnController onProbe(String host) {
      return new OnController(host, fake -> {}, true);
    }

    private OnController(String host, Consumer<FakeControllerPeer> script, boolean probe) {
      if (probe) {
        NativeLibraries.loadProbe();
      } else {
        NativeLibraries.loadProduct();
      }
      fake = new FakeControllerPeer(host);
      script.accept(fake);
      platform = new CorvantaTavPlatform();
      platform.nativeConnect(host, FakeControllerPeer.PORT);
    }

    void close() {
      platform.releaseCPointer();
      fake.close();
    }
  }

  /** How many times the fake controller has received `command`. */
  static int count(FakeControllerPeer fake, String command) {
    int n = 0;
    for (String c : fake.commands()) {
      if (c.equals(command)) n++;
    }
    return n;
  }

  /** The text in which the robot carries bytes: run-length coded, then Base64. */
  static String bytesText(byte[] bytes) {
    if (bytes.length == 0) return "";
    NativeLibraries.loadProbe();
    return Base64.getEncoder().encodeToString(RLEUtil.encode(bytes));
  }

  static Consumer<Object> equalTo(Object expected) {
    return value -> assertEquals(expected, value);
  }

  private final FakeControllerPeer controllerFake;
  private final FakeAgentPeer agentFake;
  private final CorvantaTavPlatform controllerPlatform;
  private final CorvantaTavPlatform agentPlatform;

  PlatformRows(String controllerHost, String agentHost) throws Exception {
    NativeLibraries.loadProbe();
    JniProbe.setDefaultCaPath(FakeAgentPeer.caFile());
    controllerFake = new FakeControllerPeer(controllerHost);
    agentFake = new FakeAgentPeer(agentHost);
    controllerPlatform = new CorvantaTavPlatform();
    controllerPlatform.nativeConnect(controllerHost, FakeControllerPeer.PORT);
    assertNotEquals(0, Expect.pointer(controllerPlatform));
    agentPlatform = new CorvantaTavPlatform();
    agentPlatform.nativeConnect(agentHost, agentFake.port());
    assertNotEquals(0, Expect.pointer(agentPlatform));
  }

  CorvantaTavPlatform platform(boolean onController) {
    return onController ? controllerPlatform : agentPlatform;
  }

  FakeControllerPeer controllerFake() {
    return controllerFake;
  }

  FakeAgentPeer agentFake() {
    return agentFake;
  }

  void close() {
    controllerPlatform.releaseCPointer();
    agentPlatform.releaseCPointer();
    controllerFake.close();
    agentFake.close();
  }

  /** Requests seen by both fakes so far. */
  int requestCount() {
    return controllerFake.commands().length + agentFake.requests().length;
  }

  int count(String command) {
    return count(controllerFake, command);
  }

  /** Scripts the fake's answer to the row's request; nothing for a row that sends none. */
  void script(Row row) {
    if (row.request == null) return;
    if (row.onController) {
      controllerFake.answer(row.request, row.answer);
    } else {
      String[] request = row.request.split(" ", 2);
      agentFake.answer(request[0], request[1], row.status, row.answer);
    }
  }

  /** Runs the row: scripts the answer, calls the native, checks the request and the value. */
  void run(Row row) {
    script(row);
    if (row.request == null) {
      int before = requestCount();
      row.check.accept(row.call.apply(platform(row.onController)));
      assertEquals("requests sent", before, requestCount());
      return;
    }
    if (row.onController) {
      int before = count(row.request);
      Object value = row.call.apply(controllerPlatform);
      assertEquals("requests of " + row.request, before + 1, count(row.request));
      if (row.arguments != null) {
        assertEquals(row.arguments, controllerFake.arguments(row.request, before));
      }
      if (row.sentCheck != null) row.sentCheck.accept(controllerFake.arguments(row.request, before));
      row.check.accept(value);
    } else {
      int before = agentFake.requests().length;
      Object value = row.call.apply(agentPlatform);
      List<String> seen = Arrays.asList(agentFake.requests());
      assertEquals(Arrays.asList(row.request), seen.subList(before, seen.size()));
      if (row.arguments != null) assertEquals(row.arguments, agentFake.body(before));
      if (row.sentCheck != null) row.sentCheck.accept(agentFake.body(before));
      row.check.accept(value);
    }
  }
}
