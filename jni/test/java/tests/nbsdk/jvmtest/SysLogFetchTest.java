package nbsdk.jvmtest;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;

import com.brenwix.corvanta.internal.CorvantaInternalApi;
import com.brenwix.corvanta.internal.SysLogsFetchArg;
import com.brenwix.corvanta.internal.SysLogsFetchResult;
import com.sun.net.httpserver.HttpExchange;
import com.sun.net.httpserver.HttpServer;
import java.io.IOException;
import java.io.OutputStream;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.net.ServerSocket;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.TreeMap;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import nbsdk.probe.NativeLibraries;
import org.junit.After;
import org.junit.BeforeClass;
import org.junit.Test;

/**
 * fetchSysLog of CorvantaInternalApi in libnbsdk.so against an HTTP server in the test. The
 * access value comes from NBSDK_SYSLOG_ACCESS, which ctest sets for this test.
 */
public class SysLogFetchTest {
  static final String PATH = "/service/system/logs/fetch";

  /** What the server saw of one request. */
  static final class Seen {
    final String method;
    final String path;
    final String contentType;
    final String body;

    Seen(HttpExchange exchange, String body) {
      method = exchange.getRequestMethod();
      path = exchange.getRequestURI().getPath();
      contentType = exchange.getRequestHeaders().getFirst("Content-Type");
      this.body = body;
    }
  }

  interface Answer {
    void answer(HttpExchange exchange) throws Exception;
  }

  final List<HttpServer> servers = new ArrayList<>();
  final List<Seen> seen = Collections.synchronizedList(new ArrayList<>());
  final CountDownLatch release = new CountDownLatch(1);

  @BeforeClass
  public static void load() {
    NativeLibraries.loadProduct();
  }

  @After
  public void stop() {
    release.countDown();
    for (HttpServer server : servers) server.stop(0);
  }

  HttpServer serve(String address, Answer answer) throws IOException {
    HttpServer server = HttpServer.create(new InetSocketAddress(InetAddress.getByName(address), 0), 0);
    server.createContext("/", exchange -> {
      try {
        String body = new String(exchange.getRequestBody().readAllBytes(), StandardCharsets.UTF_8);
        seen.add(new Seen(exchange, body));
        answer.answer(exchange);
      } catch (Exception e) {
        exchange.sendResponseHeaders(599, -1);
      } finally {
        exchange.close();
      }
    });
    server.start();
    servers.add(server);
    return server;
  }

  static void reply(HttpExchange exchange, int status, byte[] body) throws IOException {
    exchange.sendResponseHeaders(status, body.length == 0 ? -1 : body.length);
    if (body.length > 0) {
      try (OutputStream out = exchange.getResponseBody()) {
        out.write(body);
      }
    }
  }

  static String base(HttpServer server) {
    return "http://" + server.getAddress().getAddress().getHostAddress() + ":" + server.getAddress().getPort();
  }

  static SysLogsFetchArg arg(String host, TreeMap<String, String> params) {
    SysLogsFetchArg arg = new SysLogsFetchArg();
    arg.setDeviceHost(host);
    arg.setTimeoutMS(10000);
    arg.setReqParams(params);
    return arg;
  }

  @Test
  public void postsTheSortedEscapedFormAndReturnsTheReply() throws Exception {
    byte[] logs = {'l', 'o', 'g', 0, (byte) 0xFF, '\n'};
    HttpServer server = serve("127.0.0.1", exchange -> reply(exchange, 200, logs));
    TreeMap<String, String> params = new TreeMap<>();
    params.put("until", "2026-12-31 15:00");
    params.put("level", "warn&up");
    params.put("sesame", "chosen by the caller");
    SysLogsFetchResult result = CorvantaInternalApi.fetchSysLog(arg(base(server), params));

    assertNotNull(result);
    assertEquals(200, result.getResCode());
    assertArrayEquals(logs, result.getResBody());
    assertEquals("", result.getErrMsg());
    assertEquals(1, seen.size());
    Seen request = seen.get(0);
    assertEquals("POST", request.method);
    assertEquals(PATH, request.path);
    assertEquals("application/x-www-form-urlencoded", request.contentType);
    String access = System.getenv("NBSDK_SYSLOG_ACCESS");
    assertNotNull("ctest sets NBSDK_SYSLOG_ACCESS", access);
    assertEquals("level=warn%26up&sesame=" + access + "&until=2026-12-31%2015%3A00", request.body);
  }

  @Test
  public void aNotFoundReplyIsReturnedWithItsBody() throws Exception {
    HttpServer server = serve("127.0.0.1",
        exchange -> reply(exchange, 404, "no logs here".getBytes(StandardCharsets.UTF_8)));
    SysLogsFetchResult result = CorvantaInternalApi.fetchSysLog(arg(base(server), null));
    assertEquals(404, result.getResCode());
    assertEquals("no logs here", new String(result.getResBody(), StandardCharsets.UTF_8));
    assertEquals("", result.getErrMsg());
  }

  @Test
  public void aReplyWithoutBodyGivesANullBody() throws Exception {
    HttpServer server = serve("127.0.0.1", exchange -> reply(exchange, 204, new byte[0]));
    SysLogsFetchResult result = CorvantaInternalApi.fetchSysLog(arg(base(server), new TreeMap<>()));
    assertEquals(204, result.getResCode());
    assertNull(result.getResBody());
  }

  @Test
  public void anUnreachableHostGivesMinusOneAndTheReason() throws Exception {
    int port;
    try (ServerSocket closed = new ServerSocket(0, 1, InetAddress.getByName("127.0.0.1"))) {
      port = closed.getLocalPort();
    }
    SysLogsFetchResult result = CorvantaInternalApi.fetchSysLog(arg("http://127.0.0.1:" + port, null));
    assertEquals(-1, result.getResCode());
    assertFalse(result.getErrMsg().isEmpty());
    assertNull(result.getResBody());
  }

  @Test
  public void aRedirectToAnotherHostIsRefused() throws Exception {
    HttpServer elsewhere = serve("127.0.0.2", exchange -> reply(exchange, 200, new byte[] {1}));
    HttpServer server = serve("127.0.0.1", exchange -> {
      exchange.getResponseHeaders().add("Location", base(elsewhere) + PATH);
      reply(exchange, 302, new byte[0]);
    });
    SysLogsFetchResult result = CorvantaInternalApi.fetchSysLog(arg(base(server), null));
    assertEquals(302, result.getResCode());
    assertFalse(result.getErrMsg().isEmpty());
    assertEquals(1, seen.size());
    assertEquals(PATH, seen.get(0).path);
  }

  @Test
  public void theTimeOutKeepsItsLow32Bits() throws Exception {
    // 4294967297 ms is 1 ms once cut to 32 bits: the reply held back until
    // the test ends comes too late.
    HttpServer server = serve("127.0.0.1", exchange -> {
      release.await(60, TimeUnit.SECONDS);
      reply(exchange, 200, new byte[] {1});
    });
    SysLogsFetchArg slow = arg(base(server), null);
    slow.setTimeoutMS(4294967297L);
    SysLogsFetchResult result = CorvantaInternalApi.fetchSysLog(slow);
    assertEquals(-1, result.getResCode());
    assertTrue(result.getErrMsg(), result.getErrMsg().toLowerCase().contains("time"));
  }

  @Test
  public void aNullArgumentGivesNull() {
    assertNull(CorvantaInternalApi.fetchSysLog(null));
  }

  @Test
  public void anArgumentWithoutHostFailsWithoutARequest() {
    SysLogsFetchResult result = CorvantaInternalApi.fetchSysLog(new SysLogsFetchArg());
    assertEquals(-1, result.getResCode());
    assertFalse(result.getErrMsg().isEmpty());
  }
}
