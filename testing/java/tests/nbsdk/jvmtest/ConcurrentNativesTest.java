package nbsdk.jvmtest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNotEquals;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertSame;
import static org.junit.Assert.assertTrue;

import com.brenwix.corvanta.action.ActionStatus;
import com.brenwix.corvanta.action.MoveDirection;
import com.brenwix.corvanta.log.customer.CustomerLogReceiver;
import com.brenwix.corvanta.log.customer.ReadResult;
import com.brenwix.corvanta.log.customer.ResultCode;
import com.brenwix.corvanta.robot.CompositeMap;
import com.brenwix.corvanta.robot.Pose;
import com.brenwix.corvanta.tav.CorvantaTavPlatform;
import com.brenwix.corvanta.tav.MoveAction;
import com.brenwix.corvanta.utils.StdPair;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.CyclicBarrier;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.TimeUnit;
import nbsdk.probe.FakeAgentPeer;
import nbsdk.probe.FakeControllerPeer;
import org.junit.After;
import org.junit.Before;
import org.junit.Test;

/**
 * The natives of one Java object called from several threads at once, as an application does: a
 * release while another thread's native runs on the object, two releases of one object, two
 * connects of one platform. A release drops the object's share only; the native under way keeps
 * its own and ends as it would have.
 */
public class ConcurrentNativesTest {
  static final String HOST = "127.0.0.90";
  static final String FINISHED = "{\"code\":2}";
  /** Rounds of a race between two threads: enough for unguarded containers to fail every time. */
  static final int RELEASE_ROUNDS = 5000;
  static final int CONNECT_ROUNDS = 1000;
  static final int WAIT_S = 60;

  PlatformRows.OnController session;
  FakeControllerPeer fake;
  CorvantaTavPlatform platform;
  ExecutorService threads;

  @Before
  public void connect() {
    session =
        new PlatformRows.OnController(HOST, f -> f.answer("moveby", ActionNativesTest.MOVE));
    fake = session.fake;
    platform = session.platform;
    threads = Executors.newFixedThreadPool(2);
  }

  @After
  public void close() throws Exception {
    threads.shutdownNow();
    assertTrue(threads.awaitTermination(WAIT_S, TimeUnit.SECONDS));
    session.close();
  }

  @Test(timeout = 120000)
  public void anActionReleasedWhileAnotherThreadWaitsOnIt() throws Exception {
    fake.answer("actionstatus", ActionNativesTest.RUNNING);
    MoveAction action = platform.moveBy(MoveDirection.FORWARD);
    Future<ActionStatus> waiting = threads.submit(action::waitUntilDone);
    assertTrue(fake.awaitRequests("actionstatus", 1));

    action.releaseCPointer();
    assertEquals(0, Expect.pointer(action));
    assertTrue(action.isEmpty());
    fake.answer("actionstatus", FINISHED);
    assertEquals("the wait goes on on its own share", ActionStatus.FINISHED,
        waiting.get(WAIT_S, TimeUnit.SECONDS));
  }

  /** The request sequence goes on after the release, and the last share closes the connection. */
  @Test(timeout = 120000)
  public void thePlatformReleasedWhileItAppliesACompositeMap() throws Exception {
    fake.answerWhenOpened("setpose", PlatformMapLogNativesTest.DONE);
    fake.answer("getknownarea", PlatformMapLogNativesTest.KNOWN_AREA);
    fake.answer("getmapdata", FakeAgentPeer.sampleBitmapMapJson());
    Future<?> applied = threads.submit(() -> {
      platform.setCompositeMap(new CompositeMap(), new Pose(1f, 2f, 0f, 0.5f, 0f, 0f));
      return null;
    });
    assertTrue(fake.awaitRequests("setpose", 1));

    platform.releaseCPointer();
    assertEquals(0, Expect.pointer(platform));
    fake.openHeld();
    applied.get(WAIT_S, TimeUnit.SECONDS);
    assertTrue(fake.awaitRequests("getmapdata", 1));
    assertTrue("the native's share was the last", fake.awaitDisconnects(1));
  }

  /** The receiver keeps what it read in its own state: its share outlives the release. */
  @Test(timeout = 120000)
  public void aReceiverReleasedWhileItReceives() throws Exception {
    CustomerLogReceiver receiver = platform.createCustomerLogReceiver();
    assertNotNull(receiver);
    String range = "{\"first\":\"8\",\"last\":\"9\"}";
    fake.answerWhenOpened("customer_log", "{\"result\":\"success\",\"resultCode\":\"Ok\","
        + "\"response\":{\"serverStatus\":{\"serviceUuid\":\"svc-7\",\"latestSeqNum\":\"9\","
        + "\"seqNumRange\":" + range + "},\"seqNumRange\":" + range + ",\"logs\":[]}}");
    Future<StdPair<ResultCode, ReadResult>> receiving = threads.submit(() -> receiver.recvLogs(4));
    assertTrue(fake.awaitRequests("customer_log", 1));

    receiver.releaseCPointer();
    assertEquals(0, Expect.pointer(receiver));
    fake.openHeld();
    StdPair<ResultCode, ReadResult> received = receiving.get(WAIT_S, TimeUnit.SECONDS);
    assertSame(ResultCode.Ok, received.first);
    assertEquals(9, received.second.getSeqNumRange().getLast());
  }

  /** Two threads meet at the barrier, then run `call` at once; `between` runs alone between. */
  void race(int rounds, Runnable between, Runnable call) throws Exception {
    CyclicBarrier start = new CyclicBarrier(2);
    CyclicBarrier end = new CyclicBarrier(2, between);
    Runnable worker = () -> {
      try {
        for (int i = 0; i < rounds; ++i) {
          start.await(WAIT_S, TimeUnit.SECONDS);
          call.run();
          end.await(WAIT_S, TimeUnit.SECONDS);
        }
      } catch (Exception e) {
        throw new IllegalStateException(e);
      }
    };
    between.run();
    CompletableFuture<Void> first = CompletableFuture.runAsync(worker, threads);
    CompletableFuture<Void> second = CompletableFuture.runAsync(worker, threads);
    first.get(WAIT_S, TimeUnit.SECONDS);
    second.get(WAIT_S, TimeUnit.SECONDS);
  }

  @Test(timeout = 180000)
  public void twoThreadsReleaseOneAction() throws Exception {
    MoveAction[] action = new MoveAction[1];
    race(RELEASE_ROUNDS, () -> {
      if (action[0] != null) {
        assertEqualsPointer(0, action[0]);
        assertTrue(action[0].isEmpty());
      }
      action[0] = platform.moveBy(MoveDirection.FORWARD);
    }, () -> action[0].releaseCPointer());
    action[0].releaseCPointer();
    assertTrue(fake.awaitRequests("moveby", RELEASE_ROUNDS + 1));
  }

  @Test(timeout = 180000)
  public void twoThreadsConnectOnePlatform() throws Exception {
    CorvantaTavPlatform shared = new CorvantaTavPlatform();
    race(CONNECT_ROUNDS, () -> {}, () -> shared.nativeConnect(HOST, FakeControllerPeer.PORT));
    assertNotEquals(0, Expect.pointer(shared));
    fake.answer("gettavversion", "{\"tav_version\":\"tav-1.2.3\",\"timestamp\":5}");
    assertEquals("tav-1.2.3", shared.getTAVVersion());
    shared.releaseCPointer();
    // Every replaced container closed its connection: one stays for the test's platform.
    assertTrue(fake.awaitDisconnects(2 * CONNECT_ROUNDS));
    assertEquals(2 * CONNECT_ROUNDS + 1, fake.connections());
  }

  static void assertEqualsPointer(long expected, Object object) {
    try {
      assertEquals(expected, Expect.pointer(object));
    } catch (ReflectiveOperationException e) {
      throw new AssertionError(e);
    }
  }
}
