package nbsdk.probe;

/** A class without a _cPointer field: its objects never have a container. */
public class ProbeNoField {
  public ProbeNoField() {}
}
