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
import com.brenwix.corvanta.exceptions.InvalidArgumentException;
import com.brenwix.corvanta.internal.SysLogsFetchArg;
import com.brenwix.corvanta.log.LogData;
import com.brenwix.corvanta.log.LogLevel;
import com.brenwix.corvanta.log.customer.CustomerLogReceiver;
import com.brenwix.corvanta.log.customer.CustomerLogReceiverInitArg;
import com.brenwix.corvanta.log.customer.CustomerLogReceiverLastRecvStatus;
import com.brenwix.corvanta.log.customer.ReadResult;
import com.brenwix.corvanta.log.customer.ResultCode;
import com.brenwix.corvanta.log.customer.ServerStatus;
import com.brenwix.corvanta.message.SeqNumRange;
import com.brenwix.corvanta.utils.StdPair;
import java.io.ByteArrayOutputStream;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.TreeMap;
import nbsdk.probe.LogProbe;
import nbsdk.probe.NativeLibraries;
import org.junit.AfterClass;
import org.junit.BeforeClass;
import org.junit.Test;

/**
 * The natives of CustomerLogReceiver and MessageLogFetcher over a controller platform connected to
 * the probe's fake controller, and the log value conversions read back from Java.
 */
public class LogNativesTest {
  @BeforeClass
  public static void start() {
    NativeLibraries.loadProbe();
    LogProbe.start();
  }

  @AfterClass
  public static void stop() {
    LogProbe.stop();
  }

  static CustomerLogReceiver receiver() {
    CustomerLogReceiver receiver = (CustomerLogReceiver) LogProbe.newReceiver();
    assertNotNull(receiver);
    return receiver;
  }

  static MessageLogFetcher fetcher() {
    MessageLogFetcher fetcher = (MessageLogFetcher) LogProbe.newFetcher();
    assertNotNull(fetcher);
    return fetcher;
  }

  static ArrayList<String> texts(ReadResult result) {
    ArrayList<String> texts = new ArrayList<>();
    for (LogData record : result.getLogs()) texts.add(record.getStringOfLog());
    return texts;
  }

  static String lastRequest() {
    String[] requests = LogProbe.requests();
    return requests[requests.length - 1];
  }

  static CustomerLogReceiverInitArg resumeAt(String uuid, long seq) {
    CustomerLogReceiverLastRecvStatus status = new CustomerLogReceiverLastRecvStatus();
    status.setServiceUuid(uuid);
    status.setLastReceivedSeqNum(seq);
    CustomerLogReceiverInitArg arg = new CustomerLogReceiverInitArg();
    arg.setLastRecvStatus(status);
    return arg;
  }

  @Test
  public void withoutAContainerTheReceiverNativesDoNothing() {
    CustomerLogReceiver bare = new CustomerLogReceiver();
    assertFalse(bare.isInitialized());
    assertNull(bare.getLastRecvStatus());
    assertNull(bare.init(resumeAt("svc-1", 1)));
    assertNull(bare.queryServerStatus());
    assertNull(bare.recvLogs(5));
    bare.setNextReadStartSeqNum(3);
    bare.resetNextReadStartSeqNum();
    bare.releaseCPointer();
  }

  @Test
  public void theServerStatusComesAsAPairWithItsCode() {
    CustomerLogReceiver receiver = receiver();
    StdPair<ResultCode, ServerStatus> pair = receiver.queryServerStatus();
    assertSame(ResultCode.Ok, pair.first);
    assertEquals("svc-1", pair.second.getServiceUuid());
    assertEquals(10, pair.second.getLatestSeqNum());
    assertEquals(1, pair.second.getSeqNumRange().getFirst());
    assertEquals(10, pair.second.getSeqNumRange().getLast());
    receiver.releaseCPointer();
  }

  @Test
  public void logsAreReceivedInOrderOverSeveralReads() throws Exception {
    CustomerLogReceiver receiver = receiver();
    assertFalse(receiver.isInitialized());
    assertSame(ResultCode.Ok, receiver.init(resumeAt("svc-1", 4)));
    assertTrue(receiver.isInitialized());
    assertEquals(4, receiver.getLastRecvStatus().getLastReceivedSeqNum());
    assertEquals("svc-1", receiver.getLastRecvStatus().getServiceUuid());

    StdPair<ResultCode, ReadResult> first = receiver.recvLogs(3);
    assertSame(ResultCode.Ok, first.first);
    assertEquals(Arrays.asList("record 5", "record 6", "record 7"), texts(first.second));
    assertEquals(5, first.second.getSeqNumRange().getFirst());
    assertEquals(7, first.second.getSeqNumRange().getLast());
    assertEquals("svc-1", first.second.getServerStatus().getServiceUuid());
    LogData record = first.second.getLogs().get(0);
    assertSame(LogLevel.Info, record.getLogLevel());
    assertFalse(record.getIsJsonLog());
    assertEquals("nb.log.customer", record.getLogSource());
    assertEquals(7, receiver.getLastRecvStatus().getLastReceivedSeqNum());

    StdPair<ResultCode, ReadResult> second = receiver.recvLogs(5);
    assertEquals(Arrays.asList("record 8", "record 9", "record 10"), texts(second.second));
    assertEquals(10, receiver.getLastRecvStatus().getLastReceivedSeqNum());
    assertTrue(lastRequest(), lastRequest().contains("\"startSeqNum\":\"8\""));

    // Nothing left: an empty list and the range (-1, -1).
    StdPair<ResultCode, ReadResult> none = receiver.recvLogs(5);
    assertSame(ResultCode.Ok, none.first);
    assertEquals(0, none.second.getLogs().size());
    assertEquals(-1, none.second.getSeqNumRange().getFirst());
    receiver.releaseCPointer();
    assertEquals(0, Expect.pointer(receiver));
    assertNull(receiver.recvLogs(1));
    assertFalse(receiver.isInitialized());
    receiver.releaseCPointer();
  }

  @Test
  public void anExplicitStartIsUsedOnceAndAJsonRecordKeepsItsForm() {
    CustomerLogReceiver receiver = receiver();
    receiver.setNextReadStartSeqNum(3);
    StdPair<ResultCode, ReadResult> read = receiver.recvLogs(1);
    LogData json = read.second.getLogs().get(0);
    assertTrue(json.getIsJsonLog());
    assertSame(LogLevel.Error, json.getLogLevel());
    assertEquals("{\"seq\":3,\"what\":\"json record\"}", json.getStringOfLog());
    // The next read goes on after the last received record.
    assertEquals(Arrays.asList("record 4", "record 5"), texts(receiver.recvLogs(2).second));
    receiver.setNextReadStartSeqNum(9);
    receiver.resetNextReadStartSeqNum();
    assertEquals(Arrays.asList("record 6"), texts(receiver.recvLogs(1).second));
    receiver.releaseCPointer();
  }

  @Test
  public void aNegativeCountReadsWithACountOfZero() {
    CustomerLogReceiver receiver = receiver();
    StdPair<ResultCode, ReadResult> read = receiver.recvLogs(-5);
    assertSame(ResultCode.Ok, read.first);
    assertEquals(0, read.second.getLogs().size());
    assertTrue(lastRequest(), lastRequest().contains("\"maxCntToRead\":0"));
    receiver.releaseCPointer();
  }

  @Test
  public void initWithAnotherServiceLeavesThePositionAlone() {
    CustomerLogReceiver receiver = receiver();
    assertSame(ResultCode.Ok, receiver.init(resumeAt("svc-old", 6)));
    assertEquals(-1, receiver.getLastRecvStatus().getLastReceivedSeqNum());
    assertSame(ResultCode.Ok, receiver.init(null));
    receiver.releaseCPointer();
  }

  @Test
  public void withoutAContainerTheFetcherNativesGiveTheirDefaults() {
    MessageLogFetcher bare = new MessageLogFetcher();
    assertEquals(-1, bare.updateSnapshot());
    assertEquals(-1, bare.getSnapshotSize(4));
    assertNull(bare.readSnapshot(4, 0, 10));
    bare.releaseSnapshot(4);
    bare.releaseCPointer();
  }

  @Test
  public void aSnapshotIsReadInPieces() throws Exception {
    MessageLogFetcher fetcher = fetcher();
    int id = fetcher.updateSnapshot();
    assertEquals(4, id);
    long size = fetcher.getSnapshotSize(id);
    assertEquals(1000, size);
    ByteArrayOutputStream all = new ByteArrayOutputStream();
    for (long offset = 0; offset < size; offset += 300) {
      byte[] piece = fetcher.readSnapshot(id, offset, 300);
      assertEquals(Math.min(300, size - offset), piece.length);
      all.write(piece);
    }
    byte[] expected = new byte[1000];
    for (int i = 0; i < expected.length; ++i) expected[i] = (byte) (i * 7);
    assertArrayEquals(expected, all.toByteArray());
    // Past the end: an empty array, not null.
    assertArrayEquals(new byte[0], fetcher.readSnapshot(id, 1000, 16));
    fetcher.releaseSnapshot(id);
    assertEquals("message_logging/snapshot/release {\"snapshotId\":4}", lastRequest());
    fetcher.releaseCPointer();
    assertEquals(0, Expect.pointer(fetcher));
    assertEquals(-1, fetcher.updateSnapshot());
  }

  @Test
  public void aSizeAbove2GiBIsAPositiveLong() {
    MessageLogFetcher fetcher = fetcher();
    assertEquals(3000000000L, fetcher.getSnapshotSize(5));
    fetcher.releaseCPointer();
  }

  @Test
  public void readArgumentsOutOfRangeAreRefusedWithoutARequest() {
    MessageLogFetcher fetcher = fetcher();
    int before = LogProbe.requests().length;
    for (long[] bad : new long[][] {{0, 0}, {-1, 10}, {4294967296L, 10}, {0, -3}}) {
      Expect.thrown(InvalidArgumentException.class, "Invalid Argument.",
                    () -> fetcher.readSnapshot(4, bad[0], bad[1]));
    }
    assertEquals(before, LogProbe.requests().length);
    // The largest offset is still asked for.
    assertArrayEquals(new byte[0], fetcher.readSnapshot(4, 4294967295L, 8));
    fetcher.releaseCPointer();
  }

  @Test
  public void aServiceErrorBecomesAJavaException() {
    MessageLogFetcher fetcher = fetcher();
    Throwable thrown = Expect.thrown(CxxStdException.class, null, () -> fetcher.readSnapshot(9, 0, 8));
    assertTrue(thrown.getMessage(), thrown.getMessage().contains("no snapshot 9"));
    Expect.thrown(CxxStdException.class, null, () -> fetcher.getSnapshotSize(9));
    fetcher.releaseCPointer();
  }

  static LogData record(String source, LogLevel level, boolean json, String text) {
    LogData record = new LogData();
    record.setLogSource(source);
    record.setLogLevel(level);
    record.setStringOfLog(json, text);
    return record;
  }

  @Test
  public void aJavaReadResultReadsBack() {
    ServerStatus status = new ServerStatus();
    status.setServiceUuid("svc-9");
    status.setLatestSeqNum(7);
    status.setSeqNumRange(new SeqNumRange(3, 7));
    ReadResult result = new ReadResult();
    result.setServerStatus(status);
    result.setSeqNumRange(new SeqNumRange(5, 6));
    result.setLogs(new ArrayList<>(Arrays.asList(
        record("a", LogLevel.Warn, false, "plain"), null,
        record("b", LogLevel.Fatal, true, "{ \"k\" : [1, 2] }"), record("c", null, false, null))));
    assertEquals("svc-9 7 3..7 | 5..6 | a 2 text plain; null; b 4 json {\"k\":[1,2]}; c 4 text ;",
                 LogProbe.describeReadResult(result));

    // Missing pieces read as the defaults.
    assertEquals(" -1 -1..-1 | -1..-1 |", LogProbe.describeReadResult(new ReadResult()));
    assertEquals(" -1 -1..-1 | -1..-1 |", LogProbe.describeReadResult(null));
    ReadResult linked = new ReadResult();
    linked.setServerStatus(status);
    assertEquals("svc-9 7 3..7 | -1..-1 |", LogProbe.describeReadResult(linked));
  }

  @Test
  public void aJsonRecordWhoseTextIsNoJsonFails() {
    ReadResult result = new ReadResult();
    result.setLogs(new ArrayList<>(Arrays.asList(record("a", LogLevel.Info, true, "{not json"))));
    Throwable thrown = Expect.thrown(CxxStdException.class, null, () -> LogProbe.describeReadResult(result));
    assertTrue(thrown.getMessage(),
               thrown.getMessage().startsWith("LogData::setJsonLogByStringOfJson(), parse failed: "));
  }

  @Test
  public void fetchArgumentsConvertBothWays() {
    SysLogsFetchArg arg = (SysLogsFetchArg) LogProbe.fetchArgToJava("http://h:1", -7, new String[] {"b", "2", "a", "1"});
    assertEquals("http://h:1", arg.getDeviceHost());
    assertEquals(-7, arg.getTimeoutMS());
    assertTrue(arg.getReqParams() instanceof TreeMap);
    assertEquals("a", ((TreeMap<String, String>) arg.getReqParams()).firstKey());
    assertEquals("\"http://h:1\" -7 a=1 b=2", LogProbe.describeFetchArg(arg));

    assertEquals("\"\" 300000", LogProbe.describeFetchArg(null));
    SysLogsFetchArg wide = new SysLogsFetchArg();
    wide.setTimeoutMS(4294967297L);
    TreeMap<String, String> params = new TreeMap<>();
    params.put("k", null);
    wide.setReqParams(params);
    assertEquals("\"\" 1 k=", LogProbe.describeFetchArg(wide));
    assertNotEquals(null, arg);
  }

  @Test
  public void levelsAndResultCodesMapByName() {
    LogLevel[] levels = {LogLevel.Debug, LogLevel.Info, LogLevel.Warn, LogLevel.Error, LogLevel.Fatal};
    for (int value = 0; value < 5; ++value) {
      assertSame(levels[value], LogProbe.enumToJava("level", value));
      assertEquals(value, LogProbe.enumFromJava("level", levels[value]));
    }
    assertSame(LogLevel.Fatal, LogProbe.enumToJava("level", 7));
    assertEquals(4, LogProbe.enumFromJava("level", ResultCode.Ok));
    assertEquals(4, LogProbe.enumFromJava("level", null));

    ResultCode[] codes = {ResultCode.Unknown, ResultCode.Ok, ResultCode.Failed,
        ResultCode.ServiceNotFound, ResultCode.ServiceStopping, ResultCode.CommandNotFound};
    for (int value = -1; value < 5; ++value) {
      assertSame(codes[value + 1], LogProbe.enumToJava("code", value));
      assertEquals(value, LogProbe.enumFromJava("code", codes[value + 1]));
    }
    assertSame(ResultCode.Unknown, LogProbe.enumToJava("code", 9));
    assertEquals(-1, LogProbe.enumFromJava("code", LogLevel.Info));
    assertEquals(-1, LogProbe.enumFromJava("code", null));
  }
}
