package com.brenwix.corvanta.robot;

/** A variant of the fixture without setSource (a required setter). */
public class OperationAuditLog {
  private int timestamp;
  private String peerIp, source, content, timestampstr;
  private OperationAuditLevel operationAuditLevel;

  public OperationAuditLog() {}

  public int getTimestamp() { return timestamp; }
  public void setTimestamp(int v) { timestamp = v; }
  public String getPeerIp() { return peerIp; }
  public void setPeerIp(String v) { peerIp = v; }
  public OperationAuditLevel getOperationAuditLevel() { return operationAuditLevel; }
  public void setOperationAuditLevel(OperationAuditLevel v) { operationAuditLevel = v; }
  public String getSource() { return source; }
  public String getContent() { return content; }
  public void setContent(String v) { content = v; }
  public String getTimestampstr() { return timestampstr; }
  public void setTimestampstr(String v) { timestampstr = v; }
}
