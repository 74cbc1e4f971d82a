package nbsdk.jvmtest;

import static nbsdk.jvmtest.PlatformRows.agent;
import static nbsdk.jvmtest.PlatformRows.bytesText;
import static nbsdk.jvmtest.PlatformRows.controller;
import static nbsdk.jvmtest.PlatformRows.equalTo;
import static nbsdk.jvmtest.PlatformRows.silent;
import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;

import com.brenwix.corvanta.exceptions.CxxStdException;
import com.brenwix.corvanta.exceptions.InvalidArgumentException;
import com.brenwix.corvanta.exceptions.ParseInvalidException;
import com.brenwix.corvanta.exceptions.RequestFailException;
import com.brenwix.corvanta.message.DepthCameraFrame;
import com.brenwix.corvanta.robot.CorvcoreShutdownParam;
import com.brenwix.corvanta.robot.DockingStatus;
import com.brenwix.corvanta.robot.HealthInfo;
import com.brenwix.corvanta.robot.LaserPoint;
import com.brenwix.corvanta.robot.LaserScan;
import com.brenwix.corvanta.robot.OperationAuditLevel;
import com.brenwix.corvanta.robot.OperationAuditLog;
import com.brenwix.corvanta.robot.PowerStatus;
import com.brenwix.corvanta.robot.RestartMode;
import com.brenwix.corvanta.robot.SendAndRecvUserDefinedKBusMsgResult;
import com.brenwix.corvanta.robot.SleepMode;
import com.brenwix.corvanta.tav.CorvantaTavPlatform;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import com.brenwix.corvanta.utils.RLEUtil;
import java.util.ArrayList;
import java.util.Base64;
import java.util.Arrays;
import java.util.Collection;
import java.util.HashMap;
import java.util.List;
import java.util.function.Consumer;
import java.util.function.Function;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import nbsdk.jvmtest.PlatformRows.Row;
import nbsdk.probe.NativeLibraries;
import org.junit.Test;
import org.junit.experimental.runners.Enclosed;
import org.junit.runner.RunWith;
import org.junit.runners.Parameterized;
import org.junit.runners.Parameterized.Parameters;

/** The system resource natives against the fake controller and the fake agent. */
@RunWith(Enclosed.class)
public class SystemResourceNativesTest {
  static final String CONTROLLER_HOST = "127.0.0.72";
  static final String AGENT_HOST = "127.0.0.73";

  static final String DONE = "{\"code\":1,\"codestr\":\"done\"}";
  static final String RESOURCE = "{\"battery_percentage\":80,\"board_temperature10\":415,"
      + "\"is_charging\":true,\"dcin_connected\":false,\"on_dock\":false}";
  static final String POWER = "{\"batteryPercentage\":55,\"isCharging\":true,"
      + "\"isDCConnected\":false,\"dockingStatus\":\"on_dock\",\"sleepMode\":\"awake\","
      + "\"powerStage\":\"running\"}";
  static final String DEVICE = "{\"deviceID\":\"D1\",\"modelId\":4,\"modelName\":\"M\","
      + "\"manufacturerId\":2,\"manufacturerName\":\"Brenwix\",\"hardwareVersion\":\"h1\","
      + "\"softwareVersion\":\"s2\"}";
  static final String HEALTH = "{\"hasWarning\":true,\"hasError\":false,\"hasFatal\":true,"
      + "\"baseError\":[{\"id\":3,\"errorCode\":17,\"level\":1,\"component\":2,"
      + "\"componentErrorCode\":65535,\"message\":\"b\u00fcmper\",\"componentErrorType\":6,"
      + "\"componentErrorDeviceId\":7}],\"hasLidarDisconnected\":true,\"hasTavDisconnected\":false}";
  static final String AUDIT = "[{\"timestamp\":5,\"peer_ip\":\"127.0.0.1\",\"level\":2,"
      + "\"source\":\"app\",\"content\":\"moved\",\"timestampstr\":\"t5\"}]";
  static final String NETWORK = "{\"networkstatus\":{\"ssid\":\"lab\",\"mode\":\"station\"}}";
  static final String PARAMETER = "{\"param\":\"base.max_speed\"}";
  static final String SET_PARAMETER = "{\"param\":\"base.max_speed\",\"value\":\"0.5\"}";
  static final String SHUTDOWN = "{\"corvcore_shutdown_param\":{\"restartTimeIntervalMinute\":15}}";

  static String laserScan() {
    ByteBuffer records = ByteBuffer.allocate(24).order(ByteOrder.LITTLE_ENDIAN);
    records.putFloat(2.5f).putFloat(0.5f).put((byte) 1).put(new byte[3]);
    records.putFloat(0f).putFloat(1f).put((byte) 0).put(new byte[3]);
    return "{\"x\":1.5,\"y\":-0.5,\"yaw\":0.25,\"timestamp\":7,\"laser_points\":\""
        + bytesText(records.array()) + "\"}";
  }

  /** Many points: a local reference kept per point would overflow the checked frame. */
  static String manyPoints(int count) {
    ByteBuffer records = ByteBuffer.allocate(12 * count).order(ByteOrder.LITTLE_ENDIAN);
    for (int i = 0; i < count; i++) {
      records.putFloat(i).putFloat(0.5f).put((byte) 1).put(new byte[3]);
    }
    return "{\"x\":0.0,\"y\":0.0,\"yaw\":0.0,\"timestamp\":7,\"laser_points\":\""
        + bytesText(records.array()) + "\"}";
  }

  static String manyErrors(int count) {
    StringBuilder text = new StringBuilder(
        "{\"hasWarning\":false,\"hasError\":true,\"hasFatal\":false,\"baseError\":[");
    for (int i = 0; i < count; i++) {
      if (i > 0) text.append(',');
      text.append("{\"id\":").append(i).append(",\"errorCode\":1,\"level\":1,\"component\":1,")
          .append("\"componentErrorCode\":1,\"message\":\"m").append(i).append("\"}");
    }
    return text.append("]}").toString();
  }

  static String kbusReply() {
    return "{\"result\":3,\"payload\":\"" + bytesText(new byte[] {1, 2}) + "\"}";
  }

  /** The request's "payload" member holds the bytes. */
  static Consumer<String> sentPayload(byte[] expected) {
    return sent -> {
      Matcher payload = Pattern.compile("\"payload\":\"([^\"]*)\"").matcher(sent);
      assertTrue(sent, payload.find());
      byte[] coded = Base64.getDecoder().decode(payload.group(1));
      assertArrayEquals(expected, coded.length == 0 ? coded : RLEUtil.decode(coded));
    };
  }

  static final Consumer<Object> ANYTHING = value -> {};
  static final Consumer<Object> IS_NULL = value -> assertNull(value);

  static final Consumer<Object> POWER_STATUS = value -> {
    PowerStatus status = (PowerStatus) value;
    assertFalse(status.isDCConnected());
    assertEquals(DockingStatus.OnDock, status.getDockingStatus());
    assertTrue(status.isCharging());
    assertEquals(55, status.getBatteryPercentage());
    assertEquals(SleepMode.Awake, status.getSleepMode());
  };

  static final Consumer<Object> HEALTH_INFO = value -> {
    HealthInfo health = (HealthInfo) value;
    assertTrue(health.hasWarning());
    assertFalse(health.hasError());
    assertTrue(health.hasFatal());
    assertEquals(1, health.getErrors().size());
    HealthInfo.BaseError error = health.getErrors().get(0);
    assertEquals(3, error.getId());
    assertEquals(17, error.getErrorCode());
    assertEquals(1, error.getLevel());
    assertEquals(2, error.getComponent());
    // Unsigned 16 bits, widened.
    assertEquals(65535, error.getComponentErrorCode());
    assertEquals("b\u00fcmper", error.getMessage());
    assertEquals(6, error.getComponentErrorType());
    assertEquals(7, error.getComponentErrorDeviceId());
    assertEquals(Boolean.TRUE, health.getHasLidarDisconnected());
    assertEquals(Boolean.FALSE, health.getHasTavDisconnected());
    assertNull(health.getHasSystemEmergencyStop());
    assertNull(health.getHasDepthCameraDisconnected());
  };

  static final Consumer<Object> LASER_SCAN = value -> {
    LaserScan scan = (LaserScan) value;
    assertEquals(1.5f, scan.getPose().getX(), 0f);
    assertEquals(-0.5f, scan.getPose().getY(), 0f);
    assertEquals(0.25f, scan.getPose().getYaw(), 0f);
    assertEquals(2, scan.getLaserPoints().size());
    LaserPoint first = scan.getLaserPoints().get(0);
    assertEquals(2.5f, first.getDistance(), 0f);
    assertEquals(0.5f, first.getAngle(), 0f);
    assertTrue(first.isValid());
    assertFalse(scan.getLaserPoints().get(1).isValid());
  };

  static final Consumer<Object> KBUS_RESULT = value -> {
    SendAndRecvUserDefinedKBusMsgResult result = (SendAndRecvUserDefinedKBusMsgResult) value;
    assertEquals(3, result.getRetCode());
    assertArrayEquals(new byte[] {1, 2}, result.getRecvData());
  };

  static final Consumer<Object> NETWORK_STATUS = value -> {
    HashMap<String, String> expected = new HashMap<>();
    expected.put("ssid", "lab");
    expected.put("mode", "station");
    assertEquals(expected, value);
  };

  static final Consumer<Object> AUDIT_LOGS = value -> {
    @SuppressWarnings("unchecked")
    ArrayList<OperationAuditLog> logs = (ArrayList<OperationAuditLog>) value;
    assertEquals(1, logs.size());
    assertEquals(5, logs.get(0).getTimestamp());
    assertEquals(OperationAuditLevel.OperationAuditLevelMinor, logs.get(0).getOperationAuditLevel());
    assertEquals("moved", logs.get(0).getContent());
  };

  static Function<CorvantaTavPlatform, Object> run(Consumer<CorvantaTavPlatform> call) {
    return p -> {
      call.accept(p);
      return null;
    };
  }

  static CorvcoreShutdownParam shutdownParam() {
    CorvcoreShutdownParam param = new CorvcoreShutdownParam();
    param.setRestartTimeIntervalMinute(15);
    return param;
  }

  static HashMap<String, String> options(String... pairs) {
    HashMap<String, String> options = new HashMap<>();
    for (int i = 0; i < pairs.length; i += 2) options.put(pairs[i], pairs[i + 1]);
    return options;
  }

  static List<Row> rows() {
    final String sr = "/corvanta/systemresource/";
    List<Row> rows = new ArrayList<>(Arrays.asList(
        controller("getBatteryPercentage", CorvantaTavPlatform::getBatteryPercentage,
            "getsystemresource", "null", RESOURCE, equalTo(80)),
        controller("getBatteryIsCharging", CorvantaTavPlatform::getBatteryIsCharging,
            "getsystemresource", "null", RESOURCE, equalTo(true)),
        controller("getDCIsConnected", CorvantaTavPlatform::getDCIsConnected, "getsystemresource",
            "null", RESOURCE, equalTo(false)),
        controller("getPowerStatus", CorvantaTavPlatform::getPowerStatus, "getpowerstatus", "null",
            POWER, POWER_STATUS),
        controller("getPowerStatus_unknownNames", CorvantaTavPlatform::getPowerStatus,
            "getpowerstatus", "null",
            "{\"batteryPercentage\":-1,\"isCharging\":false,\"isDCConnected\":true,"
                + "\"dockingStatus\":\"nowhere\",\"sleepMode\":\"asleep\"}",
            value -> {
              PowerStatus status = (PowerStatus) value;
              assertTrue(status.isDCConnected());
              assertEquals(DockingStatus.Unknown, status.getDockingStatus());
              assertEquals(-1, status.getBatteryPercentage());
              assertEquals(SleepMode.Asleep, status.getSleepMode());
            }),
        controller("wakeUp", run(CorvantaTavPlatform::wakeUp), "wakeup", "null", DONE, ANYTHING),
        controller("getDeviceId", CorvantaTavPlatform::getDeviceId, "getdeviceinfo", "null",
            DEVICE, equalTo("D1")),
        controller("getManufacturerId", CorvantaTavPlatform::getManufacturerId, "getdeviceinfo",
            "null", DEVICE, equalTo(2)),
        controller("getManufacturerName", CorvantaTavPlatform::getManufacturerName,
            "getdeviceinfo", "null", DEVICE, equalTo("Brenwix")),
        controller("getModelId", CorvantaTavPlatform::getModelId, "getdeviceinfo", "null", DEVICE,
            equalTo(4)),
        controller("getModelName", CorvantaTavPlatform::getModelName, "getdeviceinfo", "null",
            DEVICE, equalTo("M")),
        controller("getHardwareVersion", CorvantaTavPlatform::getHardwareVersion, "getdeviceinfo",
            "null", DEVICE, equalTo("h1")),
        controller("getSoftwareVersion", CorvantaTavPlatform::getSoftwareVersion, "getdeviceinfo",
            "null", DEVICE, equalTo("s2")),
        controller("getRobotHealth", CorvantaTavPlatform::getRobotHealth, "getrobothealth", "null",
            HEALTH, HEALTH_INFO),
        controller("clearRobotHealth", run(p -> p.clearRobotHealth(-3)), "clearrobothealth", "-3",
            DONE, ANYTHING),
        controller("restartModule", run(p -> p.restartModule(RestartMode.HARD)), "restartmodule",
            "{\"restartMode\":1}", DONE, ANYTHING),
        controller("shutdownCorvcore", p -> p.shutdownCorvcore(shutdownParam()),
            "shutdowncorvcore", SHUTDOWN, DONE, equalTo(true)),
        controller("setSystemParameter", run(p -> p.setSystemParameter("base.max_speed", "0.5")),
            "setsystemparameter", SET_PARAMETER, DONE, ANYTHING),
        controller("getSystemParameter", p -> p.getSystemParameter("base.max_speed"),
            "getsystemparameter", PARAMETER, "\"0.5\"", equalTo("0.5")),
        controller("updateBinaryConfig", p -> p.updateBinaryConfig("{\"a\":1} // the limit"),
            "updatebinaryconfig", "{\"config_to_update\":{\"a\":1}}", DONE, equalTo(true)),
        controller("getLaserScan", CorvantaTavPlatform::getLaserScan, "getlaserscan", "null",
            laserScan(), LASER_SCAN),
        controller("getLaserScan_many", CorvantaTavPlatform::getLaserScan, "getlaserscan", "null",
            manyPoints(300), value -> {
              LaserScan scan = (LaserScan) value;
              assertEquals(300, scan.getLaserPoints().size());
              assertEquals(299f, scan.getLaserPoints().get(299).getDistance(), 0f);
            }),
        controller("getRobotHealth_manyErrors", CorvantaTavPlatform::getRobotHealth,
            "getrobothealth", "null", manyErrors(300), value -> {
              HealthInfo health = (HealthInfo) value;
              assertEquals(300, health.getErrors().size());
              assertEquals("m299", health.getErrors().get(299).getMessage());
              // Defaults of the fields the robot left out.
              assertEquals(-1, health.getErrors().get(0).getComponentErrorType());
              assertNull(health.getHasLidarDisconnected());
            }),
        controller("getOperationAuditLogs", CorvantaTavPlatform::getOperationAuditLogs,
            "getoperationauditlogs", "null", AUDIT, AUDIT_LOGS),
        controller("sendAndRecvUserDefinedKBUSMessage",
            p -> p.sendAndRecvUserDefinedKBUSMessage(new byte[] {9, 8, 7}),
            "sendandrecvuserdefinedkbusmessage", null, kbusReply(), KBUS_RESULT)
            .withSent(sentPayload(new byte[] {9, 8, 7})),
        // A null array is an empty message, which both platforms refuse before sending it.
        silent("sendAndRecvUserDefinedKBUSMessage_null", true, p
            -> Expect.thrown(InvalidArgumentException.class, "Invalid Argument.",
                () -> p.sendAndRecvUserDefinedKBUSMessage(null)),
            ANYTHING),
        controller("configureNetwork", p -> p.configureNetwork(1, options("ssid", "lab", "channel", "6")),
            "confignetwork", "{\"networkmode\":1,\"option\":{\"channel\":\"6\",\"ssid\":\"lab\"}}",
            DONE, equalTo(true)),
        controller("getNetworkStatus", CorvantaTavPlatform::getNetworkStatus, "getnetworkstatus",
            "null", NETWORK, NETWORK_STATUS),
        controller("getNetworkStatus_empty", CorvantaTavPlatform::getNetworkStatus,
            "getnetworkstatus", "null", "{\"networkstatus\":{}}", equalTo(new HashMap<>())),
        // The frame reaches the controller platform, which refuses an empty one.
        silent("publishDepthCamFrame_empty", true, p
            -> Expect.thrown(InvalidArgumentException.class, "Invalid Argument.",
                () -> p.publishDepthCamFrame(1, new DepthCameraFrame())),
            ANYTHING),

        agent("getBatteryPercentage", CorvantaTavPlatform::getBatteryPercentage,
            "GET " + sr + "batterypercentage", "", "80", equalTo(80)),
        agent("getBatteryIsCharging", CorvantaTavPlatform::getBatteryIsCharging,
            "GET " + sr + "charging", "", "true", equalTo(true)),
        agent("getBatteryIsCharging_notFound", p
            -> Expect.thrown(RequestFailException.class, "Request Failed",
                p::getBatteryIsCharging),
            "GET " + sr + "charging", "", 404, "{}", ANYTHING),
        agent("getDCIsConnected", CorvantaTavPlatform::getDCIsConnected, "GET " + sr + "dc", "",
            "true", equalTo(true)),
        agent("getPowerStatus", CorvantaTavPlatform::getPowerStatus, "GET " + sr + "powerstatus",
            "", POWER, POWER_STATUS),
        agent("wakeUp", run(CorvantaTavPlatform::wakeUp), "POST " + sr + "wakeup", "", "{}",
            ANYTHING),
        agent("getDeviceId", CorvantaTavPlatform::getDeviceId, "GET " + sr + "deviceinfo", "",
            DEVICE, equalTo("D1")),
        agent("getModelId", CorvantaTavPlatform::getModelId, "GET " + sr + "deviceinfo", "",
            DEVICE, equalTo(4)),
        agent("getSoftwareVersion", CorvantaTavPlatform::getSoftwareVersion,
            "GET " + sr + "deviceinfo", "", DEVICE, equalTo("s2")),
        agent("getRobotHealth", CorvantaTavPlatform::getRobotHealth,
            "GET " + sr + "getrobothealth", "", HEALTH, HEALTH_INFO),
        agent("clearRobotHealth", run(p -> p.clearRobotHealth(-3)),
            "POST " + sr + "clearrobothealth", "-3", "{}", ANYTHING),
        agent("restartModule", run(p -> p.restartModule(RestartMode.SOFT)),
            "POST " + sr + "restartmodule", "{\"restartMode\":0}", "true", ANYTHING),
        agent("shutdownCorvcore", p -> p.shutdownCorvcore(shutdownParam()),
            "POST /corvanta/corvcore/shutdowncorvcore", SHUTDOWN, "true", equalTo(true)),
        agent("setSystemParameter", run(p -> p.setSystemParameter("base.max_speed", "0.5")),
            "POST " + sr + "systemparameter", SET_PARAMETER, "true", ANYTHING),
        agent("getSystemParameter", p -> p.getSystemParameter("base.max_speed"),
            "GET " + sr + "systemparameter", PARAMETER, "\"0.5\"", equalTo("0.5")),
        agent("updateBinaryConfig", p -> p.updateBinaryConfig("{\"a\":[1,2]}"),
            "POST " + sr + "updatebinaryconfig", "{\"config_to_update\":{\"a\":[1,2]}}", "true",
            equalTo(true)),
        agent("getLaserScan", CorvantaTavPlatform::getLaserScan, "GET " + sr + "laserscan", "",
            laserScan(), LASER_SCAN),
        agent("sendAndRecvUserDefinedKBUSMessage",
            p -> p.sendAndRecvUserDefinedKBUSMessage(new byte[] {9, 8, 7}),
            "GET " + sr + "sendandrecvuserdefinedkbusmessage", null, kbusReply(), KBUS_RESULT)
            .withSent(sentPayload(new byte[] {9, 8, 7})),
        silent("sendAndRecvUserDefinedKBUSMessage_null", false, p
            -> Expect.thrown(InvalidArgumentException.class, "Invalid Argument.",
                () -> p.sendAndRecvUserDefinedKBUSMessage(null)),
            ANYTHING),
        agent("configureNetwork_noOptions", p -> p.configureNetwork(0, options()),
            "POST " + sr + "confignetwork", "{\"networkmode\":0,\"option\":null}", "true",
            equalTo(true)),
        agent("getNetworkStatus", CorvantaTavPlatform::getNetworkStatus,
            "GET " + sr + "getnetworkstatus", "", NETWORK, NETWORK_STATUS),
        // Controller-only natives on the agent: no request.
        silent("getOperationAuditLogs_isEmpty", false, CorvantaTavPlatform::getOperationAuditLogs,
            value -> assertEquals(new ArrayList<>(), value)),
        silent("publishDepthCamFrame_doesNothing", false,
            run(p -> p.publishDepthCamFrame(1, new DepthCameraFrame())), ANYTHING)));

    HashMap<String, String> nullKey = options("ssid", "lab");
    nullKey.put(null, "x");
    HashMap<String, String> nullValue = options("ssid", "lab");
    nullValue.put("channel", null);
    HashMap<String, String> numberValue = optionsWithANumber();
    for (boolean c : new boolean[] {true, false}) {
      rows.addAll(Arrays.asList(
          silent("configureNetwork_mode5", c, p -> p.configureNetwork(5, options()),
              equalTo(false)),
          silent("configureNetwork_modeMinus1", c, p -> p.configureNetwork(-1, options()),
              equalTo(false)),
          silent("updateBinaryConfig_notJson", c, p -> {
            Throwable t = Expect.thrown(ParseInvalidException.class, null,
                () -> p.updateBinaryConfig("{"));
            assertTrue(t.getMessage(),
                t.getMessage().startsWith("failed to parse string of json config: "));
            assertTrue(t.getMessage().length() > "failed to parse string of json config: ".length());
            return null;
          }, ANYTHING),
          npe("restartModule", c, "mode", p -> p.restartModule(null)),
          npe("shutdownCorvcore", c, "param", p -> p.shutdownCorvcore(null)),
          npe("setSystemParameter_name", c, "name", p -> p.setSystemParameter(null, "1")),
          npe("setSystemParameter_value", c, "value", p -> p.setSystemParameter("a", null)),
          npe("getSystemParameter", c, "name", p -> p.getSystemParameter(null)),
          npe("updateBinaryConfig", c, "config", p -> p.updateBinaryConfig(null)),
          npe("publishDepthCamFrame", c, "frame", p -> p.publishDepthCamFrame(1, null)),
          npe("configureNetwork_map", c, "options", p -> p.configureNetwork(1, null)),
          npe("configureNetwork_key", c, "network option key", p -> p.configureNetwork(1, nullKey)),
          npe("configureNetwork_value", c, "network option value",
              p -> p.configureNetwork(1, nullValue)),
          silent("configureNetwork_notAString", c, p
              -> Expect.thrown(CxxStdException.class, "a network option is not a java String",
                  () -> p.configureNetwork(1, numberValue)),
              ANYTHING)));
    }
    return rows;
  }

  @SuppressWarnings({"unchecked", "rawtypes"})
  static HashMap<String, String> optionsWithANumber() {
    HashMap raw = new HashMap();
    raw.put("ssid", 5);
    return (HashMap<String, String>) raw;
  }

  static Row npe(String name, boolean onController, String argument,
      Consumer<CorvantaTavPlatform> call) {
    return silent(name + "_null", onController, p
        -> Expect.thrown(NullPointerException.class, argument + " is null", () -> call.accept(p)),
        ANYTHING);
  }

  @RunWith(Parameterized.class)
  public static class Requests extends PlatformRows.Table {
    @Parameters(name = "{0}")
    public static Collection<Object[]> cases() {
      return table(CONTROLLER_HOST, AGENT_HOST, rows());
    }
  }

  /** Without a container: -1, false or null, and nothing is read or sent. */
  public static class Defaults {
    @Test
    public void aFreshObjectGivesTheDefaults() {
      NativeLibraries.loadProbe();
      CorvantaTavPlatform p = new CorvantaTavPlatform();
      assertEquals(-1, p.getBatteryPercentage());
      assertFalse(p.getBatteryIsCharging());
      assertFalse(p.getDCIsConnected());
      assertNull(p.getPowerStatus());
      p.wakeUp();
      assertNull(p.getDeviceId());
      assertEquals(-1, p.getManufacturerId());
      assertNull(p.getManufacturerName());
      assertEquals(-1, p.getModelId());
      assertNull(p.getModelName());
      assertNull(p.getHardwareVersion());
      assertNull(p.getSoftwareVersion());
      assertNull(p.getRobotHealth());
      p.clearRobotHealth(1);
      p.restartModule(null);
      assertFalse(p.shutdownCorvcore(null));
      p.setSystemParameter(null, null);
      assertNull(p.getSystemParameter(null));
      assertFalse(p.updateBinaryConfig("{"));
      assertNull(p.getLaserScan());
      p.publishDepthCamFrame(1, null);
      assertNull(p.getOperationAuditLogs());
      assertNull(p.sendAndRecvUserDefinedKBUSMessage(new byte[] {1}));
      assertFalse(p.configureNetwork(1, null));
      assertNull(p.getNetworkStatus());
    }
  }
}
