package nbsdk.jvmtest;

import static nbsdk.jvmtest.PlatformRows.agent;
import static nbsdk.jvmtest.PlatformRows.controller;
import static nbsdk.jvmtest.PlatformRows.silent;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNull;

import com.brenwix.corvanta.exceptions.CxxStdException;
import com.brenwix.corvanta.exceptions.RequestFailException;
import com.brenwix.corvanta.robot.ImpactSensorInfo;
import com.brenwix.corvanta.robot.ImpactSensorType;
import com.brenwix.corvanta.robot.ImpactSensorValue;
import com.brenwix.corvanta.robot.SensorType;
import com.brenwix.corvanta.tav.CorvantaTavPlatform;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collection;
import java.util.Collections;
import java.util.HashMap;
import java.util.LinkedList;
import java.util.List;
import java.util.function.Consumer;
import java.util.function.Function;
import nbsdk.jvmtest.PlatformRows.Row;
import nbsdk.probe.NativeLibraries;
import org.junit.Test;
import org.junit.experimental.runners.Enclosed;
import org.junit.runner.RunWith;
import org.junit.runners.Parameterized;
import org.junit.runners.Parameterized.Parameters;

/** The impact sensor natives against the fake controller and the fake agent. */
@RunWith(Enclosed.class)
public class SensorNativesTest {
  static final String CONTROLLER_HOST = "127.0.0.70";
  static final String AGENT_HOST = "127.0.0.71";

  static final String SENSORS = "[{\"id\":1,\"pose\":{\"x\":0.25,\"y\":0.0,\"z\":0.0,\"yaw\":1.5,"
      + "\"pitch\":0.0,\"roll\":0.0},\"type\":1,\"coreSensorType\":\"cliff\",\"refreshFreq\":10.5},"
      + "{\"id\":2,\"pose\":{\"x\":-1.0,\"y\":0.5,\"z\":0.0,\"yaw\":0.0,\"pitch\":0.0,\"roll\":0.0},"
      + "\"type\":0,\"coreSensorType\":\"bumper\",\"refreshFreq\":5.0}]";
  static final String TWO_VALUES = "[{\"time\":1,\"value\":0.25},{\"time\":2,\"value\":0.75}]";

  static Consumer<Object> twoSensors() {
    return value -> {
      @SuppressWarnings("unchecked")
      ArrayList<ImpactSensorInfo> sensors = (ArrayList<ImpactSensorInfo>) value;
      assertEquals(2, sensors.size());
      ImpactSensorInfo first = sensors.get(0);
      assertEquals(1, first.getId());
      assertEquals(0.25f, first.getPose().getX(), 0f);
      assertEquals(1.5f, first.getPose().getYaw(), 0f);
      assertEquals(ImpactSensorType.Analog, first.getType());
      assertEquals(SensorType.Cliff, first.getCoreSensorType());
      assertEquals(10.5f, first.getRefreshFreq(), 0f);
      ImpactSensorInfo second = sensors.get(1);
      assertEquals(2, second.getId());
      assertEquals(-1.0f, second.getPose().getX(), 0f);
      assertEquals(ImpactSensorType.Digital, second.getType());
      assertEquals(SensorType.Bumper, second.getCoreSensorType());
    };
  }

  static Consumer<Object> sensorValue(long time, float reading) {
    return value -> {
      ImpactSensorValue v = (ImpactSensorValue) value;
      assertEquals(time, v.getTime());
      assertEquals(reading, v.getValue(), 0f);
    };
  }

  @SuppressWarnings("unchecked")
  static Consumer<Object> valueList(long[] times, float[] readings) {
    return value -> {
      ArrayList<ImpactSensorValue> values = (ArrayList<ImpactSensorValue>) value;
      assertEquals(times.length, values.size());
      for (int i = 0; i < times.length; i++) {
        sensorValue(times[i], readings[i]).accept(values.get(i));
      }
    };
  }

  @SuppressWarnings("unchecked")
  static Consumer<Object> valueMap(int[] ids, long[] times, float[] readings) {
    return value -> {
      HashMap<Integer, ImpactSensorValue> values = (HashMap<Integer, ImpactSensorValue>) value;
      assertEquals(ids.length, values.size());
      for (int i = 0; i < ids.length; i++) {
        sensorValue(times[i], readings[i]).accept(values.get(ids[i]));
      }
    };
  }

  static Consumer<Object> empty(Class<?> kind) {
    return value -> {
      assertEquals(kind, value.getClass());
      assertEquals(0, value instanceof ArrayList ? ((ArrayList<?>) value).size()
                                                  : ((HashMap<?, ?>) value).size());
    };
  }

  static final Consumer<Object> IS_NULL = value -> assertNull(value);
  static final Consumer<Object> ANYTHING = value -> {};

  /** Many ids: a local reference kept per element would overflow the checked frame. */
  static List<Integer> manyIds(int count) {
    List<Integer> ids = new ArrayList<>();
    for (int i = 0; i < count; i++) ids.add(i);
    return ids;
  }

  static String manyValues(int count) {
    StringBuilder text = new StringBuilder("[");
    for (int i = 0; i < count; i++) {
      if (i > 0) text.append(',');
      text.append("{\"time\":").append(i).append(",\"value\":0.5}");
    }
    return text.append(']').toString();
  }

  static String manyEntries(int count) {
    StringBuilder text = new StringBuilder("{");
    for (int i = 0; i < count; i++) {
      if (i > 0) text.append(',');
      text.append('"').append(i).append("\":{\"time\":").append(i).append(",\"value\":0.5}");
    }
    return text.append('}').toString();
  }

  @SuppressWarnings({"unchecked", "rawtypes"})
  static List<Row> rows() {
    List<Integer> notIntegers = new ArrayList();
    ((List) notIntegers).add("three");
    Function<CorvantaTavPlatform, Object> getSensors = CorvantaTavPlatform::getSensors;
    Function<CorvantaTavPlatform, Object> allValues = p -> p.getSensorValues();
    List<Row> rows = new ArrayList<>(Arrays.asList(
        controller("getSensors", getSensors, "getsensors", "null", SENSORS, twoSensors()),
        controller("getSensors_none", getSensors, "getsensors", "null", "[]",
            empty(ArrayList.class)),
        controller("getSensorValue", p -> p.getSensorValue(3), "getsensorvalue",
            "{\"sensorId\":3}", "{\"time\":5,\"value\":1.5}", sensorValue(5, 1.5f)),
        controller("getSensorValues_all", allValues, "getsensorvalues", "null",
            "{\"3\":{\"time\":5,\"value\":0.5},\"1\":{\"time\":6,\"value\":1.5}}",
            valueMap(new int[] {1, 3}, new long[] {6, 5}, new float[] {1.5f, 0.5f})),
        controller("getSensorValues_all_none", allValues, "getsensorvalues", "null", "{}",
            empty(HashMap.class)),
        // A LinkedList: the ids are read through java.util.List.
        controller("getSensorValues_linkedList",
            p -> p.getSensorValues(new LinkedList<>(Arrays.asList(1, -3))), "getsensorvaluesbyid",
            "{\"sensors\":[1,-3]}", TWO_VALUES,
            valueList(new long[] {1, 2}, new float[] {0.25f, 0.75f})),
        controller("getSensorValues_oneLeftOut",
            p -> p.getSensorValues(Collections.unmodifiableList(Arrays.asList(4, 5, 6))),
            "getsensorvaluesbyid", "{\"sensors\":[4,5,6]}", TWO_VALUES, IS_NULL),
        controller("getSensorValues_noIds", p -> p.getSensorValues(Collections.emptyList()),
            "getsensorvaluesbyid", null, "[]", empty(ArrayList.class)),
        controller("getSensorValues_many", p -> p.getSensorValues(manyIds(300)),
            "getsensorvaluesbyid", null, manyValues(300), value -> {
              assertEquals(300, ((ArrayList<?>) value).size());
              sensorValue(299, 0.5f).accept(((ArrayList<?>) value).get(299));
            }),
        controller("getSensorValues_all_many", allValues, "getsensorvalues", "null",
            manyEntries(300), value -> {
              @SuppressWarnings("unchecked")
              HashMap<Integer, ImpactSensorValue> values = (HashMap<Integer, ImpactSensorValue>) value;
              assertEquals(300, values.size());
              sensorValue(299, 0.5f).accept(values.get(299));
            }),
        agent("getSensors", getSensors, "GET /corvanta/impactsensor/sensors", "", SENSORS,
            twoSensors()),
        agent("getSensorValue", p -> p.getSensorValue(3), "GET /corvanta/impactsensor/sensorvalue",
            "{\"sensorId\":3}", "1.5", sensorValue(0, 1.5f)),
        agent("getSensorValues_all", allValues, "GET /corvanta/impactsensor/sensorvalues", "",
            "{\"3\":0.5,\"1\":1.0}",
            valueMap(new int[] {1, 3}, new long[] {0, 0}, new float[] {1.0f, 0.5f})),
        agent("getSensorValues_list", p -> p.getSensorValues(Arrays.asList(1, -3)),
            "GET /corvanta/impactsensor/sensorvalues", "{\"sensors\":[1,-3]}", TWO_VALUES,
            valueList(new long[] {1, 2}, new float[] {0.25f, 0.75f})),
        agent("getSensors_failing", p
            -> Expect.thrown(RequestFailException.class, "Request Failed", p::getSensors),
            "GET /corvanta/impactsensor/sensors", "", 500, "{}", ANYTHING)));
    for (boolean onController : new boolean[] {true, false}) {
      rows.add(silent("nullSensorId", onController, p
          -> Expect.thrown(NullPointerException.class, "sensorId is null",
              () -> p.getSensorValue(null)),
          ANYTHING));
      rows.add(silent("nullList", onController, p
          -> Expect.thrown(NullPointerException.class, "sensorIds is null",
              () -> p.getSensorValues(null)),
          ANYTHING));
      rows.add(silent("nullElement", onController, p
          -> Expect.thrown(NullPointerException.class, "sensorId is null",
              () -> p.getSensorValues(Arrays.asList(1, null))),
          ANYTHING));
      rows.add(silent("elementNotAnInteger", onController, p
          -> Expect.thrown(CxxStdException.class, "the sensor id is not a java Integer",
              () -> p.getSensorValues(notIntegers)),
          ANYTHING));
    }
    return rows;
  }

  @RunWith(Parameterized.class)
  public static class Requests extends PlatformRows.Table {
    @Parameters(name = "{0}")
    public static Collection<Object[]> cases() {
      return table(CONTROLLER_HOST, AGENT_HOST, rows());
    }
  }

  /** Without a container every sensor native gives null, before reading its arguments. */
  public static class Defaults {
    @Test
    public void aFreshObjectGivesNull() {
      NativeLibraries.loadProbe();
      CorvantaTavPlatform fresh = new CorvantaTavPlatform();
      assertNull(fresh.getSensors());
      assertNull(fresh.getSensorValue(3));
      assertNull(fresh.getSensorValue(null));
      assertNull(fresh.getSensorValues());
      assertNull(fresh.getSensorValues(Arrays.asList(1, 2)));
      assertNull(fresh.getSensorValues(null));
    }
  }
}
