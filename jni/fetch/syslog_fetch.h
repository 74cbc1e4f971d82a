#ifndef NUBO_JNI_FETCH_SYSLOG_FETCH_H
#define NUBO_JNI_FETCH_SYSLOG_FETCH_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace nubo { namespace jni { namespace internal {

// What to fetch the system logs from: scheme, host and port as the caller
// gives them ("http://10.0.0.5:8080", no trailing path), the time limit of
// the whole transfer and the form fields to post.
struct SysLogsFetchArg {
  SysLogsFetchArg() : timeoutMS(300000) {}

  std::string deviceHost;
  std::int32_t timeoutMS;
  std::map<std::string, std::string> reqParams;
};

// The outcome: the HTTP status (-1 when no response arrived), the reply body
// and, when the transfer failed, why.
struct SysLogsFetchResult {
  SysLogsFetchResult() : resCode(-1) {}

  std::int32_t resCode;
  std::vector<unsigned char> resBody;
  std::string errMsg;
};

// The form field that carries the access value of the robot's system
// service. The value is configuration of the application, never a built-in:
// the value given to setSysLogsAccessValue, or else the environment variable
// below, read at each fetch (an Android application sets it with
// android.system.Os.setenv before its first fetch). It is never written to
// a log.
extern const char* const kSysLogsAccessField;
extern const char* const kSysLogsAccessEnvironment;  // "NBSDK_SYSLOG_ACCESS"

// Sets the access value for every later fetch of the process, taking
// precedence over the environment; clearSysLogsAccessValue goes back to the
// environment. Safe from any thread.
void setSysLogsAccessValue(const std::string& value);
void clearSysLogsAccessValue();

// The limits of one fetch.
const std::int32_t kSysLogsDefaultTimeoutMs = 30000;  // for a timeoutMS of 0 or less
const std::size_t kSysLogsMaxBodyBytes = 64u * 1024u * 1024u;

// Posts the form fields (in key order, escaped) to deviceHost +
// "/service/system/logs/fetch" with the access value in its field, replacing
// any value the caller gave under that name, and blocks until the reply is
// in or the time limit has passed. Only http and https are spoken, also for
// redirects, and a redirect to another host, or from https to http, is not
// followed (the form carries the access value): its answer (the 3xx status,
// with errMsg saying why) is the result.
//
// Returns 0 when the transfer ran (result.resCode holds the status, whatever
// it is, and resBody the body) and otherwise libcurl's code, with resCode -1
// and errMsg saying why; -1 when there is no access value (nothing is sent)
// or no transfer object could be made. A body above 64 MiB ends the transfer
// the same way. Runs on the calling thread with a transfer object of its own.
int fetchSysLogs(const SysLogsFetchArg& arg, SysLogsFetchResult& result);

// Whether the fetch follows a redirect from the URL `from` to the absolute
// URL `to`: only to the same host (compared without case), over http or
// https, and not from https to http.
bool sysLogsRedirectAllowed(const std::string& from, const std::string& to);

}}}  // namespace nubo::jni::internal

#endif
