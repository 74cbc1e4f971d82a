package nbsdk.jvmtest;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotEquals;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertSame;
import static org.junit.Assert.assertTrue;

import com.brenwix.corvanta.diagnosis.MessageLogFetcher;
import com.brenwix.corvanta.exceptions.CxxStdException;
import com.brenwix.corvanta.internal.CorvantaInternalApi;
import com.brenwix.corvanta.log.LogData;
import com.brenwix.corvanta.log.customer.CustomerLogReceiver;
import com.brenwix.corvanta.log.customer.CustomerLogReceiverInitArg;
import com.brenwix.corvanta.log.customer.CustomerLogReceiverLastRecvStatus;
import com.brenwix.corvanta.log.customer.ReadResult;
import com.brenwix.corvanta.log.customer.ResultCode;
import com.brenwix.corvanta.robot.CompositeLine;
import com.brenwix.corvanta.robot.CompositeMap;
import com.brenwix.corvanta.robot.GridMap;
import com.brenwix.corvanta.robot.LineMap;
import com.brenwix.corvanta.robot.Pose;
import com.brenwix.corvanta.robot.PoseMap;
import com.brenwix.corvanta.tav.CompositeMapHelper;
import com.brenwix.corvanta.tav.CorvantaTavPlatform;
import com.brenwix.corvanta.utils.RLEUtil;
import com.brenwix.corvanta.utils.StdPair;
import java.io.ByteArrayOutputStream;
import java.io.File;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Base64;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import nbsdk.probe.FakeAgentPeer;
import nbsdk.probe.FakeControllerPeer;
import nbsdk.probe.NativeLibraries;
import org.junit.AfterClass;
import org.junit.BeforeClass;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

/**
 * The composite-map and log natives of the platform object in libnbsdk.so against the fake
 * controller: a map read from the robot, saved, loaded and applied back; a customer-log receiver
 * and a message-log fetcher made from the platform and read through; the defaults without a
 * container and on an agent connection.
 */
public class PlatformMapLogNativesTest {
  static final String HOST = "127.0.0.80";
  static final String AGENT_HOST = "127.0.0.81";
  static final String DONE = "{\"code\":1,\"codestr\":\"done\"}";
  static final String KNOWN_AREA = "{\"x\":-1.0,\"y\":-2.0,\"width\":3.0,\"height\":4.0}";
  static final String HOME_POSE = "{\"optional\":true,\"x\":2.5,\"y\":0.5,\"z\":0,\"yaw\":1.5}";

  static FakeControllerPeer fake;
  static CorvantaTavPlatform platform;
  static String walls;
  static String tracks;
  static String exploreMap;

  @Rule public TemporaryFolder folder = new TemporaryFolder();

  /** The robot's form of lines: 20 little-endian bytes each (start, end, id), in base64. */
  static String linesForm(float[][] lines) {
    ByteBuffer bytes = ByteBuffer.allocate(20 * lines.length).order(ByteOrder.LITTLE_ENDIAN);
    for (float[] line : lines) {
      bytes.putFloat(line[0]).putFloat(line[1]).putFloat(line[2]).putFloat(line[3]);
      bytes.putInt((int) line[4]);
    }
    return bytesForm(bytes.array());
  }

  /** The robot's form of bytes: run-length coded, then base64. */
  static String bytesForm(byte[] bytes) {
    return Base64.getEncoder().encodeToString(RLEUtil.encode(bytes));
  }

  static byte[] bytesOf(String form) {
    return RLEUtil.decode(Base64.getDecoder().decode(form));
  }

  @BeforeClass
  public static void setUp() {
    NativeLibraries.loadProduct();
    fake = new FakeControllerPeer(HOST);
    walls = linesForm(new float[][] {{0.5f, 1.5f, 2.5f, -3.5f, 7}, {-1f, 0.25f, 4f, 8f, 9}});
    tracks = linesForm(new float[][] {{-1f, -2f, -3f, -4f, 3}});
    exploreMap = FakeAgentPeer.sampleBitmapMapJson();
    fake.answer("getknownarea", KNOWN_AREA);
    // Every map request gets the explore map: the UWB points map is then not a points map and
    // is left out of the composite map.
    fake.answer("getmapdata", exploreMap);
    fake.answer("getwalls", "{\"lines\":\"" + walls + "\"}");
    fake.answer("getlines", "{\"lines\":\"" + tracks + "\"}");
    fake.answer("gethomepose", HOME_POSE);
    for (String command : new String[] {"setpose", "setmapdata", "clearwalls", "addwalls",
             "clearlines", "addlines", "sethomepose"}) {
      fake.answer(command, DONE);
    }
    platform = new CorvantaTavPlatform();
    platform.nativeConnect(HOST, FakeControllerPeer.PORT);
  }

  @AfterClass
  public static void tearDown() {
    platform.releaseCPointer();
    fake.close();
  }

  static List<String> commandsFrom(int from) {
    List<String> all = Arrays.asList(fake.commands());
    return new ArrayList<>(all.subList(from, all.size()));
  }

  static int count(String command) {
    int n = 0;
    for (String c : fake.commands()) {
      if (c.equals(command)) n++;
    }
    return n;
  }

  static String member(String json, String key) {
    Matcher m = Pattern.compile("\"" + key + "\":\"([^\"]*)\"").matcher(json);
    assertTrue(json, m.find());
    return m.group(1);
  }

  @Test
  public void aMapFromTheRobotIsSavedLoadedAndAppliedBack() throws Exception {
    int start = fake.commands().length;
    CompositeMap read = platform.getCompositeMap();
    assertEquals(Arrays.asList("getknownarea", "getmapdata", "getwalls", "getlines", "getmapdata",
                     "gethomepose"),
        commandsFrom(start));
    ArrayList<Object> layers = read.getMaps();
    assertEquals(4, layers.size());
    GridMap grid = (GridMap) layers.get(0);
    assertEquals("explore", grid.getUsage());
    assertEquals(3, grid.getDimension().getWidth());
    assertEquals(2, grid.getDimension().getHeight());
    assertArrayEquals(new byte[] {1, 2, 3, 4, 5, 6}, grid.getMapData());
    LineMap wallLayer = (LineMap) layers.get(1);
    assertEquals("virtual_walls", wallLayer.getUsage());
    assertEquals(2, wallLayer.getLines().size());
    CompositeLine wall = wallLayer.getLines().get("7");
    assertEquals(2.5f, wall.getEnd().getX(), 0f);
    assertEquals(-3.5f, wall.getEnd().getY(), 0f);
    assertEquals("virtual_tracks", ((LineMap) layers.get(2)).getUsage());
    PoseMap home = (PoseMap) layers.get(3);
    assertEquals("home_dock_pose", home.getUsage());
    assertEquals(1.5f, home.getPoses().get("home_dock").getPose().getYaw(), 0f);

    String file = new File(folder.getRoot(), "robot.map").getPath();
    assertNull(CompositeMapHelper.saveFile(file, read));
    CompositeMap loaded = CompositeMapHelper.loadFile(file);
    assertNotNull(loaded);
    assertEquals(4, loaded.getMaps().size());

    int before = fake.commands().length;
    int poses = count("setpose");
    platform.setCompositeMap(loaded, new Pose(1f, 2f, 0f, 0.5f, 0f, 0f));
    List<String> applied = commandsFrom(before);
    // The known area is asked for by the first application of the process only.
    if (applied.size() > 1 && applied.get(applied.size() - 2).equals("getknownarea")) {
      applied.remove(applied.size() - 2);
    }
    assertEquals(Arrays.asList("setpose", "setmapdata", "clearwalls", "addwalls", "clearlines",
                     "addlines", "sethomepose", "getmapdata"),
        applied);
    String pose = fake.arguments("setpose", poses);
    assertTrue(pose, pose.contains("\"x\":1.0") && pose.contains("\"y\":2.0")
            && pose.contains("\"yaw\":0.5"));
    // The grid, the walls and the tracks go back as they came.
    String grid0 = fake.arguments("setmapdata", count("setmapdata") - 1);
    assertArrayEquals(bytesOf(member(exploreMap, "map_data")), bytesOf(member(grid0, "map_data")));
    assertArrayEquals(bytesOf(walls),
        bytesOf(member(fake.arguments("addwalls", count("addwalls") - 1), "lines")));
    assertArrayEquals(bytesOf(tracks),
        bytesOf(member(fake.arguments("addlines", count("addlines") - 1), "lines")));
    String homePose = fake.arguments("sethomepose", count("sethomepose") - 1);
    assertTrue(homePose, homePose.contains("\"x\":2.5") && homePose.contains("\"yaw\":1.5"));
  }

  @Test
  public void aNullPoseOrAMapThatDoesNotConvertSendsNothing() {
    int before = fake.commands().length;
    platform.setCompositeMap(new CompositeMap(), null);
    Expect.thrown(NullPointerException.class, null,
        () -> platform.setCompositeMap(null, new Pose(0f, 0f, 0f, 0f, 0f, 0f)));
    // A map that does not convert fails before the pose is sent.
    CompositeMap odd = new CompositeMap();
    odd.setMaps(new ArrayList<>(Arrays.asList((Object) "not a layer")));
    Expect.thrown(CxxStdException.class, "unknow map",
        () -> platform.setCompositeMap(odd, new Pose(0f, 0f, 0f, 0f, 0f, 0f)));
    assertEquals(before, fake.commands().length);
  }

  static String envelope(String response) {
    return "{\"result\":\"success\",\"resultCode\":\"Ok\",\"response\":" + response + "}";
  }

  static String range(long first, long last) {
    return "{\"first\":\"" + first + "\",\"last\":\"" + last + "\"}";
  }

  static final String STATUS =
      "{\"serviceUuid\":\"svc-7\",\"latestSeqNum\":\"9\",\"seqNumRange\":" + range(1, 9) + "}";

  /** A read result of the records first..last, "record <seq>" each. */
  static String records(long first, long last) {
    StringBuilder logs = new StringBuilder();
    for (long seq = first; seq <= last; ++seq) {
      if (seq > first) logs.append(',');
      logs.append("{\"logSource\":\"robot\",\"logLevel\":\"info\",\"isJsonLog\":false,"
          + "\"stringOfLog\":\"record " + seq + "\"}");
    }
    return envelope("{\"serverStatus\":" + STATUS + ",\"seqNumRange\":" + range(first, last)
        + ",\"logs\":[" + logs + "]}");
  }

  static List<String> texts(ReadResult result) {
    List<String> texts = new ArrayList<>();
    for (LogData record : result.getLogs()) texts.add(record.getStringOfLog());
    return texts;
  }

  @Test
  public void aReceiverFromThePlatformReadsOnOverSeveralReads() throws Exception {
    fake.answerInTurn("customer_log", envelope(STATUS), records(5, 7), records(8, 9));
    int before = count("customer_log");
    CustomerLogReceiver receiver = platform.createCustomerLogReceiver();
    assertNotNull(receiver);
    assertNotEquals(0, Expect.pointer(receiver));
    assertEquals(before, count("customer_log"));

    CustomerLogReceiverLastRecvStatus last = new CustomerLogReceiverLastRecvStatus();
    last.setServiceUuid("svc-7");
    last.setLastReceivedSeqNum(4);
    CustomerLogReceiverInitArg arg = new CustomerLogReceiverInitArg();
    arg.setLastRecvStatus(last);
    assertSame(ResultCode.Ok, receiver.init(arg));
    assertTrue(receiver.isInitialized());
    assertEquals("{\"args\":null,\"command\":\"log_data/status\"}", fake.arguments("customer_log", before));

    StdPair<ResultCode, ReadResult> first = receiver.recvLogs(3);
    assertSame(ResultCode.Ok, first.first);
    assertEquals(Arrays.asList("record 5", "record 6", "record 7"), texts(first.second));
    assertEquals("{\"args\":{\"maxCntToRead\":3,\"startSeqNum\":\"5\"},\"command\":\"log_data/read\"}",
        fake.arguments("customer_log", before + 1));
    StdPair<ResultCode, ReadResult> second = receiver.recvLogs(4);
    assertEquals(Arrays.asList("record 8", "record 9"), texts(second.second));
    assertEquals(8, second.second.getSeqNumRange().getFirst());
    assertEquals(9, second.second.getSeqNumRange().getLast());
    assertEquals("{\"args\":{\"maxCntToRead\":4,\"startSeqNum\":\"8\"},\"command\":\"log_data/read\"}",
        fake.arguments("customer_log", before + 2));
    assertEquals(9, receiver.getLastRecvStatus().getLastReceivedSeqNum());
    assertEquals("svc-7", receiver.getLastRecvStatus().getServiceUuid());
    receiver.releaseCPointer();
    assertEquals(0, Expect.pointer(receiver));
  }

  static String success(String response) {
    return "{\"result\":\"success\",\"response\":" + response + "}";
  }

  static String piece(byte[] all, int offset, int size) {
    byte[] part = Arrays.copyOfRange(all, offset, Math.min(all.length, offset + size));
    return success("{\"read\":" + part.length + ",\"data\":\"" + bytesForm(part) + "\"}");
  }

  @Test
  public void aFetcherFromThePlatformReadsASnapshotInPieces() throws Exception {
    byte[] snapshot = new byte[10];
    for (int i = 0; i < snapshot.length; ++i) snapshot[i] = (byte) (200 + i);
    fake.answerInTurn("diagnosis", success("{\"snapshotId\":6}"), success("{\"size\":10}"),
        piece(snapshot, 0, 4), piece(snapshot, 4, 4), piece(snapshot, 8, 4), success("null"));
    int before = count("diagnosis");
    MessageLogFetcher fetcher = CorvantaInternalApi.createMessageLogFetcher(platform);
    assertNotNull(fetcher);
    assertNotEquals(0, Expect.pointer(fetcher));
    assertEquals(before, count("diagnosis"));

    int id = fetcher.updateSnapshot();
    assertEquals(6, id);
    assertEquals(10, fetcher.getSnapshotSize(id));
    ByteArrayOutputStream all = new ByteArrayOutputStream();
    for (long offset = 0; offset < 10; offset += 4) {
      byte[] part = fetcher.readSnapshot(id, offset, 4);
      assertEquals(Math.min(4, 10 - offset), part.length);
      all.write(part);
    }
    assertArrayEquals(snapshot, all.toByteArray());
    assertEquals("{\"args\":{\"offset\":8,\"size\":4,\"snapshotId\":6},"
            + "\"command\":\"message_logging/snapshot/read\"}",
        fake.arguments("diagnosis", before + 4));
    fetcher.releaseSnapshot(id);
    assertEquals("{\"args\":{\"snapshotId\":6},\"command\":\"message_logging/snapshot/release\"}",
        fake.arguments("diagnosis", before + 5));
    fetcher.releaseCPointer();
    assertEquals(0, Expect.pointer(fetcher));
  }

  /** The process's peak resident size in kB ("VmHWM"), after a reset to its current size. */
  static long peakResidentKb() throws Exception {
    for (String line : Files.readAllLines(Paths.get("/proc/self/status"))) {
      if (line.startsWith("VmHWM:")) return Long.parseLong(line.replaceAll("[^0-9]", ""));
    }
    throw new IllegalStateException("no VmHWM in /proc/self/status");
  }

  static long resetPeakResidentKb() throws Exception {
    Files.write(Paths.get("/proc/self/clear_refs"), "5".getBytes(StandardCharsets.US_ASCII));
    return peakResidentKb();
  }

  /** The maximum bounds what is asked for, not what is held: a huge one costs nothing. */
  @Test
  public void aLargeMaximumHoldsOnlyTheBytesThatArrive() throws Exception {
    byte[] snapshot = {1, 2, 3};
    fake.answer("diagnosis", piece(snapshot, 0, 3));
    MessageLogFetcher fetcher = CorvantaInternalApi.createMessageLogFetcher(platform);
    int before = count("diagnosis");
    long start = resetPeakResidentKb();
    byte[] read = fetcher.readSnapshot(6, 0, Long.MAX_VALUE);
    long growth = peakResidentKb() - start;
    assertArrayEquals(snapshot, read);
    assertTrue("peak resident size grew by " + growth + " kB", growth < 128 * 1024);
    assertEquals("{\"args\":{\"offset\":0,\"size\":2147483647,\"snapshotId\":6},"
            + "\"command\":\"message_logging/snapshot/read\"}",
        fake.arguments("diagnosis", before));
    fetcher.releaseCPointer();
  }

  @Test
  public void withoutAContainerEveryNativeGivesItsDefault() {
    CorvantaTavPlatform bare = new CorvantaTavPlatform();
    int before = fake.commands().length;
    assertNull(bare.getCompositeMap());
    bare.setCompositeMap(new CompositeMap(), new Pose(0f, 0f, 0f, 0f, 0f, 0f));
    // No argument is read before the container test.
    bare.setCompositeMap(null, null);
    assertNull(bare.createCustomerLogReceiver());
    assertNull(CorvantaInternalApi.createMessageLogFetcher(bare));
    assertEquals(before, fake.commands().length);
    Expect.thrown(NullPointerException.class, null,
        () -> CorvantaInternalApi.createMessageLogFetcher(null));
  }

  @Test
  public void onAnAgentConnectionTheLogReadersAreNotMadeAndNothingIsSent() {
    try (FakeAgentPeer agent = new FakeAgentPeer(AGENT_HOST)) {
      CorvantaTavPlatform onAgent = new CorvantaTavPlatform();
      onAgent.nativeConnect(AGENT_HOST, agent.port());
      assertNotEquals(0, pointerOf(onAgent));
      assertNull(onAgent.createCustomerLogReceiver());
      assertNull(CorvantaInternalApi.createMessageLogFetcher(onAgent));
      assertEquals(0, agent.requests().length);
      onAgent.releaseCPointer();
      assertFalse(pointerOf(onAgent) != 0);
    }
  }

  static long pointerOf(Object object) {
    try {
      return Expect.pointer(object);
    } catch (ReflectiveOperationException e) {
      throw new AssertionError(e);
    }
  }
}
