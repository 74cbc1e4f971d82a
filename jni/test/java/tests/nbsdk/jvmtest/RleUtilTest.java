package nbsdk.jvmtest;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertThrows;
import static org.junit.Assert.assertTrue;

import com.brenwix.corvanta.utils.RLEUtil;
import java.util.Arrays;
import java.util.Collection;
import java.util.Random;
import nbsdk.probe.NativeLibraries;
import org.junit.BeforeClass;
import org.junit.Test;
import org.junit.experimental.runners.Enclosed;
import org.junit.runner.RunWith;
import org.junit.runners.Parameterized;
import org.junit.runners.Parameterized.Parameter;
import org.junit.runners.Parameterized.Parameters;

/** The run-length natives of RLEUtil in libnbsdk.so. */
@RunWith(Enclosed.class)
public class RleUtilTest {
  static byte[] bytes(int... values) {
    byte[] out = new byte[values.length];
    for (int i = 0; i < values.length; ++i) out[i] = (byte) values[i];
    return out;
  }

  static byte[] filled(int length, int value) {
    byte[] out = new byte[length];
    Arrays.fill(out, (byte) value);
    return out;
  }

  static byte[] random(int length, long seed) {
    byte[] out = new byte[length];
    new Random(seed).nextBytes(out);
    return out;
  }

  // Bytes that alternate between the two sentinels: the costliest input.
  static byte[] sentinels(int length) {
    byte[] out = new byte[length];
    for (int i = 0; i < length; ++i) out[i] = (byte) (i % 2 == 0 ? 0x81 : 0x7F);
    return out;
  }

  // A form whose 9-byte header ("RLE", sentinels, little-endian length) is
  // followed by the tokens.
  static byte[] form(long declared, int... tokens) {
    byte[] out = new byte[9 + tokens.length];
    out[0] = 'R';
    out[1] = 'L';
    out[2] = 'E';
    out[3] = (byte) 0x81;
    out[4] = (byte) 0x7F;
    for (int i = 0; i < 4; ++i) out[5 + i] = (byte) (declared >>> (8 * i));
    for (int i = 0; i < tokens.length; ++i) out[9 + i] = (byte) tokens[i];
    return out;
  }

  /** decode(encode(x)) is x, for inputs of every kind. */
  @RunWith(Parameterized.class)
  public static class RoundTrip {
    @Parameters(name = "{0}")
    public static Collection<Object[]> cases() {
      return Arrays.asList(new Object[][] {
          {"empty", new byte[0]},
          {"one byte", bytes(7)},
          {"one sentinel", bytes(0x81)},
          {"one alternate", bytes(0x7F)},
          {"sentinel pairs", bytes(0x81, 0x81, 0x7F, 0x7F, 0x81, 0x7F)},
          {"long run", filled(10000, 0)},
          {"run of sentinels", filled(700, 0x81)},
          {"alternating sentinels", sentinels(5001)},
          {"incompressible", random(1000, 1)},
          {"large mixed", mixed()},
      });
    }

    static byte[] mixed() {
      byte[] out = random(200000, 2);
      for (int i = 0; i < out.length; i += 97) Arrays.fill(out, i, Math.min(out.length, i + 40), (byte) 0x81);
      return out;
    }

    @Parameter(0) public String name;
    @Parameter(1) public byte[] data;

    @BeforeClass
    public static void load() {
      NativeLibraries.loadProduct();
    }

    @Test
    public void decodesToTheInput() {
      byte[] encoded = RLEUtil.encode(data);
      assertNotNull(encoded);
      assertArrayEquals(data, RLEUtil.decode(encoded));
    }

    @Test
    public void encodedLengthIsTheInputPlus16GrownIn64ByteSteps() {
      byte[] encoded = RLEUtil.encode(data);
      int extra = encoded.length - data.length - 16;
      assertTrue("length " + encoded.length, extra >= 0 && extra % 64 == 0);
    }
  }

  /** The fixed results. */
  public static class Cases {
    @BeforeClass
    public static void load() {
      NativeLibraries.loadProduct();
    }

    @Test
    public void emptyInputEncodesTo16Bytes() {
      byte[] encoded = RLEUtil.encode(new byte[0]);
      assertArrayEquals(
          bytes('R', 'L', 'E', 0x81, 0x7F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), encoded);
    }

    @Test
    public void incompressibleInputGrowsThePaddedLength() {
      byte[] data = random(1000, 3);
      // Only the 7 bytes of slack per step may stay unused: 1016 bytes cannot
      // hold 1000 literals, header and slack whenever sentinels cost extra.
      byte[] encoded = RLEUtil.encode(data);
      assertTrue(encoded.length > 1016);
      assertEquals(0, (encoded.length - 1016) % 64);
      assertArrayEquals(data, RLEUtil.decode(encoded));
    }

    @Test
    public void paddingIsZeroAndIgnoredByDecode() {
      byte[] encoded = RLEUtil.encode(filled(100, 5));
      // header, one run token of 100 fives, then zeros up to 116 bytes
      assertEquals(116, encoded.length);
      for (int i = 12; i < encoded.length; ++i) assertEquals(0, encoded[i]);
      assertArrayEquals(filled(100, 5), RLEUtil.decode(encoded));
    }

    @Test
    public void malformedInputDecodesToNull() {
      assertNull(RLEUtil.decode(new byte[0]));
      assertNull(RLEUtil.decode(bytes(1, 2, 3)));
      assertNull(RLEUtil.decode(bytes('R', 'L', 'X', 0x81, 0x7F, 1, 0, 0, 0, 9)));
      // a truncated header
      assertNull(RLEUtil.decode(Arrays.copyOf(form(1, 9), 8)));
    }

    @Test
    public void formDeclaringMoreThanItsTokensDecodesToNull() {
      // 4 GiB declared, one literal given: refused without allocating.
      assertNull(RLEUtil.decode(form(0xFFFFFFFFL, 9)));
      assertNull(RLEUtil.decode(form(3, 9, 9)));
      // a run token cut off at the end
      assertNull(RLEUtil.decode(form(10, 0x81, 10)));
    }

    @Test
    public void wellFormedHandMadeFormsDecode() {
      assertArrayEquals(new byte[0], RLEUtil.decode(form(0)));
      assertArrayEquals(filled(10, 4), RLEUtil.decode(form(10, 0x81, 10, 4)));
      // the sentinel itself, then a switch of sentinels and a 0x81 literal
      assertArrayEquals(bytes(0x81, 0x81), RLEUtil.decode(form(2, 0x81, 0, 0x81, 0, 0x7F, 0x81)));
    }

    @Test
    public void nullInputThrowsNullPointerException() {
      assertThrows(NullPointerException.class, () -> RLEUtil.encode(null));
      assertThrows(NullPointerException.class, () -> RLEUtil.decode(null));
    }
  }
}
