package nbsdk.probe;

/** A class whose _cPointer is not a long: no container either. */
public class ProbeIntField {
  public int _cPointer;

  public ProbeIntField() {}
}
