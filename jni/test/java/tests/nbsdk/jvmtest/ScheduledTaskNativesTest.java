package nbsdk.jvmtest;

import static nbsdk.jvmtest.PlatformRows.agent;
import static nbsdk.jvmtest.PlatformRows.equalTo;
import static nbsdk.jvmtest.PlatformRows.silent;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNull;

import com.brenwix.corvanta.FirmwareUpdate.FirmwareUpdateInfo;
import com.brenwix.corvanta.FirmwareUpdate.FirmwareUpdateProgress;
import com.brenwix.corvanta.exceptions.RequestFailException;
import com.brenwix.corvanta.robot.ScheduledTask;
import com.brenwix.corvanta.tav.CorvantaTavPlatform;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collection;
import java.util.List;
import java.util.Vector;
import java.util.function.Consumer;
import java.util.function.Function;
import nbsdk.jvmtest.PlatformRows.Row;
import nbsdk.probe.NativeLibraries;
import org.junit.Test;
import org.junit.experimental.runners.Enclosed;
import org.junit.runner.RunWith;
import org.junit.runners.Parameterized;
import org.junit.runners.Parameterized.Parameters;

/**
 * The scheduled task and firmware update natives: against the fake agent, and on a controller
 * connection, where they give their defaults without a request.
 */
@RunWith(Enclosed.class)
public class ScheduledTaskNativesTest {
  static final String AGENT_HOST = "127.0.0.74";
  static final String CONTROLLER_HOST = "127.0.0.75";

  static final String TASKS = "/corvanta/api/device/0000/scheduled-tasks";
  static final String FIRMWARE = "/corvanta/api/device/0000/firmware/";
  static final String TASK = "{\"id\":12,\"startDate\":\"2027-03-04T05:06:00Z\",\"enabled\":true,"
      + "\"repeat\":31,\"task\":\"sweep\",\"maxWorkMinute\":45}";
  /** The task as the agent sees it: compact, keys sorted. */
  static final String TASK_BODY = "{\"enabled\":true,\"id\":12,\"maxWorkMinute\":45,\"repeat\":31,"
      + "\"startDate\":\"2027-03-04T05:06:00Z\",\"task\":\"sweep\"}";
  static final String STORED = "{\"id\":12,\"startDate\":\"2028-01-02T03:04:59Z\","
      + "\"enabled\":false,\"repeat\":0,\"task\":\"m\u00f6p\",\"maxWorkMinute\":5}";

  static ScheduledTask task() {
    return new ScheduledTask(12, "sweep", 31, true, 45, 2027, 3, 4, 5, 6);
  }

  static Consumer<Object> isTask(int id, String text, int repeat, boolean enabled, int minutes,
      int year, int month, int day, int hour, int minute) {
    return value -> {
      ScheduledTask t = (ScheduledTask) value;
      assertEquals(id, t.getTaskId());
      assertEquals(text, t.getTask());
      assertEquals(repeat, t.getWeekRepeat());
      assertEquals(enabled, t.isEnabled());
      assertEquals(minutes, t.getMaxDuration());
      assertEquals(year, t.getYear());
      assertEquals(month, t.getMonth());
      assertEquals(day, t.getDay());
      assertEquals(hour, t.getHour());
      assertEquals(minute, t.getMinute());
    };
  }

  static final Consumer<Object> SENT_TASK = isTask(12, "sweep", 31, true, 45, 2027, 3, 4, 5, 6);
  static final Consumer<Object> STORED_TASK = isTask(12, "m\u00f6p", 0, false, 5, 2028, 1, 2, 3, 4);
  static final Consumer<Object> ANYTHING = value -> {};
  static final Consumer<Object> IS_NULL = value -> assertNull(value);

  static Consumer<Object> info(String current, String next, String date, String log) {
    return value -> {
      FirmwareUpdateInfo info = (FirmwareUpdateInfo) value;
      assertEquals(current, info.getCurrentVersion());
      assertEquals(next, info.getNewVersion());
      assertEquals(date, info.getReleaseDate());
      assertEquals(log, info.getChangeLog());
    };
  }

  static String manyTasks(int count) {
    StringBuilder text = new StringBuilder("[");
    for (int i = 0; i < count; i++) {
      if (i > 0) text.append(',');
      text.append(TASK.replace("\"id\":12", "\"id\":" + i));
    }
    return text.append(']').toString();
  }

  static List<Row> rows() {
    List<Row> rows = new ArrayList<>(Arrays.asList(
        agent("addScheduledTask", p -> p.addScheduledTask(task()), "POST " + TASKS, TASK_BODY,
            "true", equalTo(true)),
        agent("addScheduledTask_declined", p -> p.addScheduledTask(task()), "POST " + TASKS,
            TASK_BODY, "false", equalTo(false)),
        agent("deleteScheduledTask", p -> p.deleteScheduledTask(12), "DELETE " + TASKS + "/12", "",
            "true", equalTo(true)),
        agent("deleteScheduledTask_notFound", p
            -> Expect.thrown(RequestFailException.class, "Request Failed",
                () -> p.deleteScheduledTask(-4)),
            "DELETE " + TASKS + "/-4", "", 404, "{}", ANYTHING),
        agent("getScheduledTask", p -> p.getScheduledTask(12), "GET " + TASKS + "/12", "", TASK,
            SENT_TASK),
        agent("updateScheduledTask", p -> p.updateScheduledTask(task()), "PUT " + TASKS + "/12",
            TASK_BODY, STORED, STORED_TASK),
        agent("getScheduledTasks", CorvantaTavPlatform::getScheduledTasks, "GET " + TASKS, "",
            "[" + TASK + "," + STORED + "]", value -> {
              Vector<?> tasks = (Vector<?>) value;
              assertEquals(2, tasks.size());
              SENT_TASK.accept(tasks.get(0));
              STORED_TASK.accept(tasks.get(1));
            }),
        agent("getScheduledTasks_none", CorvantaTavPlatform::getScheduledTasks, "GET " + TASKS, "",
            "[]", equalTo(new Vector<>())),
        agent("getScheduledTasks_many", CorvantaTavPlatform::getScheduledTasks, "GET " + TASKS, "",
            manyTasks(200), value -> {
              Vector<?> tasks = (Vector<?>) value;
              assertEquals(200, tasks.size());
              assertEquals(199, ((ScheduledTask) tasks.get(199)).getTaskId());
            }),
        agent("startFirmwareUpdate", CorvantaTavPlatform::startFirmwareUpdate,
            "PUT " + FIRMWARE + "start-update", "", "true", equalTo(true)),
        agent("getFirmwareUpdateInfo", CorvantaTavPlatform::getFirmwareUpdateInfo,
            "GET " + FIRMWARE + "info",
            "", "{\"current_version\":\"1.0\",\"new_version\":\"1.1\","
                + "\"new_version_change_log\":\"fixes\",\"new_version_release_date\":\"2027-01-01\"}",
            info("1.0", "1.1", "2027-01-01", "fixes")),
        agent("getFirmwareUpdateInfo_emptyTexts", CorvantaTavPlatform::getFirmwareUpdateInfo,
            "GET " + FIRMWARE + "info",
            "", "{\"current_version\":\"\",\"new_version\":\"\","
                + "\"new_version_change_log\":\"\",\"new_version_release_date\":\"\"}",
            info("", "", "", "")),
        // Unsigned counts arrive as ints; the status stays out.
        agent("getFirmwareUpdateProgress", CorvantaTavPlatform::getFirmwareUpdateProgress,
            "GET " + FIRMWARE + "progress", "",
            "{\"current_step\":2,\"current_step_name\":\"flash\",\"current_step_progess\":40,"
                + "\"total_steps\":3000000000,\"status\":1}",
            value -> {
              FirmwareUpdateProgress progress = (FirmwareUpdateProgress) value;
              assertEquals(2, progress.getCurrentStep());
              assertEquals((int) 3000000000L, progress.getTotalSteps());
              assertEquals(40, progress.getStepProgress());
              assertEquals("flash", progress.getStepName());
            }),
        silent("addScheduledTask_nullTask", false, p
            -> Expect.thrown(NullPointerException.class, "task is null",
                () -> p.addScheduledTask(null)),
            ANYTHING),
        silent("updateScheduledTask_nullTask", false, p
            -> Expect.thrown(NullPointerException.class, "task is null",
                () -> p.updateScheduledTask(null)),
            ANYTHING)));
    // Agent-only natives on the controller: the default, nothing sent.
    for (Object[] c : defaults()) {
      @SuppressWarnings("unchecked")
      Function<CorvantaTavPlatform, Object> call = (Function<CorvantaTavPlatform, Object>) c[1];
      rows.add(silent((String) c[0], true, call, equalTo(c[2])));
    }
    return rows;
  }

  /** Each native with its default. */
  static List<Object[]> defaults() {
    return Arrays.asList(new Object[][] {
        {"addScheduledTask", (Function<CorvantaTavPlatform, Object>) p -> p.addScheduledTask(task()),
            false},
        {"deleteScheduledTask", (Function<CorvantaTavPlatform, Object>) p -> p.deleteScheduledTask(1),
            false},
        {"getScheduledTask", (Function<CorvantaTavPlatform, Object>) p -> p.getScheduledTask(1),
            null},
        {"updateScheduledTask",
            (Function<CorvantaTavPlatform, Object>) p -> p.updateScheduledTask(task()), null},
        {"getScheduledTasks",
            (Function<CorvantaTavPlatform, Object>) CorvantaTavPlatform::getScheduledTasks, null},
        {"startFirmwareUpdate",
            (Function<CorvantaTavPlatform, Object>) CorvantaTavPlatform::startFirmwareUpdate, false},
        {"getFirmwareUpdateInfo",
            (Function<CorvantaTavPlatform, Object>) CorvantaTavPlatform::getFirmwareUpdateInfo,
            null},
        {"getFirmwareUpdateProgress",
            (Function<CorvantaTavPlatform, Object>) CorvantaTavPlatform::getFirmwareUpdateProgress,
            null},
    });
  }

  @RunWith(Parameterized.class)
  public static class Requests extends PlatformRows.Table {
    @Parameters(name = "{0}")
    public static Collection<Object[]> cases() {
      return table(CONTROLLER_HOST, AGENT_HOST, rows());
    }
  }

  /** Without a container each native gives its default, a null task included. */
  public static class Defaults {
    @Test
    public void aFreshObjectGivesTheDefaults() {
      NativeLibraries.loadProbe();
      CorvantaTavPlatform fresh = new CorvantaTavPlatform();
      for (Object[] c : defaults()) {
        @SuppressWarnings("unchecked")
        Function<CorvantaTavPlatform, Object> call = (Function<CorvantaTavPlatform, Object>) c[1];
        assertEquals((String) c[0], c[2], call.apply(fresh));
      }
      assertFalse(fresh.addScheduledTask(null));
      assertNull(fresh.updateScheduledTask(null));
    }
  }
}
