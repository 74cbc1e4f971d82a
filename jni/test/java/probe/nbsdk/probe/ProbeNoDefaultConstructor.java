package nbsdk.probe;

/** A class with _cPointer but no () constructor. */
public class ProbeNoDefaultConstructor {
  private long _cPointer;

  public ProbeNoDefaultConstructor(int unused) {}
}
