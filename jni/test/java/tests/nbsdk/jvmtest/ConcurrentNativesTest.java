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
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.CyclicBarrier;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;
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
  /**
   * Rounds and threads of the races: enough for unguarded containers to crash the VM on every run
   * (measured: every one of 250 runs for the releases, of 110 for the connects).
   */
  static final int RELEASE_ROUNDS = 5000;
  static final int RELEASERS = 4;
  static final int CONNECT_ROUNDS = 1000;
  static final int CONNECTERS = 2;
  static final int WAIT_S = 60;
  /** Turns a racer spins for the others before it yields the processor while it waits. */
  static final int SPINS = 2000;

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
    threads = Executors.newFixedThreadPool(RELEASERS);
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

  /**
   * `racers` threads run `call` at once, `rounds` times; `between` runs alone before the first
   * round and after each. The threads spin at the start of a round rather than block, so that the
   * calls begin within a few microseconds of each other: a blocked thread takes longer to wake
   * than a release takes to run.
   */
  void race(int racers, int rounds, Runnable between, Runnable call) throws Exception {
    AtomicInteger arrived = new AtomicInteger();
    CyclicBarrier end = new CyclicBarrier(racers, between);
    Runnable worker = () -> {
      try {
        for (int round = 1; round <= rounds; ++round) {
          arrived.incrementAndGet();
          long deadline = System.nanoTime() + TimeUnit.SECONDS.toNanos(WAIT_S);
          for (int spins = 0; arrived.get() < racers * round; ++spins) {
            if (spins < SPINS) {
              Thread.onSpinWait();
            } else if (System.nanoTime() < deadline) {
              Thread.yield();
            } else {
              throw new IllegalStateException("no partner");
            }
          }
          call.run();
          end.await(WAIT_S, TimeUnit.SECONDS);
        }
      } catch (Exception e) {
        throw new IllegalStateException(e);
      }
    };
    between.run();
    List<CompletableFuture<Void>> running = new ArrayList<>();
    for (int i = 0; i < racers; ++i) running.add(CompletableFuture.runAsync(worker, threads));
    for (CompletableFuture<Void> one : running) one.get(WAIT_S, TimeUnit.SECONDS);
  }

  @Test(timeout = 180000)
  public void severalThreadsReleaseOneAction() throws Exception {
    MoveAction[] action = new MoveAction[1];
    race(RELEASERS, RELEASE_ROUNDS, () -> {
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
    race(CONNECTERS, CONNECT_ROUNDS, () -> {},
        () -> shared.nativeConnect(HOST, FakeControllerPeer.PORT));
    assertNotEquals(0, Expect.pointer(shared));
    fake.answer("gettavversion", "{\"tav_version\":\"tav-1.2.3\",\"timestamp\":5}");
    assertEquals("tav-1.2.3", shared.getTAVVersion());
    shared.releaseCPointer();
    // Every replaced container closed its connection: one stays for the test's platform.
    assertTrue(fake.awaitDisconnects(CONNECTERS * CONNECT_ROUNDS));
    assertEquals(CONNECTERS * CONNECT_ROUNDS + 1, fake.connections());
  }

  static void assertEqualsPointer(long expected, Object object) {
    try {
      assertEquals(expected, Expect.pointer(object));
    } catch (ReflectiveOperationException e) {
      throw new AssertionError(e);
    }
  }
}
