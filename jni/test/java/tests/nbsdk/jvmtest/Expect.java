package nbsdk.jvmtest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.fail;

import java.lang.reflect.Field;

/** Small assertions shared by the JVM tests. */
final class Expect {
  private Expect() {}

  interface Call {
    void run() throws Throwable;
  }

  /**
   * The call throws exactly `type` with exactly `message`; returns it. An error of the VM (out of
   * memory) is never the one expected: it passes on to the caller.
   */
  static Throwable thrown(Class<? extends Throwable> type, String message, Call call) {
    try {
      call.run();
    } catch (VirtualMachineError e) {
      throw e;
    } catch (Throwable t) {
      assertEquals("exception class (" + t + ")", type, t.getClass());
      if (message != null) assertEquals("exception text", message, t.getMessage());
      return t;
    }
    fail("expected " + type.getName() + " \"" + message + "\"");
    return null;
  }

  /** The value of a long field _cPointer declared by the object's class or a superclass. */
  static long pointer(Object object) throws ReflectiveOperationException {
    for (Class<?> c = object.getClass(); c != null; c = c.getSuperclass()) {
      try {
        Field field = c.getDeclaredField("_cPointer");
        field.setAccessible(true);
        return field.getLong(object);
      } catch (NoSuchFieldException e) {
        // look further up
      }
    }
    throw new NoSuchFieldException("_cPointer");
  }
}
