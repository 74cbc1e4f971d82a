#ifndef NUBO_JNI_NATIVES_LOG_OBJECTS_H
#define NUBO_JNI_NATIVES_LOG_OBJECTS_H

#include <boost/shared_ptr.hpp>
#include <jni.h>

#include "bridge/object_container.h"
#include "nubo/robot_platforms/customer_log_receiver.h"
#include "nubo/robot_platforms/message_log_fetcher.h"

namespace nubo { namespace jni {

// What the Java CustomerLogReceiver and MessageLogFetcher objects hold in
// "_cPointer": an ObjectContainer of a boost::shared_ptr to the native
// object, which lives while the container or a native's copy of that share
// holds it.

extern const char* const kCustomerLogReceiverClass;  // com/brenwix/corvanta/log/customer/...
extern const char* const kMessageLogFetcherClass;    // com/brenwix/corvanta/diagnosis/...

// A new Java object of the class holding the native object, for the
// factories; null for an empty pointer, or when the object cannot be made
// (the VM's error pending), the container then freed and the native object
// released.
jobject newCustomerLogReceiverObject(
    JNIEnv* env, const boost::shared_ptr<nubo::robot_platforms::CustomerLogReceiver>& receiver);
jobject newMessageLogFetcherObject(
    JNIEnv* env,
    const boost::shared_ptr<nubo::robot_platforms::diagnosis::MessageLogFetcher>& fetcher);

}}  // namespace nubo::jni

#endif
