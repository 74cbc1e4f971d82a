package nbsdk.jvmtest;

import static org.junit.Assert.assertEquals;

import com.brenwix.corvanta.robot.ScheduledTask;
import nbsdk.probe.JniProbe;
import nbsdk.probe.NativeLibraries;
import org.junit.BeforeClass;
import org.junit.Test;

/** The scheduled-task record in both directions, and the tolerant reading of a bad object. */
public class ScheduledTaskConversionTest {
  static final String DEFAULT = "id=0;at=0-0-0 0:0;max=0;enabled=0;repeat=0;task=";

  @BeforeClass
  public static void load() {
    NativeLibraries.loadProbe();
  }

  @Test
  public void toJavaPutsEachFieldInItsPlace() {
    // id, hour, minute, year, month, day, max minutes, enabled, repeat; the task text.
    ScheduledTask task = (ScheduledTask) JniProbe.toJava("ScheduledTask",
        new long[] {7, 13, 45, 2026, 12, 31, 90, 1, 62}, null, new String[] {"sweep \u00e9"});
    assertEquals(7, task.getTaskId());
    assertEquals("sweep \u00e9", task.getTask());
    assertEquals(62, task.getWeekRepeat());
    assertEquals(true, task.isEnabled());
    assertEquals(90, task.getMaxDuration());
    assertEquals(2026, task.getYear());
    assertEquals(12, task.getMonth());
    assertEquals(31, task.getDay());
    assertEquals(13, task.getHour());
    assertEquals(45, task.getMinute());
  }

  @Test
  public void fromJavaReadsEveryGetter() {
    ScheduledTask task = new ScheduledTask(-3, "dock", 127, true, 15, 2027, 1, 2, 23, 59);
    assertEquals("id=-3;at=2027-1-2 23:59;max=15;enabled=1;repeat=127;task=dock",
        JniProbe.fromJava("ScheduledTask", task));
  }

  @Test
  public void aNullObjectOrANullTextReadsAsTheDefaultRecord() {
    assertEquals(DEFAULT, JniProbe.fromJava("ScheduledTask", null));
    assertEquals(DEFAULT,
        JniProbe.fromJava("ScheduledTask", new ScheduledTask(5, null, 1, true, 1, 1, 1, 1, 1, 1)));
    // An object without the getters.
    assertEquals(DEFAULT, JniProbe.fromJava("ScheduledTask", "not a task"));
  }
}
