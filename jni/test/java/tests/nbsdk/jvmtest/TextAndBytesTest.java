package nbsdk.jvmtest;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNull;

import com.brenwix.corvanta.exceptions.CxxStdException;
import java.util.Arrays;
import java.util.Collection;
import java.util.Random;
import nbsdk.probe.JniProbe;
import nbsdk.probe.NativeLibraries;
import org.junit.BeforeClass;
import org.junit.Test;
import org.junit.experimental.runners.Enclosed;
import org.junit.runner.RunWith;
import org.junit.runners.Parameterized;
import org.junit.runners.Parameterized.Parameter;
import org.junit.runners.Parameterized.Parameters;

/** Native texts and byte arrays crossing the boundary. */
@RunWith(Enclosed.class)
public class TextAndBytesTest {
  static byte[] bytes(int... values) {
    byte[] out = new byte[values.length];
    for (int i = 0; i < values.length; ++i) out[i] = (byte) values[i];
    return out;
  }

  /** Native bytes (from the robot) -> Java string: UTF-8 decoded, what does not decode replaced. */
  @RunWith(Parameterized.class)
  public static class NativeText {
    @Parameters(name = "{0}")
    public static Collection<Object[]> rows() {
      return Arrays.asList(new Object[][] {
          {"ascii", bytes('a', 'b', 'c'), "abc"},
          {"empty", bytes(), ""},
          {"ends at the first NUL", bytes('a', 0, 'b'), "a"},
          {"two-byte form", bytes(0xC3, 0xA9), "\u00e9"},
          {"four-byte form", bytes(0xF0, 0x9F, 0x98, 0x80), "\uD83D\uDE00"},
          {"stray continuation byte", bytes('a', 0x80, 'b'), "a\ufffdb"},
          {"truncated at the end", bytes('a', 0xE2, 0x82), "a\ufffd"},
          {"truncated before ascii", bytes(0xE2, 0x82, 'A'), "\ufffdA"},
          {"overlong NUL of modified UTF-8", bytes(0xC0, 0x80), "\ufffd\ufffd"},
          {"encoded surrogate", bytes(0xED, 0xA0, 0x80), "\ufffd\ufffd\ufffd"},
          {"above U+10FFFF", bytes(0xF4, 0x90, 0x80, 0x80), "\ufffd\ufffd\ufffd\ufffd"},
          {"byte FF", bytes(0xFF, 'x'), "\ufffdx"},
          {"Latin-1 text", bytes('c', 'a', 'f', 0xE9), "caf\ufffd"},
      });
    }

    @Parameter(0) public String name;
    @Parameter(1) public byte[] bytes;
    @Parameter(2) public String expected;

    @BeforeClass
    public static void load() {
      NativeLibraries.loadProbe();
    }

    @Test
    public void decodes() {
      assertEquals(expected, JniProbe.stringFromBytes(bytes));
    }
  }

  public static class Cases {
    @BeforeClass
    public static void load() {
      NativeLibraries.loadProbe();
    }

    @Test
    public void javaTextsBecomeStandardUtf8() {
      assertArrayEquals(bytes(0xF0, 0x9F, 0x98, 0x80), JniProbe.stringToBytes("\uD83D\uDE00"));
      assertArrayEquals(bytes(0xC3, 0xA9), JniProbe.stringToBytes("\u00e9"));
      // an unpaired surrogate cannot be encoded: U+FFFD
      assertArrayEquals(bytes(0xEF, 0xBF, 0xBD, 'x'), JniProbe.stringToBytes("\uD800x"));
      assertArrayEquals(bytes(), JniProbe.stringToBytes(""));
      assertArrayEquals(bytes(), JniProbe.stringToBytes(null));
    }

    @Test
    public void randomBytesNeverBreakTheString() {
      Random random = new Random(5);
      for (int round = 0; round < 200; ++round) {
        byte[] data = new byte[random.nextInt(64)];
        random.nextBytes(data);
        String text = JniProbe.stringFromBytes(data);
        // what decodes comes back as the same bytes
        byte[] again = JniProbe.stringToBytes(text);
        assertEquals(text, JniProbe.stringFromBytes(again));
      }
    }

    @Test
    public void byteArraysCopyBothWays() {
      byte[] data = new byte[100000];
      new Random(6).nextBytes(data);
      assertArrayEquals(data, JniProbe.copyBytes(data));
      assertArrayEquals(new byte[0], JniProbe.copyBytes(new byte[0]));
      assertArrayEquals("a null array reads as no bytes", new byte[0], JniProbe.copyBytes(null));
    }

    @Test
    public void createByteArrayOfNullDataIsNull() {
      assertNull(JniProbe.createByteArray(0, false));
      assertNull(JniProbe.createByteArray(5, false));
      assertNull(JniProbe.createByteArray(0x80000000L, false));
    }

    @Test
    public void createByteArrayCopiesTheData() {
      assertArrayEquals(new byte[0], JniProbe.createByteArray(0, true));
      assertArrayEquals(bytes(0, 1, 2, 3, 4), JniProbe.createByteArray(5, true));
    }

    @Test
    public void createByteArrayRefusesSizesNoJavaArrayHolds() {
      String text = "source size is too big when creating java byte array!";
      Expect.thrown(CxxStdException.class, text, () -> JniProbe.createByteArray(0x80000000L, true));
      Expect.thrown(CxxStdException.class, text, () -> JniProbe.createByteArray(0xFFFFFFFFL, true));
    }
  }
}
