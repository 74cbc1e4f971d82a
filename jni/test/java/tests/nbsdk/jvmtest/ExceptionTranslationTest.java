package nbsdk.jvmtest;

import static org.junit.Assert.assertEquals;

import com.brenwix.corvanta.exceptions.AlreadyConnectedException;
import com.brenwix.corvanta.exceptions.ConnectionFailException;
import com.brenwix.corvanta.exceptions.ConnectionLostException;
import com.brenwix.corvanta.exceptions.ConnectionTimeOutException;
import com.brenwix.corvanta.exceptions.CxxStdException;
import com.brenwix.corvanta.exceptions.InvalidArgumentException;
import com.brenwix.corvanta.exceptions.OperationFailException;
import com.brenwix.corvanta.exceptions.OutOfResourceException;
import com.brenwix.corvanta.exceptions.ParseInvalidException;
import com.brenwix.corvanta.exceptions.PathFindFailException;
import com.brenwix.corvanta.exceptions.RequestFailException;
import com.brenwix.corvanta.exceptions.RequestTimeOutException;
import com.brenwix.corvanta.exceptions.UnauthorizedRequestException;
import com.brenwix.corvanta.exceptions.UnsupportedCommandException;
import java.nio.charset.StandardCharsets;
import java.util.Arrays;
import java.util.Collection;
import nbsdk.probe.JniProbe;
import nbsdk.probe.NativeLibraries;
import org.junit.BeforeClass;
import org.junit.Test;
import org.junit.experimental.runners.Enclosed;
import org.junit.runner.RunWith;
import org.junit.runners.Parameterized;
import org.junit.runners.Parameterized.Parameter;
import org.junit.runners.Parameterized.Parameters;

/** Native exceptions reach Java as the classes and texts of the exception table. */
@RunWith(Enclosed.class)
public class ExceptionTranslationTest {
  /** One row per clause of the table: native exception, Java class, Java text. */
  @RunWith(Parameterized.class)
  public static class Table {
    @Parameters(name = "{0}")
    public static Collection<Object[]> rows() {
      return Arrays.asList(new Object[][] {
          {"HttpBadRequestException", RequestFailException.class, "Request Failed"},
          {"HttpUnauthorizedException", RequestFailException.class, "Request Failed"},
          {"HttpForbiddenException", RequestFailException.class, "Request Failed"},
          {"HttpNotFoundException", RequestFailException.class, "Request Failed"},
          {"HttpInternalServerErrorException", RequestFailException.class, "Request Failed"},
          {"HttpGatewayTimeoutException", RequestFailException.class, "Request Failed"},
          {"UnsupportedCommandException", UnsupportedCommandException.class, "Unsupported Command."},
          {"UnauthorizedRequestException", UnauthorizedRequestException.class, "Unauthorized request."},
          {"RequestTimeOutException", RequestTimeOutException.class, "Request Time Out."},
          {"PathFindFailException", PathFindFailException.class, "Failed to find path."},
          {"ParseInvalidException", ParseInvalidException.class, "Failed to parse device data."},
          {"OutOfResourceException", OutOfResourceException.class, "Out of Resource."},
          {"OperationFailException", OperationFailException.class, "Operation Failed."},
          {"InvalidArgumentsException", InvalidArgumentException.class, "Invalid Argument."},
          {"ConnectionTimeOutException", ConnectionTimeOutException.class, "Connection Time Out."},
          {"ConnectionLostException", ConnectionLostException.class, "Connection Lost."},
          {"ConnectionFailException", ConnectionFailException.class, "Connection Failed."},
          {"AlreadyConnectedException", AlreadyConnectedException.class,
           "Already Connected to the device."},
          {"runtime_error:socket closed", CxxStdException.class, "socket closed"},
          {"ConversionError:get the java pose class fail", CxxStdException.class,
           "get the java pose class fail"},
          {"ExceptionBase:not one of the platform exceptions", CxxStdException.class,
           ": ExceptionBase: not one of the platform exceptions"},
          {"bad_alloc", CxxStdException.class, "std::bad_alloc"},
          {"not_std", CxxStdException.class, "unknown native exception"},
      });
    }

    @Parameter(0) public String nativeException;
    @Parameter(1) public Class<? extends Throwable> javaClass;
    @Parameter(2) public String text;

    @BeforeClass
    public static void load() {
      NativeLibraries.loadProbe();
    }

    @Test
    public void reachesJavaAsItsClassAndText() {
      Expect.thrown(javaClass, text, () -> JniProbe.throwNative(nativeException));
    }
  }

  public static class Cases {
    @BeforeClass
    public static void load() {
      NativeLibraries.loadProbe();
    }

    @Test
    public void platformExceptionMessageIsNotPassedOn() {
      Expect.thrown(OperationFailException.class, "Operation Failed.",
          () -> JniProbe.throwNative("OperationFailException:internal detail"));
    }

    @Test
    public void textThatIsNotUtf8ArrivesWithReplacements() {
      byte[] what = {'c', 'a', 'f', (byte) 0xC3, (byte) 0xA9, ' ', (byte) 0xFF, '!'};
      Expect.thrown(CxxStdException.class, "caf\u00e9 \ufffd!", () -> JniProbe.throwNativeBytes(what));
      byte[] emoji = "\uD83D\uDE00 ok".getBytes(StandardCharsets.UTF_8);
      Expect.thrown(CxxStdException.class, "\uD83D\uDE00 ok", () -> JniProbe.throwNativeBytes(emoji));
    }

    @Test
    public void javaExceptionRaisedFirstIsKept() {
      Expect.thrown(IllegalStateException.class, "from java", () -> JniProbe.throwAfterJava(() -> {
        throw new IllegalStateException("from java");
      }));
    }

    @Test
    public void fileNativesHaveTheirTwoClauses() {
      Expect.thrown(CxxStdException.class, "disk full", () -> JniProbe.throwFileNative("runtime_error:disk full"));
      Expect.thrown(Exception.class, "Java_com_brenwix_corvanta_tav_CompositeMapHelper_loadFile",
          () -> JniProbe.throwFileNative("not_std"));
      // A platform exception is a standard exception there: its what() text.
      Throwable t = Expect.thrown(CxxStdException.class, null,
          () -> JniProbe.throwFileNative("OperationFailException:no map"));
      assertEquals(": OperationFailException: no map", t.getMessage());
    }
  }
}
