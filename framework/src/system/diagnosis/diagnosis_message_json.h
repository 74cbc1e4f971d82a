#ifndef NUBO_SYSTEM_DIAGNOSIS_DIAGNOSIS_MESSAGE_JSON_H
#define NUBO_SYSTEM_DIAGNOSIS_DIAGNOSIS_MESSAGE_JSON_H

#include <json/json.h>

#include "system/diagnosis/diagnosis_message.h"
#include "system/serialization/json/serializer.h"

// JSON forms of the diagnosis records. Writers build an object member by
// member; readers start from the record's defaults and read every member by
// key, a missing one reading as 0, false or empty (only an optional
// "timeoutInMs" keeps its default). Sequence numbers travel as decimal text,
// byte data as run-length coded base64 text.
namespace nubo { namespace system { namespace serialization { namespace json {

#define NUBO_DIAGNOSIS_JSON_FORM(Record)                                                        \
  template <>                                                                                   \
  struct Serializer<nubo::system::util::diagnosis_message::Record> {                            \
    static Json::Value serialize(const nubo::system::util::diagnosis_message::Record& value);   \
    static nubo::system::util::diagnosis_message::Record deserialize(const Json::Value& value); \
  };

NUBO_DIAGNOSIS_JSON_FORM(SubscribeRequest)
NUBO_DIAGNOSIS_JSON_FORM(SubscribeResponse)
NUBO_DIAGNOSIS_JSON_FORM(UnsubscribeReqest)
NUBO_DIAGNOSIS_JSON_FORM(ReadRequest)
NUBO_DIAGNOSIS_JSON_FORM(ResumableSubscribeRequest)
NUBO_DIAGNOSIS_JSON_FORM(ResumableSubscribeResponse)
NUBO_DIAGNOSIS_JSON_FORM(ResumableReadRequest)
NUBO_DIAGNOSIS_JSON_FORM(ResumableReadResponseInfo)
NUBO_DIAGNOSIS_JSON_FORM(ResumableAckRequest)
NUBO_DIAGNOSIS_JSON_FORM(ResumableAckResponse)
NUBO_DIAGNOSIS_JSON_FORM(UpdateSnapshotResponse)
NUBO_DIAGNOSIS_JSON_FORM(GetSnapshotSizeRequest)
NUBO_DIAGNOSIS_JSON_FORM(GetSnapshotSizeResponse)
NUBO_DIAGNOSIS_JSON_FORM(ReadSnapshotRequest)
NUBO_DIAGNOSIS_JSON_FORM(ReadSnapshotResponse)
NUBO_DIAGNOSIS_JSON_FORM(ReleaseSnapshotRequest)
NUBO_DIAGNOSIS_JSON_FORM(CreateStashResponse)
NUBO_DIAGNOSIS_JSON_FORM(GetStashSizeResponse)
NUBO_DIAGNOSIS_JSON_FORM(ReadStashRequest)
NUBO_DIAGNOSIS_JSON_FORM(ReadStashResponse)
NUBO_DIAGNOSIS_JSON_FORM(TriangleLidarModel)

#undef NUBO_DIAGNOSIS_JSON_FORM

}}}}  // namespace nubo::system::serialization::json

#endif
